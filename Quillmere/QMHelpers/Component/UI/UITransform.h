#pragma once
// Float setters of its UI rectangle, for events wired in a scene (a slider's value): the size
// delta's width or height, and the world position's coordinates. Each reads the current value
// first and writes once. On an object without a UI rectangle the size setters do nothing.
#include <optional>

#include "engine/scene/Behaviour.h"

namespace Quillmere::QMHelpers::Component::UI {

class UITransform : public engine::Behaviour {
 public:
  // The size delta equals the width and height when the anchors coincide.
  void ChangeWidth(float width);
  void ChangeHeight(float height);
  // World coordinates; an omitted one keeps its current value.
  void ChangePosition(std::optional<float> x = std::nullopt, std::optional<float> y = std::nullopt,
                      std::optional<float> z = std::nullopt);
  void ChangePositionX(float x) { ChangePosition(x, std::nullopt, std::nullopt); }
  void ChangePositionY(float y) { ChangePosition(std::nullopt, y, std::nullopt); }
  void ChangePositionZ(float z) { ChangePosition(std::nullopt, std::nullopt, z); }
};

}  // namespace Quillmere::QMHelpers::Component::UI
