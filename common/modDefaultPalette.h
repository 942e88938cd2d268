#pragma once
// The colours every chart's series start with, as 0x00BBGGRR values: red,
// cyan, yellow, green, magenta. The strip chart's axes and the X-Y plots'
// series take all five, the Smith chart's four channels the first four.
#include <array>
#include <cstddef>
#include <cstdint>

namespace modDefaultPalette {
constexpr int Count = 5;
constexpr std::array<uint32_t, Count> Colors{0x000000FFu, 0x00FFFF00u, 0x0000FFFFu, 0x0000FF00u, 0x00FF00FFu};

// The first N colours, for a chart of N series.
template <std::size_t N>
constexpr std::array<uint32_t, N> First() {
  static_assert(N <= std::size_t(Count), "the palette has five colours");
  std::array<uint32_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = Colors[i];
  return out;
}
}  // namespace modDefaultPalette
