#pragma once
// The tracks of the sound manager and the options of one play request.

namespace engine {

// Numbered as the game's data numbers them.
enum class SoundTrack { Effects = 0, Music = 1, UI = 2, Master = 3, Other = 4 };
inline constexpr int kSoundTrackCount = 5;

const char* ToString(SoundTrack track);

struct PlayOptions {
  SoundTrack track = SoundTrack::Effects;
  float volume = 1.0f;  // 0..1, multiplied by the track's and the master track's volumes
  float pitch = 1.0f;   // playback speed; above 0
  int id = 0;           // names the sound so that it can be stopped or asked about later

  bool operator==(const PlayOptions&) const = default;
};

}  // namespace engine
