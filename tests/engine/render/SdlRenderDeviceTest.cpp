// The SDL drawing backend on the offscreen video driver with the software renderer, whose pixels
// are the same as in a window: a scene is drawn, saved as a screenshot and read back.
//
// The window is 200 x 200 pixels and the camera's orthographic size 1, so a world unit is 100
// pixels and the view spans -1..1 both ways. SDL's pixels count from the top-left corner.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/OffscreenSdl.h"

using namespace engine;
using testing_support::Picture;
using testing_support::Rgba;

namespace {

constexpr int kSide = 200;

std::string Describe(Rgba c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

#define EXPECT_RGB(picture, x, y, R, G, B)                                                           \
  do {                                                                                               \
    Rgba c_ = (picture).At(x, y);                                                                    \
    EXPECT_TRUE(std::abs(c_.r - (R)) <= 1 && std::abs(c_.g - (G)) <= 1 && std::abs(c_.b - (B)) <= 1) \
        << "at (" << (x) << ", " << (y) << "): " << Describe(c_);                                    \
  } while (0)

std::shared_ptr<Sprite> QuadSprite(Rect rect, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->name = "quad";
  s->texture = "Sprites/quad.png";
  s->rect = rect;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

class SdlRenderDeviceTest : public testing_support::OffscreenSdlFixture {
 protected:
  SdlRenderDeviceTest() : OffscreenSdlFixture(kSide, 1) {}

  void SetUp() override {
    OffscreenSdlFixture::SetUp();
    // A 2 x 2 texture: red, green on top; blue, yellow below.
    testing_support::WritePng(assets / "Sprites/quad.png", 2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF});
  }

  SpriteRenderer* AddSprite(Vector2 at, std::shared_ptr<Sprite> sprite) {
    auto* go = GameObject::Create(sprite->name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    return r;
  }

  LineRenderer* AddLine(std::vector<Vector3> points, float width, Color color) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions(std::move(points));
    line->SetStartWidth(width);
    line->SetEndWidth(width);
    line->SetColor(color);
    return line;
  }

  TextMesh* AddText(const std::string& text, Vector2 at, Color color) {
    auto* go = GameObject::Create("label");
    go->transform()->SetPosition(at);
    auto* t = go->AddComponent<TextMesh>();
    t->SetText(text);
    t->SetFontSize(0.3f);
    t->SetColor(color);
    return t;
  }
};

TEST_F(SdlRenderDeviceTest, DrawsSpritesLinesAndTextIntoTheScreenshot) {
  ASSERT_TRUE(device->ok());
  EXPECT_STREQ(device->rendererName(), "software");
  // Top left: the whole texture, 100 pixels square.
  AddSprite({-0.5f, 0.5f}, QuadSprite({0, 0, 2, 2}, 2));
  // Top right, upper half: the texture's lower row (rectangles count from the bottom), mirrored.
  AddSprite({0.5f, 0.75f}, QuadSprite({0, 0, 2, 1}, 2))->SetFlipX(true);
  // Top right, lower half: the whole texture, 50 pixels square, turned a quarter counter-clockwise.
  AddSprite({0.5f, 0.25f}, QuadSprite({0, 0, 2, 2}, 4))->transform()->SetRotation(90);
  // Bottom right: a white L, and a half-transparent red line that runs out and back over itself.
  AddLine({{0.1f, -0.3f, 0}, {0.9f, -0.3f, 0}, {0.9f, -0.9f, 0}}, 0.1f, Color::white());
  AddLine({{0.1f, -0.6f, 0}, {0.6f, -0.6f, 0}, {0.1f, -0.6f, 0}}, 0.1f, {1, 0, 0, 0.5f});
  // Bottom left: a yellow label.
  AddText("Hi", {-0.5f, -0.5f}, {1, 1, 0, 1});
  Frame();

  Picture shot(Shoot());
  ASSERT_TRUE(shot.loaded()) << IMG_GetError();
  ASSERT_EQ(shot.width(), kSide);
  ASSERT_EQ(shot.height(), kSide);
  EXPECT_RGB(shot, 25, 25, 255, 0, 0);
  EXPECT_RGB(shot, 75, 25, 0, 255, 0);
  EXPECT_RGB(shot, 25, 75, 0, 0, 255);
  EXPECT_RGB(shot, 75, 75, 255, 255, 0);

  EXPECT_RGB(shot, 125, 25, 255, 255, 0);
  EXPECT_RGB(shot, 175, 25, 0, 0, 255);

  EXPECT_RGB(shot, 137, 62, 0, 255, 0);
  EXPECT_RGB(shot, 162, 62, 255, 255, 0);
  EXPECT_RGB(shot, 137, 87, 255, 0, 0);
  EXPECT_RGB(shot, 162, 87, 0, 0, 255);
  EXPECT_RGB(shot, 115, 75, 0, 0, 0);  // beside the turned sprite

  EXPECT_RGB(shot, 150, 130, 255, 255, 255);  // the L's arm, 10 pixels thick around y = 130
  EXPECT_RGB(shot, 150, 126, 255, 255, 255);
  EXPECT_RGB(shot, 150, 123, 0, 0, 0);
  EXPECT_RGB(shot, 190, 130, 255, 255, 255);  // the corner
  EXPECT_RGB(shot, 190, 170, 255, 255, 255);  // the leg
  EXPECT_RGB(shot, 180, 170, 0, 0, 0);
  Rgba red = shot.At(130, 160);  // blended once where the line runs over itself
  EXPECT_NEAR(red.r, 128, 1) << Describe(red);
  EXPECT_EQ(red.g, 0);

  // The label: yellow pixels, centred near (50, 150), none far from it.
  int yellow = 0, minX = kSide, maxX = 0, minY = kSide, maxY = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 100; ++x) {
      Rgba c = shot.At(x, y);
      if (c.r < 128 || c.g < 128) continue;
      EXPECT_LT(c.b, 64) << "at (" << x << ", " << y << ")";
      ++yellow;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  EXPECT_GT(yellow, 40);
  EXPECT_NEAR((minX + maxX) / 2.0, 50, 4);
  EXPECT_NEAR((minY + maxY) / 2.0, 150, 6);
  EXPECT_LT(maxY - minY, 30);  // a line of 30 pixels holds the glyphs
}

// An opaque picture is copied rather than blended, which must not show where blending would: a
// see-through tint, and the corners of a turned copy.
TEST_F(SdlRenderDeviceTest, OpaquePicturesStillBlendWhenTintedOrTurned) {
  Camera::main()->SetBackgroundColor({0.4f, 0.4f, 0.4f});                                         // 102 in each channel
  AddSprite({-0.5f, 0.5f}, QuadSprite({0, 0, 2, 2}, 2));                                          // plain
  AddSprite({0.5f, 0.5f}, QuadSprite({0, 0, 2, 2}, 2))->SetColor({1, 1, 1, 0.5f});                // half seen
  AddSprite({0.0f, -0.5f}, QuadSprite({0, 0, 2, 2}, 2 * 1.4142f))->transform()->SetRotation(45);  // a diamond
  Frame();

  Picture shot(Shoot());
  ASSERT_TRUE(shot.loaded()) << IMG_GetError();
  EXPECT_RGB(shot, 25, 25, 255, 0, 0);
  EXPECT_RGB(shot, 75, 75, 255, 255, 0);
  EXPECT_RGB(shot, 125, 25, 178, 51, 51);  // red over grey, half each
  EXPECT_RGB(shot, 175, 75, 178, 178, 51);
  Rgba inside = shot.At(100, 130);  // one of the picture's four colours, whichever lands there
  EXPECT_TRUE((inside.r == 255 || inside.r == 0) && (inside.g == 255 || inside.g == 0)) << Describe(inside);
  EXPECT_RGB(shot, 55, 105, 102, 102, 102);  // its bounding box's corner keeps the background
}

TEST_F(SdlRenderDeviceTest, ADisplayOfAnotherSizeIsScaledOntoTheWindow) {
  display->SetPixelSize({400, 400});
  AddSprite({-0.5f, 0.5f}, QuadSprite({0, 0, 2, 2}, 2));
  AddLine({{0.1f, -0.3f, 0}, {0.9f, -0.3f, 0}}, 0.1f, Color::white());
  Frame();
  Picture shot(Shoot());
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.width(), kSide);
  EXPECT_RGB(shot, 25, 25, 255, 0, 0);
  EXPECT_RGB(shot, 75, 75, 255, 255, 0);
  EXPECT_RGB(shot, 150, 130, 255, 255, 255);
  EXPECT_RGB(shot, 150, 123, 0, 0, 0);
}

TEST_F(SdlRenderDeviceTest, ShapesReachingFarPastTheScreenAreDrawnToo) {
  // 400 pixels square around the centre: each texel covers one quarter of the screen and more.
  AddSprite({0, 0}, QuadSprite({0, 0, 2, 2}, 1))->transform()->SetLocalScale({2, 2, 1});
  // A line from inside the view to a billion units right of it.
  AddLine({{-0.9f, -0.1f, 0}, {1e9f, -0.1f, 0}}, 0.1f, Color::white());
  Frame();
  Picture shot(Shoot());
  ASSERT_TRUE(shot.loaded());
  EXPECT_RGB(shot, 10, 10, 255, 0, 0);
  EXPECT_RGB(shot, 190, 10, 0, 255, 0);
  EXPECT_RGB(shot, 10, 190, 0, 0, 255);
  EXPECT_RGB(shot, 190, 190, 255, 255, 0);
  EXPECT_RGB(shot, 15, 110, 255, 255, 255);
  EXPECT_RGB(shot, 199, 110, 255, 255, 255);
  EXPECT_RGB(shot, 5, 110, 0, 0, 255);
}

TEST_F(SdlRenderDeviceTest, AMissingTextureLogsOneErrorAndDrawsMagenta) {
  auto sprite = QuadSprite({0, 0, 20, 20}, 20);
  sprite->texture = "Sprites/missing.png";
  AddSprite({0, 0}, sprite);
  {
    testing_support::ExpectErrors expected("Sprites/missing.png");
    Frames(3);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  Picture shot(Shoot());
  ASSERT_TRUE(shot.loaded());
  EXPECT_RGB(shot, 100, 100, 255, 0, 255);
  EXPECT_RGB(shot, 60, 100, 255, 0, 255);
  EXPECT_RGB(shot, 40, 100, 0, 0, 0);
}

// An outline lies round the glyphs and under the fill: across a white "I" on grey, the row through
// its middle runs grey, the outline's colour for about its width, then white, and the white
// stays where it is without an outline.
TEST_F(SdlRenderDeviceTest, AnOutlineSurroundsTheGlyphsUnderTheirFill) {
  struct Case {
    const char* name;
    float width;  // world units: 100 pixels each
    Color color;
    int pixels;  // the outline's expected width across the stem's side
  };
  const Case cases[] = {
      {"None", 0.0f, Color::black(), 0},
      {"FourPixelsBlack", 0.04f, Color::black(), 4},
      {"TwoPixelsRed", 0.02f, Color::red(), 2},
      {"BelowAPixelShowsOne", 0.002f, Color::black(), 1},
      {"NegativeIsNone", -0.04f, Color::black(), 0},
  };
  Camera::main()->SetBackgroundColor({0.4f, 0.4f, 0.4f});  // 102 in each channel
  TextMesh* label = AddText("I", {0, 0}, Color::white());
  label->SetFontSize(0.6f);
  int plainLeft = -1, plainRight = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label->SetOutlineWidth(c.width);
    label->SetOutlineColor(c.color);
    Frame();
    Picture shot(Shoot());
    ASSERT_TRUE(shot.loaded());
    // Along row 100 from the left: the first pixel off the grey, the first white one, the last
    // white one.
    auto grey = [](Rgba p) { return std::abs(p.r - 102) <= 1 && std::abs(p.g - 102) <= 1 && std::abs(p.b - 102) <= 1; };
    auto white = [](Rgba p) { return p.r == 255 && p.g == 255 && p.b == 255; };
    int firstOff = -1, firstWhite = -1, lastWhite = -1;
    for (int x = 0; x < kSide; ++x) {
      Rgba p = shot.At(x, 100);
      if (firstOff < 0 && !grey(p)) firstOff = x;
      if (white(p)) {
        if (firstWhite < 0) firstWhite = x;
        lastWhite = x;
      }
    }
    ASSERT_GE(firstWhite, 0) << "the stem's middle stays white: the fill lies over the outline";
    if (plainLeft < 0) plainLeft = firstWhite, plainRight = lastWhite;
    EXPECT_NEAR(firstWhite, plainLeft, 1) << "the fill stays in place";
    EXPECT_NEAR(lastWhite, plainRight, 1);
    EXPECT_EQ(firstWhite - firstOff, c.pixels) << "the outline's width";
    // As far beyond the stem's right side, where the fill's edge is anti-aliased.
    int lastOff = kSide - 1;
    while (lastOff > 0 && grey(shot.At(lastOff, 100))) --lastOff;
    EXPECT_NEAR(lastOff - lastWhite, c.pixels, 1);
    if (c.pixels >= 2) EXPECT_RGB(shot, firstOff + c.pixels / 2, 100, static_cast<int>(255 * c.color.r), 0, 0);
  }
}

TEST_F(SdlRenderDeviceTest, TextTexturesAreKeptWhileDrawnAndDroppedAfter) {
  TextMesh* a = AddText("12", {-0.5f, 0}, Color::white());
  TextMesh* b = AddText("34", {0.5f, 0}, Color::white());
  Frames(2);
  EXPECT_EQ(device->cachedTextCount(), 2u);
  a->SetText("13");
  b->SetColor(Color::red());  // tinted, not drawn again
  Frame();
  EXPECT_EQ(device->cachedTextCount(), 2u);
  b->gameObject()->SetActive(false);
  Frame();
  EXPECT_EQ(device->cachedTextCount(), 1u);
}

TEST_F(SdlRenderDeviceTest, AScreenshotBeforeAnyFrameOrIntoAMissingFolderFails) {
  {
    testing_support::ExpectErrors expected("no frame has been presented");
    EXPECT_FALSE(device->SaveScreenshot(shots / "early.png"));
  }
  Frame();
  {
    testing_support::ExpectErrors expected("No screenshot written to");
    EXPECT_FALSE(device->SaveScreenshot(shots / "no-such-folder" / "shot.png"));
  }
}

// A full disk, as a limit on the size of the files this process writes.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &_previous);
    _handler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
    rlimit limit = _previous;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _handler);
  }

 private:
  rlimit _previous{};
  void (*_handler)(int) = nullptr;
};

TEST_F(SdlRenderDeviceTest, AScreenshotThatCannotBeWrittenWholeFailsAndKeepsTheOlderOne) {
  AddSprite({0, 0}, QuadSprite({0, 0, 2, 2}, 2));
  Frame();
  std::filesystem::path file = shots / "frame.png";
  ASSERT_TRUE(device->SaveScreenshot(file));
  std::uintmax_t whole = std::filesystem::file_size(file);
  std::ofstream(file) << "the older screenshot";
  {
    ScopedFileSizeLimit full(whole / 2);
    testing_support::ExpectErrors expected("No screenshot written to " + file.string() + ": File too large");
    EXPECT_FALSE(device->SaveScreenshot(file));
  }
  std::ifstream older(file);
  std::string text;
  std::getline(older, text);
  EXPECT_EQ(text, "the older screenshot");
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(shots.path())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::filesystem::path>{"frame.png"}) << "a partial file was left behind";

  EXPECT_TRUE(device->SaveScreenshot(file));
  EXPECT_TRUE(Picture(file).loaded());
}

TEST_F(SdlRenderDeviceTest, AScreenshotIntoAFullDeviceFails) {
  Frame();
  testing_support::ExpectErrors expected("No screenshot written to /dev/full: No space left on device");
  EXPECT_FALSE(device->SaveScreenshot("/dev/full"));
}

}  // namespace
