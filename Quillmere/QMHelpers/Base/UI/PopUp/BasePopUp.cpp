#include "Quillmere/QMHelpers/Base/UI/PopUp/BasePopUp.h"

#include "engine/scene/GameObject.h"

namespace Quillmere::QMHelpers::Base::UI::PopUp {

engine::Routine BasePopUp::Show() {
  gameObject()->SetActive(true);
  OnShow();
  co_yield nullptr;
}

void BasePopUp::Hide() {
  if (IsMarkedForDestroy()) return;
  gameObject()->SetActive(false);
}

engine::Routine BasePopUp::Wait() {
  // The waiting caller may outlive the pop-up: the handle is tested before each look.
  engine::Ref<BasePopUp> self(this);
  while (self && self->gameObject()->activeInHierarchy()) co_yield nullptr;
}

}  // namespace Quillmere::QMHelpers::Base::UI::PopUp
