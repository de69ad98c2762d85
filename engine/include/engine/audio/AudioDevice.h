#pragma once
// What the sound manager needs from an audio backend: voices that play a clip once at a gain and
// a pitch, and can be paused, resumed, re-gained and stopped. The sound manager owns the policy
// (tracks, mute, volumes); a device only plays.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayOptions.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0: no voice

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts `clip` once at `gain` (0..1, the product of the request's and the tracks' volumes)
  // and `options.pitch` (1 = as recorded; 2 = an octave up and half as long). Returns 0 when
  // nothing plays (no device, the clip could not be loaded).
  virtual VoiceId Play(const AudioClip& clip, const PlayOptions& options, float gain) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Still playing or paused; false once it has ended or was stopped.
  virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace engine
