#pragma once
// The run's manager. So far only what other parts read of it: the gold counted for the current
// run and the player colony. The run flow itself (states, waves, checkpoints, end of run) joins it
// here.
#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "engine/scene/Object.h"

namespace Tunnelwick::Managers {

class GameManager : public Quillmere::QMHelpers::Base::Singleton<GameManager> {
 public:
  // Gold gained in this run, shown on the end screen; zeroed when a run starts.
  int collectedGold = 0;

  // The colony the player steers, as the run flow sets it; null while none is set and once it is gone.
  ColonySystem::PlayerColony* PlayerColony() const { return _playerColony.Get(); }
  void SetPlayerColony(ColonySystem::PlayerColony* colony) { _playerColony = colony; }

 private:
  engine::Ref<ColonySystem::PlayerColony> _playerColony;
};

}  // namespace Tunnelwick::Managers
