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

namespace engine {
namespace {

// The average advance of a glyph as a share of the line height, rounded up, so that the estimated
// box of a text holds the drawn one and a label at the edge of the view is not dropped.
constexpr float kGlyphWidthPerLineHeight = 0.6f;

bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMax() > b.xMin() && a.xMin() < b.xMax() && a.yMax() > b.yMin() && a.yMin() < b.yMax();
}

Vector2 ToScreen(const Camera& camera, Vector2 world) {
  Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
  return {s.x, s.y};
}

Vector2 Rotate(Vector2 v, float degrees) {
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Lines and the widest line in code points.
std::pair<int, int> TextExtent(const std::string& text) {
  int lines = 1, widest = 0, current = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      widest = std::max(widest, current);
      current = 0;
    } else if ((ch & 0xC0) != 0x80) {
      ++current;
    }
  }
  return {lines, std::max(widest, current)};
}

Rect TextBox(const TextMesh& text) {
  Vector3 p = text.transform()->position();
  float lineHeight = text.fontSize() * std::fabs(text.transform()->lossyScale().y);
  auto [lines, widest] = TextExtent(text.text());
  float w = static_cast<float>(widest) * kGlyphWidthPerLineHeight * lineHeight;
  float h = static_cast<float>(lines) * lineHeight;
  return {p.x - w / 2, p.y - h / 2, w, h};
}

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

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderDevice> device) : _device(std::move(device)) {
  ENGINE_ASSERT(_device != nullptr, "a Renderer needs a RenderDevice");
}

Renderer::~Renderer() {
  // Components outliving the renderer must not call back into it.
  for (Entry& e : _entries) {
    switch (e.kind) {
      case Kind::Sprite: static_cast<SpriteRenderer*>(e.component)->_renderSlot.renderer = nullptr; break;
      case Kind::Line: static_cast<LineRenderer*>(e.component)->_renderSlot.renderer = nullptr; break;
      case Kind::Text: static_cast<TextMesh*>(e.component)->_renderSlot.renderer = nullptr; break;
      case Kind::Particles: static_cast<ParticleSystem*>(e.component)->_renderSlot.renderer = nullptr; break;
    }
  }
}

void Renderer::SetSortingLayers(std::vector<std::string> layers) {
  if (std::find(layers.begin(), layers.end(), "Default") == layers.end()) layers.insert(layers.begin(), "Default");
  _layers = std::move(layers);
}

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
  if (slot.serial == 0) slot.serial = _nextSerial++;
  _entries.push_back({kind, component});
}

template <typename T>
void Renderer::Remove(T* component) {
  detail::RenderSlot& slot = component->_renderSlot;
  if (slot.renderer != this) return;
  std::size_t i = slot.index;
  if (i + 1 != _entries.size()) {
    _entries[i] = _entries.back();
    Behaviour* moved = _entries[i].component;
    switch (_entries[i].kind) {
      case Kind::Sprite: static_cast<SpriteRenderer*>(moved)->_renderSlot.index = i; break;
      case Kind::Line: static_cast<LineRenderer*>(moved)->_renderSlot.index = i; break;
      case Kind::Text: static_cast<TextMesh*>(moved)->_renderSlot.index = i; break;
      case Kind::Particles: static_cast<ParticleSystem*>(moved)->_renderSlot.index = i; break;
    }
  }
  _entries.pop_back();
  slot.renderer = nullptr;
}

void Renderer::Register(SpriteRenderer* r) { Add(r, Kind::Sprite); }
void Renderer::Unregister(SpriteRenderer* r) { Remove(r); }
void Renderer::Register(LineRenderer* r) { Add(r, Kind::Line); }
void Renderer::Unregister(LineRenderer* r) { Remove(r); }
void Renderer::Register(TextMesh* r) { Add(r, Kind::Text); }
void Renderer::Unregister(TextMesh* r) { Remove(r); }
void Renderer::Register(ParticleSystem* r) { Add(r, Kind::Particles); }
void Renderer::Unregister(ParticleSystem* r) { Remove(r); }

void Renderer::Step(Phase) {
  _drawn = 0;
  _culled = 0;
  _items.clear();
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
  const float pixelsPerUnit = size > 0.0f ? static_cast<float>(pixels.y) / (2.0f * size) : 0.0f;

  for (std::size_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    Behaviour* c = e.component;
    if (c->IsMarkedForDestroy() || c->gameObject()->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
    Rect box;
    const std::string* layer = nullptr;
    int order = 0;
    std::uint64_t serial = 0;
    switch (e.kind) {
      case Kind::Sprite: {
        auto* r = static_cast<SpriteRenderer*>(c);
        if (!r->sprite() || r->sprite()->size() == Vector2{}) continue;
        box = r->bounds();
        layer = &r->sortingLayerName(), order = r->sortingOrder(), serial = r->_renderSlot.serial;
        break;
      }
      case Kind::Line: {
        auto* r = static_cast<LineRenderer*>(c);
        if (r->positionCount() < 2) continue;
        box = LineBox(*r);
        layer = &r->sortingLayerName(), order = r->sortingOrder(), serial = r->_renderSlot.serial;
        break;
      }
      case Kind::Text: {
        auto* r = static_cast<TextMesh*>(c);
        if (r->text().empty()) continue;
        box = TextBox(*r);
        layer = &r->sortingLayerName(), order = r->sortingOrder(), serial = r->_renderSlot.serial;
        break;
      }
      case Kind::Particles: {
        auto* r = static_cast<ParticleSystem*>(c);
        if (!r->isPlaying()) continue;
        box = r->particleBounds();
        layer = &r->sortingLayerName(), order = r->sortingOrder(), serial = r->_renderSlot.serial;
        break;
      }
    }
    if (!Overlaps(box, view)) {
      ++_culled;
      continue;
    }
    _items.push_back({SortingLayerIndex(*layer), order, serial, i});
  }
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });

  _device->BeginFrame(pixels, camera->backgroundColor());
  for (const Item& item : _items) Emit(_entries[item.entry], *camera, pixelsPerUnit);
  _device->EndFrame();
}

void Renderer::Emit(const Entry& entry, const Camera& camera, float pixelsPerUnit) {
  switch (entry.kind) {
    case Kind::Sprite: {
      auto* r = static_cast<SpriteRenderer*>(entry.component);
      const Sprite& sprite = *r->sprite();
      const Transform* t = r->transform();
      Vector3 p = t->position();
      Vector3 s = t->lossyScale();
      float rotation = t->rotation();
      Vector2 base = sprite.size();
      bool flipX = r->flipX() != (s.x < 0.0f), flipY = r->flipY() != (s.y < 0.0f);
      Vector2 size{std::fabs(base.x * s.x), std::fabs(base.y * s.y)};
      // From the pivot to the rectangle's centre, mirrored with the sprite, turned with the object.
      Vector2 toCentre{(0.5f - sprite.pivot.x) * size.x * (flipX ? -1.0f : 1.0f),
                       (0.5f - sprite.pivot.y) * size.y * (flipY ? -1.0f : 1.0f)};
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
      draw.lineHeight = r->fontSize() * std::fabs(r->transform()->lossyScale().y) * pixelsPerUnit;
      draw.color = r->color();
      _device->DrawText(draw);
      ++_drawn;
      break;
    }
    case Kind::Particles: {
      auto* r = static_cast<ParticleSystem*>(entry.component);
      _particles.clear();
      r->GetParticles(_particles);
      const Rect view = camera.VisibleWorldRect();
      for (const ParticleSystem::Particle& particle : _particles) {
        float half = particle.size / 2.0f;
        if (!Overlaps({particle.position.x - half, particle.position.y - half, particle.size, particle.size}, view)) continue;
        SpriteDraw draw;
        draw.sprite = r->sprite().get();
        draw.center = ToScreen(camera, particle.position);
        draw.size = Vector2{particle.size, particle.size} * pixelsPerUnit;
        draw.color = particle.color;
        _device->DrawSprite(draw);
        ++_drawn;
      }
      break;
    }
  }
}

}  // namespace engine
