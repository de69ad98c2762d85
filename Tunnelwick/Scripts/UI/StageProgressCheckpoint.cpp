#include "Tunnelwick/Scripts/UI/StageProgressCheckpoint.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::UI {
engine::RectTransform* StageProgressCheckpoint::UIRect() const { return nullptr; }
void StageProgressCheckpoint::SetComplete(bool) {}
void StageProgressCheckpoint::SetBoss() {}
void StageProgressCheckpoint::SetActive(bool) {}
}  // namespace Tunnelwick::UI
