#pragma once
// The audio backend on SDL2_mixer. One instance at a time (the mixer is global to the process).
//
// SDL_mixer has no pitch control, so a clip asked for at another pitch is resampled once per
// pitch (to the nearest 1 %) and cached beside the original. Clips are decoded on first play.
//
// With no sound device (no sound card, CI) the backend falls back to SDL's dummy driver in the
// same process and the game runs silent; one warning says so, also when the dummy driver was
// chosen from the start (SDL_AUDIODRIVER=dummy). SDL_AUDIODRIVER=disk writes the mixed output to
// the file named by SDL_DISKAUDIOFILE, which is how tests hear what was played.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlMixerAudioDevice final : public AudioDevice {
 public:
  SdlMixerAudioDevice();
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  // No sound reaches a speaker or a file: the dummy driver, or no device at all.
  bool silent() const;
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...); empty when none.
  std::string driver() const;
  // The mixer's output rate and channel count; 0 when no device is open.
  int frequency() const;
  int channels() const;

  VoiceId Play(const AudioClip& clip, const PlayOptions& options, float gain) override;
  void SetGain(VoiceId voice, float gain) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
