#pragma once
// The settings pop-up: sound and haptics switches with their on/off pictures and texts, the
// privacy-policy link (offered only outside a run), the return-to-menu button (offered only during
// a run; it ends the run as a loss) and the exit button that closes it. The game is paused (time
// scale 0) while it is open and runs again (time scale 1) when it closes.
//
// The sound state is the sound manager's master mute, kept in its own saved settings; the haptics
// state is the haptics facility's switch, on at every start of the program. The six buttons are
// plain toolkit buttons, out of reach of the tutorials' lock-all.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tunnelwick::UI {

class SettingsController : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> exitButton;
  // The show animation, restarted from its default state at every opening on unscaled time, since
  // the game is paused while it plays.
  engine::Ref<engine::Animator> settingsAnimation;
  engine::Ref<engine::Button> privacyPolicyButton;
  engine::Ref<engine::Button> returnToMenuButton;
  engine::Ref<engine::Button> setSoundButton;
  engine::Ref<engine::Button> setHapticButton;
  engine::Ref<engine::Image> soundIcon;
  engine::Ref<engine::Image> hapticIcon;
  engine::Ref<engine::Text> soundActiveText;
  engine::Ref<engine::Text> hapticActiveText;
  // True while a run is in progress: set by the start of a run, false again only by a scene load.
  bool inGameSettings = false;
  // Opened in the system browser; only an http or https address is opened.
  std::string privacyPolicyUrl;
  std::shared_ptr<const engine::Sprite> onButtonSprite;
  std::shared_ptr<const engine::Sprite> offButtonSprite;
  std::shared_ptr<const engine::Sprite> soundActiveIcon;
  std::shared_ptr<const engine::Sprite> soundMutedIcon;
  std::shared_ptr<const engine::Sprite> hapticActiveIcon;
  std::shared_ptr<const engine::Sprite> hapticMutedIcon;

  // Opens the pop-up and pauses the game.
  void ShowSettings();
  // Closes the pop-up and lets the game run (time scale 1, whatever it was before).
  void CloseSettings();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Time scale 1, then the run ends as a loss; the pop-up stays open over the end screen.
  void ReturnToMenu();
  void ToggleSound();
  void ToggleHaptic();
  // Applies the master mute state to the sound manager and shows it.
  void CheckSound();
  void CheckHaptic();
  void OpenPrivacyPolicy();

  // Each listener with its button, so the destroy step can take it off again.
  struct Listener {
    engine::Ref<engine::Button> button;
    engine::CallbackToken token = 0;
  };
  void Listen(const engine::Ref<engine::Button>& button, void (SettingsController::*handler)());
  std::vector<Listener> _listeners;
};

}  // namespace Tunnelwick::UI
