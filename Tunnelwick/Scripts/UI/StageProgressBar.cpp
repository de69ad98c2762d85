#include "Tunnelwick/Scripts/UI/StageProgressBar.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::UI {
void StageProgressBar::Initialize(int) {}
void StageProgressBar::UpdateProgress(float) {}
void StageProgressBar::CheckCheckpoints() {}
}  // namespace Tunnelwick::UI
