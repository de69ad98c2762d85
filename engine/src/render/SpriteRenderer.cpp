/*
 * Works out a sprite's extent in stages: localSize is the unscaled size the draw mode picks, size
 * applies the object's scale, and bounds adds pivot, flips and rotation to give the upright world
 * box.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"

namespace engine {

Vector2 SpriteRenderer::localSize() const {
  if (!_sprite) return {};
  return _drawMode == SpriteDrawMode::Simple ? _sprite->size() : _drawSize;
}

Vector2 SpriteRenderer::size() const {
  if (!_sprite) return {};
  Vector3 s = transform()->lossyScale();
  Vector2 base = localSize();
  return {std::fabs(base.x * s.x), std::fabs(base.y * s.y)};
}

Rect SpriteRenderer::bounds() const {
  Vector3 p = transform()->position();
  if (!_sprite) return {p.x, p.y, 0.0f, 0.0f};
  Vector3 s = transform()->lossyScale();
  // Flips go into the sign of the scale, so left may end up greater than right; the minimum and
  // maximum over the corners sort that out.
  if (_flipX) s.x = -s.x;
  if (_flipY) s.y = -s.y;
  Vector2 base = localSize();
  // Corners relative to the pivot, scaled and mirrored, then turned with the object.
  float left = -_sprite->pivot.x * base.x * s.x, right = (1.0f - _sprite->pivot.x) * base.x * s.x;
  float bottom = -_sprite->pivot.y * base.y * s.y, top = (1.0f - _sprite->pivot.y) * base.y * s.y;
  float r = transform()->rotation() * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), sn = std::sin(r);
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // A 2 by 1 sprite turned by 90 degrees gives a box 1 wide and 2 high.
  for (Vector2 corner : {Vector2{left, bottom}, Vector2{right, bottom}, Vector2{left, top}, Vector2{right, top}}) {
    float x = corner.x * c - corner.y * sn + p.x;
    float y = corner.x * sn + corner.y * c + p.y;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
