/*
 * Loads a scene holding a wait agent and its waiting screen, and checks when the screen is hidden
 * as the publisher SDK becomes ready. SetUp registers a builder, which runs again on each load and
 * overwrites both refs, so a test that needs the earlier objects copies the refs first.
 */
#include <gtest/gtest.h>

#include "Tunnelwick/Scripts/LarkspireWaitAgent.h"
#include "engine/sdk/JournalAnalyticsSdk.h"
#include "engine/sdk/JournalPublisherSdk.h"
#include "support/TempDir.h"
#include "tests/Tunnelwick/TunnelwickFixture.h"

using Tunnelwick::LarkspireWaitAgent;
using Calls = std::vector<std::string>;

namespace {

class LarkspireWaitAgentTest : public testing_support::TunnelwickFixture {
 protected:
  int scene = -1;
  engine::Ref<engine::GameObject> waitingScreen;
  engine::Ref<LarkspireWaitAgent> agent;

  void SetUp() override {
    scene = engine::SceneManager::AddScene("game", [this](engine::Scene&) {
      waitingScreen = engine::GameObject::Create("waiting screen");
      agent = engine::GameObject::Create("wait agent")->AddComponent<LarkspireWaitAgent>();
      agent->waitingScreen = waitingScreen;
    });
  }
};

TEST_F(LarkspireWaitAgentTest, TheFirstLoadWaitsForTheSdk) {
  engine::SceneManager::LoadScene(scene);
  Frames(3);
  // The listener goes in before Initialize, so a ready report made during initialisation would
  // still be heard.
  EXPECT_EQ(*services.sdkCalls, (Calls{"publisher.AddReadyListener", "publisher.Initialize", "analytics.Initialize"}));
  EXPECT_TRUE(waitingScreen->activeSelf());
  services.publisher->ReportReady();
  EXPECT_FALSE(waitingScreen->activeSelf());
}

TEST_F(LarkspireWaitAgentTest, ALaterLoadHidesTheWaitingScreenAtOnceAndAsksNothing) {
  engine::SceneManager::LoadScene(scene);
  Frame();
  services.publisher->ReportReady();
  engine::SceneManager::LoadScene(scene);
  Frame();
  EXPECT_FALSE(waitingScreen->activeSelf());
  // These are the three calls of the first load; the reload added none.
  EXPECT_EQ(services.sdkCalls->size(), 3u);
  EXPECT_EQ(services.publisher->listenerCount(), 1u);
}

TEST_F(LarkspireWaitAgentTest, AReadyReportAfterAReloadDoesNotReachTheDestroyedAgent) {
  engine::SceneManager::LoadScene(scene);
  Frame();
  // The copies keep pointing at the first scene's objects and turn false once those are destroyed.
  engine::Ref<LarkspireWaitAgent> first = agent;
  engine::Ref<engine::GameObject> firstScreen = waitingScreen;
  engine::SceneManager::LoadScene(scene);  // before the SDK is ready
  Frame();
  ASSERT_FALSE(first);
  ASSERT_FALSE(firstScreen);
  EXPECT_FALSE(waitingScreen->activeSelf());  // the SDK counts as initialised already
  services.publisher->ReportReady();          // the first agent's listener is still registered
  EXPECT_FALSE(waitingScreen->activeSelf());
}

TEST_F(LarkspireWaitAgentTest, WithTheStandInTheScreenLiftsInTheFrameAfterStart) {
  testing_support::TempDir dir;
  auto journal = std::make_shared<engine::EventJournal>(dir / "events.jsonl");
  // The fixture's SDKs give way to the journal ones before the scene loads, so the agent finds
  // these when it starts.
  engine::Services::Remove<engine::PublisherSdk>();
  engine::Services::Remove<engine::AnalyticsSdk>();
  engine::Services::Install<engine::PublisherSdk>(std::make_unique<engine::JournalPublisherSdk>(journal));
  engine::Services::Install<engine::AnalyticsSdk>(std::make_unique<engine::JournalAnalyticsSdk>(journal));
  engine::SceneManager::LoadScene(scene);
  Frame();
  // The journal publisher does not report ready within the first frame, so the screen is still up
  // here.
  EXPECT_TRUE(waitingScreen->activeSelf());
  Frame();
  EXPECT_FALSE(waitingScreen->activeSelf());
}

}  // namespace
