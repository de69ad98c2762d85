/*
 * Draws one frame per Step from a flat list of registered components, whose render slots remember
 * their renderer, their index in _entries and their serial. Step first gathers what the root
 * canvases hold, then culls and sorts the rest, and sends the device the layers below the UI, the
 * canvases and the layers above it. Bounds must have returned true for an entry before Emit gets
 * it, as Emit counts on a sprite being set. Items refer to entries by index, so _entries must not
 * change between collecting and drawing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/core/Assert.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "render/GraphicDraws.h"

namespace engine {
namespace {

using detail::Overlaps;

Vector2 ToScreen(const Camera& camera, Vector2 world) { return detail::ToScreen(camera, {world.x, world.y, 0.0f}); }

Vector2 Rotate(Vector2 v, float degrees) {
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An outline's width in the units of `scale`; nothing for a width that is not above 0.
float OutlineWidth(float width, float scale) { return width > 0.0f ? width * scale : 0.0f; }

// Estimates the box, centred on the position, with the y scale serving width and height alike, as
// in Emit. Font size 1, scale 1, two lines, a widest of 10 and an outline of 0.1 give 10 * 0.6 +
// 0.2 = 6.2 by 2.2.
Rect TextBox(const TextMesh& text) {
  Vector3 p = text.transform()->position();
  float scale = std::fabs(text.transform()->lossyScale().y);
  float lineHeight = text.fontSize() * scale;
  auto [lines, widest] = detail::TextExtent(text.text());
  float edge = OutlineWidth(text.outlineWidth(), scale);
  float w = static_cast<float>(widest) * detail::kGlyphWidthPerLineHeight * lineHeight + 2 * edge;
  float h = static_cast<float>(lines) * lineHeight + 2 * edge;
  return {p.x - w / 2, p.y - h / 2, w, h};
}

// Needs at least one point; Bounds ensures it by asking for two. The box grows on all sides by
// half the wider end, so a horizontal line of width 1 is 1 high.
Rect LineBox(const LineRenderer& line) {
  const auto& points = line.positions();
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Vector3& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  float half = std::max(std::fabs(line.startWidth()), std::fabs(line.endWidth())) / 2.0f;
  return {minX - half, minY - half, maxX - minX + 2 * half, maxY - minY + 2 * half};
}

// A particle system on a canvas counts in the canvas's units: its object's scale applies.
Vector2 CanvasScale(const ParticleSystem& particles) {
  Vector3 s = particles.transform()->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderDevice> device) : _device(std::move(device)) {
  ENGINE_ASSERT(_device != nullptr, "a Renderer needs a RenderDevice");
}

Renderer::~Renderer() {
  // Components outliving the renderer must not call back into it.
  for (Entry& e : _entries) SlotOf(e).renderer = nullptr;
}

// The casts rely on the kind stored by Add: the entry holds a Behaviour pointer, and Canvas and
// RenderComponent each have a slot of their own.
detail::RenderSlot& Renderer::SlotOf(const Entry& e) {
  if (e.kind == Kind::Canvas) return static_cast<Canvas*>(e.component)->_renderSlot;
  return static_cast<RenderComponent*>(e.component)->_renderSlot;
}

Renderer::Kind Renderer::KindOf(RenderKind kind) {
  switch (kind) {
    case RenderKind::Sprite: return Kind::Sprite;
    case RenderKind::Line: return Kind::Line;
    case RenderKind::Text: return Kind::Text;
    case RenderKind::Particles: return Kind::Particles;
  }
  ENGINE_ASSERT(false, "a render component of no known kind");
  return Kind::Sprite;
}

void Renderer::SetSortingLayers(std::vector<std::string> layers, std::vector<std::string> aboveUI) {
  // {"Back", "Front"} with {"Top"} above the UI becomes Default, Back, Front, Top, and
  // _firstAboveUI is 3.
  if (std::find(layers.begin(), layers.end(), "Default") == layers.end()) layers.insert(layers.begin(), "Default");
  _firstAboveUI = static_cast<int>(layers.size());
  layers.insert(layers.end(), std::make_move_iterator(aboveUI.begin()), std::make_move_iterator(aboveUI.end()));
  _layers = std::move(layers);
}

// An unknown name sorts as "Default"; while no layers are set the answer is 0.
int Renderer::SortingLayerIndex(const std::string& name) const {
  int fallback = 0;
  for (std::size_t i = 0; i < _layers.size(); ++i) {
    if (_layers[i] == name) return static_cast<int>(i);
    if (_layers[i] == "Default") fallback = static_cast<int>(i);
  }
  return fallback;
}

template <typename T>
void Renderer::Add(T* component, Kind kind) {
  detail::RenderSlot& slot = component->_renderSlot;
  if (slot.renderer) return;
  slot.renderer = this;
  slot.index = _entries.size();
  // The serial is given once and survives Remove, so a component disabled and enabled again keeps
  // its place among equals in the sort.
  if (slot.serial == 0) slot.serial = _nextSerial++;
  _entries.push_back({kind, component});
}

template <typename T>
void Renderer::Remove(T* component) {
  detail::RenderSlot& slot = component->_renderSlot;
  if (slot.renderer != this) return;
  std::size_t i = slot.index;
  // Fills the gap with the last entry instead of shifting the rest, so the moved entry's slot
  // needs its new index. Removing A from A, B, C leaves C, B, with C at index 0. The order of
  // _entries therefore carries no meaning; drawing order comes from the sort.
  if (i + 1 != _entries.size()) {
    _entries[i] = _entries.back();
    SlotOf(_entries[i]).index = i;
  }
  _entries.pop_back();
  slot.renderer = nullptr;
}

void Renderer::Register(RenderComponent* r) { Add(r, KindOf(r->renderKind())); }
void Renderer::Unregister(RenderComponent* r) { Remove(r); }
void Renderer::Register(Canvas* c) { Add(c, Kind::Canvas); }
void Renderer::Unregister(Canvas* c) { Remove(c); }

// False means there is nothing to draw, and box is then left untouched. With onCanvas a particle
// system's box is scaled about its centre, the point Emit scales the particles about.
bool Renderer::Bounds(const Entry& e, bool onCanvas, Rect& box) const {
  switch (e.kind) {
    case Kind::Sprite: {
      auto* r = static_cast<SpriteRenderer*>(e.component);
      if (!r->sprite() || r->localSize() == Vector2{}) return false;
      box = r->bounds();
      return true;
    }
    case Kind::Line: {
      auto* r = static_cast<LineRenderer*>(e.component);
      if (r->positionCount() < 2) return false;
      box = LineBox(*r);
      return true;
    }
    case Kind::Text: {
      auto* r = static_cast<TextMesh*>(e.component);
      if (r->text().empty()) return false;
      box = TextBox(*r);
      return true;
    }
    case Kind::Particles: {
      auto* r = static_cast<ParticleSystem*>(e.component);
      if (!r->isPlaying()) return false;
      box = r->particleBounds();
      if (onCanvas) {
        Vector2 c = box.center(), s = CanvasScale(*r);
        box = {c.x - box.width / 2 * s.x, c.y - box.height / 2 * s.y, box.width * s.x, box.height * s.y};
      }
      return true;
    }
    case Kind::Canvas: break;
  }
  return false;
}

// Only root canvases start a walk; nested ones are met on the way down. Equal sorting orders fall
// back on the serial, because std::sort does not keep equals in order.
void Renderer::CollectCanvases() {
  _canvasItems.clear();
  std::vector<Canvas*> canvases;
  for (const Entry& e : _entries) {
    if (e.kind != Kind::Canvas) continue;
    auto* c = static_cast<Canvas*>(e.component);
    if (!c->IsMarkedForDestroy() && c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
  }
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->_renderSlot.serial < b->_renderSlot.serial;
  });
  for (Canvas* c : canvases) {
    c->UpdateLayout();
    CollectCanvas(c->gameObject());
  }
}

// Walks depth first, an object's own components before its children, and items are drawn in that
// order, so children cover their parents. An inactive object cuts off its whole subtree, while a
// disabled component leaves out only itself.
void Renderer::CollectCanvas(GameObject* go) {
  if (!go->activeInHierarchy() || go->IsMarkedForDestroy()) return;
  for (Component* component : go->GetComponents<Component>()) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b || !b->enabled() || b->IsMarkedForDestroy()) continue;
    if (dynamic_cast<Graphic*>(b)) {
      _canvasItems.push_back({b, 0});
      continue;
    }
    auto* r = dynamic_cast<RenderComponent*>(b);
    // The item stores the slot's index, which points into _entries only if this renderer holds the
    // component.
    if (!r || r->_renderSlot.renderer != this) continue;
    // Step skips components stamped with the current _frame in the world pass. Old stamps need no
    // clearing, as _frame goes up with every Step.
    r->_renderSlot.canvasFrame = _frame;
    _canvasItems.push_back({nullptr, r->_renderSlot.index});
  }
  for (auto& child : go->children()) CollectCanvas(child.get());
}

void Renderer::Step(Phase) {
  _drawn = 0;
  _culled = 0;
  _items.clear();
  ++_frame;
  const Display* display = engine().Find<Display>();
  const Vector2Int pixels = display ? display->pixelSize() : Vector2Int{1080, 1920};
  const Camera* camera = Camera::main();
  if (!camera) {
    _device->BeginFrame(pixels, Color::black());
    _device->EndFrame();
    return;
  }
  const Rect view = camera->VisibleWorldRect();
  const float size = camera->orthographicSize();
  // The orthographic size is half the visible height: 1920 pixels at size 5 give 1920 / 10 = 192
  // pixels per unit. A size of 0 or less gives 0 and avoids the division.
  const float pixelsPerUnit = size > 0.0f ? static_cast<float>(pixels.y) / (2.0f * size) : 0.0f;

  // The canvases first: what they draw is stamped with this frame and left out of the world's sort.
  CollectCanvases();
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    if (e.kind == Kind::Canvas) continue;
    Behaviour* c = e.component;
    if (c->IsMarkedForDestroy() || c->gameObject()->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
    const detail::RenderSlot& slot = SlotOf(e);
    if (slot.canvasFrame == _frame) continue;
    Rect box;
    if (!Bounds(e, false, box)) continue;
    if (!Overlaps(box, view)) {
      ++_culled;
      continue;
    }
    const auto* r = static_cast<const RenderComponent*>(c);
    _items.push_back({SortingLayerIndex(r->sortingLayerName()), r->sortingOrder(), slot.serial, i});
  }
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });

  _device->BeginFrame(pixels, camera->backgroundColor());
  // The list is sorted by layer, so the first item at or past _firstAboveUI splits it: those
  // before it go under the canvases, the rest over them.
  auto aboveUI =
      std::find_if(_items.begin(), _items.end(), [this](const Item& item) { return item.layer >= _firstAboveUI; });
  for (auto it = _items.begin(); it != aboveUI; ++it) Emit(_entries[it->entry], *camera, pixelsPerUnit, false);
  detail::UIDrawContext context{*camera, pixelsPerUnit, view, *_device, _drawn, _culled};
  for (const CanvasItem& item : _canvasItems) {
    if (item.graphic) {
      detail::DrawGraphic(*static_cast<const Graphic*>(item.graphic), context);
      continue;
    }
    const Entry& e = _entries[item.entry];
    Rect box;
    if (!Bounds(e, true, box)) continue;
    if (!Overlaps(box, view)) {
      ++_culled;
      continue;
    }
    Emit(e, *camera, pixelsPerUnit, true);
  }
  for (auto it = aboveUI; it != _items.end(); ++it) Emit(_entries[it->entry], *camera, pixelsPerUnit, false);
  _device->EndFrame();
}

void Renderer::EmitSliced(const SpriteRenderer& r, const Camera& camera, float pixelsPerUnit) {
  const Sprite& sprite = *r.sprite();
  const Transform* t = r.transform();
  Vector3 s = t->lossyScale();
  Vector2 size = r.drawSize();
  float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 100.0f;
  // Places the box round the pivot, which is the local origin: pivot (0.5, 0.5) and size 4 by 2
  // give x -2 and y -1.
  Rect box{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
  detail::SlicePiece pieces[9];
  int n = detail::SliceNine(box, sprite, ppu, true, pieces);
  for (int i = 0; i < n; ++i) {
    const Rect& piece = pieces[i].piece;
    const Rect& source = pieces[i].source;
    // A copy that shows only the piece's pixels. It lives for one pass of the loop, so the pointer
    // in draw holds no longer than that.
    Sprite cut = sprite;
    cut.rect = source;
    cut.border = {};
    Vector2 c = piece.center();
    if (r.flipX()) c.x = -c.x;
    if (r.flipY()) c.y = -c.y;
    Vector3 world = t->TransformPoint({c.x, c.y, 0.0f});
    SpriteDraw draw;
    draw.sprite = &cut;
    draw.center = ToScreen(camera, {world.x, world.y});
    draw.size = Vector2{std::fabs(piece.width * s.x), std::fabs(piece.height * s.y)} * pixelsPerUnit;
    draw.rotation = t->rotation();
    draw.flipX = r.flipX() != (s.x < 0.0f);
    draw.flipY = r.flipY() != (s.y < 0.0f);
    draw.color = r.color();
    _device->DrawSprite(draw);
    ++_drawn;
  }
}

void Renderer::Emit(const Entry& entry, const Camera& camera, float pixelsPerUnit, bool onCanvas) {
  switch (entry.kind) {
    case Kind::Sprite: {
      auto* r = static_cast<SpriteRenderer*>(entry.component);
      const Sprite& sprite = *r->sprite();
      const Transform* t = r->transform();
      Vector3 p = t->position();
      Vector3 s = t->lossyScale();
      float rotation = t->rotation();
      Vector2 base = r->localSize();
      // A negative scale mirrors too, so a flip and a negative scale on the same axis cancel out.
      bool flipX = r->flipX() != (s.x < 0.0f), flipY = r->flipY() != (s.y < 0.0f);
      if (r->drawMode() == SpriteDrawMode::Sliced) {
        EmitSliced(*r, camera, pixelsPerUnit);
        break;
      }
      Vector2 size{std::fabs(base.x * s.x), std::fabs(base.y * s.y)};
      // From the pivot to the rectangle's centre, mirrored with the sprite, turned with the object.
      Vector2 toCentre{(0.5f - sprite.pivot.x) * size.x * (flipX ? -1.0f : 1.0f),
                       (0.5f - sprite.pivot.y) * size.y * (flipY ? -1.0f : 1.0f)};
      // With pivot (0, 0) a 2 by 1 sprite has its centre at (1, 0.5) from the position; a turn of
      // 90 degrees makes that (-0.5, 1). With flipX it starts at (-1, 0.5) and ends at (-0.5, -1).
      Vector2 centre = Vector2{p.x, p.y} + Rotate(toCentre, rotation);
      SpriteDraw draw;
      draw.sprite = &sprite;
      draw.center = ToScreen(camera, centre);
      draw.size = size * pixelsPerUnit;
      draw.rotation = rotation;
      draw.flipX = flipX;
      draw.flipY = flipY;
      draw.color = r->color();
      _device->DrawSprite(draw);
      ++_drawn;
      break;
    }
    case Kind::Line: {
      auto* r = static_cast<LineRenderer*>(entry.component);
      PolylineDraw draw;
      draw.points.reserve(r->positions().size());
      for (const Vector3& p : r->positions()) draw.points.push_back(ToScreen(camera, {p.x, p.y}));
      draw.startWidth = std::fabs(r->startWidth()) * pixelsPerUnit;
      draw.endWidth = std::fabs(r->endWidth()) * pixelsPerUnit;
      draw.color = r->color();
      _device->DrawPolyline(draw);
      ++_drawn;
      break;
    }
    case Kind::Text: {
      auto* r = static_cast<TextMesh*>(entry.component);
      Vector3 p = r->transform()->position();
      TextDraw draw;
      draw.text = r->text();
      draw.center = ToScreen(camera, {p.x, p.y});
      float scale = std::fabs(r->transform()->lossyScale().y) * pixelsPerUnit;
      draw.lineHeight = r->fontSize() * scale;
      draw.color = r->color();
      draw.outlineWidth = OutlineWidth(r->outlineWidth(), scale);
      Color edge = r->outlineColor();
      // The text's alpha multiplies the outline's, so both fade together: 0.5 and 0.8 give 0.4.
      draw.outlineColor = {edge.r, edge.g, edge.b, edge.a * draw.color.a};
      _device->DrawText(draw);
      ++_drawn;
      break;
    }
    case Kind::Particles: {
      auto* r = static_cast<ParticleSystem*>(entry.component);
      // GetParticles appends, so the reused buffer has to be emptied first.
      _particles.clear();
      r->GetParticles(_particles);
      const Rect view = camera.VisibleWorldRect();
      const Vector3 origin = r->transform()->position();
      const Vector2 scale = onCanvas ? CanvasScale(*r) : Vector2{1.0f, 1.0f};
      for (const ParticleSystem::Particle& particle : _particles) {
        // On a canvas the offset from the origin is scaled, and the size below with it: origin x
        // 2, particle x 3 and scale 0.5 give 2.5. In the world the object's scale is left out.
        Vector2 at = onCanvas ? Vector2{origin.x + (particle.position.x - origin.x) * scale.x,
                                        origin.y + (particle.position.y - origin.y) * scale.y}
                              : particle.position;
        Vector2 side{particle.size * scale.x, particle.size * scale.y};
        // The system's box covers its full reach, so single particles can still lie outside the
        // view. One skipped here does not count in _culled.
        if (!Overlaps({at.x - side.x / 2, at.y - side.y / 2, side.x, side.y}, view)) continue;
        SpriteDraw draw;
        draw.sprite = r->sprite().get();
        draw.center = ToScreen(camera, at);
        draw.size = side * pixelsPerUnit;
        draw.color = particle.color;
        _device->DrawSprite(draw);
        ++_drawn;
      }
      break;
    }
    case Kind::Canvas: break;
  }
}

}  // namespace engine
