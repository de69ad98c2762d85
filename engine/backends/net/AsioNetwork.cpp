/*
 * Implements the engine's network on a shared io_context that the engine polls. Sockets, timers
 * and lookups start work on that context, and their handlers run inside Poll, on the thread that
 * calls it. Injected options are asked first for reachability, time and lookups; the platform
 * answers where none was given. Lookups hand their result to the waiting coroutine through a
 * NetCompletion shared by the resolver's handler and the token's callback.
 */
#include "AsioNetwork.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <asio.hpp>

#include <stop_token>

#include "AsioCancellationTimer.h"
#include "AsioErrors.h"
#include "AsioUdpSocket.h"
#include "engine/net/NetCompletion.h"
#include "engine/net/OperationCanceledError.h"
#include "engine/net/SocketError.h"

namespace engine {
namespace {

// The text form is what AsioUdpSocket::ConnectAsync later parses back with make_address.
IpAddress ToIpAddress(const asio::ip::address& address) {
  return {address.is_v4() ? AddressFamily::InterNetwork : AddressFamily::InterNetworkV6, address.to_string()};
}

// Some interface other than loopback is up, running and has an IP address.
NetworkReachability InterfacesReachability() {
  // getifaddrs lists one entry per address, so an interface can appear several times, and
  // link-layer entries appear too. A failure to list counts as not reachable.
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool found = false;
  // Stops through the condition rather than a return, so that the list is freed on every path.
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // ifa_addr may be null for an interface without an address, so it is tested before the family
    // is read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
      continue;
    found = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  ::freeifaddrs(list);
  return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace

// Member order matters: work is made from *io, so io has to be declared before it.
struct AsioNetwork::Impl {
  explicit Impl(Options o) : options(std::move(o)) {}
  Options options;
  // Shared with every socket and timer, so that none outlives it.
  std::shared_ptr<asio::io_context> io = std::make_shared<asio::io_context>();
  // An io_context that runs out of work stops, and a stopped one polls nothing until restarted.
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(*io);
};

AsioNetwork::AsioNetwork() : AsioNetwork(Options{}) {}
AsioNetwork::AsioNetwork(Options options) : _impl(std::make_unique<Impl>(std::move(options))) {}
// Dropping the guard lets the context run out of work. The context itself lives on while a socket
// or timer still shares it.
AsioNetwork::~AsioNetwork() { _impl->work.reset(); }

// Runs the handlers that are ready and returns without waiting, so a frame is not held up by a
// pending operation.
void AsioNetwork::Poll() { _impl->io->poll(); }

NetworkReachability AsioNetwork::internetReachability() const {
  // An empty std::function tests false, which leads to the platform's own answer.
  if (_impl->options.reachability) return _impl->options.reachability();
  return InterfacesReachability();
}

DateTime AsioNetwork::UtcNow() const {
  if (_impl->options.utcClock) return _impl->options.utcClock();
  return DateTime::FromSystemTime(std::chrono::system_clock::now());
}

// Tries the cheapest answer first: a canceled token, then the injected resolver, then an address
// literal, and only then a real lookup. The injected resolver thus sees address literals as well,
// and its exceptions pass through to the awaiting caller.
Task<std::vector<IpAddress>> AsioNetwork::GetHostAddressesAsync(std::string host, CancellationToken token) {
  if (token.IsCancellationRequested()) throw OperationCanceledError("lookup of " + host);
  if (_impl->options.resolver) co_return _impl->options.resolver(host);
  // The error_code overload reports a host name by code instead of throwing; here a parse failure
  // just means that a lookup is needed.
  asio::error_code notAnAddress;
  asio::ip::address literal = asio::ip::make_address(host, notAnAddress);
  if (!notAnAddress) co_return std::vector<IpAddress>{ToIpAddress(literal)};

  auto completion = std::make_shared<NetCompletion<std::vector<IpAddress>>>(engine());
  // Shared with the handler below, because destroying a resolver cancels its pending lookup; this
  // way it lasts until the answer arrives even if this coroutine is gone.
  auto resolver = std::make_shared<asio::ip::udp::resolver>(*_impl->io);
  // The waiter is failed at once: a getaddrinfo already running on Asio's thread cannot be
  // stopped, and its answer finds the completion done.
  std::stop_callback onCancel(token.stopToken(), [completion, resolver, host] {
    // Failing first gives the waiter its cancellation error. The aborted lookup still calls its
    // handler in a later poll, where its own Fail comes too late to matter.
    completion->Fail(std::make_exception_ptr(OperationCanceledError("lookup of " + host)));
    resolver->cancel();
  });
  // The empty service name asks for no port; only the addresses of the results are used.
  resolver->async_resolve(host, "",
                          [resolver, completion, host](const asio::error_code& error,
                                                       const asio::ip::udp::resolver::results_type& results) {
                            if (error) {
                              completion->Fail(std::make_exception_ptr(SocketError(
                                  ToSocketErrorCode(error), "lookup of " + host, error.message(), error.value())));
                              return;
                            }
                            std::vector<IpAddress> addresses;
                            for (const auto& entry : results)
                              addresses.push_back(ToIpAddress(entry.endpoint().address()));
                            completion->Succeed(std::move(addresses));
                          });
  auto answer = completion->Wait();
  std::vector<IpAddress> addresses = co_await answer;
  co_return addresses;
}

std::shared_ptr<UdpSocket> AsioNetwork::CreateUdpSocket(AddressFamily family) {
  // The socket shares the context but holds the engine by reference, so the engine has to outlive
  // it.
  return std::make_shared<AsioUdpSocket>(_impl->io, engine(), family, _impl->options.portOverride);
}

std::unique_ptr<CancellationTimer> AsioNetwork::StartCancellationTimer(std::chrono::milliseconds after) {
  return std::make_unique<AsioCancellationTimer>(_impl->io, after);
}

}  // namespace engine
