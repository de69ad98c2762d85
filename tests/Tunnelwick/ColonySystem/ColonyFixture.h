/*
 * MakeColony is the way in: it turns an AntTuning into an ant prefab, puts that into a colony
 * prefab built from a ColonySetup, instantiates the result at the setup's position and returns the
 * colony component. Each call builds new prefabs, so two colonies in one test can have different
 * ants and share no animator controller. The colony spawns the ants; a test then reads them with
 * AntsOf and moves them with Place. Ants of two colonies find each other only once targets are
 * set, which MakeEnemies does in both directions.
 */
#pragma once
// Headless colonies for the colony tests: ant and colony templates built in code, as the game's
// templates are, and helpers to place ants by hand.
#include <memory>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/AntAnimatorHandler.h"
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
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

// One per template, so that nothing a controller records (its warnings) outlives a test.
inline std::shared_ptr<engine::AnimatorController> AntController() {
  auto c = std::make_shared<engine::AnimatorController>("Ant");
  c->AddFloat("SpeedPercentage");
  c->AddTrigger("Attack");
  int walk = c->AddState("Walk");
  int attack = c->AddState("Attack", std::make_shared<engine::AnimationClip>(engine::AnimationClip{"attack", 0.2f, false, {}}));
  // The trigger leads from Walk to Attack. The way back has no condition and relies on its exit
  // time, so the attack state ends without a second trigger.
  c->AddCondition(c->AddTransition(walk, attack), engine::AnimatorConditionMode::If, "Attack");
  auto& back = c->AddTransition(attack, walk);
  back.hasExitTime = true;
  return c;
}

inline engine::Prefab AntPrefab(AntTuning tuning = {}, std::string name = "Ant") {
  // Built once outside the lambda and captured, so ants cloned from one prefab share it, while
  // separate AntPrefab calls get separate controllers.
  std::shared_ptr<engine::AnimatorController> controller = tuning.animated ? AntController() : nullptr;
  return engine::Prefab(name, [tuning, name, controller] {
    auto* go = engine::GameObject::Create(name);
    auto* ant = go->AddComponent<Ant>();
    ant->maxSpeed = tuning.maxSpeed;
    ant->seekForce = tuning.seekForce;
    ant->seekRadius = tuning.seekRadius;
    ant->avoidForce = tuning.avoidForce;
    ant->avoidRadius = tuning.avoidRadius;
    ant->attackRadius = tuning.attackRadius;
    ant->isBoss = tuning.isBoss;
    ant->deathEffect = tuning.deathEffect;
    if (tuning.animated) {
      auto* animator = go->AddComponent<engine::Animator>();
      animator->SetRuntimeAnimatorController(controller);
      auto* handler = go->AddComponent<AntAnimatorHandler>();
      handler->animator = animator;
      ant->animatorHandler = handler;
    }
    if (tuning.collider) go->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
    if (tuning.walkEffect) {
      auto* dust = engine::GameObject::Create("Walk", go->transform());
      auto* particles = dust->AddComponent<engine::ParticleSystem>();
      // Off at the start, so that a playing effect in a test means the ant's own movement started
      // it.
      particles->SetPlayOnAwake(false);
      ant->walkEffect = particles;
    }
    return go;
  });
}

// The base colony; `T` lets a test use a subclass.
template <typename T = Colony>
engine::Prefab ColonyPrefab(ColonySetup setup, engine::Prefab ant) {
  // Both arguments are captured by value because the lambda can run after this function has
  // returned.
  return engine::Prefab(setup.name, [setup, ant] {
    auto* go = engine::GameObject::Create(setup.name);
    auto* colony = go->AddComponent<T>();
    colony->SetInitialAntCount(setup.initialAntCount);
    colony->SetAntLimit(setup.antLimit);
    colony->SetPowerIndicateLimit(setup.powerIndicateLimit);
    colony->SetAntReference(ant);
    auto* label = engine::GameObject::Create("Power", go->transform());
    auto* indicator = label->AddComponent<ColonyPowerIndicator>();
    indicator->power = label->AddComponent<engine::TextMesh>();
    colony->SetPowerIndicator(indicator);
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
