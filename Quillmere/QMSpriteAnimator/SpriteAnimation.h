#pragma once
// One frame list of a SpriteAnimator: the frames in order, and the name of the animator
// controller's trigger fired when they run out (empty: none). Set in the scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/render/Sprite.h"

namespace Quillmere::QMHelpers::Component {

class SpriteAnimation {
 public:
  using SpritePtr = std::shared_ptr<const engine::Sprite>;

  SpriteAnimation() = default;
  explicit SpriteAnimation(std::vector<SpritePtr> frames, std::string triggerOnEnd = {})
      : sprites(std::move(frames)), _triggerOnEnd(std::move(triggerOnEnd)) {}

  // The frames, in order.
  std::vector<SpritePtr> sprites;

  const std::string& TriggerOnEnd() const { return _triggerOnEnd; }
  int Length() const { return static_cast<int>(sprites.size()); }
  // A frame; the index must lie in 0..Length() - 1.
  SpritePtr& operator[](int index) {
    ENGINE_ASSERT(index >= 0 && index < Length(), "a frame index outside the sprite animation");
    return sprites[static_cast<std::size_t>(index)];
  }
  const SpritePtr& operator[](int index) const { return const_cast<SpriteAnimation&>(*this)[index]; }

 private:
  std::string _triggerOnEnd;
};

}  // namespace Quillmere::QMHelpers::Component
