#include "Quillmere/QMHelpers/Base/UI/PopUp/BaseAskPopUp.h"

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"

namespace Quillmere::QMHelpers::Base::UI::PopUp {

engine::Routine BaseAskPopUp::Ask(std::shared_ptr<BoolRef> boolRef) {
  ENGINE_ASSERT(boolRef != nullptr, "Ask needs a result holder");
  engine::Ref<BaseAskPopUp> self(this);
  _answered = false;
  _canceled = false;
  ShowSelf();
  while (self && !self->_answered && !self->_canceled) co_yield nullptr;
  if (!self) co_return;
  // Hiding may stop this very routine (hosted on the pop-up); the rest of this step still runs.
  HideSelf();
  boolRef->value = !_canceled && _result;
}

void BaseAskPopUp::Answer(bool answer) {
  _result = answer;
  _answered = true;
}

void BaseAskPopUp::Cancel() { _canceled = true; }

void BaseAskPopUp::ShowSelf() {
  gameObject()->SetActive(true);
  OnShow();
}

void BaseAskPopUp::HideSelf() {
  gameObject()->SetActive(false);
  OnHide();
}

}  // namespace Quillmere::QMHelpers::Base::UI::PopUp
