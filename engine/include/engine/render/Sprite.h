#pragma once
// A sprite: a rectangle of a texture with a pivot, a pixels-per-unit scale and the nine-slice
// border that a sliced UI image keeps unstretched. Sprites are shared read-only
// (std::shared_ptr<const Sprite>); the renderer loads the texture by its name.
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Sprite {
  std::string name;
  std::string texture;        // asset path of the texture
  Rect rect;                  // pixels within the texture
  Vector2 pivot{0.5f, 0.5f};  // share of the rectangle, from its lower-left corner
  float pixelsPerUnit = 100.0f;
  // Texture pixels at each edge of the rectangle that a sliced image does not stretch.
  struct Border {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    constexpr bool operator==(const Border&) const = default;
  };
  Border border;

  // Size in world units at scale 1.
  Vector2 size() const {
    return pixelsPerUnit > 0.0f ? Vector2{rect.width / pixelsPerUnit, rect.height / pixelsPerUnit} : Vector2{};
  }
};

}  // namespace engine
