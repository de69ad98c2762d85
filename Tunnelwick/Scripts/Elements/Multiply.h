#pragma once
// A gate: the first player-ant contact multiplies the visible ants of that ant's colony by
// `multiplier`, once. The gate stays in the level. Every contact is logged by name.
#include "engine/physics/Collider2D.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Tunnelwick::Elements {

class Multiply : public engine::Behaviour {
 public:
  int multiplier = 2;
  engine::Ref<engine::TextMesh> multiplierText;
  bool isUsed = false;

 protected:
  // The label shows "x{multiplier}".
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace Tunnelwick::Elements
