#pragma once
// A UDP socket of AsioNetwork. Each operation runs under a deadline timer and the caller's
// token, which cancel it through its own cancellation slot, so only that operation ends. It
// keeps the io_context alive, so it may outlive the network that made it.
#include <asio.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/UdpSocket.h"

namespace engine {

class Engine;

class AsioUdpSocket final : public UdpSocket {
 public:
  // Throws SocketError when the platform gives no socket.
  AsioUdpSocket(std::shared_ptr<asio::io_context> io, Engine& engine, AddressFamily family,
                std::optional<std::uint16_t> portOverride);
  ~AsioUdpSocket() override;

  AddressFamily addressFamily() const override { return _family; }
  bool isOpen() const override { return _socket.is_open(); }
  Task<> ConnectAsync(IpEndPoint peer, Deadline deadline, CancellationToken token) override;
  Task<std::size_t> SendAsync(std::span<const std::byte> datagram, Deadline deadline, CancellationToken token) override;
  Task<std::size_t> ReceiveAsync(std::span<std::byte> buffer, Deadline deadline, CancellationToken token) override;
  void Close() override;

 private:
  using Handler = std::function<void(const asio::error_code&, std::size_t)>;
  using Starter = std::function<void(asio::cancellation_slot, Handler)>;
  Task<std::size_t> Run(std::string what, Deadline deadline, CancellationToken token, Starter start);

  std::shared_ptr<asio::io_context> _io;  // before the socket, which must go first
  Engine& _engine;
  AddressFamily _family;
  std::optional<std::uint16_t> _portOverride;
  asio::ip::udp::socket _socket;
  std::string _peer = "no peer";
};

}  // namespace engine
