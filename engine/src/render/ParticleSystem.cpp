#include "engine/render/ParticleSystem.h"

#include "../animation/AnimationSystem.h"
#include "engine/scene/GameObject.h"

namespace engine {

ParticleSystem::~ParticleSystem() {
  if (_registered) AnimationSystem::Instance().Remove(this);
}

void ParticleSystem::OnEnable() {
  if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(); }

void ParticleSystem::PlaySelf() {
  if (IsMarkedForDestroy() || !isActiveAndEnabled()) return;
  _playing = true;
  _time = 0.0f;
  if (!_registered) {
    _registered = true;
    AnimationSystem::Instance().Add(this);
  }
}

void ParticleSystem::StopSelf() {
  _playing = false;
  if (_registered) {
    _registered = false;
    AnimationSystem::Instance().Remove(this);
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
