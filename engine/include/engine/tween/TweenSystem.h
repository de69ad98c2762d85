#pragma once
// The engine system that steps the tweens (tween/Tween.h) in the animation phase, by the frame's
// game time. It has no platform side: the same code runs in a window and headless.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

namespace detail {
struct TweenState;
}  // namespace detail

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  bool StepsIn(Phase phase) const override { return phase == Phase::Animation; }
  void Step(Phase phase) override;
  void OnShutdown() override;

  // Tweens not yet finished or killed.
  std::size_t activeCount() const;

  // Tween::LocalMove calls it; the tween takes its first step in the next animation phase.
  void Add(std::shared_ptr<detail::TweenState> tween);

 private:
  std::vector<std::shared_ptr<detail::TweenState>> _tweens;
};

}  // namespace engine
