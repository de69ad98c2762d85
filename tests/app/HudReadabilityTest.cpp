// Every text of the HUD, the shop, the settings pop-up and the end screen stands out from what is
// drawn behind it: drawn by SDL's software renderer on the offscreen driver, each screen's last
// frame is drawn again without one text, and the pixels that text changed are compared with the
// same pixels without it, as contrast ratios of relative luminance (4.5 to 1 at least).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "app/program/HeadlessGame.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

// Hands every draw to SDL and keeps the last finished frame, so that it can be drawn again, the
// same or without one of its texts.
class ReplayDevice final : public engine::RenderDevice {
 public:
  // Takes over the SDL device; every call is passed on to it, so the game draws as it would
  // without the wrapper.
  explicit ReplayDevice(std::unique_ptr<engine::SdlRenderDevice> inner) : _inner(std::move(inner)) {}

  void BeginFrame(engine::Vector2Int pixelSize, engine::Color clear) override {
    // The size and clear colour are kept along with the draws because Replay has to open the frame
    // again with both.
    _building.clear();
    _size = pixelSize;
    _clear = clear;
    _inner->BeginFrame(pixelSize, clear);
  }
  void DrawSprite(const engine::SpriteDraw& draw) override {
    // The draw only points at its sprite, so the sprite is copied by value and the replay does not
    // depend on the original still being there unchanged. A draw without a sprite is remembered by
    // the flag.
    SpriteCopy copy{draw, {}, draw.sprite != nullptr};
    if (draw.sprite) copy.sprite = *draw.sprite;
    _building.emplace_back(copy);
    _inner->DrawSprite(draw);
  }
  void DrawPolyline(const engine::PolylineDraw& draw) override {
    _building.emplace_back(draw);
    _inner->DrawPolyline(draw);
  }
  void DrawText(const engine::TextDraw& draw) override {
    _building.emplace_back(draw);
    _inner->DrawText(draw);
  }
  void EndFrame() override {
    // Only a finished frame becomes the one to replay; a frame still being built does not disturb
    // it.
    _last = _building;
    _inner->EndFrame();
  }
  bool SaveScreenshot(const std::filesystem::path& file) override { return _inner->SaveScreenshot(file); }

  std::vector<engine::TextDraw> Texts() const {
    // The order matters: a text's index in this list is the number that Replay takes as `skip`, as
    // both walk the same frame and count texts only.
    std::vector<engine::TextDraw> texts;
    for (const Draw& d : _last)
      if (auto* t = std::get_if<engine::TextDraw>(&d)) texts.push_back(*t);
    return texts;
  }
  // The last frame again, without its text number `skip` (none when negative).
  void Replay(int skip) {
    // Drawing goes straight to the inner device and not through this class, so the kept frame
    // stays as it is and can be replayed any number of times.
    _inner->BeginFrame(_size, _clear);
    int text = 0;
    for (const Draw& d : _last) {
      if (auto* s = std::get_if<SpriteCopy>(&d)) {
        engine::SpriteDraw draw = s->draw;
        // The copied draw still holds the old pointer, so it is turned to the sprite kept in this
        // frame.
        draw.sprite = s->hasSprite ? &s->sprite : nullptr;
        _inner->DrawSprite(draw);
      } else if (auto* p = std::get_if<engine::PolylineDraw>(&d)) {
        _inner->DrawPolyline(*p);
      } else if (text++ != skip) {
        _inner->DrawText(std::get<engine::TextDraw>(d));
      }
    }
    _inner->EndFrame();
  }

 private:
  struct SpriteCopy {
    engine::SpriteDraw draw;
    engine::Sprite sprite;
    bool hasSprite;
  };
  using Draw = std::variant<SpriteCopy, engine::PolylineDraw, engine::TextDraw>;
  std::unique_ptr<engine::SdlRenderDevice> _inner;
  std::vector<Draw> _building, _last;
  engine::Vector2Int _size;
  engine::Color _clear;
};

// A text as the UI holds it, with its rectangle in screen pixels; it is matched with the draws by
// both.
struct Label {
  std::string text;
  engine::Vector2 low, high;
};

// A screenshot as three bytes per pixel, rows from the top without padding. A width of 0 means
// that the shot failed.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* At(int i) const { return &rgb[static_cast<std::size_t>(i) * 3]; }
};

// Turns an sRGB channel from 0 to 1 into linear light: 0.5 becomes about 0.214. Bytes must be
// divided by 255 first.
float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(float r, float g, float b) {
  return 0.2126f * Channel(r) + 0.7152f * Channel(g) + 0.0722f * Channel(b);
}
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// A returning player with gold for every entry of the shop, so that no button is locked or
// disabled: a disabled control is drawn faded on purpose.
void ReturningPlayer() {
  using Tunnelwick::Data::PlayerDataHandler;
  PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
  // Left undone, the shop's tutorial can lock the start button, which the tests of a run have to
  // tap.
  PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
  PlayerDataHandler::SetGold(100000);
}

class HudReadabilityTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Set only once SDL is up: TearDown also runs after a failed SetUp and must not close what was
    // not opened.
    _videoUp = true;
    _window = SDL_CreateWindow("readability test", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
    ASSERT_NE(_window, nullptr) << SDL_GetError();
    auto sdl = std::make_unique<engine::SdlRenderDevice>(_window, Tunnelwick::Data::GamePaths::AssetRoot(),
                                                         engine::SdlRenderDevice::Options{.software = true});
    auto device = std::make_unique<ReplayDevice>(std::move(sdl));
    // The plain pointer is taken before the game becomes the owner; it is valid until TearDown
    // resets the game.
    _device = device.get();
    _game = std::make_unique<Tunnelwick::App::HeadlessGame>(std::move(device), &ReturningPlayer);
    _game->Tick(30);
  }
  void TearDown() override {
    // The game goes first because it owns the device that draws into the window; then the window,
    // then SDL's video. Left to the member's own destructor, the device would outlive its window.
    _game.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Press and release fall into separate ticks so that the UI sees both, and the 30 ticks after
  // them give the screen that opens time to settle.
  void Tap(engine::Transform* element) {
    engine::Vector2 at = Tunnelwick::App::HeadlessGame::ScreenOf(element);
    _game->input().QueueFingerDown(0, at);
    _game->Tick();
    _game->input().QueueFingerUp(0, at);
    _game->Tick(30);
  }

  Pixels Shot(int skip) {
    // The screenshot shows what the inner device drew last, so the replay has to come right before
    // it. Each shot overwrites the same file.
    _device->Replay(skip);
    std::filesystem::path file = _shots / "frame.png";
    Pixels p;
    if (!_device->SaveScreenshot(file)) return p;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return p;
    // Converted to a fixed layout, so the bytes are red, green and blue whatever format the PNG
    // was loaded in.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    p.width = rgb->w;
    p.height = rgb->h;
    for (int y = 0; y < rgb->h; ++y) {
      // A row of the surface may be padded to `pitch` bytes. Copying only width times 3, 3240
      // bytes at 1080 pixels, keeps the index used by At right.
      const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
      p.rgb.insert(p.rgb.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return p;
  }

  // The UI texts shown under `root`, with their rectangles in screen pixels.
  static void Collect(engine::Transform* root, std::vector<Label>& labels) {
    if (!root->gameObject()->activeInHierarchy()) return;
    auto* text = root->gameObject()->GetComponent<engine::Text>();
    if (text && text->enabled() && !text->text().empty()) {
      engine::Vector3 corners[4];
      static_cast<engine::RectTransform*>(root)->GetWorldCorners(corners);
      engine::Vector3 low = engine::Camera::main()->WorldToScreenPoint(corners[0]);
      engine::Vector3 high = engine::Camera::main()->WorldToScreenPoint(corners[2]);
      labels.push_back({text->text(), {low.x, low.y}, {high.x, high.y}});
    }
    for (int i = 0; i < root->childCount(); ++i) Collect(root->GetChild(i), labels);
  }

  // Every text shown on the screens under `roots`, which are in front, at 4.5 to 1 or better
  // against each pixel behind it.
  void ExpectReadable(const std::string& screen, std::initializer_list<engine::Transform*> roots) {
    SCOPED_TRACE(screen);
    std::vector<Label> labels;
    for (engine::Transform* root : roots) Collect(root, labels);
    // A wrong root or a closed screen would give no labels, and everything after would pass
    // without measuring.
    ASSERT_FALSE(labels.empty());
    std::vector<engine::TextDraw> texts = _device->Texts();
    // The full picture is a replay as well, so the two pictures of a pair differ by the skipped
    // text alone.
    Pixels with = Shot(-1);
    ASSERT_GT(with.width, 0);
    std::size_t measured = 0;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
      const engine::TextDraw& t = texts[static_cast<std::size_t>(i)];
      // The string alone is not enough, as the same text may stand in several places or on a
      // screen behind. The draw's centre must also lie in the label's rectangle, with 2 pixels to
      // spare for rounding.
      bool ours = std::any_of(labels.begin(), labels.end(), [&](const Label& l) {
        return l.text == t.text && t.center.x >= l.low.x - 2 && t.center.x <= l.high.x + 2 &&
               t.center.y >= l.low.y - 2 && t.center.y <= l.high.y + 2;
      });
      if (!ours) continue;
      ++measured;
      Pixels without = Shot(i);
      ASSERT_EQ(without.rgb.size(), with.rgb.size());
      // The text's own colour is used and not the drawn pixel: at the soft edge of a letter the
      // pixel is already mixed with the background and would give too low a ratio.
      float text = Luminance(t.color.r, t.color.g, t.color.b);
      std::vector<float> ratios;
      for (int px = 0; px < with.width * with.height; ++px) {
        const std::uint8_t* a = with.At(px);
        const std::uint8_t* b = without.At(px);
        // An equal pixel is one the text did not touch, or where it has just the background's
        // colour. A text wholly of that colour leaves no ratios and fails below.
        if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
        ratios.push_back(Contrast(text, Luminance(b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f)));
      }
      std::ostringstream name;
      name << '"' << t.text << "\" at (" << t.center.x << ", " << t.center.y << ")";
      ASSERT_FALSE(ratios.empty()) << name.str() << " changed no pixel";
      std::sort(ratios.begin(), ratios.end());
      // The worst pixel decides, so one bright spot behind a letter is enough to fail. The median
      // in the message tells such a spot from a text that is weak all over.
      EXPECT_GE(ratios.front(), 4.5f) << name.str() << ": the median pixel reaches " << ratios[ratios.size() / 2];
    }
    // Catches a text that is active in the UI but missing from the frame, which the loop over the
    // draws cannot notice.
    EXPECT_EQ(measured, labels.size()) << "a text of the screen was not drawn";
  }

  Tunnelwick::Managers::UIManager* Ui() { return Tunnelwick::Managers::UIManager::Instance(); }

  // These members are set up before SetUp runs, so SDL finds the variables when its video starts,
  // and they last until after TearDown.
  ScopedEnv _videoDriver{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv _renderDriver{"SDL_RENDER_DRIVER", "software"};
  ScopedEnv _acceleration{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  bool _videoUp = false;
  SDL_Window* _window = nullptr;
  ReplayDevice* _device = nullptr;
  std::unique_ptr<Tunnelwick::App::HeadlessGame> _game;
  TempDir _shots;
};

TEST_F(HudReadabilityTest, TheMainScreenTheShopAndTheSettingsOutsideARun) {
  engine::Transform* canvas = Ui()->transform();
  ExpectReadable("main screen", {canvas->Find("Top Panel"), canvas->Find("Bottom Panel")});
  Tap(Ui()->upgradeButton->transform());
  ExpectReadable("shop", {Ui()->upgradeScreen->transform()});
  // The shop is closed first, so that the settings button can be reached and the pop-up is
  // measured over the main screen.
  Tap(Ui()->upgradeScreen->transform()->Find("Safe Area")->Find("Panel")->Find("Back Button"));
  Tap(Ui()->settingsButton->transform());
  ExpectReadable("settings", {Ui()->settingsController->transform()});
  Tap(Ui()->settingsController->setSoundButton->transform());
  ExpectReadable("settings with the sound off", {Ui()->settingsController->transform()});
}

TEST_F(HudReadabilityTest, TheRunsHudItsSettingsAndTheDefeatScreen) {
  engine::Transform* canvas = Ui()->transform();
  Tap(Ui()->startButton->transform());
  _game->Tick(60);
  ExpectReadable("run", {canvas->Find("Top Panel"), canvas->Find("Game Screen")});
  Tap(Ui()->settingsButton->transform());
  ExpectReadable("settings in a run", {Ui()->settingsController->transform()});
  // Leaving a run through this button counts as a loss, which brings up the defeat screen without
  // playing until the colony dies.
  Tap(Ui()->settingsController->returnToMenuButton->transform());
  ExpectReadable("defeat", {Ui()->endGameController->transform()});
}

TEST_F(HudReadabilityTest, TheVictoryScreen) {
  Tap(Ui()->startButton->transform());
  // The win is declared directly, so the test does not depend on how a run goes.
  Tunnelwick::Managers::GameManager::Instance()->EndGame(true);
  _game->Tick(30);
  ExpectReadable("victory", {Ui()->endGameController->transform()});
}

}  // namespace
