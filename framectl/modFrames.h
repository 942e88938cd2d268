#pragma once
// The program's standard captioned group frame: style Windows_7 on the
// window background, white caption, green border, Arial 9.75.
#include "framectl/Panelry.h"

#include <QFont>
#include <QString>
#include <cmath>
#include <cstdint>

namespace modFrames {

inline constexpr uint32_t FrameBackColor = 0x02885400;
inline constexpr uint32_t FrameForeColor = 0x00FFFFFF;
inline constexpr uint32_t FrameForeColorDisabled = 0x00BFD0D0;
inline constexpr uint32_t FrameBorderColor = 0x0200BC82;
inline constexpr double FramePointSize = 9.75;

inline QFont FrameFont(double pointSize = FramePointSize) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(pointSize);
  return f;
}

// Gives a frame the standard look. The style goes first: writing it resets
// the colours.
inline void ApplyStandardLook(Panelry* frame, double pointSize = FramePointSize) {
  frame->setFrameStyle(Border::Windows_7);
  frame->setBackColor(FrameBackColor);
  frame->setForeColor(FrameForeColor);
  frame->setForeColorDisabled(FrameForeColorDisabled);
  frame->setXP7_BorderColor(FrameBorderColor);
  frame->setFont(FrameFont(pointSize));
}

// A standard frame named name with its caption, placed in parent at a
// position and size given in twips (15 to a pixel).
inline Panelry* AddFrame(QWidget* parent, const QString& name, const QString& caption, int left,
                         int top, int width, int height, double pointSize = FramePointSize) {
  auto px = [](int twips) { return static_cast<int>(std::lround(twips / 15.0)); };
  auto* frame = new Panelry(parent, name);
  ApplyStandardLook(frame, pointSize);
  frame->setCaption(caption);
  frame->setGeometry(px(left), px(top), px(width), px(height));
  return frame;
}

}  // namespace modFrames
