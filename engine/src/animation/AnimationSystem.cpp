#include "AnimationSystem.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/timing/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Instance() {
  static AnimationSystem system;
  return system;
}

void AnimationSystem::Hook() {
  Engine* e = Engine::Current();
  if (!e || (_engine == e && _token != 0)) return;
  _engine = e;
  _token = e->AddSystem(Phase::Animation, [this] { Step(); });
}

void AnimationSystem::UnhookIfIdle() {
  if (!_animators.empty() || !_particles.empty()) return;
  if (_token != 0 && _engine && Engine::Current() == _engine) _engine->RemoveSystem(_token);
  _token = 0;
  _engine = nullptr;
}

void AnimationSystem::Add(Animator* animator) {
  _animators.push_back(animator);
  Hook();
}

void AnimationSystem::Remove(Animator* animator) {
  std::erase(_animators, animator);
  UnhookIfIdle();
}

void AnimationSystem::Add(ParticleSystem* particles) {
  _particles.push_back(particles);
  Hook();
}

void AnimationSystem::Remove(ParticleSystem* particles) {
  std::erase(_particles, particles);
  UnhookIfIdle();
}

void AnimationSystem::Step() {
  float scaled = Time::deltaTime();
  float unscaled = Time::unscaledDeltaTime();
  // Snapshots: callbacks may enable or disable animators. Nothing is freed before the sweep, so
  // the pointers stay valid; one that left the registry meanwhile is skipped.
  std::vector<Animator*> animators = _animators;
  for (Animator* a : animators) {
    if (!a->_registered || a->IsMarkedForDestroy()) continue;
    try {
      a->Step(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    } catch (const std::exception& e) {
      Log::Error(std::string("Animator of ") + a->gameObject()->name() + ": " + e.what());
    }
  }
  std::vector<ParticleSystem*> particles = _particles;
  for (ParticleSystem* p : particles)
    if (p->_registered) p->Advance(scaled, unscaled);
}

}  // namespace engine
