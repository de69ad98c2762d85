/*
 * Keeps a list of debug actions, each identified by its category and name together, for listing by
 * category and running on request. Registration order is kept and decides the order of both
 * listings.
 */
#include "engine/debug/DebugConsole.h"

#include <algorithm>

namespace engine {

void DebugConsole::AddOption(std::string category, std::string name, std::function<void()> action) {
  for (Option& o : _options) {
    if (o.category == category && o.name == name) {
      // Registering the same pair again swaps the action but keeps its place in the list.
      o.action = std::move(action);
      return;
    }
  }
  _options.push_back({std::move(category), std::move(name), std::move(action)});
}

bool DebugConsole::RemoveOption(std::string_view category, std::string_view name) {
  return std::erase_if(_options, [&](const Option& o) { return o.category == category && o.name == name; }) > 0;
}

std::vector<std::string> DebugConsole::Categories() const {
  std::vector<std::string> out;
  for (const Option& o : _options)
    if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
  return out;
}

std::vector<const DebugConsole::Option*> DebugConsole::OptionsIn(std::string_view category) const {
  std::vector<const Option*> out;
  // These point into _options, so use them before options are added or removed.
  for (const Option& o : _options)
    if (o.category == category) out.push_back(&o);
  return out;
}

bool DebugConsole::Invoke(std::string_view category, std::string_view name) {
  for (const Option& o : _options) {
    if (o.category == category && o.name == name) {
      // A copy: the action may change the registry.
      auto action = o.action;
      if (action) action();
      // Return without touching o or the loop again, since the action may have altered _options.
      // An option with an empty action still counts as found.
      return true;
    }
  }
  return false;
}

}  // namespace engine
