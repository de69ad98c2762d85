/*
 * Gives static access to the running engine's clock. The engine is looked up on each call, so no
 * reference outlives it, and calls without a current engine fail the assertion.
 */
#include "engine/timing/Time.h"

#include "engine/Engine.h"
#include "timing/Clock.h"

namespace engine {
namespace {

detail::Clock& Clock() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Time needs a running engine");
  return e->clock();
}

}  // namespace

float Time::deltaTime() { return Clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime(); }
float Time::timeScale() { return Clock().timeScale(); }
void Time::SetTimeScale(float scale) { Clock().SetTimeScale(scale); }
// Narrowed only on reading; the sum stays in double. Near 100000 s neighbouring floats are about
// 0.008 s apart.
float Time::time() { return static_cast<float>(Clock().time()); }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime()); }
unsigned long long Time::frameCount() { return Clock().frameCount(); }
double Time::realtimeSinceStartup() { return Clock().Realtime(); }
float Time::maximumDeltaTime() { return Clock().maximumDeltaTime(); }

}  // namespace engine
