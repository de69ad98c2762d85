// The SDL_mixer backend on SDL's headless drivers: `dummy` (no device) and `disk`, which writes
// the mixed output to a file so that the test hears what really played.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "engine/backends/sdl/SdlMixerAudioDevice.h"
#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Sample rate of the generated tones. A tone of 0.2 seconds has 9600 frames, or 19200 bytes of
// data.
constexpr int kRate = 48000;

// WAV numbers are little-endian, so the low byte goes first whatever the byte order of the host.
void Put16(std::ofstream& out, std::uint16_t v) { out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit WAV file of a sine tone.
AudioClip WriteTone(const std::filesystem::path& file, double hz, double seconds, double amplitude) {
  auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk with its
  // header, 8 for the data header, then two bytes per frame.
  Put32(out, 36 + frames * 2);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  // Bytes per second: one channel of two bytes per frame. The next two values are the frame size
  // in bytes and the bits per sample.
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, frames * 2);
  // An amplitude of 0.5 gives samples up to about 16384. The detour through int16 keeps the two's
  // complement bits of negative samples.
  for (std::uint32_t i = 0; i < frames; ++i)
    Put16(out, static_cast<std::uint16_t>(
                   static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * M_PI * hz * i / kRate)))));
  return AudioClip{file.stem().string(), file};
}

// What a recording contains, measured well enough to compare with the tone that was played. All
// zero when nothing audible was found.
struct Heard {
  int peak = 0;
  double seconds = 0;  // from the first to the last audible sample
  double hz = 0;       // from the zero crossings in between
};

// Reads raw interleaved 16-bit little-endian samples and measures the left channel only. The
// stride is two bytes per channel, so a stereo file advances 4 bytes per frame. The channel count
// and rate must be those the device really opened with, or the duration and pitch come out wrong.
Heard Listen(const std::filesystem::path& raw, int channels, int rate) {
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2 * static_cast<std::size_t>(channels)) {
    auto lo = static_cast<unsigned char>(bytes[i]);
    auto hi = static_cast<unsigned char>(bytes[i + 1]);
    left.push_back(static_cast<std::int16_t>(lo | (hi << 8)));
  }
  Heard h;
  // Start values that stay crossed when no sample is audible, which the check after the loop
  // relies on.
  std::size_t first = left.size(), last = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    int v = std::abs(static_cast<int>(left[i]));
    h.peak = std::max(h.peak, v);
    // About one percent of full scale, so the silence around the tone does not count towards its
    // length.
    if (v > 300) {
      first = std::min(first, i);
      last = i;
    }
  }
  // Also keeps the division by the duration below from dividing by zero.
  if (first >= last) return h;
  h.seconds = static_cast<double>(last - first) / rate;
  // A sine changes sign twice per cycle: 440 Hz over 0.2 seconds gives about 176 crossings, and
  // 176 / 2 / 0.2 is 440 again.
  int crossings = 0;
  for (std::size_t i = first + 1; i <= last; ++i)
    if ((left[i - 1] < 0) != (left[i] < 0)) ++crossings;
  h.hz = crossings / 2.0 / h.seconds;
  return h;
}

class SdlMixerAudioDeviceTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path output = dir / "mixed.raw";
  LogCapture log;

  // Closing the device afterwards joins the driver's thread, which writes out all it has mixed,
  // so the file is read only once the device is gone.
  template <typename Playing>
  static void WaitWhile(Playing playing) {
    // The deadline keeps a voice that never ends from hanging the test run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (playing() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Copied from the device while it is alive, because the recording is analysed after its
  // destruction.
  struct Format {
    int channels = 0, frequency = 0;
  };
};

TEST_F(SdlMixerAudioDeviceTest, TheDummyDriverRunsSilentWithOneWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioClip tone = WriteTone(dir / "tone.wav", 440, 0.05, 0.5);
  SdlMixerAudioDevice device;
  EXPECT_TRUE(device.silent());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "runs silent"));
  // Playing on a silent device must not add a warning to the one from construction.
  device.Play(tone, PlayOptions{}, 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(SdlMixerAudioDeviceTest, AnUnavailableDriverFallsBackToSilenceWithOneWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  SdlMixerAudioDevice device;
  EXPECT_TRUE(device.silent());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound device"));
}

TEST_F(SdlMixerAudioDeviceTest, ASoundIsHeardAtItsGain) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  // Both variables must be set before the device is constructed, since SDL consults them when it
  // opens the audio driver.
  ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
  AudioClip tone = WriteTone(dir / "tone.wav", 440, 0.2, 0.5);
  Format format;
  {
    SdlMixerAudioDevice device;
    EXPECT_FALSE(device.silent());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    format = {device.channels(), device.frequency()};
    VoiceId voice = device.Play(tone, PlayOptions{}, 0.5f);
    ASSERT_NE(voice, 0u);
    WaitWhile([&] { return device.IsPlaying(voice); });
  }
  Heard heard = Listen(output, format.channels, format.frequency);
  // The tone's amplitude 0.5 times the gain 0.5 gives a quarter of full scale, about 8192.
  EXPECT_NEAR(heard.peak, 0.25 * 32767, 0.03 * 32767);
  EXPECT_NEAR(heard.seconds, 0.2, 0.02);
  EXPECT_NEAR(heard.hz, 440, 15);
}

TEST_F(SdlMixerAudioDeviceTest, PitchTwoPlaysAnOctaveUpInHalfTheTime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
  AudioClip tone = WriteTone(dir / "tone.wav", 440, 0.2, 0.5);
  Format format;
  {
    SdlMixerAudioDevice device;
    format = {device.channels(), device.frequency()};
    PlayOptions options;
    // Samples are consumed twice as fast, so 0.2 seconds at 440 Hz become 0.1 seconds at 880 Hz,
    // while the peak stays at 0.5.
    options.pitch = 2.0f;
    VoiceId voice = device.Play(tone, options, 1.0f);
    ASSERT_NE(voice, 0u);
    WaitWhile([&] { return device.IsPlaying(voice); });
  }
  Heard heard = Listen(output, format.channels, format.frequency);
  EXPECT_NEAR(heard.peak, 0.5 * 32767, 0.05 * 32767);
  EXPECT_NEAR(heard.seconds, 0.1, 0.015);
  EXPECT_NEAR(heard.hz, 880, 30);
}

TEST_F(SdlMixerAudioDeviceTest, AMutedMasterTrackIsNotHeard) {
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", output.c_str());
  AudioClip tone = WriteTone(dir / "tone.wav", 440, 0.1, 0.5);
  auto store = SqliteKeyValueStore::OpenInMemory();
  Format format;
  {
    auto device = std::make_unique<SdlMixerAudioDevice>();
    // Read before the device is moved into the SoundManager.
    format = {device->channels(), device->frequency()};
    SoundManager sound(std::move(device), *store);
    // The mute is lifted again straight after the request, so a sound merely held back or turned
    // down would become audible at its full 0.5 amplitude.
    sound.Mute(SoundTrack::Master);
    sound.Play(tone);
    sound.Unmute(SoundTrack::Master);
    // Volume 0.1 on a 0.5 tone gives a peak near 1638, far below the muted request yet above the
    // audible threshold. The id lets the wait ask about this sound alone.
    PlayOptions quiet;
    quiet.volume = 0.1f;
    quiet.id = 3;
    sound.Play(tone, quiet);
    WaitWhile([&] { return sound.IsPlaying(3); });
  }
  Heard heard = Listen(output, format.channels, format.frequency);
  // Only the quiet request was heard: the muted one never started.
  EXPECT_NEAR(heard.peak, 0.05 * 32767, 0.01 * 32767);
  EXPECT_NEAR(heard.seconds, 0.1, 0.02);
}

TEST_F(SdlMixerAudioDeviceTest, AMissingClipIsReportedOnceAndPlaysNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlMixerAudioDevice device;
  // Drops the warning about running silent, so the count below covers the missing clip only.
  log.Clear();
  AudioClip missing{"missing", dir / "missing.wav"};
  EXPECT_EQ(device.Play(missing, PlayOptions{}, 1.0f), 0u);
  EXPECT_EQ(device.Play(missing, PlayOptions{}, 1.0f), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, missing.file.string()));
}

}  // namespace
