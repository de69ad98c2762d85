#pragma once
// Where the HUD's screens put their elements, read from the scene file's `layout` block: one
// entry per element, in reference pixels of the 1080 x 1920 canvas. An element is placed by
// `anchor` (a point of its parent, 0 to 1 each way), `position` (of its `pivot`, from the anchor)
// and `size`; a text also has `font` (its size) and may give `color` (else the screens' text
// colour). Numbers outside their range are a DataError naming the field.
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {
class JsonReader;
}

namespace Tunnelwick::App {

struct HudElement {
  engine::Vector2 anchor{0.5f, 0.5f}, position{0.0f, 0.0f}, size{0.0f, 0.0f}, pivot{0.5f, 0.5f};
  float font = 0.0f;
  std::optional<engine::Color> color;
};

struct HudLayout {
  struct Limits {
    static constexpr float kPixels = 16384.0f;  // a position's either sign, or a size
    static constexpr float kMinFont = 1.0f, kMaxFont = 1000.0f;
    static constexpr float kMaxSpeed = 100000.0f;  // confetti, reference pixels per second
  };

  // The main screen: the top row and the title, and the footer with the run and shop buttons.
  struct Main {
    HudElement settingsButton, stageTitle, gold, goldIcon, goldText, footer, startButton, upgradeButton;
  } main;
  // The game screen: the stage bar with its marker template, and the food bar.
  struct Game {
    HudElement stageProgress, marker, markerTick, food, foodIcon, foodBar, countdown, foodText;
  } game;
  // The shop: `entry` places the first entry, each next one `entryStep` lower.
  struct Shop {
    HudElement panel, title, entry, entryIcon, entryTitle, entryBonus, buy, buyGold, buyCost, backButton;
    float entryStep;
  } shop;
  struct Settings {
    HudElement panel, title, soundRow, hapticsRow, rowIcon, rowName, rowSwitch, rowState, privacyButton, menuButton,
        closeButton;
  } settings;
  struct End {
    HudElement panel, ribbon, title, rewards, reward, rewardIcon, rewardAmount, continueButton, confetti;
    float confettiSize, confettiSpeed;
  } end;
  struct Waiting {
    HudElement splash, loading;
  } waiting;

  static HudLayout Read(const engine::JsonReader& node);
};

}  // namespace Tunnelwick::App
