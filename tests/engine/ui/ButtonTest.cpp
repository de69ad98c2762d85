// Buttons: click listeners added in code, the interactable flag and the state colours tinting the
// target graphic, as drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// White is the neutral tint: the drawn colour is the image's own colour times the tint, component
// by component.
constexpr Color kNormal{1, 1, 1, 1};
constexpr Color kPressed{0.5f, 0.5f, 0.5f, 1};
// The alpha below 1 lets the tests see that the tint multiplies alpha as well as the colour
// channels.
constexpr Color kDisabled{0.25f, 0.25f, 0.25f, 0.5f};

class ButtonTest : public testing_support::UIFixture {
 protected:
  ButtonTest() {
    // Added before everything else so that it is drawn first: DrawnImageColor() reads sprite 0 of
    // the frame.
    image = AddImage("button", {0, 0}, {300, 120});
    // The uneven green tells a multiplied tint apart from one that replaces the image's colour.
    image->SetColor({1, 0.5f, 1, 1});
    button = image->gameObject()->AddComponent<Button>();
    button->SetColors({kNormal, kPressed, kDisabled});
    // A child of the button with a colour of its own, there to show that the tint does not spread
    // to children.
    label = Element("label", {0, 0}, {300, 120}, button->transform())->gameObject()->AddComponent<Text>();
    label->SetText("Start");
    label->SetColor({0, 0, 1, 1});
    button->onClick.AddListener([this] { clicks.push_back("first"); });
  }

  // The colour the last frame drew the button's image with.
  Color DrawnImageColor() const { return recorder->lastFrame().sprites().at(0).draw.color; }

  Image* image;
  Button* button;
  Text* label;
  std::vector<std::string> clicks;
};

TEST_F(ButtonTest, ItsStateColoursTintTheTargetGraphic) {
  Frame();
  EXPECT_EQ(image->tintColor(), kNormal);
  EXPECT_EQ(DrawnImageColor(), (Color{1, 0.5f, 1, 1}));

  // A touch is just queued here; the Frame() after it lets the event system handle it, so the
  // order of the two matters.
  Down(0, {0, 0});
  Frame();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tintColor(), kPressed);
  // Green is 0.5 * 0.5 = 0.25; red and blue are 1 * 0.5.
  EXPECT_EQ(DrawnImageColor(), (Color{0.5f, 0.25f, 0.5f, 1}));
  Up(0, {0, 0});
  Frame();
  EXPECT_EQ(image->tintColor(), kNormal);

  button->SetInteractable(false);
  Frame();
  EXPECT_EQ(image->tintColor(), kDisabled);
  // Green is 0.5 * 0.25 = 0.125, and alpha is 1 * 0.5 = 0.5.
  EXPECT_EQ(DrawnImageColor(), (Color{0.25f, 0.125f, 0.25f, 0.5f}));
  // The owner's colour and the label are left alone.
  EXPECT_EQ(image->color(), (Color{1, 0.5f, 1, 1}));
  EXPECT_EQ(label->drawnColor(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(recorder->lastFrame().texts().at(0).color, (Color{0, 0, 1, 1}));
}

TEST_F(ButtonTest, OnlyAnInteractableButtonClicks) {
  button->SetInteractable(false);
  Tap({0, 0});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(button->isPressed());

  button->SetInteractable(true);
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"first"}));

  // Turned off while held: the release does not click.
  Down(0, {0, 0});
  Frame();
  button->SetInteractable(false);
  // No frame has run since the flag changed: the tint follows SetInteractable() at once.
  EXPECT_EQ(image->tintColor(), kDisabled);
  Up(0, {0, 0});
  Frame();
  EXPECT_EQ(clicks.size(), 1u);

  // Made interactable again so that the disabled component alone has to hold back the click.
  button->SetInteractable(true);
  button->SetEnabled(false);
  Tap({0, 0});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, ListenersAreAddedAndRemovedInCode) {
  CallbackToken second = button->onClick.AddListener([this] { clicks.push_back("second"); });
  // This form drops the token, so the listener can be removed by RemoveAllListeners() but not
  // singly.
  button->onClick += [this] { clicks.push_back("third"); };
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "third"}));

  clicks.clear();
  EXPECT_TRUE(button->onClick.RemoveListener(second));
  // A token works once; removing it again reports false and leaves the other listeners in place.
  EXPECT_FALSE(button->onClick.RemoveListener(second));
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"first", "third"}));

  clicks.clear();
  button->onClick.RemoveAllListeners();
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
  Tap({0, 0});
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, AListenerMayRemoveItselfOrHideTheButton) {
  button->onClick.RemoveAllListeners();
  // Declared before the listener and captured by reference, because the token is known only after
  // AddListener() returns. By the time of the click the lambda reads the assigned value.
  CallbackToken once = 0;
  once = button->onClick.AddListener([&] {
    clicks.push_back("once");
    button->onClick.RemoveListener(once);
    button->gameObject()->SetActive(false);
  });
  Tap({0, 0});
  // Shown again so that the second tap can reach the button; the single entry then proves that the
  // listener is gone, not just that the button is hidden.
  button->gameObject()->SetActive(true);
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"once"}));
}

TEST_F(ButtonTest, TheTargetGraphicMayBeAnotherOrNone) {
  Image* icon = AddImage("icon", {0, 0}, {40, 40}, button->transform());
  // The icon lies over the centre, so this lets the tap there land on the button's own image.
  icon->SetRaycastTarget(false);
  button->SetTargetGraphic(icon);
  button->SetInteractable(false);
  EXPECT_EQ(icon->tintColor(), kDisabled);
  EXPECT_EQ(image->tintColor(), kNormal);

  button->SetTargetGraphic(nullptr);
  button->SetInteractable(true);
  // With no target the button has nothing to tint, so the icon keeps the last colour it was given
  // although the button is interactable again. Clicks do not depend on a target.
  EXPECT_EQ(icon->tintColor(), kDisabled);
  Tap({0, 0});
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
