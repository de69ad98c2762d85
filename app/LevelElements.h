#pragma once
// The level elements a wave holds, as one table of kinds: the list of a wave in a level file that
// a kind is read from, the numbers each entry of it carries beside its place `at`, and how its
// object is built. A new element is a row of the table and its component.
#include <cstddef>
#include <functional>
#include <vector>

#include "app/PrefabParts.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Prefab.h"

namespace engine {
class GameObject;
}

namespace Tunnelwick::Level {
class Wave;
}

namespace Tunnelwick::App {

struct FlightValues {
  SpritePtr sprite;
  float duration, delay;
  float hudScale;  // the scale the flight gives the sprite in the HUD, which the world copy starts at
};

// The scene file's `elements`: how every wave's elements look.
struct ElementValues {
  SpritePtr food, gate, rock, obstacle, labelFrame, checkpoint, alert, spark;
  float foodSize, gateWidth, gateHeight, rockSize;  // trigger boxes, world units
  float labelSize;
  FlightValues foodReward, goldReward;
  engine::Color foodEffect, rockEffect, obstacleEffect;
  int sortingOrder;
};

// One entry of a wave's list: its kind (a row of ElementKinds()), its place in the wave's local
// space and its numbers, in the order the kind names them.
struct ElementDef {
  std::size_t kind;
  engine::Vector2 at;
  std::vector<int> numbers;
};

// What the builders share: the elements' look and the templates the elements spawn.
struct ElementParts {
  ElementValues values;
  engine::Prefab foodReward, goldReward, foodEffect, rockEffect, obstacleEffect;
  std::function<engine::GameObject*(int ants)> enemy;  // an enemy colony of that strength, built in place
};

struct ElementKind {
  struct Number {
    const char* field;
    int least, most;  // inclusive
  };
  const char* list;  // the wave's field
  std::size_t most;  // entries of one wave
  std::vector<Number> numbers;
  // Builds the element at the origin and gives it to the wave; the wave places it.
  engine::GameObject* (*build)(const ElementDef& def, const ElementParts& parts, Level::Wave& wave);
};

// In the order a wave reads and builds them.
const std::vector<ElementKind>& ElementKinds();

}  // namespace Tunnelwick::App
