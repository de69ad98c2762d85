#pragma once
// The base of the components the engine's Renderer draws in the world (SpriteRenderer,
// LineRenderer, TextMesh, ParticleSystem): the sorting layer and order that place one among the
// others, and its membership in the Renderer, which it joins while it is enabled on an active
// object (nothing without a Renderer installed). A derived class that overrides the enable or
// disable step calls this one's.
#include <cstdint>
#include <string>

#include "engine/render/RenderSlot.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// What a render component draws, so the Renderer can draw it without a cast per frame.
enum class RenderKind : std::uint8_t { Sprite, Line, Text, Particles };

class RenderComponent : public Behaviour {
 public:
  ~RenderComponent() override;

  RenderKind renderKind() const { return _kind; }
  const std::string& sortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 protected:
  explicit RenderComponent(RenderKind kind) : _kind(kind) {}

  void OnEnable() override;
  void OnDisable() override;

  // Its place in the order renderers were first registered in (0 before): the tie-break of the
  // sort, and a seed that differs between copies of one template.
  std::uint64_t registrationSerial() const { return _renderSlot.serial; }

 private:
  friend class Renderer;
  RenderKind _kind;
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  detail::RenderSlot _renderSlot;
};

}  // namespace engine
