#include "app/GamePrefabs.h"

#include <string>
#include <utility>

#include "Quillmere/QMHelpers/Component/DestroyAfterSeconds.h"
#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/AntAnimatorHandler.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Elements/Checkpoint.h"
#include "Tunnelwick/Scripts/Elements/Food.h"
#include "Tunnelwick/Scripts/Elements/Multiply.h"
#include "Tunnelwick/Scripts/Elements/Rock.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "Tunnelwick/Scripts/SpriteTarget.h"
#include "app/SortingOrders.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

namespace Tunnelwick::App {
namespace {

using engine::GameObject;
using engine::Prefab;
using engine::Vector2;
using engine::Vector3;

// A reference pixel of the HUD in world units: the canvas matches the camera's fixed height.
constexpr float kCanvasUnit = 0.01f;

// Sparks of `sprite` flying out from the object: `count` alive at once over `lifetime` seconds.
engine::ParticleSystem* AddParticles(GameObject* go, const SpritePtr& sprite, engine::Color color, int count,
                                     float lifetime, float speed, float size, int order) {
  auto* particles = go->AddComponent<engine::ParticleSystem>();
  particles->SetParticleCount(count);
  particles->SetStartLifetime(lifetime);
  particles->SetStartSpeed(speed);
  particles->SetStartSize(size);
  particles->SetStartColor(color);
  particles->SetSprite(sprite);
  particles->SetSortingOrder(order);
  return particles;
}

engine::TextMesh* AddLabel(GameObject* go, float size, engine::Color color, int order) {
  auto* text = go->AddComponent<engine::TextMesh>();
  text->SetFontSize(size);
  text->SetColor(color);
  text->SetSortingOrder(order);
  return text;
}

void AddTrigger(GameObject* go, Vector2 size) {
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(true);
}

// Walk, and a short attack that swells the ant; the handler sets "SpeedPercentage".
std::shared_ptr<engine::AnimatorController> AntController() {
  auto controller = std::make_shared<engine::AnimatorController>("Ant");
  controller->AddFloat("SpeedPercentage");
  controller->AddTrigger("Attack");
  engine::AnimationClip attack{"Attack", 0.2f, false, {}};
  engine::AnimationCurve swell;
  swell.AddKey(0.0f, 1.0f);
  swell.AddKey(0.08f, 1.3f);
  swell.AddKey(0.2f, 1.0f);
  attack.curves.push_back({"", engine::AnimatedProperty::Scale, swell});
  int walk = controller->AddState("Walk");
  int strike = controller->AddState("Attack", std::make_shared<engine::AnimationClip>(std::move(attack)));
  controller->AddCondition(controller->AddTransition(walk, strike), engine::AnimatorConditionMode::If, "Attack");
  controller->AddTransition(strike, walk).hasExitTime = true;
  return controller;
}

void SetColony(ColonySystem::Colony* colony, const ColonyValues& v, int ants, Prefab ant) {
  colony->SetInitialAntCount(ants);
  colony->SetAntLimit(v.antLimit);
  colony->SetPowerIndicateLimit(v.powerIndicateLimit);
  colony->SetSpeed(v.speed);
  colony->SetAttackRadius(v.attackRadius);
  colony->SetAntReference(std::move(ant));
  GameObject* label = GameObject::Create("Power", colony->transform());
  auto* indicator = label->AddComponent<ColonySystem::ColonyPowerIndicator>();
  indicator->power = AddLabel(label, v.labelSize, v.labelColor, kLabelOrder);
  colony->SetPowerIndicator(indicator);
}

GameObject* BuildEnemy(const EnemyValues& v, int ants, const Prefab& ant, const std::string& label) {
  GameObject* go = GameObject::Create(label);
  auto* colony = go->AddComponent<ColonySystem::EnemyColony>();
  colony->seekForce = v.seekForce;
  colony->noticeRadius = v.noticeRadius;
  SetColony(colony, v.colony, ants, ant);
  return go;
}

}  // namespace

engine::SpriteRenderer* AddSprite(engine::GameObject* go, const SpritePtr& sprite, int order) {
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(order);
  return renderer;
}

GamePrefabs::GamePrefabs(std::shared_ptr<const SceneData> data) : _data(std::move(data)) {
  const SceneData& d = *_data;
  const ElementValues& e = d.elements;
  _foodEffect = Burst(e.foodEffect, 8, 2.0f, 0.18f);
  _rockEffect = Burst(e.rockEffect, 12, 3.0f, 0.22f);
  _obstacleEffect = Burst(e.obstacleEffect, 12, 3.0f, 0.22f);
  _foodReward = Reward(e.foodReward, "FoodReward");
  _goldReward = Reward(e.goldReward, "GoldReward");

  Prefab ant = Ant(d.player.colony.ant, false, "PlayerAnt");
  PlayerValues player = d.player;
  _playerColony = Prefab("PlayerColony", [player, ant] {
    GameObject* go = GameObject::Create("PlayerColony");
    // Moved by the joystick, never by gravity or a velocity of its own.
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetGravityScale(0.0f);
    auto* colony = go->AddComponent<ColonySystem::PlayerColony>();
    colony->SetPhysicsBody(body);
    colony->screenEdgeOffset = player.screenEdgeOffset;
    SetColony(colony, player.colony, player.colony.initialAntCount, ant);
    return go;
  });

  SpritePtr line = e.checkpoint, alert = e.alert;
  int order = e.sortingOrder - 1;  // under the level's elements
  _checkpoint = Prefab("Checkpoint", [line, alert, order] {
    GameObject* go = GameObject::Create("Checkpoint");
    AddSprite(go, line, order);
    GameObject* icon = GameObject::Create("Alert", go->transform());
    icon->transform()->SetLocalPosition({-4.4f, 0.5f, 0.0f});
    go->AddComponent<Elements::Checkpoint>()->alertIcon = AddSprite(icon, alert, kLabelOrder);
    return go;
  });
}

Prefab GamePrefabs::Burst(engine::Color color, int count, float speed, float size) const {
  SpritePtr spark = _data->elements.spark;
  return Prefab("Burst", [spark, color, count, speed, size] {
    GameObject* go = GameObject::Create("Burst");
    auto* particles = AddParticles(go, spark, color, count, 0.45f, speed, size, kEffectOrder);
    particles->SetLoop(false);
    particles->SetDuration(0.2f);
    go->AddComponent<Quillmere::QMHelpers::Component::DestroyAfterSeconds>()->duration = 0.8f;
    return go;
  });
}

Prefab GamePrefabs::Reward(const FlightValues& flight, const char* name) const {
  // The flight sets the sprite's local scale under the HUD (a share of the icon there), so the
  // picture is made in reference pixels and the world copy starts at the size it will have.
  auto sprite = std::make_shared<engine::Sprite>(*flight.sprite);
  sprite->pixelsPerUnit = 1.0f;
  std::string label = name;
  return Prefab(label, [label, sprite = SpritePtr(sprite), flight] {
    GameObject* go = GameObject::Create(label);
    go->transform()->SetLocalScale(Vector3::one() * (flight.hudScale * kCanvasUnit));
    AddSprite(go, sprite, kRewardOrder);
    auto* target = go->AddComponent<SpriteTarget>();
    target->durationToTarget = flight.duration;
    target->delayToTarget = flight.delay;
    target->hudScale = flight.hudScale;
    return go;
  });
}

Prefab GamePrefabs::Ant(const AntValues& v, bool isBoss, const char* name) const {
  std::shared_ptr<engine::AnimatorController> controller = AntController();
  Prefab death = Burst(v.deathColor, 6, 1.5f, 0.14f);
  SpritePtr dust = _data->elements.spark;
  std::string label = name;
  return Prefab(label, [v, isBoss, label, controller, death, dust] {
    GameObject* go = GameObject::Create(label);
    go->SetLayer(kAntLayer);
    AddSprite(go, v.sprite, kAntOrder + (isBoss ? 1 : 0));
    auto* ant = go->AddComponent<ColonySystem::Ant>();
    ant->maxSpeed = v.maxSpeed;
    ant->seekForce = v.seekForce;
    ant->seekRadius = v.seekRadius;
    ant->avoidForce = v.avoidForce;
    ant->avoidRadius = v.avoidRadius;
    ant->attackRadius = v.attackRadius;
    ant->isBoss = isBoss;
    ant->deathEffect = death;
    go->AddComponent<engine::BoxCollider2D>()->SetSize({v.colliderSize, v.colliderSize});
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    auto* handler = go->AddComponent<ColonySystem::AntAnimatorHandler>();
    handler->animator = animator;
    ant->animatorHandler = handler;
    GameObject* trail = GameObject::Create("Dust", go->transform());
    auto* particles = AddParticles(trail, dust, v.dustColor, 3, 0.3f, 0.3f, 0.08f, kAntOrder - 1);
    particles->SetPlayOnAwake(false);
    ant->walkEffect = particles;
    return go;
  });
}

Prefab GamePrefabs::Enemy(const EnemyValues& v, int ants, bool isBoss) const {
  Prefab ant = Ant(v.colony.ant, isBoss, isBoss ? "BossAnt" : "EnemyAnt");
  std::string label = isBoss ? "Boss" : "EnemyColony";
  return Prefab(label, [v, ants, ant, label] { return BuildEnemy(v, ants, ant, label); });
}

Prefab GamePrefabs::Wave(const WaveDef& def) const {
  const SceneData& d = *_data;
  const ElementValues e = d.elements;
  // Built in place, not cloned: a template's inspected instance must not start live colonies.
  EnemyValues enemy = d.enemy;
  Prefab enemyAnt = Ant(enemy.colony.ant, false, "EnemyAnt");
  Prefab foodReward = _foodReward, goldReward = _goldReward;
  Prefab foodEffect = _foodEffect, rockEffect = _rockEffect, obstacleEffect = _obstacleEffect;
  return Prefab(def.name, [def, e, enemy, enemyAnt, foodReward, goldReward, foodEffect, rockEffect, obstacleEffect] {
    GameObject* root = GameObject::Create("Wave " + def.name);
    auto* wave = root->AddComponent<Level::Wave>();
    wave->StartY = def.startY;
    wave->EndY = def.endY;
    auto place = [root](GameObject* go, Vector2 at) {
      go->transform()->SetParent(root->transform(), false);
      go->transform()->SetLocalPosition({at.x, at.y, 0.0f});
    };
    for (const WaveDef::Food& f : def.foods) {
      GameObject* go = GameObject::Create("Food");
      AddSprite(go, e.food, e.sortingOrder);
      AddTrigger(go, {e.foodSize, e.foodSize});
      auto* food = go->AddComponent<Elements::Food>();
      food->value = f.value;
      food->foodReward = foodReward;
      food->collectEffect = foodEffect;
      place(go, f.at);
      wave->foods.push_back(food);
    }
    for (const WaveDef::Gate& g : def.gates) {
      GameObject* go = GameObject::Create("Gate");
      AddSprite(go, e.gate, e.sortingOrder);
      AddTrigger(go, {e.gateWidth, e.gateHeight});
      auto* gate = go->AddComponent<Elements::Multiply>();
      gate->multiplier = g.multiplier;
      GameObject* label = GameObject::Create("Label", go->transform());
      gate->multiplierText = AddLabel(label, e.labelSize * 2.0f, engine::Color::white(), kLabelOrder);
      place(go, g.at);
    }
    for (const WaveDef::Rock& r : def.rocks) {
      GameObject* go = GameObject::Create(r.obstacle ? "Obstacle" : "Rock");
      AddSprite(go, r.obstacle ? e.obstacle : e.rock, e.sortingOrder);
      AddTrigger(go, {e.rockSize, e.rockSize});
      auto* rock = go->AddComponent<Elements::Rock>();
      rock->power = r.power;
      rock->gold = r.gold;
      rock->isObstacle = r.obstacle;
      rock->goldReward = goldReward;
      rock->mineEffect = r.obstacle ? obstacleEffect : rockEffect;
      GameObject* frame = GameObject::Create("LabelFrame", go->transform());
      frame->transform()->SetLocalPosition({0.0f, -0.62f, 0.0f});
      AddSprite(frame, e.labelFrame, kLabelOrder - 1);
      GameObject* label = GameObject::Create("Power", frame->transform());
      rock->powerText = AddLabel(label, e.labelSize, engine::Color::white(), kLabelOrder);
      place(go, r.at);
      wave->rocks.push_back(rock);
    }
    for (const WaveDef::Enemy& en : def.enemies) {
      GameObject* go = BuildEnemy(enemy, en.ants, enemyAnt, "EnemyColony");
      place(go, en.at);
      wave->enemies.push_back(go->GetComponent<ColonySystem::EnemyColony>());
    }
    return root;
  });
}

Level::Stage GamePrefabs::MakeStage(const StageDef& def) const {
  Level::Stage stage;
  for (const WaveDef& wave : def.waves) stage.Waves.push_back(Wave(wave));
  stage.Boss = Enemy(_data->boss, def.bossAnts, true);
  return stage;
}

}  // namespace Tunnelwick::App
