#pragma once
// Measures how much of the world the main orthographic camera shows, hands that size in world
// units to whoever asks, and tells its listeners when the screen's pixel size changes (a rotation,
// a resized window). Holds the kit's reference resolution, 1080 x 1920 (portrait).
//
// The sizes are read through to the camera on every call, never cached. A listener of the world
// size applies WorldWidth() / WorldHeight() at its own start and combines its handler in the same
// step (the start order between objects is not fixed; a repeat is harmless), and removes it when
// it goes. It does not place or size the camera: the scene does.
#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
}

namespace Quillmere::QMScreenManager {

class ScreenManager : public QMHelpers::Base::Singleton<ScreenManager> {
 public:
  // Raised with the pixel size at start and on each change of it.
  engine::Action<engine::Vector2Int> OnScreenSizeChange;
  // Raised with the visible world size (width, height; world units) at start and on each change
  // of the pixel size.
  engine::Action<float, float> OnScreenWorldSizeChange;
  // Raised after HandleScreenRatio has resized the camera.
  engine::Action<> OnOrthographicSizeChange;

  // Scene set-up: the orthographic camera whose view is measured.
  void SetMainCamera(engine::Camera* camera);

  // The statics below need a screen manager in the loaded scene with its camera set; without them
  // they assert (a set-up error of the scene).
  static engine::Camera* Camera();
  // The full visible width and height in world units, wherever the camera stands; 0 for a camera
  // that shows nothing (orthographic size 0).
  static float WorldWidth();
  static float WorldHeight();
  // max(reference width, reference height) / 200: 9.6 for 1080 x 1920.
  static float ReferenceRatio();
  // The last recorded pixel size; it lives as long as the engine and outlives a scene reload
  // ((0, 0) before any screen manager has started in this engine).
  static engine::Vector2Int ScreenResolution();
  static engine::Vector2Int ReferenceResolution() { return _referenceResolution; }

  // ratio: shares of the screen (0..1 per axis, 0.5 the centre). The point is measured from the
  // world origin, not from the camera: it lies at that share of the screen only while the camera
  // looks at the origin.
  static engine::Vector3 GetScreenWorldPosition(engine::Vector2 ratio);
  static engine::Vector3 GetScreenWorldPosition(engine::Vector2 ratio, engine::Vector2 offset);
  static engine::Vector3 GetScreenWorldPosition(engine::Vector2 ratio, float offsetX, float offsetY);
  // Sets the camera's orthographic half-height to ReferenceRatio() * ratio and raises
  // OnOrthographicSizeChange (not OnScreenWorldSizeChange).
  static void HandleScreenRatio(float ratio);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  static ScreenManager& Current();
  // Viewport position of the world point one unit right of and above the camera.
  engine::Vector3 EdgeViewportPoint() const;
  void Announce(engine::Vector2Int pixelSize);

  engine::Ref<engine::Camera> _mainCamera;

  // Kept by the engine (engine::Engine::Local).
  struct LastSize {
    engine::Vector2Int pixels{0, 0};
  };
  static engine::Vector2Int& LastScreenResolution();
  static inline const engine::Vector2Int _referenceResolution{1080, 1920};
};

}  // namespace Quillmere::QMScreenManager
