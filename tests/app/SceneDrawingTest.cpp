// The shipped scene drawn through SDL's software renderer on the offscreen driver, at the
// reference 1080 x 1920: the device's savings leave the main screen (nothing on it turned) as SDL
// draws it when handed every copy as asked.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "app/program/HeadlessGame.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/render/Renderer.h"
#include "support/OffscreenSdl.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

class SceneDrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    _videoUp = true;
    _window = SDL_CreateWindow("scene drawing test", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
    ASSERT_NE(_window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (_window) SDL_DestroyWindow(_window);
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The main screen after half a second, as RGBA pixels.
  std::vector<std::uint32_t> MainScreen(bool literal) {
    std::filesystem::path file = shots / (literal ? "literal.png" : "usual.png");
    {
      Tunnelwick::App::HeadlessGame game(std::make_unique<engine::SdlRenderDevice>(
          _window, Tunnelwick::Data::GamePaths::AssetRoot(),
          engine::SdlRenderDevice::Options{.software = true, .literal = literal}));
      game.Tick(30);
      EXPECT_TRUE(game.engine().Find<engine::Renderer>()->device().SaveScreenshot(file));
    }
    return testing_support::Picture(file).Pixels();
  }

  ScopedEnv _videoDriver{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv _renderDriver{"SDL_RENDER_DRIVER", "software"};
  ScopedEnv _acceleration{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  bool _videoUp = false;
  SDL_Window* _window = nullptr;
  TempDir shots;
};

TEST_F(SceneDrawingTest, TheMainScreenIsDrawnPixelForPixelAsSdlDrawsEveryCopyAsked) {
  auto usual = MainScreen(false);
  auto literal = MainScreen(true);
  ASSERT_EQ(usual.size(), 1080u * 1920u);
  ASSERT_EQ(literal.size(), usual.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < usual.size(); ++i) differing += usual[i] != literal[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

}  // namespace
