/*
 * Pins the frame in which each coroutine helper ends, the times it reports and how often it asks
 * its condition. A routine is started on the fixture's host, the engine is stepped by a fixed
 * delta, and a flag set by a chained callback tells when the routine is over. Host, flag and
 * report list are shared within a test, so one routine must be over or stopped, and the list
 * cleared, before the next is measured. The cached wait objects are also checked for staying
 * unaffected by the routines and engines that use them.
 */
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
  int FramesToEnd(Routine routine, int limit = 50, float dt = kDt) {
    done = false;
    // Chaining adds no frame of its own: the flag is set in the step in which the routine ends, so
    // WaitForSeconds(0) still counts 0.
    host->StartCoroutine(CoroutineHelper::After(std::move(routine), [this] { done = true; }));
    for (int i = 0; i <= limit; ++i) {
      // Testing before stepping is what makes 0 possible: the routine runs up to its first wait
      // inside StartCoroutine, before a frame has passed.
      if (done) return i;
      Frame(dt);
    }
    // The routine may still be waiting on the host here and could set `done` during a later count,
    // so a caller that goes on must stop the host's coroutines first.
    return -1;
  }
  CoroutineHelper::TimeReport Recorder() {
    return [this](float t) { reports.push_back(t); };
  }
};

TEST_F(CoroutineHelperTest, FramesUntilEachWaitEnds) {
  struct Case {
    const char* name;
    // A factory and not a routine, because a routine cannot be reset and is moved away when it is
    // measured.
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
      {"WaitForSeconds(0.5, no condition)",
       [] { return CoroutineHelper::WaitForSeconds(0.5f, CoroutineHelper::Condition{}); }, 4},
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
  // The readings are 5, 3, 3, 4: the first 3 replaces 5 as the base, the second is equal and not
  // enough, and 4 is greater in frame 3. Measured against the 5 the wait would not end, as the
  // capped index repeats the 4 from then on.
  EXPECT_EQ(FramesToEnd(CoroutineHelper::WaitIncrease([&] { return values[std::min(i++, values.size() - 1)]; })), 3);
}

TEST_F(CoroutineHelperTest, TimedReportsStartAtZeroAndEndExactlyAtTheTime) {
  // A frame has already passed when the wait starts, yet its first report must be 0: time counts
  // from the start of the routine.
  Frame(kDt);
  host->StartCoroutine(CoroutineHelper::WaitForSeconds(0.3f, Recorder()));
  Frames(5, kDt);
  // The fourth step stands at 0.375 s but reports the 0.3 s asked for, and the two frames left
  // over add nothing.
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.125f, 0.25f, 0.3f}));

  reports.clear();
  int calls = 0;
  // Calls 1 and 2 answer true at t = 0 and t = 0.125; call 3 answers false at t = 0.25, and the
  // closing report jumps to 1.0.
  host->StartCoroutine(CoroutineHelper::WaitForSeconds(1.0f, Recorder(), [&] { return ++calls < 3; }));
  Frames(5, kDt);
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.125f, 1.0f})) << "ended early, still reports the full time";

  reports.clear();
  // Even with no time to fill there are two reports, the opening one inside StartCoroutine and the
  // closing one a frame later.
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
  host->StartCoroutine(
      CoroutineHelper::After(CoroutineHelper::WaitForUnscaledSeconds(0.25f), [&] { unscaledDone = true; }));
  Time::SetTimeScale(0.0f);
  Frames(10, kDt);
  EXPECT_FALSE(gameDone);
  EXPECT_TRUE(unscaledDone);
  Time::SetTimeScale(1.0f);
  // Two frames of 0.125 s make up the whole 0.25 s, so the wait resumes after the pause with
  // nothing lost.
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

// An empty condition is an error for WaitUntil, which has nothing else to end on, while
// WaitForSeconds takes one as no condition and runs its full time.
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

// The wait is held by reference across the suspension, so it must outlive the routine, as the
// cached waits do. `then` is passed by value and lives in the coroutine's own state; it is called
// without a test and must not be empty.
template <typename Wait>
Routine YieldThen(const Wait& wait, std::function<void()> then) {
  co_yield wait;
  then();
}

// A condition that answers `answers` in turn (the last one from then on) and counts its calls.
struct ScriptedCondition {
  std::vector<bool> answers;
  int calls = 0;
  // The returned function points back at this object and counts in it, so the object must stay in
  // place for as long as a routine may ask.
  CoroutineHelper::Condition Get() {
    // The index stops at the last answer. At least one answer is required, since size() - 1 would
    // wrap round for an empty list.
    return [this] { return answers[std::min<std::size_t>(static_cast<std::size_t>(calls++), answers.size() - 1)]; };
  }
};

// The first test falls in frame 0, so a change at test n ends the wait in frame n - 1: {true,
// true, true, false} takes 3 frames and 4 calls. One true answer is enough for WaitUntil, which
// does not ask again to confirm it. Behind DoAfterFrames(2) the first test comes in frame 2, so
// {true, false} ends in frame 3 after 2 calls.
TEST_F(CoroutineHelperTest, AConditionThatChangesPartwayEndsTheWaitInThatStep) {
  struct Case {
    const char* name;
    std::function<Routine(CoroutineHelper::Condition)> make;
    std::vector<bool> answers;
    int frames;
    int calls;
  };
  const Case cases[] = {
      {"WaitWhile turns false at the fourth test",
       [](auto c) { return CoroutineHelper::WaitWhile(c); },
       {true, true, true, false},
       3,
       4},
      {"WaitUntil turns true at the third test",
       [](auto c) { return CoroutineHelper::WaitUntil(c); },
       {false, false, true},
       2,
       3},
      {"WaitUntil true for one test only",
       [](auto c) { return CoroutineHelper::WaitUntil(c); },
       {false, true, false},
       1,
       2},
      {"WaitWhile(elapsedTime) turns false",
       [](auto c) { return CoroutineHelper::WaitWhile(c, [](float) {}); },
       {true, true, false},
       2,
       3},
      {"WaitUntil(elapsedTime) turns true",
       [](auto c) { return CoroutineHelper::WaitUntil(c, [](float) {}); },
       {false, true},
       1,
       2},
      {"WaitForSeconds(1, condition) turns false",
       [](auto c) { return CoroutineHelper::WaitForSeconds(1.0f, c); },
       {true, true, false},
       2,
       3},
      {"WaitForSeconds(1, report, condition) turns false",
       [](auto c) {
         return CoroutineHelper::WaitForSeconds(
             1.0f, [](float) {}, c);
       },
       {true, true, true, false},
       3,
       4},
      {"WaitWhile after a routine: first test once it ends",
       [](auto c) { return CoroutineHelper::WaitWhile(CoroutineHelper::DoAfterFrames(2, nullptr), c); },
       {true, false},
       3,
       2},
  };
  for (const Case& c : cases) {
    ScriptedCondition condition{c.answers};
    EXPECT_EQ(FramesToEnd(c.make(condition.Get())), c.frames) << c.name;
    EXPECT_EQ(condition.calls, c.calls) << c.name;
    // `condition` dies at the end of this pass, so no routine that could still call into it may
    // remain on the host.
    host->StopAllCoroutines();
  }
}

// The time is looked at before the condition: at t = 0.25 a wait of 0.25 s ends without a third
// call, and a wait of 0 s ends without asking at all.
TEST_F(CoroutineHelperTest, TimedWaitsStopAskingTheConditionOnceTheTimeIsUp) {
  struct Case {
    const char* name;
    std::function<Routine(CoroutineHelper::Condition)> make;
    int frames;
    int calls;  // one per step while time remains: at t = 0 and t = 0.125
  };
  const Case cases[] = {
      {"WaitForSeconds(0.25, condition)", [](auto c) { return CoroutineHelper::WaitForSeconds(0.25f, c); }, 2, 2},
      {"WaitForSeconds(0.25, report, condition)",
       [](auto c) {
         return CoroutineHelper::WaitForSeconds(
             0.25f, [](float) {}, c);
       },
       2, 2},
      {"WaitForSeconds(0, condition)", [](auto c) { return CoroutineHelper::WaitForSeconds(0.0f, c); }, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptedCondition always{{true}};
    EXPECT_EQ(FramesToEnd(c.make(always.Get())), c.frames) << c.name;
    Frames(3, kDt);
    EXPECT_EQ(always.calls, c.calls) << c.name;
  }
}

// Unlike the timed waits, which report at each step, these report once, when they end. The third
// test comes two frames after the start, at 2 x 0.125 = 0.25 s.
TEST_F(CoroutineHelperTest, ReportsOfAConditionWaitGiveTheTimeAtTheChange) {
  ScriptedCondition untilThird{{false, false, true}};
  host->StartCoroutine(CoroutineHelper::WaitUntil(untilThird.Get(), Recorder()));
  Frames(4, kDt);
  EXPECT_EQ(reports, (std::vector<float>{0.25f}));

  reports.clear();
  ScriptedCondition whileTwo{{true, true, false}};
  host->StartCoroutine(CoroutineHelper::WaitWhile(whileTwo.Get(), Recorder()));
  Frames(4, kDt);
  EXPECT_EQ(reports, (std::vector<float>{0.25f}));
}

// At the real frame of 1/60 s the deltas are not exact in binary: each wait ends in the first
// frame whose float sum of deltas reaches its time, which for some times is one frame late.
TEST_F(CoroutineHelperTest, FramesEachWaitTakesAtSixtyFramesASecond) {
  struct Case {
    const char* name;
    std::function<Routine()> make;
    int frames;
  };
  const Case cases[] = {
      {"WaitForSeconds(0.05)", [] { return CoroutineHelper::WaitForSeconds(0.05f); }, 3},
      {"WaitForSeconds(0.1)", [] { return CoroutineHelper::WaitForSeconds(0.1f); }, 6},
      {"WaitForSeconds(0.2)", [] { return CoroutineHelper::WaitForSeconds(0.2f); }, 12},
      {"WaitForSeconds(0.5)", [] { return CoroutineHelper::WaitForSeconds(0.5f); }, 30},
      {"WaitForSeconds(0.8): 48 deltas sum to just under 0.8", [] { return CoroutineHelper::WaitForSeconds(0.8f); },
       49},
      {"WaitForSeconds(1): 60 deltas sum to just under 1", [] { return CoroutineHelper::WaitForSeconds(1.0f); }, 61},
      {"WaitForUnscaledSeconds(0.5)", [] { return CoroutineHelper::WaitForUnscaledSeconds(0.5f); }, 30},
      {"DoAfterSeconds(0.5), the attack cooldown", [] { return CoroutineHelper::DoAfterSeconds(0.5f, nullptr); }, 30},
      {"DoForSeconds(0.5)", [] { return CoroutineHelper::DoForSeconds(0.5f, nullptr); }, 30},
      {"cached 500 ms", [] { return YieldThen(CoroutineHelper::WaitFor500MilliSeconds, [] {}); }, 30},
      {"cached 1 s", [] { return YieldThen(CoroutineHelper::WaitFor1Second, [] {}); }, 61},
  };
  for (const Case& c : cases) {
    // The limit is raised to 100 because the default of 50 would give -1 for the waits that take
    // 61 frames.
    EXPECT_EQ(FramesToEnd(c.make(), 100, kFrame), c.frames) << c.name;
    host->StopAllCoroutines();
  }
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

TEST_F(CoroutineHelperTest, CachedWaitsHoldTheirTimes) {
  struct Case {
    const char* name;
    const engine::WaitForSeconds& wait;
    float seconds;
  };
  const Case cases[] = {
      {"50 ms", CoroutineHelper::WaitFor50MilliSeconds, 0.05f},
      {"100 ms", CoroutineHelper::WaitFor100MilliSeconds, 0.1f},
      {"200 ms", CoroutineHelper::WaitFor200MilliSeconds, 0.2f},
      {"300 ms", CoroutineHelper::WaitFor300MilliSeconds, 0.3f},
      {"400 ms", CoroutineHelper::WaitFor400MilliSeconds, 0.4f},
      {"500 ms", CoroutineHelper::WaitFor500MilliSeconds, 0.5f},
      {"600 ms", CoroutineHelper::WaitFor600MilliSeconds, 0.6f},
      {"700 ms", CoroutineHelper::WaitFor700MilliSeconds, 0.7f},
      {"800 ms", CoroutineHelper::WaitFor800MilliSeconds, 0.8f},
      {"900 ms", CoroutineHelper::WaitFor900MilliSeconds, 0.9f},
      {"1 s", CoroutineHelper::WaitFor1Second, 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.wait.seconds, c.seconds) << c.name;
  EXPECT_EQ(FramesToEnd(YieldThen(CoroutineHelper::WaitForFixedStep, [] {})), 1);
}

// If the shared object kept the progress of a wait, the second routine, started two frames later,
// would end together with the first, after 2 frames instead of 4.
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

// The first engine drops the cached wait after 30 frames. Progress left behind in the object would
// cut the next wait short, to about 31 frames; the third call checks the same after a wait that
// ran to its end.
TEST(CachedWaitTest, EachEngineOneAfterTheOtherWaitsTheFullTime) {
  EXPECT_EQ(FramesOfTheCachedSecond(30), -1) << "this engine goes halfway through the wait";
  EXPECT_EQ(FramesOfTheCachedSecond(200), 61) << "1 s at 1/60 s: 60 float deltas add up to just under 1";
  EXPECT_EQ(FramesOfTheCachedSecond(200), 61);
}

}  // namespace

namespace {

// A condition holding a Ref is copied into the wait and released exactly once: a second release
// would free the Ref's count block while the object still lives (a use-after-free under ASan).
TEST_F(CoroutineHelperTest, AChainedConditionHoldingARefReleasesItOnce) {
  auto* target = GameObject::Create("target");
  Ref<GameObject> ref(target);
  bool done = false;
  // The condition owns a copy of `ref` but sees `done` by reference, so the test can end the wait
  // while the object still lives.
  host->StartCoroutine(
      CoroutineHelper::WaitUntil(CoroutineHelper::DoAfterFrames(1, [] {}), [ref, &done] { return done || !ref; }));
  Frame(kDt);
  done = true;
  Frames(3, kDt);
  EXPECT_TRUE(ref);
  Destroy(target);
  Frame(kDt);
  // The Ref kept here must still notice the death of the object, which needs its count block to
  // have outlived the release of the copy.
  EXPECT_FALSE(ref);
}

}  // namespace
