/*
 * Hooks a gold grant into the debug console; it goes through PlayerDataHandler, so it saturates
 * and refreshes the gold counter.
 */
#include "Tunnelwick/Scripts/Data/DebugConsoleOptions.h"

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"

namespace Tunnelwick::Data {

void DebugConsoleOptions::Register(engine::DebugConsole& console) {
  console.AddOption(kUtilities, "Gain1000Gold", &DebugConsoleOptions::Gain1000Gold);
}

void DebugConsoleOptions::Gain1000Gold() { PlayerDataHandler::GainGold(1000); }

}  // namespace Tunnelwick::Data
