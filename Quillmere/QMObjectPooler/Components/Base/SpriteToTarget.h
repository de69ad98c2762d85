#pragma once
// A pooled mover (ToTarget) that shows a sprite and may turn toward its target: with PointTarget
// its local x axis points at Target after every late-frame step while it is active, before Move()
// and after arrival too (in the arrival frame once it is already back in its pool).
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "Quillmere/QMObjectPooler/Components/Base/ToTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMObjectPooler::Components::Base {

template <typename T>
class SpriteToTarget : public ToTarget<T> {
 public:
  const engine::Ref<engine::SpriteRenderer>& SpriteView() const { return _spriteView; }
  bool PointTarget() const { return _pointTarget; }

 protected:
  SpriteToTarget() = default;

  // The template's values, set by the concrete mover.
  void SetSpriteView(engine::Ref<engine::SpriteRenderer> view) { _spriteView = std::move(view); }
  void SetPointTarget(bool value) { _pointTarget = value; }

  // Shows `sprite`, then ToTarget::Setup. SpriteView must be set.
  void Setup(engine::Vector3 position, engine::Vector3 target, std::shared_ptr<const engine::Sprite> sprite,
             std::function<void()> onTarget = {}) {
    _spriteView->SetSprite(std::move(sprite));
    ToTarget<T>::Setup(position, target, std::move(onTarget));
  }

  void LateUpdate() override {
    ToTarget<T>::LateUpdate();
    LookAtTarget();
  }

 private:
  void LookAtTarget() {
    if (!_pointTarget) return;
    engine::Vector3 at = this->transform()->position();
    engine::Vector3 target = this->Target();
    float degrees = std::atan2(target.y - at.y, target.x - at.x) * 57.29578f;
    this->transform()->SetRotation(degrees);
  }

  engine::Ref<engine::SpriteRenderer> _spriteView;
  bool _pointTarget = false;
};

}  // namespace Quillmere::QMObjectPooler::Components::Base
