/*
 * Moves the saved difficulty up or down and keeps the loss streak, with all state held by
 * PlayerDataHandler.
 */
#include "Tunnelwick/Scripts/Managers/DifficultyHandler.h"

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"

namespace Tunnelwick::Managers {

using Data::PlayerDataHandler;

void DifficultyHandler::IncreaseDifficulty(bool isStageDone) {
  PlayerDataHandler::SetDifficulty(PlayerDataHandler::Difficulty() + (isStageDone ? kStageStep : kWaveStep));
}

void DifficultyHandler::CheckLoseAdjustment(bool isWin) {
  if (isWin) {
    PlayerDataHandler::SetLoseCounter(0);
    return;
  }
  // Counted before the test, so this loss is included: the third still eases, say 1.5 to 1.4, and
  // the fourth does not.
  PlayerDataHandler::IncreaseLoseCounter();
  float difficulty = PlayerDataHandler::Difficulty();
  if (PlayerDataHandler::LoseCounter() <= kEasedLosses && difficulty >= kEaseFloor)
    PlayerDataHandler::SetDifficulty(difficulty - kLossEase);
}

}  // namespace Tunnelwick::Managers
