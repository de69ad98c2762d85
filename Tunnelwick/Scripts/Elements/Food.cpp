#include "Tunnelwick/Scripts/Elements/Food.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::Elements {
void Food::Eat() {}
void Food::OnTriggerEnter2D(engine::Collider2D*) {}
}  // namespace Tunnelwick::Elements
