#pragma once
// The settings pop-up. So far only what the run flow and the main screen use of it: whether it is
// opened inside a run, and its show operation, which opens nothing yet. The switches, the privacy
// link and the return-to-menu button join it here.
#include "engine/scene/Behaviour.h"

namespace Tunnelwick::UI {

class SettingsController : public engine::Behaviour {
 public:
  // Set by the start of a run.
  bool inGameSettings = false;

  void ShowSettings() {}
};

}  // namespace Tunnelwick::UI
