#include "common/modLook.h"

#include "common/modColor.h"
#include "common/modNumeric.h"

#include <QFrame>
#include <QPalette>
#include <QWidget>

using modNumeric::TwipsToPixels;

namespace modLook {

QFont Arial(double pointSize, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  return f;
}

void ApplyDialogLook(QWidget* w, uint32_t backColor) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, modColor::ToQColor(backColor));
  pal.setColor(QPalette::WindowText, Qt::white);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
  w->setFont(Arial(8.25));
}

QRect Twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Twips(left, top, width, height));
}

void FixClientTwips(QWidget* w, int width, int height) {
  w->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

QFrame* MakeSeparator(QWidget* parent, uint32_t color) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::NoFrame);
  QPalette pal = line->palette();
  pal.setColor(QPalette::Window, modColor::ToQColor(color));
  line->setPalette(pal);
  line->setAutoFillBackground(true);
  return line;
}

void PlaceSeparator(QFrame* line, int yTwips, int widthPx) {
  line->setGeometry(0, TwipsToPixels(yTwips) - 1, widthPx, 2);
}

}  // namespace modLook
