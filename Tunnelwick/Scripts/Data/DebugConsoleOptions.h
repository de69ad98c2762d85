#pragma once
// The game's options in the developer debug console.
#include "engine/debug/DebugConsole.h"

namespace Tunnelwick::Data {

class DebugConsoleOptions {
 public:
  static constexpr const char* kUtilities = "Utilities";

  DebugConsoleOptions() = delete;

  // Adds every option to `console`. The app calls it when it runs in developer mode.
  static void Register(engine::DebugConsole& console);

  // "Utilities": grants 1000 gold, as mining would (saved gold, gold counter, run's gold).
  static void Gain1000Gold();
};

}  // namespace Tunnelwick::Data
