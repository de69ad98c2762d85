#pragma once
// The engine system that steps the enabled animators and the playing particle systems in the
// animation phase. It has no platform side: the same code runs in a window and headless.
#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

class Animator;
class ParticleSystem;

class AnimationSystem final : public EngineSystem {
 public:
  AnimationSystem() = default;

  bool StepsIn(Phase phase) const override { return phase == Phase::Animation; }
  void Step(Phase phase) override;

  // Components join while enabled (animators) or playing (particles).
  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(ParticleSystem* particles);
  void Remove(ParticleSystem* particles);

 private:
  std::vector<Animator*> _animators;
  std::vector<ParticleSystem*> _particles;
};

}  // namespace engine
