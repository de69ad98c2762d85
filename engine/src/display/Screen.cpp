/*
 * Forwards static queries to the Display of the current engine, which is looked up again on each
 * call, so the answers follow whichever engine is current.
 */
#include "engine/display/Screen.h"

#include "engine/Engine.h"

namespace engine {
namespace {

const Display& Current() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Screen needs a running engine");
  return e->Get<Display>();
}

}  // namespace

int Screen::width() { return Current().width(); }
int Screen::height() { return Current().height(); }
Rect Screen::safeArea() { return Current().safeArea(); }
ScreenOrientation Screen::orientation() { return Current().orientation(); }
bool Screen::isMobilePlatform() { return Current().isMobilePlatform(); }

}  // namespace engine
