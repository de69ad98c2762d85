/*
 * Checks the overlay that lists a debug console's options as text at the top of the view. The
 * fixture sets up a camera and a console holding one option; each test makes its own overlay on
 * that console, then shows, hides or reads it. Results are read back from the label, from the
 * overlay's lines and from the captured log.
 */
#include <gtest/gtest.h>

#include "app/program/DeveloperOverlay.h"
#include "engine/debug/DebugConsole.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "support/EngineFixture.h"

using Tunnelwick::App::DeveloperOverlay;
using namespace engine;

namespace {

class DeveloperOverlayTest : public testing_support::EngineFixture {
 protected:
  DeveloperOverlayTest() {
    GameObject* cam = GameObject::Create("Main Camera");
    // Away from the origin, so that a label placed without regard to the camera would miss the
    // expected position.
    cam->transform()->SetPosition({2.0f, -30.0f, -10.0f});
    cam->AddComponent<Camera>()->SetOrthographicSize(9.6f);
    // Counts its calls, so that a test can tell listing an option from running it.
    console.AddOption("Utilities", "Gain1000Gold", [this] { ++invoked; });
  }
  DeveloperOverlay* Make(bool logWhenShown) {
    return GameObject::Create("Overlay")->AddComponent<DeveloperOverlay>(console, logWhenShown);
  }
  DebugConsole console;
  int invoked = 0;
};

TEST_F(DeveloperOverlayTest, ListsTheOptionsAtTheTopOfTheViewWhileShown) {
  DeveloperOverlay* overlay = Make(false);
  auto* label = overlay->GetComponent<TextMesh>();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->enabled());
  overlay->SetShown(true);
  Frame();
  EXPECT_TRUE(label->enabled());
  EXPECT_EQ(label->text(), "Developer console (F1 or ` hides it)\nUtilities: Gain1000Gold");
  // Two lines hang from just below the top edge of the view (y = -30 + 9.6), centred across.
  Vector3 at = overlay->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 2.0f);
  // The top edge is at -20.4; the middle of a two-line block lies one line height below the
  // margin.
  EXPECT_FLOAT_EQ(at.y, -30.0f + 9.6f - DeveloperOverlay::kMargin - DeveloperOverlay::kLineHeight);
  overlay->Toggle();
  EXPECT_FALSE(label->enabled());
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Gain1000Gold"));
  EXPECT_EQ(invoked, 0);
}

TEST_F(DeveloperOverlayTest, OptionsAddedWhileShownAppearInTheNextFrame) {
  DeveloperOverlay* overlay = Make(false);
  overlay->SetShown(true);
  console.AddOption("Stage", "Skip", [] {});
  Frame();
  EXPECT_EQ(overlay->Lines().back(), "Stage: Skip");
  EXPECT_NE(overlay->GetComponent<TextMesh>()->text().find("Stage: Skip"), std::string::npos);
}

TEST_F(DeveloperOverlayTest, WhereNothingIsDrawnEachShowingIsLogged) {
  DeveloperOverlay* overlay = Make(true);
  overlay->SetShown(true);
  overlay->SetShown(true);
  // Showing an overlay that is already shown logs nothing more; hiding and showing it again below
  // adds one entry.
  EXPECT_EQ(log.Count(LogLevel::Info), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Utilities: Gain1000Gold"));
  overlay->Toggle();
  overlay->Toggle();
  EXPECT_EQ(log.Count(LogLevel::Info), 2u);
}

TEST_F(DeveloperOverlayTest, AnEmptyConsoleSaysSo) {
  console.RemoveOption("Utilities", "Gain1000Gold");
  EXPECT_EQ(Make(false)->Lines().back(), "(no options)");
}

}  // namespace
