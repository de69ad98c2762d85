#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "ColonyFixture.h"
#include "Tunnelwick/Scripts/ColonySystem/SwarmIndex.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/timing/Time.h"

using namespace colony_test;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

class SwarmTest : public ColonyFixture {};

TEST_F(SwarmTest, TwoColoniesThatTargetEachOtherFightUntilOneIsWiped) {
  Colony* red = MakeColony({.name = "red", .position = {-1.5f, 0, 0}, .initialAntCount = 10});
  Colony* blue = MakeColony({.name = "blue", .position = {1.5f, 0, 0}, .initialAntCount = 10});
  MakeEnemies(red, blue);
  red->MakeAntsAggressive();
  blue->MakeAntsAggressive();
  Ref<Colony> redRef(red), blueRef(blue);
  int redWipes = 0, blueWipes = 0;
  red->OnColonyWipe().Subscribe([&] { ++redWipes; });
  blue->OnColonyWipe().Subscribe([&] { ++blueWipes; });
  Frames(3);
  ASSERT_EQ(red->Ants().Count(), 10u);
  ASSERT_EQ(blue->Ants().Count(), 10u);
  // Red is the stronger: the fight must not end in both colonies wiped.
  red->UpdatePower(16);
  // Ants turn aggressive only at the colony's next switch.
  red->MakeAntsPassive(), red->MakeAntsAggressive();
  blue->MakeAntsPassive(), blue->MakeAntsAggressive();

  int frames = 0;
  while (redRef && blueRef && frames < 60 * 60) {
    Frame();
    ++frames;
  }
  ASSERT_LT(frames, 60 * 60) << "no wipe within a minute of fighting";
  EXPECT_EQ(blueWipes, 1);
  EXPECT_EQ(redWipes, 0);
  Colony* winner = redRef.Get();
  ASSERT_NE(winner, nullptr);
  EXPECT_FALSE(blueRef);
  EXPECT_GE(winner->Power(), 1.0f);
  EXPECT_GE(static_cast<float>(winner->Ants().Count()), 1.0f);
  EXPECT_LE(static_cast<float>(winner->Ants().Count()), winner->Power());
  EXPECT_TRUE(winner->Targets().empty());  // the loser released it
  // The winner's ants no longer find anything and settle home.
  Frames(120);
  for (Ant* a : AntsOf(winner)) EXPECT_EQ(a->Target(), nullptr);
}

TEST_F(SwarmTest, WhilePausedAntsOutOfCooldownStillStrikeAndWipesStillHappen) {
  Colony* a = MakeColony({.name = "a"});
  Colony* b = MakeColony({.name = "b", .position = {1, 0, 0}});
  MakeEnemies(a, b);
  Frame();
  a->AddAnt(1);
  b->AddAnt(2);
  b->UpdatePower(5);
  Place(AntsOf(a)[0], {0, 0});
  Place(AntsOf(b)[0], {0.3f, 0});
  Place(AntsOf(b)[1], {3, 0});
  Ref<Colony> aRef(a);
  engine::Time::SetTimeScale(0);
  Frame();
  // a's ant struck (b: 5 -> 4) and was struck back (a: 1 -> 0, wipe pending).
  EXPECT_FLOAT_EQ(b->Power(), 4);
  EXPECT_FLOAT_EQ(a->Power(), 0);
  Frame();
  EXPECT_FALSE(aRef);
  // b's ant stays in cooldown while the game is paused.
  EXPECT_TRUE(AntsOf(b)[0]->IsInAttackCooldown());
}

// ---- The spatial index against the plain walk -------------------------------------------------

// Three colonies fighting for 600 fixed frames (c is wiped near frame 330, a and b lose ants):
// every frame's strengths and ant positions.
std::vector<float> RunSwarm(bool useIndex) {
  engine::Random::InitState(2024);
  std::vector<float> trace;
  {
    engine::Engine engine;
    testing_support::InstallHeadlessSystems(engine);
    AntTuning tuning{.maxSpeed = 1.5f,
                     .seekForce = 3,
                     .seekRadius = 0.5f,
                     .avoidForce = 2,
                     .avoidRadius = 0.45f,
                     .attackRadius = 0.3f};
    std::vector<Colony*> colonies;
    for (ColonySetup s : {ColonySetup{.name = "a", .position = {0, 0, 0}, .initialAntCount = 60, .antLimit = 60},
                          ColonySetup{.name = "b", .position = {4, 0, 0}, .initialAntCount = 60, .antLimit = 60},
                          ColonySetup{.name = "c", .position = {0, 3, 0}, .initialAntCount = 30, .antLimit = 30}}) {
      auto* c = engine::Instantiate(ColonyPrefab(s, AntPrefab(tuning)), s.position)->GetComponent<Colony>();
      c->SetUseSpatialIndex(useIndex);
      colonies.push_back(c);
    }
    std::vector<Ref<Colony>> refs(colonies.begin(), colonies.end());
    colonies[0]->AddTarget(colonies[1]);
    colonies[0]->AddTarget(colonies[2]);
    colonies[1]->AddTarget(colonies[0]);
    colonies[2]->AddTarget(colonies[0]);
    for (int frame = 0; frame < 600; ++frame) {
      engine.Tick(1.0f / 60.0f);
      if (frame == 3) {
        for (auto& c : refs) c->MakeAntsAggressive();
        // a and b outlast the frames; c is wiped on the way.
        refs[0]->UpdatePower(refs[0]->Power() * 2.5f);
        refs[1]->UpdatePower(refs[1]->Power() * 2.5f);
      }
      if (frame == 300 && refs[1]) refs[1]->MakeAntsPassive();
      for (auto& c : refs) {
        if (!c) {
          trace.push_back(-1);
          continue;
        }
        trace.push_back(c->Power());
        trace.push_back(c->Center().x);
        for (const auto& r : c->Ants().items()) {
          Vector3 p = r->transform()->position();
          trace.push_back(p.x);
          trace.push_back(p.y);
          trace.push_back(r->Velocity().x);
        }
      }
    }
    trace.push_back(engine::Random::value());
  }
  return trace;
}

TEST(SwarmIndexTest, GivesBitIdenticalResultsToThePlainWalk) {
  engine::AssertHandler previous =
      engine::SetAssertHandler([](const std::string& m) { throw engine::AssertionFailure(m); });
  std::vector<float> plain = RunSwarm(false);
  std::vector<float> indexed = RunSwarm(true);
  engine::SetAssertHandler(previous);
  ASSERT_EQ(plain.size(), indexed.size());
  ASSERT_GT(plain.size(), 600u * 100u);
  std::size_t firstDifference = plain.size();
  for (std::size_t i = 0; i < plain.size(); ++i)
    if (std::memcmp(&plain[i], &indexed[i], sizeof(float)) != 0) {
      firstDifference = i;
      break;
    }
  EXPECT_EQ(firstDifference, plain.size()) << plain[firstDifference] << " vs " << indexed[firstDifference];
}

TEST_F(SwarmTest, IndexQueriesMatchABruteForceWalkIncludingTies) {
  using Tunnelwick::ColonySystem::SwarmIndex;
  // Ants on a lattice, so that many distances are equal and the order decides.
  Colony* c = MakeColony({.antLimit = 200});
  c->AddAnt(200);
  auto ants = AntsOf(c);
  for (std::size_t i = 0; i < ants.size(); ++i)
    Place(ants[i], {static_cast<float>(i % 17) * 0.25f - 2, static_cast<float>(i / 17) * 0.25f - 1});
  // Off the grid from the start: the walk still counts them.
  Place(ants[3], {std::numeric_limits<float>::quiet_NaN(), 0});
  Place(ants[5], {std::numeric_limits<float>::infinity(), 1});
  for (std::size_t i = 0; i < ants.size(); i += 7) c->RemoveAnt(ants[i]);
  SwarmIndex index;
  index.Build(c->Ants(), nullptr, 1);
  // What a step does to the index: members move (within their cell, to another, off the grid),
  // one leaves the set, one is killed.
  auto move = [&](Ant* a, Vector2 to) {
    Place(a, to);
    index.Moved(a, a->transform()->position());
  };
  move(ants[10], PositionOf(ants[10]) + Vector2(0.01f, 0));
  move(ants[11], {0.6f, 1.9f});
  move(ants[12], {9, -9});
  move(ants[12], {1.1f, 0.4f});
  move(ants[13], {-2, -1});  // onto a member
  // The colony tells its own index of these; this one is told by hand.
  c->RemoveAnt(ants[20]);
  index.Left(ants[20]);
  ants[30]->Kill();
  index.Killed(ants[30]);

  const Ant* skip = ants[1];
  for (int q = 0; q < 300; ++q) {
    Vector2 p{engine::Random::Range(-6.0f, 6.0f), engine::Random::Range(-6.0f, 6.0f)};
    if (q % 3 == 0) p = {std::round(p.x * 4) / 4, std::round(p.y * 4) / 4};  // on the lattice too
    Ant* expected = nullptr;
    float best = 3.4e38f;
    for (const auto& r : c->Ants().items())
      if (float d = Vector2::Distance(PositionOf(r.Get()), p); d < best && !r->IsDeath()) best = d, expected = r.Get();
    float d = 0;
    std::uint32_t entry = 0;
    EXPECT_EQ(index.Nearest(p, d, entry), expected) << p.x << "," << p.y;

    SwarmIndex::Separation s{engine::Random::Range(0.0f, 1.5f), 2, 3, {0.3f, -0.2f}};
    auto seed = static_cast<std::uint32_t>(q);
    // A neighbour on the query point draws a random direction: both sums draw the same.
    engine::Random::InitState(seed);
    Vector2 viaIndex{0.5f, 0.25f};
    index.AddSeparation(p, s, index.EntryOf(skip), viaIndex);
    engine::Random::InitState(seed);
    Vector2 walked{0.5f, 0.25f};
    for (const auto& r : c->Ants().items())
      if (r.Get() != skip) SwarmIndex::AddSeparationTerm(p, PositionOf(r.Get()), s, walked);
    EXPECT_EQ(std::memcmp(&viaIndex, &walked, sizeof(Vector2)), 0)
        << p.x << "," << p.y << " r " << s.radius << ": " << viaIndex.x << "," << viaIndex.y << " vs " << walked.x
        << "," << walked.y;
  }
}

// ---- Contacts --------------------------------------------------------------------------------

class Area : public engine::Behaviour {
 public:
  int enters = 0;

 protected:
  void OnTriggerEnter2D(engine::Collider2D*) override { ++enters; }
};

TEST_F(SwarmTest, AnAntSteeredThroughATriggerIsReportedOnce) {
  Colony* c = MakeColony({.name = "c", .position = {0, 0, 0}}, {.collider = true});
  Frame();
  c->AddAnt(1);
  Ant* ant = AntsOf(c)[0];
  Place(ant, {0, -3});
  auto* food = engine::GameObject::Create("food");
  food->transform()->SetPosition(Vector3{0, -1.5f, 0});
  auto* area = food->AddComponent<engine::BoxCollider2D>();
  area->SetIsTrigger(true);
  auto* probe = food->AddComponent<Area>();
  // The lone ant walks home at 2 units per second, through the area and on.
  Frames(75);
  EXPECT_GT(PositionOf(ant).y, -0.9f);
  EXPECT_EQ(probe->enters, 1);
  Frames(40);
  EXPECT_EQ(probe->enters, 1);
}

}  // namespace
