/*
 * A button's effective state is its owner's wish unless a lock is on. Lock goes through
 * SetInteractable, which passes the result to the base and then colours the label from it. Start
 * enters the button in the shared list that LockAll walks, and OnDestroy takes it out.
 */
#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace Quillmere::QMHelpers::Component::UI::QMButton {

void QMButton::SetInteractable(bool value) {
  _interactable = value;
  engine::Button::SetInteractable(value && !_isLocked);
  if (engine::Text* label = buttonText.Get())
    label->SetColor(interactable() ? colors().normalColor : colors().disabledColor);
}

void QMButton::Lock(bool isLocked) {
  _isLocked = isLocked;
  SetInteractable(_interactable);
}

void QMButton::LockAll(bool isLocked) {
  // Over a copy: the list as it was when the broadcast began.
  const std::vector<engine::Ref<QMButton>> snapshot = _lockAllButtons;
  for (const engine::Ref<QMButton>& entry : snapshot) {
    if (QMButton* button = entry.Get()) button->Lock(isLocked);
  }
  std::erase_if(_lockAllButtons, [](const engine::Ref<QMButton>& e) { return !e; });
  _isLockAllButtons = isLocked;
}

void QMButton::Start() {
  _lockAllButtons.emplace_back(this);
  // Taken from the base before Lock runs, since Lock re-applies this wish.
  _interactable = engine::Button::interactable();
  Lock(_isLockAllButtons);
  engine::Button::Start();
}

void QMButton::OnDestroy() {
  auto last = std::find_if(_lockAllButtons.rbegin(), _lockAllButtons.rend(),
                           [this](const engine::Ref<QMButton>& e) { return e.Get() == this; });
  // The base of a reverse iterator lies one past its element, so stepping on once first erases the
  // match itself.
  if (last != _lockAllButtons.rend()) _lockAllButtons.erase(std::next(last).base());
  engine::Button::OnDestroy();
}

}  // namespace Quillmere::QMHelpers::Component::UI::QMButton
