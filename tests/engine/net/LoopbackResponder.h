#pragma once
// A tiny SNTP responder for tests: a UDP socket on 127.0.0.1 (a free port) that answers each
// 48-byte request with `reply`, or stays silent while `reply` is empty. Served by the test
// between frames, so it needs no thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace testing_support {

class LoopbackResponder {
 public:
  LoopbackResponder() {
    _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (_fd < 0) throw std::runtime_error("no UDP socket for the responder");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("the responder cannot bind to 127.0.0.1");
    _port = ntohs(address.sin_port);
  }
  ~LoopbackResponder() { ::close(_fd); }
  LoopbackResponder(const LoopbackResponder&) = delete;
  LoopbackResponder& operator=(const LoopbackResponder&) = delete;

  std::uint16_t port() const { return _port; }

  // Takes every datagram waiting and answers the 48-byte ones.
  void Serve() {
    for (;;) {
      std::byte request[512];
      sockaddr_in from{};
      socklen_t length = sizeof from;
      ssize_t n = ::recvfrom(_fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n < 0) return;
      requests.emplace_back(request, request + n);
      if (n == 48 && !reply.empty())
        ::sendto(_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
  }

  std::vector<std::byte> reply;
  std::vector<std::vector<std::byte>> requests;

 private:
  int _fd = -1;
  std::uint16_t _port = 0;
};

// A port on 127.0.0.1 that nothing listens on: bound, read and given back.
inline std::uint16_t ClosedLoopbackPort() {
  LoopbackResponder probe;
  return probe.port();
}

}  // namespace testing_support
