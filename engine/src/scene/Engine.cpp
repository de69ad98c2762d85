/*
 * Drives one engine: it builds the clock, queues and registries, steps them in a fixed order on
 * each Tick and tears them down at the end. Tick takes turns between the installed systems, the
 * behaviours, the routines and the task queue, then sweeps destroyed objects and runs scene loads.
 * g_current stays set for the engine's life and is how the free functions at the end reach it.
 * What a system's step or hook throws is logged, so one failing system does not keep the others
 * from their turn.
 */
#include "engine/Engine.h"

#include <exception>
#include <string>

#include "core/LogException.h"
#include "engine/core/Log.h"
#include "scene/ObjectRegistry.h"
#include "scene/SceneRegistry.h"
#include "timing/Clock.h"
#include "timing/RoutineScheduler.h"
#include "timing/TaskQueue.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// Gives each phase its own bit in a byte: a phase with value 2 becomes 1 << 2 = 4.
std::uint8_t Bit(Phase phase) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(phase)); }

// A system's hook; what it throws is logged and the other systems still hear.
template <typename F>
void CallHook(const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    detail::LogException(hook, std::current_exception());
  }
}

}  // namespace

Engine::Engine(EngineConfig config) : _config(config) {
  ENGINE_ASSERT(g_current == nullptr, "only one engine may run at a time");
  g_current = this;
  // The clock comes first because the task queue and the routine scheduler are built with a
  // reference to it.
  _clock = std::make_unique<detail::Clock>(_config);
  _tasks = std::make_unique<detail::TaskQueue>(*_clock);
  _routines = std::make_unique<detail::RoutineScheduler>(*_clock);
  _objects = std::make_unique<detail::ObjectRegistry>(*this);
  _scenes = std::make_unique<detail::SceneRegistry>(*this);
}

// Scenes shut down while the routine scheduler still exists, because marking a behaviour for
// destroy stops its routines there. g_current is cleared last, so code run by the hooks can still
// reach the engine.
Engine::~Engine() {
  _tasks->BeginShutdown();
  _scenes->Shutdown();
  _routines->Shutdown();
  _tasks->Shutdown();
  // Systems go last and newest first: every object they served is gone.
  for (auto it = _systems.rbegin(); it != _systems.rend(); ++it)
    CallHook("shutdown hook", [&] { it->system->OnShutdown(); });
  while (!_systems.empty()) _systems.pop_back();
  _locals.clear();
  g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

void* Engine::FindLocal(std::type_index type) const {
  for (const LocalSlot& slot : _locals)
    if (slot.type == type) return slot.value.get();
  return nullptr;
}

void Engine::Tick(float unscaledDelta) {
  ENGINE_ASSERT(!_inFrame, "Tick called inside a frame");
  _inFrame = true;
  _clock->Advance(unscaledDelta);
  _tasks->BeginFrame();

  RunSystems(Phase::Input);
  // Pending starts run between the stages, so that a behaviour enabled by one stage gets its Start
  // before the next stage. No such pass follows LateUpdate: what is enabled there waits for the
  // next Tick.
  RunPendingStarts();
  RunSystems(Phase::Physics);
  RunPendingStarts();
  RunSystems(Phase::UIEvents);
  RunPendingStarts();
  _objects->CallBehaviours(detail::ObjectRegistry::Step::Update);
  RunPendingStarts();
  _routines->ResumeDue();
  RunPendingStarts();
  _tasks->Drain();
  RunPendingStarts();
  RunSystems(Phase::Animation);
  RunPendingStarts();
  _objects->CallBehaviours(detail::ObjectRegistry::Step::LateUpdate);
  RunSystems(Phase::UIRender);
  // Sweeping before the scene loads means that objects destroyed in this frame are gone when a
  // scene builder runs.
  _objects->DestroySweep();
  try {
    // _inFrame is still true here, so a load requested by a builder is queued for the end of the
    // next frame instead of nesting in this one.
    _scenes->ProcessPendingLoads();
  } catch (...) {
    // A scene builder that throws leaves what it built; the frame still ends.
    detail::LogException("scene load", std::current_exception());
  }
  RunSystems(Phase::EndOfFrame);
  _inFrame = false;
}

void Engine::InstallSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  ENGINE_ASSERT(system != nullptr, "Install of no system");
  ENGINE_ASSERT(FindSystem(type) == nullptr, std::string("a ") + type.name() + " is already installed");
  // StepsIn is asked once, at install; from then on RunSystems tests only this mask, so a later
  // change in the answer has no effect.
  std::uint8_t phases = 0;
  for (Phase p : {Phase::Input, Phase::Physics, Phase::UIEvents, Phase::Animation, Phase::UIRender, Phase::EndOfFrame})
    if (system->StepsIn(p)) phases |= Bit(p);
  system->_engine = this;
  _systems.push_back({type, std::move(system), phases});
}

EngineSystem* Engine::FindSystem(std::type_index type) const {
  for (auto& slot : _systems)
    if (slot.type == type) return slot.system.get();
  return nullptr;
}

void Engine::RunSystems(Phase phase) {
  // Systems are installed before the frames begin and never removed, so the list is stable.
  for (std::size_t i = 0; i < _systems.size(); ++i) {
    SystemSlot& slot = _systems[i];
    if (!(slot.phases & Bit(phase))) continue;
    try {
      slot.system->Step(phase);
    } catch (...) {
      detail::LogException(std::string("engine system ") + slot.type.name(), std::current_exception());
    }
  }
}

void Engine::NotifySceneUnload(Scene& scene) {
  // Systems hear of scenes in install order, unlike the shutdown hooks, which run newest first.
  for (auto& slot : _systems) CallHook("scene unload hook", [&] { slot.system->OnSceneUnload(scene); });
}

void Engine::NotifySceneLoaded(Scene& scene) {
  for (auto& slot : _systems) CallHook("scene loaded hook", [&] { slot.system->OnSceneLoaded(scene); });
}

void Engine::RunPendingStarts() { _objects->RunPendingStarts(); }

void Engine::SendTriggerEnter(GameObject* target, Collider2D* other) { _objects->SendTriggerEnter(target, other); }

void Engine::Post(std::coroutine_handle<> h) { _tasks->Post(h); }
void Engine::Post(std::function<void()> fn) { _tasks->Post(std::move(fn)); }

std::size_t Engine::liveRoutineCount() const { return _routines->liveCount(); }

namespace detail {

void RegisterOwnerlessFrame(std::coroutine_handle<> h) {
  if (g_current) g_current->tasks().RegisterOwnerless(h);
}

void UnregisterOwnerlessFrame(std::coroutine_handle<> h) {
  if (g_current) g_current->tasks().UnregisterOwnerless(h);
}

// Also true when no engine exists, since there is then no task queue to ask.
bool FramesAreBeingFreed() { return !g_current || g_current->tasks().shuttingDown(); }

void LogTaskException(std::exception_ptr error) { LogException("asynchronous task", error); }

Component* FindObjectOfType(bool (*matches)(Component*), const std::type_info& type, bool includeInactive) {
  Engine* e = g_current;
  return e ? e->objects().FindObjectOfType(matches, type, includeInactive) : nullptr;
}

}  // namespace detail

}  // namespace engine
