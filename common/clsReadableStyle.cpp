#include "common/clsReadableStyle.h"

#include <QApplication>
#include <QStyleOptionButton>

namespace {
// The style draws an indicator's box from the palette's base, its mark from
// the text and its outline from a darkened window colour; those come from
// the system here, with a window colour dark enough that the outline stands
// out from a light ground.
void IndicatorColours(QPalette& pal) {
  const QPalette sys = QApplication::palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Base, sys.color(group, QPalette::Base));
    pal.setColor(group, QPalette::Text, sys.color(group, QPalette::Text));
    pal.setColor(group, QPalette::WindowText, sys.color(group, QPalette::WindowText));
    pal.setColor(group, QPalette::Window, QColor(0x60, 0x60, 0x60));
  }
}

bool IsIndicator(QStyle::PrimitiveElement element) {
  return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_IndicatorRadioButton;
}
}  // namespace

void clsReadableStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  if (!option || !IsIndicator(element)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The option keeps its own type: the base style reads the button's parts.
  if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
    QStyleOptionButton copy(*button);
    IndicatorColours(copy.palette);
    QProxyStyle::drawPrimitive(element, &copy, painter, widget);
    return;
  }
  QStyleOption copy(*option);
  IndicatorColours(copy.palette);
  QProxyStyle::drawPrimitive(element, &copy, painter, widget);
}
