#include "engine/render/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
  if (_system) _system->Remove(this);
}

void ParticleSystem::OnEnable() {
  if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(); }

void ParticleSystem::PlaySelf() {
  if (IsMarkedForDestroy() || !isActiveAndEnabled()) return;
  _playing = true;
  _time = 0.0f;
  if (!_system) {
    _system = gameObject()->engine().Find<AnimationSystem>();
    if (!_system) {
      Log::Error("ParticleSystem of " + gameObject()->name() + ": no AnimationSystem is installed in this engine");
      return;
    }
    _system->Add(this);
  }
}

void ParticleSystem::StopSelf() {
  _playing = false;
  if (_system) {
    _system->Remove(this);
    _system = nullptr;
  }
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (!withChildren) return;
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
    if (p != this) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
  StopSelf();
  if (!withChildren) return;
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (p != this) p->StopSelf();
}

void ParticleSystem::Advance(float scaledDelta, float unscaledDelta) {
  if (!_playing) return;
  _time += _useUnscaledTime ? unscaledDelta : scaledDelta;
  if (!_loop && _time >= _duration) StopSelf();
}

}  // namespace engine
