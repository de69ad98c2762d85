#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/timing/Routine.h"
#include "tests/Quillmere/QMGridSystem/GridFixture.h"

using GridSamples::Board;
using GridSamples::Cell;
using GridSamples::Gem;
using Journal = GridSamples::Journal;

namespace {

// A placement's work that takes two frames; `then` runs in its first step.
engine::Routine TwoFrames(Journal* journal, std::string name, std::function<void()> then) {
  journal->push_back(name + " starts");
  if (then) then();
  co_yield nullptr;
  journal->push_back(name + " ends");
}

class QMGridTasksTest : public testing_support::GridFixture {
 protected:
  QMGridTasksTest() {
    MakeBoard();
    board->process = [this](engine::Ref<Cell> tile) {
      std::string name = tile->gameObject()->name();
      return TwoFrames(&journal, name, thenFor[name]);
    };
  }
  void PlaceAt(int x, int y) { TileAt(x, y)->Place(Gem::GetFromPool()); }

  // What each frame added to the journal (hook calls of the gems left out), and HasTask after it.
  struct FrameLog {
    Journal entries;
    bool hasTask;
    bool operator==(const FrameLog&) const = default;
  };
  std::vector<FrameLog> Run(int frames) {
    std::vector<FrameLog> out;
    for (int i = 0; i < frames; ++i) {
      journal.clear();
      Frame();
      out.push_back({Entries(), board->HasTask()});
    }
    return out;
  }

  Journal Entries() const {
    Journal entries;
    for (const std::string& e : journal)
      if (e.rfind("sorting", 0) != 0) entries.push_back(e);
    return entries;
  }

  std::map<std::string, std::function<void()>> thenFor;
};

TEST_F(QMGridTasksTest, PlacementsAreProcessedOneAtATimeInCallOrder) {
  Run(2);
  EXPECT_FALSE(board->HasTask());
  journal.clear();
  PlaceAt(0, 0);
  PlaceAt(1, 0);
  // The routines are asked for at once, but nothing of them runs yet.
  EXPECT_EQ(Entries(), (Journal{"Process Tile (0, 0)", "Process Tile (1, 0)"}));
  EXPECT_FALSE(board->HasTask());

  std::vector<FrameLog> frames = Run(6);
  std::vector<FrameLog> expected = {
      {{}, true},  // the runner finds the queue; neither routine starts in this step
      {{"Tile (0, 0) starts"}, true},
      {{"Tile (0, 0) ends", "Tile (1, 0) starts"}, true},  // the second right after the first
      {{"Tile (1, 0) ends"}, true},
      {{}, false},  // one frame after the second has finished
      {{}, false},
  };
  ASSERT_EQ(frames.size(), expected.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].entries, expected[i].entries) << "frame " << i + 1;
    EXPECT_EQ(frames[i].hasTask, expected[i].hasTask) << "frame " << i + 1;
  }
}

TEST_F(QMGridTasksTest, APlacementQueuedWhileTheRunnerWorksJoinsTheBatch) {
  thenFor["Tile (0, 0)"] = [this] { PlaceAt(2, 2); };
  PlaceAt(0, 0);
  std::vector<FrameLog> frames = Run(6);
  Journal all;
  std::vector<bool> hasTask;
  for (const FrameLog& f : frames) {
    all.insert(all.end(), f.entries.begin(), f.entries.end());
    hasTask.push_back(f.hasTask);
  }
  EXPECT_EQ(all, (Journal{"Tile (0, 0) starts", "Process Tile (2, 2)", "Tile (0, 0) ends", "Tile (2, 2) starts",
                          "Tile (2, 2) ends"}));
  EXPECT_EQ(hasTask, (std::vector<bool>{true, true, true, true, false, false}));
}

TEST_F(QMGridTasksTest, TheDefaultProcessEndsAtOnce) {
  board->process = nullptr;
  PlaceAt(3, 3);
  std::vector<FrameLog> frames = Run(4);
  std::vector<bool> hasTask;
  for (const FrameLog& f : frames) hasTask.push_back(f.hasTask);
  EXPECT_EQ(hasTask, (std::vector<bool>{true, true, false, false}));
}

struct PauseCase {
  const char* name;
  int framesBefore;  // frames run between the placements and the pause
  bool deactivate;   // the object, else the component only
  Journal after;     // what the frames after it record
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class QMGridTasksPauseTest : public QMGridTasksTest, public ::testing::WithParamInterface<PauseCase> {};

// Deactivation ends the runner with the routine it was running; active again, the manager runs
// what is still queued, one at a time as before. A disabled component keeps its one runner.
TEST_P(QMGridTasksPauseTest, TheRunnerGoesOnOnceTheManagerIsBack) {
  const PauseCase& c = GetParam();
  PlaceAt(0, 0);
  PlaceAt(1, 0);
  Run(c.framesBefore);
  if (c.deactivate) {
    board->gameObject()->SetActive(false);
    EXPECT_FALSE(board->HasTask()) << "no runner works while the manager is inactive";
    Run(2);
    board->gameObject()->SetActive(true);
  } else {
    board->SetEnabled(false);
    board->SetEnabled(true);
  }
  journal.clear();
  std::vector<FrameLog> frames = Run(8);
  Journal all;
  for (const FrameLog& f : frames) all.insert(all.end(), f.entries.begin(), f.entries.end());
  EXPECT_EQ(all, c.after);
  EXPECT_FALSE(frames.back().hasTask);

  // A placement made afterwards is processed too.
  PlaceAt(3, 3);
  journal.clear();
  all.clear();
  for (const FrameLog& f : Run(4)) all.insert(all.end(), f.entries.begin(), f.entries.end());
  EXPECT_EQ(all, (Journal{"Tile (3, 3) starts", "Tile (3, 3) ends"}));
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, QMGridTasksPauseTest,
    ::testing::Values(
        PauseCase{"DeactivatedBeforeTheRunnerSawThem",
                  0,
                  true,
                  {"Tile (0, 0) starts", "Tile (0, 0) ends", "Tile (1, 0) starts", "Tile (1, 0) ends"}},
        // The first routine ended with the runner; the second is still queued.
        PauseCase{"DeactivatedDuringTheFirst", 2, true, {"Tile (1, 0) starts", "Tile (1, 0) ends"}},
        PauseCase{"DeactivatedOnceAllWereDone", 6, true, {}},
        PauseCase{"DisabledDuringTheFirst", 2, false, {"Tile (0, 0) ends", "Tile (1, 0) starts", "Tile (1, 0) ends"}}),
    [](const auto& info) { return std::string(info.param.name); });

class QMGridTasksInactiveTest : public testing_support::GridFixture {};

TEST_F(QMGridTasksInactiveTest, ABoardBuiltWhileInactiveRunsItsTasksOnceActive) {
  MakeBoard("{}", false);
  board->gameObject()->SetActive(false);
  board->Initialize();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "the runner waits for the manager";
  board->gameObject()->SetActive(true);
  TileAt(0, 0)->Place(Gem::GetFromPool());
  std::vector<bool> hasTask;
  for (int i = 0; i < 4; ++i) {
    Frame();
    hasTask.push_back(board->HasTask());
  }
  EXPECT_EQ(hasTask, (std::vector<bool>{true, true, false, false}));
}

TEST_F(QMGridTasksTest, TheRunnerEndsWithItsManager) {
  PlaceAt(0, 0);
  engine::Destroy(board->gameObject());
  board = nullptr;
  journal.clear();
  Frames(3);
  EXPECT_TRUE(journal.empty()) << journal.front();
}

}  // namespace
