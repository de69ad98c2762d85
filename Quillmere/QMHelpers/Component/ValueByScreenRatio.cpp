/*
 * Picks a value by aspect ratio and emits it, at the start and whenever LateUpdate finds a size
 * other than the stored one.
 */
#include "Quillmere/QMHelpers/Component/ValueByScreenRatio.h"

#include "engine/display/Screen.h"

namespace Quillmere::QMHelpers::Component {

void ValueByScreenRatio::UpdateScreenRatio() {
  int w = engine::Screen::width(), h = engine::Screen::height();
  // Leaves before anything is stored, so later frames still compare against the last usable size.
  if (h == 0) return;
  width = w;
  height = h;
  ratio = static_cast<float>(width) / static_cast<float>(height);
  // 1080 x 1920 is 0.5625 and takes the normal value; 1080 x 2400 is 0.45 and takes the long one.
  float value = ratio > ScreenRatio::Wide     ? wideValue
                : ratio > ScreenRatio::Normal ? normalValue
                : ratio > ScreenRatio::Long   ? longValue
                                              : longestValue;
  ratioChangeEvent.Invoke(value);
}

void ValueByScreenRatio::Start() { UpdateScreenRatio(); }

void ValueByScreenRatio::LateUpdate() {
  if (engine::Screen::width() != width || engine::Screen::height() != height) UpdateScreenRatio();
}

}  // namespace Quillmere::QMHelpers::Component
