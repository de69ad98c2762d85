// The HUD as the scene file lays it out: during a run nothing of it covers the band below the
// colony, where the level comes into view, but for thin margins at the screen's sides and bottom;
// the stick lets the colony show through; a layout entry out of range stops start-up naming it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "BrokenSceneFile.h"
#include "GameSceneFixture.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "app/GameScene.h"
#include "engine/assets/DataError.h"
#include "engine/display/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Tunnelwick::App::GameScene;

// A rectangle in screen pixels with y growing upward, so bottom is the smaller y. The HUD's
// rectangles and the lane both use it and can be compared directly.
struct Box {
  float left, bottom, right, top;
  // The comparisons are strict, so boxes that only share an edge do not overlap: a panel whose top
  // is exactly the lane's bottom passes. A box of no width strictly inside the other still counts.
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

struct Shape {
  const char* name;
  engine::Vector2Int pixels;
};

class HudLaneTest : public testing_support::GameSceneFixture, public testing::WithParamInterface<Shape> {
 protected:
  // Every image and text shown under `t`, as screen rectangles, with the path that names it.
  static void Shown(engine::Transform* t, const std::string& path, std::vector<std::pair<std::string, Box>>& out) {
    // Returning here drops the whole subtree, since nothing under an inactive object is shown.
    if (!t->gameObject()->activeInHierarchy()) return;
    engine::Graphic* g = t->gameObject()->GetComponent<engine::Image>();
    if (!g) g = t->gameObject()->GetComponent<engine::Text>();
    // A graphic that is disabled or fully transparent is left out, but its children are still
    // visited below.
    if (g && g->enabled() && g->color().a > 0.0f) {
      engine::Vector3 c[4];
      // The cast relies on every object that carries an Image or a Text having a RectTransform.
      // Corners 0 and 2 are opposite ones, lower left and upper right, and are enough for an
      // upright rectangle.
      static_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
      engine::Vector3 low = engine::Camera::main()->WorldToScreenPoint(c[0]);
      engine::Vector3 high = engine::Camera::main()->WorldToScreenPoint(c[2]);
      out.push_back({path, {low.x, low.y, high.x, high.y}});
    }
    for (int i = 0; i < t->childCount(); ++i)
      Shown(t->GetChild(i), path + "/" + t->GetChild(i)->gameObject()->name(), out);
  }
};

TEST_P(HudLaneTest, NothingOfTheHudCoversTheBandBelowTheColonyButTheMargins) {
  // The size is set before the scene loads, so start-up already sees this screen shape.
  engine().Get<engine::Display>().SetPixelSize(GetParam().pixels);
  LoadGame();
  Tap(Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
  Frame();
  auto* colony = Tunnelwick::Managers::GameManager::Instance()->PlayerColony();
  ASSERT_NE(colony, nullptr);
  engine::Vector2 centre = colony->Center();
  // The colony's height is projected to pixels because the lane is compared with rectangles that
  // went through the same camera.
  float colonyY = engine::Camera::main()->WorldToScreenPoint({centre.x, centre.y, 0.0f}).y;
  auto w = static_cast<float>(GetParam().pixels.x), h = static_cast<float>(GetParam().pixels.y);
  // The margins are shares of the screen: 8% at each side and 6% at the bottom. At 1080 by 1920
  // the lane runs from x 86.4 to 993.6 and starts at y 115.2.
  const Box lane{0.08f * w, 0.06f * h, 0.92f * w, colonyY};
  // A colony at or below the bottom margin would leave a lane without height, and the overlap
  // checks would then say little.
  ASSERT_GT(lane.top, lane.bottom);

  std::vector<std::pair<std::string, Box>> shown;
  engine::Transform* canvas = Tunnelwick::Managers::UIManager::Instance()->transform();
  Shown(canvas, "Canvas", shown);
  bool food = false, progress = false;
  for (const auto& [path, box] : shown) {
    EXPECT_FALSE(box.Overlaps(lane)) << path << " at " << box << " covers the lane " << lane;
    // These two flags keep the test from passing on an empty screen, where the loop would find
    // nothing to object to. The match is on part of the path, so a child of the bar counts too.
    food = food || path.find("/Food/Food Bar") != std::string::npos;
    progress = progress || path.find("/Stage Progress/Fill/StageMarker") != std::string::npos;
  }
  EXPECT_TRUE(food && progress) << "the run's HUD is not shown";
}

// The three shapes are 9:16, 9:20 and 3:4. Their names end the test names, so a failure tells
// which screen it was.
INSTANTIATE_TEST_SUITE_P(Screens, HudLaneTest,
                         testing::Values(Shape{"Reference", {1080, 1920}}, Shape{"Long", {1080, 2400}},
                                         Shape{"Tablet", {1536, 2048}}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

class HudStickTest : public testing_support::GameSceneFixture {};

TEST_F(HudStickTest, TheRingAndTheKnobAreDrawnHalfSeeThrough) {
  LoadGame();
  Tap(Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
  Frame();
  // The finger is not lifted again, so the frame recorded next shows the stick while it is held.
  input->QueueFingerDown(1, {540, 900});
  Frame();
  int drawn = 0;
  for (const auto& s : recorder->lastFrame().sprites()) {
    // The null check comes first because a draw may carry no sprite, and then there is no name to
    // read.
    if (!s.sprite || (s.sprite->name != "JoystickRing" && s.sprite->name != "JoystickKnob")) continue;
    ++drawn;
    EXPECT_NEAR(s.draw.color.a, 0.5f, 1e-3f) << s.sprite->name;
  }
  // Without the count a stick that is not drawn at all would pass, as the loop would compare
  // nothing.
  EXPECT_EQ(drawn, 2);
}

using testing_support::BrokenCase;

class HudLayoutFileTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(HudLayoutFileTest, StopsStartUpNamingTheFileAndTheField) {
  testing_support::TempDir dir;
  bool found = false;
  std::optional<engine::DataError> e = testing_support::LoadBrokenSceneFile(dir, GetParam(), found);
  // A case whose text is no longer in the scene file fails here, before an unbroken file could be
  // taken for a missing check.
  ASSERT_TRUE(found);
  ASSERT_TRUE(e) << "the broken file loaded";
  // The field is the path through the JSON with indices from zero: an anchor of [1.5, 1] is wrong
  // in its first number, hence "layout.main.gold.anchor[0]". An array of the wrong length is named
  // without an index.
  EXPECT_EQ(e->field(), GetParam().field);
  EXPECT_EQ(e->file(), dir.path() / GameScene::kFile);
}

// Each case gives its name, a piece of the scene file, what replaces it and the field to be named.
// The piece must match the file's spelling to the space, so reformatting or retuning those entries
// means updating it here.
INSTANTIATE_TEST_SUITE_P(
    Fields, HudLayoutFileTest,
    testing::Values(BrokenCase{"NoFontSize", "\"size\": [400, 40], \"font\": 34}", "\"size\": [400, 40], \"font\": 0}",
                               "layout.game.foodText.font"},
                    BrokenCase{"AnchorOffTheParent", "\"gold\": {\"anchor\": [1, 1]", "\"gold\": {\"anchor\": [1.5, 1]",
                               "layout.main.gold.anchor[0]"},
                    BrokenCase{"PivotOfOneNumber", "\"size\": [560, 96], \"pivot\": [0.5, 0]",
                               "\"size\": [560, 96], \"pivot\": [0.5]", "layout.game.food.pivot"},
                    BrokenCase{"NegativeSize", "\"marker\": {\"size\": [28, 52]}", "\"marker\": {\"size\": [28, -52]}",
                               "layout.game.marker.size[1]"},
                    BrokenCase{"PositionFarOff", "\"position\": [0, -100], \"size\": [800, 120], \"font\": 84}",
                               "\"position\": [0, -1e9], \"size\": [800, 120], \"font\": 84}",
                               "layout.shop.title.position[1]"},
                    BrokenCase{"EntriesClimbing", "\"entryStep\": 230", "\"entryStep\": -230", "layout.shop.entryStep"},
                    BrokenCase{"ColourBeyondOne", "\"color\": [0.05, 0.33, 0.05]", "\"color\": [0.05, 3.3, 0.05]",
                               "layout.shop.entryBonus.color[1]"},
                    BrokenCase{"StickColourBeyondOne", "\"color\": [1, 1, 1, 0.5]", "\"color\": [1, 1, 1, 5]",
                               "joystick.color[3]"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
