/*
 * Runs the publisher and analytics SDKs against one shared EventJournal in a temporary folder and
 * reads the resulting file back as JSON lines. Initialize only marks an SDK as initialized;
 * readiness reaches the listeners from the frame loop, so the tests step frames by hand and count
 * the calls. The last test drives the journal alone, with something other than a regular file
 * sitting at its path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/sdk/JournalAnalyticsSdk.h"
#include "engine/sdk/JournalPublisherSdk.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

class JournalSdkTest : public testing_support::EngineFixture {
 protected:
  TempDir dir;
  std::shared_ptr<EventJournal> journal = std::make_shared<EventJournal>(dir / "saves" / "events.jsonl");

  // Reads the file afresh on each call, one JSON value per line. A line that does not parse
  // throws, which fails the calling test.
  std::vector<nlohmann::json> Lines() {
    std::ifstream in(journal->file());
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

TEST_F(JournalSdkTest, ReadyComesOnTheMainThreadInTheNextFrame) {
  JournalPublisherSdk publisher(journal);
  int readyCalls = 0;
  unsigned long long readyFrame = 0;
  publisher.AddReadyListener([&] {
    ++readyCalls;
    readyFrame = Time::frameCount();
  });
  // One frame before Initialize and one after it make the expected ready frame number 2.
  Frame();
  publisher.Initialize();
  EXPECT_TRUE(publisher.IsInitialized());
  EXPECT_FALSE(publisher.IsReady());
  EXPECT_EQ(readyCalls, 0);
  Frame();
  EXPECT_EQ(readyCalls, 1);
  EXPECT_EQ(readyFrame, 2u);
  // A repeated Initialize must not announce readiness again, however many frames follow.
  publisher.Initialize();
  Frames(3);
  EXPECT_EQ(readyCalls, 1);
}

TEST_F(JournalSdkTest, AListenerAddedAfterReadyIsCalledInTheNextFrame) {
  JournalPublisherSdk publisher(journal);
  publisher.Initialize();
  Frame();
  ASSERT_TRUE(publisher.IsReady());
  int calls = 0;
  publisher.AddReadyListener([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(JournalSdkTest, ADestroyedSdkReportsNothing) {
  int calls = 0;
  {
    JournalPublisherSdk publisher(journal);
    publisher.AddReadyListener([&] { ++calls; });
    // The publisher is destroyed before a frame has run, so its pending ready notification must go
    // with it. The counter outlives the publisher, so a late call would show up.
    publisher.Initialize();
  }
  Frames(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(JournalSdkTest, EveryNotificationIsOneJsonLineBesideTheSaves) {
  JournalPublisherSdk publisher(journal);
  JournalAnalyticsSdk analytics(journal);
  // Even a listener that does nothing has its registration journaled, which gives the first
  // expected line.
  publisher.AddReadyListener([] {});
  publisher.Initialize();
  analytics.Initialize();
  EXPECT_TRUE(analytics.IsInitialized());
  Frame();
  publisher.LevelStarted(3);
  publisher.LevelCompleted(3);
  publisher.LevelFailed(4);

  auto lines = Lines();
  std::vector<std::string> events;
  for (auto& l : lines) events.push_back(l["sdk"].get<std::string>() + "." + l["event"].get<std::string>());
  EXPECT_EQ(events, (std::vector<std::string>{"publisher.addReadyListener", "publisher.initialize",
                                              "analytics.initialize", "publisher.ready", "publisher.levelStarted",
                                              "publisher.levelCompleted", "publisher.levelFailed"}));
  // Index 4 is levelStarted and index 6 is levelFailed in the order checked above.
  EXPECT_EQ(lines[4]["level"], 3);
  EXPECT_EQ(lines[4]["levelType"], "regular");
  EXPECT_EQ(lines[4]["text"], "");
  EXPECT_EQ(lines[6]["level"], 4);
  EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
}

TEST(EventJournalTest, AnythingButARegularFileUnderItsNameIsReportedOnceAndNeverBlocks) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"Fifo", [](const std::filesystem::path& f) { ASSERT_TRUE(testing_support::MakeFifo(f)); },
       "not a regular file (a FIFO)"},
      {"Folder", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); },
       "not a regular file (a folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir / "events.jsonl";
    c.make(file);
    EventJournal journal(file);
    testing_support::LogCapture log;
    // Opening a FIFO for writing normally blocks until a reader appears, so the appends run under
    // a helper that reports whether they finish.
    EXPECT_TRUE(testing_support::FinishesWithoutTheOtherEnd(file, [&] {
      journal.Append("publisher", "initialize");
      journal.Append("publisher", "levelStarted");
    }));
    // Two appends fail for the same reason, yet one warning is expected.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string() + ": " + c.reason));
  }
}

}  // namespace
