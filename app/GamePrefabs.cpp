/*
 * Turns the loaded scene values into prefabs, each a name plus a function that assembles a fresh
 * object tree. The constructor makes the pieces that don't depend on a stage: effects, rewards,
 * the player colony and the checkpoint. MakeStage then makes the wave and boss templates for one
 * definition, with the waves reusing the stored effects and rewards. The builder functions capture
 * what they need by value, so a template carries its own settings.
 */
#include "app/GamePrefabs.h"

#include <string>
#include <utility>
#include <vector>

#include "Quillmere/QMHelpers/Component/DestroyAfterSeconds.h"
#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Elements/Checkpoint.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "Tunnelwick/Scripts/SpriteTarget.h"
#include "app/ColonyTemplates.h"
#include "app/LevelElements.h"
#include "app/PrefabParts.h"
#include "app/SortingOrders.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Tunnelwick::App {
namespace {

using engine::GameObject;
using engine::Prefab;
using engine::Vector3;

// A reference pixel of the HUD in world units: the canvas matches the camera's fixed height.
constexpr float kCanvasUnit = 0.01f;

// The ant count is a separate argument because it varies by use: the player's comes from its own
// values, a boss's from the stage definition and a wave colony's from its level element.
ColonyParts ColonyOf(const ColonyValues& v, int ants) {
  return {.initialAntCount = ants,
          .antLimit = v.antLimit,
          .powerIndicateLimit = v.powerIndicateLimit,
          .speed = v.speed,
          .attackRadius = v.attackRadius,
          .labelSize = v.labelSize,
          .labelColor = v.labelColor,
          .labelOutlineWidth = v.labelOutlineWidth,
          .labelOutlineColor = v.labelOutlineColor};
}

// Shared by the Enemy template and the wave elements, so both kinds of colony are assembled the
// same way and differ only in values, ant template and label.
GameObject* BuildEnemy(const EnemyValues& v, int ants, const Prefab& ant, const std::string& label) {
  GameObject* go = GameObject::Create(label);
  auto* colony = go->AddComponent<ColonySystem::EnemyColony>();
  colony->seekForce = v.seekForce;
  colony->noticeRadius = v.noticeRadius;
  SetUpColony(colony, ColonyOf(v.colony, ants), ant);
  return go;
}

}  // namespace

// The parameter is moved into the member, so everything below reads through _data. Effects and
// rewards are set here because Wave copies them into its parts; a wave made earlier would get
// empty ones.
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
    SetUpColony(colony, ColonyOf(player.colony, player.colony.initialAntCount), ant);
    return go;
  });

  SpritePtr line = e.checkpoint, alert = e.alert;
  int order = e.sortingOrder - 1;  // under the level's elements
  _checkpoint = Prefab("Checkpoint", [line, alert, order] {
    GameObject* go = GameObject::Create("Checkpoint");
    AddSprite(go, line, order);
    GameObject* icon = GameObject::Create("Alert", go->transform());
    // Relative to the checkpoint's own origin: 4.4 units left of it and half a unit above, so the
    // icon follows wherever the marker is put.
    icon->transform()->SetLocalPosition({-4.4f, 0.5f, 0.0f});
    go->AddComponent<Elements::Checkpoint>()->alertIcon = AddSprite(icon, alert, kLabelOrder);
    return go;
  });
}

// The emitter runs for 0.2 s without looping and the object goes after 0.8 s, which leaves 0.6 s
// for sparks already in the air.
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
  // Set on a copy, since the sprite in the scene data is shared. At one pixel per unit, a picture
  // 100 pixels wide with a hudScale of 0.5 gets a scale of 0.005 and starts 0.5 world units wide,
  // which is 50 reference pixels.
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

// Player, enemy and boss ants all come from here. Each gets its own death burst in its own colour,
// while the spark sprite serves both that burst and the walking dust.
Prefab GamePrefabs::Ant(const AntValues& v, bool isBoss, const char* name) const {
  return AntPrefab({.name = name,
                    .maxSpeed = v.maxSpeed,
                    .seekForce = v.seekForce,
                    .seekRadius = v.seekRadius,
                    .avoidForce = v.avoidForce,
                    .avoidRadius = v.avoidRadius,
                    .attackRadius = v.attackRadius,
                    .isBoss = isBoss,
                    .layer = kAntLayer,
                    .sprite = v.sprite,
                    .controller = AntController(),
                    .deathEffect = Burst(v.deathColor, 6, 1.5f, 0.14f),
                    .colliderSize = v.colliderSize,
                    .walkEffect = true,
                    .dust = _data->elements.spark,
                    .dustColor = v.dustColor});
}

// The flag changes only the names and the ants' boss mark; size and behaviour come from the values
// and count passed in.
Prefab GamePrefabs::Enemy(const EnemyValues& v, int ants, bool isBoss) const {
  Prefab ant = Ant(v.colony.ant, isBoss, isBoss ? "BossAnt" : "EnemyAnt");
  std::string label = isBoss ? "Boss" : "EnemyColony";
  return Prefab(label, [v, ants, ant, label] { return BuildEnemy(v, ants, ant, label); });
}

Prefab GamePrefabs::Wave(const WaveDef& def) const {
  const SceneData& d = *_data;
  // Built in place, not cloned: a template's inspected instance must not start live colonies.
  EnemyValues enemy = d.enemy;
  Prefab enemyAnt = Ant(enemy.colony.ant, false, "EnemyAnt");
  // The order matters: the two rewards and three effects share one type, so swapping any of them
  // would still compile.
  ElementParts parts{
      d.elements, _foodReward, _goldReward, _foodEffect, _rockEffect, _obstacleEffect, [enemy, enemyAnt](int ants) {
        return BuildEnemy(enemy, ants, enemyAnt, "EnemyColony");
      }};
  return Prefab(def.name, [def, parts] {
    GameObject* root = GameObject::Create("Wave " + def.name);
    auto* wave = root->AddComponent<Level::Wave>();
    // The range is set before the loop because each element builder is handed this wave.
    wave->StartY = def.startY;
    wave->EndY = def.endY;
    const std::vector<ElementKind>& kinds = ElementKinds();
    for (const ElementDef& element : def.elements) {
      // The kind is used directly as an index, so it must lie within the table.
      GameObject* go = kinds[element.kind].build(element, parts, *wave);
      // Parented without keeping the world position, then placed locally: an element at y -3 in a
      // wave whose root is at y -20 ends up at -23.
      go->transform()->SetParent(root->transform(), false);
      go->transform()->SetLocalPosition({element.at.x, element.at.y, 0.0f});
    }
    return root;
  });
}

// Waves keep the definition's order. The boss stands apart from them, and its ant count is the
// only thing about it that varies by stage.
Level::Stage GamePrefabs::MakeStage(const StageDef& def) const {
  Level::Stage stage;
  for (const WaveDef& wave : def.waves) stage.Waves.push_back(Wave(wave));
  stage.Boss = Enemy(_data->boss, def.bossAnts, true);
  return stage;
}

}  // namespace Tunnelwick::App
