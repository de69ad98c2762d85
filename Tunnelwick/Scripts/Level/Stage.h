#pragma once
// One stage of the level: its wave templates and its boss colony's template. A tuning data asset,
// read-only at run time. The tutorial stage's waves are played in list order; the saved wave index
// is an index into Waves.
#include <vector>

#include "engine/scene/Prefab.h"

namespace Tunnelwick::Level {

class Stage {
 public:
  // Wave templates, each with a Wave on its root.
  std::vector<engine::Prefab> Waves;
  // An EnemyColony template, cloned once the stage's last wave is placed.
  engine::Prefab Boss;

  // `len` templates drawn at random from Waves; a slot redraws up to 99 times while it repeats the
  // slot before it, and takes the 100th draw as it comes. Throws std::out_of_range when Waves is
  // empty and len > 0.
  std::vector<engine::Prefab> GetShuffledWaves(int len) const;
};

}  // namespace Tunnelwick::Level
