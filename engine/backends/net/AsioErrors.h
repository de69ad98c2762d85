/*
 * Translates Asio error codes into the engine's socket error codes by comparing against known
 * conditions in turn. A code that matches none becomes Other, and so would a code that holds no
 * error, so callers test for failure first.
 */
#pragma once
// Asio's error codes as the engine's socket error codes.
#include <asio.hpp>

#include "engine/net/SocketError.h"

namespace engine {

inline SocketErrorCode ToSocketErrorCode(const asio::error_code& error) {
  if (error == asio::error::timed_out) return SocketErrorCode::TimedOut;
  if (error == asio::error::connection_refused) return SocketErrorCode::ConnectionRefused;
  // A resolver failure that may pass on a retry is not told apart from an unknown name.
  if (error == asio::error::host_not_found || error == asio::error::host_not_found_try_again ||
      error == asio::error::no_data)
    return SocketErrorCode::HostNotFound;
  if (error == asio::error::host_unreachable) return SocketErrorCode::HostUnreachable;
  if (error == asio::error::network_unreachable) return SocketErrorCode::NetworkUnreachable;
  if (error == asio::error::address_family_not_supported) return SocketErrorCode::AddressFamilyNotSupported;
  // Closing a socket aborts its pending operations, while a new operation on a closed one gets
  // bad_descriptor; both read as aborted.
  if (error == asio::error::operation_aborted || error == asio::error::bad_descriptor)
    return SocketErrorCode::OperationAborted;
  return SocketErrorCode::Other;
}

}  // namespace engine
