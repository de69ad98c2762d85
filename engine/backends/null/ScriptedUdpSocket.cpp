/*
 * Plays out a peer's script as a UDP socket whose operations finish in a later poll of the
 * network. Each operation writes its journal entry, throws if the socket is closed, copies its
 * peer's script and hands ScriptedNetwork::Pending a step that reports the result. The steps share
 * the socket's State: a connect sets the peer that sends and receives require, a send queues the
 * peer's answer in the inbox, and a receive takes it from there once its time has come.
 */
#include "ScriptedUdpSocket.h"

#include <algorithm>
#include <functional>
#include <variant>

#include "ScriptedNetwork.h"

namespace engine {
namespace {

std::string Within(UdpSocket::Deadline deadline) {
  return deadline > UdpSocket::Deadline::zero() ? " within " + std::to_string(deadline.count()) + " ms" : "";
}

std::exception_ptr Error(SocketErrorCode code, const std::string& what, const std::string& message) {
  return std::make_exception_ptr(SocketError(code, what, message));
}

}  // namespace

ScriptedUdpSocket::ScriptedUdpSocket(ScriptedNetwork& network, AddressFamily family)
    : _network(network), _state(std::make_shared<State>()) {
  _state->family = family;
}

// The network must still exist here if the socket is open, since closing writes to its journal.
ScriptedUdpSocket::~ScriptedUdpSocket() { Close(); }

// The open flag makes a second call do nothing, so an explicit Close followed by the destructor
// journals one "close". The state's address names the socket to the network, here as in Pending.
void ScriptedUdpSocket::Close() {
  if (!_state->open) return;
  _state->open = false;
  _network.Record("close");
  _network.SocketClosed(_state.get());
}

Task<> ScriptedUdpSocket::ConnectAsync(IpEndPoint peer, Deadline deadline, CancellationToken token) {
  _network.Record("connect " + peer.ToString() + Within(deadline));
  std::string what = "connect to " + peer.ToString();
  if (!_state->open) throw SocketError(SocketErrorCode::OperationAborted, what, "the socket is closed");
  // A copy, so a SetPeer made while the connect is pending does not change its outcome.
  ScriptedNetwork::Peer script = _network.PeerFor(peer);
  std::function<bool(NetCompletion<std::monostate>&, double)> step = [state = _state, peer, script, what](
                                                                         NetCompletion<std::monostate>& done, double) {
    // Compares only whether each side is InterNetwork; a mismatch comes before any scripted
    // result.
    bool sameFamily =
        (state->family == AddressFamily::InterNetwork) == (peer.address.family == AddressFamily::InterNetwork);
    if (!sameFamily) {
      done.Fail(
          Error(SocketErrorCode::AddressFamilyNotSupported, what, "the peer is not of the socket's address family"));
    } else if (script.connectError) {
      done.Fail(Error(*script.connectError, what, "scripted failure"));
    } else if (script.connectHangs) {
      return false;
    } else {
      // Set on success alone: after a failed first connect, sends and receives still throw "not
      // connected".
      state->peer = peer;
      done.Succeed({});
    }
    return true;
  };
  // Named, not a temporary of the co_await: GCC 12 mishandles temporaries there.
  Task<std::monostate> connect =
      _network.Pending<std::monostate>(what, _state.get(), deadline, std::move(token), std::move(step));
  co_await connect;
}

Task<std::size_t> ScriptedUdpSocket::SendAsync(std::span<const std::byte> datagram, Deadline deadline,
                                               CancellationToken token) {
  _network.Record("send " + std::to_string(datagram.size()) + " bytes" + Within(deadline));
  std::string what = "send to " + (_state->peer ? _state->peer->ToString() : std::string("no peer"));
  if (!_state->open) throw SocketError(SocketErrorCode::OperationAborted, what, "the socket is closed");
  if (!_state->peer) throw SocketError(SocketErrorCode::Other, what, "not connected");
  // Copied at the call because the step reads the bytes in a later poll.
  std::vector<std::byte> bytes(datagram.begin(), datagram.end());
  ScriptedNetwork::Peer script = _network.PeerFor(*_state->peer);
  ScriptedNetwork* network = &_network;
  std::function<bool(NetCompletion<std::size_t>&, double)> step = [state = _state, network, bytes, script, what](
                                                                      NetCompletion<std::size_t>& done, double now) {
    // A failed send delivers nothing and is not counted, so it does not set off the script's
    // receiveError.
    if (script.sendError) {
      done.Fail(Error(*script.sendError, what, "scripted failure"));
      return true;
    }
    network->Delivered({*state->peer, bytes});
    state->sends += 1;
    if (script.answer) {
      // Sent in a poll at 2.0 with a delay of 0.5, the answer can be received from 2.5 on.
      if (auto reply = script.answer(bytes))
        state->inbox.push_back({now + script.replyDelaySeconds, std::move(*reply)});
    }
    done.Succeed(bytes.size());
    return true;
  };
  Task<std::size_t> send =
      _network.Pending<std::size_t>(what, _state.get(), deadline, std::move(token), std::move(step));
  co_return co_await send;
}

Task<std::size_t> ScriptedUdpSocket::ReceiveAsync(std::span<std::byte> buffer, Deadline deadline,
                                                  CancellationToken token) {
  _network.Record("receive " + std::to_string(buffer.size()) + " bytes" + Within(deadline));
  std::string what = "receive from " + (_state->peer ? _state->peer->ToString() : std::string("no peer"));
  if (!_state->open) throw SocketError(SocketErrorCode::OperationAborted, what, "the socket is closed");
  if (!_state->peer) throw SocketError(SocketErrorCode::Other, what, "not connected");
  ScriptedNetwork::Peer script = _network.PeerFor(*_state->peer);
  // Copied into the caller's buffer only once the caller resumes, as the real backend does.
  auto received = std::make_shared<std::vector<std::byte>>();
  std::function<bool(NetCompletion<std::size_t>&, double)> step =
      [state = _state, script, what, received, size = buffer.size()](NetCompletion<std::size_t>& done, double now) {
        // Checked before the inbox, so the error wins even when an answer has arrived.
        if (script.receiveError && state->sends > 0) {
          done.Fail(Error(*script.receiveError, what, "scripted failure"));
          return true;
        }
        // Only the front is looked at: answers come out in the order of their sends, and a quick
        // one waits behind a slower one.
        if (state->inbox.empty() || state->inbox.front().time > now) return false;
        *received = std::move(state->inbox.front().bytes);
        state->inbox.pop_front();
        // An answer longer than the buffer loses its tail: 48 bytes into a buffer of 16 gives 16,
        // and the rest is gone with the popped entry.
        received->resize(std::min(received->size(), size));
        done.Succeed(received->size());
        return true;
      };
  Task<std::size_t> receive =
      _network.Pending<std::size_t>(what, _state.get(), deadline, std::move(token), std::move(step));
  std::size_t n = co_await receive;
  std::copy_n(received->begin(), std::min(n, buffer.size()), buffer.begin());
  co_return n;
}

}  // namespace engine
