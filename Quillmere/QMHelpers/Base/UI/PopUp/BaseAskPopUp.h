#pragma once
// Base of a yes/no pop-up: Ask shows it, waits for an answer or a cancel, hides it and writes
// "not cancelled and the last answer" into the caller's holder. The concrete pop-up's controls call
// Answer and Cancel.
//
// The holder is shared, so a caller that is gone before the answer leaves nothing dangling. If the
// routine is stopped before the answer (its host stopped or destroyed, the pop-up destroyed), the
// pop-up stays as it is and the holder keeps its old value.
#include <memory>

#include "Quillmere/QMHelpers/BoolRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/timing/Routine.h"

namespace Quillmere::QMHelpers::Base::UI::PopUp {

class BaseAskPopUp : public engine::Behaviour {
 public:
  // The question; `boolRef` is required. Run it nested in the caller's routine, or started on a
  // host; it may be hosted on the pop-up itself.
  engine::Routine Ask(std::shared_ptr<BoolRef> boolRef);

 protected:
  BaseAskPopUp() = default;

  // Whether an answer was given, or the question cancelled, during the current question.
  bool Answered() const { return _answered; }
  bool Canceled() const { return _canceled; }

  void Answer(bool answer);
  void Cancel();

  // Run when the question opens and when it closes.
  virtual void OnShow() {}
  virtual void OnHide() {}

 private:
  void ShowSelf();
  void HideSelf();

  bool _answered = false;
  bool _canceled = false;
  bool _result = false;  // the last answer given
};

}  // namespace Quillmere::QMHelpers::Base::UI::PopUp
