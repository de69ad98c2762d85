#pragma once
// The developer debug console's registry: named options grouped by category, each one action
// without parameters. It exists only when the program runs in developer mode (the app installs
// it then); game code registers options only when Services::Find<DebugConsole>() finds one.
// Showing the list on screen belongs to the UI. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DebugConsole {
 public:
  struct Option {
    std::string category;
    std::string name;
    std::function<void()> action;
  };

  // Adds an option, or replaces the action of the option with that category and name.
  void AddOption(std::string category, std::string name, std::function<void()> action);
  bool RemoveOption(std::string_view category, std::string_view name);

  // In the order added.
  const std::vector<Option>& Options() const { return _options; }
  // Category names in the order first used.
  std::vector<std::string> Categories() const;
  std::vector<const Option*> OptionsIn(std::string_view category) const;

  // Runs the option; false when there is none of that category and name.
  bool Invoke(std::string_view category, std::string_view name);

 private:
  std::vector<Option> _options;
};

}  // namespace engine
