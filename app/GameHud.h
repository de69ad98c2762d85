#pragma once
// The game scene's UI, one canvas scaled to the 1080 x 1920 reference: the main screen (stage
// title, gold counter, start, upgrade and settings buttons), the game screen's HUD (stage progress
// bar, food bar with its countdown, the icons pickups fly to), the upgrade shop, the end-of-run
// screen and the waiting screen over everything until the publisher's SDK is ready. Builds each
// screen where the scene file's layout puts it and wires the screen controller to them.
#include "app/SceneData.h"

namespace engine {
class GameObject;
}

namespace Tunnelwick::Managers {
class UIManager;
}

namespace Tunnelwick::App {

class GameHud {
 public:
  struct Parts {
    engine::GameObject* waitingScreen;  // hidden by the start-up gate
    Managers::UIManager* ui;            // the screen controller, wired to the buttons and entries
  };
  // Builds the canvas with its screens.
  static Parts Build(const SceneData& data);
};

}  // namespace Tunnelwick::App
