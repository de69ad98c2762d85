/*
 * Runs the settings pop-up on top of the engine's sound, haptics and URL services. Start wires the
 * buttons through Listen and then shows the current switch states; OnDestroy undoes the wiring.
 * Each toggle flips the state held by its service and hands over to the matching Check method,
 * which redraws from that service, so no second copy of a switch lives here. Opening and closing
 * set the global time scale, which makes them a pair: whoever opens the pop-up leaves the game
 * paused until a close or a return to the menu.
 */
#include "Tunnelwick/Scripts/UI/SettingsController.h"

#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Services.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::UI {
namespace {

engine::SoundManager& Sound() { return engine::Services::Get<engine::SoundManager>(); }
engine::Haptics& Haptic() { return engine::Services::Get<engine::Haptics>(); }

// The picture a switch button shows, on its own target graphic.
void SetButtonSprite(const engine::Ref<engine::Button>& button, std::shared_ptr<const engine::Sprite> sprite) {
  if (!button) return;
  // The cast gives null when the button's target graphic is not an Image; such a button keeps its
  // look.
  if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic())) image->SetSprite(std::move(sprite));
}

void SetSprite(const engine::Ref<engine::Image>& image, std::shared_ptr<const engine::Sprite> sprite) {
  if (image) image->SetSprite(std::move(sprite));
}

void SetText(const engine::Ref<engine::Text>& text, const char* value) {
  if (text) text->SetText(value);
}

}  // namespace

void SettingsController::Start() {
  Listen(returnToMenuButton, &SettingsController::ReturnToMenu);
  Listen(setSoundButton, &SettingsController::ToggleSound);
  Listen(setHapticButton, &SettingsController::ToggleHaptic);
  Listen(privacyPolicyButton, &SettingsController::OpenPrivacyPolicy);
  Listen(exitButton, &SettingsController::CloseSettings);
  CheckSound();
  CheckHaptic();
}

void SettingsController::OnDestroy() {
  // The listeners capture a plain `this`, so one left on a button that outlives this object would
  // call into a destroyed controller. The button is tested because it may have gone first.
  for (Listener& listener : _listeners)
    if (listener.button) listener.button->onClick.RemoveListener(listener.token);
  _listeners.clear();
}

void SettingsController::Listen(const engine::Ref<engine::Button>& button, void (SettingsController::*handler)()) {
  // A button not set in the scene is skipped, so the pop-up works with only some of them.
  if (!button) return;
  engine::CallbackToken token = button->onClick.AddListener([this, handler] { (this->*handler)(); });
  _listeners.push_back({button, token});
}

void SettingsController::ShowSettings() {
  // The two buttons are opposites: a run in progress shows the menu button and hides the policy
  // link, and outside a run it is the other way round.
  if (privacyPolicyButton) privacyPolicyButton->gameObject()->SetActive(!inGameSettings);
  if (returnToMenuButton) returnToMenuButton->gameObject()->SetActive(inGameSettings);
  if (auto* config = Managers::ConfigManager::Instance()) config->PlayPopupSound();
  gameObject()->SetActive(true);
  if (settingsAnimation) {
    const auto& controller = settingsAnimation->runtimeAnimatorController();
    // A negative default state is no valid index for state(), so the animation is then left alone.
    if (controller && controller->defaultState() >= 0) {
      settingsAnimation->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
      settingsAnimation->Play(controller->state(controller->defaultState()).name, 0.0f);
    }
  }
  engine::Time::SetTimeScale(0.0f);
}

void SettingsController::CloseSettings() {
  gameObject()->SetActive(false);
  engine::Time::SetTimeScale(1.0f);
}

void SettingsController::ReturnToMenu() {
  // Restored before EndGame, so that a pause set while the run ends is not undone here.
  engine::Time::SetTimeScale(1.0f);
  if (auto* game = Managers::GameManager::Instance()) game->EndGame(false);
}

void SettingsController::ToggleSound() {
  engine::SoundManager& sound = Sound();
  if (sound.IsMuted(engine::SoundTrack::Master)) {
    sound.Unmute(engine::SoundTrack::Master);
    engine::Log::Info("Sound On");
  } else {
    sound.Mute(engine::SoundTrack::Master);
    engine::Log::Info("Sound Off");
  }
  CheckSound();
}

void SettingsController::CheckSound() {
  engine::SoundManager& sound = Sound();
  // Read once, so the sound calls and the three displays below all follow the same answer.
  bool muted = sound.IsMuted(engine::SoundTrack::Master);
  if (muted) {
    // Start comes here without a toggle, so the state just read is applied again along with the
    // volume and the track.
    sound.Mute(engine::SoundTrack::Master);
    sound.SetVolume(engine::SoundTrack::Master, 0.0f);
    sound.PauseTrack(engine::SoundTrack::Master, 1.0f);
  } else {
    sound.Unmute(engine::SoundTrack::Master);
    sound.SetVolume(engine::SoundTrack::Master, 1.0f);
    sound.PlayTrack(engine::SoundTrack::Master, 1.0f);
  }
  SetButtonSprite(setSoundButton, muted ? offButtonSprite : onButtonSprite);
  SetSprite(soundIcon, muted ? soundMutedIcon : soundActiveIcon);
  SetText(soundActiveText, muted ? "OFF" : "ON");
  sound.SaveSettings();
}

void SettingsController::ToggleHaptic() {
  engine::Haptics& haptics = Haptic();
  haptics.SetHapticsActive(!haptics.HapticsActive());
  // The log and CheckHaptic read the switch back from the service, so they show what it holds and
  // not what was asked for.
  engine::Log::Info(std::string("Haptic ") + (haptics.HapticsActive() ? "True" : "False"));
  CheckHaptic();
}

void SettingsController::CheckHaptic() {
  bool active = Haptic().HapticsActive();
  SetButtonSprite(setHapticButton, active ? onButtonSprite : offButtonSprite);
  SetSprite(hapticIcon, active ? hapticActiveIcon : hapticMutedIcon);
  SetText(hapticActiveText, active ? "ON" : "OFF");
}

void SettingsController::OpenPrivacyPolicy() { engine::Services::Get<engine::UrlOpener>().OpenURL(privacyPolicyUrl); }

}  // namespace Tunnelwick::UI
