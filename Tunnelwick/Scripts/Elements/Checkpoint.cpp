#include "Tunnelwick/Scripts/Elements/Checkpoint.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::Elements {
void Checkpoint::SetComplete(bool) {}
}  // namespace Tunnelwick::Elements
