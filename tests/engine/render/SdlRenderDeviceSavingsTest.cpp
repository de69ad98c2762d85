// The software renderer's savings keep the picture: frames drawn through the usual device and
// through a literal one (every draw handed to SDL as asked) are compared pixel for pixel, on the
// offscreen video driver. A turned sprite may differ only by the rounding of its angle to a whole
// degree (within a half turn either way), so it is compared with a literal draw at that angle.
#include <gtest/gtest.h>

// The test executable does not carry SDL's include folder; Debian keeps the headers under SDL2/.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlRenderDevice.h"
#include "support/OffscreenSdl.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

constexpr int kWidth = 160, kHeight = 120;

// An opaque picture of distinct colours, so that a scaled copy shows which texel went where.
void WriteTile(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      std::uint8_t* px = p + y * s->pitch + x * 4;
      px[0] = static_cast<std::uint8_t>(x * 6), px[1] = static_cast<std::uint8_t>(y * 8);
      px[2] = static_cast<std::uint8_t>((x * y) % 256), px[3] = 255;
    }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

// A disc wider than tall with a smooth edge, transparent corners and a coloured stripe.
void WriteBlob(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      float dx = (static_cast<float>(x) - 11.5f) / 12.0f, dy = (static_cast<float>(y) - 7.5f) / 8.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      std::uint8_t* px = p + y * s->pitch + x * 4;
      px[0] = x < 8 ? 230 : 40, px[1] = static_cast<std::uint8_t>(10 * y), px[2] = 120;
      px[3] = static_cast<std::uint8_t>(std::fmax(0.0f, std::fmin(1.0f, (1.0f - d) * 4.0f)) * 255.0f);
    }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

// A frame-sized picture in which every value of every channel lies under many pixels, and no
// two neighbours alike.
void WriteRamp(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const int i = y * s->w + x;
      std::uint8_t* px = p + y * s->pitch + x * 4;
      px[0] = static_cast<std::uint8_t>(i), px[1] = static_cast<std::uint8_t>(i * 7 + y);
      px[2] = static_cast<std::uint8_t>(255 - i % 256 + i / 256), px[3] = 255;
    }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

// Every alpha once, from transparent to opaque, under colours from none to full.
void WriteGlass(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      std::uint8_t* px = p + y * s->pitch + x * 4;
      px[0] = static_cast<std::uint8_t>(255 - 16 * y - x), px[1] = static_cast<std::uint8_t>(17 * x);
      px[2] = static_cast<std::uint8_t>(17 * y), px[3] = static_cast<std::uint8_t>(16 * y + x);
    }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

Sprite MakeSprite(const char* texture, float width, float height) {
  Sprite s;
  s.name = texture;
  s.texture = texture;
  s.rect = {0, 0, width, height};
  s.pixelsPerUnit = 1;
  return s;
}

const Sprite kTile = MakeSprite("tile.png", 40, 30);
const Sprite kBlob = MakeSprite("blob.png", 24, 16);
const Sprite kRamp = MakeSprite("ramp.png", 160, 120);
const Sprite kGlass = MakeSprite("glass.png", 16, 16);

SpriteDraw At(const Sprite& sprite, Vector2 center, Vector2 size, Color color = Color::white()) {
  SpriteDraw d;
  d.sprite = &sprite;
  d.center = center;
  d.size = size;
  d.color = color;
  return d;
}

// Two opaque tiles covering the frame, the lower one tinted.
void Ground(RenderDevice& device) {
  device.DrawSprite(At(kTile, {80, 90}, {160, 60}));
  device.DrawSprite(At(kTile, {80, 30}, {160, 60}, {0.9f, 0.7f, 0.8f, 1}));
}

// Translucent and opaque sprites, a line and a label over whatever lies below.
void Things(RenderDevice& device) {
  device.DrawSprite(At(kBlob, {40, 60}, {48, 32}));
  device.DrawSprite(At(kBlob, {100, 80}, {24, 16}, {1, 0.5f, 0.5f, 0.6f}));
  device.DrawSprite(At(kTile, {120, 30}, {50, 40}, {1, 1, 1, 0.5f}));  // an opaque picture faded
  device.DrawSprite(At(kTile, {20, 100}, {30, 20}));
  PolylineDraw line;
  line.points = {{10, 10}, {80, 50}, {150, 20}};
  line.startWidth = 6, line.endWidth = 2;
  line.color = {0.2f, 0.9f, 0.3f, 0.55f};
  device.DrawPolyline(line);
  TextDraw text;
  text.text = "42";
  text.center = {130, 100};
  text.lineHeight = 20;
  text.color = {1, 1, 0, 1};
  device.DrawText(text);
}

struct FrameCase {
  const char* name;
  std::function<void(RenderDevice&)> draw;
};

class SdlRenderDeviceDrawing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    _videoUp = true;
    _window = SDL_CreateWindow("savings test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(_window, nullptr) << SDL_GetError();
    WriteTile(assets / "tile.png");
    WriteBlob(assets / "blob.png");
    WriteRamp(assets / "ramp.png");
    WriteGlass(assets / "glass.png");
  }
  void TearDown() override {
    if (_window) SDL_DestroyWindow(_window);
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The last of `frames` frames drawn alike, as RGBA pixels.
  std::vector<std::uint32_t> Draw(bool literal, const std::function<void(RenderDevice&)>& draw, int frames = 3) {
    SdlRenderDevice device(_window, assets.path(), SdlRenderDevice::Options{.software = true, .literal = literal});
    for (int i = 0; i < frames; ++i) {
      device.BeginFrame({kWidth, kHeight}, {0.1f, 0.2f, 0.6f, 1});
      draw(device);
      device.EndFrame();
    }
    std::filesystem::path file = shots / (std::string(literal ? "literal" : "usual") + ".png");
    EXPECT_TRUE(device.SaveScreenshot(file));
    lastTurned = device.turnedPictureCount();
    return testing_support::Picture(file).Pixels();
  }

  static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
  }

  ScopedEnv _videoDriver{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv _renderDriver{"SDL_RENDER_DRIVER", "software"};
  ScopedEnv _acceleration{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  bool _videoUp = false;
  SDL_Window* _window = nullptr;
  TempDir assets, shots;
  std::size_t lastTurned = 0;
};

class SdlRenderDeviceSavingsTest : public SdlRenderDeviceDrawing, public testing::WithParamInterface<FrameCase> {};

TEST_P(SdlRenderDeviceSavingsTest, AnUnturnedFrameIsDrawnPixelForPixelAsSdlDrawsEveryCopyAsked) {
  auto usual = Draw(false, GetParam().draw);
  auto literal = Draw(true, GetParam().draw);
  EXPECT_EQ(Differing(usual, literal), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SdlRenderDeviceSavingsTest,
    testing::Values(
        FrameCase{"GroundCoversTheFrame", [](RenderDevice& d) { Ground(d), Things(d); }},
        // The clear shows through the gap between the tiles.
        FrameCase{"GroundLeavesAGap",
                  [](RenderDevice& d) {
                    d.DrawSprite(At(kTile, {80, 95}, {160, 50}));
                    d.DrawSprite(At(kTile, {80, 25}, {160, 50}));
                    Things(d);
                  }},
        // The ground starts after a translucent sprite: the clear is under that one.
        FrameCase{"SomethingTranslucentFirst",
                  [](RenderDevice& d) {
                    d.DrawSprite(At(kBlob, {80, 60}, {100, 60}));
                    Ground(d);
                    Things(d);
                  }},
        // Opaque copies hanging over every edge, one of them faded: it does not count as cover.
        FrameCase{"GroundOverTheEdges",
                  [](RenderDevice& d) {
                    d.DrawSprite(At(kTile, {40, 60}, {100, 140}));
                    d.DrawSprite(At(kTile, {120, 60}, {100, 140}, {1, 1, 1, 0.7f}));
                    Things(d);
                  }},
        // Faded untinted sprites, scaled and at their own size, over one another and over
        // every edge, one wholly off screen, at alphas from barely there to almost full;
        // a translucent line over the edges.
        FrameCase{"FadedSpritesOverTheEdges",
                  [](RenderDevice& d) {
                    Ground(d);
                    d.DrawSprite(At(kBlob, {80, 60}, {120, 80}, {1, 1, 1, 0.5f}));
                    d.DrawSprite(At(kBlob, {70, 55}, {24, 16}, {1, 1, 1, 0.3f}));
                    d.DrawSprite(At(kTile, {5, 115}, {40, 30}, {1, 1, 1, 0.01f}));
                    d.DrawSprite(At(kBlob, {158, 3}, {48, 32}, {1, 1, 1, 0.99f}));
                    d.DrawSprite(At(kBlob, {-2, 60}, {30, 70}, {1, 1, 1, 0.75f}));
                    d.DrawSprite(At(kTile, {130, 118}, {60, 20}, {1, 1, 1, 0.2f}));
                    d.DrawSprite(At(kBlob, {400, 60}, {48, 32}, {1, 1, 1, 0.5f}));
                    PolylineDraw line;  // across two edges, over itself where it bends
                    line.points = {{-20, 40}, {90, 70}, {60, 20}, {200, 130}};
                    line.startWidth = 14, line.endWidth = 30;
                    line.color = {0.9f, 0.4f, 0.1f, 0.3f};
                    d.DrawPolyline(line);
                    Things(d);
                  }},
        // Untinted translucent sprites, every alpha of one over every value of the
        // ground, over one another and over every edge and corner, scaled and at their
        // own size, part of a picture among them, and one scaled for a tinted copy first.
        FrameCase{"TranslucentSpritesOverTheEdges",
                  [](RenderDevice& d) {
                    d.DrawSprite(At(kRamp, {80, 60}, {160, 120}));
                    for (int y = 0; y < 8; ++y)
                      for (int x = 0; x < 10; ++x) {
                        Vector2 at{16.0f * static_cast<float>(x) + 8, 16.0f * static_cast<float>(y) + 8};
                        d.DrawSprite(At(kGlass, at, {16, 16}));
                        d.DrawSprite(At(kGlass, at + Vector2{5, 3}, {16, 16}));
                      }
                    for (Vector2 at :
                         {Vector2{-3, 60}, {163, 60}, {80, -5}, {80, 125}, {0, 0}, {160, 120}, {-2, 119}, {157, 2}})
                      d.DrawSprite(At(kGlass, at, {16, 16}));
                    d.DrawSprite(At(kGlass, {30, 40}, {32, 48}));
                    d.DrawSprite(At(kGlass, {150, 100}, {40, 40}));
                    d.DrawSprite(At(kBlob, {4, 60}, {48, 32}));
                    d.DrawSprite(At(kBlob, {140, 4}, {24, 16}));
                    // Scaled for a tinted copy first.
                    d.DrawSprite(At(kBlob, {100, 20}, {36, 20}, {0.5f, 1, 1, 1}));
                    d.DrawSprite(At(kBlob, {110, 26}, {36, 20}));
                    Sprite corner = kGlass;  // the upper right quarter
                    corner.rect = {8, 8, 8, 8};
                    d.DrawSprite(At(corner, {100, 50}, {8, 8}));
                    d.DrawSprite(At(corner, {159, 119}, {8, 8}));
                    d.DrawSprite(At(corner, {60, 90}, {24, 24}));
                  }},
        FrameCase{"NothingButTheClear", [](RenderDevice&) {}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

struct TurnCase {
  const char* name;
  float rotation;  // degrees, counter-clockwise
  bool flipX, flipY;
};

class SdlRenderDeviceTurnTest : public SdlRenderDeviceDrawing {};

// A turned sprite comes from its kept picture from its second frame on.
TEST_F(SdlRenderDeviceTurnTest, ATurnedSpriteDiffersFromSdlsRotationOnlyByTheRoundingOfItsAngle) {
  const TurnCase cases[] = {{"a third", 33.4f, false, false},   {"backwards", -120.6f, false, false},
                            {"a quarter", 90.2f, false, false}, {"three quarters", 271.0f, false, false},
                            {"almost none", 0.4f, true, false}, {"flipped", 45.0f, false, true},
                            {"half round", -179.7f, true, true}};
  for (const TurnCase& c : cases) {
    auto scene = [&c](float rotation) {
      return [&c, rotation](RenderDevice& d) {
        Ground(d);
        for (Color tint : {Color::white(), Color{0.8f, 0.6f, 1, 0.7f}}) {
          SpriteDraw blob = At(kBlob, {tint.a < 1 ? 110.0f : 50.0f, 60}, {48, 32}, tint);
          blob.rotation = rotation;
          blob.flipX = c.flipX, blob.flipY = c.flipY;
          d.DrawSprite(blob);
        }
        SpriteDraw tile = At(kTile, {80, 20}, {40, 30});
        tile.rotation = rotation;
        d.DrawSprite(tile);
      };
    };
    auto usual = Draw(false, scene(c.rotation));
    EXPECT_GE(lastTurned, 1u) << c.name;
    auto fresh = Draw(true, scene(std::round(std::remainder(c.rotation, 360.0f))));
    EXPECT_EQ(Differing(usual, fresh), 0) << c.name;
  }
}

// Untinted turned and flipped sprites at whole degrees, every alpha of one over every value of the
// ground, over one another and over every edge and corner, scaled and at their own size, with a
// tinted and a faded one among them: the same pixels as SDL's own copies.
TEST_F(SdlRenderDeviceTurnTest, TurnedSpritesOverTheEdgesAreBlendedPixelForPixelAsSdlCopiesThem) {
  auto scene = [](RenderDevice& d) {
    d.DrawSprite(At(kRamp, {80, 60}, {160, 120}));
    auto turned = [&d](const Sprite& s, Vector2 at, Vector2 size, float degrees, bool flipX, bool flipY,
                       Color c = Color::white()) {
      SpriteDraw draw = At(s, at, size, c);
      draw.rotation = degrees;
      draw.flipX = flipX, draw.flipY = flipY;
      d.DrawSprite(draw);
    };
    // Tiled over the whole frame, then again half a tile over.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        Vector2 at{16.0f * static_cast<float>(x) + 8, 16.0f * static_cast<float>(y) + 8};
        turned(kGlass, at, {16, 16}, 0, true, false);
        turned(kGlass, at + Vector2{5, 3}, {16, 16}, 180, (x + y) % 2 == 0, true);
      }
    for (Vector2 at : {Vector2{-3, 60}, {163, 60}, {80, -5}, {80, 125}, {0, 0}, {160, 120}, {-2, 119}, {157, 2}})
      turned(kGlass, at, {16, 16}, 90, false, false);
    turned(kGlass, {30, 40}, {32, 48}, 30, false, false);
    turned(kGlass, {150, 100}, {40, 40}, -45, true, false);
    turned(kBlob, {4, 60}, {48, 32}, 70, false, false);
    turned(kBlob, {140, 4}, {48, 32}, -20, false, true);
    turned(kBlob, {156, 90}, {24, 16}, 135, true, true);
    turned(kBlob, {60, 116}, {48, 32}, 10, false, false);
    turned(kBlob, {90, 60}, {48, 32}, 30, false, false, {1, 0.5f, 0.5f, 1});
    turned(kGlass, {110, 30}, {16, 16}, 60, false, false, {1, 1, 1, 0.6f});
    turned(kTile, {60, 60}, {40, 30}, 15, false, false);
  };
  auto usual = Draw(false, scene);
  EXPECT_GE(lastTurned, 10u);
  auto literal = Draw(true, scene);
  EXPECT_EQ(Differing(usual, literal), 0);
}

// SDL turns a picture asked for once afresh; kept pictures go after a second without use.
TEST_F(SdlRenderDeviceTurnTest, APictureIsKeptFromItsSecondUseUntilASecondWithoutOne) {
  SdlRenderDevice device(_window, assets.path(), SdlRenderDevice::Options{.software = true});
  auto frame = [&](bool withBlob) {
    device.BeginFrame({kWidth, kHeight}, Color::black());
    if (withBlob) {
      SpriteDraw blob = At(kBlob, {80, 60}, {48, 32});
      blob.rotation = 30;
      device.DrawSprite(blob);
    }
    device.EndFrame();
  };
  frame(true);
  EXPECT_EQ(device.turnedPictureCount(), 0u);
  frame(true);
  EXPECT_EQ(device.turnedPictureCount(), 1u);
  for (int i = 0; i < 100; ++i) frame(false);
  EXPECT_EQ(device.turnedPictureCount(), 0u);
}

}  // namespace
