#pragma once
// Centres its UI element vertically between two panels, once, at its start step; it does not
// follow them when they move later. A container that is missing or destroyed leaves the element
// where it is, with a warning.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class RectTransform;
}

namespace Quillmere::QMHelpers::Component::UI {

class LocateBetween : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> UpperContainer;
  engine::Ref<engine::RectTransform> LowerContainer;

 protected:
  void Start() override;

 private:
  void AlignContainers();

  engine::Ref<engine::RectTransform> _uiRect;
};

}  // namespace Quillmere::QMHelpers::Component::UI
