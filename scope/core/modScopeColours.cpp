/*
 * Builds the rainbow tables by blending between fixed anchor colours. RainbowColours picks a start
 * on the ramp from the background index and takes 150 consecutive steps through RampColour.
 */
#include "scope/core/modScopeColours.h"

#include <cmath>

namespace modScopeColours {

namespace {

struct Anchor {
  int step;
  int r, g, b;
};

// From step 1 on the ramp runs smoothly through these; step 0 is black.
constexpr Anchor Anchors[] = {
    {1, 36, 0, 45},      {16, 106, 7, 61},    {32, 142, 65, 23},   {48, 140, 90, 24},
    {64, 136, 111, 27},  {80, 128, 134, 32},  {96, 113, 152, 40},  {106, 104, 160, 45},
    {112, 97, 166, 50},  {128, 77, 183, 72},  {144, 70, 197, 119}, {149, 72, 199, 140},
    {160, 79, 200, 173}, {176, 96, 193, 230}, {192, 133, 180, 253}, {208, 179, 184, 255},
    {224, 200, 200, 255}, {240, 221, 221, 255}, {255, 255, 255, 255},
};

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

}  // namespace

// Finds the first anchor at or above the step and blends from the one before it. Step 8 lies 7/15
// of the way from step 1 to step 16, so red is 36 + 70 * 7/15, rounded to 69.
uint32_t RampColour(int step) {
  if (step <= 0) return Black;
  if (step >= RampSteps - 1) return White;
  for (size_t k = 1; k < std::size(Anchors); ++k) {
    const Anchor& a = Anchors[k - 1];
    const Anchor& b = Anchors[k];
    if (step > b.step) continue;
    const double t = double(step - a.step) / double(b.step - a.step);
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return Rgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
  }
  return White;
}

RainbowTable RainbowColours(int32_t lngBackgroundColor) {
  RainbowTable t{};
  // Steps 0 to 149 or 106 to 255, so both tables stay on the ramp.
  const int start = ValidBackground(lngBackgroundColor) == 1 ? 0 : BlackTableStart;
  for (int k = 0; k < RainbowCount; ++k) t[size_t(k)] = RampColour(start + k);
  return t;
}

}  // namespace modScopeColours
