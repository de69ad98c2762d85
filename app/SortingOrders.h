#pragma once
// How the world is layered. The scene file gives the orders of what it describes (each block's
// `sortingOrder`: the background, the trail, the level elements, the joystick); these are the
// orders of the parts the templates add on top of the level elements, lowest first.
namespace Tunnelwick::App {

inline constexpr int kAntOrder = 20;      // the dust under an ant one lower, the boss's ants one higher
inline constexpr int kLabelOrder = 40;    // power and factor labels, a rock's label frame one lower
inline constexpr int kEffectOrder = 60;   // bursts of sparks
inline constexpr int kRewardOrder = 200;  // rewards flying to the HUD

// The sorting layer of world sprites drawn over the UI (the tutorials' hand over the buttons).
inline constexpr const char* kAboveUILayer = "Above UI";

}  // namespace Tunnelwick::App
