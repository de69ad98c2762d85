#pragma once
// The game's tutorials. So far only the tutorial stage, which the run flow plays instead of the
// normal stages until the first-play tutorial is done; the tutorial routines join it here.
#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Tunnelwick/Scripts/Level/Stage.h"

namespace Tunnelwick::Managers {

class TutorialManager : public Quillmere::QMHelpers::Base::Singleton<TutorialManager> {
 public:
  // Set in the scene; its waves are played in list order.
  Level::Stage TutorialStage;
};

}  // namespace Tunnelwick::Managers
