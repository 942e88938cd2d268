#pragma once
// The picture the Smith chart's tails are drawn on, in the chart's scale:
// -1.015 at the left to +1.015 at the right, -1.015 at the bottom to
// +1.015 at the top, so a reflection coefficient sits at (real, imaginary).
// Every primitive is drawn with an exclusive-or pen: drawing the same line
// or dot a second time restores the picture, and a line touches the same
// pixels whichever end it starts from. The grid is not part of it.
#include <cstdint>

class ISmithTailSurface {
 public:
  virtual ~ISmithTailSurface() = default;
  // Every drawn point and line goes; the background stays.
  virtual void ClearTails() = 0;
  // One pixel wide; colour 0x00BBGGRR (a high byte is ignored).
  virtual void XorLine(float x1, float y1, float x2, float y2, uint32_t colour) = 0;
  // A round dot pointSize pixels wide.
  virtual void XorDot(float x, float y, int pointSize, uint32_t colour) = 0;
};
