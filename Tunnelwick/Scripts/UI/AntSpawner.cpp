#include "Tunnelwick/Scripts/UI/AntSpawner.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::UI {
engine::Routine AntSpawner::AutoFeedRoutine() { co_return; }
}  // namespace Tunnelwick::UI
