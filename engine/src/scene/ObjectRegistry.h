#pragma once
// Objects and their lifecycle: creation, the creation / enable / start / disable / destroy steps,
// activation, the deferred destroy and its sweep, the per-frame calls and the by-type index.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Engine;
class Prefab;
}  // namespace engine

namespace engine::detail {

class ObjectRegistry {
 public:
  explicit ObjectRegistry(Engine& engine) : _engine(engine) {}

  GameObject* NewGameObject(std::string name, Transform* parent, bool ui);
  void OnComponentAttached(GameObject* go, Component* c);
  void RefreshActivity(GameObject* go);  // recompute activeInHierarchy and fire transitions
  void SetEnabled(Behaviour* b, bool value);

  // Objects made between Begin and End wake together at the end: every object of the build
  // exists before the first creation step runs.
  void BeginBuild() { ++_buildDepth; }
  void EndBuild();
  // Builds a prefab's hierarchy, lets `place` position it, then wakes it.
  GameObject* InstantiatePrefab(const Prefab& prefab, const std::function<void(GameObject*)>& place);

  void MarkForDestroy(Object* obj);
  // Marks obj once `seconds` of game time have passed.
  void DestroyAfter(Object* obj, float seconds);
  // Runs the due delayed destroys, then the disable and destroy steps of everything marked, and
  // frees it; repeats while those steps mark more.
  void DestroySweep();
  // Frees a hierarchy without its steps (the last resort of a scene unload).
  void FreeGameObject(std::unique_ptr<GameObject>& owned);
  void DropDelayedDestroys() { _delayedDestroys.clear(); }

  void RunPendingStarts();
  enum class Step { Update, LateUpdate };
  // Every started, callable behaviour in creation order (a snapshot).
  void CallBehaviours(Step step);
  // Calls OnTriggerEnter2D(other) on every callable behaviour of target.
  void SendTriggerEnter(GameObject* target, Collider2D* other);

  // The list that owns go: its parent's children, or its scene's roots.
  std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject* go);
  // Moves go (with its subtree) under `parent`, or to the top level of its scene when null; the
  // caller keeps the world values it wants, then refreshes the activation.
  void Reparent(GameObject* go, GameObject* parent);
  // Moves a top-level object into another scene.
  void MoveRootToScene(GameObject* go, Scene* scene);

  Component* FindObjectOfType(bool (*matches)(Component*), const std::type_info& type, bool includeInactive);

 private:
  struct TypeBucket {
    std::vector<Component*> items;
  };
  struct TypeQuery {
    std::vector<std::size_t> buckets;  // buckets whose type is a T
    std::vector<std::size_t> unknown;  // buckets that were empty when checked
    std::size_t bucketsSeen = 0;
  };
  struct DelayedDestroy {
    double deadline;  // game time
    Ref<Object> target;
  };

  static std::vector<Behaviour*> BehavioursOf(const GameObject* go);
  void WakeObject(GameObject* go);    // Awake (once) and OnEnable of its behaviours
  void WakeSubtree(GameObject* go);   // activation reached the subtree
  void SleepSubtree(GameObject* go);  // deactivation: OnDisable, routines end
  void MarkSubtree(GameObject* go);
  void MoveToScene(GameObject* go, Scene* scene);
  void StopRoutines(Behaviour* b);
  void Unregister(Component* c);
  void CallEnable(Behaviour* b);
  void CallDisable(Behaviour* b);
  void QueueStart(Behaviour* b);
  bool Callable(const Behaviour* b) const;

  Engine& _engine;
  std::vector<Behaviour*> _behaviours;  // creation order; nulled when freed, compacted by the sweep
  std::size_t _nullBehaviours = 0;
  std::vector<Behaviour*> _pendingStarts;  // queue order; a freed one leaves a null
  std::vector<TypeBucket> _buckets;
  std::unordered_map<std::type_index, std::size_t> _bucketOfType;
  std::unordered_map<std::type_index, TypeQuery> _queries;
  int _buildDepth = 0;
  std::vector<GameObject*> _deferredWake;
  std::vector<GameObject*> _markedRoots;  // subtrees marked since the last sweep
  std::vector<Component*> _markedComponents;
  std::vector<DelayedDestroy> _delayedDestroys;
  std::uint64_t _joins = 0;  // objects that went under a destroyed one; the sweep walks until none
};

}  // namespace engine::detail
