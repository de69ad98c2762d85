// The world reads at a phone's size: the player's ants are drawn large, the colonies' count
// labels are tall, white with a dark edge that holds against the enemies' red, drawn over the ants
// at the crowd's centre, and every obstacle shows its cost.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Elements/Rock.h"
#include "Tunnelwick/Scripts/Level/Stage.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "app/GamePrefabs.h"
#include "app/SceneData.h"
#include "engine/display/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace {

using Tunnelwick::App::SceneData;

constexpr float kReferenceHeight = 1920.0f;
// Turns world units into reference pixels: a font size of 0.48 units is 48 pixels tall.
constexpr float kReferencePerUnit = 100.0f;  // the reference screen shows 19.2 units' height
constexpr float kLabelHeight = 48.0f;        // reference pixels
constexpr float kTodaysAnt = 48.0f;          // reference pixels an ant was drawn before

// Undoes the sRGB curve, since luminance has to be summed from linear light. Channels are expected
// in the range 0 to 1.
float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(engine::Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
// The brighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
// black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
float Contrast(engine::Color a, engine::Color b) {
  float x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct Shape {
  const char* name;
  engine::Vector2Int pixels;
};

// The scene fixture is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WorldLabelsTest : public testing_support::GameSceneFixture, public testing::WithParamInterface<Shape> {};

TEST_P(WorldLabelsTest, TheCrowdAndItsCountAreDrawnLargeWithTheCountOverTheAntsAtTheirCentre) {
  // Set before the game loads, so the scene starts with the display already at the size under
  // test.
  engine().Get<engine::Display>().SetPixelSize(GetParam().pixels);
  LoadGame();
  Tap(Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
  for (int i = 0; i < 60; ++i) Frame();
  auto* colony = Tunnelwick::Managers::GameManager::Instance()->PlayerColony();
  ASSERT_NE(colony, nullptr);
  auto* indicator = colony->gameObject()->GetComponentInChildren<Tunnelwick::ColonySystem::ColonyPowerIndicator>();
  ASSERT_NE(indicator, nullptr);
  // The label is recognised among the recorded draws by this text, so an empty count could not be
  // told apart.
  const std::string count = indicator->power->text();
  ASSERT_FALSE(count.empty());

  const float h = static_cast<float>(GetParam().pixels.y);
  // Scales screen pixels to the reference height: 1 at 1920, about 1.98 at 972.
  const float toReference = kReferenceHeight / h;
  const auto& draws = recorder->lastFrame().draws;
  std::size_t lastAnt = 0, ants = 0;
  engine::Vector2 antSum{};
  const engine::TextDraw* label = nullptr;
  std::size_t labelAt = 0;
  // The index in the record is the drawing order, so a higher one lies on top. The loop keeps the
  // last ant's index and the label's to compare them afterwards.
  for (std::size_t i = 0; i < draws.size(); ++i) {
    if (const auto* s = std::get_if<engine::RecordingRenderDevice::SpriteRecord>(&draws[i])) {
      if (!s->sprite || s->sprite->name != "PlayerAnt") continue;
      // At least 96 reference pixels, which is about 48.6 real ones on the 972 pixel screen. The
      // 0.01 absorbs float rounding.
      EXPECT_GE(s->draw.size.y * toReference, 2.0f * kTodaysAnt - 0.01f);
      antSum = antSum + s->draw.center;
      ++ants;
      lastAnt = i;
    } else if (const auto* t = std::get_if<engine::TextDraw>(&draws[i]); t && t->text == count) {
      label = t;
      labelAt = i;
    }
  }
  ASSERT_GT(ants, 0u);
  ASSERT_NE(label, nullptr) << "the count " << count << " is not drawn";
  EXPECT_GT(labelAt, lastAnt) << "the count is drawn under an ant";
  EXPECT_GE(label->lineHeight * toReference, kLabelHeight);
  // Not scaled to the reference: the edge needs this many real pixels on the small screen as well.
  EXPECT_GE(label->outlineWidth, 1.5f) << "pixels of the count's edge";
  EXPECT_EQ(label->color, engine::Color::white());
  EXPECT_GE(Contrast(label->color, label->outlineColor), 4.5f);
  // The mean of the drawn ant centres, in screen pixels like the label's centre.
  engine::Vector2 centre = antSum * (1.0f / static_cast<float>(ants));
  // 30 pixels at the reference size and about 15 on the 972 pixel screen.
  const float nearby = 0.3f * kReferencePerUnit / toReference;  // 0.3 units in pixels
  EXPECT_NEAR(label->center.x, centre.x, nearby);
  EXPECT_NEAR(label->center.y, centre.y, nearby);
}

INSTANTIATE_TEST_SUITE_P(Screens, WorldLabelsTest,
                         testing::Values(Shape{"Window", {547, 972}}, Shape{"Reference", {1080, 1920}}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

class ColonyLabelsTest : public testing_support::GameSceneFixture {};

TEST_F(ColonyLabelsTest, AnEnemysAndTheBosssCountIsTallWhiteAndEdgedDarkEnoughToReadOverRed) {
  LoadGame();
  auto data = SceneData::Load(Tunnelwick::Data::GamePaths::AssetRoot());
  Tunnelwick::App::GamePrefabs prefabs(data);
  Tunnelwick::Level::Stage stage = prefabs.MakeStage(data->stages.at(0));
  // The boss joins a copy of the waves, so one loop holds all colonies to the same rules.
  std::vector<engine::Prefab> colonies = stage.Waves;
  colonies.push_back(stage.Boss);
  int labels = 0;
  for (const engine::Prefab& prefab : colonies) {
    engine::GameObject* go = engine::Instantiate(prefab, {40.0f, 40.0f, 0.0f});
    for (auto* indicator : go->GetComponentsInChildren<Tunnelwick::ColonySystem::ColonyPowerIndicator>(true)) {
      ++labels;
      const auto& text = indicator->power;
      SCOPED_TRACE(indicator->transform()->parent()->gameObject()->name());
      // These texts are measured in world units rather than from a drawn frame, so the limits
      // convert to a font size of 0.48 and an edge of 0.03 units.
      EXPECT_GE(text->fontSize() * kReferencePerUnit, kLabelHeight);
      EXPECT_GE(text->outlineWidth() * kReferencePerUnit, 3.0f);
      EXPECT_EQ(text->color(), engine::Color::white());
      EXPECT_GE(Contrast(text->color(), text->outlineColor()), 4.5f);
      // Pure red has a luminance of 0.2126, so the edge may reach only about 0.008, close to
      // black. No brighter edge can pass, as even white reaches just 4.0 against red.
      EXPECT_GE(Contrast(text->outlineColor(), kRed), 4.5f) << "the edge melts into a red ant";
    }
    engine::Destroy(go);
    Frame();
  }
  // Keeps the test from passing when the loop found no labels to check.
  EXPECT_GT(labels, 1) << "no enemy colony and boss in the stage";
}

// RGBA pixels of a texture, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // Rows are packed with no padding, four bytes a pixel. The cast comes first so the product is
  // not computed in int. Nothing checks the range, and after a failed load there are no pixels to
  // point to.
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// A picture that cannot be loaded comes back with width 0, which the callers' width checks turn
// into a failure.
Pixels Load(const engine::Sprite& sprite) {
  Pixels p;
  std::string file = (Tunnelwick::Data::GamePaths::AssetRoot() / sprite.texture).string();
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return p;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  p.width = rgba->w;
  p.height = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    // Copying row by row drops the surface's padding, which At relies on.
    p.rgba.insert(p.rgba.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return p;
}

class ObstacleCostTest : public testing_support::GameSceneFixture {};

// A label shows an obstacle's cost only above 1, so the art marks a cost of 1 where the label's
// frame sits; the frame, opaque there, hides the mark while a dearer obstacle shows its label.
TEST_F(ObstacleCostTest, EveryShippedObstacleShowsItsCostByItsLabelOrByTheMarkItsFrameCovers) {
  LoadGame();
  auto data = SceneData::Load(Tunnelwick::Data::GamePaths::AssetRoot());
  Tunnelwick::App::GamePrefabs prefabs(data);
  int labelled = 0, marked = 0;
  // The pixel comparison runs once, for the first rock with a cost of 1; later ones only have
  // their frame checked.
  bool artChecked = false;
  for (const auto& def : data->stages) {
    for (const engine::Prefab& wave : prefabs.MakeStage(def).Waves) {
      engine::GameObject* go = engine::Instantiate(wave, {40.0f, 40.0f, 0.0f});
      Frame();
      for (auto* rock : go->GetComponentsInChildren<Tunnelwick::Elements::Rock>(true)) {
        if (!rock->isObstacle) continue;
        // The label's text is a child of its frame, so whether the frame is active tells whether
        // the cost is shown.
        engine::GameObject* frame = rock->powerText->transform()->parent()->gameObject();
        SCOPED_TRACE(go->name() + " power " + std::to_string(rock->power));
        ASSERT_GE(rock->power, 1);
        if (rock->power > 1) {
          EXPECT_TRUE(frame->activeInHierarchy());
          ++labelled;
          continue;
        }
        EXPECT_FALSE(frame->activeInHierarchy());
        ++marked;
        if (artChecked) continue;
        artChecked = true;
        const auto& art = *rock->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite();
        const auto& cover = *frame->GetComponent<engine::SpriteRenderer>()->sprite();
        // With equal scales, one pixel of the frame covers one pixel of the art, and the two can
        // be compared without resampling.
        ASSERT_EQ(art.pixelsPerUnit, cover.pixelsPerUnit);
        Pixels rockPixels = Load(art), framePixels = Load(cover);
        // The sprite must span its texture's full width, as positions worked out from the sprite's
        // rectangle are used directly as texture columns.
        ASSERT_EQ(rockPixels.width, static_cast<int>(art.rect.width));
        ASSERT_EQ(framePixels.width, static_cast<int>(cover.rect.width));
        engine::Vector3 at = frame->transform()->localPosition();
        // The frame's rectangle in the art's pixels, rows from the top, less its rounded edge.
        const int inset = 8;
        // From the pivot's column, moved by the frame's offset, back half a frame. With art 200
        // wide, a pivot of 0.5, no offset and a frame 100 wide, left is 100 + 0 - 50 = 50.
        int left = static_cast<int>(art.pivot.x * art.rect.width + at.x * art.pixelsPerUnit - cover.rect.width / 2);
        // World y points up while rows count down, so the pivot is flipped and the offset
        // subtracted. With art 200 high, a pivot of 0.5, an offset of 0.2 units at 100 pixels a
        // unit and a frame 100 high, top is 100 - 20 - 50 = 30.
        int top =
            static_cast<int>((1.0f - art.pivot.y) * art.rect.height - at.y * art.pixelsPerUnit - cover.rect.height / 2);
        ASSERT_GE(left, 0);
        ASSERT_LE(top + static_cast<int>(cover.rect.height), rockPixels.height);
        int red = 0, seeThrough = 0, frameSeeThrough = 0;
        // The same x and y address the frame directly and the art after adding left and top, so
        // each step compares two pixels that lie over each other.
        for (int y = inset; y < static_cast<int>(cover.rect.height) - inset; ++y)
          for (int x = inset; x < static_cast<int>(cover.rect.width) - inset; ++x) {
            const std::uint8_t* p = rockPixels.At(left + x, top + y);
            seeThrough += p[3] < 255 ? 1 : 0;
            // Close to pure red, with a little room for the rendered picture's rounding and
            // smoothing.
            red += p[0] > 240 && p[1] < 16 && p[2] < 16 ? 1 : 0;
            frameSeeThrough += framePixels.At(x, y)[3] < 255 ? 1 : 0;
          }
        EXPECT_EQ(seeThrough, 0) << "the mark does not fill the frame's place";
        EXPECT_GT(red, 200) << "the mark has no cost in the label's red";
        EXPECT_EQ(frameSeeThrough, 0) << "the frame lets the mark show through";
      }
      engine::Destroy(go);
      Frame();
    }
  }
  // Both kinds must occur in the shipped stages, or one branch above would go untested.
  EXPECT_GT(marked, 0);
  EXPECT_GT(labelled, 0);
}

}  // namespace
