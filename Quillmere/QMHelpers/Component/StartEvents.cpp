/*
 * Forwards the component's start step to the listeners of `onStart`.
 */
#include "Quillmere/QMHelpers/Component/StartEvents.h"

namespace Quillmere::QMHelpers::Component {

void StartEvents::Start() { onStart(); }

}  // namespace Quillmere::QMHelpers::Component
