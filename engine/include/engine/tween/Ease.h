#pragma once
// Easing functions of the common set: progress t in 0..1 to an eased share, 0 at 0 and 1 at 1.
// The Back eases overshoot by 1.70158: InBack first draws back below 0, then accelerates into 1.
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InBack, OutBack };

float Evaluate(Ease ease, float t);

}  // namespace engine
