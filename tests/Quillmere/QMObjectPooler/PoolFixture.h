#pragma once
// Pooled sample classes with known names, and a fixture that builds a pooler over their templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Quillmere/QMObjectPooler/ObjectPooler.h"
#include "Quillmere/QMObjectPooler/ObjectPoolsSO.h"
#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/scene/Prefab.h"
#include "support/EngineFixture.h"

namespace PoolSamples {

using Journal = std::vector<std::string>;

// Notes each call it gets as "<object name>.<step>".
class Coin : public Quillmere::QMObjectPooler::PoolingBehaviour<Coin> {
 public:
  explicit Coin(Journal* journal = nullptr) : _journal(journal) {}
  void OnGetFromPool() override { Note("OnGetFromPool"); }
  void OnAddToPool() override { Note("OnAddToPool"); }
  // The parent the object hung under when its enable step ran.
  engine::Transform* parentAtEnable = nullptr;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override {
    parentAtEnable = transform()->parent();
    Note("OnEnable");
  }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }

 private:
  void Note(const char* step) {
    if (_journal) _journal->push_back(gameObject()->name() + "." + step);
  }
  Journal* _journal;
};

// Derived from a pooled class: AddToPool() gives it back to Coin's queue.
class GoldCoin : public Coin {
 public:
  using Coin::Coin;
};

class Gem : public Quillmere::QMObjectPooler::PoolingBehaviour<Gem> {};

}  // namespace PoolSamples

namespace testing_support {

class PoolFixture : public EngineFixture {
 protected:
  using ObjectPooler = Quillmere::QMObjectPooler::ObjectPooler;
  using ObjectPoolsSO = Quillmere::QMObjectPooler::ObjectPoolsSO;
  using Pool = Quillmere::QMObjectPooler::Pool;
  using Journal = PoolSamples::Journal;

  // A template of one object named `name` carrying a T, at the given world placement.
  template <typename T>
  engine::Prefab Template(const std::string& name, engine::Vector3 position = {}, float rotation = 0.0f) {
    return engine::Prefab(name, [this, name, position, rotation] {
      auto* go = engine::GameObject::Create(name);
      go->transform()->SetPosition(position);
      go->transform()->SetRotation(rotation);
      if constexpr (std::is_constructible_v<T, PoolSamples::Journal*>) go->AddComponent<T>(&journal);
      else go->AddComponent<T>();
      return go;
    });
  }

  // A pooler on its own object over one asset of `pools`; initialised unless asked not to.
  ObjectPooler* MakePooler(std::vector<Pool> pools, bool initialize = true) {
    auto* go = engine::GameObject::Create("pooler");
    pooler = go->AddComponent<ObjectPooler>();
    asset = std::make_shared<ObjectPoolsSO>(std::move(pools));
    pooler->PoolsCollection.push_back(asset);
    if (initialize) pooler->Initialize();
    return pooler;
  }

  template <typename T>
  const ObjectPooler::Queue& QueueOf() const {
    return pooler->PoolDictionary.at(typeid(T));
  }
  template <typename T>
  std::size_t Waiting() const {
    return QueueOf<T>().size();
  }
  // Steps of the journal that start with `name.`, without that prefix.
  Journal Steps(const std::string& name) const {
    Journal out;
    for (const auto& e : journal)
      if (e.rfind(name + ".", 0) == 0) out.push_back(e.substr(name.size() + 1));
    return out;
  }

  Journal journal;
  ObjectPooler* pooler = nullptr;
  std::shared_ptr<ObjectPoolsSO> asset;
};

}  // namespace testing_support
