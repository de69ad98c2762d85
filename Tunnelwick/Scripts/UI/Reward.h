#pragma once
// One reward line of the end screen: an icon and an amount.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tunnelwick::UI {

class Reward : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Text> rewardAmount;
};

}  // namespace Tunnelwick::UI
