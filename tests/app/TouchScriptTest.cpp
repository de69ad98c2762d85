/*
 * Checks that touch scripts are parsed strictly, loaded only from acceptable files and replayed on
 * the right frames. A script is text with one event a line: frame, down, move or up, finger, x and
 * y. The parsing and loading tests expect no script and an error that says where or why it failed.
 * The feed test parses a valid script and hands its events to a real input system, calling Feed
 * before each engine frame so that the frame already sees them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/program/TouchScript.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

using Tunnelwick::App::TouchScript;

namespace {

struct BadCase {
  const char* name;
  const char* text;
  // Only a part of the message has to match, so most cases fix just the line number.
  const char* error;
};

TEST(TouchScriptTest, AMalformedLineIsNamedAndNothingLoads) {
  for (BadCase c :
       {BadCase{"UnknownEvent", "1 press 0 10 10\n", "line 1:"},
        BadCase{"MissingY", "# header\n\n2 down 0 10\n", "line 3:"},
        BadCase{"FrameZero", "0 down 0 10 10\n", "line 1:"}, BadCase{"NegativeFinger", "1 down -1 10 10\n", "line 1:"},
        BadCase{"TrailingField", "1 down 0 10 10 extra\n", "line 1:"},
        BadCase{"NotANumber", "1x down 0 10 10\n", "line 1:"},
        BadCase{"FramesGoBack", "5 down 0 1 1\n4 up 0 1 1\n", "line 2: frame 4 comes after frame 5"}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(TouchScript::Parse(c.text, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(TouchScript::Load("/nonexistent/touches", error));
  EXPECT_NE(error.find("/nonexistent/touches"), std::string::npos);
}

TEST(TouchScriptTest, OnlyARegularFileWithinTheSizeLimitIsRead) {
  testing_support::TempDir dir;
  ASSERT_TRUE(testing_support::MakeFifo(dir / "fifo"));
  // Sparse: the limit is checked before anything is read.
  std::ofstream(dir / "huge").close();
  // One byte past the limit, the smallest size that must be refused.
  std::filesystem::resize_file(dir / "huge", TouchScript::kMaxBytes + 1);
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* reason;
  };
  for (const Case& c : {Case{"Folder", dir.path(), "not a regular file (a folder)"},
                        Case{"Fifo", dir / "fifo", "not a regular file (a FIFO)"},
                        Case{"EndlessDevice", "/dev/zero", "not a regular file (a device)"},
                        Case{"PastTheLimit", dir / "huge", "larger than the 16777216 bytes allowed"}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::optional<TouchScript> script;
    // Opening a FIFO for reading normally blocks until a writer appears, so Load runs inside a
    // helper that reports whether it finished.
    EXPECT_TRUE(
        testing_support::FinishesWithoutTheOtherEnd(c.file, [&] { script = TouchScript::Load(c.file, error); }));
    EXPECT_FALSE(script);
    // The whole message is compared, so a change to its wording or to kMaxBytes must be made here
    // too.
    EXPECT_EQ(error, "cannot read the touch script " + c.file.string() + ": " + c.reason);
  }
}

class TouchScriptFeedTest : public testing_support::EngineFixture {
 protected:
  // The engine is handed the system; the fixture keeps only a plain pointer to it for Feed.
  TouchScriptFeedTest() { input = &engine().Install(std::make_unique<engine::InputSystem>()); }
  engine::InputSystem* input;
};

TEST_F(TouchScriptFeedTest, EachEventGoesInBeforeItsFrame) {
  std::string error;
  auto script = TouchScript::Parse(
      "# tap, then a drag\n2 down 0 100 200\n2 down 1 5 5\n4 move 0 150 250\n5 up 0 150 250\n", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->events().size(), 4u);
  std::vector<int> counts;
  for (long long frame = 1; frame <= 6; ++frame) {
    // Feeding after Frame would make each event show up one frame late and shift the counts below.
    script->Feed(frame, *input);
    Frame();
    counts.push_back(engine::Input::touchCount());
    // The move is due in frame 4, so its position must be visible in that same frame.
    if (frame == 4) {
      EXPECT_EQ(engine::Input::GetTouch(0).position, (engine::Vector2{150, 250}));
    }
  }
  // Two fingers from frame 2; the first lifts in frame 5 (listed once more, as ended).
  EXPECT_EQ(counts, (std::vector<int>{0, 2, 2, 2, 2, 1}));
}

}  // namespace
