// The world reads at a phone's size: the player's ants are drawn large, the colonies' count
// labels are tall, white with a dark edge that holds against the enemies' red, drawn over the ants
// at the crowd's centre, and an obstacle too cheap for a label carries its cost in its art.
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
constexpr float kReferencePerUnit = 100.0f;  // the reference screen shows 19.2 units' height
constexpr float kLabelHeight = 48.0f;        // reference pixels
constexpr float kTodaysAnt = 48.0f;          // reference pixels an ant was drawn before

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(engine::Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
float Contrast(engine::Color a, engine::Color b) {
  float x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct Shape {
  const char* name;
  engine::Vector2Int pixels;
};

class WorldLabelsTest : public testing_support::GameSceneFixture, public testing::WithParamInterface<Shape> {};

TEST_P(WorldLabelsTest, TheCrowdAndItsCountAreDrawnLargeWithTheCountOverTheAntsAtTheirCentre) {
  engine().Get<engine::Display>().SetPixelSize(GetParam().pixels);
  LoadGame();
  Tap(Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
  for (int i = 0; i < 60; ++i) Frame();
  auto* colony = Tunnelwick::Managers::GameManager::Instance()->PlayerColony();
  ASSERT_NE(colony, nullptr);
  auto* indicator = colony->gameObject()->GetComponentInChildren<Tunnelwick::ColonySystem::ColonyPowerIndicator>();
  ASSERT_NE(indicator, nullptr);
  const std::string count = indicator->power->text();
  ASSERT_FALSE(count.empty());

  const float h = static_cast<float>(GetParam().pixels.y);
  const float toReference = kReferenceHeight / h;
  const auto& draws = recorder->lastFrame().draws;
  std::size_t lastAnt = 0, ants = 0;
  engine::Vector2 antSum{};
  const engine::TextDraw* label = nullptr;
  std::size_t labelAt = 0;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    if (const auto* s = std::get_if<engine::RecordingRenderDevice::SpriteRecord>(&draws[i])) {
      if (!s->sprite || s->sprite->name != "PlayerAnt") continue;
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
  EXPECT_GE(label->outlineWidth, 1.5f) << "pixels of the count's edge";
  EXPECT_EQ(label->color, engine::Color::white());
  EXPECT_GE(Contrast(label->color, label->outlineColor), 4.5f);
  engine::Vector2 centre = antSum * (1.0f / static_cast<float>(ants));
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
  std::vector<engine::Prefab> colonies = stage.Waves;
  colonies.push_back(stage.Boss);
  int labels = 0;
  for (const engine::Prefab& prefab : colonies) {
    engine::GameObject* go = engine::Instantiate(prefab, {40.0f, 40.0f, 0.0f});
    for (auto* indicator : go->GetComponentsInChildren<Tunnelwick::ColonySystem::ColonyPowerIndicator>(true)) {
      ++labels;
      const auto& text = indicator->power;
      SCOPED_TRACE(indicator->transform()->parent()->gameObject()->name());
      EXPECT_GE(text->fontSize() * kReferencePerUnit, kLabelHeight);
      EXPECT_GE(text->outlineWidth() * kReferencePerUnit, 3.0f);
      EXPECT_EQ(text->color(), engine::Color::white());
      EXPECT_GE(Contrast(text->color(), text->outlineColor()), 4.5f);
      EXPECT_GE(Contrast(text->outlineColor(), kRed), 4.5f) << "the edge melts into a red ant";
    }
    engine::Destroy(go);
    Frame();
  }
  EXPECT_GT(labels, 1) << "no enemy colony and boss in the stage";
}

}  // namespace
