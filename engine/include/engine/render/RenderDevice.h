#pragma once
// What the renderer asks of a drawing backend: one frame of sprites, polylines and text, already
// culled, sorted and converted to pixels (origin at the lower-left corner of the screen, y up).
// Backends: SDL2's renderer (a window, or the offscreen driver for screenshots) and a recorder
// for headless runs. The device owns the textures it loads; callers pass sprites and texts, never
// textures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SpriteDraw {
  // Valid for the call only. nullptr: a plain rectangle in `color` (a particle without a sprite).
  const Sprite* sprite = nullptr;
  Vector2 center;         // pixels: where the sprite's rectangle centre lands
  Vector2 size;           // pixels, before rotation
  float rotation = 0.0f;  // degrees, counter-clockwise
  bool flipX = false, flipY = false;
  Color color = Color::white();
};

struct PolylineDraw {
  std::vector<Vector2> points;  // pixels
  float startWidth = 1.0f;      // pixels; the width runs linearly along the line's length
  float endWidth = 1.0f;
  Color color = Color::white();
};

// How a text's box sits on its point across, and how its lines line up inside it.
enum class TextAlignment : std::uint8_t { Left, Center, Right };

struct TextDraw {
  std::string text;  // UTF-8; may hold line breaks
  // Pixels: the middle of the text's box when centred; with Left the middle of its left edge and
  // lines flush left, with Right the middle of its right edge and lines flush right.
  Vector2 center;
  float lineHeight = 0.0f;  // pixels
  Color color = Color::white();
  TextAlignment alignment = TextAlignment::Center;
  // An edge round every glyph, drawn under the fill: its width in pixels (0: none) and colour.
  float outlineWidth = 0.0f;
  Color outlineColor = Color::black();
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // The frame's target size (the Display's pixel size) and its clear colour.
  virtual void BeginFrame(Vector2Int pixelSize, Color clear) = 0;
  virtual void DrawSprite(const SpriteDraw& draw) = 0;
  virtual void DrawPolyline(const PolylineDraw& draw) = 0;
  virtual void DrawText(const TextDraw& draw) = 0;
  virtual void EndFrame() = 0;

  // Writes the last finished frame as a PNG; false when it cannot, with the reason logged (an
  // Error where pixels exist but could not be written; a Warning from a backend that has none).
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace engine
