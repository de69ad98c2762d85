/*
 * Schedules the destruction once, at start, so a duration changed after that has no effect.
 */
#include "Quillmere/QMHelpers/Component/DestroyAfterSeconds.h"

#include "engine/scene/Objects.h"

namespace Quillmere::QMHelpers::Component {

void DestroyAfterSeconds::Start() {
  if (duration > 0.0f) engine::Destroy(gameObject(), duration);
  else engine::Destroy(gameObject());
}

}  // namespace Quillmere::QMHelpers::Component
