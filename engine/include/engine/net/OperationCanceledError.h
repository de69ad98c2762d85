#pragma once
// An asynchronous operation ended because its cancellation token was cancelled.
#include <stdexcept>
#include <string>

namespace engine {

class OperationCanceledError : public std::runtime_error {
 public:
  // `operation` names what was cancelled ("receive from 127.0.0.1:123").
  explicit OperationCanceledError(const std::string& operation)
      : std::runtime_error("OperationCanceledError: the " + operation + " was canceled") {}
};

}  // namespace engine
