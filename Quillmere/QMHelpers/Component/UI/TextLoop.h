#pragma once
// Cycles a label through its texts, one every `duration` seconds of game time, each between a
// prefix and a postfix. The time beyond `duration` is dropped at each step, so the cycle drifts
// later by up to a frame each time; with a duration of 0 it advances every frame, also while
// paused. Without texts it warns once and leaves the label alone.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace Quillmere::QMHelpers::Component::UI {

class TextLoop : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> label;
  float duration = 1.0f;  // seconds per text
  std::string prefix;
  std::string postfix;
  std::vector<std::string> texts;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // False (with the one warning) when there is nothing to show.
  bool HasTexts();
  void Show();

  int _index = 0;
  float _elapsedTime = 0.0f;
  bool _warned = false;
};

}  // namespace Quillmere::QMHelpers::Component::UI
