#pragma once
// A socket operation failed: refused, timed out, unreachable, an address the socket cannot use,
// a name that does not resolve. what() is the error's full text: its kind, the operation and
// the platform's message.
#include <stdexcept>
#include <string>

namespace engine {

enum class SocketErrorCode {
  TimedOut,           // the operation's deadline passed
  ConnectionRefused,  // the peer's port is closed (a UDP receive hears it from ICMP)
  HostNotFound,       // the name does not resolve
  HostUnreachable,
  NetworkUnreachable,
  AddressFamilyNotSupported,  // e.g. an IPv6 peer for an IPv4 socket
  OperationAborted,           // the socket was closed under the operation
  Other,
};

const char* ToString(SocketErrorCode code);

class SocketError : public std::runtime_error {
 public:
  // `operation` names what failed ("receive from 127.0.0.1:123"); `nativeError` is the
  // platform's error number, 0 when there is none.
  SocketError(SocketErrorCode code, const std::string& operation, const std::string& message, int nativeError = 0);

  SocketErrorCode code() const { return _code; }
  int nativeError() const { return _nativeError; }

 private:
  SocketErrorCode _code;
  int _nativeError;
};

}  // namespace engine
