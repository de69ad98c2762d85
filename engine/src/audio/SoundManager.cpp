/*
 * Plays clips on tracks and keeps a list of the running voices, so that mute, volume and pause
 * changes reach sounds already playing. Master affects every other track. Mute and volume are
 * loaded in the constructor and saved on each change, while the paused state lives only in memory.
 * Voices that ended stay listed until ForgetFinished, called from the methods that use the list,
 * drops them.
 */
#include "engine/audio/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// The constructor and SaveTrack share these keys; a changed format would lose touch with settings
// already saved.
std::string Key(SoundTrack track, const char* what) {
  return std::string("SoundManager.") + ToString(track) + "." + what;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A track left out of this list would be neither loaded at the start nor saved by SaveSettings.
constexpr SoundTrack kTracks[] = {SoundTrack::Effects, SoundTrack::Music, SoundTrack::UI, SoundTrack::Master,
                                  SoundTrack::Other};

}  // namespace

SoundManager::SoundManager(std::unique_ptr<AudioDevice> device, KeyValueStore& settings)
    : _device(std::move(device)), _settings(settings) {
  ENGINE_ASSERT(_device != nullptr, "SoundManager needs an audio device");
  for (SoundTrack track : kTracks) {
    TrackState& s = State(track);
    s.muted = _settings.GetInt(Key(track, "Muted"), 0) != 0;
    s.volume = Clamp01(_settings.GetFloat(Key(track, "Volume"), 1.0f));
  }
}

SoundManager::~SoundManager() = default;

bool SoundManager::Silenced(SoundTrack track) const {
  const TrackState& own = State(track);
  const TrackState& master = State(SoundTrack::Master);
  return own.muted || own.paused || master.muted || master.paused;
}

// The factors multiply: volume 0.5 on a track at 0.8 with Master at 0.5 gives 0.2. For Master
// itself its volume counts once.
float SoundManager::Gain(SoundTrack track, float volume) const {
  const TrackState& own = State(track);
  const TrackState& master = State(SoundTrack::Master);
  if (own.muted || master.muted) return 0.0f;
  float gain = Clamp01(volume) * own.volume;
  if (track != SoundTrack::Master) gain *= master.volume;
  return gain;
}

void SoundManager::ForgetFinished() {
  std::erase_if(_voices, [this](const Voice& v) { return !_device->IsPlaying(v.voice); });
}

void SoundManager::RegainVoices() {
  ForgetFinished();
  for (const Voice& v : _voices) _device->SetGain(v.voice, Gain(v.track, v.volume));
}

// A sound asked for while its track is muted or paused is dropped, not held back. Voices already
// running when a mute comes go on at gain 0 and get their gain back after Unmute.
void SoundManager::Play(const AudioClip& clip, const PlayOptions& options) {
  if (clip.empty() || Silenced(options.track)) return;
  ForgetFinished();
  VoiceId voice = _device->Play(clip, options, Gain(options.track, options.volume));
  if (voice != 0) _voices.push_back({voice, options.track, options.volume, options.id});
}

// Several voices may share an id; all of them are stopped.
void SoundManager::Stop(int id) {
  for (const Voice& v : _voices)
    if (v.id == id) _device->Stop(v.voice);
  ForgetFinished();
}

bool SoundManager::IsPlaying(int id) {
  ForgetFinished();
  return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
}

bool SoundManager::IsMuted(SoundTrack track) const { return State(track).muted; }

void SoundManager::Mute(SoundTrack track) {
  State(track).muted = true;
  SaveTrack(track);
  RegainVoices();
}

void SoundManager::Unmute(SoundTrack track) {
  State(track).muted = false;
  SaveTrack(track);
  RegainVoices();
}

float SoundManager::Volume(SoundTrack track) const { return State(track).volume; }

void SoundManager::SetVolume(SoundTrack track, float volume) {
  State(track).volume = Clamp01(volume);
  SaveTrack(track);
  RegainVoices();
}

bool SoundManager::IsPaused(SoundTrack track) const { return State(track).paused; }

// The volume is only handed to the listeners; the track's own volume stays as it is.
void SoundManager::PauseTrack(SoundTrack track, float volume) {
  State(track).paused = true;
  ForgetFinished();
  for (const Voice& v : _voices)
    if (track == SoundTrack::Master || v.track == track) _device->Pause(v.voice);
  _onPauseTrack.Raise(track, volume);
}

void SoundManager::PlayTrack(SoundTrack track, float volume) {
  // Cleared first, because the loop below tests this flag before it resumes a voice.
  State(track).paused = false;
  ForgetFinished();
  for (const Voice& v : _voices) {
    bool affected = track == SoundTrack::Master || v.track == track;
    // A voice stays paused while the other track it depends on is still paused.
    if (affected && !State(v.track).paused && !State(SoundTrack::Master).paused) _device->Resume(v.voice);
  }
  _onPlayTrack.Raise(track, volume);
}

void SoundManager::SaveTrack(SoundTrack track) {
  KeyValueStore::Transaction save(_settings);
  const TrackState& s = State(track);
  _settings.SetInt(Key(track, "Muted"), s.muted ? 1 : 0);
  _settings.SetFloat(Key(track, "Volume"), s.volume);
}

void SoundManager::SaveSettings() {
  KeyValueStore::Transaction save(_settings);
  for (SoundTrack track : kTracks) SaveTrack(track);
}

}  // namespace engine
