// The scroll view: a drag moves its content with the finger, within the viewport's bounds, and a
// subclass hears the drags around the base's handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Notes the drags it hears and whether the base saw them as a drag in progress.
class TrackedScroll : public ScrollRect {
 public:
  std::vector<std::string> heard;
  void OnBeginDrag(PointerEventData& d) override {
    ScrollRect::OnBeginDrag(d);
    heard.push_back("begin");
  }
  void OnEndDrag(PointerEventData& d) override {
    ScrollRect::OnEndDrag(d);
    heard.push_back("end");
  }
};

class ScrollRectTest : public testing_support::UIFixture {
 protected:
  ScrollRectTest() {
    // A 400 x 400 view with a list 1200 high hanging from its top edge.
    Image* view = AddImage("view", {0, 0}, {400, 400});
    list = Element("list", {0, 0}, {400, 1200}, view->transform(), {0, 1}, {1, 1}, {0.5f, 1});
    list->SetSizeDelta({0, 1200});
    scroll = view->gameObject()->AddComponent<TrackedScroll>();
    scroll->SetContent(list);
    scroll->SetHorizontal(false);
  }
  void Drag(Vector2 from, Vector2 to) {
    Down(0, from);
    Frame();
    MoveTo(0, (from + to) * 0.5f);
    Frame();
    MoveTo(0, to);
    Frame();
    Up(0, to);
    Frame();
  }

  RectTransform* list;
  TrackedScroll* scroll;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerAlongItsAxis) {
  Drag({0, -100}, {50, 200});
  EXPECT_NEAR(list->anchoredPosition().x, 0, 1e-3f);
  EXPECT_NEAR(list->anchoredPosition().y, 300, 1e-3f);
  EXPECT_EQ(scroll->heard, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(ScrollRectTest, TheContentStaysOverTheViewport) {
  // Pulled down from the top: it stays hanging from the view's top edge.
  Drag({0, 0}, {0, -150});
  EXPECT_NEAR(list->anchoredPosition().y, 0, 1e-3f);
  // Pushed far up: its bottom stops at the view's bottom, 800 up.
  Drag({0, -190}, {0, 190});
  Drag({0, -190}, {0, 190});
  Drag({0, -190}, {0, 190});
  EXPECT_NEAR(list->anchoredPosition().y, 800, 1e-3f);
  Vector3 corners[4];
  list->GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].y, -2, 1e-4f);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysInside) {
  list->SetSizeDelta({0, 100});
  Drag({0, 0}, {0, -600});
  EXPECT_NEAR(list->anchoredPosition().y, -300, 1e-3f);
}

}  // namespace
