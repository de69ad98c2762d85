#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/LogException.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "scene/SceneRegistry.h"

namespace engine {
namespace {

bool Callable(const Component* c) {
  // A null pointer or a component that is no Behaviour fails the cast and counts as not callable.
  auto* b = dynamic_cast<const Behaviour*>(c);
  return b && !b->IsMarkedForDestroy() && b->isActiveAndEnabled();
}

// The nearest object from `go` up through its parents with a callable T, or nullptr.
template <typename T>
GameObject* FindHandler(GameObject* go) {
  for (; go; go = go->parentObject())
    for (T* h : go->GetComponents<T>())
      if (Callable(dynamic_cast<Component*>(h))) return go;
  return nullptr;
}

// Calls every callable T of `go`; what a handler throws is logged and the others still hear.
template <typename T, typename F>
void Send(GameObject* go, const char* what, F&& call) {
  if (!go) return;
  for (T* h : go->GetComponents<T>()) {
    // Asked right before the call, so a handler switched off by an earlier one is skipped.
    if (!Callable(dynamic_cast<Component*>(h))) continue;
    try {
      call(*h);
    } catch (...) {
      detail::LogException(std::string(what) + " of " + go->name(), std::current_exception());
    }
  }
}

// Pre-order walk: what is visited later lies above, so the last hit is the topmost.
void HitIn(GameObject* go, Vector3 world, GameObject*& hit) {
  // Returning here drops the whole subtree, while a missed rectangle still lets the children be
  // tested, as they may reach beyond it.
  if (!go->activeInHierarchy() || go->IsMarkedForDestroy()) return;
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
    for (Graphic* g : go->GetComponents<Graphic>()) {
      if (!g->raycastTarget() || !g->enabled() || g->IsMarkedForDestroy()) continue;
      // A flattened element covers nothing (its inverse would map every point onto its axis).
      Vector3 s = rt->lossyScale();
      if (s.x == 0.0f || s.y == 0.0f) break;
      Vector3 local = rt->InverseTransformPoint(world);
      if (rt->rect().Contains({local.x, local.y})) {
        hit = go;
        break;
      }
    }
  }
  for (auto& child : go->children()) HitIn(child.get(), world, hit);
}

// Whether a world object is under `world`: on its enabled colliders where it has any, otherwise on
// its drawn sprites' bounds.
bool WorldHit(GameObject* go, Vector3 world) {
  bool hasCollider = false;
  for (Collider2D* c : go->GetComponents<Collider2D>()) {
    if (!Callable(c)) continue;
    hasCollider = true;
    Vector3 s = go->transform()->lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) continue;
    Vector3 local = go->transform()->InverseTransformPoint(world);
    detail::ColliderShape shape = c->LocalShape();
    if (std::abs(local.x - shape.center.x) <= shape.size.x * 0.5f &&
        std::abs(local.y - shape.center.y) <= shape.size.y * 0.5f)
      return true;
  }
  if (hasCollider) return false;
  for (SpriteRenderer* r : go->GetComponents<SpriteRenderer>())
    if (Callable(r) && r->sprite() && r->bounds().Contains({world.x, world.y})) return true;
  return false;
}

// Pre-order walk of the world objects; UI elements (and what lies below them) are not searched.
void WorldHitIn(GameObject* go, Vector3 world, float cameraZ, GameObject*& best, float& bestDepth) {
  if (!go->activeInHierarchy() || go->IsMarkedForDestroy() || dynamic_cast<RectTransform*>(go->transform())) return;
  if (WorldHit(go, world)) {
    float depth = std::abs(go->transform()->position().z - cameraZ);
    if (GameObject* handler = FindHandler<DragHandler>(go); handler && (!best || depth <= bestDepth)) {
      best = handler;
      bestDepth = depth;
    }
  }
  for (auto& child : go->children()) WorldHitIn(child.get(), world, cameraZ, best, bestDepth);
}

}  // namespace

EventSystem::~EventSystem() {
  // A canvas may outlive this system and must not keep a pointer to it.
  for (Canvas* c : _canvases) c->_eventSystem = nullptr;
}

void EventSystem::Register(Canvas* canvas) {
  if (canvas->_eventSystem) return;
  canvas->_eventSystem = this;
  // The serial outlives Unregister, so a canvas that is registered again keeps its place among
  // those of equal order.
  if (canvas->_eventSerial == 0) canvas->_eventSerial = _nextSerial++;
  _canvases.push_back(canvas);
}

void EventSystem::Unregister(Canvas* canvas) {
  if (canvas->_eventSystem != this) return;
  std::erase(_canvases, canvas);
  canvas->_eventSystem = nullptr;
}

std::vector<Canvas*> EventSystem::SortedCanvases() const {
  std::vector<Canvas*> sorted;
  for (Canvas* c : _canvases)
    if (!c->IsMarkedForDestroy() && c->isActiveAndEnabled() && c->isRootCanvas()) sorted.push_back(c);
  // std::sort does not keep the order of equal elements, so the serial settles ties: the canvas
  // registered first comes first.
  std::sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->_eventSerial < b->_eventSerial;
  });
  return sorted;
}

void EventSystem::UpdateLayout() {
  for (Canvas* c : SortedCanvases()) c->UpdateLayout();
}

GameObject* EventSystem::Raycast(Vector2 screenPosition) const {
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
  std::vector<Canvas*> canvases = SortedCanvases();
  // From the end, so the highest canvas answers first and one hit ends the search.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    GameObject* hit = nullptr;
    HitIn((*it)->gameObject(), world, hit);
    if (hit) return hit;
  }
  return nullptr;
}

GameObject* EventSystem::WorldDragTarget(Vector3 world) const {
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  float cameraZ = camera->transform()->position().z;
  GameObject* best = nullptr;
  float bestDepth = 0.0f;
  detail::SceneRegistry& scenes = engine().scenes();
  std::vector<Scene*> searched;
  for (int i = 0; i < scenes.sceneCount(); ++i) searched.push_back(&scenes.GetSceneAt(i));
  if (Scene* persistent = scenes.persistentScene()) searched.push_back(persistent);
  for (Scene* scene : searched)
    for (GameObject* root : scene->GetRootGameObjects()) WorldHitIn(root, world, cameraZ, best, bestDepth);
  return best;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  // Answers from the last hit test of that finger in Step; an id without a pointer is not over the
  // UI.
  for (const Pointer& p : _pointers)
    if (p.data.pointerId == pointerId) return static_cast<bool>(p.data.pointerEnter);
  return false;
}

void EventSystem::InstallPointerOverUI() {
  // Step calls this each time, so an InputSystem installed late is still found; the flag stops
  // repeats.
  if (_answering) return;
  if (auto* input = engine().Find<InputSystem>()) {
    input->SetPointerOverUI([this](int pointerId) { return IsPointerOverUI(pointerId); });
    _answering = true;
  }
}

void EventSystem::OnShutdown() {
  if (!_answering) return;
  // The installed function holds this, so it must go before the system does.
  if (auto* input = engine().Find<InputSystem>()) input->SetPointerOverUI(nullptr);
  _answering = false;
}

EventSystem::Pointer& EventSystem::PointerFor(int fingerId) {
  for (Pointer& p : _pointers)
    if (p.data.pointerId == fingerId) return p;
  _pointers.emplace_back();
  _pointers.back().data.pointerId = fingerId;
  return _pointers.back();
}

void EventSystem::Step(Phase) {
  UpdateLayout();
  InstallPointerOverUI();
  auto* input = engine().Find<InputSystem>();
  if (!input) return;
  const Camera* camera = Camera::main();
  for (Pointer& p : _pointers) p.seen = false;
  // A copy: handlers may queue input, which only the next input phase applies.
  const std::vector<Touch> touches = input->touches();
  for (const Touch& touch : touches) {
    // Only this loop adds pointers, so the reference holds while the handlers run.
    Pointer& pointer = PointerFor(touch.fingerId);
    pointer.seen = true;
    PointerEventData& d = pointer.data;
    d.position = touch.position;
    d.delta = touch.deltaPosition;
    d.worldPosition = camera ? camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f}) : Vector3{};
    d.pointerEnter = Raycast(touch.position);
    switch (touch.phase) {
      case TouchPhase::Began: Press(d); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(d); break;
      case TouchPhase::Ended: Release(d, false); break;
      case TouchPhase::Canceled: Release(d, true); break;
    }
  }
  std::erase_if(_pointers, [](const Pointer& p) { return !p.seen; });
}

void EventSystem::Press(PointerEventData& d) {
  GameObject* hit = d.pointerEnter.Get();
  d.pressPosition = d.position;
  d.dragging = false;
  d.eligibleForClick = true;
  d.pointerPress = nullptr;
  d.pointerDrag = hit ? FindHandler<DragHandler>(hit) : WorldDragTarget(d.worldPosition);
  GameObject* pressed = FindHandler<PointerDownHandler>(hit);
  if (pressed) {
    d.pointerPress = pressed;
    Send<PointerDownHandler>(pressed, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  } else {
    d.pointerPress = FindHandler<PointerClickHandler>(hit);
  }
}

void EventSystem::Move(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.Get();
  if (!drag || d.delta == Vector2{}) return;
  if (!d.dragging) {
    // Squares are compared: with a threshold of 10 a way of (6, 8) gives 100, not below 100, and
    // starts the drag.
    if ((d.position - d.pressPosition).sqrMagnitude() < _dragThreshold * _dragThreshold) return;
    d.dragging = true;
    Send<BeginDragHandler>(drag, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
  }
  // A drag taken by another object than the press ends the press without a click.
  if (GameObject* press = d.pointerPress.Get(); press != drag) {
    Send<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
  }
  // Read again, because the handlers above get d and may have changed pointerDrag.
  if (GameObject* still = d.pointerDrag.Get()) Send<DragHandler>(still, "OnDrag", [&](DragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerEventData& d, bool canceled) {
  GameObject* press = d.pointerPress.Get();
  Send<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickHandler = FindHandler<PointerClickHandler>(d.pointerEnter.Get());
  if (!canceled && press && d.eligibleForClick && press == clickHandler)
    Send<PointerClickHandler>(press, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging) Send<EndDragHandler>(d.pointerDrag.Get(), "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
}

}  // namespace engine
