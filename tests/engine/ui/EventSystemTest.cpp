// The UI event system: hit testing, press / release / click, "pointer over UI" and drags, through
// touches queued on the InputSystem.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// The casts cut fractions towards zero, so 12.7 prints as 12 and -0.5 as 0. Journal entries can
// then be compared as exact text.
std::string Delta(Vector2 d) {
  return std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y));
}

// Hears the press, release and click of its object.
class Presses : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  explicit Presses(Journal& j) : journal(&j) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  // Not owned. It points at the fixture's journal, which every listener in a test shares, so the
  // entries also record the order of events between objects. Tests empty it with clear(), which
  // keeps this pointer valid.
  Journal* journal;

 private:
  // The object's name goes first, giving entries such as "a down", so a test can tell who heard an
  // event as well as which event it was.
  void Note(const std::string& what) { journal->push_back(gameObject()->name() + " " + what); }
};

// Hears the drags of its object.
class Drags : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  explicit Drags(Journal& j) : journal(&j) {}
  // Begin records the whole way from the press, while OnDrag records just the latest step. The two
  // differ as soon as the finger has moved in more than one frame.
  void OnBeginDrag(PointerEventData& d) override { Note("begin " + Delta(d.position - d.pressPosition)); }
  void OnDrag(PointerEventData& d) override { Note("drag " + Delta(d.delta)); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  Journal* journal;

 private:
  void Note(const std::string& what) { journal->push_back(gameObject()->name() + " " + what); }
};

// Reads in its per-frame step what the joystick reads: whether its finger is over the UI.
class PointerWatcher : public Behaviour {
 public:
  // Gains one entry per Update in which the finger has a touch, the frame of its release included,
  // so a Tap adds two. Frames without that touch add nothing.
  std::vector<bool> seen;
  // Set this before the first Frame, or the early entries will answer for finger 0.
  int finger = 0;

 protected:
  // The answer is read in the same frame the touch arrives, so the event system must have placed
  // the pointer before Update runs. Otherwise the first entry for a press on an element would be
  // false.
  void Update() override {
    for (const Touch& t : Input::touches())
      if (t.fingerId == finger) seen.push_back(Input::IsPointerOverUI(finger));
  }
};

// Target is public because the arrange functions of the hit cases call it from outside the class.
class EventSystemTest : public testing_support::UIFixture {
 public:
  // An image with a press listener: a hit target that hears its events.
  GameObject* Target(const std::string& name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
    Image* image = AddImage(name, at, size, parent);
    image->gameObject()->AddComponent<Presses>(journal);
    return image->gameObject();
  }

 protected:
  // Asks the event system directly, without queuing a touch or running a frame. The point is given
  // from the centre of the screen, and a miss is turned into "none" so that it compares like a
  // name.
  std::string HitName(Vector2 fromCentre) const {
    GameObject* hit = events->Raycast(Screen(fromCentre));
    return hit ? hit->name() : "none";
  }

  Journal journal;
};

struct HitCase {
  const char* name;
  // Runs inside the test body, when the fixture's canvas and event system already exist. The case
  // itself is built earlier and must not create objects.
  std::function<void(EventSystemTest&)> arrange;
  std::string expected;  // what a touch at the centre hits
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class HitTestRunner : public EventSystemTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTestRunner, TheTopmostRaycastTargetTakesTheHit) {
  GetParam().arrange(*this);
  // No Frame runs between arranging and asking, so the hit test must already take account of
  // objects just added, hidden, destroyed or rescaled.
  EXPECT_EQ(HitName({0, 0}), GetParam().expected);
}

// Every case has an image "low" under the centre first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestRunner,
    testing::Values(HitCase{"Alone",
                            [](EventSystemTest& t) {
                              t.Target("low", {0, 0}, {100, 100});
                            },
                            "low"},
                    HitCase{"LaterSiblingAbove",
                            [](EventSystemTest& t) {
                              t.Target("low", {0, 0}, {100, 100});
                              // Shifted by 20, it spans x from -30 to 70 and still covers the
                              // centre, so both images are candidates and sibling order decides.
                              t.Target("high", {20, 0}, {100, 100});
                            },
                            "high"},
                    HitCase{"ChildAboveParent",
                            [](EventSystemTest& t) {
                              GameObject* low = t.Target("low", {0, 0}, {100, 100});
                              t.Target("child", {0, 0}, {10, 10}, low->transform());
                            },
                            "child"},
                    HitCase{"LaterSiblingAboveAnEarliersChild",
                            [](EventSystemTest& t) {
                              GameObject* low = t.Target("low", {0, 0}, {100, 100});
                              t.Target("child", {0, 0}, {10, 10}, low->transform());
                              // Depth in the tree does not win by itself: a later sibling lies
                              // above the earlier one's whole subtree, its children included.
                              t.Target("high", {0, 0}, {100, 100});
                            },
                            "high"},
                    HitCase{"RaycastTargetOffLetsThrough",
                            [](EventSystemTest& t) {
                              t.Target("low", {0, 0}, {100, 100});
                              t.Target("glass", {0, 0}, {100, 100})->GetComponent<Image>()->SetRaycastTarget(false);
                            },
                            "low"},
                    HitCase{"InactiveLetsThrough",
                            [](EventSystemTest& t) {
                              t.Target("low", {0, 0}, {100, 100});
                              t.Target("hidden", {0, 0}, {100, 100})->SetActive(false);
                            },
                            "low"},
                    HitCase{"DisabledGraphicLetsThrough",
                            [](EventSystemTest& t) {
                              t.Target("low", {0, 0}, {100, 100});
                              t.Target("off", {0, 0}, {100, 100})->GetComponent<Image>()->SetEnabled(false);
                            },
                            "low"},
                    HitCase{"DestroyedLetsThrough",
                            [](EventSystemTest& t) {
                              t.Target("low", {0, 0}, {100, 100});
                              // The hit test has to pass over the object straight after Destroy,
                              // with no frame in between to tidy up.
                              Destroy(t.Target("gone", {0, 0}, {100, 100}));
                            },
                            "low"},
                    HitCase{"FlattenedLetsThrough",
                            [](EventSystemTest& t) {
                              t.Target("low", {0, 0}, {100, 100});
                              // With an x scale of 0 the transform has no inverse, so a screen
                              // point cannot be mapped back into the rectangle. The image stands
                              // at x 300, and the collapsed shape must not count as a hit at the
                              // centre.
                              t.Target("flat", {300, 0}, {100, 100})->transform()->SetLocalScale({0, 1, 1});
                            },
                            "low"},
                    HitCase{"ElsewhereIsNone",
                            [](EventSystemTest& t) {
                              t.Target("low", {300, 0}, {100, 100});
                            },
                            "none"},
                    HitCase{"TheLaterCanvasIsAbove",
                            [](EventSystemTest& t) {
                              auto* popup = GameObject::CreateUI("Popup Canvas")->AddComponent<Canvas>();
                              // The image "low" is added after the popup's image, so going by
                              // creation order would pick "low". The canvas's sorting order has to
                              // outrank that.
                              popup->SetSortingOrder(1);
                              t.Target("popup", {0, 0}, {100, 100}, popup->transform());
                              t.Target("low", {0, 0}, {100, 100});
                            },
                            "popup"},
                    HitCase{"TurnedAndScaled",
                            [](EventSystemTest& t) {
                              // 100 x 10 turned upright and doubled: it covers the centre from y -100 to 100.
                              GameObject* bar = t.Target("bar", {0, 50}, {100, 10});
                              // Both steps matter. Unturned, the doubled bar would be a strip 20
                              // high around y 50 and would miss the centre; turned, its length of
                              // 200 runs along y and reaches 100 to either side of its middle.
                              bar->transform()->SetLocalRotation(90);
                              bar->transform()->SetLocalScale({2, 2, 1});
                              t.Target("low", {300, 0}, {100, 100});
                            },
                            "bar"}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, AClickComesOnReleaseOverTheElementPressed) {
  Target("a", {0, 0}, {100, 100});
  Target("b", {300, 0}, {100, 100});
  // Press and release at one spot give the full sequence, with the up before the click.
  Tap({10, 10});
  EXPECT_EQ(journal, (Journal{"a down", "a up", "a click"}));

  // Released over another element: the press ends without a click anywhere.
  journal.clear();
  Down(0, {0, 0});
  Frame();
  MoveTo(0, {300, 0});
  Frame();
  // The up goes to the element that was pressed, not to the one under the finger, so "b" hears
  // nothing at all.
  Up(0, {300, 0});
  Frame();
  EXPECT_EQ(journal, (Journal{"a down", "a up"}));

  // Released over nothing: the same.
  journal.clear();
  Down(0, {0, 0});
  Frame();
  Up(0, {0, 500});
  Frame();
  EXPECT_EQ(journal, (Journal{"a down", "a up"}));

  // Away and back before the release: a click.
  journal.clear();
  Down(0, {0, 0});
  Frame();
  // Leaving the element does not give up the press; what counts is where the finger is on release.
  // Nothing here handles drags, so the long move is not taken over as one either.
  MoveTo(0, {0, 500});
  Frame();
  MoveTo(0, {0, 0});
  Frame();
  Up(0, {0, 0});
  Frame();
  EXPECT_EQ(journal, (Journal{"a down", "a up", "a click"}));
}

TEST_F(EventSystemTest, ACanceledTouchDoesNotClick) {
  Target("a", {0, 0}, {100, 100});
  Down(0, {0, 0});
  Frame();
  // A cancel still delivers the up, so an element that shows itself pressed can let go, but it
  // never counts as a click.
  input->QueueFingerCancel(0);
  Frame();
  EXPECT_EQ(journal, (Journal{"a down", "a up"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerAboveTheHit) {
  GameObject* button = Target("button", {0, 0}, {200, 100});
  // The label takes the hit; the button above it hears the press.
  auto* label = Element("label", {0, 0}, {200, 100}, button->transform());
  // The image makes the label a hit target, yet it has no handler of its own, so the search climbs
  // to its parent.
  label->gameObject()->AddComponent<Image>();
  Tap({0, 0});
  EXPECT_EQ(journal, (Journal{"button down", "button up", "button click"}));
}

TEST_F(EventSystemTest, ClicksWorkWhileThePauseHoldsTime) {
  auto* button = AddImage("button", {0, 0}, {200, 100})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The taps still run frames while scaled time stands still, so dispatching a click must not
  // depend on time advancing.
  Time::SetTimeScale(0);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AFullScreenBlockerSwallowsTheTouch) {
  Target("button", {0, 0}, {200, 100});
  // The size is zero, but the last two arguments stretch the element from corner to corner of its
  // parent, which is why a tap as far out as y 900 is covered too.
  auto* blocker = Element("blocker", {0, 0}, {0, 0}, nullptr, {0, 0}, {1, 1});
  blocker->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
  auto* watcher = GameObject::Create("joystick")->AddComponent<PointerWatcher>();
  Tap({0, 0});
  EXPECT_TRUE(journal.empty());
  // The blocker has no handler, so the press goes nowhere, but its image still counts as UI. The
  // two entries are the press frame and the release frame.
  EXPECT_EQ(watcher->seen, (std::vector<bool>{true, true}));
  Tap({0, 900});
  // The watcher's list is not cleared between taps, so the second tap adds two more entries to the
  // first two.
  EXPECT_EQ(watcher->seen, (std::vector<bool>{true, true, true, true}));

  blocker->gameObject()->SetActive(false);
  Tap({0, 0});
  EXPECT_EQ(journal, (Journal{"button down", "button up", "button click"}));
}

TEST_F(EventSystemTest, PointerOverUIIsAnsweredForEachFinger) {
  Target("button", {0, 0}, {200, 100});
  auto* overButton = GameObject::Create("stick over the button")->AddComponent<PointerWatcher>();
  auto* inTheOpen = GameObject::Create("stick in the open")->AddComponent<PointerWatcher>();
  // Must precede the first Frame, since the watcher starts recording there.
  inTheOpen->finger = 1;
  Down(0, {0, 0});
  Down(1, {0, -600});
  Frame();
  // The first finger slides off the button; the answer follows where it is now.
  MoveTo(0, {0, 300});
  Frame();
  Up(0, {0, 300});
  Up(1, {0, -600});
  Frame();
  // One entry per frame: on the button at the press, then off it at y 300, since the button
  // reaches just 50 above its middle, and still off it on release.
  EXPECT_EQ(overButton->seen, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(inTheOpen->seen, (std::vector<bool>{false, false, false}));
  Frame();
  // Once the touches have gone, asking about their fingers must give false rather than a leftover
  // answer.
  EXPECT_FALSE(Input::IsPointerOverUI(0));
  EXPECT_FALSE(Input::IsPointerOverUI(1));
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndEndsOnReleaseAnywhere) {
  auto* list = AddImage("list", {0, 0}, {400, 400})->gameObject();
  list->AddComponent<Drags>(journal);
  Down(0, {0, 0});
  Frame();
  MoveTo(0, {6, 0});  // within 10 px of the press
  Frame();
  EXPECT_TRUE(journal.empty());
  // The finger is now about 13.4 from the press (6 across, 12 up), past the threshold of 10. Begin
  // reports 6,12 from the press, but the first drag step reports 0,12, as the earlier move to x 6
  // belongs to a previous frame.
  MoveTo(0, {6, 12});
  Frame();
  Frame();  // standing still: no drag step
  MoveTo(0, {6, -300});
  Frame();
  // The jump made by the release itself adds no drag step, and the end still reaches the list
  // although the finger is far outside it.
  Up(0, {600, -600});  // outside the list
  Frame();
  EXPECT_EQ(journal, (Journal{"list begin 6,12", "list drag 0,12", "list drag 0,-312", "list end"}));
}

TEST_F(EventSystemTest, ADragTakenAboveTheButtonCancelsItsClick) {
  auto* list = AddImage("list", {0, 0}, {400, 400})->gameObject();
  list->AddComponent<Drags>(journal);
  // The item handles presses but not drags, so one touch gives its press to the item and its drag
  // to the list above it.
  Target("item", {0, 0}, {200, 100}, list->transform());
  Down(0, {0, 0});
  Frame();
  MoveTo(0, {0, 40});
  Frame();
  // Coming back over the item does not restore its click, as the drag has already taken the press
  // away.
  MoveTo(0, {0, 0});
  Frame();
  Up(0, {0, 0});
  Frame();
  // The item's up comes right after the drag begins, ahead of the first drag step and long before
  // the finger lifts. The real release then brings just the list's end.
  EXPECT_EQ(journal,
            (Journal{"item down", "list begin 0,40", "item up", "list drag 0,40", "list drag 0,-40", "list end"}));

  // A tap without moving still clicks the item.
  journal.clear();
  Tap({0, 0});
  EXPECT_EQ(journal, (Journal{"item down", "item up", "item click"}));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsApart) {
  Target("a", {-200, 0}, {100, 100});
  Target("b", {200, 0}, {100, 100});
  Down(0, {-200, 0});
  Frame();
  // The second press arrives while the first is still held. With one shared pressed element, "b"
  // would replace "a" and the first release would lose its click.
  Down(1, {200, 0});
  Frame();
  Up(0, {-200, 0});
  Frame();
  Up(1, {200, 0});
  Frame();
  EXPECT_EQ(journal, (Journal{"a down", "b down", "a up", "a click", "b up", "b click"}));
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheOthersStillHear) {
  auto* button = AddImage("button", {0, 0}, {200, 100})->gameObject()->AddComponent<Button>();
  button->onClick.AddListener([] { throw std::runtime_error("listener broke"); });
  // Added to the same object after the Button, so it hears the click only if dispatch carries on
  // past the listener that throws.
  button->gameObject()->AddComponent<Presses>(journal);
  {
    // The expectation covers just the tap; its scope closes before the journal is checked.
    testing_support::ExpectErrors expected("listener broke");
    Tap({0, 0});
  }
  EXPECT_EQ(journal, (Journal{"button down", "button up", "button click"}));
}

TEST_F(EventSystemTest, AButtonDestroyedWhileHeldDoesNotClick) {
  GameObject* a = Target("a", {0, 0}, {100, 100});
  Down(0, {0, 0});
  Frame();
  // The frame that follows lets the destruction take effect while the finger is still down, so the
  // release finds its pressed element gone. It must neither throw nor deliver an up or a click.
  Destroy(a);
  Frame();
  Up(0, {0, 0});
  EXPECT_NO_THROW(Frame());
  EXPECT_EQ(journal, (Journal{"a down"}));
}

}  // namespace
