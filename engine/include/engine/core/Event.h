#pragma once
// Multicast callbacks. Handlers run in subscription order over a snapshot taken when the raise
// starts: handlers added during a raise wait for the next one, handlers removed during a raise are
// skipped. A component removes its handlers in its destroy step, using the token it was given.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using CallbackToken = std::uint64_t;  // 0 is never handed out

template <typename... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;

  CallbackToken Add(Handler handler) {
    if (!handler) return 0;
    auto entry = std::make_shared<Entry>(Entry{++_lastToken, std::move(handler), false});
    _entries.push_back(entry);
    return entry->token;
  }

  // Removes one handler; false when the token is unknown (already removed, or 0).
  bool Remove(CallbackToken token) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->removed = true;
        _entries.erase(it);
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (auto& e : _entries) e->removed = true;
    _entries.clear();
  }

  bool empty() const { return _entries.empty(); }
  std::size_t size() const { return _entries.size(); }

  void Invoke(Args... args) const {
    if (_entries.empty()) return;
    auto snapshot = _entries;
    for (auto& e : snapshot) {
      if (!e->removed) e->handler(args...);
    }
  }

 private:
  struct Entry {
    CallbackToken token;
    Handler handler;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> _entries;
  CallbackToken _lastToken = 0;
};

// A public callback field that subscribers combine into and remove from.
template <typename... Args>
class Action : public Multicast<Args...> {
 public:
  using typename Multicast<Args...>::Handler;
  CallbackToken operator+=(Handler handler) { return this->Add(std::move(handler)); }
  bool operator-=(CallbackToken token) { return this->Remove(token); }
  void operator()(Args... args) const { this->Invoke(args...); }
};

// An event with subscribe and unsubscribe operations.
template <typename... Args>
class Event : public Multicast<Args...> {
 public:
  using typename Multicast<Args...>::Handler;
  CallbackToken Subscribe(Handler handler) { return this->Add(std::move(handler)); }
  bool Unsubscribe(CallbackToken token) { return this->Remove(token); }
  void Raise(Args... args) const { this->Invoke(args...); }
};

}  // namespace engine
