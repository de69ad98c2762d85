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

constexpr float kDt = 0.125f;

class AsyncHelperTest : public testing_support::EngineFixture {
 protected:
  // Frames until the task completes (0: complete when returned), -1 past the limit.
  int FramesToComplete(const Task<>& task, int limit = 40) {
    for (int i = 0; i <= limit; ++i) {
      if (task.IsCompleted()) return i;
      Frame(kDt);
    }
    return -1;
  }
};

TEST_F(AsyncHelperTest, FramesUntilEachWaitCompletes) {
  Frame(kDt);
  struct Case {
    const char* name;
    std::function<Task<>()> start;
    int frames;
  };
  int reads = 0;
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
      if (!started) task = AsyncHelper::WaitForSeconds(0.25f);
      started = true;
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Starter>();
  Frame(kDt);
  EXPECT_EQ(FramesToComplete(s->task), 2);
}

TEST_F(AsyncHelperTest, PauseFreezesGameTimeWaitsButNotTheWallClockDelay) {
  Time::SetTimeScale(0.0f);
  int workChecks = 0;
  std::vector<float> reports;
  Task<> wait = AsyncHelper::WaitForSeconds(0.25f, [&] {
    ++workChecks;
    return true;
  });
  Task<> doFor = AsyncHelper::DoForSeconds(0.25f, [&](float t) { reports.push_back(t); });
  Task<> delay = AsyncHelper::DelayForSeconds(0.25f);
  Frames(10, kDt);
  EXPECT_FALSE(wait.IsCompleted());
  EXPECT_FALSE(doFor.IsCompleted());
  EXPECT_TRUE(delay.IsCompleted());
  EXPECT_EQ(workChecks, 10) << "the work condition is still asked every frame";
  EXPECT_EQ(reports.size(), 11u);
  Time::SetTimeScale(1.0f);
  Frames(2, kDt);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_TRUE(doFor.IsCompleted());
  EXPECT_EQ(reports.back(), 0.25f);
}

TEST_F(AsyncHelperTest, DoForSecondsReportsTheFullTimeWhenTheWorkConditionStopsIt) {
  std::vector<float> reports;
  Task<> t = AsyncHelper::DoForSeconds(2.0f, [&](float s) { reports.push_back(s); }, [] { return false; });
  EXPECT_EQ(reports, (std::vector<float>{0.0f}));
  Frame(kDt);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 2.0f}));
}

TEST_F(AsyncHelperTest, ErrorsReachTheAwaiter) {
  Task<> missing = AsyncHelper::WaitUntil(nullptr);
  EXPECT_TRUE(missing.IsFaulted()) << "a missing condition fails inside the call";
  bool caught = false;
  auto awaiter = [&]() -> FireAndForget {
    try {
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
  auto old = holder;
  CancellationToken second = AsyncHelper::RefreshToken(holder);
  EXPECT_TRUE(first.IsCancellationRequested());
  EXPECT_TRUE(old->disposed());
  EXPECT_NE(holder, old);
  EXPECT_FALSE(second.IsCancellationRequested());
  EXPECT_FALSE(BoolRef{}.value);
}

}  // namespace
