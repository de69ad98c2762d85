#pragma once
// The sound manager: plays clips on five tracks (effects, music, UI, master, other) through an
// audio backend, with a volume and mute switch per track, play and pause track events, and its
// own saved settings in the key-value store.
//
// A sound's gain is its request volume times its track's volume times the master track's volume,
// and 0 while either track is muted; muting or changing a volume re-gains voices already playing.
// Mute states and volumes are saved as they change and applied when the manager is made, so a
// game muted last time starts muted. Main thread only.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PlayOptions.h"
#include "engine/core/Event.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

class SoundManager {
 public:
  // `settings` keeps the manager's saved settings (keys "SoundManager.<Track>.Muted" and
  // ".Volume") and must outlive it.
  SoundManager(std::unique_ptr<AudioDevice> device, KeyValueStore& settings);
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The options a request starts from: effects track, volume 1, pitch 1, ID 0.
  static PlayOptions DefaultOptions() { return PlayOptions{}; }

  // One play request. Nothing plays for an empty clip, or while the request's track or the
  // master track is muted or paused.
  void Play(const AudioClip& clip, const PlayOptions& options = DefaultOptions());
  // Stops every voice started under `id`.
  void Stop(int id);
  bool IsPlaying(int id);

  bool IsMuted(SoundTrack track) const;
  void Mute(SoundTrack track);
  void Unmute(SoundTrack track);
  float Volume(SoundTrack track) const;
  void SetVolume(SoundTrack track, float volume);  // clamped to 0..1

  // Track events. PauseTrack pauses the voices of `track` (every voice, for the master track) and
  // PlayTrack resumes them; each then raises its event with the track and the volume argument,
  // for listeners such as a music player.
  void PlayTrack(SoundTrack track, float volume);
  void PauseTrack(SoundTrack track, float volume);
  bool IsPaused(SoundTrack track) const;
  Event<SoundTrack, float>& OnPlayTrack() { return _onPlayTrack; }
  Event<SoundTrack, float>& OnPauseTrack() { return _onPauseTrack; }

  // Writes the mute states and volumes of every track to the store (changes are also saved as
  // they are made).
  void SaveSettings();

  AudioDevice& device() { return *_device; }

 private:
  Signal<SoundTrack, float> _onPlayTrack;
  Signal<SoundTrack, float> _onPauseTrack;
  struct TrackState {
    bool muted = false;
    bool paused = false;
    float volume = 1.0f;
  };
  struct Voice {
    VoiceId voice;
    SoundTrack track;
    float volume;
    int id;
  };

  TrackState& State(SoundTrack track) { return _tracks[static_cast<int>(track)]; }
  const TrackState& State(SoundTrack track) const { return _tracks[static_cast<int>(track)]; }
  void SaveTrack(SoundTrack track);
  bool Silenced(SoundTrack track) const;
  float Gain(SoundTrack track, float volume) const;
  void RegainVoices();
  void ForgetFinished();

  std::unique_ptr<AudioDevice> _device;
  KeyValueStore& _settings;
  TrackState _tracks[kSoundTrackCount];
  std::vector<Voice> _voices;
};

}  // namespace engine
