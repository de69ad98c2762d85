/*
 * Pins down, frame by frame, what an asynchronous scene load does and in which order others hear
 * of it. The fixture loads one scene, keeps a persistent probe across the swap and owns a journal
 * that probes and event handlers write to; the tests run whole frames, then compare what was
 * logged or the operation's state. A request made during one frame reads 0.9 at that frame's end
 * and activates its scene at the end of the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Objects.h"
#include "engine/timing/Routine.h"
#include "engine/timing/YieldInstruction.h"
#include "support/EngineFixture.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::MakeProbe;
using testing_support::Probe;

namespace {

// Two significant digits hide the float's error: 0.9f widened to double is about 0.89999998 and
// prints as 0.9, while 0 and 1 print without a decimal point. The journals compare this text
// exactly.
std::string Reading(const AsyncOperation& op) {
  char text[48];
  std::snprintf(text, sizeof text, "progress %.2g, %s", static_cast<double>(op.progress()),
                op.isDone() ? "done" : "not done");
  return text;
}

class AsyncSceneLoadTest : public testing_support::EngineFixture {
 protected:
  Journal journal;
  int oldScene = -1;
  int newScene = -1;
  Probe* keeper = nullptr;  // persistent, as a loader is
  std::shared_ptr<AsyncOperation> op;

  // The probe is made after the load, so it begins in the old scene and has to be moved out of it
  // to outlive the swap. The frame that follows uses up the pending Start steps, and clearing the
  // journal drops what the setup logged.
  void SetUp() override {
    oldScene = SceneManager::AddScene("old", [this](Scene&) { MakeProbe(journal, "old"); });
    newScene = SceneManager::AddScene("new", [this](Scene&) { MakeProbe(journal, "new"); });
    SceneManager::LoadScene(oldScene);
    keeper = MakeProbe(journal, "keeper");
    DontDestroyOnLoad(keeper->gameObject());
    Frame();
    journal.clear();
  }
};

// What a loader relies on: once the operation reads done, the old scene is gone, the new one is
// built and awake and sceneLoaded has been heard.
TEST_F(AsyncSceneLoadTest, CompletionDestroysTheOldSceneThenWakesAndAnnouncesTheNewOneBeforeDone) {
  keeper->onUpdate = [&](Probe&) {
    if (!op) op = SceneManager::LoadSceneAsync(newScene);
  };
  // op is captured by reference and is still null here; the handler reads it when the event is
  // raised, after the first frame has filled it in.
  SceneManager::sceneLoaded().Subscribe(
      [&](Scene& s, LoadSceneMode) { journal.push_back("sceneLoaded " + s.name() + ": " + Reading(*op)); });
  Frame();
  ASSERT_NE(op, nullptr);
  op->completed().Subscribe([&](AsyncOperation& done) { journal.push_back("completed: " + Reading(done)); });
  journal.clear();

  Frame();
  EXPECT_EQ(journal, (Journal{"old.Update", "keeper.Update", "old.LateUpdate", "keeper.LateUpdate", "old.OnDisable",
                              "old.OnDestroy", "new.Awake", "new.OnEnable", "sceneLoaded new: progress 0.9, not done",
                              "completed: progress 1, done"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "new");
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (Journal{"new.Start", "keeper.Update", "new.Update", "keeper.LateUpdate", "new.LateUpdate"}))
      << "the new scene starts in the frame after its load";
}

struct TimelineCase {
  const char* name;
  float timeScale;
};
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class AsyncSceneLoadTimelineTest : public AsyncSceneLoadTest, public testing::WithParamInterface<TimelineCase> {};

// Asked from a routine of a persistent object and read after each of its yields, as a loader
// does. The load counts frames, not game time: a paused game loads as fast.
TEST_P(AsyncSceneLoadTimelineTest, ZeroWhenAskedNinetyPercentAtThatFramesEndBuiltAtTheNextFramesEnd) {
  Time::SetTimeScale(GetParam().timeScale);
  // The next frame to run will carry this number, so subtracting it makes that frame 0 in the
  // notes.
  const unsigned long long first = Time::frameCount() + 1;
  Journal seen;
  auto note = [&](const std::string& what) {
    seen.push_back("frame " + std::to_string(Time::frameCount() - first) + ": " + what);
  };
  // A coroutine lambda reaches its captures through the closure object, so watch must stay alive
  // until the routine ends; as a local of the test it outlasts the frames run below.
  auto watch = [&]() -> Routine {
    op = SceneManager::LoadSceneAsync(newScene);
    for (;;) {
      note(Reading(*op));
      if (op->isDone()) break;
      co_yield nullptr;
    }
  };
  keeper->onUpdate = [&](Probe& self) {
    if (!op) self.StartCoroutine(watch());
  };
  SceneManager::sceneLoaded().Subscribe([&](Scene& s, LoadSceneMode) { note("sceneLoaded " + s.name()); });

  Frames(4);
  EXPECT_EQ(seen, (Journal{"frame 0: progress 0, not done", "frame 1: progress 0.9, not done",
                           "frame 1: sceneLoaded new", "frame 2: progress 1, done"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "new");
}

INSTANTIATE_TEST_SUITE_P(TimeScale, AsyncSceneLoadTimelineTest,
                         testing::Values(TimelineCase{"Running", 1.0f}, TimelineCase{"Paused", 0.0f}),
                         [](const testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

// A builder that throws: the error is logged, the operation still ends, so whoever waits goes on,
// and the load asked for after it in the same frame still happens.
TEST_F(AsyncSceneLoadTest, ABuilderThatThrowsIsLoggedAndItsOperationStillEnds) {
  int broken = SceneManager::AddScene("broken", [](Scene&) { throw std::runtime_error("bad scene data"); });
  op = SceneManager::LoadSceneAsync(broken);
  auto after = SceneManager::LoadSceneAsync(newScene);
  int completed = 0;
  op->completed().Subscribe([&](AsyncOperation&) { ++completed; });
  auto waiter = [&]() -> Routine {
    // The condition object lives in the coroutine's own frame, so it is still there while the
    // routine is suspended on it.
    WaitUntil done([&] { return op->isDone(); });
    co_yield done;
    journal.push_back("waiter went on");
  };
  keeper->StartCoroutine(waiter());
  {
    testing_support::ExpectErrors expected("bad scene data");
    Frames(3);
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(completed, 1);
  // Counted rather than compared whole, as the persistent probe's own steps are in the journal
  // too.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "waiter went on"), 1);
  EXPECT_TRUE(after->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "new");
}

TEST_F(AsyncSceneLoadTest, AHandlerOfTheEndThatThrowsIsLoggedAndTheNextLoadStillHappens) {
  op = SceneManager::LoadSceneAsync(oldScene);
  auto after = SceneManager::LoadSceneAsync(newScene);
  // The throw comes out of the first operation's completed event, while the second load still
  // waits its turn.
  op->completed().Subscribe([](AsyncOperation&) { throw std::runtime_error("handler failed"); });
  {
    testing_support::ExpectErrors expected("handler failed");
    Frames(2);
  }
  EXPECT_TRUE(after->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "new");
}

}  // namespace
