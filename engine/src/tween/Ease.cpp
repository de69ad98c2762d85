/*
 * Maps linear progress to eased progress. The curves run from 0 at t = 0 to 1 at t = 1, and t is
 * not clamped here, so callers keep it in that range.
 */
#include "engine/tween/Ease.h"

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;

}  // namespace

float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    // Dips below 0 first: t = 0.5 gives about -0.088. OutBack mirrors it, with about 1.088.
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
  }
  return t;
}

}  // namespace engine
