#pragma once
// The ant and the colony as the game's templates build them. The scene builds its colonies with
// these, and so do the colony tests and the swarm benchmark, so that they run the game's own ants.
// A part left out (no sprite, no controller, no collider, no walk effect) is not built.
#include <memory>
#include <string>

#include "app/PrefabParts.h"
#include "engine/core/Color.h"
#include "engine/scene/Prefab.h"

namespace engine {
class AnimatorController;
class GameObject;
}  // namespace engine

namespace Tunnelwick::ColonySystem {
class Colony;
}

namespace Tunnelwick::App {

// The ants' physics layer. It ignores itself: ants keep apart in the swarm step, and a pair of
// ants is never a contact, so a moving ant queries only the layers it can touch.
inline constexpr int kAntLayer = 8;

struct AntParts {
  std::string name = "Ant";
  float maxSpeed = 2.0f, seekForce = 4.0f, seekRadius = 0.5f, avoidForce = 3.0f, avoidRadius = 0.5f,
        attackRadius = 0.5f;
  bool isBoss = false;
  int layer = 0;
  SpritePtr sprite{};                                      // drawn at kAntOrder, a boss's ant one higher
  std::shared_ptr<engine::AnimatorController> controller;  // with an animator and its handler
  engine::Prefab deathEffect{};
  float colliderSize = 0.0f;  // side of a solid box that touches trigger areas
  bool walkEffect = true;     // dust on a child, played while the ant walks
  SpritePtr dust{};
  engine::Color dustColor = engine::Color::white();
};

// Walk, and a short attack that swells the ant; the handler sets "SpeedPercentage". One per
// template, so that nothing a controller records (its warnings) outlives the template.
std::shared_ptr<engine::AnimatorController> AntController();

engine::GameObject* BuildAnt(const AntParts& parts);
engine::Prefab AntPrefab(AntParts parts);

struct ColonyParts {
  int initialAntCount = 0, antLimit = 10, powerIndicateLimit = 3;
  float speed = 1.0f, attackRadius = 1.0f;
  float labelSize = 0.5f;  // world units of a line
  engine::Color labelColor = engine::Color::white();
  float labelOutlineWidth = 0.0f;  // world units; none by default
  engine::Color labelOutlineColor = engine::Color::black();
};

// Gives `colony` its numbers, the ant it spawns and its power label, on a child.
void SetUpColony(ColonySystem::Colony* colony, const ColonyParts& parts, engine::Prefab ant);

}  // namespace Tunnelwick::App
