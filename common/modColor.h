#pragma once
// Colours are kept as 0x00BBGGRR values, the form the settings store and
// the window definitions use. A 0x80 high byte names a system colour by its
// index; a 0x02 high byte marks the program's own colours and is masked off.
#include <QColor>
#include <cstdint>

namespace modColor {
QColor ToQColor(uint32_t bgr);
uint32_t FromQColor(const QColor& c);

inline constexpr uint32_t BackColor = 0x02885400;    // window background
inline constexpr uint32_t SeparatorColor = 0x0200BC82;
inline constexpr uint32_t White = 0x00FFFFFF;
}  // namespace modColor
