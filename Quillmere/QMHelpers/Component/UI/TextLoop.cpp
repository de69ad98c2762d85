/*
 * Start shows the first text without waiting, then LateUpdate advances the index each time the
 * elapsed time reaches `duration`.
 */
#include "Quillmere/QMHelpers/Component/UI/TextLoop.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"
#include "engine/ui/Text.h"

namespace Quillmere::QMHelpers::Component::UI {

void TextLoop::Start() {
  if (HasTexts()) Show();
}

void TextLoop::LateUpdate() {
  _elapsedTime += engine::Time::deltaTime();
  if (_elapsedTime < duration) return;
  _elapsedTime = 0.0f;
  if (!HasTexts()) return;
  // HasTexts has ruled out a modulo by zero. Three texts run 0, 1, 2, 0, and an index left too
  // high by a shortened list is brought back into range.
  _index = (_index + 1) % static_cast<int>(texts.size());
  Show();
}

bool TextLoop::HasTexts() {
  if (!texts.empty()) return true;
  if (!_warned) engine::Log::Warning("TextLoop " + gameObject()->name() + " has no texts to show.");
  _warned = true;
  return false;
}

void TextLoop::Show() {
  if (label) label->SetText(prefix + texts[static_cast<std::size_t>(_index)] + postfix);
}

}  // namespace Quillmere::QMHelpers::Component::UI
