#pragma once
// Folds the key-value store's journal back into its file at the moments a short stall does no
// harm: after each scene load and when the engine goes down. Installed by whoever assembles the
// engine; it checkpoints the store installed in Services at that moment, if any.
#include "engine/EngineSystem.h"

namespace engine {

class StoreCheckpoints final : public EngineSystem {
 public:
  bool StepsIn(Phase) const override { return false; }
  void Step(Phase) override {}
  void OnSceneLoaded(Scene& scene) override;
  void OnShutdown() override;
};

}  // namespace engine
