#pragma once
// A tiny SNTP responder for tests: a UDP socket on 127.0.0.1 (a free port) that answers each
// 48-byte request with `reply`, or stays silent while `reply` is empty. Served by the test
// between frames, so it needs no thread.
//
// An `answer` script replaces `reply`: any number of datagrams for each request, some of them
// sent from a second socket of its own (another port), at most `sendsPerServe` a call so that
// a long burst does not overflow the receiver's queue.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace testing_support {

class LoopbackResponder {
 public:
  struct Outgoing {
    std::vector<std::byte> bytes;
    bool fromOtherSocket = false;
  };

  LoopbackResponder() : _fd(Bound(_port)), _otherFd(Bound(_otherPort)) {}
  ~LoopbackResponder() {
    ::close(_fd);
    ::close(_otherFd);
  }
  LoopbackResponder(const LoopbackResponder&) = delete;
  LoopbackResponder& operator=(const LoopbackResponder&) = delete;

  std::uint16_t port() const { return _port; }
  std::uint16_t otherPort() const { return _otherPort; }

  // Sends what is queued (up to `sendsPerServe`), then takes every datagram waiting and answers
  // the 48-byte ones.
  void Serve() {
    for (std::size_t sent = 0; sent < sendsPerServe && !_queue.empty(); ++sent) {
      Queued& q = _queue.front();
      ::sendto(q.fromOtherSocket ? _otherFd : _fd, q.bytes.data(), q.bytes.size(), 0,
               reinterpret_cast<sockaddr*>(&q.to), sizeof q.to);
      _queue.pop_front();
    }
    for (;;) {
      std::byte request[512];
      sockaddr_in from{};
      socklen_t length = sizeof from;
      ssize_t n = ::recvfrom(_fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n < 0) return;
      requests.emplace_back(request, request + n);
      if (n != 48) continue;
      if (answer) {
        for (Outgoing& out : answer(requests.back()))
          _queue.push_back({std::move(out.bytes), out.fromOtherSocket, from});
      } else if (!reply.empty()) {
        ::sendto(_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
      }
    }
  }

  std::vector<std::byte> reply;
  std::function<std::vector<Outgoing>(std::span<const std::byte> request)> answer;
  std::size_t sendsPerServe = std::numeric_limits<std::size_t>::max();
  std::vector<std::vector<std::byte>> requests;

 private:
  struct Queued {
    std::vector<std::byte> bytes;
    bool fromOtherSocket;
    sockaddr_in to;
  };

  static int Bound(std::uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) throw std::runtime_error("no UDP socket for the responder");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(fd);
      throw std::runtime_error("the responder cannot bind to 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
  }

  std::uint16_t _port = 0, _otherPort = 0;
  int _fd = -1, _otherFd = -1;
  std::deque<Queued> _queue;
};

// A port on 127.0.0.1 that nothing listens on: bound, read and given back.
inline std::uint16_t ClosedLoopbackPort() {
  LoopbackResponder probe;
  return probe.port();
}

}  // namespace testing_support
