#pragma once
// The engine's renderer: in the render phase it draws the scene as the main camera sees it.
//
// Render components (RenderComponent: SpriteRenderer, LineRenderer, TextMesh, ParticleSystem) and
// canvases register here while they are enabled on an active object; with no Renderer installed
// they skip drawing silently (headless runs draw nothing). Install the Renderer before objects are created: a component
// enabled earlier is not drawn until it is enabled again.
//
// Each frame it takes the registered renderers (particles only while their system plays; nothing
// marked for destroy), drops what lies wholly outside the camera's visible world rectangle,
// sorts the rest by sorting layer, then sorting order, then creation order, converts them to
// pixels and hands them to its RenderDevice between BeginFrame (the Display's pixel size, the
// camera's background colour) and EndFrame. Without a main camera the frame is cleared to black
// and nothing is drawn.
//
// The UI draws after (above) the world, except for the sorting layers set to draw above it: the enabled root canvases
// (ui/Canvas.h) by their sorting order, each laid out first, then walked in hierarchy order, parents before children
// and a later sibling above an earlier one. What lies on a canvas's active objects is drawn there, in that order and
// with the same culling: its graphics (Image, Text) and its renderer components, which then keep
// out of the world's sort. A particle system on a canvas counts its speed and size in the canvas's
// units (reference pixels): its object's scale applies to them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/core/Rect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Behaviour;
class Camera;
class Canvas;
class GameObject;
class SpriteRenderer;

class Renderer final : public EngineSystem {
 public:
  explicit Renderer(std::unique_ptr<RenderDevice> device);
  ~Renderer() override;

  bool StepsIn(Phase phase) const override { return phase == Phase::UIRender; }
  void Step(Phase phase) override;

  // Sorting layers, back to front. "Default" is always there (first, unless the list places it);
  // a name not listed sorts as Default. The world renderers of the layers in `aboveUI` (after
  // `layers`, back to front) draw over the canvases: a pointer over the buttons.
  void SetSortingLayers(std::vector<std::string> layers, std::vector<std::string> aboveUI = {});
  int SortingLayerIndex(const std::string& name) const;

  RenderDevice& device() { return *_device; }

  // A render component's or canvas's enable step: it joins its engine's renderer, if one is
  // installed (once).
  template <typename T>
  static void Join(T* component) {
    if (component->_renderSlot.renderer) return;
    if (auto* renderer = component->gameObject()->engine().template Find<Renderer>()) renderer->Register(component);
  }
  // Its disable and destroy steps: it leaves the renderer it joined, if any.
  template <typename T>
  static void Leave(T* component) {
    if (component->_renderSlot.renderer) component->_renderSlot.renderer->Unregister(component);
  }

  // Join and Leave call these.
  void Register(RenderComponent* renderer);
  void Unregister(RenderComponent* renderer);
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  std::size_t registeredCount() const { return _entries.size(); }

  // What the last frame handed to the device (each particle is one draw) and the renderers it
  // dropped as off screen, for tests and the frame benchmark.
  std::size_t drawnLastFrame() const { return _drawn; }
  std::size_t culledLastFrame() const { return _culled; }

 private:
  // A render component's kind, or a canvas.
  enum class Kind : std::uint8_t { Sprite, Line, Text, Particles, Canvas };
  struct Entry {
    Kind kind;
    Behaviour* component;
  };
  static Kind KindOf(RenderKind kind);
  struct Item {
    int layer;
    int order;
    std::uint64_t serial;
    std::size_t entry;
  };
  // One draw of a canvas: a graphic, or a registered renderer component (its entry).
  struct CanvasItem {
    const Behaviour* graphic;  // null for an entry
    std::size_t entry;
  };

  template <typename T>
  void Add(T* component, Kind kind);
  template <typename T>
  void Remove(T* component);
  static detail::RenderSlot& SlotOf(const Entry& entry);
  // Whether an entry has something to draw, and the world box around it.
  bool Bounds(const Entry& entry, bool onCanvas, Rect& box) const;
  void CollectCanvases();
  void CollectCanvas(GameObject* go);
  void Emit(const Entry& entry, const Camera& camera, float pixelsPerUnit, bool onCanvas);
  // A sliced world sprite: up to nine draws cut from its sprite.
  void EmitSliced(const SpriteRenderer& renderer, const Camera& camera, float pixelsPerUnit);

  std::unique_ptr<RenderDevice> _device;
  std::vector<std::string> _layers{"Default"};
  int _firstAboveUI = 1;                             // index in _layers of the first layer drawn over the canvases
  std::vector<Entry> _entries;                       // unordered: removal swaps the last entry in
  std::vector<Item> _items;                          // this frame's visible renderers; kept to reuse its memory
  std::vector<ParticleSystem::Particle> _particles;  // likewise
  std::vector<CanvasItem> _canvasItems;              // likewise, in drawing order
  std::uint64_t _nextSerial = 1;
  std::uint64_t _frame = 0;
  std::size_t _drawn = 0, _culled = 0;
};

}  // namespace engine
