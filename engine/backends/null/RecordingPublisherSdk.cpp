/*
 * Writes publisher calls to the log as text and holds the ready listeners until ReportReady runs
 * them; Initialize itself calls none.
 */
#include "RecordingPublisherSdk.h"

#include <string>

namespace engine {

RecordingPublisherSdk::RecordingPublisherSdk(std::shared_ptr<SdkCallLog> log) : _log(std::move(log)) {}

void RecordingPublisherSdk::AddReadyListener(std::function<void()> listener) {
  _log->push_back("publisher.AddReadyListener");
  _listeners.push_back(std::move(listener));
}

void RecordingPublisherSdk::Initialize() {
  _log->push_back("publisher.Initialize");
  _initialized = true;
}

void RecordingPublisherSdk::LevelStarted(std::int64_t level) {
  _log->push_back("publisher.LevelStarted(" + std::to_string(level) + ")");
}

void RecordingPublisherSdk::LevelCompleted(std::int64_t level) {
  _log->push_back("publisher.LevelCompleted(" + std::to_string(level) + ")");
}

void RecordingPublisherSdk::LevelFailed(std::int64_t level) {
  _log->push_back("publisher.LevelFailed(" + std::to_string(level) + ")");
}

void RecordingPublisherSdk::ReportReady() {
  // Walks a copy, so a listener may add another without invalidating the loop; the new one waits
  // for the next report. Listeners stay registered, so a second report calls them again.
  auto listeners = _listeners;
  for (auto& listener : listeners)
    if (listener) listener();
}

}  // namespace engine
