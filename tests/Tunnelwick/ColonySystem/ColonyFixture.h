#pragma once
// Headless colonies for the colony tests: the game's ant and colony templates (without the parts
// a case leaves out), and helpers to place ants by hand.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/AntAnimatorHandler.h"
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "app/ColonyTemplates.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Prefab.h"
#include "support/EngineFixture.h"

namespace colony_test {

using Tunnelwick::ColonySystem::Ant;
using Tunnelwick::ColonySystem::AntAnimatorHandler;
using Tunnelwick::ColonySystem::Colony;
using Tunnelwick::ColonySystem::ColonyPowerIndicator;

// The ant tests work out their expected numbers from these defaults, for example full speed as 2
// and one radius as 0.5 units, so changing a default changes those results too.
struct AntTuning {
  float maxSpeed = 2.0f;
  float seekForce = 4.0f;
  float seekRadius = 0.5f;
  float avoidForce = 3.0f;
  float avoidRadius = 0.5f;
  float attackRadius = 0.5f;
  bool isBoss = false;
  bool animated = true;    // an animator handler with the ant's controller
  bool walkEffect = true;  // a walk particle effect on a child
  engine::Prefab deathEffect{};
  bool collider = false;  // a small solid box, to touch trigger areas
};

struct ColonySetup {
  std::string name = "colony";
  engine::Vector3 position{};
  // Zero, so that a test which counts ants or strength sees only what it added itself.
  int initialAntCount = 0;
  int antLimit = 10;
  int powerIndicateLimit = 3;
};

// The game's own ant, with the parts the tuning asks for.
inline engine::Prefab AntPrefab(AntTuning tuning = {}, std::string name = "Ant") {
  return Tunnelwick::App::AntPrefab({.name = std::move(name),
                                     .maxSpeed = tuning.maxSpeed,
                                     .seekForce = tuning.seekForce,
                                     .seekRadius = tuning.seekRadius,
                                     .avoidForce = tuning.avoidForce,
                                     .avoidRadius = tuning.avoidRadius,
                                     .attackRadius = tuning.attackRadius,
                                     .isBoss = tuning.isBoss,
                                     .controller = tuning.animated ? Tunnelwick::App::AntController() : nullptr,
                                     .deathEffect = tuning.deathEffect,
                                     .colliderSize = tuning.collider ? 0.2f : 0.0f,
                                     .walkEffect = tuning.walkEffect});
}

// The game's colony set-up on `T`, the base colony or a subclass a test uses.
template <typename T = Colony>
engine::Prefab ColonyPrefab(ColonySetup setup, engine::Prefab ant) {
  return engine::Prefab(setup.name, [setup, ant] {
    auto* go = engine::GameObject::Create(setup.name);
    Tunnelwick::App::SetUpColony(go->AddComponent<T>(),
                                 {.initialAntCount = setup.initialAntCount,
                                  .antLimit = setup.antLimit,
                                  .powerIndicateLimit = setup.powerIndicateLimit},
                                 ant);
    return go;
  });
}

// Names a table's case after its `name` field, for the case names of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

class ColonyFixture : public testing_support::EngineFixture {
 protected:
  template <typename T = Colony>
  T* MakeColony(ColonySetup setup = {}, AntTuning tuning = {}) {
    engine::GameObject* go = engine::Instantiate(ColonyPrefab<T>(setup, AntPrefab(tuning)), setup.position);
    return go->GetComponent<T>();
  }

  // The colony's ants in iteration order.
  static std::vector<Ant*> AntsOf(const Colony* colony) {
    // A snapshot: a test may remove ants from the colony while looping over the result. The raw
    // pointers go stale once the ants are destroyed, so keep a Ref to look at one after later
    // frames.
    std::vector<Ant*> out;
    for (const auto& r : colony->Ants().items()) out.push_back(r.Get());
    return out;
  }

  // Writes the position only; the ant keeps the velocity it had.
  static void Place(Ant* ant, engine::Vector2 at) { ant->transform()->SetPosition(at); }
  static engine::Vector2 PositionOf(const Ant* ant) { return ant->transform()->position(); }

  static void MakeEnemies(Colony* a, Colony* b) {
    // A target entry works one way, so hostility on both sides takes two.
    a->AddTarget(b);
    b->AddTarget(a);
  }

  static std::string LabelText(const Colony* colony) { return colony->PowerIndicator()->power->text(); }
  static bool LabelShown(const Colony* colony) { return colony->PowerIndicator()->gameObject()->activeSelf(); }
};

}  // namespace colony_test
