#pragma once
// The program's widget style: the platform's own, except that tick-box and
// option-button indicators are always drawn in the system's window colours
// (a light box with a dark outline and a dark mark), whatever colours the
// control's caption takes. A control given a black, white or blue ground
// then still shows its box.
#include <QProxyStyle>

class clsReadableStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
