// The rendered sprites as the game relies on them: small files with their SVG sources beside
// them, background tiles that stack without a seam, pictures drawn over the game with transparent
// corners, full-screen pictures opaque, and stretchable sprites that stay undistorted when stretched.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Tunnelwick/Scripts/Data/GamePaths.h"

namespace fs = std::filesystem;

namespace {

// Every path below is built from this folder, so the tests read the same files that the game's
// asset root points to.
fs::path Sprites() { return Tunnelwick::Data::GamePaths::AssetRoot() / "Sprites"; }

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// RGBA32 puts the bytes in memory as R, G, B, A whatever the machine's byte order, which lets
// Alpha read byte 3. A file that fails to load gives an empty pointer, so callers assert on the
// result before using it. The surface as loaded is freed on return; only the converted one is
// handed out.
Surface LoadRgba(const fs::path& file) {
  Surface loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
  if (!loaded) return {nullptr, &SDL_FreeSurface};
  return {SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface};
}

// The pitch counts bytes and may exceed four times the width, so the row is found in bytes before
// the cast to pixels. The copy leaves out any padding, so two rows compare by their pixels alone.
std::vector<Uint32> Row(const SDL_Surface& s, int y) {
  auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
  return {row, row + s.w};
}

// Copies a whole row for each pixel it takes, which costs width times height per column.
std::vector<Uint32> Column(const SDL_Surface& s, int x) {
  std::vector<Uint32> column;
  for (int y = 0; y < s.h; ++y) column.push_back(Row(s, y)[static_cast<std::size_t>(x)]);
  return column;
}

// The row is a temporary that lives until the end of the full expression, long enough to read the
// byte from it. Neither x nor y is checked, so both must lie inside the picture.
Uint8 Alpha(const SDL_Surface& s, int x, int y) {
  return reinterpret_cast<const Uint8*>(&Row(s, y)[static_cast<std::size_t>(x)])[3];
}

// Pictures that fill the screen or its width; every other sprite is drawn over the game.
const std::set<std::string> kFullBleed = {"Background/Soil.png", "Background/SoilTop.png", "UI/Splash.png",
                                          "Elements/Checkpoint.png"};

TEST(SpriteAssetsTest, EverySpriteIsSmallAndHasItsSvgSource) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Sprites())) {
    fs::path relative = fs::relative(entry.path(), Sprites());
    // The first path component decides: a PNG under Source is not counted as a shipped sprite.
    if (entry.path().extension() != ".png" || *relative.begin() == "Source") continue;
    ++count;
    SCOPED_TRACE(relative.string());
    EXPECT_LT(fs::file_size(entry.path()), 200u * 1024u);
    // UI/Splash.png must have Source/UI/Splash.svg; replace_extension changes the path in place.
    fs::path source = Sprites() / "Source" / relative;
    EXPECT_TRUE(fs::exists(source.replace_extension(".svg")));
  }
  // Without a minimum, an empty folder would pass, as the loop would check nothing.
  EXPECT_GE(count, 4);
}

TEST(SpriteAssetsTest, BackgroundTilesJoinSeamlesslyWhenStacked) {
  Surface soil = LoadRgba(Sprites() / "Background/Soil.png");
  Surface top = LoadRgba(Sprites() / "Background/SoilTop.png");
  ASSERT_TRUE(soil && top) << IMG_GetError();
  EXPECT_EQ(soil->w, 1080);
  EXPECT_EQ(top->w, soil->w);
  // Soil below soil, and soil below the surface tile.
  EXPECT_EQ(Row(*soil, 0), Row(*soil, soil->h - 1));
  // Taken with the check above, this row also equals the last row of the soil.
  EXPECT_EQ(Row(*top, top->h - 1), Row(*soil, 0));
  // Samples the middle column at the top, middle and bottom rows, not every pixel.
  for (int y : {0, soil->h / 2, soil->h - 1}) EXPECT_EQ(Alpha(*soil, soil->w / 2, y), 255);
}

TEST(SpriteAssetsTest, JoystickPartsAreRoundWithTransparentCorners) {
  for (const char* name : {"Joystick/JoystickRing.png", "Joystick/JoystickKnob.png"}) {
    SCOPED_TRACE(name);
    Surface s = LoadRgba(Sprites() / name);
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->w, s->h);
    // The first pair spells out its type, which sets the element type for the bare braces after
    // it.
    for (auto [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}})
      EXPECT_EQ(Alpha(*s, x, y), 0);
    // Anything above 0 passes, so a translucent knob or ring centre is accepted.
    EXPECT_GT(Alpha(*s, s->w / 2, s->h / 2), 0);
  }
}

TEST(SpriteAssetsTest, SpritesDrawnOverTheGameHaveTransparentCornersAndAVisibleMiddle) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Sprites())) {
    std::string relative = fs::relative(entry.path(), Sprites()).generic_string();
    // The generic form uses forward slashes on every platform, as the names in kFullBleed do.
    if (entry.path().extension() != ".png" || relative.starts_with("Source/") || kFullBleed.contains(relative))
      continue;
    ++count;
    SCOPED_TRACE(relative);
    Surface s = LoadRgba(entry.path());
    ASSERT_TRUE(s) << IMG_GetError();
    for (auto [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}})
      EXPECT_EQ(Alpha(*s, x, y), 0);
    EXPECT_GT(Alpha(*s, s->w / 2, s->h / 2), 0);
  }
  EXPECT_GE(count, 30);
}

TEST(SpriteAssetsTest, SplashScreenIsOpaqueEverywhere) {
  Surface s = LoadRgba(Sprites() / "UI/Splash.png");
  ASSERT_TRUE(s) << IMG_GetError();
  // Counting gives one failure with a total instead of one for each translucent pixel.
  int translucent = 0;
  for (int y = 0; y < s->h; ++y)
    for (Uint32 pixel : Row(*s, y)) translucent += reinterpret_cast<const Uint8*>(&pixel)[3] != 255;
  EXPECT_EQ(translucent, 0);
}

// A sprite stretched along an axis keeps its look only if every slice between its borders on that
// axis is the same: nine-slice panels on both axes, bars along their length. 0: not stretched.
struct Stretchable {
  const char* name;
  // Pixels left out of the comparison at the left and at the right; borderY does the same at top
  // and bottom.
  int borderX;
  int borderY;
};

class StretchableSpriteTest : public testing::TestWithParam<Stretchable> {};

TEST_P(StretchableSpriteTest, IsUniformBetweenItsBorders) {
  Surface s = LoadRgba(Sprites() / GetParam().name);
  ASSERT_TRUE(s) << IMG_GetError();
  if (int b = GetParam().borderX; b > 0) {
    // Each column is compared with the first one inside the border. At a width of 100 and a border
    // of 40, columns 40 to 59 must match column 40.
    for (int x = b; x < s->w - b; ++x) ASSERT_EQ(Column(*s, x), Column(*s, b)) << "column " << x;
  }
  if (int b = GetParam().borderY; b > 0) {
    for (int y = b; y < s->h - b; ++y) ASSERT_EQ(Row(*s, y), Row(*s, b)) << "row " << y;
  }
}

// Bars give 0 for the axis they are not stretched along, which skips that loop. The file stem
// becomes the test's name, so UI/Button.png runs as Button and stems must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Sprites, StretchableSpriteTest,
    testing::Values(Stretchable{"UI/Button.png", 40, 40}, Stretchable{"UI/ButtonBlue.png", 40, 40},
                    Stretchable{"UI/ButtonGrey.png", 40, 40}, Stretchable{"UI/ShopEntry.png", 40, 40},
                    Stretchable{"UI/Panel.png", 48, 48}, Stretchable{"UI/BarBackground.png", 0, 32},
                    Stretchable{"UI/BarFill.png", 0, 32}, Stretchable{"UI/FoodBar.png", 24, 0},
                    Stretchable{"UI/FoodBarFill.png", 24, 0}, Stretchable{"UI/CountdownFill.png", 24, 0}),
    [](const testing::TestParamInfo<Stretchable>& info) { return fs::path(info.param.name).stem().string(); });

}  // namespace
