#pragma once
// Installs every platform service with its headless backend for one test, and removes them all
// when it goes: an in-memory store, the sound manager and haptics over recording devices, the
// recording SDKs (sharing one call log), display settings, a debug console and a recording URL
// opener.
#include <memory>

#include "engine/audio/SoundManager.h"
#include "engine/backends/null/RecordingAnalyticsSdk.h"
#include "engine/backends/null/RecordingAudioDevice.h"
#include "engine/backends/null/RecordingHapticDevice.h"
#include "engine/backends/null/RecordingPublisherSdk.h"
#include "engine/backends/null/RecordingUrlOpener.h"
#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "engine/debug/DebugConsole.h"
#include "engine/display/DisplaySettings.h"
#include "engine/haptics/Haptics.h"
#include "engine/platform/UrlOpener.h"
#include "engine/services/Services.h"

namespace testing_support {

class HeadlessServices {
 public:
  // With a store of the test's choosing (a file), or in memory by default.
  explicit HeadlessServices(
      std::unique_ptr<engine::KeyValueStore> store = engine::SqliteKeyValueStore::OpenInMemory()) {
    using namespace engine;
    Services::Clear();
    this->store = &Services::Install<KeyValueStore>(std::move(store));
    auto audioDevice = std::make_unique<RecordingAudioDevice>();
    audio = audioDevice.get();
    sound = &Services::Install<SoundManager>(std::make_unique<SoundManager>(std::move(audioDevice), *this->store));
    auto hapticDevice = std::make_unique<RecordingHapticDevice>();
    haptic = hapticDevice.get();
    haptics = &Services::Install<Haptics>(std::make_unique<Haptics>(std::move(hapticDevice)));
    sdkCalls = MakeSdkCallLog();
    publisher = &static_cast<RecordingPublisherSdk&>(
        Services::Install<PublisherSdk>(std::make_unique<RecordingPublisherSdk>(sdkCalls)));
    analytics = &static_cast<RecordingAnalyticsSdk&>(
        Services::Install<AnalyticsSdk>(std::make_unique<RecordingAnalyticsSdk>(sdkCalls)));
    display = &Services::Install<DisplaySettings>(std::make_unique<DisplaySettings>());
    console = &Services::Install<DebugConsole>(std::make_unique<DebugConsole>());
    urls = &static_cast<RecordingUrlOpener&>(Services::Install<UrlOpener>(std::make_unique<RecordingUrlOpener>()));
  }
  ~HeadlessServices() { engine::Services::Clear(); }
  HeadlessServices(const HeadlessServices&) = delete;
  HeadlessServices& operator=(const HeadlessServices&) = delete;

  engine::KeyValueStore* store;
  engine::SoundManager* sound;
  engine::RecordingAudioDevice* audio;
  engine::Haptics* haptics;
  engine::RecordingHapticDevice* haptic;
  std::shared_ptr<engine::SdkCallLog> sdkCalls;
  engine::RecordingPublisherSdk* publisher;
  engine::RecordingAnalyticsSdk* analytics;
  engine::DisplaySettings* display;
  engine::DebugConsole* console;
  engine::RecordingUrlOpener* urls;
};

}  // namespace testing_support
