/*
 * Computes particles from the clock instead of simulating them: nothing is stored per particle,
 * and GetParticles works out which numbers are alive at the current time and where they are.
 * PlaySelf resets the clock and adds the component to the AnimationSystem, Advance moves the clock
 * on, and StopSelf takes the component out again. Seed and number fix a particle's direction, so
 * it keeps its course from frame to frame.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Xor-shifts and odd multipliers can each be undone in 32 bits, so different inputs give different
// outputs.
std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// [0, 1) from the seed and the particle's number.
float Unit(std::uint32_t seed, std::uint32_t k) {
  // The shift leaves 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216.
  return static_cast<float>(Mix(Mix(seed) ^ (k * 0x9E3779B9u + 0x632BE59Bu)) >> 8) / 16777216.0f;
}

}  // namespace

ParticleSystem::~ParticleSystem() {
  if (_system) _system->Remove(this);
}

void ParticleSystem::OnEnable() {
  RenderComponent::OnEnable();
  if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  StopSelf();
  RenderComponent::OnDisable();
}

void ParticleSystem::PlaySelf() {
  if (IsMarkedForDestroy() || !isActiveAndEnabled()) return;
  _playing = true;
  _time = 0.0f;
  // A set _system means already added, so playing again only restarts the clock.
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

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  if (!_playing || _particleCount <= 0 || !(_startLifetime > 0.0f) || !(_startSize > 0.0f)) return;
  const float interval = _startLifetime / static_cast<float>(_particleCount);
  const std::uint32_t seed = _randomSeed != 0 ? _randomSeed : static_cast<std::uint32_t>(registrationSerial());
  // Particle k is born at k * interval and lives while its age is below the lifetime.
  auto last = static_cast<long long>(std::floor(_time / interval));
  // Lifetime 2 and 4 particles give an interval of 0.5; at time 3.25 last is 6 and first is 2 + 1
  // = 3, so numbers 3 to 6 are alive.
  long long first = std::max(0LL, static_cast<long long>(std::floor((_time - _startLifetime) / interval)) + 1);
  Vector3 origin = transform()->position();
  for (long long k = first; k <= last; ++k) {
    float age = _time - static_cast<float>(k) * interval;
    if (age < 0.0f || age >= _startLifetime) continue;
    float angle = 2.0f * std::numbers::pi_v<float> * Unit(seed, static_cast<std::uint32_t>(k));
    float distance = _startSpeed * age;
    Color c = _startColor;
    c.a *= 1.0f - age / _startLifetime;
    out.push_back({{origin.x + std::cos(angle) * distance, origin.y + std::sin(angle) * distance}, _startSize, c});
  }
}

Rect ParticleSystem::particleBounds() const {
  Vector3 p = transform()->position();
  // Speed 3, lifetime 2 and size 1 reach 3 * 2 + 0.5 = 6.5 to each side.
  float reach = std::fabs(_startSpeed) * std::max(_startLifetime, 0.0f) + std::fabs(_startSize) / 2.0f;
  return {p.x - reach, p.y - reach, 2.0f * reach, 2.0f * reach};
}

}  // namespace engine
