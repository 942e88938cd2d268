#pragma once
// The pixels of a straight line (Bresenham), header only so that the
// frame control's own library can use it without linking the program.
#include <cstdlib>

namespace modLine {

enum class End { Included, Excluded };

// Visits every pixel from (x0, y0) towards (x1, y1) once, in order; the
// end pixel only when end is Included.
template <typename Pixel>
void ForEachPixel(int x0, int y0, int x1, int y1, End end, Pixel&& pixel) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  for (;;) {
    const bool atEnd = x == x1 && y == y1;
    if (atEnd && end == End::Excluded) break;
    pixel(x, y);
    if (atEnd) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace modLine
