#include "Tunnelwick/Scripts/UI/EndGameController.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::UI {
void EndGameController::ShowEndGame(bool, int) {}
void EndGameController::Start() {}
void EndGameController::CreateReward(int) {}
void EndGameController::OnContinueButtonClicked() {}
}  // namespace Tunnelwick::UI
