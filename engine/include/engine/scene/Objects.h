#pragma once
// Free functions over scene objects: destroy, instantiate, find, keep across loads.
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine {

// Marks obj (a GameObject with its children, or one component): no further engine calls reach
// it, and the destroy sweep at the end of the frame runs its disable and destroy steps and frees
// it. Destroying twice, or destroying nullptr, is harmless.
void Destroy(Object* obj);
// The same once `seconds` of game time have passed.
void Destroy(Object* obj, float seconds);
template <typename T>
void Destroy(const Ref<T>& ref) {
  if (ref) Destroy(static_cast<Object*>(ref.Get()));
}

// Moves a top-level object to the persistent scene (a child is first moved to the top level).
void DontDestroyOnLoad(GameObject* obj);

// Each builds the prefab's hierarchy, places it, then runs its creation and enable steps before
// returning (unless called while a scene or another prefab is being built: then they run when that
// build ends).
GameObject* Instantiate(const Prefab& prefab);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation = 0.0f);
// Under parent (nullptr: the top level), keeping the template's local values.
GameObject* Instantiate(const Prefab& prefab, Transform* parent);
// Under parent; instantiateInWorldSpace keeps the template's world position, rotation and scale
// instead of its local values.
GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool instantiateInWorldSpace);

namespace detail {
// While it lives, a synchronous scene load asked for outside a frame waits (see SceneManager).
class DeferSceneLoads {
 public:
  DeferSceneLoads();
  ~DeferSceneLoads();
  DeferSceneLoads(const DeferSceneLoads&) = delete;
  DeferSceneLoads& operator=(const DeferSceneLoads&) = delete;

 private:
  Engine* _engine;
  int _uncaught;
};
}  // namespace detail

// The component T of the clone's root, or nullptr. A load asked for by the clone's creation step
// waits for the lookup, so this is nullptr when the clone went with its scene.
template <typename T, typename... A>
T* Instantiate(const Prefab& prefab, A&&... args) {
  Ref<T> found;
  {
    detail::DeferSceneLoads defer;
    GameObject* go = Instantiate(prefab, std::forward<A>(args)...);
    if (go) found = go->GetComponent<T>();
  }
  return found.Get();
}

namespace detail {
Component* FindObjectOfType(bool (*matches)(Component*), const std::type_info& type, bool includeInactive);
template <typename T>
bool IsA(Component* c) {
  return dynamic_cast<T*>(c) != nullptr;
}
}  // namespace detail

// The first component of type T on an active object of the loaded scenes, or nullptr.
// Served from a by-type index, so it does not walk the scene.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  return static_cast<T*>(dynamic_cast<T*>(detail::FindObjectOfType(&detail::IsA<T>, typeid(T), includeInactive)));
}

}  // namespace engine
