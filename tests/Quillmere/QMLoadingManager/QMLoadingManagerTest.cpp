/*
 * Runs a loading manager through real scene changes and checks what happens in which frame. A test
 * loader and a marker in each scene write into one journal, which gives the hooks, the progress
 * reports and the scenes' coming and going a single order. The fixture registers three scenes,
 * loads the first and empties the journal, so a test begins with the loader idle. Requests set the
 * frame from which the stamps are counted and then start the load as a coroutine on the loader.
 * Scaled game time drives the delay, so the tests change the time scale to slow it or to halt it.
 */
#include "Quillmere/QMLoadingManager/QMLoadingManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMLoadingManager::QMLoadingManager;

namespace {

// Lines stamped with the frame they were written in, counted from the frame of the request.
struct Journal {
  std::vector<std::string> lines;
  // Subtracted from the frame count without a sign, so it must not lie after the current frame.
  // Otherwise the stamp would wrap round to a huge number.
  unsigned long long origin = 0;
  void Note(const std::string& what) {
    lines.push_back("frame " + std::to_string(Time::frameCount() - origin) + ": " + what);
  }
  // The lines without their frames.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    // Cuts at the first ": ", which ends the frame stamp, and skips those two characters: "frame
    // 12: level built" becomes "level built". A later ": " inside the text would survive.
    for (const std::string& line : lines) steps.push_back(line.substr(line.find(": ") + 2));
    return steps;
  }
};

std::string Number(const char* format, float value) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

// A loader as a game would write one: its loading screen is a line in the journal.
class Loader : public QMLoadingManager<Loader> {
 public:
  // Holds only a pointer, so the journal must outlive every loader. One loader survives scene
  // changes, and the journal belongs to the fixture for that reason.
  explicit Loader(Journal& journal) : _journal(&journal) {}
  // The coroutine belongs to the loader itself. It therefore lasts only while the loader does, and
  // StopAllCoroutines() on the loader ends a load in progress.
  void Load(int index, float delay = 0.0f) { StartCoroutine(LoadScene(index, delay)); }

 protected:
  void ShowLoadingScreen(int current, int next) override {
    _journal->Note("ShowLoadingScreen(" + std::to_string(current) + ", " + std::to_string(next) + ")");
  }
  void HideLoadingScreen() override { _journal->Note("HideLoadingScreen"); }
  // Writes the name of the active scene as it is at that moment, so the line shows that the new
  // scene was already active when the hook ran.
  void OnSceneChange() override { _journal->Note("OnSceneChange to " + SceneManager::GetActiveScene().name()); }

 private:
  Journal* _journal;
};

// Says when its scene comes and goes.
class SceneMarker : public Behaviour {
 public:
  explicit SceneMarker(Journal& journal) : _journal(&journal) {}

 protected:
  void Awake() override { _journal->Note(gameObject()->name() + " built"); }
  void OnDestroy() override { _journal->Note(gameObject()->name() + " destroyed"); }

 private:
  Journal* _journal;
};

class QMLoadingManagerTest : public testing_support::EngineFixture {
 protected:
  Journal journal;
  // A Ref tests false once its object is destroyed, so the tests can ask whether this very loader
  // has survived a load.
  Ref<Loader> loader;

  void SetUp() override {
    // The menu holds the loader; the level holds a copy of it, as every scene of a game would.
    ASSERT_EQ(SceneManager::AddScene("menu", [this](Scene&) { BuildScene("menu"); }), 0);
    // The scenes take their indices in the order in which they are added. The tests use the bare
    // numbers 0, 1 and 2, so a new scene has to go at the end, and the first invalid index in the
    // refused cases would then move up from 3.
    ASSERT_EQ(SceneManager::AddScene("shop", [this](Scene&) { BuildScene("shop"); }), 1);
    ASSERT_EQ(SceneManager::AddScene("level", [this](Scene&) { BuildScene("level"); }), 2);
    SceneManager::LoadScene(0);
    loader = Loader::Instance();
    ASSERT_TRUE(loader);
    // One frame lets the first scene settle, and the clearing after it drops the line "menu
    // built", so that a test sees only what its own request causes.
    Frame();
    journal.lines.clear();
  }

  void BuildScene(const std::string& name) {
    // The marker bears the name of the scene, so its lines read "level built" or "level
    // destroyed". Each scene also gets a loader, which makes every load produce a second one
    // beside the loader that persists.
    GameObject::Create(name)->AddComponent<SceneMarker>(journal);
    GameObject::Create("loader")->AddComponent<Loader>(journal);
  }

  void Request(int index, float delay = 0.0f) {
    // Set before the load starts, so anything the load wrote within the request itself would be
    // stamped frame 0.
    journal.origin = Time::frameCount();
    loader->Load(index, delay);
  }

  // Kept out of SetUp because the reports add lines in each loading frame. Tests that don't call
  // this can compare a shorter journal holding just the hooks and the scene changes.
  void ListenToReports() {
    loader->LoadProgress += [this](float progress) { journal.Note("LoadProgress " + Number("%.2g", progress)); };
    loader->LoadWaitTime += [this](float seconds) { journal.Note("LoadWaitTime " + Number("%.4f", seconds)); };
  }
};

TEST_F(QMLoadingManagerTest, LoadReportsFrameByFrameAndHidesTheScreenAfterTheSceneChange) {
  ListenToReports();
  // -1 stands for no load so far. After the load it becomes 0, the index of the scene that was
  // left, not of the one that was entered.
  EXPECT_EQ(loader->PreviousSceneIndex(), -1);
  Request(2);
  EXPECT_TRUE(journal.lines.empty()) << "even a delay of 0 waits for the next frame";
  Frames(6);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{
                               "frame 1: ShowLoadingScreen(0, 2)",
                               "frame 1: LoadProgress 0",
                               "frame 1: LoadWaitTime 0.0000",
                               "frame 2: LoadProgress 0.9",
                               "frame 2: LoadWaitTime 0.0167",
                               "frame 2: menu destroyed",
                               "frame 2: level built",
                               "frame 2: OnSceneChange to level",
                               "frame 3: HideLoadingScreen",
                           }));
  EXPECT_EQ(loader->PreviousSceneIndex(), 0);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
  // Six frames are more than the three the load needs, so the routine must have ended by now and
  // not merely be waiting.
  EXPECT_EQ(engine().liveRoutineCount(), 0u);
}

TEST_F(QMLoadingManagerTest, TheLoaderPersistsAndTheLoadedScenesCopyDestroysItself) {
  Request(2);
  Frames(4);
  ASSERT_TRUE(loader) << "the routine ran on across the load";
  EXPECT_EQ(Loader::Instance(), loader.Get());
  EXPECT_EQ(loader->gameObject()->scene()->name(), "DontDestroyOnLoad");
  std::vector<std::string> roots;
  // The level was built with a loader of its own. Finding just "level" among the roots shows that
  // the copy is gone, while the check above finds the first loader in the scene that persists.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) roots.push_back(root->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"level"}));
}

TEST_F(QMLoadingManagerTest, ALaterLoadStartsFromTheSceneTheLastOneLoaded) {
  Request(2);
  Frames(4);
  journal.lines.clear();
  // The journal expects ShowLoadingScreen(2, 1), so the current index has to be read from the
  // scene now active and not remembered from the start.
  Request(1);
  Frames(4);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"frame 1: ShowLoadingScreen(2, 1)", "frame 2: level destroyed",
                                                     "frame 2: shop built", "frame 2: OnSceneChange to shop",
                                                     "frame 3: HideLoadingScreen"}));
  EXPECT_EQ(loader->PreviousSceneIndex(), 2);
}

struct RefusedIndexCase {
  const char* name;
  int index;
  float delay;
};
void PrintTo(const RefusedIndexCase& c, std::ostream* os) { *os << c.name; }

class QMLoadingManagerRefusedIndexTest : public QMLoadingManagerTest,
                                         public testing::WithParamInterface<RefusedIndexCase> {};

// An index outside the build is refused at the request, before the delay, the loading screen and
// anything the load writes.
TEST_P(QMLoadingManagerRefusedIndexTest, AnIndexOutsideTheBuildIsRefusedBeforeAnythingChanges) {
  const RefusedIndexCase& c = GetParam();
  ListenToReports();
  {
    // The scope ends right after the request, so the error must be logged by the request itself,
    // even in the case with a delay of one second.
    testing_support::ExpectErrors expected("scene index " + std::to_string(c.index));
    Request(c.index, c.delay);
  }
  // At 60 frames a second this is two seconds, twice the longest delay among the cases. A load
  // that had been put off instead of refused would have run by now.
  Frames(120);
  // The message after the stream operator is evaluated only when the check fails, and then there
  // is a first line. On success front() is never called on the empty vector.
  EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
  EXPECT_EQ(loader->PreviousSceneIndex(), -1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
  EXPECT_EQ(engine().liveRoutineCount(), 0u);

  Request(2);
  Frames(4);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "level") << "a valid load afterwards goes ahead";
}

// The build has the indices 0 to 2, so 3 is the first one past the end. The case with a delay
// guards against a check that is made only once the delay is over.
INSTANTIATE_TEST_SUITE_P(
    Indices, QMLoadingManagerRefusedIndexTest,
    testing::Values(RefusedIndexCase{"Negative", -1, 0.0f}, RefusedIndexCase{"OnePastTheLast", 3, 0.0f},
                    RefusedIndexCase{"OnePastTheLastWithADelay", 3, 1.0f}, RefusedIndexCase{"FarOut", 1000000, 0.0f}),
    [](const testing::TestParamInfo<RefusedIndexCase>& info) { return std::string(info.param.name); });

struct SecondLoadCase {
  const char* name;
  float firstDelay;
  int framesBetween;  // frames from the first request to the second
};
void PrintTo(const SecondLoadCase& c, std::ostream* os) { *os << c.name; }

class QMLoadingManagerSecondLoadTest : public QMLoadingManagerTest,
                                       public testing::WithParamInterface<SecondLoadCase> {};

// One load at a time: a request while one runs, during its delay or its loading, is refused with
// a warning and leaves the running one alone.
TEST_P(QMLoadingManagerSecondLoadTest, ASecondLoadWhileOneRunsIsRefused) {
  const SecondLoadCase& c = GetParam();
  Request(2, c.firstDelay);
  Frames(c.framesBetween);
  log.Clear();
  // Calls the loader directly and not through Request(), which would move the origin of the
  // running load. The expected steps name scene 2 alone, so the refused request must not replace
  // the target either.
  loader->Load(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "already loading"));
  Frames(120);
  EXPECT_EQ(journal.Steps(), (std::vector<std::string>{"ShowLoadingScreen(0, 2)", "menu destroyed", "level built",
                                                       "OnSceneChange to level", "HideLoadingScreen"}));
  EXPECT_EQ(loader->PreviousSceneIndex(), 0);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "level");

  // Once it has ended, the next load goes ahead.
  journal.lines.clear();
  Request(1);
  Frames(4);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "shop");
  EXPECT_EQ(loader->PreviousSceneIndex(), 2);
}

// The three moments are before the first frame, halfway through a delay (30 of 60 frames), and one
// frame in, when the loading screen is up but the old scene still stands.
INSTANTIATE_TEST_SUITE_P(Moments, QMLoadingManagerSecondLoadTest,
                         testing::Values(SecondLoadCase{"InTheSameFrame", 0.0f, 0},
                                         SecondLoadCase{"DuringTheDelay", 1.0f, 30},
                                         SecondLoadCase{"WhileLoading", 0.0f, 1}),
                         [](const testing::TestParamInfo<SecondLoadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(QMLoadingManagerTest, AStoppedLoadNoLongerBlocksTheNext) {
  Request(2, 1.0f);
  Frames(10);
  // Stopped after 10 of 60 delay frames, the routine never reaches its own end. The loader must
  // still count as free afterwards, so its busy state can't depend on the routine running to
  // completion.
  loader->StopAllCoroutines();
  log.Clear();
  Request(1);
  Frames(4);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "shop");
}

struct DelayCase {
  const char* name;
  float delay;
  float timeScale;
  int quietFrames;  // frames in which nothing may change
  int startsBy;     // the frame by which the load has started
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class QMLoadingManagerDelayTest : public QMLoadingManagerTest, public testing::WithParamInterface<DelayCase> {};

// The delay ends in the first frame whose summed game time reaches it; where that sum lands on a
// frame boundary (1.5 s is 90 frames), float rounding picks one of the two frames there.
TEST_P(QMLoadingManagerDelayTest, NothingChangesUntilTheDelayHasPassedInGameTime) {
  const DelayCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  Request(2, c.delay);
  int started = 0;
  // Stops at the first frame that writes anything. The journal then holds the loading screen
  // alone, since the scene change comes one frame later and nobody listens to the reports here.
  for (int frame = 1; frame <= c.startsBy && started == 0; ++frame) {
    Frame();
    if (!journal.lines.empty()) started = frame;
  }
  EXPECT_GT(started, c.quietFrames) << "something changed during the delay";
  ASSERT_NE(started, 0) << "the load had not started by frame " << c.startsBy;
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"frame " + std::to_string(started) + ": ShowLoadingScreen(0, 2)"}));
  EXPECT_EQ(loader->PreviousSceneIndex(), 0);
}

// At full speed 1.5 s is 90 frames of 1/60 s, so a start in frame 90 or 91 passes. At half speed
// each frame adds 1/120 s, which gives 180 or 181. With no delay the load starts in frame 1 even
// while paused, as there is no game time to wait for.
INSTANTIATE_TEST_SUITE_P(Delays, QMLoadingManagerDelayTest,
                         testing::Values(DelayCase{"NoDelay", 0.0f, 1.0f, 0, 1},
                                         DelayCase{"NoDelayWhilePaused", 0.0f, 0.0f, 0, 1},
                                         DelayCase{"OneAndAHalfSeconds", 1.5f, 1.0f, 89, 91},
                                         DelayCase{"OneAndAHalfSecondsAtHalfSpeed", 1.5f, 0.5f, 179, 181}),
                         [](const testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

// While the game is paused its delay stands still: the load waits for the game, not the clock.
TEST_F(QMLoadingManagerTest, PausedTheDelayNeverEndsAndTheLoadStartsOnceTheGameRunsAgain) {
  Time::SetTimeScale(0.0f);
  Request(2, 1.5f);
  // Ten seconds of frames against a delay of 1.5 s: a delay measured on the unscaled clock would
  // have ended long before.
  Frames(600);
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(loader->PreviousSceneIndex(), -1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");

  Time::SetTimeScale(1.0f);
  journal.origin = Time::frameCount();
  Frames(89);
  EXPECT_TRUE(journal.lines.empty()) << "the paused frames counted nothing";
  // The load starts in frame 90 or 91 and needs two more frames to hide its screen, so it is over
  // by frame 93 at the latest. These five frames reach 94.
  Frames(5);
  EXPECT_EQ(journal.Steps(), (std::vector<std::string>{"ShowLoadingScreen(0, 2)", "menu destroyed", "level built",
                                                       "OnSceneChange to level", "HideLoadingScreen"}));
}

// A pause after the start holds back only the reported wait time: the load goes on.
TEST_F(QMLoadingManagerTest, PausedWhileLoadingTheWaitTimeStandsStillAndTheLoadFinishes) {
  ListenToReports();
  Request(2);
  // One frame lets the load begin before the pause, so the pause falls between the first report
  // and the scene change.
  Frame();
  Time::SetTimeScale(0.0f);
  Frames(3);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"frame 1: ShowLoadingScreen(0, 2)", "frame 1: LoadProgress 0",
                                      "frame 1: LoadWaitTime 0.0000", "frame 2: LoadProgress 0.9",
                                      "frame 2: LoadWaitTime 0.0000", "frame 2: menu destroyed", "frame 2: level built",
                                      "frame 2: OnSceneChange to level", "frame 3: HideLoadingScreen"}));
}

}  // namespace
