/*
 * Builds the exception for a failed socket operation. The readable text is composed once, at
 * construction, while the code and the native error are stored beside it for callers that branch
 * on them.
 */
#include "engine/net/SocketError.h"

namespace engine {
namespace {

// An empty message and a native error of 0 leave their parts out; with both present the text reads
// like "SocketError TimedOut: connect: no answer (error 5)".
std::string FullText(SocketErrorCode code, const std::string& operation, const std::string& message, int nativeError) {
  std::string text = std::string("SocketError ") + ToString(code) + ": " + operation;
  if (!message.empty()) text += ": " + message;
  if (nativeError != 0) text += " (error " + std::to_string(nativeError) + ")";
  return text;
}

}  // namespace

const char* ToString(SocketErrorCode code) {
  switch (code) {
    case SocketErrorCode::TimedOut: return "TimedOut";
    case SocketErrorCode::ConnectionRefused: return "ConnectionRefused";
    case SocketErrorCode::HostNotFound: return "HostNotFound";
    case SocketErrorCode::HostUnreachable: return "HostUnreachable";
    case SocketErrorCode::NetworkUnreachable: return "NetworkUnreachable";
    case SocketErrorCode::AddressFamilyNotSupported: return "AddressFamilyNotSupported";
    case SocketErrorCode::OperationAborted: return "OperationAborted";
    case SocketErrorCode::Other: return "Other";
  }
  // Reached only for a value outside the enumerators above, so the result is never null.
  return "Other";
}

SocketError::SocketError(SocketErrorCode code, const std::string& operation, const std::string& message,
                         int nativeError)
    : std::runtime_error(FullText(code, operation, message, nativeError)), _code(code), _nativeError(nativeError) {}

}  // namespace engine
