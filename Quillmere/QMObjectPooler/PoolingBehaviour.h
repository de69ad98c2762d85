#pragma once
// The base of every pooled component. PoolingBehaviour<> is the abstract base that the pools hold;
// PoolingBehaviour<T> is the generic base a pooled class derives from, passing itself
// (class Coin : public PoolingBehaviour<Coin>), which ties its AddToPool() to T's pool.
//
// Including this header gives ObjectPooler too: the generic operations need it, so they are
// defined at the end of ObjectPooler.h.
#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace Quillmere::QMObjectPooler {

class ObjectPooler;

template <typename T = void>
class PoolingBehaviour;

template <>
class PoolingBehaviour<void> : public engine::Behaviour {
 public:
  // Run by Get once the object is active and placed under its user's parent.
  virtual void OnGetFromPool() {}
  // Run by Add before anything else happens to the object.
  virtual void OnAddToPool() {}
  // Gives this object back to its pool.
  virtual void AddToPool() = 0;

  // How often a pool has handed this copy out of its queue (a copy made because the queue was
  // empty is on its first taking, 0). A timed return compares it with the value it saw when it
  // began, and does nothing once the object has been taken out again: that taking is not its own.
  std::uint64_t TakeCount() const { return _takeCount; }

 protected:
  PoolingBehaviour() = default;

 private:
  friend class ObjectPooler;
  std::uint64_t _takeCount = 0;
  bool _inPool = false;  // waiting in a queue, so that it is never queued twice
};

template <typename T>
class PoolingBehaviour : public PoolingBehaviour<> {
 public:
  // ObjectPooler::Add<T>(this object as a T); nothing when it is not a T.
  void AddToPool() override;
  // ObjectPooler::Get<T>(parent, false): a copy from T's pool, or nullptr.
  static T* GetFromPool(engine::Transform* parent = nullptr);

 protected:
  PoolingBehaviour() = default;
};

}  // namespace Quillmere::QMObjectPooler

#include "Quillmere/QMObjectPooler/ObjectPooler.h"
