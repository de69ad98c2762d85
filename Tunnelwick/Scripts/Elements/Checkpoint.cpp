/*
 * Drives the marker's alert icon from the checkpoint's completion state.
 */
#include "Tunnelwick/Scripts/Elements/Checkpoint.h"

namespace Tunnelwick::Elements {

void Checkpoint::SetComplete(bool isComplete) { alertIcon->SetEnabled(!isComplete); }

}  // namespace Tunnelwick::Elements
