// A small demo scene of the kit's UI components, drawn through the SDL backend on the offscreen
// driver with the software renderer and read back: a bar filler at one half and a list scrolled by
// a finger through the event system. The checks measure pixels (where the fill ends, where the
// rows lie) rather than compare with a stored picture.
//
// The window is 300 x 300 pixels and the canvas's reference resolution the same, so a reference
// pixel is a screen pixel. SDL's pixels count from the top-left corner; fingers from the
// bottom-left.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Quillmere/QMHelpers/Component/UI/Filler.h"
#include "Quillmere/QMHelpers/Component/UI/TrackableScrollView.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using namespace engine;
using Quillmere::QMHelpers::Component::UI::Filler;
using Quillmere::QMHelpers::Component::UI::TrackableScrollView;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

constexpr int kSide = 300;
constexpr std::uint32_t kGreen = 0x00FF00, kGrey = 0x404040, kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00;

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
  std::uint32_t Rgb(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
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

 private:
  SDL_Surface* _surface = nullptr;
};

Color FromRgb(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

class KitDemoScreenshotTest : public testing_support::EngineFixture {
 protected:
  KitDemoScreenshotTest() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    _videoUp = true;
    _window = SDL_CreateWindow("kit demo", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN);
  }
  ~KitDemoScreenshotTest() override {
    if (_window) SDL_DestroyWindow(_window);
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void SetUp() override {
    ASSERT_TRUE(_window) << "offscreen window: " << SDL_GetError();
    WriteSolidTexture("Sprites/fill.png", 12, 8);
    engine().Install(std::make_unique<Display>(Vector2Int{kSide, kSide}));
    input = &engine().Install(std::make_unique<InputSystem>());
    engine().Install(std::make_unique<EventSystem>());
    auto device = std::make_unique<SdlRenderDevice>(_window, assets.path(), SdlRenderDevice::Options{.software = true});
    this->device = device.get();
    engine().Install(std::make_unique<Renderer>(std::move(device)));
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(1.5f);
    camera->transform()->SetPosition(Vector3{0, 0, -10});
    camera->SetBackgroundColor(Color::black());
  }

  // A white texture of w x h pixels under the asset root.
  void WriteSolidTexture(const std::string& name, int w, int h) {
    std::filesystem::create_directories((assets / name).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    IMG_SavePNG(s, (assets / name).string().c_str());
    SDL_FreeSurface(s);
  }

  static RectTransform* Element(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    auto* rt = dynamic_cast<RectTransform*>(GameObject::CreateUI(name, parent)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }
  static Image* Paint(RectTransform* rt, std::uint32_t rgb) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(FromRgb(rgb));
    return image;
  }

  // The demo as a scene holds it, built in one go so the components' creation steps run on a laid-out
  // canvas with their references set:
  // - a grey bar 200 x 30 centred 120 above the middle, with a green fill whose sprite keeps 4
  //   pixels at each side, stretched over the bar;
  // - a view 100 x 100 centred 50 below the middle, over a list of three rows 50 high (red, blue,
  //   yellow from the top) hanging from the view's top edge.
  Prefab Demo() {
    auto fillSprite = std::make_shared<Sprite>();
    fillSprite->name = "fill";
    fillSprite->texture = "Sprites/fill.png";
    fillSprite->rect = {0, 0, 12, 8};
    fillSprite->border = {4, 2, 4, 2};
    return Prefab("Kit Demo", [fillSprite] {
      auto* root = GameObject::CreateUI("Kit Demo");
      root->AddComponent<Canvas>()->SetReferenceResolution({kSide, kSide});

      RectTransform* bar = Element("Bar", root->transform(), {0, 120}, {200, 30});
      Image* barImage = Paint(bar, kGrey);
      RectTransform* fill = Element("Fill", bar, {0, 0}, {0, 0});
      fill->SetAnchorMin({0, 0});
      fill->SetAnchorMax({1, 1});
      Image* fillImage = Paint(fill, kGreen);
      fillImage->SetSprite(fillSprite);
      fillImage->SetType(Image::Type::Sliced);
      auto* filler = bar->gameObject()->AddComponent<Filler>();
      filler->image = barImage;
      filler->fillerImage = fillImage;

      RectTransform* view = Element("View", root->transform(), {0, -50}, {100, 100});
      Paint(view, kGrey);
      RectTransform* list = Element("List", view, {0, 0}, {0, 150});
      list->SetAnchorMin({0, 1});
      list->SetAnchorMax({1, 1});
      list->SetPivot({0.5f, 1});
      list->SetAnchoredPosition({0, 0});
      const std::uint32_t rows[] = {kRed, kBlue, kYellow};
      for (int i = 0; i < 3; ++i) Paint(Element("Row " + std::to_string(i), list, {0, 50 - 50.0f * i}, {100, 50}), rows[i]);
      auto* scroll = view->gameObject()->AddComponent<TrackableScrollView>();
      scroll->SetContent(list);
      scroll->SetHorizontal(false);
      return root;
    });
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
  InputSystem* input = nullptr;
};

TEST_F(KitDemoScreenshotTest, TheFillerAtOneHalfAndTheScrolledListShowWhereTheyShould) {
  GameObject* demo = Instantiate(Demo());
  demo->transform()->Find("Bar")->gameObject()->GetComponent<Filler>()->Set(0.5f);
  // A finger pushes the list up by 80 pixels; it stops once its bottom row meets the view's
  // bottom, 50 up.
  input->QueueFingerDown(0, {150, 80});
  Frame();
  input->QueueFingerMove(0, {150, 120});
  Frame();
  input->QueueFingerMove(0, {150, 160});
  Frame();
  input->QueueFingerUp(0, {150, 160});
  Frame();
  Picture picture(Shoot());
  ASSERT_TRUE(picture.loaded());

  // The bar covers columns 50 to 249 and rows 15 to 44. The fill is its borders (8) plus half of
  // the rest (96) wide: columns 50 to 153, the bar's grey after it.
  EXPECT_EQ(picture.Rgb(50, 30), kGreen);
  EXPECT_NEAR(picture.RunEnd(50, 30), 153, 1);
  EXPECT_EQ(picture.Rgb(160, 30), kGrey);
  EXPECT_EQ(picture.RunEnd(160, 30), 249);
  EXPECT_EQ(picture.Rgb(150, 10), 0x000000u);

  // The view covers rows 150 to 249. Scrolled by 50: the red row is pushed above it (nothing
  // clips it), blue fills the view's upper half and yellow its lower half.
  EXPECT_EQ(picture.Rgb(150, 125), kRed);
  EXPECT_EQ(picture.Rgb(150, 175), kBlue);
  EXPECT_EQ(picture.Rgb(150, 225), kYellow);
  EXPECT_NEAR(picture.RunBottom(150, 175), 199, 1);
  EXPECT_NEAR(picture.RunBottom(150, 225), 249, 1);
  EXPECT_EQ(picture.Rgb(150, 260), 0x000000u);
}

}  // namespace
