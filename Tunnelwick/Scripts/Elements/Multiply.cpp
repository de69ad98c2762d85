#include "Tunnelwick/Scripts/Elements/Multiply.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::Elements {
void Multiply::Start() {}
void Multiply::OnTriggerEnter2D(engine::Collider2D*) {}
}  // namespace Tunnelwick::Elements
