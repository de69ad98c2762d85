/*
 * Drives SoundManager with a RecordingAudioDevice in place of real sound, so that each test can
 * see which requests got through, with what gain, and which voices are paused. Settings go to an
 * in-memory key-value store that the fixture owns, which lets a test replace the manager and see
 * what the next one reads back. The manager owns the device; the fixture keeps a plain pointer to
 * look into it.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundManager.h"
#include "engine/backends/null/RecordingAudioDevice.h"
#include "engine/backends/sqlite/SqliteKeyValueStore.h"

using namespace engine;

namespace {

const AudioClip kClick{"click", "/sounds/click.wav"};

class SoundManagerTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqliteKeyValueStore> store = SqliteKeyValueStore::OpenInMemory();
  RecordingAudioDevice* device = nullptr;
  // Must stay the last member: Make uses `store` and assigns `device`. If `device` were declared
  // after it, its nullptr initializer would run later and wipe out the pointer.
  std::unique_ptr<SoundManager> sound = Make();

  std::unique_ptr<SoundManager> Make() {
    auto d = std::make_unique<RecordingAudioDevice>();
    // Taken before the move hands ownership to the manager. It is valid only as long as that
    // manager lives, and each call to Make points it at the new device.
    device = d.get();
    return std::make_unique<SoundManager>(std::move(d), *store);
  }
  PlayOptions On(SoundTrack track, float volume, int id = 0) {
    PlayOptions o = SoundManager::DefaultOptions();
    o.track = track;
    o.volume = volume;
    o.id = id;
    return o;
  }
};

TEST_F(SoundManagerTest, DefaultOptionsAreTheEffectsTrackAtFullVolumeAndPitch) {
  PlayOptions o = SoundManager::DefaultOptions();
  EXPECT_EQ(o.track, SoundTrack::Effects);
  EXPECT_EQ(o.volume, 1.0f);
  EXPECT_EQ(o.pitch, 1.0f);
  EXPECT_EQ(o.id, 0);
}

TEST_F(SoundManagerTest, ARequestReachesTheDeviceWithItsOptionsAndTheTracksGain) {
  sound->SetVolume(SoundTrack::UI, 0.5f);
  sound->SetVolume(SoundTrack::Master, 0.8f);
  PlayOptions o = On(SoundTrack::UI, 0.15f, 42);
  o.pitch = 1.05f;
  sound->Play(kClick, o);
  ASSERT_EQ(device->requests().size(), 1u);
  const auto& r = device->requests()[0];
  EXPECT_EQ(r.clip, kClick);
  EXPECT_EQ(r.options, o);
  // The gains multiply: 0.15 for the request, 0.5 for its track and 0.8 for the master make 0.06.
  EXPECT_FLOAT_EQ(r.gain, 0.15f * 0.5f * 0.8f);
}

TEST_F(SoundManagerTest, MutingTheMasterSilencesNewAndPlayingSounds) {
  sound->Play(kClick, On(SoundTrack::Effects, 0.5f));
  VoiceId playing = device->requests()[0].voice;
  sound->Mute(SoundTrack::Master);
  EXPECT_TRUE(sound->IsMuted(SoundTrack::Master));
  // A playing voice is not stopped by a mute, only turned down to zero, so unmuting can bring it
  // back at its own 0.5.
  EXPECT_EQ(device->voice(playing).gain, 0.0f);
  sound->Play(kClick, On(SoundTrack::UI, 1.0f));
  // A request made while muted is dropped before it reaches the device; the count stays at the one
  // sound from before.
  EXPECT_EQ(device->requests().size(), 1u);
  sound->Unmute(SoundTrack::Master);
  EXPECT_FLOAT_EQ(device->voice(playing).gain, 0.5f);
}

TEST_F(SoundManagerTest, MutingOneTrackLeavesTheOthers) {
  sound->Mute(SoundTrack::Effects);
  sound->Play(kClick, On(SoundTrack::Effects, 1.0f));
  sound->Play(kClick, On(SoundTrack::UI, 1.0f));
  ASSERT_EQ(device->requests().size(), 1u);
  EXPECT_EQ(device->requests()[0].options.track, SoundTrack::UI);
}

TEST_F(SoundManagerTest, PausingTheMasterTrackPausesEveryVoiceAndRaisesTheEvent) {
  sound->Play(kClick, On(SoundTrack::Effects, 1.0f));
  sound->Play(kClick, On(SoundTrack::UI, 1.0f));
  std::vector<std::pair<SoundTrack, float>> paused, played;
  sound->OnPauseTrack().Subscribe([&](SoundTrack t, float v) { paused.emplace_back(t, v); });
  sound->OnPlayTrack().Subscribe([&](SoundTrack t, float v) { played.emplace_back(t, v); });

  sound->PauseTrack(SoundTrack::Master, 1.0f);
  // The recording device numbers its voices from 1 in the order they started, so 1 is the Effects
  // sound and 2 the UI sound.
  EXPECT_TRUE(device->voice(1).paused);
  EXPECT_TRUE(device->voice(2).paused);
  sound->Play(kClick, On(SoundTrack::UI, 1.0f));  // nothing starts under a paused master
  EXPECT_EQ(device->requests().size(), 2u);

  sound->PlayTrack(SoundTrack::Master, 1.0f);
  EXPECT_FALSE(device->voice(1).paused);
  EXPECT_FALSE(device->voice(2).paused);
  // Pausing the master raises one event for the master itself, and none for the tracks it holds
  // still.
  EXPECT_EQ(paused, (std::vector<std::pair<SoundTrack, float>>{{SoundTrack::Master, 1.0f}}));
  EXPECT_EQ(played, (std::vector<std::pair<SoundTrack, float>>{{SoundTrack::Master, 1.0f}}));
}

TEST_F(SoundManagerTest, ResumingATrackLeavesVoicesThatTheMasterStillHolds) {
  sound->Play(kClick, On(SoundTrack::UI, 1.0f));
  sound->PauseTrack(SoundTrack::UI, 1.0f);
  sound->PauseTrack(SoundTrack::Master, 1.0f);
  // A voice runs only while neither its own track nor the master is paused. Resuming UI lifts one
  // of the two holds; the voice starts again once the master is resumed as well.
  sound->PlayTrack(SoundTrack::UI, 1.0f);
  EXPECT_TRUE(device->voice(1).paused);
  sound->PlayTrack(SoundTrack::Master, 1.0f);
  EXPECT_FALSE(device->voice(1).paused);
}

TEST_F(SoundManagerTest, StopEndsTheVoicesOfOneId) {
  sound->Play(kClick, On(SoundTrack::Effects, 1.0f, 7));
  sound->Play(kClick, On(SoundTrack::Effects, 1.0f, 8));
  EXPECT_TRUE(sound->IsPlaying(7));
  sound->Stop(7);
  EXPECT_FALSE(sound->IsPlaying(7));
  EXPECT_TRUE(sound->IsPlaying(8));
  // Ends the remaining voice from the device's side, as a sound that has run out would; IsPlaying
  // has to notice this without a call to Stop.
  device->FinishAll();
  EXPECT_FALSE(sound->IsPlaying(8));
}

TEST_F(SoundManagerTest, SavedSettingsAreAppliedWhenTheNextManagerStarts) {
  sound->Mute(SoundTrack::Master);
  sound->SetVolume(SoundTrack::Master, 0.0f);
  sound->SetVolume(SoundTrack::Music, 0.25f);
  sound->SaveSettings();
  // The first manager is gone before the second is made, so whatever the second knows can only
  // come from the store.
  sound.reset();

  sound = Make();
  EXPECT_TRUE(sound->IsMuted(SoundTrack::Master));
  // A saved volume of zero must come back as zero, not be taken for an unset value.
  EXPECT_EQ(sound->Volume(SoundTrack::Master), 0.0f);
  EXPECT_EQ(sound->Volume(SoundTrack::Music), 0.25f);
  EXPECT_FALSE(sound->IsMuted(SoundTrack::UI));
  sound->Play(kClick, On(SoundTrack::UI, 1.0f));
  // `device` now points to the new manager's device, so this shows that the restored mute already
  // holds for the first request.
  EXPECT_TRUE(device->requests().empty());
}

TEST_F(SoundManagerTest, AMuteIsSavedAtOnce) {
  sound->Mute(SoundTrack::Master);
  // No SaveSettings call comes before this, unlike in the test above: Mute and Unmute write to the
  // store themselves.
  sound.reset();
  sound = Make();
  EXPECT_TRUE(sound->IsMuted(SoundTrack::Master));
  sound->Unmute(SoundTrack::Master);
  sound.reset();
  sound = Make();
  EXPECT_FALSE(sound->IsMuted(SoundTrack::Master));
}

TEST_F(SoundManagerTest, AnEmptyClipPlaysNothing) {
  sound->Play(AudioClip{}, On(SoundTrack::UI, 1.0f));
  EXPECT_TRUE(device->requests().empty());
}

}  // namespace
