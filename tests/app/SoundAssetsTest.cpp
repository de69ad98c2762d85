// The synthesised clips as the game relies on them: WAVs that SDL loads, mono 16-bit, short and
// small, never at full scale, and silent at both ends so starting or cutting one does not click.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>

#include "Tunnelwick/Scripts/Data/GamePaths.h"

namespace fs = std::filesystem;

namespace {

TEST(SoundAssetsTest, EveryClipIsAShortQuietMono16BitWavThatStartsAndEndsSilent) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(Tunnelwick::Data::GamePaths::AssetRoot() / "Sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ++count;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_LT(fs::file_size(entry.path()), 64u * 1024u);

    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(entry.path().c_str(), &spec, &bytes, &length), nullptr) << SDL_GetError();
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(bytes, &SDL_FreeWAV);
    EXPECT_EQ(spec.channels, 1);
    ASSERT_EQ(spec.format, AUDIO_S16SYS);
    EXPECT_EQ(spec.freq, 22050);

    std::span<const Sint16> samples(reinterpret_cast<const Sint16*>(bytes), length / sizeof(Sint16));
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(static_cast<double>(samples.size()) / spec.freq, 1.0);
    auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_GT(*low, -32768);
    EXPECT_LT(*high, 32767);
    EXPECT_GT(std::max(-int{*low}, int{*high}), 32768 / 4) << "too quiet to hear over the game";
    // Within 1% of full scale: no step into the first sample or out of the last.
    EXPECT_LT(std::abs(samples.front()), 328);
    EXPECT_LT(std::abs(samples.back()), 328);
  }
  EXPECT_GE(count, 9);
}

}  // namespace
