#include "Tunnelwick/Scripts/Level/Wave.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::Level {
void Wave::SetDifficulty(float) {}
int Wave::GetPossibleWaveResult(float) const { return 0; }
}  // namespace Tunnelwick::Level
