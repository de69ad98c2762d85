#pragma once
// The engine's renderer: in the render phase it draws the scene as the main camera sees it.
//
// It collects the enabled renderers on active objects (SpriteRenderer, LineRenderer, TextMesh,
// the particles of playing ParticleSystems), drops what lies wholly outside the camera's view,
// sorts the rest by sorting layer, then sorting order, then creation order, converts them to
// pixels and hands them to its RenderDevice. Without a main camera it draws nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

class Renderer final : public EngineSystem {
 public:
  explicit Renderer(std::unique_ptr<RenderDevice> device);
  ~Renderer() override;

  bool StepsIn(Phase phase) const override { return phase == Phase::UIRender; }
  void Step(Phase phase) override;

  // Sorting layers, back to front. "Default" is always there; a name not listed sorts as Default.
  void SetSortingLayers(std::vector<std::string> layers);
  int SortingLayerIndex(const std::string& name) const;

  RenderDevice& device() { return *_device; }

  // What the last frame drew and dropped, for tests and the frame benchmark.
  std::size_t drawnLastFrame() const { return _drawn; }
  std::size_t culledLastFrame() const { return _culled; }

 private:
  std::unique_ptr<RenderDevice> _device;
  std::vector<std::string> _layers{"Default"};
  std::size_t _drawn = 0, _culled = 0;
};

}  // namespace engine
