#pragma once
// Headless Network for tests: a scripted world of host names, peers and a device clock, with a
// journal of every call. Time is the engine's real-time clock (in a headless engine, the sum of
// the frames), so deadlines and timers fall on known frames.
//
// Everything completes in the poll at the start of a later frame, never inside the call: a
// lookup, connect or send in the next frame's poll, a receive in the first poll that finds an
// answer arrived (a lookup, one whose delay has passed). Deadlines expire in the first poll at or after them; timers
// fire after that. A peer nobody scripted takes connects and datagrams and never answers.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetCompletion.h"
#include "engine/net/Network.h"
#include "engine/net/SocketError.h"

namespace engine {

class ScriptedNetwork final : public Network {
 public:
  // What one peer does.
  struct Peer {
    std::optional<SocketErrorCode> connectError;
    // The connect never completes: only its deadline or its token ends it.
    bool connectHangs = false;
    std::optional<SocketErrorCode> sendError;
    // A receive fails so, once something has been sent (as an ICMP refusal would arrive).
    std::optional<SocketErrorCode> receiveError;
    // The datagram answered to each one sent; none (or no function) is no answer.
    std::function<std::optional<std::vector<std::byte>>(std::span<const std::byte> request)> answer;
    // Real time between a send and the arrival of its answer.
    double replyDelaySeconds = 0.0;
  };
  struct Datagram {
    IpEndPoint peer;
    std::vector<std::byte> bytes;
  };

  // Reachable through the local network; the device clock stands at 2000-01-01 00:00:00 UTC.
  ScriptedNetwork();
  ~ScriptedNetwork() override;

  void SetReachability(NetworkReachability reachability) { _reachability = reachability; }
  // The device clock reads this until it is set again.
  void SetUtcNow(DateTime utc) { _utcNow = utc; }
  // A name not set fails to resolve (HostNotFound); an empty list is an answer without address.
  void SetHost(const std::string& name, std::vector<IpAddress> addresses) { _hosts[name] = std::move(addresses); }
  void RemoveHost(const std::string& name) { _hosts.erase(name); }
  // Real time from a lookup to its answer, from now on (infinity: the resolver never answers);
  // 0 answers in the next poll.
  void SetLookupDelay(double seconds) { _lookupDelaySeconds = seconds; }
  void SetPeer(const IpEndPoint& peer, Peer script) { _peers[peer.ToString()] = std::move(script); }
  // Sockets asked for from now on fail so (none: they open).
  void SetSocketCreationError(std::optional<SocketErrorCode> code) { _socketCreationError = code; }

  // "lookup time.test", "socket InterNetwork", "timer 9000 ms", "connect 10.0.0.1:123",
  // "send 48 bytes within 3000 ms", "receive 48 bytes within 3000 ms", "close"; a deadline of
  // zero reads without the "within" part.
  const std::vector<std::string>& calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }
  // Every datagram a send delivered, in order.
  const std::vector<Datagram>& sent() const { return _sent; }
  int openSockets() const { return _openSockets; }

  NetworkReachability internetReachability() const override { return _reachability; }
  Task<std::vector<IpAddress>> GetHostAddressesAsync(std::string host, CancellationToken token) override;
  std::shared_ptr<UdpSocket> CreateUdpSocket(AddressFamily family) override;
  std::unique_ptr<CancellationTimer> StartCancellationTimer(std::chrono::milliseconds after) override;
  DateTime UtcNow() const override { return _utcNow; }

 protected:
  void Poll() override;

 private:
  friend class ScriptedUdpSocket;
  struct Operation;
  struct Timer;

  // An operation that `step` completes at a later poll (true once it has); the deadline and the
  // token fail it first when they come first.
  template <typename T>
  Task<T> Pending(std::string what, const void* socket, UdpSocket::Deadline deadline, CancellationToken token,
                  std::function<bool(NetCompletion<T>&, double now)> step);
  void Record(std::string call) { _calls.push_back(std::move(call)); }
  const Peer& PeerFor(const IpEndPoint& peer) const;
  void Delivered(Datagram datagram) { _sent.push_back(std::move(datagram)); }
  void SocketClosed(const void* socket);
  static double Clock();

  NetworkReachability _reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  DateTime _utcNow;
  std::map<std::string, std::vector<IpAddress>> _hosts;
  double _lookupDelaySeconds = 0.0;
  std::map<std::string, Peer> _peers;
  std::optional<SocketErrorCode> _socketCreationError;
  std::vector<std::string> _calls;
  std::vector<Datagram> _sent;
  int _openSockets = 0;
  std::vector<std::shared_ptr<Operation>> _operations;
  std::vector<Timer> _timers;
};

}  // namespace engine
