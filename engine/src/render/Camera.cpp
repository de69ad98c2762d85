/*
 * Converts points between world, viewport and screen for a camera that looks straight along z. The
 * viewport runs from 0 to 1 across the view with the camera at 0.5, and screen coordinates are
 * that fraction times the pixel size. World and screen conversions are chained through the
 * viewport, so a change to one direction needs the same change in its inverse.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/display/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace engine {
namespace {

// Without a game object or a Display the fallback size keeps the conversions working.
Vector2Int PixelSize(const Camera& camera) {
  const GameObject* go = camera.gameObject();
  if (const Display* d = go ? go->engine().Find<Display>() : nullptr) return d->pixelSize();
  return {1080, 1920};
}

// A zero-sized view or camera maps everything to the centre instead of dividing by zero.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

Camera* Camera::main() {
  // FindObjectOfType skips inactive objects; a disabled camera does not count either.
  Camera* c = FindObjectOfType<Camera>();
  if (c && c->enabled()) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return PixelSize(*this).x; }
int Camera::pixelHeight() const { return PixelSize(*this).y; }

float Camera::aspect() const {
  Vector2Int s = PixelSize(*this);
  return SafeDiv(static_cast<float>(s.x), static_cast<float>(s.y));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = transform()->position();
  // With the camera at x 2 and a half width of 4, world x 4 gives 0.5 + 2 / 8 = 0.75.
  // _orthographicSize is half the height of the view, hence the factor 2.
  return {0.5f + SafeDiv(world.x - c.x, 2.0f * HalfWidth()), 0.5f + SafeDiv(world.y - c.y, 2.0f * _orthographicSize),
          world.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector3 c = transform()->position();
  // Undoes WorldToViewportPoint: 0.75 gives 2 + 0.25 * 2 * 4 = 4 for the same camera.
  return {c.x + (viewport.x - 0.5f) * 2.0f * HalfWidth(), c.y + (viewport.y - 0.5f) * 2.0f * _orthographicSize,
          viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Vector2Int s = PixelSize(*this);
  return {SafeDiv(screen.x, static_cast<float>(s.x)), SafeDiv(screen.y, static_cast<float>(s.y)), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Vector2Int s = PixelSize(*this);
  return {viewport.x * static_cast<float>(s.x), viewport.y * static_cast<float>(s.y), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ScreenToWorldPointAtDepth(Vector2 screen, float depth) const {
  Vector3 p = ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  // The depth counts from the camera, so it replaces the z that the conversion passed through.
  return {p.x, p.y, transform()->position().z + depth};
}

Rect Camera::VisibleWorldRect() const {
  Vector3 c = transform()->position();
  float hw = HalfWidth();
  // The origin is the corner with the smallest x and y, half a view away from the camera.
  return {c.x - hw, c.y - _orthographicSize, 2.0f * hw, 2.0f * _orthographicSize};
}

}  // namespace engine
