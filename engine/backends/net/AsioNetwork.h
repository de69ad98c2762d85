#pragma once
// The real Network, on standalone Asio: UDP sockets whose deadlines are asio::steady_timers
// that cancel the pending operation, host lookup through Asio's resolver, and the system clock.
// Everything completes in the engine's once-per-frame poll of the io_context, on the main
// thread; only the resolver's getaddrinfo runs on Asio's own internal thread, and its answer
// arrives through the same poll. An address text is answered without a lookup.
//
// Reachability: reachable through the local network while some interface other than loopback is
// up and has an address; a phone's carrier network is not told apart.
//
// Options keep tests on loopback: an injected reachability, device clock and resolver, and a
// port that every connect goes to instead of the one asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Network.h"

namespace engine {

class AsioNetwork final : public Network {
 public:
  struct Options {
    std::function<NetworkReachability()> reachability;
    std::function<DateTime()> utcClock;
    // Answers in place of DNS; throws SocketError HostNotFound for a name it does not know.
    std::function<std::vector<IpAddress>(const std::string& host)> resolver;
    std::optional<std::uint16_t> portOverride;
  };

  AsioNetwork();
  explicit AsioNetwork(Options options);
  ~AsioNetwork() override;

  NetworkReachability internetReachability() const override;
  Task<std::vector<IpAddress>> GetHostAddressesAsync(std::string host, CancellationToken token) override;
  std::shared_ptr<UdpSocket> CreateUdpSocket(AddressFamily family) override;
  std::unique_ptr<CancellationTimer> StartCancellationTimer(std::chrono::milliseconds after) override;
  DateTime UtcNow() const override;

 protected:
  void Poll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
