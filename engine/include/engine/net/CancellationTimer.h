#pragma once
// A token that the Network system cancels once a time has passed (its clock: real time for a
// real backend, the engine's real-time clock for the scripted one). The timer stops when it goes;
// the token is then never cancelled by it.
#include <memory>

#include "engine/timing/CancellationTokenSource.h"

namespace engine {

class CancellationTimer {
 public:
  virtual ~CancellationTimer() = default;
  CancellationTimer(const CancellationTimer&) = delete;
  CancellationTimer& operator=(const CancellationTimer&) = delete;

  CancellationToken Token() const { return _source->Token(); }
  bool fired() const { return _source->IsCancellationRequested(); }

 protected:
  CancellationTimer() = default;
  // Shared with the backend's pending wait, which may outlive the timer object.
  const std::shared_ptr<CancellationTokenSource>& source() const { return _source; }

 private:
  std::shared_ptr<CancellationTokenSource> _source = std::make_shared<CancellationTokenSource>();
};

}  // namespace engine
