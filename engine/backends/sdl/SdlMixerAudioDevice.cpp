/*
 * Plays clips on SDL_mixer channels and hands out voice numbers that stay distinct when a channel
 * is reused. Play fetches the clip's chunk at the wanted pitch from the cache, finds or adds a
 * free channel, sets its volume, starts it and notes the new voice in voiceOnChannel. The other
 * voice calls look the number up there, so a voice whose channel has since gone to another sound
 * is ignored. The constructor settles the driver, real or dummy, and the chunks live until the
 * destructor.
 */
#include "SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 48000;
constexpr int kChunkSize = 1024;
// FreeChannel stops growing the mixer here; past this many busy channels, new sounds are dropped.
constexpr int kMaxChannels = 64;
constexpr int kMinPitchPercent = 10;
constexpr int kMaxPitchPercent = 1000;

bool g_open = false;  // the mixer is process-wide

// The rate and channel count may come out different from those asked for, the sample format may
// not: Resample relies on 16-bit signed samples.
bool OpenMixer() {
  return Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkSize, nullptr,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0;
}

}  // namespace

struct SdlMixerAudioDevice::Impl {
  // The samples must stay in place while the chunk exists, as SDL_mixer plays straight from them.
  // Freeing a chunk made by Mix_QuickLoad_RAW leaves them to the vector.
  struct Pitched {
    std::vector<Sint16> samples;  // owned here; the chunk only points at them
    Mix_Chunk* chunk = nullptr;
  };
  struct Clip {
    Mix_Chunk* original = nullptr;   // null when the file could not be loaded
    std::map<int, Pitched> pitched;  // by pitch in percent
  };

  // Whether SDL's audio subsystem was started here and must be quit, which can hold even when no
  // mixer opened.
  bool subsystem = false;
  bool open = false;
  bool silent = true;
  int frequency = 0;
  int channels = 0;
  std::unordered_map<std::string, Clip> clips;
  // Indexed by channel: the last voice started there, 0 for none or stopped. A sound that ends by
  // itself leaves its entry, so users also ask Mix_Playing.
  std::vector<VoiceId> voiceOnChannel;
  VoiceId lastVoice = 0;

  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
    // The entry is kept when loading fails, so a bad file is tried and warned about once.
    auto [it, added] = clips.try_emplace(clip.file.string());
    Clip& c = it->second;
    if (added) {
      c.original = Mix_LoadWAV(clip.file.string().c_str());
      if (!c.original) Log::Warning("Could not load the sound " + clip.file.string() + ": " + Mix_GetError());
    }
    if (!c.original) return nullptr;
    // A pitch that is no speed at all plays as recorded.
    int percent = 100;
    // The cap at 100 keeps the rounded value within range before the clamp: 1.234 gives 123, 0.05
    // gives 10 and 50 gives 1000. Zero, negative, NaN and infinite pitches stay at 100.
    if (std::isfinite(pitch) && pitch > 0.0f)
      percent = std::clamp(static_cast<int>(std::lround(std::min(pitch, 100.0f) * 100.0f)), kMinPitchPercent,
                           kMaxPitchPercent);
    if (percent == 100) return c.original;
    auto found = c.pitched.find(percent);
    if (found != c.pitched.end()) return found->second.chunk;
    Pitched& p = c.pitched[percent];
    p.samples = Resample(*c.original, percent / 100.0);
    p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()),
                                static_cast<Uint32>(p.samples.size() * sizeof(Sint16)));
    return p.chunk;
  }

  // Linear interpolation: played at the device's rate, `pitch` times as fast.
  std::vector<Sint16> Resample(const Mix_Chunk& chunk, double pitch) const {
    const auto* in = reinterpret_cast<const Sint16*>(chunk.abuf);
    // A frame is one sample for each channel: 4800 bytes in stereo are 1200 frames, which at pitch
    // 1.5 become 800.
    std::size_t inFrames = chunk.alen / (sizeof(Sint16) * static_cast<std::size_t>(channels));
    std::vector<Sint16> out;
    if (inFrames == 0) return out;
    auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) / pitch));
    out.resize(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < outFrames; ++i) {
      double pos = static_cast<double>(i) * pitch;
      // Output frame 3 at pitch 1.5 reads position 4.5, halfway between input frames 4 and 5. Both
      // indices are held to the last frame, so the end of the clip is not read past.
      auto a = std::min(static_cast<std::size_t>(pos), inFrames - 1);
      std::size_t b = std::min(a + 1, inFrames - 1);
      double t = pos - static_cast<double>(a);
      for (int ch = 0; ch < channels; ++ch) {
        double va = in[a * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)];
        double vb = in[b * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)];
        out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)] =
            static_cast<Sint16>(std::lround(va + (vb - va) * t));
      }
    }
    return out;
  }

  // Returns an idle channel, or doubles their number up to the limit and returns the first new
  // one: with 8 busy it grows to 16 and returns 8. A paused channel counts as playing and is not
  // taken.
  int FreeChannel() {
    int count = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < count; ++ch)
      if (!Mix_Playing(ch)) return ch;
    if (count >= kMaxChannels) return -1;
    int grown = std::min(count * 2, kMaxChannels);
    Mix_AllocateChannels(grown);
    // Must grow with the mixer's channels, since Play writes at the channel's index.
    voiceOnChannel.resize(static_cast<std::size_t>(grown), 0);
    return count;
  }

  int ChannelOf(VoiceId voice) const {
    // Without this, voice 0 would match the first unused channel.
    if (voice == 0) return -1;
    for (std::size_t ch = 0; ch < voiceOnChannel.size(); ++ch)
      if (voiceOnChannel[ch] == voice) return static_cast<int>(ch);
    return -1;
  }

  // Maps 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64; gains outside are clamped.
  static int MixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }
};

SdlMixerAudioDevice::SdlMixerAudioDevice() : _impl(std::make_unique<Impl>()) {
  ENGINE_ASSERT(!g_open, "only one SdlMixerAudioDevice may be open at a time");
  Impl& m = *_impl;
  std::string reason;
  m.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!m.subsystem) {
    reason = SDL_GetError();
    // No driver started: the dummy one is forced for this second try, then the hint is reset so
    // that it does not stay in force.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    m.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  } else if (!OpenMixer()) {
    reason = Mix_GetError();
    // The driver started but its device did not open, so only the driver is swapped and the
    // subsystem stays up for the retry below.
    SDL_AudioQuit();
    SDL_AudioInit("dummy");
  } else {
    m.open = true;
  }
  if (!m.open && m.subsystem) m.open = OpenMixer();
  if (!m.open && reason.empty()) reason = Mix_GetError();

  std::string driverName = driver();
  m.silent = !m.open || driverName == "dummy";
  if (!reason.empty()) {
    Log::Warning("No sound device (" + reason + "); the game runs silent");
  } else if (m.silent) {
    Log::Warning("The audio driver '" + driverName + "' has no sound device; the game runs silent");
  }
  if (!m.open) return;
  g_open = true;
  Uint16 format = 0;
  // What the device really opened with; Resample needs the true channel count to step through
  // frames.
  Mix_QuerySpec(&m.frequency, &format, &m.channels);
  m.voiceOnChannel.assign(static_cast<std::size_t>(Mix_AllocateChannels(-1)), 0);
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  Impl& m = *_impl;
  if (m.open) {
    // Playback stops before any chunk is freed, as the mixer may still be reading them; the chunks
    // go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, clip] : m.clips) {
      for (auto& [percent, p] : clip.pitched) Mix_FreeChunk(p.chunk);
      if (clip.original) Mix_FreeChunk(clip.original);
    }
    Mix_CloseAudio();
    g_open = false;
  }
  if (m.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioDevice::silent() const { return _impl->silent; }

std::string SdlMixerAudioDevice::driver() const {
  // SDL returns null when no driver is running, which a std::string cannot be built from.
  const char* name = _impl->subsystem ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

int SdlMixerAudioDevice::frequency() const { return _impl->frequency; }
int SdlMixerAudioDevice::channels() const { return _impl->channels; }

VoiceId SdlMixerAudioDevice::Play(const AudioClip& clip, const PlayOptions& options, float gain) {
  Impl& m = *_impl;
  if (!m.open || clip.empty()) return 0;
  Mix_Chunk* chunk = m.ChunkFor(clip, options.pitch);
  if (!chunk) return 0;
  int channel = m.FreeChannel();
  if (channel < 0) return 0;  // every voice busy: drop this sound rather than cut another
  // The volume is set before the start so that no sample plays at the channel's old one.
  Mix_Volume(channel, Impl::MixVolume(gain));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) return 0;
  // Counted up before use, so the first voice is 1 and 0 stays free to mean that nothing was
  // started.
  VoiceId voice = ++m.lastVoice;
  m.voiceOnChannel[static_cast<std::size_t>(channel)] = voice;
  return voice;
}

void SdlMixerAudioDevice::SetGain(VoiceId voice, float gain) {
  if (int ch = _impl->ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_Volume(ch, Impl::MixVolume(gain));
}

void SdlMixerAudioDevice::Pause(VoiceId voice) {
  // A paused channel still counts as playing, so Resume passes the same check and IsPlaying stays
  // true.
  if (int ch = _impl->ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_Pause(ch);
}

void SdlMixerAudioDevice::Resume(VoiceId voice) {
  if (int ch = _impl->ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_Resume(ch);
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
  if (int ch = _impl->ChannelOf(voice); ch >= 0) {
    Mix_HaltChannel(ch);
    // Forgets the voice at once, so later calls with it find no channel.
    _impl->voiceOnChannel[static_cast<std::size_t>(ch)] = 0;
  }
}

bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
  int ch = _impl->ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch);
}

}  // namespace engine
