/*
 * Checks how the camera converts points between world, viewport and screen, and when it counts as
 * the main camera. The tests read results straight after a change, without running a frame.
 * Expected values follow from the view: it is twice the orthographic size high, and its width is
 * that height times the display's aspect.
 */
#include <gtest/gtest.h>

#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineFixture {
 protected:
  CameraTest() : display(engine().Install(std::make_unique<Display>(Vector2Int{1080, 1920}))) {
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->transform()->SetPosition(Vector3{3, -40, -10});
  }
  Display& display;
  Camera* camera;
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreenWithYUp) {
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
  // The view is 10.8 x 19.2 units around (3, -40).
  ExpectNear(camera->WorldToViewportPoint({3, -40, 0}), {0.5f, 0.5f, 0});
  ExpectNear(camera->WorldToViewportPoint({4, -39, 0}), {0.5f + 1 / 10.8f, 0.5f + 1 / 19.2f, 0});
  ExpectNear(camera->ViewportToWorldPoint({0, 1, 2}), {3 - 5.4f, -40 + 9.6f, 2});
  // y grows upward on the screen too, so (1080, 0) is the lower-right corner.
  ExpectNear(camera->ScreenToWorldPoint({1080, 0, 0}), {3 + 5.4f, -40 - 9.6f, 0});
  ExpectNear(camera->WorldToScreenPoint({3, -40, 0}), {540, 960, 0});
  Rect view = camera->VisibleWorldRect();
  EXPECT_NEAR(view.width, 10.8f, 1e-4f);
  EXPECT_NEAR(view.yMax(), -30.4f, 1e-4f);
}

TEST_F(CameraTest, TheViewFollowsTheScreenSizeAndAZeroCameraNeverDivides) {
  display.SetPixelSize({1920, 1080});
  // 19.2 * 1920 / 1080 = 34.1 units: the height stays, the width follows the display.
  EXPECT_NEAR(camera->VisibleWorldRect().width, 2 * 9.6f * 1920 / 1080, 1e-3f);
  camera->SetOrthographicSize(0);
  // With a view of no size, the point maps to the viewport's centre.
  Vector3 v = camera->WorldToViewportPoint({10, 10, 0});
  EXPECT_EQ(v.x, 0.5f);
  EXPECT_EQ(v.y, 0.5f);
}

TEST_F(CameraTest, ADisabledOrInactiveCameraIsNotMain) {
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  camera->SetEnabled(true);
  camera->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
