// The built `tunnelwick` run as a player or a script would run it: exit status, what it prints,
// what it writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "AppProcess.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "support/TempDir.h"

using testing_support::AppProcess;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// RGBA pixels of a PNG, or an empty surface when it cannot be read.
struct Image {
  // Both sides stay 0 when loading fails, so a test that asserts the width also catches an
  // unreadable file.
  int width = 0, height = 0;
  std::vector<Uint32> pixels;  // SDL_PIXELFORMAT_RGBA32, row by row from the top
};

// Whatever format the PNG is decoded to is converted to RGBA32, so callers can read the bytes of a
// pixel as red, green, blue, alpha. Both surfaces are freed here; the returned image owns a copy
// of the pixels.
Image Load(const fs::path& file) {
  Image image;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  // Copied row by row because a surface's pitch, its bytes per row, can be larger than width * 4;
  // one block copy would then take the padding for pixels and shift the later rows.
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
    image.pixels.insert(image.pixels.end(), row, row + rgba->w);
  }
  SDL_FreeSurface(rgba);
  return image;
}

// Averages red, green and blue separately over the image and leaves alpha out. The results lie in
// 0..1: if each pixel has red 51, the first value is 51 / 255 = 0.2. An image without pixels gives
// 0 / 0, a NaN that no EXPECT_NEAR accepts.
std::array<double, 3> MeanColour(const Image& image) {
  std::array<double, 3> sum{};
  for (Uint32 p : image.pixels) {
    // RGBA32 is defined by the order of bytes in memory, so reading bytes gives red first on
    // little-endian and big-endian machines alike; shifting the integer would not.
    const auto* c = reinterpret_cast<const Uint8*>(&p);
    for (int i = 0; i < 3; ++i) sum[static_cast<std::size_t>(i)] += c[i];
  }
  for (double& s : sum) s /= static_cast<double>(image.pixels.size()) * 255.0;
  return sum;
}

// googletest builds a new fixture for each test, so each one starts with its own temporary folder,
// and neither saves nor screenshots pass from one test to the next.
class AppEndToEndTest : public testing::Test {
 protected:
  // Points the data variable at `data` in the temporary folder, which keeps the player's real
  // saves out of the tests and lets a test check that nothing was written by looking for that
  // folder. It blocks until the program ends; tests that need it still running, or need the
  // variable unset, build an AppProcess themselves.
  AppProcess::Result Run(std::vector<std::string> args, AppProcess::Env env = {}) {
    env.emplace_back(Tunnelwick::Data::GamePaths::kDataVariable, (dir.path() / "data").string());
    return AppProcess::Run(args, env, dir.path());
  }
  TempDir dir;
};

TEST_F(AppEndToEndTest, AHeadlessScreenshotShowsTheSoilBackground) {
  fs::path shot = dir.path() / "out.png";
  auto r = Run({"--headless", "--frames", "120", "--screenshot", shot.string()});
  ASSERT_FALSE(r.timedOut);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Image image = Load(shot);
  ASSERT_EQ(image.width, 1080) << IMG_GetError();
  ASSERT_EQ(image.height, 1920);
  std::set<Uint32> colours(image.pixels.begin(), image.pixels.end());
  EXPECT_GT(colours.size(), 50u) << "the frame is nearly one colour: the background was not drawn";
  // Before a run the view shows the surface tile: on the whole, it has the tile's colour.
  Image tile = Load(Tunnelwick::Data::GamePaths::AssetRoot() / "Sprites/Background/SoilTop.png");
  // Means are compared rather than pixels, so the tile's placement in the frame does not matter.
  // The tolerance of 0.05 is about 13 of 255 levels per channel.
  auto shown = MeanColour(image), expected = MeanColour(tile);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], expected[i], 0.05) << "channel " << i;
}

TEST_F(AppEndToEndTest, TwoHeadlessRunsOfOneTouchScriptDrawTheSameFrame) {
  // A run deals its ants at random places: a headless run must draw the same frame each time, or
  // a screenshot or a replayed bug report shows something else.
  fs::path touches = Tunnelwick::Data::GamePaths::AssetRoot().parent_path() / "docs/screenshots/run.touches";
  ASSERT_TRUE(fs::exists(touches)) << touches;
  std::string shots[2];
  for (int i = 0; i < 2; ++i) {
    fs::path shot = dir.path() / ("run" + std::to_string(i) + ".png");
    // Each run gets a data folder of its own; with a shared one the second run would start from
    // the saves of the first and could draw something else for that reason.
    fs::path data = dir.path() / ("data" + std::to_string(i));
    auto r = Run({"--headless", "--frames", "240", "--touches", touches.string(), "--data-dir", data.string(),
                  "--screenshot", shot.string()});
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The files are compared byte for byte, which also requires the PNG encoding to come out the
    // same.
    std::ifstream in(shot, std::ios::binary);
    shots[i].assign(std::istreambuf_iterator<char>(in), {});
  }
  // Checking one file is enough: if only the other were empty, the comparison below would fail.
  // Without this check two missing screenshots would count as equal.
  ASSERT_FALSE(shots[0].empty());
  EXPECT_TRUE(shots[0] == shots[1]) << "two runs of the same script drew different frames";
}

TEST_F(AppEndToEndTest, AScreenshotThatCannotBeWrittenIsAnErrorAndExitStatus1) {
  // Linux lets /dev/full be opened, but writes to it fail with "no space left". The error
  // therefore comes from writing the picture, not from opening the file.
  auto r = Run({"--headless", "--frames", "2", "--screenshot", "/dev/full"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("No screenshot written to /dev/full: No space left on device"), std::string::npos) << r.err;
}

TEST_F(AppEndToEndTest, AHeadlessRunOfOneFrameEndsAtOnceAndKeepsItsSavesInTheDataFolder) {
  fs::path data = dir.path() / "chosen";
  // Run still sets the data variable to `data`, so the option and the variable name different
  // folders here, and the folder that exists afterwards shows which one was used.
  auto r = Run({"--headless", "--frames", "1", "--data-dir", data.string()});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
  EXPECT_FALSE(fs::exists(dir.path() / "data")) << "--data-dir wins over TUNNELWICK_DATA_DIR";
}

TEST_F(AppEndToEndTest, WithoutAHomeOrADataSettingTheRunIsRefusedOnOneLineNamingTheSettings) {
  struct Case {
    const char* name;
    std::optional<std::string> home, xdg;
  };
  for (const Case& c : {Case{"HomeUnset", std::nullopt, std::nullopt}, Case{"HomeEmpty", "", std::nullopt},
                        Case{"HomeEmptyAndXdgRelative", "", "relative"}}) {
    SCOPED_TRACE(c.name);
    // Each case starts in a new, empty folder. The captured output goes to the parent folder, so
    // anything found in this one was put there by the program, for example by resolving the
    // relative XDG path against it.
    fs::path start = dir.path() / c.name;
    fs::create_directories(start);
    // Run would supply a data folder, so the process is built directly. The nullopt for the data
    // variable also removes a value inherited from the shell that runs the tests.
    AppProcess::Env env{
        {"HOME", c.home}, {"XDG_DATA_HOME", c.xdg}, {Tunnelwick::Data::GamePaths::kDataVariable, std::nullopt}};
    AppProcess app({"--headless", "--frames", "1"}, env, dir.path(), start);
    auto r = app.Wait();
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("HOME"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("TUNNELWICK_DATA_DIR"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(start)) << "saves were written into the folder the game started in";
  }
}

TEST_F(AppEndToEndTest, AFifoNamedLikeTheEventJournalDoesNotHoldUpTheRun) {
  fs::path data = dir.path() / "data";
  fs::create_directories(data);
  // Opening a FIFO for writing normally blocks until somebody opens it for reading, and nobody
  // does here. It has to exist before the program starts, so that start-up meets it.
  ASSERT_EQ(::mkfifo((data / "events.jsonl").c_str(), 0600), 0);
  AppProcess app({"--headless", "--frames", "3", "--data-dir", data.string()}, {}, dir.path());
  auto r = app.Wait(std::chrono::seconds(60));
  ASSERT_FALSE(r.timedOut) << "start-up waited for a reader of the FIFO";
  // The odd journal is reported on stderr, yet the run still succeeds.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("events.jsonl: not a regular file (a FIFO)"), std::string::npos) << r.err;
}

TEST_F(AppEndToEndTest, ATouchScriptThatIsAFolderOrEndlessIsRefusedSayingSo) {
  // The first pair spells out its type because a list of bare braces gives the loop nothing to
  // deduce from. /dev/zero never reaches an end, so a program reading it whole would not return.
  for (auto [file, reason] : {std::pair<std::string, std::string>{dir.path().string(), "not a regular file (a folder)"},
                              {"/dev/zero", "not a regular file (a device)"}}) {
    SCOPED_TRACE(file);
    auto r = Run({"--headless", "--frames", "3", "--touches", file});
    ASSERT_FALSE(r.timedOut);
    // Status 2 is also what a bad option gives; the failures tested here that are not about the
    // command line's arguments, such as a broken scene file, give 1.
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("touch script " + file + ": " + reason), std::string::npos) << r.err;
  }
}

TEST_F(AppEndToEndTest, AHeadlessRunOpensNoAudioDevice) {
  // SDL's disk driver writes what an open device plays, silence included, to this file.
  fs::path heard = dir.path() / "heard.raw";
  // The disk driver needs no sound hardware, so opening a device would succeed on a build machine
  // too and leave the file behind. That makes its absence meaningful.
  auto r = Run({"--headless", "--frames", "30"}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", heard.string()}});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(heard));
}

TEST_F(AppEndToEndTest, ABadOptionPrintsTheUsageAndExitsWith2) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"},
                                        {"--frames"},
                                        {"--frames", "0"},
                                        {"--headless", "--screenshot"},
                                        {"--headless", "--size", "1080by2400"},
                                        {"--headless", "--safe-area", "0,0,1080"}}) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    auto r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: tunnelwick"), std::string::npos) << r.err;
    // After an error the usage goes to stderr and stdout stays empty, so a script reading the
    // output gets no help text in it. With --help it is the other way round.
    EXPECT_TRUE(r.out.empty());
  }
}

// The topmost row, in the given column, as dark as the gold counter's panel (the sky above it is
// light); -1 when there is none.
int TopmostDarkRow(const Image& image, int column) {
  for (int y = 0; y < image.height; ++y) {
    const auto* c = reinterpret_cast<const Uint8*>(&image.pixels[static_cast<std::size_t>(y * image.width + column)]);
    // The weights add up to 1, so the brightness runs from 0 to 255 and the limit is 51. Green
    // counts most: pure green gives about 182 and is light, pure blue about 18 and is dark.
    // `column` must be less than the image's width.
    if (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2] < 0.2 * 255) return y;
  }
  return -1;
}

TEST_F(AppEndToEndTest, ALongScreenWithANotchKeepsTheHudBelowTheCutOut) {
  fs::path plain = dir.path() / "plain.png", notched = dir.path() / "notched.png";
  auto a = Run({"--headless", "--frames", "60", "--size", "1080x2400", "--screenshot", plain.string()});
  // Same frames and size as the first run; what changes the picture is the safe area. Its height
  // of 2280 leaves 2400 - 2280 = 120 rows, and with y = 0 those lie at the top, so y counts from
  // the bottom edge. Its own data folder keeps the first run's saves out.
  auto b = Run({"--headless", "--frames", "60", "--size=1080x2400", "--safe-area=0,0,1080,2280", "--screenshot",
                notched.string(), "--data-dir", (dir.path() / "other").string()});
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  Image without = Load(plain), with = Load(notched);
  ASSERT_EQ(with.width, 1080);
  ASSERT_EQ(with.height, 2400);
  // The gold counter's column: 190 reference pixels from the right edge, 1.25 pixels each.
  const int column = 1080 - 237;
  int free = TopmostDarkRow(without, column), cut = TopmostDarkRow(with, column);
  // Only the plain frame needs this check: a counter missing from the notched one gives -1 and
  // fails the next line.
  ASSERT_GE(free, 0);
  EXPECT_GE(cut, 120) << "the counter lies below the 120 pixels of the cut-out";
  // Being below the cut-out is not enough: the counter must move by the cut-out's height, with 3
  // pixels left for rounding.
  EXPECT_NEAR(cut - free, 120, 3);
}

TEST_F(AppEndToEndTest, HelpPrintsTheUsageAndSucceeds) {
  auto r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos);
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(AppEndToEndTest, WithoutADisplayAWindowedRunSaysSoOnOneLineAndFails) {
  struct Case {
    const char* name;
    std::optional<std::string> driver;
  };
  for (const Case& c : {Case{"x11 named", "x11"}, Case{"nothing named", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    // An empty runtime folder: no Wayland socket, and nothing for the Wayland library to complain of.
    fs::path runtime = dir.path() / "runtime";
    fs::create_directories(runtime);
    // Both display variables are removed, since on a developer's desktop the run would otherwise
    // find a display and open a window.
    auto r = Run({"--frames", "1"}, {{"DISPLAY", std::nullopt},
                                     {"WAYLAND_DISPLAY", std::nullopt},
                                     {"XDG_RUNTIME_DIR", runtime.string()},
                                     {"SDL_VIDEODRIVER", c.driver}});
    ASSERT_FALSE(r.timedOut);
    EXPECT_NE(r.exitCode, 0);
    // Exactly one line, so extra messages from SDL or a display library fail the test as well.
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << "nothing is written by a run that never started";
  }
}

TEST_F(AppEndToEndTest, ABrokenSceneFileEndsTheRunBeforeAWindowOpensOrASaveIsWritten) {
  // Without a display, a run that got as far as the window would say so instead.
  fs::path assets = dir.path() / "assets";
  // The edit below is made in a copy, which leaves the shipped assets as they are for the other
  // tests.
  fs::copy(Tunnelwick::Data::GamePaths::AssetRoot(), assets, fs::copy_options::recursive);
  fs::path scene = assets / "Scenes/Game.json";
  std::string text;
  {
    std::ifstream in(scene);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t at = text.find("\"orthographicSize\"");
  ASSERT_NE(at, std::string::npos);
  // Renaming the key keeps the file valid JSON, so the run has to fail on the absent field and not
  // on the syntax.
  text.replace(at, std::string("\"orthographicSize\"").size(), "\"orthographicSizeMissing\"");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program reads it.
  std::ofstream(scene, std::ios::trunc) << text;
  fs::path runtime = dir.path() / "runtime";
  fs::create_directories(runtime);
  auto r = Run({"--frames", "1"}, {{"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt},
                                   {"XDG_RUNTIME_DIR", runtime.string()},
                                   {"SDL_VIDEODRIVER", std::nullopt},
                                   {Tunnelwick::Data::GamePaths::kAssetsVariable, assets.string()}});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("Game.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("orthographicSize"), std::string::npos) << r.err;
  // The order of start-up shows here: had the window been tried before the scene was loaded, the
  // missing display would have been reported.
  EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "data")) << "nothing is written by a run that never started";
}

TEST_F(AppEndToEndTest, AWindowedRunOnAHeadlessDriverNamedOnPurposeRunsItsFrames) {
  // SDL's dummy driver opens windows without a display, and the software renderer needs no
  // graphics card, so the windowed path can run on a build machine.
  auto r = Run({"--frames", "3"}, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(AppEndToEndTest, DeveloperModeWithNothingOnScreenLogsTheConsolesOptions) {
  auto r = Run({"--headless", "--dev", "--frames", "2"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Utilities: Gain1000Gold"), std::string::npos) << r.err;
}

TEST_F(AppEndToEndTest, AStopSignalEndsTheRunCleanlyWithTheSavesClosed) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    fs::path data = dir.path() / ("data-" + std::to_string(sig));
    // No --frames, so the run has no end of its own and only the signal stops it. If an assertion
    // below returns early, the destructor of `app` kills the child.
    AppProcess app({"--headless", "--data-dir", data.string()}, {}, dir.path());
    ASSERT_TRUE(app.started());
    // The store opens after the signal handlers are in place.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A signal sent before the handlers are set would end the process by default and show up in
    // `r.signal`. The wait gives up after 60 seconds, and the assertion after it tells the two
    // outcomes apart.
    while (!fs::exists(data / "prefs.sqlite3") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(data / "prefs.sqlite3"));
    app.Signal(sig);
    auto r = app.Wait();
    ASSERT_FALSE(r.timedOut);
    // Zero means the program caught the signal and left by itself.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Closed, its journal folded back into the file.
    fs::path journal = data / "prefs.sqlite3-wal";
    // SQLite normally deletes the write-ahead log when the last connection closes; an empty one is
    // accepted too, as it holds no changes still to be merged.
    EXPECT_TRUE(!fs::exists(journal) || fs::file_size(journal) == 0);
  }
}

TEST_F(AppEndToEndTest, AClosedPipeForItsLogDoesNotEndTheRun) {
  fs::path data = dir.path() / "data";
  // AppProcess sends stderr to a file, so this test spawns the program by hand to give it a pipe
  // instead. log[0] is the reading end, log[1] the writing end.
  int log[2];
  ASSERT_EQ(::pipe(log), 0);
  ::close(log[0]);  // nobody reads: every line logged meets a closed pipe
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Writing to a pipe without a reader raises SIGPIPE, which ends a process unless it ignores or
  // handles the signal.
  posix_spawn_file_actions_adddup2(&actions, log[1], 2);
  std::vector<std::string> args{TW_APP_BINARY, "--headless", "--frames", "30", "--data-dir", data.string()};
  std::vector<char*> argv;
  // The pointers refer to the strings in `args`, which must not be changed or destroyed before the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(log[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by " << strsignal(WTERMSIG(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The run got as far as opening its store, so it did more than exit early with status 0.
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
}

}  // namespace
