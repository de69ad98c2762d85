#pragma once
// A UDP socket of the engine's Network system: asynchronous connect, send and receive, each
// completed by the system's once-per-frame poll and resumed on the main thread in that frame's
// drain of the task queue.
//
// Each operation takes a deadline: when it passes first, the pending operation is cancelled and
// fails with SocketError TimedOut (zero: no deadline). Each also takes a cancellation token:
// cancelling it cancels the pending operation, which fails with OperationCanceledError (also when
// the token is already cancelled at the call). Other failures are SocketErrors. One operation of
// each kind at a time.
//
// The socket is closed when it goes, or by Close(); an operation pending then fails with
// SocketError OperationAborted.
#include <chrono>
#include <cstddef>
#include <span>

#include "engine/net/IpAddress.h"
#include "engine/net/IpEndPoint.h"
#include "engine/timing/CancellationTokenSource.h"
#include "engine/timing/Task.h"

namespace engine {

class UdpSocket {
 public:
  using Deadline = std::chrono::milliseconds;

  virtual ~UdpSocket() = default;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  virtual AddressFamily addressFamily() const = 0;
  virtual bool isOpen() const = 0;

  // Fixes the peer: sends go to it, and datagrams from other senders are not received. A peer of
  // the other address family fails with AddressFamilyNotSupported.
  virtual Task<> ConnectAsync(IpEndPoint peer, Deadline deadline, CancellationToken token) = 0;
  // One datagram to the connected peer (copied at the call); the result is the bytes sent.
  virtual Task<std::size_t> SendAsync(std::span<const std::byte> datagram, Deadline deadline,
                                      CancellationToken token) = 0;
  // One datagram from the connected peer into `buffer`, which must stay valid until the task
  // completes; the result is the bytes written. A longer datagram is cut to the buffer's size,
  // and a shorter one leaves the rest of the buffer as it was.
  virtual Task<std::size_t> ReceiveAsync(std::span<std::byte> buffer, Deadline deadline, CancellationToken token) = 0;
  virtual void Close() = 0;

 protected:
  UdpSocket() = default;
};

}  // namespace engine
