#pragma once
// The run's manager. So far only what the saved-data facade needs of it: the gold counted for
// the current run. The run flow itself (states, waves, checkpoints, end of run) joins it here.
#include "Quillmere/QMHelpers/Base/Singleton.h"

namespace Tunnelwick::Managers {

class GameManager : public Quillmere::QMHelpers::Base::Singleton<GameManager> {
 public:
  // Gold gained in this run, shown on the end screen; zeroed when a run starts.
  int collectedGold = 0;
};

}  // namespace Tunnelwick::Managers
