#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "Quillmere/QMHelpers/Methods/CoroutineHelper.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMHelpers::Methods::CoroutineHelper;

namespace {

class Host : public Behaviour {};

// Frames of 1/8 s add up exactly in binary, so each case knows its ending frame.
constexpr float kDt = 0.125f;

class CoroutineHelperTest : public testing_support::EngineFixture {
 protected:
  Host* host = nullptr;
  std::vector<float> reports;
  bool done = false;
  void SetUp() override { host = GameObject::Create("host")->AddComponent<Host>(); }
  // Starts `routine` followed by a flag; returns the number of frames until the flag is set
  // (0: ended inside StartCoroutine), or -1 if it never ends within `limit` frames.
  int FramesToEnd(Routine routine, int limit = 50) {
    host->StartCoroutine(CoroutineHelper::After(std::move(routine), [this] { done = true; }));
    for (int i = 0; i <= limit; ++i) {
      if (done) return i;
      Frame(kDt);
    }
    return -1;
  }
  CoroutineHelper::TimeReport Recorder() {
    return [this](float t) { reports.push_back(t); };
  }
};

TEST_F(CoroutineHelperTest, FramesUntilEachWaitEnds) {
  struct Case {
    const char* name;
    std::function<Routine()> make;
    int frames;
  };
  int counter = 0;
  std::vector<Case> cases = {
      {"WaitForSeconds(0)", [] { return CoroutineHelper::WaitForSeconds(0.0f); }, 0},
      {"WaitForSeconds(-1)", [] { return CoroutineHelper::WaitForSeconds(-1.0f); }, 0},
      {"WaitForSeconds(0.5)", [] { return CoroutineHelper::WaitForSeconds(0.5f); }, 4},
      {"WaitForSeconds(0.3)", [] { return CoroutineHelper::WaitForSeconds(0.3f); }, 3},
      {"WaitForSeconds(1, false)", [] { return CoroutineHelper::WaitForSeconds(1.0f, [] { return false; }); }, 0},
      {"WaitForSeconds(0.5, no condition)", [] { return CoroutineHelper::WaitForSeconds(0.5f, CoroutineHelper::Condition{}); }, 4},
      {"WaitUntil(true)", [] { return CoroutineHelper::WaitUntil([] { return true; }); }, 0},
      {"WaitWhile(false)", [] { return CoroutineHelper::WaitWhile([] { return false; }); }, 0},
      {"WaitUntil(counter>=3)", [&] { return CoroutineHelper::WaitUntil([&] { return ++counter >= 3; }); }, 2},
      {"DoAfterFrames(0)", [] { return CoroutineHelper::DoAfterFrames(0, nullptr); }, 0},
      {"DoAfterFrames(1)", [] { return CoroutineHelper::DoAfterFrames(1, nullptr); }, 1},
      {"DoAfterFrames(3)", [] { return CoroutineHelper::DoAfterFrames(3, nullptr); }, 3},
      {"DoAfterSeconds(0)", [] { return CoroutineHelper::DoAfterSeconds(0.0f, nullptr); }, 0},
      {"DoAfterSeconds(0.25)", [] { return CoroutineHelper::DoAfterSeconds(0.25f, nullptr); }, 2},
      {"DoForSeconds(0)", [] { return CoroutineHelper::DoForSeconds(0.0f, nullptr); }, 1},
      {"After(none)", [] { return CoroutineHelper::After(Routine{}, nullptr); }, 1},
      {"WaitForSeconds(none, 0)", [] { return CoroutineHelper::WaitForSeconds(Routine{}, 0.0f); }, 1},
      {"WaitUntil(wait 0.25, true)",
       [] { return CoroutineHelper::WaitUntil(CoroutineHelper::WaitForSeconds(0.25f), [] { return true; }); }, 2},
      {"WaitIncrease(constant)", [] { return CoroutineHelper::WaitIncrease([] { return 7; }); }, -1},
  };
  for (auto& c : cases) {
    done = false;
    counter = 0;
    EXPECT_EQ(FramesToEnd(c.make(), 20), c.frames) << c.name;
    host->StopAllCoroutines();
  }
}

TEST_F(CoroutineHelperTest, WaitIncreaseNeedsAGreaterReadingThanTheStepBefore) {
  int v = 0;
  EXPECT_EQ(FramesToEnd(CoroutineHelper::WaitIncrease([&] { return ++v; })), 1);
  done = false;
  std::vector<int> values{5, 3, 3, 4};  // a drop becomes the new base
  std::size_t i = 0;
  EXPECT_EQ(FramesToEnd(CoroutineHelper::WaitIncrease([&] { return values[std::min(i++, values.size() - 1)]; })), 3);
}

TEST_F(CoroutineHelperTest, TimedReportsStartAtZeroAndEndExactlyAtTheTime) {
  Frame(kDt);
  host->StartCoroutine(CoroutineHelper::WaitForSeconds(0.3f, Recorder()));
  Frames(5, kDt);
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.125f, 0.25f, 0.3f}));

  reports.clear();
  int calls = 0;
  host->StartCoroutine(CoroutineHelper::WaitForSeconds(1.0f, Recorder(), [&] { return ++calls < 3; }));
  Frames(5, kDt);
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.125f, 1.0f})) << "ended early, still reports the full time";

  reports.clear();
  host->StartCoroutine(CoroutineHelper::DoForSeconds(0.0f, Recorder()));
  EXPECT_EQ(reports, (std::vector<float>{0.0f}));
  Frame(kDt);
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.0f}));

  reports.clear();
  host->StartCoroutine(CoroutineHelper::WaitUntil([] { return true; }, Recorder()));
  EXPECT_EQ(reports, (std::vector<float>{0.0f}));
}

TEST_F(CoroutineHelperTest, PausedGameTimeStopsGameWaitsButNotUnscaledOnes) {
  bool gameDone = false, unscaledDone = false;
  host->StartCoroutine(CoroutineHelper::DoAfterSeconds(0.25f, [&] { gameDone = true; }));
  host->StartCoroutine(CoroutineHelper::After(CoroutineHelper::WaitForUnscaledSeconds(0.25f), [&] { unscaledDone = true; }));
  Time::SetTimeScale(0.0f);
  Frames(10, kDt);
  EXPECT_FALSE(gameDone);
  EXPECT_TRUE(unscaledDone);
  Time::SetTimeScale(1.0f);
  Frames(2, kDt);
  EXPECT_TRUE(gameDone);
}

TEST_F(CoroutineHelperTest, DestroyedHostNeverRunsTheRestOfItsRoutine) {
  bool called = false;
  host->StartCoroutine(CoroutineHelper::DoAfterSeconds(0.25f, [&] { called = true; }));
  Frame(kDt);
  Destroy(host->gameObject());
  Frames(5, kDt);
  EXPECT_FALSE(called);
}

TEST_F(CoroutineHelperTest, MissingConditionEndsOnlyThatRoutine) {
  bool other = false;
  host->StartCoroutine(CoroutineHelper::DoAfterFrames(1, [&] { other = true; }));
  {
    testing_support::ExpectErrors expected("routine");
    host->StartCoroutine(CoroutineHelper::WaitUntil(CoroutineHelper::Condition{}));
  }
  Frame(kDt);
  EXPECT_TRUE(other);
}

TEST_F(CoroutineHelperTest, ARoutineRunsOnce) {
  Routine r = CoroutineHelper::WaitForSeconds(1.0f);
  EXPECT_THROW(r.Reset(), NotSupportedError);
}

// Every routine of the process yields the same objects: nothing may write them.
static_assert(std::is_const_v<decltype(CoroutineHelper::WaitFor50MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor100MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor200MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor300MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor400MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor500MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor600MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor700MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor800MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor900MilliSeconds)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitFor1Second)> &&
              std::is_const_v<decltype(CoroutineHelper::WaitForFixedStep)>);

template <typename Wait>
Routine YieldThen(const Wait& wait, std::function<void()> then) {
  co_yield wait;
  then();
}

TEST_F(CoroutineHelperTest, CachedWaitsHoldTheirTimes) {
  struct Case {
    const char* name;
    const engine::WaitForSeconds& wait;
    float seconds;
  };
  const Case cases[] = {
      {"50 ms", CoroutineHelper::WaitFor50MilliSeconds, 0.05f},   {"100 ms", CoroutineHelper::WaitFor100MilliSeconds, 0.1f},
      {"200 ms", CoroutineHelper::WaitFor200MilliSeconds, 0.2f},  {"300 ms", CoroutineHelper::WaitFor300MilliSeconds, 0.3f},
      {"400 ms", CoroutineHelper::WaitFor400MilliSeconds, 0.4f},  {"500 ms", CoroutineHelper::WaitFor500MilliSeconds, 0.5f},
      {"600 ms", CoroutineHelper::WaitFor600MilliSeconds, 0.6f},  {"700 ms", CoroutineHelper::WaitFor700MilliSeconds, 0.7f},
      {"800 ms", CoroutineHelper::WaitFor800MilliSeconds, 0.8f},  {"900 ms", CoroutineHelper::WaitFor900MilliSeconds, 0.9f},
      {"1 s", CoroutineHelper::WaitFor1Second, 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.wait.seconds, c.seconds) << c.name;
  EXPECT_EQ(FramesToEnd(YieldThen(CoroutineHelper::WaitForFixedStep, [] {})), 1);
}

TEST_F(CoroutineHelperTest, TwoRoutinesYieldingOneCachedWaitEachWaitTheFullTime) {
  unsigned long long firstEnd = 0, secondEnd = 0;
  unsigned long long firstStart = Time::frameCount();
  host->StartCoroutine(YieldThen(CoroutineHelper::WaitFor500MilliSeconds, [&] { firstEnd = Time::frameCount(); }));
  Frames(2, kDt);
  unsigned long long secondStart = Time::frameCount();
  auto* other = GameObject::Create("other")->AddComponent<Host>();
  other->StartCoroutine(YieldThen(CoroutineHelper::WaitFor500MilliSeconds, [&] { secondEnd = Time::frameCount(); }));
  Frames(8, kDt);
  EXPECT_EQ(firstEnd - firstStart, 4u) << "0.5 s in frames of 1/8 s";
  EXPECT_EQ(secondEnd - secondStart, 4u) << "the second counts from its own start, not the first's";
  EXPECT_EQ(CoroutineHelper::WaitFor500MilliSeconds.seconds, 0.5f);
}

// Frames a routine yielding the cached 1 s wait takes in an engine of its own, stepping at most
// `limit` frames before the engine goes.
int FramesOfTheCachedSecond(int limit) {
  engine::Engine engine;
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  bool done = false;
  h->StartCoroutine(YieldThen(CoroutineHelper::WaitFor1Second, [&] { done = true; }));
  int frames = 0;
  while (!done && frames < limit) {
    engine.Tick(1.0f / 60.0f);
    ++frames;
  }
  return done ? frames : -1;
}

TEST(CachedWaitTest, EachEngineOneAfterTheOtherWaitsTheFullTime) {
  EXPECT_EQ(FramesOfTheCachedSecond(30), -1) << "this engine goes halfway through the wait";
  EXPECT_EQ(FramesOfTheCachedSecond(200), 61) << "1 s at 1/60 s: 60 float deltas add up to just under 1";
  EXPECT_EQ(FramesOfTheCachedSecond(200), 61);
}

}  // namespace
