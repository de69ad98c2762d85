#include "AsioCancellationTimer.h"

namespace engine {

AsioCancellationTimer::AsioCancellationTimer(std::shared_ptr<asio::io_context> io, std::chrono::milliseconds after)
    : _io(std::move(io)), _timer(*_io, after) {
  // The wait holds the source, not this object, which may be gone when it completes.
  _timer.async_wait([source = source()](const asio::error_code& error) {
    if (!error) source->Cancel();
  });
}

AsioCancellationTimer::~AsioCancellationTimer() { _timer.cancel(); }

}  // namespace engine
