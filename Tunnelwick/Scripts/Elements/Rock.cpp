#include "Tunnelwick/Scripts/Elements/Rock.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::Elements {
void Rock::SetPowerText() {}
void Rock::TakeDamage() {}
void Rock::Mine() {}
void Rock::Start() {}
void Rock::OnTriggerEnter2D(engine::Collider2D*) {}
}  // namespace Tunnelwick::Elements
