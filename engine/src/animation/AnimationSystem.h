#pragma once
// Steps the enabled animators and the playing particle systems in the engine's animation phase.
// Hooked into the current engine while anything is registered, unhooked when the last leaves.
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Animator;
class ParticleSystem;
class Engine;

class AnimationSystem {
 public:
  static AnimationSystem& Instance();

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(ParticleSystem* particles);
  void Remove(ParticleSystem* particles);

 private:
  void Step();
  void Hook();
  void UnhookIfIdle();

  std::vector<Animator*> _animators;
  std::vector<ParticleSystem*> _particles;
  Engine* _engine = nullptr;
  CallbackToken _token = 0;
};

}  // namespace engine
