#pragma once
// How the renderer turns a canvas's graphics (Image, Text) into device draws: simple, sliced and
// filled images as sprites cut from the image's sprite, texts placed by their alignment. Private
// to the renderer.
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

namespace engine {
class Camera;
class Graphic;
}  // namespace engine

namespace engine::detail {

// The average advance of a glyph as a share of the line height, rounded up, so that the estimated
// box of a text holds the drawn one and a label at the edge of the view is not dropped.
inline constexpr float kGlyphWidthPerLineHeight = 0.6f;

bool Overlaps(const Rect& a, const Rect& b);
// A world point's screen pixels (x, y).
Vector2 ToScreen(const Camera& camera, Vector3 world);

// One of a sliced sprite's nine pieces: where it goes in the drawn box (local units) and which
// texture pixels it shows.
struct SlicePiece {
  Rect piece;
  Rect source;
};
// The pieces of `sprite` drawn over `box` (local units, `pixelsPerUnit` texture pixels a unit):
// the border kept at its size, shrunk in proportion where it is wider than the box, the rest
// stretched. Pieces without area are left out, and the centre unless `fillCenter`. Returns how
// many it wrote into `out`.
int SliceNine(const Rect& box, const Sprite& sprite, float pixelsPerUnit, bool fillCenter, SlicePiece (&out)[9]);

// Lines and the widest line in code points.
std::pair<int, int> TextExtent(const std::string& text);

struct UIDrawContext {
  const Camera& camera;
  float pixelsPerUnit;  // screen pixels per world unit
  Rect view;            // the camera's visible world rectangle
  RenderDevice& device;
  std::size_t& drawn;
  std::size_t& culled;
};

// Draws an enabled graphic on a UI element; one wholly outside the view counts as culled.
void DrawGraphic(const Graphic& graphic, UIDrawContext& context);

}  // namespace engine::detail
