/*
 * Keeps a table of voices in place of sound: Play appends an entry and returns its id, and the
 * other calls use the id to change that entry. Entries are not removed, so an id keeps naming the
 * same voice.
 */
#include "RecordingAudioDevice.h"

#include "engine/core/Assert.h"

namespace engine {

VoiceId RecordingAudioDevice::Play(const AudioClip& clip, const PlayOptions& options, float gain) {
  _voices.push_back({gain});
  // Read after the push, so the first voice gets id 1 and 0 names no voice.
  VoiceId id = _voices.size();
  _requests.push_back({clip, options, gain, id});
  return id;
}

const RecordingAudioDevice::VoiceState& RecordingAudioDevice::voice(VoiceId voice) const {
  ENGINE_ASSERT(voice >= 1 && voice <= _voices.size(), "unknown voice");
  return _voices[voice - 1];
}

// Unknown ids are ignored here and in the calls below, whereas voice() asserts.
void RecordingAudioDevice::SetGain(VoiceId voice, float gain) {
  if (voice >= 1 && voice <= _voices.size()) _voices[voice - 1].gain = gain;
}

void RecordingAudioDevice::Pause(VoiceId voice) {
  if (voice >= 1 && voice <= _voices.size()) _voices[voice - 1].paused = true;
}

void RecordingAudioDevice::Resume(VoiceId voice) {
  if (voice >= 1 && voice <= _voices.size()) _voices[voice - 1].paused = false;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  if (voice >= 1 && voice <= _voices.size()) _voices[voice - 1].playing = false;
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
  return voice >= 1 && voice <= _voices.size() && _voices[voice - 1].playing;
}

void RecordingAudioDevice::FinishAll() {
  for (auto& v : _voices) v.playing = false;
}

}  // namespace engine
