/*
 * Checks the task-based waits by driving frames by hand and counting how many pass before each
 * task completes. Conditions and callbacks record their calls, which also pins down when a wait
 * asks them: inside the call, or first after a frame. Other tests cover a paused time scale,
 * errors reaching an awaiter, a scene reload and the replacement of a cancellation source. Most
 * use a frame length without rounding error; the last test repeats the timed waits at sixty frames
 * a second, where float sums matter.
 */
#include <gtest/gtest.h>

#include "Quillmere/QMHelpers/BoolRef.h"
#include "Quillmere/QMHelpers/Methods/AsyncHelper.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMHelpers::BoolRef;
using Quillmere::QMHelpers::Methods::AsyncHelper;

namespace {

// One eighth is exact in binary floating point, so sums of it are too: 0.25 s is reached after
// exactly two frames.
constexpr float kDt = 0.125f;

class AsyncHelperTest : public testing_support::EngineFixture {
 protected:
  // Frames until the task completes (0: complete when returned), -1 past the limit.
  int FramesToComplete(const Task<>& task, int limit = 40, float dt = kDt) {
    // Completion is tested before each frame is run, so a task that was already complete when
    // returned gives 0.
    for (int i = 0; i <= limit; ++i) {
      if (task.IsCompleted()) return i;
      Frame(dt);
    }
    return -1;
  }
};

TEST_F(AsyncHelperTest, FramesUntilEachWaitCompletes) {
  Frame(kDt);
  struct Case {
    const char* name;
    // Holding a callable delays the start until the loop reaches the case; otherwise the frames
    // spent on earlier cases would count for later ones.
    std::function<Task<>()> start;
    int frames;
  };
  int reads = 0;
  // WaitUntil and WaitWhile test once inside the call, so a third read needs only 2 frames.
  // WaitForSeconds takes at least one frame, even for 0 or a negative time, while DelayForSeconds
  // completes at once for those. A time between frames rounds up: 0.125 is short of 0.2 and 0.25
  // passes it, so 2 frames.
  std::vector<Case> cases = {
      {"WaitUntil(true)", [] { return AsyncHelper::WaitUntil([] { return true; }); }, 0},
      {"WaitWhile(false)", [] { return AsyncHelper::WaitWhile([] { return false; }); }, 0},
      {"WaitUntil(third read)", [&] { return AsyncHelper::WaitUntil([&] { return ++reads >= 3; }); }, 2},
      {"WaitFrame(0)", [] { return AsyncHelper::WaitFrame(0); }, 0},
      {"WaitFrame(1)", [] { return AsyncHelper::WaitFrame(1); }, 1},
      {"WaitFrame(3)", [] { return AsyncHelper::WaitFrame(3); }, 3},
      {"WaitForSeconds(0)", [] { return AsyncHelper::WaitForSeconds(0.0f); }, 1},
      {"WaitForSeconds(-2)", [] { return AsyncHelper::WaitForSeconds(-2.0f); }, 1},
      {"WaitForSeconds(0.25)", [] { return AsyncHelper::WaitForSeconds(0.25f); }, 2},
      {"WaitForSeconds(0.2)", [] { return AsyncHelper::WaitForSeconds(0.2f); }, 2},
      {"WaitForSeconds(1, false)", [] { return AsyncHelper::WaitForSeconds(1.0f, [] { return false; }); }, 1},
      {"DoForSeconds(0.25)", [] { return AsyncHelper::DoForSeconds(0.25f, nullptr); }, 2},
      {"DelayForSeconds(0)", [] { return AsyncHelper::DelayForSeconds(0.0f); }, 0},
      {"DelayForSeconds(-1)", [] { return AsyncHelper::DelayForSeconds(-1.0f); }, 0},
      {"DelayForSeconds(0.0005)", [] { return AsyncHelper::DelayForSeconds(0.0005f); }, 0},
      {"DelayForSeconds(0.25)", [] { return AsyncHelper::DelayForSeconds(0.25f); }, 2},
  };
  for (auto& c : cases) {
    // The third-read condition captures this counter by reference, so it has to be zero when that
    // case starts.
    reads = 0;
    Task<> t = c.start();
    EXPECT_EQ(FramesToComplete(t), c.frames) << c.name;
  }
}

TEST_F(AsyncHelperTest, AWaitStartedInUpdateCountsFromTheNextFrame) {
  struct Starter : Behaviour {
    Task<> task;
    bool started = false;
    void Update() override {
      // Update runs again in every counted frame; without the flag each one would replace the task
      // with a new wait.
      if (!started) task = AsyncHelper::WaitForSeconds(0.25f);
      started = true;
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Starter>();
  // This frame runs Update and starts the wait. Its own 0.125 s must not count, or one further
  // frame would be enough instead of two.
  Frame(kDt);
  EXPECT_EQ(FramesToComplete(s->task), 2);
}

TEST_F(AsyncHelperTest, PauseFreezesGameTimeWaitsButNotTheWallClockDelay) {
  // With a scale of 0, game time stands still while frames go on.
  Time::SetTimeScale(0.0f);
  int workChecks = 0;
  std::vector<float> reports;
  Task<> wait = AsyncHelper::WaitForSeconds(0.25f, [&] {
    ++workChecks;
    return true;
  });
  Task<> doFor = AsyncHelper::DoForSeconds(0.25f, [&](float t) { reports.push_back(t); });
  Task<> delay = AsyncHelper::DelayForSeconds(0.25f);
  // Ten frames are 1.25 s of unscaled time, well past the 0.25 s delay, but add nothing to the two
  // game-time waits.
  Frames(10, kDt);
  EXPECT_FALSE(wait.IsCompleted());
  EXPECT_FALSE(doFor.IsCompleted());
  EXPECT_TRUE(delay.IsCompleted());
  EXPECT_EQ(workChecks, 10) << "the work condition is still asked every frame";
  // One report is made inside the call and one after each of the ten frames.
  EXPECT_EQ(reports.size(), 11u);
  Time::SetTimeScale(1.0f);
  // No game time passed during the pause, so the full 0.25 s is still to run: two frames of 0.125
  // s.
  Frames(2, kDt);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_TRUE(doFor.IsCompleted());
  EXPECT_EQ(reports.back(), 0.25f);
}

TEST_F(AsyncHelperTest, DoForSecondsReportsTheFullTimeWhenTheWorkConditionStopsIt) {
  std::vector<float> reports;
  Task<> t = AsyncHelper::DoForSeconds(
      2.0f, [&](float s) { reports.push_back(s); }, [] { return false; });
  // The first report, at 0, is made before the call returns.
  EXPECT_EQ(reports, (std::vector<float>{0.0f}));
  Frame(kDt);
  EXPECT_TRUE(t.IsCompleted());
  // The condition ends the wait after 0.125 s, yet the last report is 2.0, so a callback that
  // drives progress still reaches its end state.
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 2.0f}));
}

TEST_F(AsyncHelperTest, ErrorsReachTheAwaiter) {
  Task<> missing = AsyncHelper::WaitUntil(nullptr);
  EXPECT_TRUE(missing.IsFaulted()) << "a missing condition fails inside the call";
  bool caught = false;
  // The coroutine reads its captures through this lambda object, which must outlive it; a named
  // local does, where a temporary would be gone after the first suspension.
  auto awaiter = [&]() -> FireAndForget {
    try {
      // The first test runs inside the call and returns true; the second, one frame later, throws.
      // The exception is stored in the task and comes out again at co_await.
      co_await AsyncHelper::WaitWhile([n = 0]() mutable -> bool {
        if (++n == 2) throw std::runtime_error("condition failed");
        return true;
      });
    } catch (const std::runtime_error&) {
      caught = true;
    }
  };
  awaiter();
  Frame(kDt);
  EXPECT_TRUE(caught);
}

TEST_F(AsyncHelperTest, AWaitGoesOnAcrossASceneReload) {
  int scene = SceneManager::AddScene("s", [](Scene&) { GameObject::Create("x"); });
  SceneManager::LoadScene(scene);
  int checks = 0;
  // The call makes the first check and the next frame the second. Two more are needed after the
  // reload, so the wait has to survive it to complete.
  Task<> t = AsyncHelper::WaitUntil([&] { return ++checks >= 4; });
  Frame(kDt);
  SceneManager::LoadScene(scene);
  Frames(3, kDt);
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(AsyncHelperTest, RefreshTokenCancelsTheOldSourceBeforeReplacingIt) {
  std::shared_ptr<CancellationTokenSource> holder;
  CancellationToken first = AsyncHelper::RefreshToken(holder);
  ASSERT_TRUE(holder);
  EXPECT_FALSE(first.IsCancellationRequested());
  // This copy keeps the first source alive after the holder is given a new one, so its state can
  // still be read.
  auto old = holder;
  CancellationToken second = AsyncHelper::RefreshToken(holder);
  // The token handed out earlier sees the cancellation, so work started with it stops when a newer
  // run takes over.
  EXPECT_TRUE(first.IsCancellationRequested());
  EXPECT_TRUE(old->disposed());
  EXPECT_NE(holder, old);
  EXPECT_FALSE(second.IsCancellationRequested());
  EXPECT_FALSE(BoolRef{}.value);
}

// A condition that answers `answers` in turn (the last one from then on) and counts its calls.
struct ScriptedCondition {
  std::vector<bool> answers;
  int calls = 0;
  // The condition refers back to this object, which must stay in place until the wait has
  // finished.
  AsyncHelper::Condition Get() {
    // The index is capped at the last answer: with {true, false}, call 0 gives true and call 1 and
    // later give false. There must be at least one answer, since the cap is size() - 1.
    return [this] { return answers[std::min<std::size_t>(static_cast<std::size_t>(calls++), answers.size() - 1)]; };
  }
};

TEST_F(AsyncHelperTest, AConditionThatChangesPartwayCompletesTheWaitInThatStep) {
  struct Case {
    const char* name;
    std::function<Task<>(AsyncHelper::Condition)> start;
    std::vector<bool> answers;
    int frames;
    int calls;
  };
  // WaitWhile and WaitUntil ask once in the call and once per frame, so calls are frames + 1; the
  // timed waits skip the one in the call, so both counts match. The time of 1 s would take 8
  // frames, so it's the condition that ends those waits. With {false, true, false}, the single
  // true must be acted on at once, not read again.
  const Case cases[] = {
      {"WaitWhile turns false at the fourth test",
       [](auto c) { return AsyncHelper::WaitWhile(c); },
       {true, true, true, false},
       3,
       4},
      {"WaitUntil turns true at the third test",
       [](auto c) { return AsyncHelper::WaitUntil(c); },
       {false, false, true},
       2,
       3},
      {"WaitUntil true for one test only",
       [](auto c) { return AsyncHelper::WaitUntil(c); },
       {false, true, false},
       1,
       2},
      // The work condition is first asked after the first frame.
      {"WaitForSeconds(1, work) turns false",
       [](auto c) { return AsyncHelper::WaitForSeconds(1.0f, c); },
       {true, true, false},
       3,
       3},
      {"DoForSeconds(1, work) turns false",
       [](auto c) { return AsyncHelper::DoForSeconds(1.0f, nullptr, c); },
       {true, false},
       2,
       2},
  };
  for (const Case& c : cases) {
    // Declared before the task and therefore destroyed after it, so the pointer inside the
    // condition stays valid.
    ScriptedCondition condition{c.answers};
    Task<> task = c.start(condition.Get());
    EXPECT_EQ(FramesToComplete(task), c.frames) << c.name;
    EXPECT_EQ(condition.calls, c.calls) << c.name;
  }
}

TEST_F(AsyncHelperTest, TimedWaitsStopAskingTheWorkConditionOnceTheTimeIsUp) {
  ScriptedCondition waitWork{{true}}, doWork{{true}};
  std::vector<float> reports;
  Task<> wait = AsyncHelper::WaitForSeconds(0.25f, waitWork.Get());
  Task<> doFor = AsyncHelper::DoForSeconds(
      0.25f, [&](float t) { reports.push_back(t); }, doWork.Get());
  // These frames drive both waits, as they were started together.
  EXPECT_EQ(FramesToComplete(wait), 2);
  EXPECT_TRUE(doFor.IsCompleted());
  // Further frames show that neither finished wait asks its condition or reports again. At 0.25 s
  // the time is tested first, which is why the second frame adds no call.
  Frames(3, kDt);
  EXPECT_EQ(waitWork.calls, 1) << "asked at 0.125 s only";
  EXPECT_EQ(doWork.calls, 1) << "asked at 0.125 s only";
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.125f, 0.25f}));
}

// At the real frame of 1/60 s: a game-time wait completes in the first frame whose float sum of
// deltas since the call reaches its time.
TEST_F(AsyncHelperTest, FramesEachWaitTakesAtSixtyFramesASecond) {
  struct Case {
    const char* name;
    std::function<Task<>()> start;
    int frames;
  };
  // Where rounding does no harm the count is the time times 60, as 0.2 * 60 = 12. A sum that ends
  // just short of the target costs one more frame, as the case of 1 s shows.
  const Case cases[] = {
      {"WaitForSeconds(0.05)", [] { return AsyncHelper::WaitForSeconds(0.05f); }, 3},
      {"WaitForSeconds(0.1)", [] { return AsyncHelper::WaitForSeconds(0.1f); }, 6},
      {"WaitForSeconds(0.2), between hatched ants", [] { return AsyncHelper::WaitForSeconds(0.2f); }, 12},
      {"WaitForSeconds(0.25)", [] { return AsyncHelper::WaitForSeconds(0.25f); }, 15},
      {"WaitForSeconds(0.5)", [] { return AsyncHelper::WaitForSeconds(0.5f); }, 30},
      {"WaitForSeconds(1): 60 deltas sum to just under 1", [] { return AsyncHelper::WaitForSeconds(1.0f); }, 61},
      {"DoForSeconds(0.2)", [] { return AsyncHelper::DoForSeconds(0.2f, nullptr); }, 12},
      {"DoForSeconds(0.5)", [] { return AsyncHelper::DoForSeconds(0.5f, nullptr); }, 30},
      {"WaitFrame(30)", [] { return AsyncHelper::WaitFrame(30); }, 30},
  };
  for (const Case& c : cases) {
    Task<> task = c.start();
    // The limit is raised because the longest case takes 61 frames; the default of 40 would return
    // -1 for it.
    EXPECT_EQ(FramesToComplete(task, 100, kFrame), c.frames) << c.name;
  }
}

}  // namespace
