#pragma once
// A particle effect as a component: play, stop and whether it is playing. Its time runs in the
// engine's animation phase; a system that does not loop stops once `duration` has passed.
//
// While it plays, the engine's Renderer draws its particles (nothing without a Renderer). The
// particles are a pattern of its time, not a simulation: `particleCount` of them are alive at once,
// one born every startLifetime / particleCount seconds at the object's current position, each
// flying straight out in a direction of its own at startSpeed and fading out over its lifetime.
// The directions come from a hash of randomSeed and the particle's number, so the effect is the
// same on every run and never draws from the engine's Random.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

class AnimationSystem;

class ParticleSystem final : public RenderComponent {
 public:
  ParticleSystem() : RenderComponent(RenderKind::Particles) {}

  // One particle as drawn now.
  struct Particle {
    Vector2 position;  // world
    float size;        // world units, the side of its square
    Color color;
  };

  ~ParticleSystem() override;

  // Starts from time 0 (also when already playing: a restart). With children, the particle
  // systems on child objects do the same.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool isPlaying() const { return _playing; }
  bool isStopped() const { return !_playing; }
  float time() const { return _time; }  // seconds since Play

  bool loop() const { return _loop; }
  void SetLoop(bool value) { _loop = value; }
  float duration() const { return _duration; }  // seconds
  void SetDuration(float value) { _duration = value; }
  // Plays whenever the object is enabled.
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool value) { _playOnAwake = value; }
  // Runs on unscaled time, so it plays while the game is paused (effects on a pause screen).
  bool useUnscaledTime() const { return _useUnscaledTime; }
  void SetUseUnscaledTime(bool value) { _useUnscaledTime = value; }

  // How the particles look. No sprite: plain squares of the colour.
  const std::shared_ptr<const Sprite>& sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
  Color startColor() const { return _startColor; }
  void SetStartColor(Color c) { _startColor = c; }
  int particleCount() const { return _particleCount; }  // alive at once
  void SetParticleCount(int value) { _particleCount = value; }
  float startSpeed() const { return _startSpeed; }  // world units per second
  void SetStartSpeed(float value) { _startSpeed = value; }
  float startSize() const { return _startSize; }  // world units
  void SetStartSize(float value) { _startSize = value; }
  float startLifetime() const { return _startLifetime; }  // seconds
  void SetStartLifetime(float value) { _startLifetime = value; }
  // 0: a seed from the order the systems were created in, so copies of one template differ.
  std::uint32_t randomSeed() const { return _randomSeed; }
  void SetRandomSeed(std::uint32_t value) { _randomSeed = value; }

  // The particles alive now, oldest first (none while stopped), appended to `out`.
  void GetParticles(std::vector<Particle>& out) const;
  // A world box that holds every particle this system can have now.
  Rect particleBounds() const;

  // Advances a playing system; the animation phase calls it.
  void Advance(float scaledDelta, float unscaledDelta);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  void PlaySelf();
  void StopSelf();

  bool _playing = false;
  float _time = 0.0f;
  bool _loop = true;
  float _duration = 5.0f;
  bool _playOnAwake = true;
  bool _useUnscaledTime = false;
  std::shared_ptr<const Sprite> _sprite;
  Color _startColor = Color::white();
  int _particleCount = 10;
  float _startSpeed = 1.0f;
  float _startSize = 0.1f;
  float _startLifetime = 1.0f;
  std::uint32_t _randomSeed = 0;
  AnimationSystem* _system = nullptr;  // while playing
};

}  // namespace engine
