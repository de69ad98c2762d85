#pragma once
// A particle effect as a component: play, stop and whether it is playing. Its time runs in the
// engine's animation phase; a system that does not loop stops once `duration` has passed.
// Drawing the particles comes with the renderer.
#include "engine/scene/Behaviour.h"

namespace engine {

class AnimationSystem;

class ParticleSystem final : public Behaviour {
 public:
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
  AnimationSystem* _system = nullptr;  // while playing
};

}  // namespace engine
