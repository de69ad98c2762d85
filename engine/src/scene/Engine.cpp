#include "engine/Engine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/RectTransform.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

void LogException(const std::string& where, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(where + ": " + e.what());
  } catch (...) {
    Log::Error(where + ": unknown exception");
  }
}

// Runs one engine call into game code; an exception is logged and never crosses the frame.
template <typename F>
void Guarded(const Object* target, const char* step, F&& f) {
  try {
    f();
  } catch (...) {
    LogException(std::string(step) + " of " + target->name(), std::current_exception());
  }
}

}  // namespace

Engine::Engine(EngineConfig config) : _config(config) {
  ENGINE_ASSERT(g_current == nullptr, "only one engine may run at a time");
  g_current = this;
  _persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  _persistentScene->_loaded = true;
  _templateScene = std::make_unique<Scene>("Templates", -1);
  _buildScene = _templateScene.get();
  _templateHolder = NewGameObject("Templates", nullptr, false);
  _templateHolder->_activeSelf = false;
  _templateHolder->_activeInHierarchy = false;
  _buildScene = nullptr;
}

Engine::~Engine() {
  _shuttingDown = true;
  // Callbacks first, for every object, so that no destroy step meets a freed neighbour.
  for (auto& scene : _scenes)
    for (auto& root : scene->_roots) MarkForDestroy(root.get());
  for (auto& root : _persistentScene->_roots) MarkForDestroy(root.get());
  for (auto& root : _templateScene->_roots) MarkForDestroy(root.get());
  _delayedDestroys.clear();
  DestroySweep();
  for (auto& scene : _scenes) UnloadScene(scene.get());
  UnloadScene(_persistentScene.get());
  UnloadScene(_templateScene.get());
  _scenes.clear();
  for (auto& state : _routines) StopRoutine(state);
  _routines.clear();
  _mainQueue.clear();
  _nextFrameQueue.clear();
  _timers.clear();
  // Frames still waiting (a fire-and-forget task mid-wait) would leak: free them, with the tasks
  // they await.
  while (!_ownerlessFrames.empty()) {
    void* address = *_ownerlessFrames.begin();
    _ownerlessFrames.erase(_ownerlessFrames.begin());
    std::coroutine_handle<>::from_address(address).destroy();
  }
  g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

double Engine::Realtime() const {
  if (_config.manualClock) return _time.manualRealtime;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _time.start).count();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Tick(float unscaledDelta) {
  ENGINE_ASSERT(!_inFrame, "Tick called inside a frame");
  _inFrame = true;
  float dt = std::clamp(unscaledDelta, 0.0f, _config.maximumDeltaTime);
  _time.unscaledDeltaTime = dt;
  _time.deltaTime = dt * _time.timeScale;
  _time.time += _time.deltaTime;
  _time.unscaledTime += dt;
  _time.frameCount += 1;
  _time.manualRealtime += std::max(0.0f, unscaledDelta);
  for (auto h : _nextFrameQueue) _mainQueue.emplace_back([h] { h.resume(); });
  _nextFrameQueue.clear();

  RunSystems(Phase::Input);
  RunPendingStarts();
  RunSystems(Phase::Physics);
  RunPendingStarts();
  RunSystems(Phase::UIEvents);
  RunPendingStarts();
  CallBehaviours(&Behaviour::Update);
  RunPendingStarts();
  ResumeDueRoutines();
  RunPendingStarts();
  DrainMainThreadQueue();
  RunPendingStarts();
  RunSystems(Phase::Animation);
  RunPendingStarts();
  CallBehaviours(&Behaviour::LateUpdate);
  RunSystems(Phase::UIRender);
  DestroySweep();
  try {
    ProcessPendingLoads();
  } catch (...) {
    // A scene builder that throws leaves what it built; the frame still ends.
    LogException("scene load", std::current_exception());
  }
  RunSystems(Phase::EndOfFrame);
  _inFrame = false;
}

CallbackToken Engine::AddSystem(Phase phase, std::function<void()> step) {
  _systems.push_back({++_lastSystemToken, phase, std::move(step)});
  return _lastSystemToken;
}

void Engine::RemoveSystem(CallbackToken token) {
  std::erase_if(_systems, [token](const SystemEntry& e) { return e.token == token; });
}

void Engine::RunSystems(Phase phase) {
  if (_systems.empty()) return;
  auto snapshot = _systems;
  for (auto& s : snapshot) {
    if (s.phase != phase) continue;
    try {
      s.step();
    } catch (...) {
      LogException("engine system", std::current_exception());
    }
  }
}

bool Engine::Callable(const Behaviour* b) const {
  return !b->_marked && b->_awoken && b->_enabled && b->_gameObject->_activeInHierarchy;
}

void Engine::CallBehaviours(void (Behaviour::*step)()) {
  const char* name = step == &Behaviour::Update ? "Update" : "LateUpdate";
  // Objects created during the loop wait for the next pass; freed slots only appear in the sweep.
  std::vector<Behaviour*> snapshot = _behaviours;
  for (Behaviour* b : snapshot) {
    if (b && b->_started && Callable(b)) Guarded(b->_gameObject, name, [&] { (b->*step)(); });
  }
}

void Engine::RunPendingStarts() {
  while (!_pendingStarts.empty()) {
    std::vector<Behaviour*> batch;
    batch.swap(_pendingStarts);
    for (Behaviour* b : batch) b->_startQueued = false;
    for (Behaviour* b : batch) {
      if (b->_started || !Callable(b)) continue;  // re-queued when enabled again
      b->_started = true;
      Guarded(b->_gameObject, "Start", [&] { b->Start(); });
    }
  }
}

void Engine::SendTriggerEnter(GameObject* target, Collider2D* other) {
  if (!target || target->_marked || !target->_activeInHierarchy) return;
  for (Behaviour* b : BehavioursOf(target))
    if (Callable(b)) Guarded(target, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(other); });
}

void Engine::QueueStart(Behaviour* b) {
  if (b->_started || b->_startQueued) return;
  b->_startQueued = true;
  _pendingStarts.push_back(b);
}

// ---------------------------------------------------------------------------------------------
// Object model

GameObject* Engine::NewGameObject(std::string name, Transform* parent, bool ui) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  std::unique_ptr<Transform> t = ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
  t->_gameObject = go;
  go->_transform = t.get();
  go->_components.push_back(std::move(t));
  if (parent) {
    GameObject* p = parent->_gameObject;
    go->_parent = p;
    go->_scene = p->_scene;
    go->_activeInHierarchy = p->_activeInHierarchy;
    p->_children.push_back(std::move(owned));
  } else {
    go->_scene = _buildScene ? _buildScene : &ActiveScene();
    go->_scene->_roots.push_back(std::move(owned));
  }
  if (_buildDepth > 0) {
    go->_awakeDeferred = true;
    _deferredWake.push_back(go);
  }
  OnComponentAttached(go, go->_transform);
  return go;
}

void Engine::OnComponentAttached(GameObject* go, Component* c) {
  std::type_index type(typeid(*c));
  auto [it, inserted] = _bucketOfType.try_emplace(type, _buckets.size());
  if (inserted) _buckets.emplace_back();
  TypeBucket& bucket = _buckets[it->second];
  c->_typeBucket = it->second;
  c->_typeSlot = bucket.items.size();
  bucket.items.push_back(c);

  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b) return;
  b->_registryIndex = _behaviours.size();
  _behaviours.push_back(b);
  if (go->_awakeDeferred || !go->_activeInHierarchy || go->_marked) return;
  b->_awoken = true;
  Guarded(go, "Awake", [&] { b->Awake(); });
  if (b->_enabled && go->_activeInHierarchy && !b->_marked) CallEnable(b);
}

void Engine::CallEnable(Behaviour* b) {
  if (b->_onEnableCalled) return;
  b->_onEnableCalled = true;
  QueueStart(b);
  Guarded(b->_gameObject, "OnEnable", [&] { b->OnEnable(); });
}

void Engine::CallDisable(Behaviour* b) {
  if (!b->_onEnableCalled) return;
  b->_onEnableCalled = false;
  Guarded(b->_gameObject, "OnDisable", [&] { b->OnDisable(); });
}

std::vector<Behaviour*> Engine::BehavioursOf(const GameObject* go) {
  std::vector<Behaviour*> behaviours;
  for (auto& c : go->_components)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
  return behaviours;
}

void Engine::WakeObject(GameObject* go) {
  // A snapshot: a creation step may add components, which wake on their own.
  for (Behaviour* b : BehavioursOf(go)) {
    if (!go->_activeInHierarchy || go->_marked) return;
    if (b->_marked) continue;
    if (!b->_awoken) {
      b->_awoken = true;
      Guarded(go, "Awake", [&] { b->Awake(); });
    }
    if (b->_enabled && go->_activeInHierarchy && !b->_marked) CallEnable(b);
  }
}

void Engine::WakeSubtree(GameObject* go) {
  if (go->_awakeDeferred || !go->_activeInHierarchy || go->_marked) return;
  WakeObject(go);
  std::vector<GameObject*> children;
  for (auto& child : go->_children) children.push_back(child.get());
  for (GameObject* child : children)
    if (child->_parent == go) WakeSubtree(child);
}

void Engine::SleepSubtree(GameObject* go) {
  for (auto& c : go->_components) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->StopAllCoroutines();
      if (!b->_marked) CallDisable(b);
    }
  }
  std::vector<GameObject*> children;
  for (auto& child : go->_children) children.push_back(child.get());
  for (GameObject* child : children)
    if (child->_activeSelf) SleepSubtree(child);
}

void Engine::RefreshActivity(GameObject* go) {
  bool parentActive = !go->_parent || go->_parent->_activeInHierarchy;
  bool now = go->_activeSelf && parentActive;
  if (now == go->_activeInHierarchy) return;
  // Set every flag of the subtree first, then call out: handlers see a consistent hierarchy.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    bool pa = !g->_parent || g->_parent->_activeInHierarchy;
    bool a = g->_activeSelf && pa;
    if (g != go && a == g->_activeInHierarchy) continue;
    g->_activeInHierarchy = a;
    for (auto& child : g->_children) stack.push_back(child.get());
  }
  if (now)
    WakeSubtree(go);
  else
    SleepSubtree(go);
}

void Engine::BeginBuild() { ++_buildDepth; }

void Engine::EndBuild() {
  if (--_buildDepth > 0) return;
  std::vector<GameObject*> objects;
  objects.swap(_deferredWake);
  for (GameObject* go : objects) go->_awakeDeferred = false;
  // Every object of the build exists before the first creation step runs.
  for (GameObject* go : objects)
    if (!go->_marked && go->_activeInHierarchy) WakeObject(go);
}

GameObject* Engine::InstantiatePrefab(const Prefab& prefab, const std::function<void(GameObject*)>& place) {
  ENGINE_ASSERT(static_cast<bool>(prefab), "Instantiate of an empty prefab");
  BeginBuild();
  GameObject* root = nullptr;
  try {
    root = prefab._state->builder();
  } catch (...) {
    EndBuild();
    throw;
  }
  ENGINE_ASSERT(root != nullptr, "prefab builder returned no object");
  if (place) place(root);
  EndBuild();
  return root;
}

std::vector<std::unique_ptr<GameObject>>& Engine::OwnerList(GameObject* go) {
  return go->_parent ? go->_parent->_children : go->_scene->_roots;
}

void Engine::MoveToScene(GameObject* go, Scene* scene) {
  go->_scene = scene;
  for (auto& child : go->_children) MoveToScene(child.get(), scene);
}

void Engine::MarkSubtree(GameObject* go) {
  go->_marked = true;
  for (auto& c : go->_components) {
    c->_marked = true;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->StopAllCoroutines();
  }
  for (auto& child : go->_children) MarkSubtree(child.get());
}

void Engine::MarkForDestroy(Object* obj) {
  if (!obj || obj->_marked) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    MarkSubtree(go);
    _markedRoots.push_back(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  c->_marked = true;
  if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopAllCoroutines();
  _markedComponents.push_back(c);
}

namespace {

bool HasMarkedAncestor(const GameObject* go) {
  for (const GameObject* p = go->parentObject(); p; p = p->parentObject())
    if (p->IsMarkedForDestroy()) return true;
  return false;
}

}  // namespace

void Engine::DestroySweep() {
  if (!_delayedDestroys.empty()) {
    std::vector<DelayedDestroy> due;
    std::erase_if(_delayedDestroys, [&](DelayedDestroy& d) {
      if (!d.target) return true;
      if (d.deadline > _time.time) return false;
      due.push_back(d);
      return true;
    });
    for (auto& d : due) MarkForDestroy(d.target.Get());
  }

  while (!_markedRoots.empty() || !_markedComponents.empty()) {
    std::vector<GameObject*> roots;
    roots.swap(_markedRoots);
    std::vector<Component*> components;
    components.swap(_markedComponents);
    std::erase_if(roots, [](GameObject* g) { return HasMarkedAncestor(g); });
    std::erase_if(components, [](Component* c) { return c->_gameObject->_marked; });

    // Disable and destroy steps; they may destroy more, which the next pass takes.
    auto finish = [this](Behaviour* b) {
      CallDisable(b);
      if (b->_awoken) Guarded(b->_gameObject, "OnDestroy", [&] { b->OnDestroy(); });
      b->_awoken = false;  // no second destroy step
    };
    for (Component* c : components)
      if (auto* b = dynamic_cast<Behaviour*>(c)) finish(b);
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      for (auto& c : g->_components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) finish(b);
      for (auto it = g->_children.rbegin(); it != g->_children.rend(); ++it) stack.push_back(it->get());
    }

    for (Component* c : components) {
      GameObject* g = c->_gameObject;
      Unregister(c);
      std::erase_if(g->_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // One compaction per owner list: many siblings (ants at the top level) die in one frame.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> owners;
    for (GameObject* g : roots) {
      g->_freeing = true;
      auto* list = &OwnerList(g);
      if (std::find(owners.begin(), owners.end(), list) == owners.end()) owners.push_back(list);
    }
    for (auto* list : owners) {
      std::vector<std::unique_ptr<GameObject>> dead;
      auto keep = std::stable_partition(list->begin(), list->end(),
                                        [](const std::unique_ptr<GameObject>& g) { return !g->_freeing; });
      std::move(keep, list->end(), std::back_inserter(dead));
      list->erase(keep, list->end());
      for (auto& g : dead) FreeGameObject(g);
    }
  }

  if (_nullBehaviours > 0) {
    std::erase(_behaviours, nullptr);
    for (std::size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_registryIndex = i;
    _nullBehaviours = 0;
  }
}

void Engine::FreeGameObject(std::unique_ptr<GameObject>& owned) {
  GameObject* go = owned.get();
  for (auto& child : go->_children) FreeGameObject(child);
  for (auto& c : go->_components) Unregister(c.get());
  std::erase(_deferredWake, go);
  owned.reset();
}

void Engine::Unregister(Component* c) {
  if (c->_typeBucket != static_cast<std::size_t>(-1)) {
    auto& items = _buckets[c->_typeBucket].items;
    Component* last = items.back();
    items[c->_typeSlot] = last;
    last->_typeSlot = c->_typeSlot;
    items.pop_back();
    c->_typeBucket = static_cast<std::size_t>(-1);
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    if (b->_registryIndex < _behaviours.size() && _behaviours[b->_registryIndex] == b) {
      _behaviours[b->_registryIndex] = nullptr;
      ++_nullBehaviours;
    }
    if (b->_startQueued) std::erase(_pendingStarts, b);
    for (auto& state : b->_coroutines) {
      StopRoutine(state);
      state->owner = nullptr;
    }
    b->_coroutines.clear();
  }
}

std::size_t Engine::liveBehaviourCount() const { return _behaviours.size() - _nullBehaviours; }

std::size_t Engine::liveRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(_routines.begin(), _routines.end(), [](auto& s) { return !s->finished; }));
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& Engine::ActiveScene() {
  if (!_activeScene) {
    _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
    _activeScene = _scenes.back().get();
    _activeScene->_loaded = true;
  }
  return *_activeScene;
}

void Engine::UnloadScene(Scene* scene) {
  // A destroy step may create objects in the scene being emptied: sweep until none is left.
  for (int pass = 0; pass < 16 && !scene->_roots.empty(); ++pass) {
    for (auto& root : scene->_roots) MarkForDestroy(root.get());
    DestroySweep();
  }
  if (!scene->_roots.empty()) {
    Log::Error("objects kept being created while the scene " + scene->_name + " was unloaded");
    for (auto& root : scene->_roots) FreeGameObject(root);
    scene->_roots.clear();
  }
}

void Engine::PerformLoad(int index, LoadSceneMode mode) {
  ENGINE_ASSERT(index >= 0 && index < static_cast<int>(_sceneRegistry.size()), "no scene with that build index");
  if (mode == LoadSceneMode::Single) {
    for (auto& scene : _scenes) UnloadScene(scene.get());
    _scenes.clear();
    _activeScene = nullptr;
  }
  const SceneEntry& entry = _sceneRegistry[static_cast<std::size_t>(index)];
  _scenes.push_back(std::make_unique<Scene>(entry.name, index));
  Scene* scene = _scenes.back().get();
  if (!_activeScene) _activeScene = scene;
  Scene* previousTarget = _buildScene;
  _buildScene = scene;
  BeginBuild();
  try {
    entry.builder(*scene);
  } catch (...) {
    _buildScene = previousTarget;
    EndBuild();
    throw;
  }
  _buildScene = previousTarget;
  EndBuild();
  scene->_loaded = true;
  _sceneLoaded.Raise(*scene, mode);
}

void Engine::ProcessPendingLoads() {
  if (_pendingLoads.empty()) return;
  std::vector<PendingLoad> batch;
  batch.swap(_pendingLoads);
  for (auto& load : batch) {
    if (!load.op) {
      PerformLoad(load.index, load.mode);
      continue;
    }
    AsyncOperation& op = *load.op;
    if (op._progress < 0.9f) {
      op._progress = 0.9f;
      _pendingLoads.push_back(load);
    } else if (!op.allowSceneActivation) {
      _pendingLoads.push_back(load);
    } else {
      PerformLoad(load.index, load.mode);
      op._progress = 1.0f;
      op._done = true;
      op.completed.Raise(op);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Routines

Coroutine Engine::StartRoutine(Behaviour* owner, Routine routine) {
  if (!routine) return {};
  if (owner->_marked || !owner->_gameObject->_activeInHierarchy) {
    Log::Warning("a routine cannot start on the inactive or destroyed object " + owner->_gameObject->name());
    return {};
  }
  auto state = std::make_shared<detail::CoroutineState>();
  state->owner = owner;
  state->lastStepFrame = _time.frameCount;
  state->stack.push_back(std::move(routine));
  _routines.push_back(state);
  owner->_coroutines.push_back(state);
  StepRoutine(state);
  return Coroutine(state);
}

void Engine::StepRoutine(const std::shared_ptr<detail::CoroutineState>& state) {
  state->running = true;
  while (!state->finished) {
    Routine::Handle top = state->stack.back()._handle;
    top.resume();
    if (state->finished) break;  // stopped from inside its own step
    auto& promise = top.promise();
    if (promise.error) {
      std::string owner = state->owner ? state->owner->_gameObject->name() : std::string("?");
      LogException("routine of " + owner, promise.error);
      state->finished = true;
      break;
    }
    if (top.done()) {
      state->stack.pop_back();
      if (state->stack.empty()) state->finished = true;
      continue;  // the parent goes on in this same step
    }
    if (promise.nested) {
      std::unique_ptr<Routine> nested = std::move(promise.nested);
      state->stack.push_back(std::move(*nested));
      continue;  // a nested routine's first step runs at once
    }
    break;  // waiting
  }
  state->running = false;
  if (state->finished) state->stack.clear();
}

void Engine::StopRoutine(const std::shared_ptr<detail::CoroutineState>& state) {
  if (state->finished) return;
  state->finished = true;
  if (!state->running) state->stack.clear();  // a running step frees its frames when it returns
}

bool Engine::WaitIsOver(detail::CoroutineState& state) {
  auto& wait = state.stack.back()._handle.promise().wait;
  if (std::holds_alternative<detail::NextFrameWait>(wait)) return true;
  if (auto* s = std::get_if<detail::SecondsWait>(&wait)) {
    s->elapsed += s->unscaled ? _time.unscaledDeltaTime : _time.deltaTime;
    return s->elapsed >= s->seconds;
  }
  auto& p = std::get<detail::PredicateWait>(wait);
  return p.predicate() == p.resumeWhen;
}

void Engine::ResumeDueRoutines() {
  if (_routines.empty()) return;
  auto snapshot = _routines;
  for (auto& state : snapshot) {
    if (state->finished || state->running || state->lastStepFrame == _time.frameCount) continue;
    bool due = false;
    try {
      due = WaitIsOver(*state);
    } catch (...) {
      LogException("wait condition of a routine", std::current_exception());
      StopRoutine(state);
      continue;
    }
    if (!due) continue;
    state->lastStepFrame = _time.frameCount;
    StepRoutine(state);
  }
  std::erase_if(_routines, [](auto& s) { return s->finished; });
}

// ---------------------------------------------------------------------------------------------
// Tasks

void Engine::Post(std::coroutine_handle<> h) {
  _mainQueue.emplace_back([h] { h.resume(); });
}

void Engine::Post(std::function<void()> fn) { _mainQueue.push_back(std::move(fn)); }

void Engine::PostNextFrame(std::coroutine_handle<> h) { _nextFrameQueue.push_back(h); }

void Engine::DrainMainThreadQueue() {
  if (!_timers.empty()) {
    double now = Realtime();
    std::vector<Timer> due;
    std::erase_if(_timers, [&](const Timer& t) {
      if (t.deadline > now) return false;
      due.push_back(t);
      return true;
    });
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.deadline < b.deadline; });
    for (auto& t : due) Post(t.handle);
  }
  // Posts made while draining run in the next frame.
  std::vector<std::function<void()>> batch;
  batch.swap(_mainQueue);
  for (auto& fn : batch) {
    try {
      fn();
    } catch (...) {
      LogException("main-thread continuation", std::current_exception());
    }
  }
}

namespace detail {

void RegisterOwnerlessFrame(std::coroutine_handle<> h) {
  if (g_current) g_current->_ownerlessFrames.insert(h.address());
}

void UnregisterOwnerlessFrame(std::coroutine_handle<> h) {
  if (g_current) g_current->_ownerlessFrames.erase(h.address());
}

bool FramesAreBeingFreed() { return !g_current || g_current->_shuttingDown; }

void LogTaskException(std::exception_ptr error) { LogException("asynchronous task", error); }

Component* FindObjectOfType(bool (*matches)(Component*), const std::type_info& type, bool includeInactive) {
  Engine* e = g_current;
  if (!e) return nullptr;
  auto& q = e->_queries[std::type_index(type)];
  auto classify = [&](std::size_t i) {
    auto& items = e->_buckets[i].items;
    if (items.empty())
      q.unknown.push_back(i);
    else if (matches(items.front()))
      q.buckets.push_back(i);
  };
  if (!q.unknown.empty()) {
    std::vector<std::size_t> unknown;
    unknown.swap(q.unknown);
    for (std::size_t i : unknown) classify(i);
  }
  for (; q.bucketsSeen < e->_buckets.size(); ++q.bucketsSeen) classify(q.bucketsSeen);
  for (std::size_t i : q.buckets) {
    for (Component* c : e->_buckets[i].items) {
      GameObject* go = c->gameObject();
      if (go->scene() == e->_templateScene.get()) continue;
      if (includeInactive || go->activeInHierarchy()) return c;
    }
  }
  return nullptr;
}

}  // namespace detail

}  // namespace engine
