// Lockable buttons: the owner's wish under a per-button lock and the global lock-all, the label
// colour that follows, and the global value that outlives a scene reload but not its engine. Clicks go through the
// event system with injected touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"

using namespace engine;
using Quillmere::QMHelpers::Component::UI::QMButton::QMButton;

namespace {

// The three button colours and the label's own blue all differ, so one equality check on a tint
// tells which state was applied. A label that reads kNormal or kDisabled must have been recoloured
// by the button, since MakeButton gives it kLabelAsSet.
constexpr Color kNormal{1, 1, 1, 1};
constexpr Color kPressed{0.5f, 0.5f, 0.5f, 1};
constexpr Color kDisabled{0.25f, 0.25f, 0.25f, 0.5f};
constexpr Color kLabelAsSet{0, 0, 1, 1};

class QMButtonTest : public testing_support::UIFixture {
 protected:
  // A button as a scene would hold it, not yet started: `interactable` is the toolkit's flag as set
  // in the scene. Its clicks append its name to `clicks`.
  QMButton* MakeButton(const std::string& name, Vector2 position, bool interactable = true, bool withLabel = true,
                       Transform* parent = nullptr) {
    auto* button = AddImage(name, position, {300, 120}, parent)->gameObject()->AddComponent<QMButton>();
    button->SetColors({kNormal, kPressed, kDisabled});
    static_cast<Button*>(button)->SetInteractable(interactable);
    if (withLabel) {
      auto* label =
          Element(name + " label", {0, 0}, {300, 120}, button->transform())->gameObject()->AddComponent<Text>();
      label->SetText(name);
      label->SetColor(kLabelAsSet);
      label->SetRaycastTarget(false);
      button->buttonText = label;
    }
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  // Needs a live label: don't call it for a button made with withLabel false.
  static Color LabelColor(const QMButton* button) { return button->buttonText->color(); }

  // Taps at the button's place and reports whether it clicked.
  bool Clicks(Vector2 position, const std::string& name) {
    // Earlier clicks are dropped first, and the result is true only for exactly one click with
    // this name. A double click, or a click that landed on another button, also gives false.
    clicks.clear();
    Tap(position);
    return clicks == std::vector<std::string>{name};
  }

  std::vector<std::string> clicks;
};

// Places are 300 apart while a button is 120 high. The top one spans 240 to 360 and the middle one
// -60 to 60, so a tap can hit only one button.
constexpr Vector2 kTop{0, 300};
constexpr Vector2 kMiddle{0, 0};
constexpr Vector2 kBottom{0, -300};

TEST_F(QMButtonTest, AButtonThatStartsUnderLockAllStartsDisabledUntilLockAllIsLifted) {
  QMButton::LockAll(true);
  QMButton* button = MakeButton("start", kMiddle);
  // The first frame runs the start step, which takes over the stored global lock. Without it the
  // button would still be interactable here.
  Frame();
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(button->IsLocked());
  EXPECT_EQ(LabelColor(button), kDisabled);
  EXPECT_EQ(button->GetComponent<Image>()->tintColor(), kDisabled);
  EXPECT_FALSE(Clicks(kMiddle, "start"));

  // No frame runs between this call and the checks, so the broadcast has to update flag, label and
  // lock at once. The wish was true all along, so nobody needs to call SetInteractable again.
  QMButton::LockAll(false);
  EXPECT_TRUE(button->interactable());
  EXPECT_FALSE(button->IsLocked());
  EXPECT_EQ(LabelColor(button), kNormal);
  EXPECT_TRUE(Clicks(kMiddle, "start"));
}

TEST_F(QMButtonTest, AWishWrittenUnderALockIsKeptAndUnlockingBringsItBack) {
  QMButton* button = MakeButton("upgrade", kMiddle, /*interactable=*/false);
  Frame();
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(LabelColor(button), kDisabled);

  // The button is interactable only when the wish is on and the lock is off. Here the wish goes
  // from off to on under the lock, which shows nothing yet; Lock(false) then turns the button on
  // without a further write.
  button->Lock(true);
  button->SetInteractable(true);
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(LabelColor(button), kDisabled);
  EXPECT_FALSE(Clicks(kMiddle, "upgrade"));

  button->Lock(false);
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(LabelColor(button), kNormal);
  EXPECT_TRUE(Clicks(kMiddle, "upgrade"));

  // Unlocked, the wish alone decides.
  button->SetInteractable(false);
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(LabelColor(button), kDisabled);
  EXPECT_FALSE(Clicks(kMiddle, "upgrade"));
}

TEST_F(QMButtonTest, UnlockingOneButtonLeavesTheGlobalLockInForce) {
  QMButton* start = MakeButton("start", kTop);
  QMButton* settings = MakeButton("settings", kBottom);
  Frame();
  QMButton::LockAll(true);
  // LockAll wrote the lock of both started buttons; this clears it for one of them only. The
  // stored global value stays true, which the button made later in the test shows.
  start->Lock(false);
  EXPECT_TRUE(start->interactable());
  EXPECT_FALSE(settings->interactable());
  EXPECT_TRUE(Clicks(kTop, "start"));
  EXPECT_FALSE(Clicks(kBottom, "settings"));

  // A button that starts afterwards still takes the global lock.
  QMButton* later = MakeButton("later", kMiddle);
  Frame();
  EXPECT_TRUE(later->IsLocked());
  EXPECT_FALSE(later->interactable());
  EXPECT_FALSE(Clicks(kMiddle, "later"));

  // A later LockAll reaches the unlocked button again.
  QMButton::LockAll(true);
  EXPECT_FALSE(start->interactable());
  EXPECT_FALSE(Clicks(kTop, "start"));
}

TEST_F(QMButtonTest, LockAllWithoutStartedButtonsOnlyStoresTheValue) {
  QMButton* button = MakeButton("start", kMiddle);
  QMButton::LockAll(true);
  // Not started yet: untouched until its start step applies the stored value.
  EXPECT_FALSE(button->IsLocked());
  EXPECT_TRUE(button->interactable());
  // The start step now copies the stored true into the button's lock.
  Frame();
  EXPECT_TRUE(button->IsLocked());
  EXPECT_FALSE(button->interactable());
}

TEST_F(QMButtonTest, AWishWrittenWhileLockedBeforeTheStartIsLost) {
  QMButton* button = MakeButton("start", kMiddle);
  // Before the start, locking turns the toolkit's flag off directly, and the wish written next
  // doesn't turn it back on. The start step then reads off as the wish and replaces the lock with
  // the global false, so the button ends up unlocked but not interactable.
  button->Lock(true);
  button->SetInteractable(true);
  Frame();
  // The start step takes the wish from the toolkit's flag, which the lock had turned off.
  EXPECT_FALSE(button->IsLocked());
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(LabelColor(button), kDisabled);
  EXPECT_FALSE(Clicks(kMiddle, "start"));
}

TEST_F(QMButtonTest, ADeactivatedButtonStaysInTheListAndShowsTheResultWhenActiveAgain) {
  QMButton* button = MakeButton("settings", kMiddle);
  Frame();
  button->gameObject()->SetActive(false);
  // The broadcast covers inactive buttons too, so the lock is already set before the object is
  // active again.
  QMButton::LockAll(true);
  EXPECT_TRUE(button->IsLocked());
  button->gameObject()->SetActive(true);
  Frame();
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(button->GetComponent<Image>()->tintColor(), kDisabled);
  EXPECT_FALSE(Clicks(kMiddle, "settings"));

  button->gameObject()->SetActive(false);
  QMButton::LockAll(false);
  button->gameObject()->SetActive(true);
  EXPECT_TRUE(button->interactable());
  EXPECT_TRUE(Clicks(kMiddle, "settings"));
}

TEST_F(QMButtonTest, ADestroyedButtonLeavesTheListAndTheOthersAreStillReached) {
  QMButton* first = MakeButton("first", kTop);
  QMButton* second = MakeButton("second", kMiddle);
  QMButton* third = MakeButton("third", kBottom);
  Frame();
  // The weak reference is the way to see that the button is gone; the raw pointer must not be used
  // after the destruction.
  Ref<QMButton> gone = second;
  Destroy(second->gameObject());
  Frame();
  ASSERT_FALSE(gone);

  // The middle one of three was destroyed, so this checks that the broadcast reaches the buttons
  // on both sides of the gap.
  QMButton::LockAll(true);
  EXPECT_FALSE(first->interactable());
  EXPECT_FALSE(third->interactable());
  QMButton::LockAll(false);
  EXPECT_TRUE(Clicks(kTop, "first"));
  EXPECT_TRUE(Clicks(kBottom, "third"));
}

TEST_F(QMButtonTest, AButtonThatDestroysItselfCanLockAllInTheSameFrame) {
  QMButton* first = MakeButton("first", kTop);
  QMButton* second = MakeButton("second", kBottom);
  Frame();
  // A click destroys its own button and locks all in the same frame.
  first->onClick.AddListener([first] {
    // LockAll runs inside the click of a button already marked for destruction. The broadcast has
    // to cope with that button and still reach the second one.
    Destroy(first->gameObject());
    QMButton::LockAll(true);
  });
  EXPECT_TRUE(Clicks(kTop, "first"));
  EXPECT_FALSE(second->interactable());
  QMButton::LockAll(false);
  EXPECT_TRUE(Clicks(kBottom, "second"));
}

// One of the scene's buttons, found by name after a load.
QMButton* FindButton(const std::string& name) {
  // Searches the roots and everything below them, as the menu's buttons hang under the canvas.
  // Gives nullptr when no button has the name, so callers check before use.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    for (QMButton* b : root->GetComponentsInChildren<QMButton>())
      if (b->gameObject()->name() == name) return b;
  return nullptr;
}

TEST_F(QMButtonTest, TheGlobalLockOutlivesASceneReload) {
  // The builder runs on every load and points the fixture's camera and canvas at the new scene's
  // objects. Layout has to be updated after each load because the canvas is a new one.
  int scene = SceneManager::AddScene("menu", [this](Scene&) {
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->transform()->SetPosition(Vector3{0, 0, -10});
    canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
    MakeButton("start", kTop, true, true, canvas->transform());
    MakeButton("settings", kBottom, true, false, canvas->transform());
  });
  SceneManager::LoadScene(scene);
  canvas->UpdateLayout();
  Frame();
  Ref<QMButton> oldStart = FindButton("start");
  ASSERT_TRUE(oldStart);
  QMButton::LockAll(true);
  // This button is unlocked on its own before the reload. If its successor comes up locked, the
  // lock was taken from the global value and not carried over from the old button.
  oldStart->Lock(false);

  SceneManager::LoadScene(scene);
  canvas->UpdateLayout();
  Frame();
  EXPECT_FALSE(oldStart);
  QMButton* start = FindButton("start");
  QMButton* settings = FindButton("settings");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(start->IsLocked());
  EXPECT_TRUE(settings->IsLocked());
  EXPECT_EQ(LabelColor(start), kDisabled);
  EXPECT_FALSE(Clicks(kTop, "start"));
  EXPECT_FALSE(Clicks(kBottom, "settings"));

  // The broadcast reaches exactly the new scene's buttons.
  QMButton::LockAll(false);
  EXPECT_TRUE(start->interactable());
  EXPECT_EQ(LabelColor(start), kNormal);
  EXPECT_TRUE(Clicks(kTop, "start"));
  EXPECT_TRUE(Clicks(kBottom, "settings"));
}

// The name becomes the test's suffix, so it has to be a valid gtest name. destroyLabel needs
// withLabel, because the test reaches through the label to destroy it.
struct LabelCase {
  std::string name;
  bool withLabel;
  bool destroyLabel;
};

class QMButtonLabelTest : public QMButtonTest, public testing::WithParamInterface<LabelCase> {};

TEST_P(QMButtonLabelTest, AMissingOrDestroyedLabelIsSkippedAndTheStateStillApplies) {
  QMButton* button = MakeButton("start", kMiddle, true, GetParam().withLabel);
  if (GetParam().destroyLabel) {
    // The label goes away before the button's first frame, so in this case the start step may
    // already meet a dead reference. In the other case buttonText was never set.
    Destroy(button->buttonText.Get()->gameObject());
    Frame();
    ASSERT_FALSE(button->buttonText);
  }
  Frame();
  QMButton::LockAll(true);
  // The flag, the tint and the clicks must follow the lock although there is no label to colour.
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(button->GetComponent<Image>()->tintColor(), kDisabled);
  EXPECT_FALSE(Clicks(kMiddle, "start"));
  QMButton::LockAll(false);
  EXPECT_TRUE(button->interactable());
  EXPECT_TRUE(Clicks(kMiddle, "start"));
}

INSTANTIATE_TEST_SUITE_P(Labels, QMButtonLabelTest,
                         testing::Values(LabelCase{"NoLabel", false, false}, LabelCase{"DestroyedLabel", true, true}),
                         [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

}  // namespace

namespace {

// The global value belongs to the engine: a new engine's buttons start unlocked, whatever the
// last one left.
TEST(QMButtonEngineTest, ANewEngineStartsWithTheLockAllLifted) {
  auto startedButton = [] {
    auto* button = GameObject::Create("button")->AddComponent<QMButton>();
    Engine::Current()->Tick(1.0f / 60.0f);
    return button;
  };
  {
    Engine first;
    QMButton::LockAll(true);
    EXPECT_FALSE(startedButton()->interactable());
  }
  Engine second;
  EXPECT_TRUE(startedButton()->interactable());
}

}  // namespace
