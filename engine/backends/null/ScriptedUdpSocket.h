#pragma once
// A socket of ScriptedNetwork: its peer's script decides what each operation does.
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/net/UdpSocket.h"

namespace engine {

class ScriptedNetwork;

class ScriptedUdpSocket final : public UdpSocket {
 public:
  ScriptedUdpSocket(ScriptedNetwork& network, AddressFamily family);
  ~ScriptedUdpSocket() override;

  AddressFamily addressFamily() const override { return _state->family; }
  bool isOpen() const override { return _state->open; }
  Task<> ConnectAsync(IpEndPoint peer, Deadline deadline, CancellationToken token) override;
  Task<std::size_t> SendAsync(std::span<const std::byte> datagram, Deadline deadline, CancellationToken token) override;
  Task<std::size_t> ReceiveAsync(std::span<std::byte> buffer, Deadline deadline, CancellationToken token) override;
  void Close() override;

 private:
  struct Arrival {
    double time;
    std::vector<std::byte> bytes;
  };
  // Shared with the pending operations, which may outlive this object.
  struct State {
    AddressFamily family = AddressFamily::InterNetwork;
    bool open = true;
    std::optional<IpEndPoint> peer;
    int sends = 0;
    std::deque<Arrival> inbox;
  };

  ScriptedNetwork& _network;
  std::shared_ptr<State> _state;
};

}  // namespace engine
