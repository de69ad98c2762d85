// The drag base on a world object, dragged through the event system with injected touches: where
// it is held, at which depth, and when it stands still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Base/Draggable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/UIFixture.h"

using namespace engine;
using Quillmere::QMHelpers::Base::Draggable;

namespace {

class Puck : public Draggable {
 public:
  void Grab(Vector3 at) { DragPosition = at; }
};

class DraggableTest : public testing_support::UIFixture {
 protected:
  DraggableTest() {
    GameObject* go = GameObject::Create("puck");
    go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    puck = go->AddComponent<Puck>();
    puck->OnDragBegin().Subscribe([this] { heard.push_back("begin"); });
    puck->OnDragEnd().Subscribe([this] { heard.push_back("end"); });
  }
  // Touches in world units (100 screen pixels a unit, the origin at the screen's centre).
  void DownAt(Vector2 world, int finger = 0) { Down(finger, world * 100.0f); }
  void MoveAt(Vector2 world, int finger = 0) {
    MoveTo(finger, world * 100.0f);
    Frame();
  }
  void UpAt(Vector2 world, int finger = 0) {
    Up(finger, world * 100.0f);
    Frame();
  }
  // Down at `from`, then past the drag threshold to `begin`, where the drag begins.
  void Begin(Vector2 from, Vector2 begin) {
    DownAt(from);
    Frame();
    MoveAt(begin);
  }
  Vector3 At() const { return puck->transform()->position(); }
  void ExpectAt(Vector3 expected) const {
    EXPECT_NEAR(At().x, expected.x, 1e-4f);
    EXPECT_NEAR(At().y, expected.y, 1e-4f);
    EXPECT_NEAR(At().z, expected.z, 1e-4f);
  }

  Puck* puck;
  std::vector<std::string> heard;
};

TEST_F(DraggableTest, GrabbedRightOfCentreItKeepsThePointerThereAlsoWhilePaused) {
  puck->transform()->SetPosition(Vector3{0, 0, 2});  // 12 in front of the camera
  Time::SetTimeScale(0.0f);
  Begin({0.3f, 0}, {0.3f, 0.2f});
  EXPECT_TRUE(puck->IsDragging());
  ExpectAt({0, 0, 2});  // no jump where it was grabbed
  MoveAt({2.3f, -1.8f});
  ExpectAt({2, -2, 2});
  MoveAt({-1.7f, 3.2f});
  ExpectAt({-2, 3, 2});
  UpAt({-1.7f, 3.2f});
  Time::SetTimeScale(1.0f);
  EXPECT_FALSE(puck->IsDragging());
  EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(DraggableTest, AFixedGrabPointHoldsItBelowThePointerWherever) {
  puck->Grab({0, 1, 0});
  Begin({0.4f, 0.4f}, {0.4f, 0.6f});
  ExpectAt({0.4f, -0.4f, 0});
  MoveAt({1, 2});
  ExpectAt({1, 1, 0});
}

TEST_F(DraggableTest, TheNextDragMeasuresItsOffsetAnew) {
  Begin({0.3f, 0}, {0.3f, 0.2f});
  MoveAt({1.3f, 0.2f});
  UpAt({1.3f, 0.2f});
  ExpectAt({1, 0, 0});
  // Grabbed 0.4 left of its centre now.
  Begin({0.6f, 0}, {0.6f, 0.2f});
  MoveAt({0.6f, 1.2f});
  ExpectAt({1, 1, 0});
  UpAt({0.6f, 1.2f});
  EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST_F(DraggableTest, NotDraggableNoDragStartsAndNothingMoves) {
  puck->SetDraggable(false);
  Begin({0, 0}, {0, 0.2f});
  MoveAt({2, 2});
  UpAt({2, 2});
  ExpectAt({0, 0, 0});
  EXPECT_FALSE(puck->IsDragging());
  EXPECT_TRUE(heard.empty());
}

TEST_F(DraggableTest, FrozenDuringADragItStillEndsWithItsEvent) {
  Begin({0, 0}, {0, 0.2f});
  puck->SetDraggable(false);
  MoveAt({2, 2});
  ExpectAt({0, 0, 0});
  UpAt({2, 2});
  EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(DraggableTest, ASecondFingerHoldsItStillUntilItLifts) {
  Begin({0, 0}, {0, 0.2f});
  DownAt({-3, -3}, 1);
  MoveAt({1, 1.2f});
  ExpectAt({0, 0, 0});
  UpAt({-3, -3}, 1);
  MoveAt({2, 2.2f});
  ExpectAt({2, 2, 0});
  UpAt({2, 2.2f});
}

TEST_F(DraggableTest, WithoutACameraNoDragStartsAndNoneMoves) {
  Begin({0, 0}, {0, 0.2f});
  camera->SetEnabled(false);
  MoveAt({2, 2});
  ExpectAt({0, 0, 0});
  UpAt({2, 2});
  EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));

  // The event system finds no world object without a camera either; told directly, it declines.
  PointerEventData data;
  puck->OnBeginDrag(data);
  EXPECT_FALSE(puck->IsDragging());
}

}  // namespace
