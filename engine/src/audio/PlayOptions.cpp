/*
 * Gives each sound track a fixed name, which SoundManager builds into its settings keys, so
 * renaming one orphans values already saved.
 */
#include "engine/audio/PlayOptions.h"

namespace engine {

const char* ToString(SoundTrack track) {
  switch (track) {
    case SoundTrack::Effects: return "Effects";
    case SoundTrack::Music: return "Music";
    case SoundTrack::UI: return "UI";
    case SoundTrack::Master: return "Master";
    case SoundTrack::Other: return "Other";
  }
  return "Unknown";
}

}  // namespace engine
