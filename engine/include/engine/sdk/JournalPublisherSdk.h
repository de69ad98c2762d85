#pragma once
// Stand-in for the publisher's SDK: it talks to no server. It reports ready on the main thread in
// the frame after Initialize(), and appends every call to the event journal.
#include <memory>

#include "engine/sdk/EventJournal.h"
#include "engine/sdk/PublisherSdk.h"

namespace engine {

struct FireAndForget;

class JournalPublisherSdk final : public PublisherSdk {
 public:
  explicit JournalPublisherSdk(std::shared_ptr<EventJournal> journal);
  ~JournalPublisherSdk() override;

  bool IsInitialized() const override;
  // A listener added after the SDK became ready is called in the next frame.
  void AddReadyListener(std::function<void()> listener) override;
  // Needs a running engine; a second call does nothing.
  void Initialize() override;
  void LevelStarted(std::int64_t level) override;
  void LevelCompleted(std::int64_t level) override;
  void LevelFailed(std::int64_t level) override;

  bool IsReady() const;

 private:
  struct State;
  void Level(const char* event, std::int64_t level);
  static FireAndForget ReportReadyNextFrame(std::weak_ptr<State> weak);
  static FireAndForget CallNextFrame(std::weak_ptr<State> weak, std::function<void()> listener);
  std::shared_ptr<State> _state;  // shared with a pending ready report, which outlives nothing
  std::shared_ptr<EventJournal> _journal;
};

}  // namespace engine
