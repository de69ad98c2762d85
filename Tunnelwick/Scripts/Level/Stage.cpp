#include "Tunnelwick/Scripts/Level/Stage.h"

#include "Quillmere/QMHelpers/Extensions/ListExtensions.h"

namespace Tunnelwick::Level {
namespace {

// Draws of a slot that may still be refused for repeating the slot before; the next one is kept.
constexpr int kRedraws = 99;

}  // namespace

std::vector<engine::Prefab> Stage::GetShuffledWaves(int len) const {
  using Quillmere::QMHelpers::Extensions::ListExtensions;
  std::vector<engine::Prefab> result;
  for (int slot = 0; slot < len; ++slot) {
    int draws = 0;
    for (;;) {
      engine::Prefab pick = ListExtensions::PickRandom(Waves);
      // The bound keeps a stage of one template from drawing for ever.
      if (result.empty() || draws >= kRedraws || !(pick == result.back())) {
        result.push_back(std::move(pick));
        break;
      }
      ++draws;
    }
  }
  return result;
}

}  // namespace Tunnelwick::Level
