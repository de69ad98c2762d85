#pragma once
// Base of every manager component: one registered instance per type, reached through Instance().
// Instance() never creates a manager; duplicates are settled in the creation step. A type whose
// DontDestroy() is true keeps its first instance across scene loads.
#include "engine/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"

namespace Quillmere::QMHelpers::Base {

template <typename T>
class Singleton : public engine::Behaviour {
 public:
  // The registered instance while it lives; otherwise the first active T in the loaded scenes
  // (stored, also when there is none). Null when no active T exists.
  static T* Instance() {
    if (_instance) return _instance.Get();
    _instance = engine::FindObjectOfType<T>();
    return _instance.Get();
  }

 protected:
  virtual bool DontDestroy() const { return false; }

  // Overrides call this first.
  void Awake() override {
    T* self = dynamic_cast<T*>(this);
    if (!self) return;
    if (_instance && _instance.Get() != self) {
      if (DontDestroy()) {
        engine::Destroy(gameObject());
        return;
      }
      engine::Destroy(_instance->gameObject());
      _instance = self;
      OnAwake();
      return;
    }
    _instance = self;
    OnAwake();
    if (!DontDestroy()) return;
    // The handler holds a Ref: a survivor destroyed later must not be called into.
    engine::Ref<Singleton> ref(this);
    _sceneLoaded = engine::SceneManager::sceneLoaded().Connect([ref](engine::Scene& scene, engine::LoadSceneMode mode) {
      if (ref) ref.Get()->OnSceneChange(scene, mode);
    });
    if (transform()->parent()) transform()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(gameObject());
  }

  virtual void OnAwake() {}
  // Runs after every scene load, for a persistent instance.
  virtual void OnSceneChange() {}

  // Overrides call this too.
  void OnDestroy() override { _sceneLoaded.Disconnect(); }

 private:
  void OnSceneChange(engine::Scene&, engine::LoadSceneMode) { OnSceneChange(); }

  static inline engine::Ref<T> _instance;
  engine::Connection _sceneLoaded;  // of a persistent instance
};

}  // namespace Quillmere::QMHelpers::Base
