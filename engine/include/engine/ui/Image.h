#pragma once
// A UI image: a tinted sprite on a RectTransform. Drawing comes with the UI toolkit.
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Image : public Behaviour {
 public:
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }

 private:
  Color _color = Color::white();
};

}  // namespace engine
