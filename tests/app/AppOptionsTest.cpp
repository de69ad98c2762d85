/*
 * Checks how a command line becomes an AppOptions value or a refusal, without starting the
 * program. The tests go through a local Parse helper, which hands back the parsed options and, on
 * request, the error text. Accepted lines are compared field by field; refused ones come from a
 * table that pairs the arguments with words the error must contain. The last test holds the usage
 * text to the same list of options, so a new option needs a place in each of these.
 */
#include <gtest/gtest.h>

#include "app/program/AppOptions.h"

using Tunnelwick::App::AppOptions;

namespace {

// Lets a test leave out the error text, which AppOptions::Parse requires a string for. `error` is
// overwritten even on success, then with whatever the parser left in it.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string e;
  auto options = AppOptions::Parse(args, e);
  if (error) *error = e;
  return options;
}

TEST(AppOptionsTest, NoOptionsIsAWindowRunWithoutEnd) {
  auto o = Parse({});
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  // An unset optional stands for "not given"; for the frames that means the run has no limit.
  EXPECT_FALSE(o->frames);
  EXPECT_FALSE(o->screenshot);
  EXPECT_FALSE(o->dataDir);
  EXPECT_FALSE(o->developer);
  EXPECT_FALSE(o->size);
  EXPECT_FALSE(o->safeArea);
}

TEST(AppOptionsTest, EveryOptionInBothSpellings) {
  // The second list also changes the order of the options, so the result must not depend on it.
  // The space in "a b.png" must survive, as an argument arrives whole and is not split again.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--headless", "--frames", "120", "--screenshot", "a b.png", "--data-dir", "d", "--dev",
                                 "--touches", "t.txt", "--size", "1080x2400", "--safe-area", "0,0,1080,2280"},
        {"--dev", "--data-dir=d", "--screenshot=a b.png", "--frames=120", "--headless", "--touches=t.txt",
         "--size=1080x2400", "--safe-area=0,0,1080,2280"}}) {
    auto o = Parse(args);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    // An unset optional equals no plain value, so these comparisons fail properly without a check
    // first. The safe area is dereferenced below and does need one.
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->screenshot, "a b.png");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->touches, "t.txt");
    EXPECT_TRUE(o->developer);
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(o->size, (engine::Vector2Int{1080, 2400}));
    ASSERT_TRUE(o->safeArea);
    EXPECT_EQ(*o->safeArea, (engine::Rect{0, 0, 1080, 2280}));
  }
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  // A part of the expected message, not all of it, so the rest of the wording can change.
  const char* says;
};

class AppOptionsBadTest : public testing::TestWithParam<BadCase> {};

TEST_P(AppOptionsBadTest, IsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().args, &error));
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Each case becomes a test named after its `name`, so names must be unique and made of letters,
// digits or underscores. Many of the messages quote the refused value in full: "12x" must be named
// whole, not read as 12 with the rest dropped.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AppOptionsBadTest,
    testing::Values(BadCase{"Unknown", {"--fullscreen"}, "unknown option '--fullscreen'"},
                    BadCase{"NotAnOption", {"play"}, "unknown option 'play'"},
                    BadCase{"FramesMissing", {"--frames"}, "--frames needs"},
                    BadCase{"FramesZero", {"--frames", "0"}, "not '0'"},
                    BadCase{"FramesNegative", {"--frames=-5"}, "not '-5'"},
                    BadCase{"FramesNotANumber", {"--frames", "ten"}, "not 'ten'"},
                    BadCase{"FramesWithTrailingText", {"--frames", "12x"}, "not '12x'"},
                    BadCase{"ScreenshotMissing", {"--screenshot"}, "--screenshot needs a file"},
                    BadCase{"ScreenshotEmpty", {"--screenshot="}, "--screenshot needs a file"},
                    BadCase{"DataDirMissing", {"--headless", "--data-dir"}, "--data-dir needs a folder"},
                    BadCase{"FlagWithAValue", {"--headless=yes"}, "--headless takes no value"},
                    BadCase{"SizeMissing", {"--size"}, "--size needs WIDTHxHEIGHT"},
                    BadCase{"SizeOneSide", {"--size", "1080"}, "not '1080'"},
                    BadCase{"SizeThreeSides", {"--size", "1080x2400x3"}, "not '1080x2400x3'"},
                    BadCase{"SizeZero", {"--size=0x1920"}, "not '0x1920'"},
                    BadCase{"SizeNotNumbers", {"--size", "wide"}, "--size needs"},
                    BadCase{"SafeAreaMissing", {"--safe-area"}, "--safe-area needs X,Y,WIDTH,HEIGHT"},
                    BadCase{"SafeAreaShort", {"--safe-area", "0,0,1080"}, "not '0,0,1080'"},
                    BadCase{"SafeAreaEmptySide", {"--safe-area", "0,0,0,2000"}, "not '0,0,0,2000'"},
                    BadCase{"SafeAreaNegativeCorner", {"--safe-area=-1,0,1080,2000"}, "--safe-area needs"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The names are searched together with their placeholders, so the usage must also show which
// options take a value.
TEST(AppOptionsTest, TheUsageNamesEveryOption) {
  std::string usage = AppOptions::Usage();
  for (const char* option : {"--headless", "--frames N", "--screenshot FILE", "--data-dir DIR", "--touches FILE",
                             "--size WxH", "--safe-area X,Y,W,H", "--dev", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
