#include "common/modColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
// The system colour indexes the window definitions use, mapped to the palette.
QColor SystemColor(uint32_t index) {
  const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
  switch (index) {
    case 5: return pal.color(QPalette::Base);              // window background
    case 8: return pal.color(QPalette::Text);              // window text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);           // button face
    case 16: return pal.color(QPalette::Dark);             // button shadow
    case 17: return pal.color(QPalette::PlaceholderText);  // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);            // button highlight
    case 21: return pal.color(QPalette::Shadow);           // dark shadow
    case 22: return pal.color(QPalette::Midlight);         // light
    default: return pal.color(QPalette::Window);
  }
}
}  // namespace

namespace modColor {

QColor ToQColor(uint32_t bgr) {
  if ((bgr >> 24) == 0x80) return SystemColor(bgr & 0xFFu);
  return QColor(int(bgr & 0xFFu), int((bgr >> 8) & 0xFFu), int((bgr >> 16) & 0xFFu));
}

uint32_t FromQColor(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace modColor
