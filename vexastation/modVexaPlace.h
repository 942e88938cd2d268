#pragma once
// The station window's twips and pixels: a place in twips set on a widget
// (each value rounded on its own), a widget's pixels back in twips, and a
// lamp filled with a colour.
#include "common/modNumeric.h"
#include "vexastation/modVexaLayout.h"

#include "common/modColor.h"

#include <QFrame>
#include <QWidget>

namespace modVexaPlace {

inline int Px(double twips) { return modNumeric::TwipsToPixels(twips); }
inline double Twips(int px) { return double(modNumeric::PixelsToTwips(px)); }

inline void Place(QWidget* w, double left, double top, double width, double height) {
  if (w) w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}
inline void Place(QWidget* w, const modVexaLayout::Box& b) { Place(w, b.Left, b.Top, b.Width, b.Height); }

inline void FillLamp(QFrame* lamp, quint32 color) {
  if (!lamp) return;
  lamp->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                          .arg(modColor::ToQColor(color).name()));
}

}  // namespace modVexaPlace
