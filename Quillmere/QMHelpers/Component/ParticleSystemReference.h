#pragma once
// Holds a particle effect set in the scene, so that other code can find it through this component.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMHelpers::Component {

class ParticleSystemReference : public engine::Behaviour {
 public:
  explicit ParticleSystemReference(engine::Ref<engine::ParticleSystem> particles = {})
      : _particles(std::move(particles)) {}

  // The effect set in the scene; tests dead once that effect's object is gone.
  const engine::Ref<engine::ParticleSystem>& Particles() const { return _particles; }

 private:
  engine::Ref<engine::ParticleSystem> _particles;
};

}  // namespace Quillmere::QMHelpers::Component
