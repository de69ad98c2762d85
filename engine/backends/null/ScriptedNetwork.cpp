/*
 * Simulates a network from a script, without real sockets. Sockets and lookups queue operations
 * through Pending, and Poll steps each one against the clock until it completes, fails or passes
 * its deadline. Timers are checked after the operations in the same poll, and firing one cancels a
 * token, which can fail operations at once. Requests made here are recorded before their outcome
 * is decided, so failed ones show up too.
 */
#include "ScriptedNetwork.h"

#include <limits>
#include <stop_token>
#include <variant>

#include "ScriptedCancellationTimer.h"
#include "ScriptedUdpSocket.h"
#include "engine/net/OperationCanceledError.h"
#include "engine/timing/Time.h"

namespace engine {

// One queued request with its result type erased: step and fail both hold the typed completion, so
// operations of different types share one list.
struct ScriptedNetwork::Operation {
  std::string what;
  const void* socket = nullptr;  // the socket it belongs to, or none
  // Infinity means no deadline, as no clock value reaches it.
  double deadline = std::numeric_limits<double>::infinity();
  // Returns true once it has settled the completion, and false to be asked again at the next poll.
  std::function<bool(double now)> step;
  std::function<void(std::exception_ptr)> fail;
  bool finished = false;

  // The flag is set before the callback runs, so a cancellation, a timeout and a closed socket
  // cannot each report their own error; the first one counts.
  void Fail(std::exception_ptr error) {
    if (finished) return;
    finished = true;
    fail(std::move(error));
  }
};

struct ScriptedNetwork::Timer {
  double due;
  std::weak_ptr<CancellationTokenSource> source;
};

// The clock starts from a fixed UTC time rather than the machine's, so runs are repeatable.
ScriptedNetwork::ScriptedNetwork() : _utcNow(2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc) {}
ScriptedNetwork::~ScriptedNetwork() = default;

double ScriptedNetwork::Clock() { return Time::realtimeSinceStartup(); }

// Queues an operation and waits for it. The stop callback lives in this coroutine's frame, so it
// is unregistered when the wait ends; the operation itself is also held by the list until a poll
// removes it.
template <typename T>
Task<T> ScriptedNetwork::Pending(std::string what, const void* socket, UdpSocket::Deadline deadline,
                                 CancellationToken token, std::function<bool(NetCompletion<T>&, double now)> step) {
  if (token.IsCancellationRequested()) throw OperationCanceledError(what);
  auto completion = std::make_shared<NetCompletion<T>>(engine());
  auto op = std::make_shared<Operation>();
  op->what = what;
  op->socket = socket;
  // Turns the relative limit into a point on the clock: 250 ms asked for at 3.0 s gives 3.25. Zero
  // or less leaves it infinite.
  if (deadline > UdpSocket::Deadline::zero()) op->deadline = Clock() + static_cast<double>(deadline.count()) / 1000.0;
  op->step = [completion, step = std::move(step)](double now) { return step(*completion, now); };
  op->fail = [completion](std::exception_ptr error) { completion->Fail(std::move(error)); };
  _operations.push_back(op);
  std::stop_callback onCancel(token.stopToken(),
                              [op] { op->Fail(std::make_exception_ptr(OperationCanceledError(op->what))); });
  auto outcome = completion->Wait();
  T result = co_await outcome;
  co_return result;
}

// The template's body is in this source file, so each result type used from another one has to be
// instantiated here. std::monostate serves operations that have no value to return.
template Task<std::monostate> ScriptedNetwork::Pending(std::string, const void*, UdpSocket::Deadline, CancellationToken,
                                                       std::function<bool(NetCompletion<std::monostate>&, double)>);
template Task<std::size_t> ScriptedNetwork::Pending(std::string, const void*, UdpSocket::Deadline, CancellationToken,
                                                    std::function<bool(NetCompletion<std::size_t>&, double)>);
template Task<std::vector<IpAddress>> ScriptedNetwork::Pending(
    std::string, const void*, UdpSocket::Deadline, CancellationToken,
    std::function<bool(NetCompletion<std::vector<IpAddress>>&, double)>);

Task<std::vector<IpAddress>> ScriptedNetwork::GetHostAddressesAsync(std::string host, CancellationToken token) {
  Record("lookup " + host);
  std::optional<std::vector<IpAddress>> answer;
  // Copied when the lookup starts, so later changes to the script do not alter its answer. An
  // unknown host stays empty and fails only when the delay is over.
  if (auto it = _hosts.find(host); it != _hosts.end()) answer = it->second;
  const double due = Clock() + _lookupDelaySeconds;
  std::function<bool(NetCompletion<std::vector<IpAddress>>&, double)> step =
      [answer, host, due](NetCompletion<std::vector<IpAddress>>& done, double now) {
        if (now < due) return false;
        if (answer) done.Succeed(*answer);
        else
          done.Fail(
              std::make_exception_ptr(SocketError(SocketErrorCode::HostNotFound, "lookup of " + host, "unknown host")));
        return true;
      };
  // No socket and no deadline: closing a socket does not touch a lookup, and only its delay or the
  // token ends it.
  Task<std::vector<IpAddress>> lookup = Pending<std::vector<IpAddress>>(
      "lookup of " + host, nullptr, UdpSocket::Deadline::zero(), std::move(token), std::move(step));
  std::vector<IpAddress> addresses = co_await lookup;
  co_return addresses;
}

std::shared_ptr<UdpSocket> ScriptedNetwork::CreateUdpSocket(AddressFamily family) {
  Record(family == AddressFamily::InterNetwork ? "socket InterNetwork" : "socket InterNetworkV6");
  // Thrown before the count goes up, since no socket will exist to report its closing.
  if (_socketCreationError) throw SocketError(*_socketCreationError, "open a UDP socket", "scripted failure");
  ++_openSockets;
  return std::make_shared<ScriptedUdpSocket>(*this, family);
}

std::unique_ptr<CancellationTimer> ScriptedNetwork::StartCancellationTimer(std::chrono::milliseconds after) {
  Record("timer " + std::to_string(after.count()) + " ms");
  auto timer = std::make_unique<ScriptedCancellationTimer>();
  // Holds the token source weakly, so destroying the returned timer disarms it.
  _timers.push_back({Clock() + static_cast<double>(after.count()) / 1000.0, timer->Source()});
  return timer;
}

const ScriptedNetwork::Peer& ScriptedNetwork::PeerFor(const IpEndPoint& peer) const {
  // An address without a script gets this default peer, which is static so that the returned
  // reference stays valid.
  static const Peer kSilent;
  auto it = _peers.find(peer.ToString());
  return it == _peers.end() ? kSilent : it->second;
}

// Fails the socket's waiting operations right away instead of at the next poll. They stay in the
// list, marked finished, until Poll sweeps them out.
void ScriptedNetwork::SocketClosed(const void* socket) {
  --_openSockets;
  for (auto& op : _operations)
    if (op->socket == socket)
      op->Fail(
          std::make_exception_ptr(SocketError(SocketErrorCode::OperationAborted, op->what, "the socket was closed")));
}

void ScriptedNetwork::Poll() {
  const double now = Clock();
  // Over a copy, so that nothing a step sets off can disturb the walk.
  auto operations = _operations;
  for (auto& op : operations) {
    if (op->finished) continue;
    // The step goes before the deadline check, so an answer wins when both are due: with an answer
    // due at 0.4 s, a deadline at 0.5 s and the next poll at 0.6 s, the operation succeeds.
    if (op->step(now)) {
      op->finished = true;
    } else if (now >= op->deadline) {
      op->Fail(std::make_exception_ptr(
          SocketError(SocketErrorCode::TimedOut, op->what, "no completion within the deadline")));
    }
  }
  std::erase_if(_operations, [](const auto& op) { return op->finished; });
  // Firing cancels tokens, whose callbacks fail operations at once.
  auto timers = std::move(_timers);
  // Emptied before the walk, so timers started by a cancellation are added here and kept alongside
  // those not yet due.
  _timers.clear();
  for (auto& timer : timers) {
    auto source = timer.source.lock();
    if (!source) continue;
    if (now >= timer.due) source->Cancel();
    else _timers.push_back(timer);
  }
  // A second sweep, for operations that the timers' cancellations have just failed.
  std::erase_if(_operations, [](const auto& op) { return op->finished; });
}

}  // namespace engine
