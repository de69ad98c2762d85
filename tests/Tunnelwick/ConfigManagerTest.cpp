/*
 * Drives ConfigManager against recording services and checks what reaches the display, haptics and
 * audio. The first fixture fills the component inside a scene and loads it, so its start step has
 * run before a test body begins; a test then calls a method and reads the recorded requests or
 * pulses. These records accumulate until cleared, which matters wherever a test counts them. The
 * second fixture skips the scene, writes small files into a temporary directory and hands JSON
 * text to LoadSounds, checking both the loaded fields and the error that names a bad one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "engine/assets/DataError.h"
#include "engine/assets/JsonReader.h"
#include "support/TempDir.h"
#include "tests/Tunnelwick/TunnelwickFixture.h"

using engine::AudioClip;
using engine::SoundTrack;
using Tunnelwick::Managers::ConfigManager;

namespace {

// Clips are compared by value, so a test can rebuild the expected clip from its name alone:
// Clip("eat") is the name eat with the file /sounds/eat.wav. No such file has to exist for these
// tests.
AudioClip Clip(const char* name) { return AudioClip{name, std::string("/sounds/") + name + ".wav"}; }

class ConfigManagerTest : public testing_support::TunnelwickFixture {
 protected:
  // Assigned inside the scene builder, so it is null until SetUp has loaded the scene.
  ConfigManager* config = nullptr;

  void SetUp() override {
    // The builder captures this in order to hand the component back to the fixture. The ids 1 to 7
    // all differ, so a request carrying the wrong id can be told from the right one.
    int scene = engine::SceneManager::AddScene("game", [this](engine::Scene&) {
      config = engine::GameObject::Create("config")->AddComponent<ConfigManager>();
      config->popupSound = Clip("popup");
      config->popupSoundID = 1;
      config->upgradeButtonSound = Clip("upgrade");
      config->upgradeButtonSoundID = 2;
      config->mineSounds = {Clip("mine")};
      config->mineSoundID = 3;
      config->impactSound = Clip("impact");
      config->impactSoundID = 4;
      config->stepSound = Clip("step");
      config->stepSoundID = 5;
      config->eatSound = Clip("eat");
      config->eatSoundID = 6;
      config->checkpointSound = Clip("checkpoint");
      config->checkpointSoundID = 7;
    });
    engine::SceneManager::LoadScene(scene);
    // The start step needs a frame to run; the display test reads its results without advancing
    // time itself.
    Frame();
  }
};

TEST_F(ConfigManagerTest, TheStartStepPacesTheDisplay) {
  EXPECT_EQ(services.display->sleepTimeout(), engine::DisplaySettings::kNeverSleep);
  EXPECT_EQ(services.display->vSyncCount(), 0);
  EXPECT_EQ(services.display->targetFrameRate(), 60);
  EXPECT_EQ(ConfigManager::Instance(), config);
}

// Four calls leave three pulses. CollectHaptic is the one repeated after the switch because it has
// already pulsed once, so its silence can only come from haptics being off.
TEST_F(ConfigManagerTest, HapticPresetsPulseUnlessHapticsAreOff) {
  config->ButtonHaptic();
  config->CollectHaptic();
  config->DeathHaptic();
  services.haptics->SetHapticsActive(false);
  config->CollectHaptic();
  const auto& pulses = services.haptic->pulses();
  ASSERT_EQ(pulses.size(), 3u);
  EXPECT_EQ(pulses[0].amplitude, 0.05f);
  EXPECT_EQ(pulses[0].frequency, 0.05f);
  EXPECT_EQ(pulses[1].amplitude, 0.2f);
  EXPECT_EQ(pulses[1].frequency, 0.15f);
  EXPECT_EQ(pulses[2].amplitude, 0.1f);
  EXPECT_EQ(pulses[2].frequency, 0.05f);
}

TEST_F(ConfigManagerTest, EachSoundIsOneRequestOnItsTrackAtItsVolume) {
  struct Case {
    // Holds a pointer to a member function; std::function passes its argument as the object, so
    // play(*config) calls that method on config.
    std::function<void(ConfigManager&)> play;
    const char* clip;
    int id;
    SoundTrack track;
    float volume;
  };
  // The step sound, id 5, is left out because its volume and pitch follow other rules, covered by
  // the next test.
  const Case cases[] = {
      {&ConfigManager::PlayPopupSound, "popup", 1, SoundTrack::UI, 0.15f},
      {&ConfigManager::PlayUpgradeButtonSound, "upgrade", 2, SoundTrack::UI, 0.15f},
      {&ConfigManager::PlayMineSound, "mine", 3, SoundTrack::Effects, 0.15f},
      {&ConfigManager::PlayImpactSound, "impact", 4, SoundTrack::Effects, 0.15f},
      {&ConfigManager::PlayEatSound, "eat", 6, SoundTrack::Effects, 0.15f},
      {&ConfigManager::PlayCheckpointSound, "checkpoint", 7, SoundTrack::Effects, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // Without this the second row would find two requests and fail the count of one.
    services.audio->ClearRequests();
    c.play(*config);
    // Has to be an ASSERT: the next line indexes the first request, which would be out of bounds
    // on an empty list.
    ASSERT_EQ(services.audio->requests().size(), 1u);
    const auto& r = services.audio->requests()[0];
    EXPECT_EQ(r.clip, Clip(c.clip));
    EXPECT_EQ(r.options.id, c.id);
    EXPECT_EQ(r.options.track, c.track);
    EXPECT_EQ(r.options.volume, c.volume);
    EXPECT_EQ(r.options.pitch, engine::SoundManager::DefaultOptions().pitch);
  }
}

// The set drops repeated pitches, so its size counts distinct values: a fixed pitch would give 1,
// a choice among three at most 3, and both fail the final check. That check also covers the case
// of no requests at all, where the loop would pass without testing anything.
TEST_F(ConfigManagerTest, TheStepSoundPlaysQuieterAtARandomPitch) {
  std::set<float> pitches;
  for (int run = 0; run < 20; ++run) config->PlayStepSound();
  for (const auto& r : services.audio->requests()) {
    EXPECT_EQ(r.clip, Clip("step"));
    EXPECT_EQ(r.options.id, 5);
    EXPECT_EQ(r.options.track, SoundTrack::Effects);
    EXPECT_EQ(r.options.volume, 0.1f);
    EXPECT_GE(r.options.pitch, 0.9f);
    EXPECT_LE(r.options.pitch, 1.1f);
    pitches.insert(r.options.pitch);
  }
  EXPECT_GT(pitches.size(), 10u);
}

TEST_F(ConfigManagerTest, AMinedRockPicksOneOfTheMineSounds) {
  for (int i = 0; i < 5; ++i) config->PlayMineSound();
  for (const auto& r : services.audio->requests()) EXPECT_EQ(r.clip, Clip("mine"));
  // The earlier plays must go, or "mine" would end up among the names heard below.
  services.audio->ClearRequests();
  // Swapping the list after the start step shows that the choice is made from the current list at
  // each play.
  config->mineSounds = {Clip("mineA"), Clip("mineB")};
  std::set<std::string> heard;
  // Thirty plays make a miss negligible: with an even choice between two clips, the chance that
  // one is never heard is 2 in 2^30, about one in 537 million.
  for (int i = 0; i < 30; ++i) config->PlayMineSound();
  for (const auto& r : services.audio->requests()) heard.insert(r.clip.name);
  EXPECT_EQ(heard, (std::set<std::string>{"mineA", "mineB"}));
}

// One sound from the UI track and one from Effects, so the mute is seen to reach past a single
// track.
TEST_F(ConfigManagerTest, AMutedMasterTrackSilencesEverySound) {
  services.sound->Mute(SoundTrack::Master);
  config->PlayPopupSound();
  config->PlayStepSound();
  EXPECT_TRUE(services.audio->requests().empty());
}

// The check is made per table. After a set holding just antCountUpgrades is installed, that getter
// stops throwing while ProductionConfig still does.
TEST_F(ConfigManagerTest, UnsetTuningTablesAreAProgrammerError) {
  EXPECT_THROW(config->AntCountUpgrades(), engine::AssertionFailure);
  Tunnelwick::TuningData::TuningTables tables;
  tables.antCountUpgrades = std::make_shared<Tunnelwick::TuningData::UpgradeBranch>();
  config->SetTuningTables(tables);
  EXPECT_NO_THROW(config->AntCountUpgrades());
  EXPECT_THROW(config->ProductionConfig(), engine::AssertionFailure);
}

class ConfigManagerSoundsTest : public testing_support::TunnelwickFixture {
 protected:
  testing_support::TempDir assets;
  // Created by a member initializer, so it exists after the base fixture is constructed and before
  // SetUp. The sound fields stay unfilled until a test calls LoadSounds.
  ConfigManager* config = engine::GameObject::Create("config")->AddComponent<ConfigManager>();

  void SetUp() override {
    // The folder has to come first, since an ofstream does not create directories and would fail
    // without a word.
    std::filesystem::create_directories(assets / "Sounds");
    // Each file holds just the four letters RIFF; these tests look at paths and names, not at
    // audio data.
    for (const char* name : {"Popup", "Upgrade", "Mine1", "Mine2", "Impact", "Step", "Eat", "Checkpoint"})
      std::ofstream(assets / "Sounds" / (std::string(name) + ".wav")) << "RIFF";
  }
  // The argument is pasted in as raw JSON, so it must be a complete array, brackets included. The
  // other values are valid, which leaves the mine list as the one possible cause of a rejection.
  std::string Values(const std::string& mineSounds) {
    return R"({"popupSound": "Sounds/Popup.wav", "popupSoundID": 1,
      "upgradeButtonSound": "Sounds/Upgrade.wav", "upgradeButtonSoundID": 2,
      "mineSounds": )" +
           mineSounds + R"(, "mineSoundID": 3,
      "impactSound": "Sounds/Impact.wav", "impactSoundID": 4,
      "stepSound": "Sounds/Step.wav", "stepSoundID": 5,
      "eatSound": "Sounds/Eat.wav", "eatSoundID": 6,
      "checkpointSound": "Sounds/Checkpoint.wav", "checkpointSoundID": 7})";
  }
  // Returns a copy of the error for the caller to inspect. If the values are accepted, ADD_FAILURE
  // marks the test failed without stopping it, and the blank error lets the caller's checks run
  // on.
  engine::DataError Rejection(const std::string& values) {
    try {
      config->LoadSounds(engine::JsonReader::Parse(values, "Scene/ConfigManager.json"), assets.path());
    } catch (const engine::DataError& e) {
      return e;
    }
    ADD_FAILURE() << "accepted";
    return engine::DataError("", "", "");
  }
};

// Paths are resolved against the assets directory, and a clip takes its name from the file without
// folder or extension: Sounds/Mine2.wav becomes Mine2.
TEST_F(ConfigManagerSoundsTest, SoundsAreReadFromTheScenesValues) {
  config->LoadSounds(engine::JsonReader::Parse(Values(R"(["Sounds/Mine1.wav", "Sounds/Mine2.wav"])"), "values.json"),
                     assets.path());
  EXPECT_EQ(config->eatSound.file, assets / "Sounds" / "Eat.wav");
  EXPECT_EQ(config->eatSoundID, 6);
  ASSERT_EQ(config->mineSounds.size(), 2u);
  EXPECT_EQ(config->mineSounds[1].name, "Mine2");
  EXPECT_EQ(config->checkpointSoundID, 7);
}

// An empty list is reported against the field as a whole, a missing file against its own entry:
// Mine1.wav exists at index 0, so the error names mineSounds[1].
TEST_F(ConfigManagerSoundsTest, NoMineSoundsOrAMissingFileIsRejected) {
  engine::DataError empty = Rejection(Values("[]"));
  EXPECT_EQ(empty.file(), "Scene/ConfigManager.json");
  EXPECT_EQ(empty.field(), "mineSounds");

  engine::DataError missing = Rejection(Values(R"(["Sounds/Mine1.wav", "Sounds/Gone.wav"])"));
  EXPECT_EQ(missing.field(), "mineSounds[1]");
  EXPECT_NE(std::string(missing.what()).find("Gone.wav"), std::string::npos);
}

}  // namespace
