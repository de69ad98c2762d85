#pragma once
// An IP address as the backends exchange it: its family and its text ("127.0.0.1", "::1").
#include <string>

namespace engine {

enum class AddressFamily { InterNetwork, InterNetworkV6 };

struct IpAddress {
  AddressFamily family = AddressFamily::InterNetwork;
  std::string text;

  static IpAddress Loopback() { return {AddressFamily::InterNetwork, "127.0.0.1"}; }
  bool operator==(const IpAddress&) const = default;
};

}  // namespace engine
