#pragma once
// A UI component's public event (a button's onClick): listeners added in code, called in the
// order they were added, over a snapshot (see engine/core/Event.h). It is an Action, so += and -=
// work too.
#include "engine/core/Event.h"

namespace engine {

template <typename... Args>
class UIEvent : public Action<Args...> {
 public:
  using typename Action<Args...>::Handler;

  // The token removes the listener again.
  CallbackToken AddListener(Handler handler) { return this->Add(std::move(handler)); }
  bool RemoveListener(CallbackToken token) { return this->Remove(token); }
  void RemoveAllListeners() { this->Clear(); }
  std::size_t listenerCount() const { return this->size(); }
};

}  // namespace engine
