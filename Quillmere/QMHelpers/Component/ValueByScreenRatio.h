#pragma once
// Hands one of four values to a scene-wired event by the screen's shape, its pixel width over
// height: wide above 0.6, normal above 0.545, long above 0.4, longest at 0.4 or less (a ratio on
// a threshold takes the lower band). At its start and in the late step of every frame in which
// the pixel size changed; it keeps its own record of the size and does not use the screen
// manager.
#include "engine/scene/Behaviour.h"
#include "engine/ui/UIEvent.h"

namespace Quillmere::QMHelpers::Component {

// The thresholds, as floats: the ratio is a float, and a double 0.6 would put 0.6f in the wide band.
class ScreenRatio {
 public:
  static constexpr float Wide = 0.6f;
  static constexpr float Normal = 0.545f;
  static constexpr float Long = 0.4f;
};

class ValueByScreenRatio : public engine::Behaviour {
 public:
  // Set in the scene.
  float wideValue = 0.0f;
  float normalValue = 0.0f;
  float longValue = 0.0f;
  float longestValue = 0.0f;
  // Wired in the scene; receives the chosen value.
  engine::UIEvent<float> ratioChangeEvent;

  // The pixel size last seen and its ratio.
  int width = 0;
  int height = 0;
  float ratio = 0.0f;

  // Re-reads the pixel size and emits. A screen of no height changes nothing.
  void UpdateScreenRatio();

 protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace Quillmere::QMHelpers::Component
