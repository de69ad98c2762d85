#pragma once
// One marker of the stage progress bar: a wave's end (passed or not) or the boss.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Tunnelwick::UI {

class StageProgressCheckpoint : public engine::Behaviour {
 public:
  // Set on the template.
  engine::Ref<engine::Image> image;
  std::shared_ptr<const engine::Sprite> defaultSprite;
  std::shared_ptr<const engine::Sprite> activeSprite;
  std::shared_ptr<const engine::Sprite> bossSprite;
  engine::Ref<engine::GameObject> completeMark;

  // The marker's own transform as a UI rectangle.
  engine::RectTransform* UIRect() const;

  void SetComplete(bool complete);
  // The boss picture at its native size, no tick.
  void SetBoss();
  void SetActive(bool active);
};

}  // namespace Tunnelwick::UI
