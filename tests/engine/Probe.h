/*
 * Turns the calls a behaviour receives into text entries of the form tag.step, so a test can
 * compare a whole frame's order with one expected list. The journal belongs to the test and must
 * outlive the probe, which writes to it even while being destroyed.
 */
#pragma once
// A behaviour that writes every engine call it receives into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour {
 public:
  Probe(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
  Journal* journal;
  std::string tag;
  std::function<void(Probe&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

  int count(const std::string& step) const {
    int n = 0;
    for (auto& e : *journal)
      if (e == tag + "." + step) ++n;
    return n;
  }

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", nullptr); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", nullptr); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  // The entry goes in before the hook runs, so whatever the hook writes or triggers lands after
  // it.
  void Note(const char* step, const std::function<void(Probe&)>& hook) {
    if (journal) journal->push_back(tag + "." + step);
    if (hook) hook(*this);
  }
};

inline Probe* MakeProbe(Journal& journal, const std::string& tag, engine::Transform* parent = nullptr) {
  auto* go = engine::GameObject::Create(tag, parent);
  // On an active object outside a scene or prefab builder, Awake has already run when this
  // returns; inside a builder it waits, so onAwake can still be set.
  return go->AddComponent<Probe>(journal, tag);
}

}  // namespace testing_support
