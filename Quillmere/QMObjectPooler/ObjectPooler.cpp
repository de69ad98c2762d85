#include "Quillmere/QMObjectPooler/ObjectPooler.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/timing/YieldInstruction.h"

namespace Quillmere::QMObjectPooler {
namespace {

constexpr const char* kNoInstance = "There is no Instance of ObjectPooler";

void WarnNotInitialized() {
  engine::Log::Warning("ObjectPooler is not initialized: call Initialize before the first Get or Add");
}

PoolingBehaviour<>* PooledComponentOf(const Pool& pool) {
  return pool.poolBehaviour.TemplateComponent<PoolingBehaviour<>>();
}

// A component marked for destruction can still be reached through its pointer, so a null test
// alone is not enough.
bool Gone(const PoolingBehaviour<>* p) { return !p || p->IsMarkedForDestroy(); }

}  // namespace

ObjectPooler* ObjectPooler::Live() {
  ObjectPooler* pooler = Instance();
  if (!pooler) engine::Log::Warning(kNoInstance);
  return pooler;
}

void ObjectPooler::Initialize() {
  if (_isInitialized) return;
  // Set before the pools are built, so a clone that calls Initialize while it wakes returns at
  // once instead of clearing the dictionary under the running loop.
  _isInitialized = true;
  PoolDictionary.clear();
  for (std::size_t a = 0; a < PoolsCollection.size(); ++a) {
    std::shared_ptr<ObjectPoolsSO> asset = PoolsCollection[a];  // kept alive while its clones wake
    if (!asset) {
      engine::Log::Error("ObjectPooler: PoolsCollection[" + std::to_string(a) + "] is empty; its pools are not built");
      continue;
    }
    for (Pool& pool : *asset) {
      PoolingBehaviour<>* templ = PooledComponentOf(pool);
      if (!templ) {
        engine::Log::Error("ObjectPooler: the template '" + pool.poolBehaviour.name() +
                           "' carries no PoolingBehaviour; its pool is not built");
        continue;
      }
      Build(pool, *templ);
    }
  }
}

void ObjectPooler::Build(Pool& pool, PoolingBehaviour<>& templ) {
  const std::type_info& type = typeid(templ);
  if (PoolDictionary.contains(std::type_index(type))) {
    engine::Log::Error("ObjectPooler: " + engine::FullTypeName(type) + " already has a pool; the declaration of '" +
                       pool.poolBehaviour.name() + "' is not built");
    return;
  }
  // Filled locally and entered in the dictionary last: until then Take for this type returns null
  // and AddAs destroys the copy it is given.
  Queue queue;
  if (!pool.parent) {
    engine::GameObject* parent = engine::GameObject::Create(engine::ShortTypeName(type) + " Pool");
    parent->transform()->SetParent(transform(), true);
    pool.parent = parent;
  }
  for (int i = 0; i < pool.initCount; ++i) {
    engine::GameObject* clone = engine::Instantiate(pool.poolBehaviour, pool.parent->transform(), true);
    clone->SetActive(false);
    if (auto* copy = clone->GetComponent<PoolingBehaviour<>>(); !Gone(copy)) {
      copy->_inPool = true;
      queue.push_back(copy);
    }
  }
  PoolDictionary.emplace(std::type_index(type), std::move(queue));
}

// An exact type match wins over a template that is merely a kind of the type, wherever it stands.
// If B derives from A and the pools list B, then A, a request for A gets A's pool; without a pool
// for A it gets B's. Throws when neither exists.
Pool& ObjectPooler::GetPool(const std::type_info& type, IsA isA) {
  Pool* firstKind = nullptr;
  for (const std::shared_ptr<ObjectPoolsSO>& asset : PoolsCollection) {
    if (!asset) continue;
    for (Pool& pool : *asset) {
      const PoolingBehaviour<>* templ = PooledComponentOf(pool);
      if (!templ) continue;
      if (typeid(*templ) == type) return pool;
      if (!firstKind && isA(templ)) firstKind = &pool;
    }
  }
  if (firstKind) return *firstKind;
  throw std::logic_error("There is no " + engine::FullTypeName(type) + " in pool");
}

PoolingBehaviour<>* ObjectPooler::Take(const std::type_info& type, IsA isA) {
  if (!_isInitialized) {
    WarnNotInitialized();
    return nullptr;
  }
  auto found = PoolDictionary.find(std::type_index(type));
  if (found == PoolDictionary.end()) return nullptr;
  Queue& queue = found->second;
  while (!queue.empty()) {
    engine::Ref<PoolingBehaviour<>> copy = std::move(queue.front());
    queue.pop_front();
    if (Gone(copy.Get())) continue;  // died while it waited
    copy->_inPool = false;
    // Makes a delayed return that was started for an earlier use see a different number and leave
    // this copy alone.
    ++copy->_takeCount;
    return copy.Get();
  }
  // The queue's size is no limit: with initCount 2 a third Take clones a new copy, and once all
  // three are returned under this type the queue holds three.
  engine::GameObject* clone = engine::Instantiate(GetPool(type, isA).poolBehaviour);
  return clone->GetComponent<PoolingBehaviour<>>();
}

void ObjectPooler::Activate(PoolingBehaviour<>* copy) { copy->gameObject()->SetActive(true); }

void ObjectPooler::Place(PoolingBehaviour<>* copy, engine::Transform* parent, bool worldPositionStays) {
  engine::Transform* t = copy->transform();
  t->SetParent(parent, worldPositionStays);
  // Local values are relative to the parent, so they are reset after SetParent; OnGetFromPool
  // comes last and sees the copy already placed.
  t->SetLocalPosition({0.0f, 0.0f, 0.0f});
  t->SetLocalScale({1.0f, 1.0f, 1.0f});
  copy->OnGetFromPool();
}

void ObjectPooler::AddAs(PoolingBehaviour<>* poolObject, const std::type_info& type, IsA isA) {
  if (Gone(poolObject)) return;
  ObjectPooler* pooler = Live();
  if (!pooler) return;
  if (poolObject->_inPool) {
    engine::Log::Warning("ObjectPooler: " + poolObject->gameObject()->name() +
                         " is already waiting in its pool; this second Add is ignored");
    return;
  }
  if (!pooler->_isInitialized) WarnNotInitialized();
  poolObject->OnAddToPool();
  auto found =
      pooler->_isInitialized ? pooler->PoolDictionary.find(std::type_index(type)) : pooler->PoolDictionary.end();
  if (found == pooler->PoolDictionary.end()) {
    engine::Destroy(poolObject->gameObject());
    return;
  }
  found->second.push_back(poolObject);
  poolObject->_inPool = true;
  poolObject->gameObject()->SetActive(false);
  engine::Ref<engine::GameObject> parent = pooler->GetPool(type, isA).parent;
  poolObject->transform()->SetParent(parent ? parent->transform() : nullptr, true);
}

engine::Routine ObjectPooler::AddLater(engine::Ref<PoolingBehaviour<>> poolObject, std::uint64_t takeCount, float time,
                                       const std::type_info* type, IsA isA) {
  co_yield engine::WaitForSeconds(time);
  if (!Live()) co_return;
  // Given back and taken out again meanwhile: the new user's copy is not this routine's to return.
  if (poolObject && poolObject->TakeCount() != takeCount) co_return;
  // A copy destroyed during the wait arrives here as null and AddAs returns at once. One that was
  // returned but not taken again has the same count, and AddAs ignores it with a warning.
  AddAs(poolObject.Get(), *type, isA);
}

}  // namespace Quillmere::QMObjectPooler
