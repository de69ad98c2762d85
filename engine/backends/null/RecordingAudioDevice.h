#pragma once
// Headless audio backend: plays nothing and records every request, so tests can check what the
// game asked to hear. Voices count as playing until stopped or until the test ends them.
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Request {
    AudioClip clip;
    PlayOptions options;
    float gain;
    VoiceId voice;
  };
  struct VoiceState {
    float gain;
    bool paused = false;
    bool playing = true;
  };

  VoiceId Play(const AudioClip& clip, const PlayOptions& options, float gain) override;
  void SetGain(VoiceId voice, float gain) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;

  const std::vector<Request>& requests() const { return _requests; }
  void ClearRequests() { _requests.clear(); }
  // The voice's current state; asserts for a voice this device never started.
  const VoiceState& voice(VoiceId voice) const;
  // Lets every voice end as if its clip had played out.
  void FinishAll();

 private:
  std::vector<Request> _requests;
  std::vector<VoiceState> _voices;  // index = voice id - 1
};

}  // namespace engine
