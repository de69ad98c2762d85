/*
 * Runs the life of every object: it creates objects, calls their Awake, OnEnable, Start, OnDisable
 * and OnDestroy steps, and frees them. Creation and activation wake behaviours at once, except
 * inside a build, where waking waits for the outermost EndBuild. Enabling queues Start, which
 * RunPendingStarts delivers later. Destroying only marks; DestroySweep runs the last steps and
 * frees the memory, so pointers held by a running step stay valid until then. Flags on each
 * behaviour record which steps it has had, and most are set before the call so that a step that
 * calls back in does not repeat it.
 */
#include "scene/ObjectRegistry.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/LogException.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RectTransform.h"
#include "scene/SceneRegistry.h"
#include "timing/Clock.h"
#include "timing/RoutineScheduler.h"

namespace engine::detail {
namespace {

// Looks only above go; the mark on go itself does not count.
bool HasMarkedAncestor(const GameObject* go) {
  for (const GameObject* p = go->parentObject(); p; p = p->parentObject())
    if (p->IsMarkedForDestroy()) return true;
  return false;
}

}  // namespace

// Checking the component's own mark is enough for a destroyed object too, because MarkSubtree
// marks the components along with it.
bool ObjectRegistry::Callable(const Behaviour* b) const {
  return !b->_marked && b->_awoken && b->_enabled && b->_gameObject->_activeInHierarchy;
}

void ObjectRegistry::CallBehaviours(Step which) {
  void (Behaviour::*step)() = which == Step::Update ? &Behaviour::Update : &Behaviour::LateUpdate;
  const char* name = which == Step::Update ? "Update" : "LateUpdate";
  // Objects created during the loop wait for the next pass; freed slots only appear in the sweep.
  std::vector<Behaviour*> snapshot = _behaviours;
  // Callable is asked again just before each call, so a behaviour that an earlier one in this pass
  // disabled or destroyed is skipped.
  for (Behaviour* b : snapshot) {
    if (b && b->_started && Callable(b)) Guarded(b->_gameObject, name, [&] { (b->*step)(); });
  }
}

void ObjectRegistry::RunPendingStarts() {
  // In queue order; starts queued by a start step run after those already waiting. A behaviour
  // freed while it waited left a null in its slot.
  for (std::size_t i = 0; i < _pendingStarts.size(); ++i) {
    // Emptying the slot first means a freed behaviour is never looked up through it again. The
    // loop uses an index because a Start may push to this vector and move its storage.
    Behaviour* b = std::exchange(_pendingStarts[i], nullptr);
    if (!b) continue;
    b->_startQueued = false;
    if (b->_started || !Callable(b)) continue;  // re-queued when enabled again
    // Set before the call, so that a Start which disables and enables its own behaviour does not
    // queue it a second time.
    b->_started = true;
    Guarded(b->_gameObject, "Start", [&] { b->Start(); });
  }
  _pendingStarts.clear();
}

void ObjectRegistry::SendTriggerEnter(GameObject* target, Collider2D* other) {
  if (!target || target->_marked || !target->_activeInHierarchy) return;
  // The list is a copy, so a handler may add components to target; those do not get this event.
  for (Behaviour* b : BehavioursOf(target))
    if (Callable(b)) Guarded(target, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(other); });
}

void ObjectRegistry::QueueStart(Behaviour* b) {
  if (b->_started || b->_startQueued) return;
  b->_startQueued = true;
  // Remembering the slot lets Unregister null the entry without a search: with three already
  // waiting, this one gets slot 3.
  b->_startSlot = _pendingStarts.size();
  _pendingStarts.push_back(b);
}

GameObject* ObjectRegistry::NewGameObject(std::string name, Transform* parent, bool ui) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->_engine = &_engine;
  std::unique_ptr<Transform> t = ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
  t->_gameObject = go;
  go->_transform = t.get();
  // The transform is always the first component, and go->_transform points to it without owning
  // it.
  go->_components.push_back(std::move(t));
  if (parent) {
    GameObject* p = parent->_gameObject;
    if (p->_marked) ++_joins;  // the sweep gives it its steps before it frees it with p
    go->_parent = p;
    go->_scene = p->_scene;
    go->_activeInHierarchy = p->_activeInHierarchy;
    p->_children.push_back(std::move(owned));
  } else {
    SceneRegistry& scenes = _engine.scenes();
    // While a scene or template is being built, top-level objects go to that scene; otherwise to
    // the active one, which ActiveScene creates if there is none.
    go->_scene = scenes.buildTarget() ? scenes.buildTarget() : &scenes.ActiveScene();
    go->_scene->_roots.push_back(std::move(owned));
  }
  if (_buildDepth > 0) {
    // Inside a build the object is only noted. Its behaviours, including those added later in the
    // build, wake in EndBuild.
    go->_awakeDeferred = true;
    _deferredWake.push_back(go);
  }
  OnComponentAttached(go, go->_transform);
  return go;
}

void ObjectRegistry::OnComponentAttached(GameObject* go, Component* c) {
  std::type_index type(typeid(*c));
  // Buckets are keyed by the exact runtime type. A new type gets the index that the next
  // emplace_back will fill: with 4 buckets present it is 4.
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
  // Here the behaviour is only indexed. EndBuild wakes it if the object is in a build, and
  // WakeSubtree if the object is activated later; a marked object is not woken.
  if (go->_awakeDeferred || !go->_activeInHierarchy || go->_marked) return;
  // Holds back scene loads until the steps below are over, so that a load requested in Awake does
  // not free the objects the steps are working on.
  SceneRegistry::DeferLoads defer(_engine.scenes());
  b->_awoken = true;
  Guarded(go, "Awake", [&] { b->Awake(); });
  // Asked afresh, because Awake may have disabled the behaviour, deactivated its object or
  // destroyed either.
  if (b->_enabled && go->_activeInHierarchy && !b->_marked) CallEnable(b);
}

void ObjectRegistry::SetEnabled(Behaviour* b, bool value) {
  if (b->_enabled == value) return;
  // The new value is kept even when no step may run yet; WakeObject reads it when the object
  // becomes active.
  b->_enabled = value;
  if (!b->_awoken || b->_marked || !b->_gameObject->_activeInHierarchy) return;
  SceneRegistry::DeferLoads defer(_engine.scenes());
  if (value) CallEnable(b);
  else CallDisable(b);
}

// _onEnableCalled pairs the two steps: OnDisable runs only after an OnEnable, and neither runs
// twice in a row. It is set before the call, so an OnEnable that disables its own behaviour gets
// its OnDisable at once, and the queued Start is then skipped as not callable.
void ObjectRegistry::CallEnable(Behaviour* b) {
  if (b->_onEnableCalled) return;
  b->_onEnableCalled = true;
  QueueStart(b);
  Guarded(b->_gameObject, "OnEnable", [&] { b->OnEnable(); });
}

void ObjectRegistry::CallDisable(Behaviour* b) {
  if (!b->_onEnableCalled) return;
  b->_onEnableCalled = false;
  Guarded(b->_gameObject, "OnDisable", [&] { b->OnDisable(); });
}

std::vector<Behaviour*> ObjectRegistry::BehavioursOf(const GameObject* go) {
  std::vector<Behaviour*> behaviours;
  for (auto& c : go->_components)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
  return behaviours;
}

void ObjectRegistry::WakeObject(GameObject* go) {
  // A snapshot: a creation step may add components, which wake on their own.
  for (Behaviour* b : BehavioursOf(go)) {
    // A step just run may have deactivated or destroyed the object, in which case the remaining
    // behaviours stay asleep.
    if (!go->_activeInHierarchy || go->_marked) return;
    if (b->_marked) continue;
    if (!b->_awoken) {
      b->_awoken = true;
      Guarded(go, "Awake", [&] { b->Awake(); });
    }
    if (b->_enabled && go->_activeInHierarchy && !b->_marked) CallEnable(b);
  }
}

// Wakes parents before children. It stops at an object that is still in a build, which EndBuild
// wakes.
void ObjectRegistry::WakeSubtree(GameObject* go) {
  if (go->_awakeDeferred || !go->_activeInHierarchy || go->_marked) return;
  WakeObject(go);
  // Children are copied first because a step may add or move some; one that was moved away fails
  // the parent check below and is left to its new place.
  std::vector<GameObject*> children;
  for (auto& child : go->_children) children.push_back(child.get());
  for (GameObject* child : children)
    if (child->_parent == go) WakeSubtree(child);
}

void ObjectRegistry::StopRoutines(Behaviour* b) {
  if (b->_coroutines.empty()) return;
  std::vector<std::shared_ptr<CoroutineState>> states;
  // The list is taken off the behaviour before anything is stopped, so the loop does not depend on
  // what Stop does to it.
  states.swap(b->_coroutines);
  for (auto& s : states) _engine.routines().Stop(s);
}

void ObjectRegistry::SleepSubtree(GameObject* go) {
  for (auto& c : go->_components) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      StopRoutines(b);
      // A marked behaviour gets its OnDisable in the sweep instead.
      if (!b->_marked) CallDisable(b);
    }
  }
  std::vector<GameObject*> children;
  for (auto& child : go->_children) children.push_back(child.get());
  for (GameObject* child : children)
    if (child->_activeSelf) SleepSubtree(child);
}

void ObjectRegistry::RefreshActivity(GameObject* go) {
  bool parentActive = !go->_parent || go->_parent->_activeInHierarchy;
  bool now = go->_activeSelf && parentActive;
  // Nothing changes when, for example, an object is switched on under an inactive parent: now is
  // false, as it was before.
  if (now == go->_activeInHierarchy) return;
  SceneRegistry::DeferLoads defer(_engine.scenes());
  // Set every flag of the subtree first, then call out: handlers see a consistent hierarchy.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    bool pa = !g->_parent || g->_parent->_activeInHierarchy;
    bool a = g->_activeSelf && pa;
    // A child whose result is unchanged ends the walk there. One that is switched off itself stays
    // inactive when its parent turns on, and so does all below it. Parents get their flag before
    // their children are pushed, so pa is already up to date.
    if (g != go && a == g->_activeInHierarchy) continue;
    g->_activeInHierarchy = a;
    for (auto& child : g->_children) stack.push_back(child.get());
  }
  if (now) WakeSubtree(go);
  else SleepSubtree(go);
}

void ObjectRegistry::EndBuild() {
  // Builds nest: going from depth 2 to 1 wakes nothing, and only the outermost end goes on.
  if (--_buildDepth > 0) return;
  SceneRegistry::DeferLoads defer(_engine.scenes());
  std::vector<GameObject*> objects;
  objects.swap(_deferredWake);
  // All flags are cleared before the first Awake, so that an Awake which activates a later object
  // wakes it the normal way. When the loop below reaches that object, its flags keep the steps
  // from running again.
  for (GameObject* go : objects) go->_awakeDeferred = false;
  for (GameObject* go : objects)
    if (!go->_marked && go->_activeInHierarchy) WakeObject(go);
}

GameObject* ObjectRegistry::InstantiatePrefab(const Prefab& prefab, const std::function<void(GameObject*)>& place) {
  ENGINE_ASSERT(static_cast<bool>(prefab), "Instantiate of an empty prefab");
  BeginBuild();
  GameObject* root = nullptr;
  try {
    root = prefab._state->builder();
  } catch (...) {
    // Keeps the depth balanced; without it no later object would ever wake. Objects the builder
    // made before it threw are woken too.
    EndBuild();
    throw;
  }
  if (!root) {
    EndBuild();
    ENGINE_ASSERT(false, "prefab builder returned no object");
  }
  // Placed before EndBuild, so the first Awake already sees the final parent and position.
  if (place) place(root);
  EndBuild();
  return root;
}

std::vector<std::unique_ptr<GameObject>>& ObjectRegistry::OwnerList(GameObject* go) {
  return go->_parent ? go->_parent->_children : go->_scene->_roots;
}

void ObjectRegistry::Reparent(GameObject* go, GameObject* parent) {
  auto& from = OwnerList(go);
  auto it = std::find_if(from.begin(), from.end(), [go](auto& p) { return p.get() == go; });
  ENGINE_ASSERT(it != from.end(), "object missing from its owner");
  // The object itself does not move in memory, only its ownership, so raw pointers to it stay
  // valid.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  go->_parent = parent;
  if (parent) {
    MoveToScene(go, parent->_scene);
    parent->_children.push_back(std::move(owned));
  } else {
    go->_scene->_roots.push_back(std::move(owned));
  }
  // Two cases change the destroy lists: a live object put under a marked parent, and a marked
  // object that no longer has a marked ancestor. One that is _freeing is already in the running
  // sweep's list and must not be queued again.
  if (parent && parent->_marked && !go->_marked) {
    // Under a destroyed object it is destroyed with it: no further calls, its steps in the sweep.
    MarkSubtree(go);
    ++_joins;
  } else if (go->_marked && !go->_freeing && !HasMarkedAncestor(go)) {
    // Taken out from under a destroyed object: still destroyed, now on its own.
    _markedRoots.push_back(go);
  }
}

void ObjectRegistry::MoveRootToScene(GameObject* go, Scene* scene) {
  auto& roots = go->_scene->_roots;
  auto it = std::find_if(roots.begin(), roots.end(), [go](auto& p) { return p.get() == go; });
  // Objects with a parent are not in the root list and are left alone, so callers detach them
  // first.
  if (it == roots.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots.erase(it);
  MoveToScene(go, scene);
  scene->_roots.push_back(std::move(owned));
}

void ObjectRegistry::MoveToScene(GameObject* go, Scene* scene) {
  go->_scene = scene;
  for (auto& child : go->_children) MoveToScene(child.get(), scene);
}

// Only sets flags and stops routines. From here on the behaviours are not Callable, but OnDisable
// and OnDestroy wait for the sweep.
void ObjectRegistry::MarkSubtree(GameObject* go) {
  go->_marked = true;
  for (auto& c : go->_components) {
    c->_marked = true;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) StopRoutines(b);
  }
  for (auto& child : go->_children) MarkSubtree(child.get());
}

void ObjectRegistry::MarkForDestroy(Object* obj) {
  // A second destroy of the same object is ignored, so it enters the lists once.
  if (!obj || obj->_marked) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    MarkSubtree(go);
    _markedRoots.push_back(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c) return;
  // The GameObject and others reach the transform through a raw pointer, so it must live as long
  // as its object.
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  c->_marked = true;
  if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(b);
  _markedComponents.push_back(c);
}

void ObjectRegistry::DestroyAfter(Object* obj, float seconds) {
  if (!obj) return;
  if (!(seconds > 0.0f)) {  // also NaN: at once rather than never
    MarkForDestroy(obj);
    return;
  }
  // At game time 10 with 2.5 seconds the deadline is 12.5, and the first sweep at or after that
  // time marks the object.
  _delayedDestroys.push_back({_engine.clock().time() + static_cast<double>(seconds), Ref<Object>(obj)});
}

void ObjectRegistry::DestroySweep() {
  if (!_delayedDestroys.empty()) {
    double now = _engine.clock().time();
    std::vector<DelayedDestroy> due;
    std::erase_if(_delayedDestroys, [&](DelayedDestroy& d) {
      // The target was freed by other means, so the entry is dropped.
      if (!d.target) return true;
      if (d.deadline > now) return false;
      due.push_back(d);
      return true;
    });
    // Marked only after erase_if is done, so that the list is not touched while it is being
    // filtered.
    for (auto& d : due) MarkForDestroy(d.target.Get());
  }

  while (!_markedRoots.empty() || !_markedComponents.empty()) {
    // The lists are taken over by swap; whatever the steps below mark collects in the emptied
    // members for the next pass.
    std::vector<GameObject*> roots;
    roots.swap(_markedRoots);
    std::vector<Component*> components;
    components.swap(_markedComponents);
    // If a child and then its parent were destroyed, both are listed. The child is dropped here
    // because it is walked and freed with the parent.
    std::erase_if(roots, [](GameObject* g) { return HasMarkedAncestor(g); });
    std::erase_if(components, [](Component* c) { return c->_gameObject->_marked; });
    for (GameObject* g : roots) g->_freeing = true;

    // Disable and destroy steps; they may destroy more, which the next pass takes.
    auto finish = [this](Behaviour* b) {
      // Safe to repeat on a later walk: CallDisable clears its own flag and _awoken is cleared
      // below. A behaviour that never woke gets no OnDestroy.
      CallDisable(b);
      if (b->_awoken) Guarded(b->_gameObject, "OnDestroy", [&] { b->OnDestroy(); });
      b->_awoken = false;  // no second destroy step
    };
    for (Component* c : components)
      if (auto* b = dynamic_cast<Behaviour*>(c)) finish(b);
    // A step may move or create objects under a subtree already walked: walk again until none
    // joined, so that nothing is freed without its steps. The steps already run are not repeated.
    for (std::uint64_t joins = _joins - 1; joins != _joins;) {
      // joins starts one off from _joins to force a first walk. If _joins is 4 and a step moves an
      // object under a destroyed one, it becomes 5 and the walk repeats; otherwise the two are
      // equal and the loop ends.
      joins = _joins;
      // Pushed in reverse, here and for the children, so that they pop in their listed order, each
      // parent before its children.
      std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->_marked) MarkSubtree(g);  // made under a destroyed parent
        for (auto& c : g->_components)
          if (auto* b = dynamic_cast<Behaviour*>(c.get())) finish(b);
        for (auto it = g->_children.rbegin(); it != g->_children.rend(); ++it) stack.push_back(it->get());
      }
    }
    // What the steps marked or moved under a destroyed object goes with that object.
    std::erase_if(_markedRoots, [](GameObject* g) { return HasMarkedAncestor(g); });
    std::erase_if(_markedComponents,
                  [](Component* c) { return c->_gameObject->_marked || HasMarkedAncestor(c->_gameObject); });
    std::erase_if(roots, [](GameObject* g) {
      if (!HasMarkedAncestor(g)) return false;
      g->_freeing = false;  // moved under another destroyed object: freed with it
      return true;
    });

    for (Component* c : components) {
      GameObject* g = c->_gameObject;
      // Must come before the erase below frees the component, because it still reads the
      // component's slots.
      Unregister(c);
      std::erase_if(g->_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // One compaction per owner list: many siblings (ants at the top level) die in one frame.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> owners;
    for (GameObject* g : roots) {
      auto* list = &OwnerList(g);
      if (std::find(owners.begin(), owners.end(), list) == owners.end()) owners.push_back(list);
    }
    for (auto* list : owners) {
      std::vector<std::unique_ptr<GameObject>> dead;
      // Survivors keep their order: from A, B, C, D with B and D freeing, the list keeps A, C and
      // dead takes B, D.
      auto keep = std::stable_partition(list->begin(), list->end(),
                                        [](const std::unique_ptr<GameObject>& g) { return !g->_freeing; });
      std::move(keep, list->end(), std::back_inserter(dead));
      list->erase(keep, list->end());
      for (auto& g : dead) FreeGameObject(g);
    }
  }

  if (_nullBehaviours > 0) {
    std::erase(_behaviours, nullptr);
    // Behaviours move down over the nulls, so their stored positions are renumbered: with the
    // middle of three gone, the third goes from index 2 to 1.
    for (std::size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_registryIndex = i;
    _nullBehaviours = 0;
  }
}

// Children are freed before their parent, and each component leaves the indexes while it still
// exists. No step is called here.
void ObjectRegistry::FreeGameObject(std::unique_ptr<GameObject>& owned) {
  GameObject* go = owned.get();
  for (auto& child : go->_children) FreeGameObject(child);
  for (auto& c : go->_components) Unregister(c.get());
  // A freed object must not stay on the list that EndBuild will walk.
  std::erase(_deferredWake, go);
  owned.reset();
}

void ObjectRegistry::Unregister(Component* c) {
  if (c->_typeBucket != static_cast<std::size_t>(-1)) {
    auto& items = _buckets[c->_typeBucket].items;
    // Removes by moving the last item into the gap: taking a out of a, b, c leaves c, b, with c
    // now at slot 0. The order inside a bucket is therefore not creation order.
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
    if (b->_startQueued) _pendingStarts[b->_startSlot] = nullptr;  // constant time: a teardown frees many
    for (auto& state : b->_coroutines) {
      _engine.routines().Stop(state);
      // The state is shared and may outlive the behaviour, so it must not keep pointing to it.
      state->owner = nullptr;
    }
    b->_coroutines.clear();
  }
}

// Remembers per asked type which buckets match, so later calls test only new or formerly empty
// buckets. One item can speak for its bucket because all items there have the same exact type.
Component* ObjectRegistry::FindObjectOfType(bool (*matches)(Component*), const std::type_info& type,
                                            bool includeInactive) {
  auto& q = _queries[std::type_index(type)];
  auto classify = [&](std::size_t i) {
    auto& items = _buckets[i].items;
    // An empty bucket has no item to test, so it is tried again at the next call.
    if (items.empty()) q.unknown.push_back(i);
    else if (matches(items.front())) q.buckets.push_back(i);
  };
  if (!q.unknown.empty()) {
    std::vector<std::size_t> unknown;
    unknown.swap(q.unknown);
    for (std::size_t i : unknown) classify(i);
  }
  // With 5 buckets and bucketsSeen at 3, only buckets 3 and 4 are classified.
  for (; q.bucketsSeen < _buckets.size(); ++q.bucketsSeen) classify(q.bucketsSeen);
  const Scene* templates = _engine.scenes().templateScene();
  for (std::size_t i : q.buckets) {
    for (Component* c : _buckets[i].items) {
      GameObject* go = c->gameObject();
      // Prefab templates are never results, even when inactive objects are asked for.
      if (go->scene() == templates) continue;
      if (includeInactive || go->activeInHierarchy()) return c;
    }
  }
  return nullptr;
}

}  // namespace engine::detail
