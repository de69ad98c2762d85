// The settings pop-up: the pause while it is open, the sound and haptics switches with their
// saved state and pictures, the privacy link outside a run only (opened through the URL service,
// web addresses only), and the return-to-menu button during a run only. Presses are injected
// touches on the pop-up's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"
#include "support/HeadlessServices.h"

using namespace engine;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::UI::SettingsController;

namespace {

// The centres of the five buttons. They are 300 apart and the buttons 200 high, which leaves 100
// between neighbours, so a tap on one centre cannot land on another button.
constexpr Vector2 kExit{0, 600};
constexpr Vector2 kSound{0, 300};
constexpr Vector2 kHaptic{0, 0};
constexpr Vector2 kPrivacy{0, -300};
constexpr Vector2 kReturn{0, -600};
constexpr int kPopupSoundId = 21;

// The name is all that is set, because the tests tell pictures apart by name.
std::shared_ptr<const Sprite> Picture(const char* name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  return sprite;
}

// The sprite is tested first because an image may have none, and reading its name would then
// dereference null.
std::string PictureOf(const Image* image) { return image->sprite() ? image->sprite()->name : ""; }

// Builds the pop-up by hand over headless services. The tests inject touches and read the result
// from the widgets, the recording devices, the log and the saved store. The pop-up is made in each
// test's body, so a test can prepare services or fields before the first frame.
class SettingsControllerTest : public testing_support::UIFixture {
 protected:
  SettingsControllerTest() {
    config = GameObject::Create("config")->AddComponent<ConfigManager>();
    config->popupSound = AudioClip{"popup", "/sounds/popup.wav"};
    config->popupSoundID = kPopupSoundId;
  }

  // The pop-up as the scene holds it: hidden until the settings button opens it.
  SettingsController* MakePopUp(bool startsShown = false) {
    auto* rect = Element("settings", {0, 0}, {1080, 1920});
    rect->gameObject()->AddComponent<Image>();
    auto* popUp = rect->gameObject()->AddComponent<SettingsController>();
    // The buttons are children of the pop-up's object, so hiding it takes them off the screen and
    // out of reach of touches.
    popUp->exitButton = MakeButton("exit", kExit, rect);
    popUp->setSoundButton = MakeButton("sound", kSound, rect);
    popUp->setHapticButton = MakeButton("haptic", kHaptic, rect);
    popUp->privacyPolicyButton = MakeButton("privacy", kPrivacy, rect);
    popUp->returnToMenuButton = MakeButton("return", kReturn, rect);
    popUp->soundIcon = Decoration<Image>("sound icon", popUp->setSoundButton->transform());
    popUp->hapticIcon = Decoration<Image>("haptic icon", popUp->setHapticButton->transform());
    popUp->soundActiveText = Decoration<Text>("sound text", popUp->setSoundButton->transform());
    popUp->hapticActiveText = Decoration<Text>("haptic text", popUp->setHapticButton->transform());
    popUp->privacyPolicyUrl = "https://example.com/privacy";
    // One on/off pair serves both switches, while the icons below differ for sound and haptics, so
    // a mix-up between the two shows in the names.
    popUp->onButtonSprite = Picture("on");
    popUp->offButtonSprite = Picture("off");
    popUp->soundActiveIcon = Picture("sound active");
    popUp->soundMutedIcon = Picture("sound muted");
    popUp->hapticActiveIcon = Picture("haptic active");
    popUp->hapticMutedIcon = Picture("haptic muted");
    // Switched off before any frame has run, the pop-up gets its start step at the first opening.
    // With startsShown the next Frame runs it without ShowSettings being called.
    if (!startsShown) rect->gameObject()->SetActive(false);
    return popUp;
  }

  Button* MakeButton(const std::string& name, Vector2 position, Transform* parent) {
    return AddImage(name, position, {400, 200}, parent)->gameObject()->AddComponent<Button>();
  }

  // A graphic laid over the middle of its button, exactly where the tests tap. It must not be a
  // raycast target, or it would take the touch meant for the button beneath it.
  template <typename T>
  T* Decoration(const std::string& name, Transform* parent) {
    auto* graphic = Element(name, {0, 0}, {100, 100}, parent)->gameObject()->template AddComponent<T>();
    graphic->SetRaycastTarget(false);
    return graphic;
  }

  // Opens the pop-up and lets its start step run.
  void Open(SettingsController* popUp) {
    popUp->ShowSettings();
    Frame();
  }

  // Reads the image on the button's own object, which shows the on/off picture; the icon is a
  // separate child.
  static std::string SwitchPicture(const Button* button) { return PictureOf(button->GetComponent<Image>()); }

  // Counts a request when clip, id, track, volume and pitch all match. A pop-up sound played at
  // volume 0.2 would not count, so an expected count of 1 checks the settings too.
  int PopupSounds() const {
    int count = 0;
    for (const auto& request : services.audio->requests())
      if (request.clip.name == "popup" && request.options.id == kPopupSoundId &&
          request.options.track == SoundTrack::UI && request.options.volume == 0.15f && request.options.pitch == 1.0f)
        ++count;
    return count;
  }

  bool Logged(const std::string& text) const {
    for (const auto& line : log.lines())
      if (line.level == LogLevel::Info && line.text == text) return true;
    return false;
  }
  // Keeps the order of the log, so comparing the whole list also catches repeated or extra lines.
  // The prefixes passed end in a space to match whole words.
  std::vector<std::string> InfoLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : log.lines())
      if (line.level == LogLevel::Info && line.text.starts_with(prefix)) lines.push_back(line.text);
    return lines;
  }

  testing_support::HeadlessServices services;
  ConfigManager* config = nullptr;
};

TEST_F(SettingsControllerTest, OpeningPausesTheGameWithThePopupSoundAndClosingAlwaysResumesIt) {
  SettingsController* popUp = MakePopUp();
  Frame();
  // A scale other than 1 before opening shows that closing sets full speed and does not bring back
  // the earlier 0.5.
  Time::SetTimeScale(0.5f);
  Open(popUp);
  EXPECT_TRUE(popUp->gameObject()->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(PopupSounds(), 1);
  float before = Time::time();
  Frames(10);
  EXPECT_EQ(Time::time(), before);

  Tap(kExit);
  EXPECT_FALSE(popUp->gameObject()->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SettingsControllerTest, OutsideARunOnlyThePrivacyLinkIsOfferedAndItOpensTheAddress) {
  SettingsController* popUp = MakePopUp();
  Frame();
  Open(popUp);
  EXPECT_TRUE(popUp->privacyPolicyButton->gameObject()->activeSelf());
  EXPECT_FALSE(popUp->returnToMenuButton->gameObject()->activeSelf());

  Tap(kPrivacy);
  EXPECT_EQ(services.urls->opened(), std::vector<std::string>{"https://example.com/privacy"});
  // The return button is hidden here. Had the tap reached it, time would be running again, as
  // ReturnToMenuLetsTimeRunAndLeavesThePopupOpen shows, so a scale still at 0 proves that it did
  // nothing.
  Tap(kReturn);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(SettingsControllerTest, DuringARunOnlyReturnToMenuIsOfferedOnEveryOpening) {
  SettingsController* popUp = MakePopUp();
  Frame();
  popUp->inGameSettings = true;
  // The first opening includes the start step and the second does not, so the choice of buttons
  // has to hold without it. The tap on exit closes the pop-up for the next round.
  for (int opening = 0; opening < 2; ++opening) {
    Open(popUp);
    EXPECT_FALSE(popUp->privacyPolicyButton->gameObject()->activeSelf());
    EXPECT_TRUE(popUp->returnToMenuButton->gameObject()->activeSelf());
    Tap(kPrivacy);
    Tap(kExit);
  }
  EXPECT_TRUE(services.urls->opened().empty());
}

TEST_F(SettingsControllerTest, APrivacyLinkThatIsNoWebAddressIsRefused) {
  SettingsController* popUp = MakePopUp();
  popUp->privacyPolicyUrl = "file:///etc/passwd";
  Frame();
  Open(popUp);
  // Has to exist before the tap, since the refusal is reported as an error while the tap is
  // handled.
  testing_support::ExpectErrors expected("only http and https addresses are opened");
  Tap(kPrivacy);
  EXPECT_TRUE(services.urls->opened().empty());
}

// This test creates no GameManager, so it checks the controller's own part: time runs again and
// the pop-up does not close itself.
TEST_F(SettingsControllerTest, ReturnToMenuLetsTimeRunAndLeavesThePopupOpen) {
  SettingsController* popUp = MakePopUp();
  Frame();
  popUp->inGameSettings = true;
  Open(popUp);
  Tap(kReturn);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(popUp->gameObject()->activeSelf());
}

TEST_F(SettingsControllerTest, ReturnToMenuEndsTheRunAsALoss) {
  auto* game = GameObject::Create("game")->AddComponent<GameManager>();
  game->SetEnabled(false);  // its start step would prepare a stage this test does not build
  SettingsController* popUp = MakePopUp();
  Frame();
  // Set by hand, because the disabled manager never runs the step that would lead it into a run.
  game->SetGameState(GameManager::State::Playing);
  popUp->inGameSettings = true;
  Open(popUp);
  Tap(kReturn);
  EXPECT_EQ(game->GameState(), GameManager::State::End);
  // The test writes no counter beforehand and the default is 0, so 1 means that exactly one loss
  // was saved.
  EXPECT_EQ(services.store->GetInt("LoseCounter", 0), 1);
}

TEST_F(SettingsControllerTest, TheStartStepShowsTheSoundAndHapticsStates) {
  // Muted before the pop-up exists, so the start step has to read the state from the service.
  // Haptics are left on, which covers both the off and the on display in one test.
  services.sound->Mute(SoundTrack::Master);
  SettingsController* popUp = MakePopUp(/*startsShown=*/true);
  Frame();
  EXPECT_EQ(SwitchPicture(popUp->setSoundButton.Get()), "off");
  EXPECT_EQ(PictureOf(popUp->soundIcon.Get()), "sound muted");
  EXPECT_EQ(popUp->soundActiveText->text(), "OFF");
  EXPECT_EQ(services.sound->Volume(SoundTrack::Master), 0.0f);
  EXPECT_TRUE(services.sound->IsPaused(SoundTrack::Master));
  EXPECT_EQ(SwitchPicture(popUp->setHapticButton.Get()), "on");
  EXPECT_EQ(PictureOf(popUp->hapticIcon.Get()), "haptic active");
  EXPECT_EQ(popUp->hapticActiveText->text(), "ON");
}

TEST_F(SettingsControllerTest, TwoPressesOfTheSoundSwitchMuteThenRestoreTheSavedState) {
  SettingsController* popUp = MakePopUp();
  Frame();
  Open(popUp);
  ASSERT_FALSE(services.sound->IsMuted(SoundTrack::Master));
  // Record the track and volume of each event. The lambdas hold references to these locals, so the
  // vectors must outlive the presses.
  std::vector<std::pair<SoundTrack, float>> pauses, plays;
  Connection paused = services.sound->OnPauseTrack().Connect([&](SoundTrack t, float v) { pauses.emplace_back(t, v); });
  Connection played = services.sound->OnPlayTrack().Connect([&](SoundTrack t, float v) { plays.emplace_back(t, v); });

  Tap(kSound);
  EXPECT_TRUE(services.sound->IsMuted(SoundTrack::Master));
  EXPECT_EQ(services.sound->Volume(SoundTrack::Master), 0.0f);
  // The event carries 1.0 although the track's volume already reads 0 after the press.
  EXPECT_EQ(pauses, (std::vector<std::pair<SoundTrack, float>>{{SoundTrack::Master, 1.0f}}));
  EXPECT_EQ(SwitchPicture(popUp->setSoundButton.Get()), "off");
  EXPECT_EQ(PictureOf(popUp->soundIcon.Get()), "sound muted");
  EXPECT_EQ(popUp->soundActiveText->text(), "OFF");
  // Saved: a sound manager made afresh over the same store starts muted.
  EXPECT_TRUE(SoundManager(std::make_unique<RecordingAudioDevice>(), *services.store).IsMuted(SoundTrack::Master));

  // Drops whatever the first press may have recorded, so the list compared below belongs to the
  // second press alone.
  plays.clear();
  Tap(kSound);
  EXPECT_FALSE(services.sound->IsMuted(SoundTrack::Master));
  EXPECT_EQ(services.sound->Volume(SoundTrack::Master), 1.0f);
  EXPECT_EQ(plays, (std::vector<std::pair<SoundTrack, float>>{{SoundTrack::Master, 1.0f}}));
  EXPECT_EQ(SwitchPicture(popUp->setSoundButton.Get()), "on");
  EXPECT_EQ(PictureOf(popUp->soundIcon.Get()), "sound active");
  EXPECT_EQ(popUp->soundActiveText->text(), "ON");
  // Has a recording device of its own and shares just the store, so what it reports was read from
  // saved data and not from the running manager.
  SoundManager restarted(std::make_unique<RecordingAudioDevice>(), *services.store);
  EXPECT_FALSE(restarted.IsMuted(SoundTrack::Master));
  EXPECT_EQ(restarted.Volume(SoundTrack::Master), 1.0f);

  EXPECT_EQ(InfoLines("Sound "), (std::vector<std::string>{"Sound Off", "Sound On"}));
}

TEST_F(SettingsControllerTest, TheHapticsSwitchFlipsTheFacilityAndLogsTheNewValue) {
  SettingsController* popUp = MakePopUp();
  Frame();
  Open(popUp);
  Tap(kHaptic);
  EXPECT_FALSE(services.haptics->HapticsActive());
  EXPECT_EQ(SwitchPicture(popUp->setHapticButton.Get()), "off");
  EXPECT_EQ(PictureOf(popUp->hapticIcon.Get()), "haptic muted");
  EXPECT_EQ(popUp->hapticActiveText->text(), "OFF");

  Tap(kHaptic);
  EXPECT_TRUE(services.haptics->HapticsActive());
  EXPECT_EQ(SwitchPicture(popUp->setHapticButton.Get()), "on");
  EXPECT_EQ(PictureOf(popUp->hapticIcon.Get()), "haptic active");
  EXPECT_EQ(popUp->hapticActiveText->text(), "ON");
  // Each line names the state after the press: False for the first, which turns haptics off, and
  // True for the second.
  EXPECT_EQ(InfoLines("Haptic "), (std::vector<std::string>{"Haptic False", "Haptic True"}));
}

TEST_F(SettingsControllerTest, AfterARestartHapticsAreOnAgainWhileAMutedSoundStaysMuted) {
  SettingsController* popUp = MakePopUp();
  Frame();
  Open(popUp);
  Tap(kSound);
  Tap(kHaptic);
  ASSERT_TRUE(services.sound->IsMuted(SoundTrack::Master));
  ASSERT_FALSE(services.haptics->HapticsActive());

  // The program starts again over the same saved store.
  auto device = std::make_unique<RecordingAudioDevice>();
  // The raw pointer is taken while the test still owns the device, because ownership moves into
  // the new manager below. Without this, services.audio would go on pointing at the old manager's
  // device.
  services.audio = device.get();
  Services::Remove<Haptics>();
  Services::Remove<SoundManager>();
  // The new manager gets the same store and so finds the saved mute. The new Haptics below is
  // given a device but no store, so it has nothing to restore and starts switched on.
  services.sound = &Services::Install<SoundManager>(std::make_unique<SoundManager>(std::move(device), *services.store));
  auto hapticDevice = std::make_unique<RecordingHapticDevice>();
  services.haptic = hapticDevice.get();
  services.haptics = &Services::Install<Haptics>(std::make_unique<Haptics>(std::move(hapticDevice)));
  // A second pop-up, made after the services were replaced, whose start step reads the new ones.
  // The first pop-up is not looked at again.
  SettingsController* restarted = MakePopUp(/*startsShown=*/true);
  Frame();
  EXPECT_EQ(restarted->soundActiveText->text(), "OFF");
  EXPECT_EQ(restarted->hapticActiveText->text(), "ON");
}

TEST_F(SettingsControllerTest, TheShowAnimationRestartsAtEveryOpeningAndRunsWhileTheGameIsPaused) {
  SettingsController* popUp = MakePopUp();
  auto controller = std::make_shared<AnimatorController>("settings");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "show";
  clip->length = 0.5f;
  controller->AddState("Show", clip);
  // A state without a clip, used further down to move the animator away from Show.
  controller->AddState("Shown");
  auto* animator = popUp->gameObject()->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(controller);
  // Kept across the closing, so only the opening can bring it back to its start.
  animator->SetKeepAnimatorStateOnDisable(true);
  popUp->settingsAnimation = animator;
  Frame();

  Open(popUp);
  Frames(14);  // 15 unscaled frames: a quarter second of the half-second clip
  AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
  EXPECT_EQ(state.name, "Show");
  // A quarter second of a half-second clip is 0.25 / 0.5 = 0.5. One frame is worth about 0.033, so
  // the tolerance of 0.01 notices a single frame too many or too few.
  EXPECT_NEAR(state.normalizedTime, 0.5f, 0.01f);

  // Leaves Show by hand, so finding the animator there again after the second opening means that
  // the opening restarted it.
  animator->Play("Shown");
  Tap(kExit);
  Open(popUp);
  state = animator->GetCurrentAnimatorStateInfo();
  EXPECT_EQ(state.name, "Show");
  // One frame has run since the restart, the one inside Open: 1/60 s of a 0.5 s clip is about
  // 0.033. A clip that had not advanced while paused would read 0 and fail.
  EXPECT_NEAR(state.normalizedTime, 1.0f / 60.0f / 0.5f, 0.01f);
}

}  // namespace
