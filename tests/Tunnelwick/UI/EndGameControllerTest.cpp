/*
 * Shows the end screen directly, checks what it displays, then follows a click on continue through
 * the scene reload. Each load runs the fixture's Build, so the builds counter tells how often the
 * scene was loaded: 1 after set-up, 2 after one reload. A probe placed in the old scene records
 * its last late step and its destruction. Continue tests need one frame after ShowEndGame before
 * they click.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/Tunnelwick/UI/ScreensFixture.h"

namespace screens_test {
namespace {

// What the old scene saw of the reload: its last late step and the time scale when it went.
struct ReloadRecord {
  unsigned long long lastLateFrame = 0;
  unsigned long long destroyedInFrame = 0;
  // No time scale is negative here, so -1 shows that the probe was not destroyed.
  float timeScaleAtDestroy = -1.0f;
};

class ReloadProbe : public engine::Behaviour {
 public:
  // Must be set before the first late step, which dereferences it. Probe() does so before any
  // frame runs.
  std::shared_ptr<ReloadRecord> record;

 protected:
  void LateUpdate() override { record->lastLateFrame = engine::Time::frameCount(); }
  void OnDestroy() override {
    record->destroyedInFrame = engine::Time::frameCount();
    record->timeScaleAtDestroy = engine::Time::timeScale();
  }
};

class EndGameControllerTest : public ScreensFixture {
 protected:
  ReloadProbe* Probe() {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<ReloadProbe>();
    probe->record = record;
    return probe;
  }
  // Shared with the probe, so the values outlive the old scene and the record stays valid for the
  // probe whichever of the two goes first.
  std::shared_ptr<ReloadRecord> record = std::make_shared<ReloadRecord>();
};

struct EndCase {
  std::string name;
  bool victory;
  int gold;
  const char* title;
  const char* reward;
};

class EndScreenTest : public EndGameControllerTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndScreenTest, ShowsTheOutcomeWithOneRewardLineAndPauses) {
  const EndCase& c = GetParam();
  // Puts the animator in another state first, so finding "Show" at time 0 below proves that
  // showing the screen restarted it.
  endAnimation->Play("Hidden");
  endScreen->ShowEndGame(c.victory, c.gold);

  EXPECT_TRUE(endScreen->gameObject()->activeSelf());
  EXPECT_EQ(confetti->gameObject()->activeSelf(), c.victory);
  EXPECT_EQ(confetti->isPlaying(), c.victory);
  EXPECT_EQ(ribbon->sprite(), c.victory ? victorySprite : defeatSprite);
  EXPECT_EQ(title->text(), c.title);
  // One line is expected even without gold, where it reads x0.
  ASSERT_EQ(rewards->childCount(), 1);
  EXPECT_EQ(rewards->GetChild(0)->gameObject()->GetComponent<Reward>()->rewardAmount->text(), c.reward);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  ASSERT_EQ(services.audio->requests().size(), 1u);
  const auto& sound = services.audio->requests()[0];
  EXPECT_EQ(sound.clip, config->popupSound);
  EXPECT_EQ(sound.options.id, config->popupSoundID);
  EXPECT_EQ(sound.options.track, engine::SoundTrack::UI);
  EXPECT_EQ(sound.options.volume, 0.15f);

  // The show animation starts over from its default state and runs while the game is paused.
  auto state = endAnimation->GetCurrentAnimatorStateInfo();
  EXPECT_EQ(state.name, "Show");
  EXPECT_EQ(state.normalizedTime, 0.0f);
  Frames(30);
  // The fixture's clip lasts 1 s, so 30 frames bring it to about 0.5. With the time scale at 0,
  // only unscaled time can move it.
  EXPECT_GT(endAnimation->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, EndScreenTest,
                         testing::Values(EndCase{"Victory", true, 12, "Victory!", "x12"},
                                         EndCase{"Defeat", false, 12, "Defeat!", "x12"},
                                         EndCase{"NoGold", true, 0, "Victory!", "x0"}),
                         colony_test::CaseName{});

TEST_F(EndGameControllerTest, ContinueUnpausesThenReloadsTheSceneAtTheEndOfTheFrame) {
  endScreen->ShowEndGame(false, 3);
  Frame();  // the screen's start step adds the continue listener
  Probe();
  ASSERT_EQ(builds, 1);

  Down(0, kContinueAt);
  Frame();
  Up(0, kContinueAt);
  Frame();
  // Read after the frame has run, so it is the number of the frame in which the finger was lifted
  // and the click came.
  const unsigned long long clickFrame = engine::Time::frameCount();

  // The new scene was already built within the click's frame.
  EXPECT_EQ(builds, 2);
  // The old scene ran its late step in the click's frame and went after it, unpaused.
  EXPECT_EQ(record->lastLateFrame, clickFrame);
  EXPECT_EQ(record->destroyedInFrame, clickFrame);
  EXPECT_EQ(record->timeScaleAtDestroy, 1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Build has pointed the fixture's members at the new objects, so the checks below look at the
  // reloaded screen, not at the destroyed one.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), sceneIndex);
  // A fresh main screen.
  EXPECT_FALSE(endScreen->gameObject()->activeSelf());
  EXPECT_EQ(rewards->childCount(), 0);
}

TEST_F(EndGameControllerTest, TwoContinueClicksInOneFrameReloadOnce) {
  endScreen->ShowEndGame(true, 3);
  Frame();
  // Calls the button's listeners twice within one update, past the event system, so the screen
  // itself has to ignore the second call.
  ClickTwice(continueButton);
  EXPECT_EQ(builds, 2);
  // A second load waiting for the next frame would raise the count here.
  Frame();
  EXPECT_EQ(builds, 2);
}

TEST_F(EndGameControllerTest, TwoFingersOnContinueReloadOnce) {
  endScreen->ShowEndGame(true, 3);
  Frame();
  Down(0, kContinueAt);
  Down(1, kContinueAt);
  Frame();
  Up(0, kContinueAt);
  Up(1, kContinueAt);
  Frame();
  // Here the clicks pass through the event system. The extra frame gives a late second reload time
  // to show.
  Frame();
  EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace screens_test
