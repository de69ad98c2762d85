/*
 * Keeps the owner's wish and the lock apart and hands the base button their combination. Lock goes
 * back through SetInteractable with the stored wish, so flag and label change together. Started
 * buttons enter an engine-wide list, which LockAll walks and OnDestroy leaves.
 */
#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Assert.h"
#include "engine/ui/Text.h"

namespace Quillmere::QMHelpers::Component::UI::QMButton {

void QMButton::SetInteractable(bool value) {
  _interactable = value;
  engine::Button::SetInteractable(value && !_isLocked);
  // The colour is chosen from the effective state, so the base must have its new flag first.
  if (engine::Text* label = buttonText.Get())
    label->SetColor(interactable() ? colors().normalColor : colors().disabledColor);
}

void QMButton::Lock(bool isLocked) {
  _isLocked = isLocked;
  SetInteractable(_interactable);
}

QMButton::LockAllState& QMButton::State() {
  engine::Engine* current = engine::Engine::Current();
  ENGINE_ASSERT(current != nullptr, "QMButton: the lock-all needs a running engine");
  return current->Local<LockAllState>();
}

void QMButton::LockAll(bool isLocked) {
  LockAllState& state = State();
  // Over a copy: the list as it was when the broadcast began.
  const std::vector<engine::Ref<QMButton>> snapshot = state.buttons;
  for (const engine::Ref<QMButton>& entry : snapshot) {
    if (QMButton* button = entry.Get()) button->Lock(isLocked);
  }
  std::erase_if(state.buttons, [](const engine::Ref<QMButton>& e) { return !e; });
  state.isLockAllButtons = isLocked;
}

void QMButton::Start() {
  LockAllState& state = State();
  state.buttons.emplace_back(this);
  // Adopts the base's flag as the first wish. It must precede Lock, which would otherwise apply
  // the default false and disable the button.
  _interactable = engine::Button::interactable();
  Lock(state.isLockAllButtons);
  engine::Button::Start();
}

void QMButton::OnDestroy() {
  std::vector<engine::Ref<QMButton>>& buttons = State().buttons;
  auto last = std::find_if(buttons.rbegin(), buttons.rend(),
                           [this](const engine::Ref<QMButton>& e) { return e.Get() == this; });
  // `base()` of a reverse iterator points one element past it, hence the step with `std::next` to
  // erase the entry found.
  if (last != buttons.rend()) buttons.erase(std::next(last).base());
  engine::Button::OnDestroy();
}

}  // namespace Quillmere::QMHelpers::Component::UI::QMButton
