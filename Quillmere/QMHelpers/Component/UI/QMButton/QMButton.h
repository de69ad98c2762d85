#pragma once
// The kit's button: the toolkit's button with two locks above its owner's wish. The owner writes
// SetInteractable as with any button; a per-button Lock and the global LockAll force it off without
// losing that wish, and releasing them brings the wish back. The label takes the colour set's normal
// or disabled colour, so a locked button also reads as disabled.
//
// The global value of the last LockAll lives as long as the engine and outlives a scene reload:
// every button takes it on at its start. Writing the base's flag directly bypasses wish, lock and label.
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class Text;
}

namespace Quillmere::QMHelpers::Component::UI::QMButton {

class QMButton : public engine::Button {
 public:
  // The label whose colour follows the effective state; may be absent.
  engine::Ref<engine::Text> buttonText;

  // The effective state, not the wish: a locked button wanted interactable reads false.
  bool interactable() const { return engine::Button::interactable(); }
  // Stores the wish, applies it under the lock and colours the label.
  void SetInteractable(bool value);

  bool IsLocked() const { return _isLocked; }
  // Re-applies the wish under the new lock. Does not change the global value.
  void Lock(bool isLocked);
  // Locks or unlocks every started, not yet destroyed button in start order, then stores the value
  // for the buttons that start later.
  static void LockAll(bool isLocked);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Kept by the engine (engine::Engine::Local), so a fresh engine starts unlocked.
  struct LockAllState {
    // One entry per started button, in start order. Weak handles: a button freed without its
    // destroy step leaves a dead entry, which the next broadcast drops instead of dangling.
    std::vector<engine::Ref<QMButton>> buttons;
    bool isLockAllButtons = false;
  };
  static LockAllState& State();

  bool _isLocked = false;
  bool _interactable = false;  // the owner's last wish
};

}  // namespace Quillmere::QMHelpers::Component::UI::QMButton
