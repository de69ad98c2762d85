#include "Tunnelwick/Scripts/ColonySystem/WayDrawer.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::ColonySystem {
void WayDrawer::TryAddPoint(engine::Vector2) {}
void WayDrawer::AddPoint(engine::Vector2) {}
void WayDrawer::RemovePointsByCondition(const std::function<bool(engine::Vector2)>&) {}
void WayDrawer::Start() {}
}  // namespace Tunnelwick::ColonySystem
