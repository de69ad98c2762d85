/*
 * Offers object creation and destruction as free functions that forward to the current engine's
 * registry. Instantiate asserts that an engine is running, while the Destroy functions and
 * DontDestroyOnLoad do nothing without one.
 */
#include "engine/scene/Objects.h"

#include <exception>

#include "engine/Engine.h"
#include "scene/ObjectRegistry.h"
#include "scene/SceneRegistry.h"

namespace engine {
namespace {

detail::ObjectRegistry& Objects() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Instantiate needs a running engine");
  return e->objects();
}

}  // namespace

void Destroy(Object* obj) {
  if (Engine* e = Engine::Current()) e->objects().MarkForDestroy(obj);
}

void Destroy(Object* obj, float seconds) {
  if (Engine* e = Engine::Current()) e->objects().DestroyAfter(obj, seconds);
}

void DontDestroyOnLoad(GameObject* obj) {
  Engine* e = Engine::Current();
  if (!e || !obj || obj->IsMarkedForDestroy()) return;
  // MoveRootToScene finds only top-level objects, so a child is detached first.
  if (obj->parentObject()) obj->transform()->SetParent(nullptr, true);
  Scene* to = e->scenes().persistentScene();
  if (obj->scene() == to) return;
  e->objects().MoveRootToScene(obj, to);
}

namespace detail {

DeferSceneLoads::DeferSceneLoads() : _engine(Engine::Current()), _uncaught(std::uncaught_exceptions()) {
  if (_engine) _engine->scenes().HoldLoads();
}

DeferSceneLoads::~DeferSceneLoads() {
  // Comparing with the count taken at construction tells whether an exception began inside this
  // scope, even if another was already in flight before it.
  if (_engine) _engine->scenes().ReleaseLoads(std::uncaught_exceptions() > _uncaught);
}

}  // namespace detail

GameObject* Instantiate(const Prefab& prefab) { return Objects().InstantiatePrefab(prefab, nullptr); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation) {
  // The callback runs before the objects wake, so Awake sees the given position and rotation.
  return Objects().InstantiatePrefab(prefab, [&](GameObject* root) {
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
  });
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Instantiate(prefab, parent, false); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool instantiateInWorldSpace) {
  return Objects().InstantiatePrefab(prefab, [&](GameObject* root) {
    if (parent) root->transform()->SetParent(parent, instantiateInWorldSpace);
  });
}

}  // namespace engine
