#include <gtest/gtest.h>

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

TEST_F(CoroutineHelperTest, CachedWaitsHoldTheirTimes) {
  EXPECT_FLOAT_EQ(CoroutineHelper::WaitFor50MilliSeconds.seconds, 0.05f);
  EXPECT_FLOAT_EQ(CoroutineHelper::WaitFor700MilliSeconds.seconds, 0.7f);
  EXPECT_FLOAT_EQ(CoroutineHelper::WaitFor1Second.seconds, 1.0f);
}

}  // namespace
