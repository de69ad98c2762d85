#include "Tunnelwick/Scripts/Level/Stage.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::Level {
std::vector<engine::Prefab> Stage::GetShuffledWaves(int) const { return {}; }
}  // namespace Tunnelwick::Level
