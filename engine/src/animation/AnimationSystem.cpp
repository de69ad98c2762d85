#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"

namespace engine {

void AnimationSystem::Add(Animator* animator) { _animators.push_back(animator); }
void AnimationSystem::Remove(Animator* animator) { std::erase(_animators, animator); }
void AnimationSystem::Add(ParticleSystem* particles) { _particles.push_back(particles); }
void AnimationSystem::Remove(ParticleSystem* particles) { std::erase(_particles, particles); }

void AnimationSystem::Step(Phase) {
  float scaled = Time::deltaTime();
  float unscaled = Time::unscaledDeltaTime();
  // Snapshots: callbacks may enable or disable animators. Nothing is freed before the sweep, so
  // the pointers stay valid; one that left the registry meanwhile is skipped.
  std::vector<Animator*> animators = _animators;
  for (Animator* a : animators) {
    if (a->_system != this || a->IsMarkedForDestroy()) continue;
    try {
      a->Step(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    } catch (const std::exception& e) {
      Log::Error(std::string("Animator of ") + a->gameObject()->name() + ": " + e.what());
    }
  }
  std::vector<ParticleSystem*> particles = _particles;
  for (ParticleSystem* p : particles)
    if (p->_system == this) p->Advance(scaled, unscaled);
}

}  // namespace engine
