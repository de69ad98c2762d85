/*
 * Turns plain part descriptions into game objects: ants with their optional sprite, collider,
 * animation and dust, and colonies with their numbers and power label. AntPrefab wraps BuildAnt so
 * that ants can be made later from stored parts, and SetUpColony hands such a prefab to the
 * colony. The animator controller is made separately and passed in through the parts, so ants
 * built from the same parts share it.
 */
#include "app/ColonyTemplates.h"

#include <utility>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/AntAnimatorHandler.h"
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "app/SortingOrders.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Tunnelwick::App {

std::shared_ptr<engine::AnimatorController> AntController() {
  auto controller = std::make_shared<engine::AnimatorController>("Ant");
  controller->AddFloat("SpeedPercentage");
  controller->AddTrigger("Attack");
  engine::AnimationClip attack{"Attack", 0.2f, false, {}};
  engine::AnimationCurve swell;
  swell.AddKey(0.0f, 1.0f);
  swell.AddKey(0.08f, 1.3f);
  // The swell peaks at 1.3 after 0.08 seconds and is back at 1.0 at 0.2, the clip's own length.
  // Change the two together, or the ant would leave the attack at a size other than its normal
  // one.
  swell.AddKey(0.2f, 1.0f);
  attack.curves.push_back({"", engine::AnimatedProperty::Scale, swell});
  int walk = controller->AddState("Walk");
  int strike = controller->AddState("Attack", std::make_shared<engine::AnimationClip>(std::move(attack)));
  // The "Attack" trigger leads into the strike; the way back has no condition and waits for the
  // exit time, so nobody has to signal the end of an attack.
  controller->AddCondition(controller->AddTransition(walk, strike), engine::AnimatorConditionMode::If, "Attack");
  controller->AddTransition(strike, walk).hasExitTime = true;
  return controller;
}

engine::GameObject* BuildAnt(const AntParts& p) {
  engine::GameObject* go = engine::GameObject::Create(p.name);
  // The parts default to layer 0; a caller that wants ants to ignore each other has to set
  // kAntLayer itself.
  go->SetLayer(p.layer);
  if (p.sprite) AddSprite(go, p.sprite, kAntOrder + (p.isBoss ? 1 : 0));
  auto* ant = go->AddComponent<ColonySystem::Ant>();
  ant->maxSpeed = p.maxSpeed;
  ant->seekForce = p.seekForce;
  ant->seekRadius = p.seekRadius;
  ant->avoidForce = p.avoidForce;
  ant->avoidRadius = p.avoidRadius;
  ant->attackRadius = p.attackRadius;
  ant->isBoss = p.isBoss;
  ant->deathEffect = p.deathEffect;
  if (p.colliderSize > 0.0f) go->AddComponent<engine::BoxCollider2D>()->SetSize({p.colliderSize, p.colliderSize});
  // Without a controller the ant gets neither animator nor handler, and its animatorHandler is not
  // set here.
  if (p.controller) {
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(p.controller);
    auto* handler = go->AddComponent<ColonySystem::AntAnimatorHandler>();
    handler->animator = animator;
    ant->animatorHandler = handler;
  }
  if (p.walkEffect) {
    engine::GameObject* trail = engine::GameObject::Create("Dust", go->transform());
    auto* particles = AddParticles(trail, p.dust, p.dustColor, 3, 0.3f, 0.3f, 0.08f, kAntOrder - 1);
    // The dust must not start by itself, since it is meant to play while the ant walks; the ant
    // receives the effect to control it.
    particles->SetPlayOnAwake(false);
    ant->walkEffect = particles;
  }
  return go;
}

engine::Prefab AntPrefab(AntParts parts) {
  // Copied out first: the parts are moved into the lambda within the same call, and the order in
  // which arguments are evaluated is not fixed, so reading parts.name there could find it already
  // emptied. The lambda keeps the parts, with their shared sprites and controller, for as long as
  // it lives.
  std::string name = parts.name;
  return engine::Prefab(name, [parts = std::move(parts)] { return BuildAnt(parts); });
}

void SetUpColony(ColonySystem::Colony* colony, const ColonyParts& p, engine::Prefab ant) {
  colony->SetInitialAntCount(p.initialAntCount);
  colony->SetAntLimit(p.antLimit);
  colony->SetPowerIndicateLimit(p.powerIndicateLimit);
  colony->SetSpeed(p.speed);
  colony->SetAttackRadius(p.attackRadius);
  colony->SetAntReference(std::move(ant));
  engine::GameObject* label = engine::GameObject::Create("Power", colony->transform());
  auto* indicator = label->AddComponent<ColonySystem::ColonyPowerIndicator>();
  indicator->power = AddLabel(label, p.labelSize, p.labelColor, kLabelOrder);
  indicator->power->SetOutlineWidth(p.labelOutlineWidth);
  indicator->power->SetOutlineColor(p.labelOutlineColor);
  // Handed over last, when the indicator already has its label and outline.
  colony->SetPowerIndicator(indicator);
}

}  // namespace Tunnelwick::App
