#include "framectl/Panelry.h"

#include "common/modContrast.h"
#include "common/modLine.h"
#include "framectl/clsPropertyBag.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

std::atomic<int> g_liveFrames{0};

// Stored-property defaults of a loaded frame (a fresh frame differs in its
// fore colours, which come from its style).
constexpr uint32_t DefaultBackColor = 0x8000000F;
constexpr uint32_t DefaultForeColor = 0x00000000;
constexpr uint32_t DefaultForeColorDisabled = 0x00808080;
constexpr uint32_t DefaultBorderColor = 0x00BFD0D0;
constexpr int DefaultFrameStyle = 11;

constexpr double TwipsPerPixel = 15.0;

int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

bool IsLineStyle(Border b) {
  const int v = static_cast<int>(b);
  return v >= 11 && v <= 13;
}

// Twips in one unit of a scale mode, per direction; 0 for an unknown mode.
double TwipsPerUnit(int scaleMode, bool vertical) {
  switch (scaleMode) {
    case 0:  // user scale: the surface's own, pixels
    case 3: return TwipsPerPixel;
    case 1: return 1.0;
    case 2: return 20.0;
    case 4: return vertical ? 240.0 : 120.0;
    case 5: return 1440.0;
    case 6: return 1440.0 / 25.4;
    case 7: return 1440.0 / 2.54;
    case 8: return 1440.0 / 2540.0;
    default: return 0.0;
  }
}

QVariant Scale(float value, int fromScale, int toScale, bool vertical) {
  const double from = TwipsPerUnit(fromScale, vertical);
  const double to = TwipsPerUnit(toScale, vertical);
  if (from == 0.0 || to == 0.0) return QVariant();
  return QVariant::fromValue(static_cast<float>(double(value) * from / to / TwipsPerPixel));
}

bool ToColor(const QVariant& v, uint32_t& out) {
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  // Colours may come back signed (a 0x80 high byte) from some stores.
  if (!ok || n < -2147483648LL || n > 0xFFFFFFFFLL) return false;
  out = static_cast<uint32_t>(n);
  return true;
}

bool ToBool(const QVariant& v, bool& out) {
  if (v.typeId() == QMetaType::Bool) {
    out = v.toBool();
    return true;
  }
  const QString s = v.toString().trimmed();
  if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    out = true;
    return true;
  }
  if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
    out = false;
    return true;
  }
  bool ok = false;
  const qlonglong n = s.toLongLong(&ok);
  if (!ok) return false;
  out = n != 0;
  return true;
}

bool ToFont(const QVariant& v, QFont& out) {
  if (v.typeId() == QMetaType::QFont) {
    out = v.value<QFont>();
    return true;
  }
  if (v.typeId() == QMetaType::QString) return out.fromString(v.toString());
  return false;
}

}  // namespace

Panelry::Panelry(QWidget* parent, const QString& name) : QWidget(parent) {
  ++g_liveFrames;
  setObjectName(name);
  // A frame made at run time is ready at once: every frame here is made by
  // code, and one that waited for stored state would never draw.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setCaption(name);
  pvSyncGround();
}

Panelry::~Panelry() { --g_liveFrames; }

int Panelry::LiveCount() { return g_liveFrames.load(); }

void Panelry::pvChanged(const QString& name) {
  update();
  emit PropertyChanged(name);
}

void Panelry::setTransparent(bool v) {
  m_transparent = v;
  // See-through frames leave the container's picture under them.
  setAttribute(Qt::WA_OpaquePaintEvent, !v);
  pvSyncGround();
  pvChanged(QStringLiteral("Transparent"));
}

void Panelry::setBackColor(uint32_t v) {
  m_backColor = v;
  pvSyncGround();
  pvChanged(QStringLiteral("BackColor"));
}

void Panelry::setCaption(const QString& v) {
  m_caption = v;
  pvChanged(QStringLiteral("Caption"));
}

void Panelry::setEnabled(bool v) {
  m_enabled = v;
  QWidget::setEnabled(v);
  pvChanged(QStringLiteral("Enabled"));
}

void Panelry::setFont(const QFont& f) {
  QWidget::setFont(f);
  emit PropertyChanged(QStringLiteral("Font"));
  update();
}

void Panelry::setForeColor(uint32_t v) {
  m_foreColor = v;
  pvChanged(QStringLiteral("ForeColor"));
}

void Panelry::setForeColorDisabled(uint32_t v) {
  m_foreColorDisabled = v;
  pvChanged(QStringLiteral("ForeColorDisabled"));
}

void Panelry::setXP7_BorderColor(uint32_t v) {
  m_xp7BorderColor = v;
  pvChanged(QStringLiteral("XP7_BorderColor"));
}

void Panelry::setFrameStyle(Border v) {
  m_frameStyle = v;
  switch (static_cast<int>(v)) {
    case 11:
      m_foreColor = 0x00D54600;
      m_foreColorDisabled = 0x00D54600;
      m_xp7BorderColor = 0x00BFD0D0;
      break;
    case 12:
      m_foreColor = 0x000A5499;
      m_foreColorDisabled = 0x000A5499;
      m_xp7BorderColor = 0x00BFD0D0;
      break;
    case 13:
      m_foreColor = 0x00000000;
      m_foreColorDisabled = 0x00000000;
      m_xp7BorderColor = 0x00E5DFD5;
      break;
    default:
      m_foreColor = 0x00000000;
      m_foreColorDisabled = 0x00808080;
      break;
  }
  pvChanged(QStringLiteral("FrameStyle"));
}

void Panelry::ReDraw() { update(); }

QVariant Panelry::ScaleX(float Width, int FromScale, int ToScale) const {
  return Scale(Width, FromScale, ToScale, false);
}

QVariant Panelry::ScaleY(float Height, int FromScale, int ToScale) const {
  return Scale(Height, FromScale, ToScale, true);
}

QFont Panelry::AmbientFont() const {
  return parentWidget() ? parentWidget()->font() : QApplication::font();
}

bool Panelry::ReadProperties(const clsPropertyBag& bag, QString* badProperty) {
  auto fail = [&](const char* name) {
    if (badProperty) *badProperty = QString::fromLatin1(name);
    return false;
  };
  QFont f;
  if (!ToFont(bag.ReadProperty(QStringLiteral("Font"), AmbientFont()), f)) return fail("Font");
  QWidget::setFont(f);

  bool ok = false;
  const int style = bag.ReadProperty(QStringLiteral("FrameStyle"), DefaultFrameStyle).toInt(&ok);
  if (!ok) return fail("FrameStyle");
  setFrameStyle(static_cast<Border>(style));

  const QVariant caption = bag.ReadProperty(QStringLiteral("Caption"), objectName());
  if (!caption.canConvert<QString>()) return fail("Caption");
  setCaption(caption.toString());

  // Colours are applied after the style, so stored ones override its reset
  // and absent ones take their defaults, not the style's.
  struct ColorProp {
    const char* name;
    uint32_t def;
    void (Panelry::*set)(uint32_t);
  };
  static const ColorProp colors[] = {
      {"BackColor", DefaultBackColor, &Panelry::setBackColor},
      {"ForeColor", DefaultForeColor, &Panelry::setForeColor},
      {"ForeColorDisabled", DefaultForeColorDisabled, &Panelry::setForeColorDisabled},
      {"XP7_BorderColor", DefaultBorderColor, &Panelry::setXP7_BorderColor},
  };
  for (const ColorProp& c : colors) {
    uint32_t v = 0;
    if (!ToColor(bag.ReadProperty(QString::fromLatin1(c.name), c.def), v)) return fail(c.name);
    (this->*c.set)(v);
  }

  bool b = false;
  if (!ToBool(bag.ReadProperty(QStringLiteral("Enabled"), true), b)) return fail("Enabled");
  setEnabled(b);
  if (!ToBool(bag.ReadProperty(QStringLiteral("Transparent"), false), b)) return fail("Transparent");
  setTransparent(b);
  return true;
}

void Panelry::WriteProperties(clsPropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("Font"), font(), AmbientFont());
  bag.WriteProperty(QStringLiteral("FrameStyle"), static_cast<int>(m_frameStyle), DefaultFrameStyle);
  bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, DefaultBackColor);
  bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, DefaultForeColor);
  bag.WriteProperty(QStringLiteral("ForeColorDisabled"), m_foreColorDisabled, DefaultForeColorDisabled);
  bag.WriteProperty(QStringLiteral("XP7_BorderColor"), m_xp7BorderColor, DefaultBorderColor);
  bag.WriteProperty(QStringLiteral("Caption"), m_caption, objectName());
  bag.WriteProperty(QStringLiteral("Transparent"), m_transparent, false);
  bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
}

void Panelry::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) update();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) pvSyncGround();
  // Code holding the frame as a plain QWidget enables it through the base
  // class; the frame's own state follows. A disabled parent leaves it alone.
  if (event->type() == QEvent::EnabledChange && testAttribute(Qt::WA_ForceDisabled) == m_enabled) {
    m_enabled = !m_enabled;
    pvChanged(QStringLiteral("Enabled"));
  }
  QWidget::changeEvent(event);
}

// The controls inside a frame are drawn on its fill, not on the container's
// ground, so the palette they inherit names the fill as their ground and a
// text colour that reads on it: the container's own text colour where it
// does, else black or white. A see-through frame passes the container's
// ground and text on unchanged.
void Panelry::pvSyncGround() {
  if (m_syncingGround) return;
  m_syncingGround = true;
  if (m_transparent) {
    // Nothing of its own: the container's colours pass straight through.
    setPalette(QPalette());
    m_syncingGround = false;
    return;
  }
  const QPalette outer = parentWidget() ? parentWidget()->palette() : QApplication::palette();
  QPalette pal = palette();
  const QColor fill = pvTranslateColor(m_backColor, outer);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor text = outer.color(group, QPalette::WindowText);
    pal.setColor(group, QPalette::Window, fill);
    // Greyed text of a disabled control need only stand out from the fill.
    const bool disabled = group == QPalette::Disabled;
    pal.setColor(group, QPalette::WindowText,
                 disabled && modContrast::Ratio(text, fill) >= modContrast::IndicatorRatio
                     ? text
                     : modContrast::ReadableOn(fill, text));
  }
  setPalette(pal);
  m_syncingGround = false;
}

QColor Panelry::pvTranslateColor(uint32_t color) const { return pvTranslateColor(color, palette()); }

QColor Panelry::pvTranslateColor(uint32_t color, const QPalette& pal) const {
  if ((color >> 8) == 0x800000u) {
    // System colours by their classic index, taken from the palette. The
    // active group is used so a disabled frame keeps its fill.
    auto c = [&](QPalette::ColorRole role) { return pal.color(QPalette::Active, role); };
    switch (color & 0xFFu) {
      case 5: return c(QPalette::Base);              // window background
      case 8: return c(QPalette::Text);              // window text
      case 13: return c(QPalette::Highlight);
      case 14: return c(QPalette::HighlightedText);
      case 15: return c(QPalette::Button);           // button face
      case 16: return c(QPalette::Dark);             // button shadow
      case 17: return c(QPalette::PlaceholderText);  // grey text
      case 18: return c(QPalette::ButtonText);
      case 20: return c(QPalette::Light);            // button highlight
      case 21: return c(QPalette::Shadow);           // dark shadow
      case 22: return c(QPalette::Midlight);         // light
      default: return c(QPalette::Window);
    }
  }
  return QColor(int(color & 0xFFu), int((color >> 8) & 0xFFu), int((color >> 16) & 0xFFu));
}

// One 3-pixel line: the end point is moved one pixel on so that a single
// point still shows, then the path from the start up to (not including) the
// end is drawn with a 3 x 3 pen centred on each of its pixels.
void Panelry::pvDrawLine(QPainter& p, uint32_t color, int x1, int y1, int x2, int y2) const {
  if (x1 == x2) ++y2;
  if (y1 == y2) ++x2;
  const QColor c = pvTranslateColor(color);
  if (x1 == x2 || y1 == y2) {
    // Straight runs in one rectangle.
    const int xe = x1 == x2 ? x1 : (x2 > x1 ? x2 - 1 : x2 + 1);
    const int ye = y1 == y2 ? y1 : (y2 > y1 ? y2 - 1 : y2 + 1);
    p.fillRect(QRect(QPoint(std::min(x1, xe) - 1, std::min(y1, ye) - 1),
                     QPoint(std::max(x1, xe) + 1, std::max(y1, ye) + 1)),
               c);
    return;
  }
  modLine::ForEachPixel(x1, y1, x2, y2, modLine::End::Excluded,
                        [&](int x, int y) { p.fillRect(x - 1, y - 1, 3, 3, c); });
}

// The classic 3-D edge on all four sides of r, from the edge bits: up to two
// one-pixel rings, top-left in one colour and bottom-right in another. A ring
// whose two bits are both set, or both clear, is not drawn; an inner edge
// alone is drawn in the outer ring's place.
void Panelry::pvDrawEdge(QPainter& p, const QRect& r, int edge) const {
  enum : uint32_t {
    Light = 0x80000016,      // 3-D light
    Highlight = 0x80000014,  // button highlight
    Shadow = 0x80000010,     // button shadow
    DarkShadow = 0x80000015  // 3-D dark shadow
  };
  struct Ring {
    uint32_t topLeft, bottomRight;
  };
  Ring rings[2];
  int count = 0;
  switch (edge & 3) {
    case 1: rings[count++] = {Light, DarkShadow}; break;
    case 2: rings[count++] = {Shadow, Highlight}; break;
    case 3: return;
    default: break;
  }
  switch (edge & 12) {
    case 4: rings[count++] = {Highlight, Shadow}; break;
    case 8: rings[count++] = {DarkShadow, Light}; break;
    case 12: if (count == 0) return; break;
    default: break;
  }
  QRect ring = r;
  for (int i = 0; i < count && ring.width() > 0 && ring.height() > 0; ++i) {
    const QColor tl = pvTranslateColor(rings[i].topLeft);
    const QColor br = pvTranslateColor(rings[i].bottomRight);
    p.fillRect(ring.left(), ring.top(), ring.width() - 1, 1, tl);
    p.fillRect(ring.left(), ring.top(), 1, ring.height() - 1, tl);
    p.fillRect(ring.left(), ring.bottom(), ring.width(), 1, br);
    p.fillRect(ring.right(), ring.top(), 1, ring.height(), br);
    ring.adjust(1, 1, -1, -1);
  }
}

void Panelry::paintEvent(QPaintEvent*) {
  QPainter p(this);
  pvPaint(p);
}

void Panelry::pvPaint(QPainter& p) const {
  const bool lineStyle = IsLineStyle(m_frameStyle);
  const int d = lineStyle ? 2 : 0;
  const QFontMetrics fm(font());
  const int th = fm.height();
  const int h = RoundHalfEven(th / 2.0);
  const int w = width(), hh = height();
  const QColor back = pvTranslateColor(m_backColor);

  if (!m_transparent) p.fillRect(rect(), back);

  // The caption gap: from d + 8 to TW + 12 + d (exclusive), the text's height.
  QRect gap;
  if (!m_caption.isEmpty()) {
    const qint64 right = std::min<qint64>(qint64(fm.horizontalAdvance(m_caption)) + 12 + d, 1 << 24);
    gap = QRect(QPoint(d + 8, 0), QPoint(int(right) - 1, th - 1));
  }
  // A see-through frame must not cover the container behind its caption, so
  // its border is kept out of the gap instead of being painted over.
  if (m_transparent && !gap.isEmpty()) p.setClipRegion(QRegion(rect()).subtracted(QRegion(gap)));

  if (lineStyle) {
    const uint32_t c = m_xp7BorderColor;
    pvDrawLine(p, c, w - 3, h, 0, h);
    pvDrawLine(p, c, 0, hh - 3, 0, h);
    pvDrawLine(p, c, w - 3, hh - 1, 0, hh - 1);
    pvDrawLine(p, c, w - 1, hh - 3, w - 1, h);
    pvDrawLine(p, c, 1, h + 1, 1, h + 1);
    pvDrawLine(p, c, 1, hh - 2, 1, hh - 2);
    pvDrawLine(p, c, w - 2, hh - 2, w - 2, hh - 2);
    pvDrawLine(p, c, w - 2, h + 1, w - 2, h + 1);
    if (m_frameStyle != Border::Windows_7) {
      pvDrawLine(p, c, 3, h, 0, h + 3);
      pvDrawLine(p, c, w - 2, hh - 3, w - 4, hh - 1);
      pvDrawLine(p, c, 0, hh - 4, 3, hh - 1);
      pvDrawLine(p, c, w - 1, h + 3, w - 4, h);
    }
  } else {
    pvDrawEdge(p, QRect(QPoint(0, h), QPoint(w - 1, hh - 1)), static_cast<int>(m_frameStyle));
  }
  p.setClipping(false);

  if (m_caption.isEmpty()) return;
  if (!m_transparent) p.fillRect(gap, back);

  p.setFont(font());
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
  auto text = [&](uint32_t color, int left, int top) {
    const QRect r(QPoint(left, top), QPoint(w - 1, hh - 1));
    if (r.isEmpty()) return;
    p.save();
    p.setClipRect(r);
    p.setPen(pvTranslateColor(color));
    p.drawText(r, flags, m_caption);
    p.restore();
  };
  if (m_enabled) {
    text(m_foreColor, d + 10, 0);
  } else if (!lineStyle) {
    // Engraved look: a white copy one pixel down and to the left.
    text(0x00FFFFFF, 9, 1);
    text(m_foreColorDisabled, 10, 0);
  } else {
    text(m_foreColorDisabled, 12, 0);
  }
}
