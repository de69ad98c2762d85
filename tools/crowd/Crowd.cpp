// How the player's crowd follows the finger, on the real game scene (the shipped colony and ant
// templates, the real stick): a run is started, the colony is filled to N ants and left to settle,
// then the stick is pushed all the way for 0.3 s and let go. Printed per case:
//   spread    the diameter of the smallest circle round the settled crowd, and how far from the
//             colony (its own object, where the finger leads it) 90 % of the ants stand;
//   lag       the time after the release until 90 % of the ants are within 1.5 units of the colony
//             for good (the 3 s watched), and the farthest the crowd's centre then runs past it;
//   after     the share of the crowd's travel that came after the finger lifted;
//   moving    after 2 s of a full push, the diameter of the smallest circle round the crowd and
//             how far its centre trails the colony.
//
// Each case is measured --tries times from consecutive seeds; the mean and the worst are printed.
//
//   tunnelwick_crowd [--seed S] [--tries N]
// TUNNELWICK_ASSETS names another asset folder, to try other template values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "app/program/HeadlessGame.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"

namespace {

using namespace engine;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::Managers::GameManager;

constexpr int kFps = 60;
constexpr int kPushFrames = 18;    // 0.3 s
constexpr int kWatchFrames = 180;  // after the release
constexpr int kMoveFrames = 120;
constexpr float kNear = 1.5f;  // world units
constexpr float kShare = 0.9f;

struct Circle {
  Vector2 c;
  float r;
  bool Holds(Vector2 p) const { return Vector2::Distance(p, c) <= r * (1.0f + 1e-5f) + 1e-6f; }
};

Circle Around(Vector2 a, Vector2 b) { return {(a + b) * 0.5f, Vector2::Distance(a, b) * 0.5f}; }

Circle Around(Vector2 a, Vector2 b, Vector2 c) {
  float bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  float d = 2.0f * (bx * cy - by * cx);
  if (std::fabs(d) < 1e-9f) {  // in a line: the widest pair
    Circle best = Around(a, b);
    for (Circle other : {Around(a, c), Around(b, c)})
      if (other.r > best.r) best = other;
    return best;
  }
  float b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  Vector2 centre{a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d};
  return {centre, Vector2::Distance(centre, a)};
}

// The smallest circle holding every point (incremental, exact for the few points of a crowd).
Circle Enclosing(const std::vector<Vector2>& p) {
  if (p.empty()) return {{}, 0.0f};
  Circle c{p[0], 0.0f};
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (c.Holds(p[i])) continue;
    c = {p[i], 0.0f};
    for (std::size_t j = 0; j < i; ++j) {
      if (c.Holds(p[j])) continue;
      c = Around(p[i], p[j]);
      for (std::size_t k = 0; k < j; ++k)
        if (!c.Holds(p[k])) c = Around(p[i], p[j], p[k]);
    }
  }
  return c;
}

std::vector<Vector2> AntPositions(const PlayerColony& colony) {
  std::vector<Vector2> out;
  for (const auto& ref : colony.Ants().items())
    if (const auto* ant = ref.Get()) out.push_back(ant->transform()->position());
  return out;
}

// The distance from `to` within which the given share of the points lie.
float Quantile(const std::vector<Vector2>& p, Vector2 to, float share) {
  if (p.empty()) return 0.0f;
  std::vector<float> d;
  for (Vector2 q : p) d.push_back(Vector2::Distance(q, to));
  std::sort(d.begin(), d.end());
  std::size_t at = static_cast<std::size_t>(std::ceil(share * static_cast<float>(d.size()))) - 1;
  return d[std::min(at, d.size() - 1)];
}

Vector2 Mean(const std::vector<Vector2>& p) {
  Vector2 sum{};
  for (Vector2 q : p) sum += q;
  return p.empty() ? sum : sum / static_cast<float>(p.size());
}

struct Figures {
  std::size_t ants = 0;
  float spread = 0, near90 = 0;  // settled
  float lag = -1, overshoot = 0, after = 0;
  float movingSpread = 0, trail = 0;
};

Figures Measure(int ants, Vector2 push, std::uint32_t seed) {
  Tunnelwick::App::HeadlessGame game(nullptr, [] {
    Tunnelwick::Data::PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
    Tunnelwick::Data::PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
  });
  Random::InitState(seed);
  Engine& e = game.engine();
  InputSystem& input = game.input();
  auto tick = [&](int frames) {
    for (int i = 0; i < frames; ++i) e.Tick(Tunnelwick::App::HeadlessGame::kFrame);
  };
  Vector2 start =
      Tunnelwick::App::HeadlessGame::ScreenOf(Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
  input.QueueFingerDown(0, start);
  tick(1);
  input.QueueFingerUp(0, start);
  tick(kFps);  // the start ants pop in
  Figures f;
  PlayerColony* colony = GameManager::Instance()->PlayerColony();
  if (!colony) return f;
  colony->AddAnt(ants - static_cast<int>(colony->Ants().Count()));
  tick(4 * kFps);

  auto body = [&] { return Vector2(colony->transform()->position()); };
  std::vector<Vector2> settled = AntPositions(*colony);
  f.ants = settled.size();
  f.spread = Enclosing(settled).r * 2.0f;
  f.near90 = Quantile(settled, body(), kShare);

  const Vector2 origin{540, 700};
  Vector2 before = Mean(settled);
  input.QueueFingerDown(0, origin);
  tick(1);
  for (int i = 0; i < kPushFrames; ++i) {
    input.QueueFingerMove(0, origin + push * 300.0f);
    tick(1);
  }
  input.QueueFingerUp(0, origin + push * 300.0f);
  Vector2 released = Mean(AntPositions(*colony));
  Vector2 stop = body();
  Vector2 travel = stop - before;
  float length = travel.magnitude();
  Vector2 along = length > 1e-6f ? travel / length : Vector2{};
  float farthest = 0.0f;
  Vector2 last = released;
  for (int i = 1; i <= kWatchFrames; ++i) {
    tick(1);
    std::vector<Vector2> now = AntPositions(*colony);
    bool near = Quantile(now, body(), kShare) <= kNear;
    if (!near) f.lag = -1;
    else if (f.lag < 0) f.lag = static_cast<float>(i) / kFps;
    last = Mean(now);
    farthest = std::max(farthest, Vector2::Dot(last - stop, along));
  }
  f.overshoot = farthest;
  float during = Vector2::Dot(released - before, along), total = Vector2::Dot(last - before, along) + 0.0f;
  f.after = total > 1e-6f ? 1.0f - during / total : 0.0f;

  input.QueueFingerDown(0, origin);
  tick(1);
  for (int i = 0; i < kMoveFrames; ++i) {
    input.QueueFingerMove(0, origin + push * 300.0f);
    tick(1);
  }
  std::vector<Vector2> moving = AntPositions(*colony);
  f.movingSpread = Enclosing(moving).r * 2.0f;
  f.trail = Vector2::Distance(Mean(moving), body());
  input.QueueFingerUp(0, origin + push * 300.0f);
  tick(1);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t seed = 11;
  int tries = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::atoll(argv[++i]));
    } else if (a == "--tries" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      tries = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: tunnelwick_crowd [--seed S] [--tries N]\n");
      return 2;
    }
  }
  int errors = 0;
  Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level != LogLevel::Error) return;
    ++errors;
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
  });
  std::printf("each case %d times (seeds %u on); mean, and in brackets the worst\n", tries, seed);
  std::printf("%-5s %-5s %13s %13s %13s %13s %7s %13s %13s\n", "ants", "push", "spread", "90% near", "lag s",
              "overshoot", "after", "moving", "trail");
  for (int ants : {12, 60}) {
    for (auto [name, push] : {std::pair{"down", Vector2{0, -1}}, std::pair{"side", Vector2{1, 0}}}) {
      std::vector<Figures> all;
      for (int t = 0; t < tries; ++t) all.push_back(Measure(ants, push, seed + static_cast<std::uint32_t>(t)));
      // A lag never reached counts as the whole watch.
      auto lagOf = [](const Figures& f) { return f.lag < 0 ? static_cast<float>(kWatchFrames) / kFps : f.lag; };
      auto column = [&](auto get) {
        double sum = 0, worst = 0;
        for (const Figures& f : all) sum += get(f), worst = std::max(worst, static_cast<double>(get(f)));
        char text[32];
        std::snprintf(text, sizeof text, "%.2f (%.2f)", sum / static_cast<double>(all.size()), worst);
        return std::string(text);
      };
      double after = 0;
      for (const Figures& f : all) after += f.after;
      std::printf("%-5zu %-5s %13s %13s %13s %13s %6.0f%% %13s %13s\n", all[0].ants, name,
                  column([](const Figures& f) { return f.spread; }).c_str(),
                  column([](const Figures& f) { return f.near90; }).c_str(), column(lagOf).c_str(),
                  column([](const Figures& f) { return f.overshoot; }).c_str(),
                  100.0 * after / static_cast<double>(all.size()),
                  column([](const Figures& f) { return f.movingSpread; }).c_str(),
                  column([](const Figures& f) { return f.trail; }).c_str());
    }
  }
  return errors == 0 ? 0 : 1;
}
