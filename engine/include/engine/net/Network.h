#pragma once
// The engine's networking system: internet reachability, host lookup, UDP sockets with deadlines,
// cancellation timers, and the device clock. Installed by whoever assembles the engine, a real
// backend (AsioNetwork) or the scripted one (ScriptedNetwork); components reach it through their
// engine, `gameObject()->engine().Get<Network>()`.
//
// No thread of ours and no lock: the system is polled once per frame at the start of the frame
// (Phase::Input). What completed since the last poll completes its operation there, and the
// awaiting code resumes on the main thread in the same frame's drain of the task queue.
// Operations still pending when the engine goes down never resume: their frames are freed with
// the engine's other waiting tasks.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/net/CancellationTimer.h"
#include "engine/net/DateTime.h"
#include "engine/net/IpAddress.h"
#include "engine/net/NetworkReachability.h"
#include "engine/net/UdpSocket.h"
#include "engine/timing/Task.h"

namespace engine {

class Network : public EngineSystem {
 public:
  bool StepsIn(Phase phase) const final { return phase == Phase::Input; }
  void Step(Phase phase) final {
    if (phase == Phase::Input) Poll();
  }

  virtual NetworkReachability internetReachability() const = 0;
  // The addresses of `host`, in the resolver's order; an address text is its own answer. A name
  // that does not resolve fails with SocketError HostNotFound; an answer may also be empty.
  // Cancelling the token fails a pending lookup with OperationCanceledError at once (also when it
  // is already cancelled at the call); the resolver's late answer is then dropped.
  virtual Task<std::vector<IpAddress>> GetHostAddressesAsync(std::string host, CancellationToken token) = 0;
  // An open socket of that family; SocketError when the platform refuses one.
  virtual std::shared_ptr<UdpSocket> CreateUdpSocket(AddressFamily family) = 0;
  virtual std::unique_ptr<CancellationTimer> StartCancellationTimer(std::chrono::milliseconds after) = 0;
  // The device clock.
  virtual DateTime UtcNow() const = 0;
  // The device clock in the device's time zone.
  DateTime Now() const { return UtcNow().ToLocalTime(); }

 protected:
  Network() = default;
  // Completes what finished since the last poll; never blocks.
  virtual void Poll() = 0;
};

}  // namespace engine
