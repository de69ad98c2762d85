#pragma once
// Drawing through the SDL backend without a display: a hidden window on SDL's offscreen video
// driver with the software renderer, whose pixels are the same as in a window, a square Display
// of the window's size, the Renderer over an SdlRenderDevice, a main camera, and screenshots read
// back as RGBA bytes. SDL's pixels count from the top-left corner.
//
// Header only: the executables that include it link SDL, SDL_image and the SDL backend; the rest
// of the support library does not.
#include <gtest/gtest.h>

// The test executables do not carry SDL's include folder; Debian keeps the headers under SDL2/.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace testing_support {

struct Rgba {
  int r, g, b, a;
};

// A PNG read back into plain RGBA bytes.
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
  // Every pixel as SDL_PIXELFORMAT_RGBA32, row by row from the top; none when not loaded.
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> pixels;
    if (!_surface) return pixels;
    for (int y = 0; y < _surface->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(Pixel(0, y));
      pixels.insert(pixels.end(), row, row + _surface->w);
    }
    return pixels;
  }
  int width() const { return _surface->w; }
  int height() const { return _surface->h; }
  Rgba At(int x, int y) const {
    const std::uint8_t* p = Pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  // Red, green and blue of a pixel as 0xRRGGBB.
  std::uint32_t Rgb(int x, int y) const {
    const std::uint8_t* p = Pixel(x, y);
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  // The last column of row y, from x on, that still has the colour of (x, y).
  int RunEnd(int x, int y) const {
    std::uint32_t c = Rgb(x, y);
    while (x + 1 < _surface->w && Rgb(x + 1, y) == c) ++x;
    return x;
  }
  // The last row of column x, from y down, that still has the colour of (x, y).
  int RunBottom(int x, int y) const {
    std::uint32_t c = Rgb(x, y);
    while (y + 1 < _surface->h && Rgb(x, y + 1) == c) ++y;
    return y;
  }
  // The leftmost and rightmost columns of a band of rows with a bright pixel; -1 when none.
  std::pair<int, int> LitColumns(int top, int bottom) const {
    int left = -1, right = -1;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < _surface->w; ++x) {
        const std::uint8_t* p = Pixel(x, y);
        if (p[0] + p[1] + p[2] < 3 * 128) continue;
        left = left < 0 || x < left ? x : left;
        right = x > right ? x : right;
      }
    return {left, right};
  }

 private:
  const std::uint8_t* Pixel(int x, int y) const {
    return static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
  }
  SDL_Surface* _surface = nullptr;
};

// Writes a PNG of width x height texels, given row by row from the top as 0xRRGGBBAA.
inline void WritePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<std::uint32_t>& texels) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<std::uint8_t*>(s->pixels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t t = texels[static_cast<std::size_t>(y * width + x)];
      std::uint8_t* q = p + y * s->pitch + x * 4;
      q[0] = static_cast<std::uint8_t>(t >> 24), q[1] = static_cast<std::uint8_t>(t >> 16);
      q[2] = static_cast<std::uint8_t>(t >> 8), q[3] = static_cast<std::uint8_t>(t);
    }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

// A window of side x side pixels and a Display of the same size; the main camera's orthographic
// size is the fixture's, its background black. Textures go under `assets`, screenshots under
// `shots`.
class OffscreenSdlFixture : public EngineFixture {
 protected:
  OffscreenSdlFixture(int side, float orthographicSize) : _side(side), _orthographicSize(orthographicSize) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    _videoUp = true;
    _window = SDL_CreateWindow("offscreen test", 0, 0, side, side, SDL_WINDOW_HIDDEN);
  }
  ~OffscreenSdlFixture() override {
    if (_window) SDL_DestroyWindow(_window);
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void SetUp() override {
    ASSERT_TRUE(_window) << "offscreen window: " << SDL_GetError();
    display = &engine().Install(std::make_unique<engine::Display>(engine::Vector2Int{_side, _side}));
    auto device = std::make_unique<engine::SdlRenderDevice>(_window, assets.path(),
                                                            engine::SdlRenderDevice::Options{.software = true});
    this->device = device.get();
    engine().Install(std::make_unique<engine::Renderer>(std::move(device)));
    camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(_orthographicSize);
    camera->SetBackgroundColor(engine::Color::black());
  }

  // Writes the last presented frame and gives its file.
  std::filesystem::path Shoot() {
    std::filesystem::path file = shots / "frame.png";
    EXPECT_TRUE(device->SaveScreenshot(file));
    return file;
  }
  // Draws a frame first.
  std::filesystem::path ShootFrame() {
    Frame();
    return Shoot();
  }

  // The same pixels whatever the machine's display: set before SDL starts, put back after.
  ScopedEnv _videoDriver{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv _renderDriver{"SDL_RENDER_DRIVER", "software"};
  ScopedEnv _acceleration{"SDL_FRAMEBUFFER_ACCELERATION", "0"};

 private:
  int _side;
  float _orthographicSize;
  bool _videoUp = false;
  SDL_Window* _window = nullptr;

 protected:
  TempDir assets, shots;
  engine::Display* display = nullptr;
  engine::SdlRenderDevice* device = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace testing_support
