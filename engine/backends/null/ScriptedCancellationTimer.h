#pragma once
// A cancellation timer of ScriptedNetwork, which fires it from its poll.
#include <memory>

#include "engine/net/CancellationTimer.h"

namespace engine {

class ScriptedCancellationTimer final : public CancellationTimer {
 public:
  // The network keeps only a weak hold, so a timer that goes first never fires.
  std::weak_ptr<CancellationTokenSource> Source() const { return source(); }
};

}  // namespace engine
