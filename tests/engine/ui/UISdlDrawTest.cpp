// A canvas drawn through the SDL backend on the offscreen driver with the software renderer: texts
// flush with their rectangle's left or right edge, and a filled image showing the cut part of its
// texture. The window is 200 x 200 pixels; the canvas's reference resolution is the same, so a
// reference pixel is a screen pixel. SDL's pixels count from the top-left corner.
#include <gtest/gtest.h>

// The test executable does not carry SDL's include folder; Debian keeps the headers under SDL2/.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

constexpr int kSide = 200;

// A screenshot read back as RGBA bytes.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (_surface) SDL_FreeSurface(_surface);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return _surface != nullptr; }
  // Red, green and blue of a pixel.
  std::uint32_t Rgb(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  // The leftmost and rightmost columns of a band of rows with a bright pixel; -1 when none.
  std::pair<int, int> LitColumns(int top, int bottom) const {
    int left = -1, right = -1;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < _surface->w; ++x) {
        const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
        if (p[0] + p[1] + p[2] < 3 * 128) continue;
        left = left < 0 || x < left ? x : left;
        right = x > right ? x : right;
      }
    return {left, right};
  }

 private:
  SDL_Surface* _surface = nullptr;
};

class UISdlDrawTest : public testing_support::EngineFixture {
 protected:
  UISdlDrawTest() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    _videoUp = true;
    _window = SDL_CreateWindow("ui test", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN);
  }
  ~UISdlDrawTest() override {
    if (_window) SDL_DestroyWindow(_window);
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void SetUp() override {
    ASSERT_TRUE(_window) << "offscreen window: " << SDL_GetError();
    engine().Install(std::make_unique<Display>(Vector2Int{kSide, kSide}));
    auto device = std::make_unique<SdlRenderDevice>(_window, assets.path(), SdlRenderDevice::Options{.software = true});
    this->device = device.get();
    engine().Install(std::make_unique<Renderer>(std::move(device)));
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(1);
    camera->SetBackgroundColor(Color::black());
    canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({kSide, kSide});
  }

  RectTransform* Element(Vector2 at, Vector2 size) {
    auto* rt = dynamic_cast<RectTransform*>(GameObject::CreateUI("element", canvas->transform())->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }

  std::filesystem::path Shoot() {
    Frame();
    std::filesystem::path file = shots / "frame.png";
    EXPECT_TRUE(device->SaveScreenshot(file));
    return file;
  }

  ScopedEnv _videoDriver{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv _renderDriver{"SDL_RENDER_DRIVER", "software"};
  ScopedEnv _acceleration{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  bool _videoUp = false;
  SDL_Window* _window = nullptr;
  TempDir assets, shots;
  SdlRenderDevice* device = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UISdlDrawTest, AlignedTextsAreFlushWithTheirRectanglesEdge) {
  // Rectangles from x 20 to 180: one in the upper half of the screen, one in the lower.
  auto* left = Element({0, 50}, {160, 40})->gameObject()->AddComponent<Text>();
  left->SetText("HHHH");
  left->SetFontSize(30);
  left->SetAlignment(TextAnchor::MiddleLeft);
  auto* right = Element({0, -50}, {160, 40})->gameObject()->AddComponent<Text>();
  right->SetText("HHHH");
  right->SetFontSize(30);
  right->SetAlignment(TextAnchor::MiddleRight);
  Picture picture(Shoot());
  ASSERT_TRUE(picture.loaded());
  auto [leftStart, leftEnd] = picture.LitColumns(30, 70);
  auto [rightStart, rightEnd] = picture.LitColumns(130, 170);
  // A glyph's side bearing keeps its ink a few pixels inside the box.
  EXPECT_GE(leftStart, 20);
  EXPECT_LE(leftStart, 26);
  EXPECT_LT(leftEnd, 120);
  EXPECT_LE(rightEnd, 180);
  EXPECT_GE(rightEnd, 174);
  EXPECT_GT(rightStart, 80);
}

TEST_F(UISdlDrawTest, AFilledImageShowsTheCutPartOfItsTexture) {
  // A 2 x 2 texture: red, green on top; blue, yellow below.
  std::filesystem::create_directories(assets / "Sprites");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<std::uint8_t*>(s->pixels);
  const std::uint8_t texels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) p[(i / 2) * s->pitch + (i % 2) * 4 + k] = texels[i][k];
  IMG_SavePNG(s, (assets / "Sprites/quad.png").string().c_str());
  SDL_FreeSurface(s);
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "quad";
  sprite->texture = "Sprites/quad.png";
  sprite->rect = {0, 0, 2, 2};
  // The whole screen, filled halfway from the left: the texture's left column, stretched.
  auto* image = Element({0, 0}, {kSide, kSide})->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->SetType(Image::Type::Filled);
  image->SetFillAmount(0.5f);
  Picture picture(Shoot());
  ASSERT_TRUE(picture.loaded());
  EXPECT_EQ(picture.Rgb(50, 50), 0xFF0000u);
  EXPECT_EQ(picture.Rgb(50, 150), 0x0000FFu);
  EXPECT_EQ(picture.Rgb(150, 50), 0x000000u);
  EXPECT_EQ(picture.Rgb(150, 150), 0x000000u);
}

}  // namespace
