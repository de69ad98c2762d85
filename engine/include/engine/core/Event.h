#pragma once
// Multicast callbacks. Handlers run in subscription order over a snapshot taken when the raise
// starts: handlers added during a raise wait for the next one, handlers removed during a raise are
// skipped.
//
// Two kinds:
// - Event<Args...>: an event with subscribe and unsubscribe. Raising is its owner's: the owner
//   keeps a private Signal<Args...> and hands out the Event<Args...>& it is, which has no Raise.
//   Connect() returns a move-only Connection that unsubscribes when its holder goes, so a
//   component that keeps one as a member never leaves a handler behind.
// - Action<Args...>: a public callback field that subscribers combine into (+=) and remove from
//   (-=) by the token they were given.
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

  Multicast() : _state(std::make_shared<State>()) {}
  Multicast(const Multicast&) = delete;
  Multicast& operator=(const Multicast&) = delete;
  ~Multicast() { Clear(); }

  CallbackToken Add(Handler handler) {
    if (!handler) return 0;
    auto entry = std::make_shared<Entry>(Entry{++_state->lastToken, std::move(handler), false});
    _state->entries.push_back(entry);
    return entry->token;
  }

  // Removes one handler; false when the token is unknown (already removed, or 0).
  bool Remove(CallbackToken token) { return State::Remove(*_state, token); }

  void Clear() {
    for (auto& e : _state->entries) e->removed = true;
    _state->entries.clear();
  }

  bool empty() const { return _state->entries.empty(); }
  std::size_t size() const { return _state->entries.size(); }

  void Invoke(Args... args) const {
    if (_state->entries.empty()) return;
    auto snapshot = _state->entries;
    for (auto& e : snapshot) {
      if (!e->removed) e->handler(args...);
    }
  }

 protected:
  struct Entry {
    CallbackToken token;
    Handler handler;
    bool removed;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    CallbackToken lastToken = 0;
    static bool Remove(State& state, CallbackToken token) {
      for (auto it = state.entries.begin(); it != state.entries.end(); ++it) {
        if ((*it)->token == token) {
          (*it)->removed = true;
          state.entries.erase(it);
          return true;
        }
      }
      return false;
    }
  };
  // Shared with the connections, which must tell whether the event still exists.
  std::shared_ptr<State> _state;
};

// A subscription that ends when it goes (or on Disconnect). Move-only; an empty one does nothing.
// Safe whichever of the event and the connection goes first.
class Connection {
 public:
  Connection() = default;
  Connection(Connection&& other) noexcept : _disconnect(std::exchange(other._disconnect, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      _disconnect = std::exchange(other._disconnect, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto d = std::exchange(_disconnect, {})) d();
  }
  bool connected() const { return static_cast<bool>(_disconnect); }

 private:
  template <typename... A>
  friend class Event;
  explicit Connection(std::function<void()> disconnect) : _disconnect(std::move(disconnect)) {}
  std::function<void()> _disconnect;
};

template <typename... Args>
class Event : protected Multicast<Args...> {
 public:
  using typename Multicast<Args...>::Handler;

  CallbackToken Subscribe(Handler handler) { return this->Add(std::move(handler)); }
  bool Unsubscribe(CallbackToken token) { return this->Remove(token); }
  [[nodiscard]] Connection Connect(Handler handler) {
    CallbackToken token = this->Add(std::move(handler));
    if (token == 0) return {};
    std::weak_ptr<typename Multicast<Args...>::State> state = this->_state;
    return Connection([state, token] {
      if (auto s = state.lock()) Multicast<Args...>::State::Remove(*s, token);
    });
  }
  using Multicast<Args...>::empty;
  using Multicast<Args...>::size;

 protected:
  Event() = default;
};

// The owner's side of an Event: the one that raises it. Keep it private and expose the Event&.
template <typename... Args>
class Signal final : public Event<Args...> {
 public:
  Signal() = default;
  void Raise(Args... args) const { this->Invoke(args...); }
  void Clear() { Multicast<Args...>::Clear(); }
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

}  // namespace engine
