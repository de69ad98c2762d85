/*
 * Runs UDP operations on an asio socket and turns their handlers into awaitable tasks. Connect,
 * send and receive each wrap their Asio call in a Starter and pass it to Run, which adds the
 * deadline, the token and the translation of errors. Each operation's state is held by its
 * handlers through shared pointers, so it survives both the coroutine and the socket object.
 * Handlers run when the io_context is polled, and the flags in PendingOperation need no lock
 * because everything stays on that one thread.
 */
#include "AsioUdpSocket.h"

#include <algorithm>
#include <stop_token>
#include <utility>
#include <vector>

#include "AsioErrors.h"
#include "engine/net/NetCompletion.h"
#include "engine/net/OperationCanceledError.h"
#include "engine/net/SocketError.h"

namespace engine {
namespace {

// One pending operation: its deadline and the signal that cancels it alone. Shared by the
// operation's handler, the timer's handler and the token's callback; whichever comes first wins.
struct PendingOperation {
  // The timer is armed only when Run is given a deadline above zero.
  explicit PendingOperation(asio::io_context& io) : timer(io) {}
  asio::steady_timer timer;
  // Has to outlive the operation bound to its slot, which holds because the operation's handler
  // owns this struct.
  asio::cancellation_signal signal;
  // Set once the operation's handler has run; after that the timer and the token leave it alone.
  bool finished = false;
  // Asio reports a timeout, a cancellation and a closed socket alike as operation_aborted. This
  // flag and the next tell the handler which it was.
  bool timedOut = false;
  bool canceled = false;
};

}  // namespace

AsioUdpSocket::AsioUdpSocket(std::shared_ptr<asio::io_context> io, Engine& engine, AddressFamily family,
                             std::optional<std::uint16_t> portOverride)
    : _io(std::move(io)), _engine(engine), _family(family), _portOverride(portOverride), _socket(*_io) {
  asio::error_code error;
  _socket.open(family == AddressFamily::InterNetwork ? asio::ip::udp::v4() : asio::ip::udp::v6(), error);
  if (error) throw SocketError(ToSocketErrorCode(error), "open a UDP socket", error.message(), error.value());
}

AsioUdpSocket::~AsioUdpSocket() { Close(); }

// Pending operations end with operation_aborted and neither flag set, so their waiters get
// SocketErrorCode::OperationAborted. Closing again does nothing, which lets the destructor call
// this after an explicit Close.
void AsioUdpSocket::Close() {
  asio::error_code ignored;
  _socket.close(ignored);
}

// Starts one operation and waits for its outcome. The operation is started before the timer and
// the token are hooked up, because a signal emitted before the slot has a handler would be lost.
// Asio does not call the handler from inside the starting call, so it cannot run before the setup
// below is complete.
Task<std::size_t> AsioUdpSocket::Run(std::string what, Deadline deadline, CancellationToken token, Starter start) {
  if (token.IsCancellationRequested()) throw OperationCanceledError(what);
  if (!_socket.is_open()) throw SocketError(SocketErrorCode::OperationAborted, what, "the socket is closed");
  auto op = std::make_shared<PendingOperation>(*_io);
  auto completion = std::make_shared<NetCompletion<std::size_t>>(_engine);
  start(op->signal.slot(), [op, completion, what, deadline](const asio::error_code& error, std::size_t bytes) {
    op->finished = true;
    // Ends the wait early. If the timer had already expired and its handler is queued, that
    // handler still arrives without an error, and finished stops it.
    op->timer.cancel();
    // Success is tested before the flags: an operation that completed just before the signal
    // reached it keeps its result, even when timedOut or canceled is set.
    if (!error) {
      completion->Succeed(bytes);
    } else if (error == asio::error::operation_aborted && op->timedOut) {
      completion->Fail(std::make_exception_ptr(SocketError(
          SocketErrorCode::TimedOut, what, "no completion within " + std::to_string(deadline.count()) + " ms")));
    } else if (error == asio::error::operation_aborted && op->canceled) {
      completion->Fail(std::make_exception_ptr(OperationCanceledError(what)));
    } else {
      // Real network errors land here, and so does the abort caused by Close.
      completion->Fail(
          std::make_exception_ptr(SocketError(ToSocketErrorCode(error), what, error.message(), error.value())));
    }
  });
  // A deadline of zero or less means no limit: the operation then ends only by itself, by the
  // token or by Close.
  if (deadline > Deadline::zero()) {
    op->timer.expires_after(deadline);
    op->timer.async_wait([op](const asio::error_code& error) {
      if (error || op->finished) return;
      op->timedOut = true;
      op->signal.emit(asio::cancellation_type::all);
    });
  }
  // Runs on the thread that cancels the token: the main thread, as everything here.
  std::stop_callback onCancel(token.stopToken(), [op] {
    // An operation that has already timed out keeps that outcome, although its handler has not run
    // yet.
    if (op->finished || op->timedOut) return;
    op->canceled = true;
    op->signal.emit(asio::cancellation_type::all);
  });
  // From here on nothing touches this object: the socket may be gone when the operation ends.
  auto result = completion->Wait();
  std::size_t bytes = co_await result;
  co_return bytes;
}

// Connecting a UDP socket only fixes the peer and sends nothing, so success does not show that
// anyone is listening there.
Task<> AsioUdpSocket::ConnectAsync(IpEndPoint peer, Deadline deadline, CancellationToken token) {
  // Replaced before the text is built, so error messages name the port really used.
  if (_portOverride) peer.port = *_portOverride;
  _peer = peer.ToString();
  asio::error_code parseError;
  asio::ip::address address = asio::ip::make_address(peer.address.text, parseError);
  if (parseError)
    throw SocketError(SocketErrorCode::Other, "connect to " + _peer, "not an address: " + parseError.message());
  asio::ip::udp::endpoint endpoint(address, peer.port);
  // Capturing this is fine because Run calls the starter before it first suspends on the result. A
  // connect has no byte count, so the handler is given 0.
  Starter start = [this, endpoint](asio::cancellation_slot slot, Handler handler) {
    _socket.async_connect(
        endpoint, asio::bind_cancellation_slot(slot, [handler](const asio::error_code& error) { handler(error, 0); }));
  };
  // Named, not a temporary of the co_await: GCC 12 mishandles temporaries there.
  Task<std::size_t> connect = Run("connect to " + _peer, deadline, std::move(token), std::move(start));
  co_await connect;
}

Task<std::size_t> AsioUdpSocket::SendAsync(std::span<const std::byte> datagram, Deadline deadline,
                                           CancellationToken token) {
  // Asio reads the bytes until the send completes, by which time the caller's span may be gone.
  // The handler holds the copy for that long.
  auto bytes = std::make_shared<std::vector<std::byte>>(datagram.begin(), datagram.end());
  Starter start = [this, bytes](asio::cancellation_slot slot, Handler handler) {
    _socket.async_send(asio::buffer(*bytes),
                       asio::bind_cancellation_slot(slot, [handler, bytes](const asio::error_code& error,
                                                                           std::size_t n) { handler(error, n); }));
  };
  Task<std::size_t> send = Run("send to " + _peer, deadline, std::move(token), std::move(start));
  co_return co_await send;
}

Task<std::size_t> AsioUdpSocket::ReceiveAsync(std::span<std::byte> buffer, Deadline deadline, CancellationToken token) {
  // Received into a buffer of our own and copied once the caller resumes, so a caller whose
  // frame is freed mid-wait is never written into.
  auto received = std::make_shared<std::vector<std::byte>>(buffer.size());
  Starter start = [this, received](asio::cancellation_slot slot, Handler handler) {
    _socket.async_receive(
        asio::buffer(*received),
        asio::bind_cancellation_slot(
            slot, [handler, received](const asio::error_code& error, std::size_t bytes) { handler(error, bytes); }));
  };
  Task<std::size_t> receive = Run("receive from " + _peer, deadline, std::move(token), std::move(start));
  std::size_t n = co_await receive;
  // A datagram longer than the buffer is cut by the POSIX receive: with room for 512 bytes, one of
  // 600 gives n = 512 and the rest is lost.
  std::copy_n(received->begin(), std::min(n, buffer.size()), buffer.begin());
  co_return n;
}

}  // namespace engine
