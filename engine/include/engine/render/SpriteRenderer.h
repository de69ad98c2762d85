#pragma once
// Draws a sprite at its object: sprite, tint, flips, and the sorting layer and order that place it
// among other renderers. The engine's Renderer draws it while it is enabled on an active object
// (nothing without a Renderer). A flip mirrors the sprite about its pivot, as a negative scale
// does.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/RenderSlot.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Simple draws the sprite at its own size; Sliced draws it at drawSize, its border kept unstretched
// and the rest stretched (a frame around a board).
enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer final : public Behaviour {
 public:
  SpriteDrawMode drawMode() const { return _drawMode; }
  void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
  // The size a sliced sprite is drawn at, in the object's local units (before its scale).
  Vector2 drawSize() const { return _drawSize; }
  void SetDrawSize(Vector2 size) { _drawSize = size; }
  // The drawn size in local units: the sprite's own in Simple mode, drawSize otherwise.
  Vector2 localSize() const;

  ~SpriteRenderer() override;

  const std::shared_ptr<const Sprite>& sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  bool flipX() const { return _flipX; }
  void SetFlipX(bool value) { _flipX = value; }
  bool flipY() const { return _flipY; }
  void SetFlipY(bool value) { _flipY = value; }
  const std::string& sortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // World size of the drawn sprite under the object's scale; zero without a sprite.
  Vector2 size() const;
  // World-space box around the drawn sprite (turned with the object, mirrored by the flips);
  // empty at the object's position without a sprite.
  Rect bounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  std::shared_ptr<const Sprite> _sprite;
  Color _color = Color::white();
  bool _flipX = false;
  bool _flipY = false;
  SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
  Vector2 _drawSize{1.0f, 1.0f};
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  detail::RenderSlot _renderSlot;
};

}  // namespace engine
