/*
 * Joins address and port into one value that compares and prints.
 */
#pragma once
// An address and a UDP port.
#include <cstdint>
#include <string>

#include "engine/net/IpAddress.h"

namespace engine {

struct IpEndPoint {
  IpAddress address;
  std::uint16_t port = 0;

  // "127.0.0.1:123", "[::1]:123".
  std::string ToString() const {
    // Brackets keep IPv6 colons apart from the port's.
    std::string host = address.family == AddressFamily::InterNetworkV6 ? "[" + address.text + "]" : address.text;
    return host + ":" + std::to_string(port);
  }
  // Addresses compare as text, so "::1" and "0:0:0:0:0:0:0:1" differ.
  bool operator==(const IpEndPoint&) const = default;
};

}  // namespace engine
