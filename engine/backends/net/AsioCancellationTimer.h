#pragma once
// A cancellation timer of AsioNetwork: an asio::steady_timer that cancels the token when it
// expires; destroying it first cancels the wait instead.
#include <asio.hpp>

#include <chrono>
#include <memory>

#include "engine/net/CancellationTimer.h"

namespace engine {

class AsioCancellationTimer final : public CancellationTimer {
 public:
  AsioCancellationTimer(std::shared_ptr<asio::io_context> io, std::chrono::milliseconds after);
  ~AsioCancellationTimer() override;

 private:
  std::shared_ptr<asio::io_context> _io;  // before the timer, which must go first
  asio::steady_timer _timer;
};

}  // namespace engine
