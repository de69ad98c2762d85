// The kit's small UI components on a canvas: the bar filler, centring between two panels, the
// cycling text, the scroll view that reports its drags (dragged through the event system) and the
// float setters of a UI rectangle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Component/UI/Filler.h"
#include "Quillmere/QMHelpers/Component/UI/LocateBetween.h"
#include "Quillmere/QMHelpers/Component/UI/TextLoop.h"
#include "Quillmere/QMHelpers/Component/UI/TrackableScrollView.h"
#include "Quillmere/QMHelpers/Component/UI/UITransform.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"

using namespace engine;
using namespace Quillmere::QMHelpers::Component::UI;

namespace {

// Makes a 100 by 40 sprite. Only the left and right borders vary, as the filler's range is
// horizontal.
std::shared_ptr<Sprite> Bordered(float left, float right) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, 100, 40};
  s->border = {left, 10, right, 10};
  return s;
}

// ---- Filler ----

struct FillerSetup {
  // The defaults describe a complete bar, so a test names only what it changes, as in {.barWidth =
  // 40}.
  float barWidth = 400;
  std::shared_ptr<Sprite> fillSprite = Bordered(20, 30);
  bool withBar = true;
  bool withFill = true;
};

class FillerTest : public testing_support::UIFixture {
 protected:
  // A bar built as a scene holds it: its fill stretched over it with zero insets, both images
  // named before the creation steps run.
  Filler* MakeBar(const FillerSetup& setup) {
    // The prefab lets the whole object be put together before its components wake; added to a live
    // object, the filler would wake before its image fields were set. The setup is captured by
    // reference, which holds because the bar is instantiated before this method returns.
    Prefab bar("Bar", [&setup] {
      auto* go = GameObject::CreateUI("Bar");
      dynamic_cast<RectTransform*>(go->transform())->SetSizeDelta({setup.barWidth, 60});
      auto* image = go->AddComponent<Image>();
      auto* fillGo = GameObject::CreateUI("Fill", go->transform());
      auto* rt = dynamic_cast<RectTransform*>(fillGo->transform());
      // With the anchors at opposite corners and no size delta, the fill matches the bar exactly,
      // so any inset seen later was set by the filler.
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({1, 1});
      rt->SetSizeDelta({0, 0});
      auto* fill = fillGo->AddComponent<Image>();
      fill->SetType(Image::Type::Sliced);
      fill->SetSprite(setup.fillSprite);
      auto* filler = go->AddComponent<Filler>();
      if (setup.withBar) filler->image = image;
      if (setup.withFill) filler->fillerImage = fill;
      return go;
    });
    GameObject* go = Instantiate(bar, root());
    // Looked up in the instance. A second MakeBar call points the helpers below at the newer bar.
    fillRect = Rect(go->transform()->Find("Fill")->gameObject());
    return go->GetComponent<Filler>();
  }
  // The offset is measured from the right anchor and is negative towards the inside, so an offset
  // of -350 is an inset of 350.
  float RightInset() const { return -fillRect->offsetMax().x; }
  float FillWidth() const { return fillRect->rect().width; }

  RectTransform* fillRect = nullptr;
};

struct FillCase {
  const char* name;
  FillerSetup setup;
  std::optional<float> value;  // none: as created
  // A negative value means that the fill reaches past the bar's right edge.
  float rightInset;
};

class FillerCases : public FillerTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillerCases, TheFillsRightInsetFollowsTheClampedValue) {
  Filler* filler = MakeBar(GetParam().setup);
  if (GetParam().value) filler->Set(*GetParam().value);
  // The inset is the range times one minus the clamped value. For the 400 bar, 0.5 gives 350 * 0.5
  // = 175, and 2 counts as 1 and gives 0. For the 40 bar the range is 40 - 50 = -10, so 0.5 gives
  // -5. Without a sprite the range is the full 400, and 0.5 gives 200.
  EXPECT_NEAR(RightInset(), GetParam().rightInset, 1e-3f);
  EXPECT_NEAR(fillRect->offsetMin().x, 0, 1e-3f);  // the left inset stays
}

// A 400 bar whose fill sprite has borders 20 and 30: a range of 350.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillerCases,
    testing::Values(FillCase{"StartsEmpty", {}, std::nullopt, 350}, FillCase{"Half", {}, 0.5f, 175},
                    FillCase{"Full", {}, 1.0f, 0}, FillCase{"BelowZeroIsEmpty", {}, -0.5f, 350},
                    FillCase{"AboveOneIsFull", {}, 2.0f, 0},
                    // A bar narrower than the borders: lower values push the fill beyond its right edge.
                    FillCase{"NegativeRangeEmpty", {.barWidth = 40}, 0.0f, -10},
                    FillCase{"NegativeRangeHalf", {.barWidth = 40}, 0.5f, -5},
                    FillCase{"NegativeRangeFull", {.barWidth = 40}, 1.0f, 0},
                    FillCase{"FillWithoutSpriteCountsNoBorder", {.fillSprite = nullptr}, 0.5f, 200}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(FillerTest, EmptyTheFillIsItsBordersWide) {
  MakeBar({});
  // 400 - 350 leaves 50, the sum of the borders 20 and 30, so an empty fill still has room for
  // both its end pieces.
  EXPECT_NEAR(FillWidth(), 50, 1e-3f);
}

TEST_F(FillerTest, WithoutItsImagesItChangesNothing) {
  for (FillerSetup setup : {FillerSetup{.withBar = false}, FillerSetup{.withFill = false}}) {
    Filler* filler = MakeBar(setup);
    filler->Set(0.5f);
    // The inset is still the zero from MakeBar. Had the filler acted at creation it would be that
    // of an empty bar, and after Set that of a half-full one.
    EXPECT_NEAR(RightInset(), 0, 1e-3f);
  }
  // Two bars give two warnings in total, with creation and the Set call taken together.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(FillerTest, TheEditorRuleTakesTheImagesOnTheObjectAndBelow) {
  Filler* filler = MakeBar({.withBar = false, .withFill = false});
  // Both fields are still empty at this point, so what they hold afterwards comes from this call
  // alone.
  filler->OnValidate();
  // The object carries an image itself: it is both the bar and the first image found.
  EXPECT_EQ(filler->image.Get(), filler->GetComponent<Image>());
  EXPECT_EQ(filler->fillerImage.Get(), filler->GetComponent<Image>());
}

// ---- LocateBetween ----

class LocateBetweenTest : public testing_support::UIFixture {
 protected:
  LocateBetweenTest() {
    upper = Element("upper", {0, 300}, {500, 100});
    lower = Element("lower", {0, -100}, {500, 100});
    GameObject* go = Element("middle", {40, 7}, {200, 50})->gameObject();
    // Switched off before the component is added, so that the containers can be assigned, or taken
    // away by a test, before its creation and start steps run.
    go->SetActive(false);
    locate = go->AddComponent<LocateBetween>();
    locate->UpperContainer = upper;
    locate->LowerContainer = lower;
  }
  // Activates the object and runs the frame in which the start step places it.
  void StartIt() {
    locate->gameObject()->SetActive(true);
    Frame();
  }
  Vector2 At() const { return Rect(locate->gameObject())->anchoredPosition(); }

  RectTransform* upper;
  RectTransform* lower;
  LocateBetween* locate;
};

TEST_F(LocateBetweenTest, ItCentresBetweenThePanelsOnceAtStart) {
  StartIt();
  EXPECT_NEAR(At().x, 40, 1e-3f);
  // The middle of 300 and -100 is 100. Only y is set; x keeps its 40.
  EXPECT_NEAR(At().y, 100, 1e-3f);
  // Placing it again would now give (700 - 100) / 2 = 300, so a y still at 100 shows that the
  // placement happens once.
  upper->SetAnchoredPosition({0, 700});
  Frames(2);
  EXPECT_NEAR(At().y, 100, 1e-3f);
}

struct MissingCase {
  const char* name;
  // Runs before StartIt and gets both the fixture and the component, as some cases clear a field
  // and others destroy a panel.
  std::function<void(LocateBetweenTest&, LocateBetween&)> arrange;
};

// The using lines make these protected members public, so that the case lambdas, which stand
// outside the class, can reach them after casting the fixture to this type.
class LocateBetweenMissing : public LocateBetweenTest, public testing::WithParamInterface<MissingCase> {
 public:
  using LocateBetweenTest::Frame;
  using LocateBetweenTest::lower;
  using LocateBetweenTest::upper;
};

TEST_P(LocateBetweenMissing, AMissingContainerWarnsOnceAndLeavesItAlone) {
  GetParam().arrange(*this, *locate);
  StartIt();
  Frames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "One or more containers are not assigned."));
  // The extra frames would bring out a warning repeated on each step.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_NEAR(At().x, 40, 1e-3f);
  EXPECT_NEAR(At().y, 7, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocateBetweenMissing,
    testing::Values(MissingCase{"NoUpper", [](LocateBetweenTest&, LocateBetween& l) { l.UpperContainer = nullptr; }},
                    MissingCase{"NoLower", [](LocateBetweenTest&, LocateBetween& l) { l.LowerContainer = nullptr; }},
                    MissingCase{"LowerDestroyedBefore",
                                [](LocateBetweenTest& t, LocateBetween&) {
                                  // The frame after Destroy completes the destruction, so the
                                  // component starts with a reference to an object already gone.
                                  Destroy(static_cast<LocateBetweenMissing&>(t).lower->gameObject());
                                  static_cast<LocateBetweenMissing&>(t).Frame();
                                }},
                    MissingCase{"UpperDestroyedInTheSameFrame",
                                [](LocateBetweenTest& t, LocateBetween&) {
                                  // No frame runs before the activation, so the destruction and
                                  // the start step fall in the same frame; the panel must count as
                                  // missing all the same.
                                  Destroy(static_cast<LocateBetweenMissing&>(t).upper->gameObject());
                                }}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// ---- TextLoop ----

class TextLoopTest : public testing_support::UIFixture {
 protected:
  TextLoop* MakeLoop(std::vector<std::string> texts, float duration) {
    GameObject* go = Element("loop", {0, 0}, {300, 60})->gameObject();
    label = go->AddComponent<Text>();
    // A marker text: if it is still there later, the loop has never written to the label.
    label->SetText("as set");
    // The fields are filled after the component is added but before the first frame, whose start
    // step shows the first text.
    auto* loop = go->AddComponent<TextLoop>();
    loop->label = label;
    loop->duration = duration;
    loop->prefix = "<";
    loop->postfix = ">";
    loop->texts = std::move(texts);
    return loop;
  }
  // The label after each of `n` frames.
  std::vector<std::string> Shown(int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
      Frame();
      shown.push_back(label->text());
    }
    return shown;
  }

  Text* label = nullptr;
};

TEST_F(TextLoopTest, ItStepsThroughTheTextsAndWrapsDroppingTheOvershoot) {
  // Two frames of 1/60 s reach 0.03 s; the overshoot is dropped, so every second frame advances.
  MakeLoop({"a", "b", "c"}, 0.03f);
  // Frame 1 shows a and reaches about 0.017 s. Frame 2 reaches 0.033 s, moves to b and starts
  // again from zero. Frames 4 and 6 move on to c and back to a.
  EXPECT_EQ(Shown(6), (std::vector<std::string>{"<a>", "<b>", "<b>", "<c>", "<c>", "<a>"}));
}

TEST_F(TextLoopTest, OneTextIsWrittenAgainEachTime) {
  MakeLoop({"only"}, 0.03f);
  Frame();
  // The second frame reaches the duration and the only text follows itself. It must still be
  // written, or the foreign text would stay.
  label->SetText("overwritten");
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"<only>", "<only>"}));
}

TEST_F(TextLoopTest, ADurationOfZeroAdvancesEveryFrameAlsoWhilePaused) {
  // With the scale at zero no time builds up, but zero elapsed already meets a duration of zero.
  // The scale is a static setting, so it is put back below.
  Time::SetTimeScale(0.0f);
  MakeLoop({"a", "b"}, 0.0f);
  std::vector<std::string> shown = Shown(3);
  Time::SetTimeScale(1.0f);
  // The start step shows the first text; the late step of that same frame already moves on.
  EXPECT_EQ(shown, (std::vector<std::string>{"<b>", "<a>", "<b>"}));
}

TEST_F(TextLoopTest, WithoutTextsItWarnsOnceAndShowsNothing) {
  MakeLoop({}, 0.0f);
  // The zero duration makes a step due in each frame, so an empty list must be caught before an
  // index is wrapped or a text read.
  EXPECT_EQ(Shown(3), (std::vector<std::string>{"as set", "as set", "as set"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// ---- TrackableScrollView ----

class TrackableScrollViewTest : public testing_support::UIFixture {
 protected:
  TrackableScrollViewTest() {
    Image* view = AddImage("view", {0, 0}, {400, 400});
    // The list is 1200 tall in a view of 400 and hangs from the top edge, which leaves 800 to
    // scroll. The 250 dragged below stays well inside that, so no limit affects the result.
    list = Element("list", {0, 0}, {0, 1200}, view->transform(), {0, 1}, {1, 1}, {0.5f, 1});
    scroll = view->gameObject()->AddComponent<TrackableScrollView>();
    scroll->SetContent(list);
    scroll->SetHorizontal(false);
    // Each handler notes the flag as it stands when the event arrives, which shows whether the
    // flag changed before or after it.
    scroll->OnDragBegin().Subscribe(
        [this] { heard.push_back(std::string("begin ") + (scroll->IsDragging() ? "dragging" : "idle")); });
    scroll->OnDragEnd().Subscribe(
        [this] { heard.push_back(std::string("end ") + (scroll->IsDragging() ? "dragging" : "idle")); });
  }

  RectTransform* list;
  TrackableScrollView* scroll;
  std::vector<std::string> heard;
};

TEST_F(TrackableScrollViewTest, TheFlagIsSetBeforeTheEventsAndTheBaseStillScrolls) {
  EXPECT_EQ(scroll->UIRect(), Rect(scroll->gameObject()));
  Down(0, {0, -100});
  Frame();
  MoveTo(0, {0, 0});
  Frame();
  EXPECT_TRUE(scroll->IsDragging());
  MoveTo(0, {0, 150});
  Frame();
  Up(0, {0, 150});
  Frame();
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_EQ(heard, (std::vector<std::string>{"begin dragging", "end idle"}));
  // The base took the drag from where the finger went down.
  EXPECT_NEAR(list->anchoredPosition().y, 250, 1e-3f);
}

// ---- UITransform ----

class UITransformTest : public testing_support::UIFixture {
 protected:
  UITransformTest() {
    element = Element("element", {120, -80}, {200, 50});
    // Gives the element a depth other than zero, so a setter that reset z would be noticed.
    element->SetLocalPosition({120, -80, 4});
    setters = element->gameObject()->AddComponent<UITransform>();
  }
  RectTransform* element;
  UITransform* setters;
};

TEST_F(UITransformTest, PositionsAreWorldPositionsAndOmittedOnesStay) {
  Vector3 before = element->position();  // a reference pixel is 0.01 world units here
  // The 3 is in world units, equal to 300 reference pixels here, so a setter that wrote the
  // anchored position would miss by far.
  setters->ChangePositionY(3);
  EXPECT_NEAR(element->position().x, before.x, 1e-5f);
  EXPECT_NEAR(element->position().y, 3, 1e-5f);
  EXPECT_NEAR(element->position().z, before.z, 1e-5f);
  // Only z is passed; an empty optional leaves its axis alone, and y keeps the 3 set before.
  setters->ChangePosition(std::nullopt, std::nullopt, 7);
  EXPECT_NEAR(element->position().y, 3, 1e-5f);
  EXPECT_NEAR(element->position().z, 7, 1e-5f);
  setters->ChangePositionX(-1);
  EXPECT_NEAR(element->position().x, -1, 1e-5f);
  // It survives the next layout.
  Frame();
  EXPECT_NEAR(element->position().y, 3, 1e-5f);
}

TEST_F(UITransformTest, WidthAndHeightAreTheSizeDelta) {
  // Each setter replaces one component: 200 by 50 becomes 320 by 50, then 320 by 90.
  setters->ChangeWidth(320);
  EXPECT_EQ(element->sizeDelta(), (Vector2{320, 50}));
  setters->ChangeHeight(90);
  EXPECT_EQ(element->sizeDelta(), (Vector2{320, 90}));
}

}  // namespace
