#pragma once
// An orthographic camera: it looks toward +z from its object's position, shows orthographicSize
// world units above and below its centre, and as much across as the screen's aspect allows.
//
// Spaces: world (units, y up); viewport (0..1 across the view, 0.5 at its centre); screen (pixels
// from the lower-left corner of the engine's Display, y up). z passes through every conversion.
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera final : public Behaviour {
 public:
  // The first enabled camera on an active object of the loaded scenes, or nullptr.
  static Camera* main();

  bool orthographic() const { return true; }
  // Half the visible height, world units.
  float orthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float value) { _orthographicSize = value; }
  Color backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color c) { _backgroundColor = c; }

  // The view's size in pixels: the engine's Display (the reference 1080 x 1920 without one).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;  // width / height

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // A screen point (pixels) `depth` world units in front of the camera: its z is the camera's z
  // plus the depth, so a camera at z -10 meets the plane z 0 at depth 10.
  Vector3 ScreenToWorldPointAtDepth(Vector2 screen, float depth) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The world rectangle the camera shows now.
  Rect VisibleWorldRect() const;

 private:
  float HalfWidth() const { return _orthographicSize * aspect(); }

  float _orthographicSize = 5.0f;
  Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace engine
