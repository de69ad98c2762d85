#pragma once
// Draws a sprite at its object: sprite, tint and flips; its place among other renderers and its
// drawing by the engine's Renderer as RenderComponent says. A flip mirrors the sprite about its
// pivot, as a negative scale does.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

// Simple draws the sprite at its own size; Sliced draws it at drawSize, its border kept unstretched
// and the rest stretched (a frame around a board).
enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer final : public RenderComponent {
 public:
  SpriteRenderer() : RenderComponent(RenderKind::Sprite) {}

  SpriteDrawMode drawMode() const { return _drawMode; }
  void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
  // The size a sliced sprite is drawn at, in the object's local units (before its scale).
  Vector2 drawSize() const { return _drawSize; }
  void SetDrawSize(Vector2 size) { _drawSize = size; }
  // The drawn size in local units: the sprite's own in Simple mode, drawSize otherwise.
  Vector2 localSize() const;

  const std::shared_ptr<const Sprite>& sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  bool flipX() const { return _flipX; }
  void SetFlipX(bool value) { _flipX = value; }
  bool flipY() const { return _flipY; }
  void SetFlipY(bool value) { _flipY = value; }

  // World size of the drawn sprite under the object's scale; zero without a sprite.
  Vector2 size() const;
  // World-space box around the drawn sprite (turned with the object, mirrored by the flips);
  // empty at the object's position without a sprite.
  Rect bounds() const;

 private:
  std::shared_ptr<const Sprite> _sprite;
  Color _color = Color::white();
  bool _flipX = false;
  bool _flipY = false;
  SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
  Vector2 _drawSize{1.0f, 1.0f};
};

}  // namespace engine
