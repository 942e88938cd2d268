#pragma once
// The scope's two colour schemes: black or white background, the other
// colour as foreground, and the 150 rainbow-trace colours of each, two
// windows of one 256-step ramp (black, dark purple, brown, olive, green,
// cyan, light blue, lavender, white). Colours are 0x00BBGGRR.
#include <array>
#include <cstdint>

namespace modScopeColours {

inline constexpr int RainbowCount = 150;
inline constexpr int RampSteps = 256;
// The black background's table starts this far up the ramp.
inline constexpr int BlackTableStart = 106;

inline constexpr uint32_t Black = 0x000000;
inline constexpr uint32_t White = 0xFFFFFF;
inline constexpr uint32_t Red = 0x0000FF;
inline constexpr uint32_t Green = 0x00FF00;
// The lamp's dark fills as the window stores them.
inline constexpr uint32_t LampDarkBlack = 0x02000000;
inline constexpr uint32_t LampDarkWhite = 0x02FFFFFF;

using RainbowTable = std::array<uint32_t, RainbowCount>;

// Step s of the ramp (0..255).
uint32_t RampColour(int step);
// The table of a background index: 1 white (the ramp's dark end), any other
// black (its light end).
RainbowTable RainbowColours(int32_t lngBackgroundColor);

// A background index as the window keeps it: 1 stays, anything else is 0.
inline int32_t ValidBackground(int32_t index) { return index == 1 ? 1 : 0; }
inline uint32_t BackgroundColour(int32_t index) { return ValidBackground(index) == 1 ? White : Black; }
inline uint32_t ForegroundColour(int32_t index) { return ValidBackground(index) == 1 ? Black : White; }
inline uint32_t LampDark(int32_t index) { return ValidBackground(index) == 1 ? LampDarkWhite : LampDarkBlack; }

}  // namespace modScopeColours
