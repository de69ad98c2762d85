#include "engine/scene/Objects.h"

#include "engine/Engine.h"

namespace engine {

void Destroy(Object* obj) {
  Engine* e = Engine::Current();
  if (!e || !obj) return;
  e->MarkForDestroy(obj);
}

void Destroy(Object* obj, float seconds) {
  Engine* e = Engine::Current();
  if (!e || !obj) return;
  if (seconds <= 0.0f) {
    e->MarkForDestroy(obj);
    return;
  }
  e->_delayedDestroys.push_back({e->_time.time + seconds, Ref<Object>(obj)});
}

void DontDestroyOnLoad(GameObject* obj) {
  Engine* e = Engine::Current();
  if (!e || !obj || obj->IsMarkedForDestroy()) return;
  if (obj->parentObject()) obj->transform()->SetParent(nullptr, true);
  Scene* from = obj->scene();
  Scene* to = e->_persistentScene.get();
  if (from == to) return;
  auto& roots = from->_roots;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() != obj) continue;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    e->MoveToScene(obj, to);
    to->_roots.push_back(std::move(owned));
    return;
  }
}

GameObject* Instantiate(const Prefab& prefab) {
  return Engine::Current()->InstantiatePrefab(prefab, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation) {
  return Engine::Current()->InstantiatePrefab(prefab, [&](GameObject* root) {
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
  });
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Engine::Current()->InstantiatePrefab(prefab, [&](GameObject* root) {
    if (parent) root->transform()->SetParent(parent, false);
  });
}

}  // namespace engine
