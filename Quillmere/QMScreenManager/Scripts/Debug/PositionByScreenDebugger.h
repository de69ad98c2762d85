#pragma once
// A marker a designer puts beside a PositionByScreen while laying out a scene; it does nothing.
#include "engine/scene/Behaviour.h"

namespace Quillmere::QMScreenManager::Debug {

class PositionByScreenDebugger : public engine::Behaviour {};

}  // namespace Quillmere::QMScreenManager::Debug
