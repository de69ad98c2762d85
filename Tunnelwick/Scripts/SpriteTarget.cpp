#include "Tunnelwick/Scripts/SpriteTarget.h"

#include <utility>

#include "engine/core/Assert.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Tunnelwick {

void SpriteTarget::GoToTarget(engine::Vector3 scale, std::function<void()> onComplete) {
  ENGINE_ASSERT(spriteTarget, "SpriteTarget on " + gameObject()->name() + " has no target");
  engine::Transform* self = transform();
  // Into the HUD's hierarchy, where it was seen in the world.
  self->SetParent(spriteTarget->parent(), true);
  self->SetLocalScale(scale);
  // The destination is read now: an icon that moves later is not followed.
  engine::Vector3 destination = spriteTarget->localPosition();
  // The tween dies with this object and drops the callback, so a sprite destroyed on the way
  // credits nothing.
  engine::Ref<SpriteTarget> sprite(this);
  engine::Tween::LocalMove(self, destination, durationToTarget)
      .SetDelay(delayToTarget)
      .SetEase(engine::Ease::InBack)
      .OnComplete([sprite, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (sprite) engine::Destroy(sprite->gameObject(), 0.1f);
      });
}

}  // namespace Tunnelwick
