/*
 * Turns one parsed entry of a wave into a scene object. The table at the end ties a list name and
 * its number ranges to a builder; the reader stores numbers in the row's order, and the builder
 * takes them back by position, so the two must change together. Builders set up the look, the
 * trigger and the component, and all but the gate's also enter that component in one of the wave's
 * lists.
 */
#include "app/LevelElements.h"

#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/Elements/Food.h"
#include "Tunnelwick/Scripts/Elements/Multiply.h"
#include "Tunnelwick/Scripts/Elements/Rock.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "app/DataLimits.h"
#include "app/SortingOrders.h"
#include "engine/scene/GameObject.h"

namespace Tunnelwick::App {
namespace {

using engine::GameObject;
using L = DataLimits;

// `foodReward` and `collectEffect` are templates shared by all food through `parts`; only the
// value differs from one piece to the next.
GameObject* BuildFood(const ElementDef& def, const ElementParts& parts, Level::Wave& wave) {
  const ElementValues& e = parts.values;
  GameObject* go = GameObject::Create("Food");
  AddSprite(go, e.food, e.sortingOrder);
  AddTrigger(go, {e.foodSize, e.foodSize});
  auto* food = go->AddComponent<Elements::Food>();
  food->value = def.numbers[0];
  food->foodReward = parts.foodReward;
  food->collectEffect = parts.foodEffect;
  wave.foods.push_back(food);
  return go;
}

// The wave is unnamed because no list of it holds gates; the parameter stays so that the function
// fits ElementKind::build.
GameObject* BuildGate(const ElementDef& def, const ElementParts& parts, Level::Wave&) {
  const ElementValues& e = parts.values;
  GameObject* go = GameObject::Create("Gate");
  AddSprite(go, e.gate, e.sortingOrder);
  AddTrigger(go, {e.gateWidth, e.gateHeight});
  auto* gate = go->AddComponent<Elements::Multiply>();
  gate->multiplier = def.numbers[0];
  GameObject* label = GameObject::Create("Label", go->transform());
  // The gate's text is twice the size of the number on a rock.
  gate->multiplierText = AddLabel(label, e.labelSize * 2.0f, engine::Color::white(), kLabelOrder);
  return go;
}

// A rock gives gold when mined; an obstacle only costs the colony its power.
GameObject* BuildRock(const ElementParts& parts, Level::Wave& wave, bool obstacle, int power, int gold) {
  const ElementValues& e = parts.values;
  GameObject* go = GameObject::Create(obstacle ? "Obstacle" : "Rock");
  AddSprite(go, obstacle ? e.obstacle : e.rock, e.sortingOrder);
  AddTrigger(go, {e.rockSize, e.rockSize});
  auto* rock = go->AddComponent<Elements::Rock>();
  rock->power = power;
  rock->gold = gold;
  rock->isObstacle = obstacle;
  rock->goldReward = parts.goldReward;
  rock->mineEffect = obstacle ? parts.obstacleEffect : parts.rockEffect;
  GameObject* frame = GameObject::Create("LabelFrame", go->transform());
  // Local to the rock, so the frame hangs 0.62 units below its centre and moves with it. The
  // number is in turn a child of the frame.
  frame->transform()->SetLocalPosition({0.0f, -0.62f, 0.0f});
  // One order below the text, so the frame is drawn behind the number.
  AddSprite(frame, e.labelFrame, kLabelOrder - 1);
  GameObject* label = GameObject::Create("Power", frame->transform());
  rock->powerText = AddLabel(label, e.labelSize, engine::Color::white(), kLabelOrder);
  wave.rocks.push_back(rock);
  return go;
}

// The factory in `parts` makes the whole colony, so only its registration is left. It must be set
// before an enemy is built: calling an empty std::function throws.
GameObject* BuildEnemy(const ElementDef& def, const ElementParts& parts, Level::Wave& wave) {
  GameObject* go = parts.enemy(def.numbers[0]);
  wave.enemies.push_back(go->GetComponent<ColonySystem::EnemyColony>());
  return go;
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid.
// ElementDef::kind is an index into this table, which makes the row order part of the data's
// meaning while the program runs.
const std::vector<ElementKind>& ElementKinds() {
  static const std::vector<ElementKind> kinds{
      {"foods", L::kElements, {{"value", 1, L::kValue}}, BuildFood},
      {"gates", L::kElements, {{"multiplier", 1, L::kMultiplier}}, BuildGate},
      {"rocks",
       L::kElements,
       {{"power", 1, L::kValue}, {"gold", 0, L::kValue}},
       [](const ElementDef& d, const ElementParts& p, Level::Wave& w) {
         // Follows the row above: numbers[0] is `power`, numbers[1] is `gold`, which may be 0.
         return BuildRock(p, w, false, d.numbers[0], d.numbers[1]);
       }},
      {"obstacles",
       L::kElements,
       {{"power", 1, L::kValue}},
       [](const ElementDef& d, const ElementParts& p, Level::Wave& w) {
         // An obstacle's row names no gold, so numbers has one entry and the gold is a fixed 0.
         return BuildRock(p, w, true, d.numbers[0], 0);
       }},
      {"enemies", L::kEnemies, {{"ants", 1, L::kAnts}}, BuildEnemy},
  };
  return kinds;
}

}  // namespace Tunnelwick::App
