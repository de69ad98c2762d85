#pragma once
// Cooperative cancellation, a thin layer over std::stop_source.
#include <memory>
#include <stop_token>

namespace engine {

class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::stop_token t) : _token(std::move(t)) {}
  bool IsCancellationRequested() const { return _token.stop_requested(); }
  bool CanBeCanceled() const { return _token.stop_possible(); }
  const std::stop_token& stopToken() const { return _token; }

 private:
  std::stop_token _token;
};

class CancellationTokenSource {
 public:
  void Cancel() { _source.request_stop(); }
  bool IsCancellationRequested() const { return _source.stop_requested(); }
  // After Dispose the source hands out tokens that can no longer be cancelled.
  void Dispose() {
    _disposed = true;
    _source = std::stop_source(std::nostopstate);
  }
  bool disposed() const { return _disposed; }
  CancellationToken Token() const { return CancellationToken(_source.get_token()); }

 private:
  std::stop_source _source;
  bool _disposed = false;
};

}  // namespace engine
