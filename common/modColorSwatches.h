#pragma once
// The 48 colour swatches the colour chooser offers, as 0x00BBGGRR values.
// Models that only check or default a stored colour use this table without
// pulling in the chooser window.
#include <array>
#include <cstdint>

namespace modColorSwatches {
constexpr int Count = 48;
constexpr std::array<uint32_t, Count> Colors = {
    0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFFF, 0x00C0FFC0, 0x00FFFFC0, 0x00FFC0C0, 0x00FFC0FF,
    0x00E0E0E0, 0x008080FF, 0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF,
    0x00C0C0C0, 0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF,
    0x00808080, 0x000000C0, 0x000040C0, 0x0000C0C0, 0x0000C000, 0x00C0C000, 0x00C00000, 0x00C000C0,
    0x00404040, 0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080,
    0x00000000, 0x00000040, 0x00404080, 0x00004040, 0x00004000, 0x00404000, 0x00400000, 0x00400040};

// The swatch's colour, 0 for an index outside the table.
constexpr uint32_t Color(int i) { return (i >= 0 && i < Count) ? Colors[size_t(i)] : 0; }
}  // namespace modColorSwatches
