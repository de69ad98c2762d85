#pragma once
// Pools of ready-made, inactive copies of pooled components, one first-in-first-out queue per
// class, so that short-lived things are taken out and given back instead of being created and
// destroyed. A scene-local manager: it does nothing until scene code calls Initialize, once the
// scene is built (from a start step, say), which builds the queues from PoolsCollection.
//
//   Coin* coin = ObjectPooler::Get<Coin>(holder);   // nullptr when there is no Coin queue
//   ...
//   coin->AddToPool();                              // or ObjectPooler::Add<Coin>(coin)
//
// Keys: Get<T> and Add<T> use the queue of exactly T (not of a base or derived class); a
// declaration serves T when its template's class is exactly T, else when it is a T. A copy is
// handed out once per taking: one given back twice is queued once, a copy that died while
// waiting is skipped. Not a registry of live objects: a copy that is out belongs to its user.
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Quillmere/QMObjectPooler/ObjectPoolsSO.h"
#include "Quillmere/QMObjectPooler/Pool.h"
#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/timing/Routine.h"

namespace Quillmere::QMObjectPooler {

class ObjectPooler : public QMHelpers::Base::Singleton<ObjectPooler> {
 public:
  using Queue = std::deque<engine::Ref<PoolingBehaviour<>>>;

  // The pool declaration assets, read in list order; set by the scene. Initialize writes the
  // parents it creates into the declarations, so an asset is shared, not copied.
  std::vector<std::shared_ptr<ObjectPoolsSO>> PoolsCollection;
  // The waiting copies, one queue per class of a declared template (its exact run-time class).
  // Empty until Initialize.
  std::unordered_map<std::type_index, Queue> PoolDictionary;

  // Set by the first Initialize, before anything else, so that one that fails part-way is not
  // retried.
  bool IsInitialized() const { return _isInitialized; }
  // Builds the pools; a second call does nothing. A declaration that cannot be built (its
  // template has no pooled component, or a class already has a pool) is logged as an error and
  // left out; the others are built.
  void Initialize();

  // Takes the copy that has waited longest out of T's queue (or clones the template when the queue
  // is empty), activates it where it waits, moves it under `parent` (nullptr: the top level),
  // sets local position (0, 0, 0) and scale (1, 1, 1) and runs OnGetFromPool. worldPositionStays
  // so decides only the rotation. nullptr when T has no queue; with a warning when there is no
  // pooler or it is not initialised.
  template <typename T>
  static T* Get(engine::Transform* parent = nullptr, bool worldPositionStays = false);
  // Gives poolObject back to T's queue (T, not its run-time class, chooses the queue): runs
  // OnAddToPool, deactivates it and moves it under the pool's parent keeping its world placement.
  // Nothing for nullptr or a destroyed object; a warning when there is no pooler, or when the
  // object already waits in a pool. Without a queue for T (or before Initialize, with a warning)
  // it runs OnAddToPool and destroys the object.
  template <typename T>
  static void Add(T* poolObject);
  template <typename T>
  static void Add(const engine::Ref<T>& poolObject) {
    Add<T>(poolObject.Get());
  }
  // A routine, not started: the caller runs it on a component of its own. After `time` seconds
  // of game time it gives the object back, unless the object has meanwhile been given back and
  // taken out again; warns if there is no pooler then.
  template <typename T>
  static engine::Routine Add(T* poolObject, float time);

 private:
  using IsA = bool (*)(const PoolingBehaviour<>*);
  template <typename T>
  static bool Is(const PoolingBehaviour<>* p) {
    return dynamic_cast<const T*>(p) != nullptr;
  }

  // The registered pooler, or nullptr after the warning.
  static ObjectPooler* Live();
  // The declaration that serves `type`: the first whose template is exactly of it, else the first
  // whose template is one. Throws "There is no {full name} in pool" when none does (the assets
  // were changed after Initialize).
  Pool& GetPool(const std::type_info& type, IsA isA);
  template <typename T>
  T* GetFromPool();
  // The longest-waiting live copy of the queue of `type`, or a new clone when it is empty;
  // nullptr without a queue.
  PoolingBehaviour<>* Take(const std::type_info& type, IsA isA);
  static void Activate(PoolingBehaviour<>* copy);
  static void Place(PoolingBehaviour<>* copy, engine::Transform* parent, bool worldPositionStays);
  static void AddAs(PoolingBehaviour<>* poolObject, const std::type_info& type, IsA isA);
  static engine::Routine AddLater(engine::Ref<PoolingBehaviour<>> poolObject, std::uint64_t takeCount, float time,
                                  const std::type_info* type, IsA isA);
  void Build(Pool& pool, PoolingBehaviour<>& templ);

  bool _isInitialized = false;
};

template <typename T>
T* ObjectPooler::Get(engine::Transform* parent, bool worldPositionStays) {
  static_assert(std::is_base_of_v<PoolingBehaviour<>, T>, "Get<T> needs a PoolingBehaviour class");
  ObjectPooler* pooler = Live();
  if (!pooler) return nullptr;
  T* copy = pooler->GetFromPool<T>();
  if (copy) Place(copy, parent, worldPositionStays);
  return copy;
}

template <typename T>
T* ObjectPooler::GetFromPool() {
  T* copy = dynamic_cast<T*>(Take(typeid(T), &Is<T>));
  if (copy) Activate(copy);
  return copy;
}

template <typename T>
void ObjectPooler::Add(T* poolObject) {
  static_assert(std::is_base_of_v<PoolingBehaviour<>, T>, "Add<T> needs a PoolingBehaviour class");
  AddAs(poolObject, typeid(T), &Is<T>);
}

template <typename T>
engine::Routine ObjectPooler::Add(T* poolObject, float time) {
  static_assert(std::is_base_of_v<PoolingBehaviour<>, T>, "Add<T> needs a PoolingBehaviour class");
  return AddLater(engine::Ref<PoolingBehaviour<>>(poolObject), poolObject ? poolObject->TakeCount() : 0, time,
                  &typeid(T), &Is<T>);
}

// The generic operations of PoolingBehaviour<T>, here where the pooler is complete.
template <typename T>
void PoolingBehaviour<T>::AddToPool() {
  static_assert(std::is_base_of_v<PoolingBehaviour<T>, T>, "a pooled class derives from PoolingBehaviour<itself>");
  ObjectPooler::Add<T>(dynamic_cast<T*>(this));
}

template <typename T>
T* PoolingBehaviour<T>::GetFromPool(engine::Transform* parent) {
  return ObjectPooler::Get<T>(parent, false);
}

}  // namespace Quillmere::QMObjectPooler
