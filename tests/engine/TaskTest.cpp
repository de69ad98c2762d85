/*
 * Checks awaitable tasks that run on the engine's frame loop. A task starts at once when called
 * and runs until it has to wait; the engine then continues it in a later frame, after routines and
 * before LateUpdate. The tests pass state into coroutines by reference, so it has to live until
 * the last frame in which they run.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::MakeProbe;

namespace {

class TaskTest : public testing_support::EngineFixture {
 protected:
  Journal journal;
};

// With frames at 0 the loop is skipped and the task is complete when the call returns, so awaiting
// it does not suspend the caller.
Task<int> AfterFrames(Journal& j, int frames, int value) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  j.push_back("inner done");
  co_return value;
}

FireAndForget AwaitBoth(Journal& j) {
  int a = co_await AfterFrames(j, 0, 1);  // already complete: no suspension
  j.push_back("got " + std::to_string(a));
  int b = co_await AfterFrames(j, 2, 2);
  j.push_back("got " + std::to_string(b));  // same step as the inner completion
}

TEST_F(TaskTest, TasksStartEagerlyAndCompletedAwaitsGoOnInTheSameStep) {
  AwaitBoth(journal);
  EXPECT_EQ(journal, (Journal{"inner done", "got 1"}));
  Frame();
  EXPECT_EQ(journal.size(), 2u);
  // The second wait spans two frames, and the caller goes on in the same frame in which the inner
  // task ends.
  Frame();
  EXPECT_EQ(journal, (Journal{"inner done", "got 1", "inner done", "got 2"}));
}

TEST_F(TaskTest, ContinuationsRunAfterRoutinesAndBeforeLateUpdate) {
  auto* p = MakeProbe(journal, "p");
  Frame();
  journal.clear();
  int updates = 0;
  p->onUpdate = [&](testing_support::Probe&) {
    if (++updates != 1) return;
    engine().Post([&] {
      journal.push_back("posted in Update");
      // Posted while the queue is being worked off, so it waits for the next frame; otherwise a
      // callback that keeps posting itself could hold a frame forever.
      engine().Post([&] { journal.push_back("posted in drain"); });
    });
    // State goes in as arguments, which the coroutine frame keeps; captures would be lost with the
    // temporary lambda at the first suspension.
    [](Journal& j) -> FireAndForget {
      co_await NextFrame();
      j.push_back("next frame");
    }(journal);
  };
  Frames(2);
  EXPECT_EQ(journal, (Journal{"p.Update", "posted in Update", "p.LateUpdate", "p.Update", "posted in drain",
                              "next frame", "p.LateUpdate"}));
}

TEST_F(TaskTest, FireAndForgetExceptionsAreLogged) {
  testing_support::ExpectErrors expected("task failed");
  []() -> FireAndForget {
    co_await NextFrame();
    throw std::runtime_error("task failed");
  }();
  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "task failed"));
}

TEST_F(TaskTest, DroppedTaskRunsOnAndFreesItself) {
  int steps = 0;
  {
    // The task handle dies at the end of this block while the coroutine is still waiting; both
    // increments must happen all the same.
    auto t = [](int& n) -> Task<> {
      co_await NextFrame();
      ++n;
      co_await NextFrame();
      ++n;
    }(steps);
  }
  Frames(3);
  EXPECT_EQ(steps, 2);
}

TEST_F(TaskTest, DelayUsesTheWallClockNotGameTime) {
  Time::SetTimeScale(0.0f);
  Task<> d = Delay(100);
  // Four frames of 20 ms make 80 ms, short of the 100; two more bring it to 120. The time scale is
  // 0, so only real time can count.
  Frames(4, 0.02f);
  EXPECT_FALSE(d.IsCompleted());
  Frames(2, 0.02f);
  EXPECT_TRUE(d.IsCompleted());
  Task<> zero = Delay(0);
  EXPECT_TRUE(zero.IsCompleted());
}

TEST_F(TaskTest, ContinuationChecksItsRefAfterTheObjectIsGone) {
  auto* p = MakeProbe(journal, "p");
  Ref<testing_support::Probe> ref = p;
  bool touched = false;
  // Takes the reference object by value, so the check after the waits does not depend on the
  // caller's variables.
  [](Ref<testing_support::Probe> r, bool& touchedFlag) -> FireAndForget {
    co_await NextFrame();
    co_await NextFrame();
    if (!r) co_return;
    touchedFlag = true;
  }(ref, touched);
  Destroy(p->gameObject());
  Frames(3);
  EXPECT_FALSE(touched);
}

// Frames still waiting when the engine goes down are freed with it (LeakSanitizer checks).
TEST_F(TaskTest, PendingWaitsAreFreedAtShutdown) {
  [](Journal& j) -> FireAndForget {
    auto inner = []() -> Task<int> {
      // Does not end by itself, so the outer coroutine is still suspended on it at shutdown and
      // two linked frames have to be freed.
      for (;;) co_await NextFrame();
      co_return 0;
    };
    j.push_back(std::to_string(co_await inner()));
  }(journal);
  Task<> delay = Delay(100000);
  Frame();
}

}  // namespace
