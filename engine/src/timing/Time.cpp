#include "engine/timing/Time.h"

#include "engine/Engine.h"

namespace engine {
namespace {

Engine& Current() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Time needs a running engine");
  return *e;
}

}  // namespace

float Time::deltaTime() { return Current()._time.deltaTime; }
float Time::unscaledDeltaTime() { return Current()._time.unscaledDeltaTime; }
float Time::timeScale() { return Current()._time.timeScale; }
void Time::SetTimeScale(float scale) { Current()._time.timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::time() { return Current()._time.time; }
float Time::unscaledTime() { return Current()._time.unscaledTime; }
unsigned long long Time::frameCount() { return Current()._time.frameCount; }
double Time::realtimeSinceStartup() { return Current().Realtime(); }
float Time::maximumDeltaTime() { return Current()._config.maximumDeltaTime; }

}  // namespace engine
