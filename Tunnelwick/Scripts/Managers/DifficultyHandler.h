#pragma once
// The difficulty rule on the saved "Difficulty": it rises as the player passes end lines and is
// eased after up to three losses in a row. Single-precision arithmetic on the stored float, as the
// saved values were always computed.

namespace Tunnelwick::Managers {

class DifficultyHandler {
 public:
  static constexpr float kWaveStep = 0.1f;
  static constexpr float kStageStep = 0.3f;
  static constexpr float kLossEase = 0.1f;
  static constexpr float kEaseFloor = 1.1f;  // not eased below this
  static constexpr int kEasedLosses = 3;

  DifficultyHandler() = delete;

  // +0.3 for a finished stage, otherwise +0.1. No upper bound.
  static void IncreaseDifficulty(bool isStageDone);
  // A win resets the loss streak. A loss lengthens it and, for the first three losses in a row,
  // lowers a difficulty of at least 1.1 by 0.1.
  static void CheckLoseAdjustment(bool isWin);
};

}  // namespace Tunnelwick::Managers
