#pragma once
// Base of a pop-up panel that is shown, waited on and hidden by switching its own object on and
// off. The routines run on whoever starts them (usually nested in the caller's routine).
#include "engine/scene/Behaviour.h"
#include "engine/timing/Routine.h"

namespace Quillmere::QMHelpers::Base::UI::PopUp {

class BasePopUp : public engine::Behaviour {
 public:
  // Activates the pop-up's object and calls OnShow at once, then takes one frame.
  virtual engine::Routine Show();
  // Deactivates the pop-up's object; nothing once the pop-up is destroyed.
  virtual void Hide();
  // Ends once the pop-up's object is no longer active (tested at once, then once per frame), or
  // once the pop-up is gone.
  virtual engine::Routine Wait();

 protected:
  BasePopUp() = default;
  // Runs while the pop-up is shown.
  virtual void OnShow() {}
};

}  // namespace Quillmere::QMHelpers::Base::UI::PopUp
