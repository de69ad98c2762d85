#include "Tunnelwick/Scripts/SpriteTarget.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick {
void SpriteTarget::GoToTarget(engine::Vector3, std::function<void()>) {}
}  // namespace Tunnelwick
