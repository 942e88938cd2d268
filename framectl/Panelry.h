#pragma once
// Panelry: a captioned group frame. A container widget that draws a border in
// one of twelve styles, with the caption sitting in a gap of the top border,
// a fill colour, an optional see-through background and an enabled/disabled
// look. Colours are 0x00BBGGRR values; a 0x80 high byte names a system colour
// by its index, a 0x02 high byte (the program's own colours) is drawn as the
// RGB of the low three bytes.
#include "framectl/PanelryExport.h"

#include <QFont>
#include <QVariant>
#include <QWidget>
#include <cstdint>

class clsPropertyBag;
class QPainter;

// Border styles. The edge styles are combinations of the classic 3-D edge
// bits: outer raised 1, outer sunken 2, inner raised 4, inner sunken 8.
enum class Border : int32_t {
  XP_Blue_Silver = 11,  // line-drawn, cut corners
  XP_Olive = 12,        // as 11, other caption colour
  Windows_7 = 13,       // line-drawn, square corners
  RaisedOut = 1,
  SunkenOut = 2,
  RaisedIn = 4,
  SunkenIn = 8,
  EtchedOut = 9,
  EtchedIn = 6,
  Button = 5,
  Control = 10,
  None = 15,  // all four edge bits: no edge at all
};

class PANELRY_EXPORT Panelry : public QWidget {
  Q_OBJECT

 public:
  // A new frame with the defaults of a fresh instance; its caption is name
  // (also its objectName). It is ready to draw at once.
  explicit Panelry(QWidget* parent = nullptr, const QString& name = QString());
  ~Panelry() override;

  bool Transparent() const { return m_transparent; }
  void setTransparent(bool v);
  // Retained drawing is what the widget backing store does anyway; accepted
  // for callers that switch it, changes nothing.
  void setAutoReDraw(bool) {}
  uint32_t BackColor() const { return m_backColor; }
  void setBackColor(uint32_t v);
  QString Caption() const { return m_caption; }
  void setCaption(const QString& v);
  bool Enabled() const { return m_enabled; }
  // Also enables or disables the widget, so the controls inside take no
  // keyboard or mouse input while the frame is disabled.
  void setEnabled(bool v);
  QFont Font() const { return font(); }
  void setFont(const QFont& f);
  uint32_t ForeColor() const { return m_foreColor; }
  void setForeColor(uint32_t v);
  uint32_t ForeColorDisabled() const { return m_foreColorDisabled; }
  void setForeColorDisabled(uint32_t v);
  Border FrameStyle() const { return m_frameStyle; }
  // Any value is stored; the colours are reset for the new style.
  void setFrameStyle(Border v);
  uint32_t XP7_BorderColor() const { return m_xp7BorderColor; }
  void setXP7_BorderColor(uint32_t v);

  void ReDraw();

  // The surface works in pixels.
  int ScaleMode() const { return 3; }
  // Width converted from one scale mode to another (0 user = pixels, 1 twips,
  // 2 points, 3 pixels, 4 characters, 5 inches, 6 millimetres,
  // 7 centimetres, 8 HiMetric), divided by the 15 twips of a pixel; a float
  // in a variant, or an invalid variant for an unknown scale mode.
  QVariant ScaleX(float Width, int FromScale, int ToScale) const;
  QVariant ScaleY(float Height, int FromScale, int ToScale) const;

  // Applies stored properties; absent ones take their defaults. Stops at a
  // value of the wrong type, names it in badProperty and returns false.
  bool ReadProperties(const clsPropertyBag& bag, QString* badProperty = nullptr);
  // Stores every property, leaving out those equal to their defaults.
  void WriteProperties(clsPropertyBag& bag) const;

  // Frames alive in this process (the library may be unloaded at 0).
  static int LiveCount();

 signals:
  // A stored property changed, so the host's saved state is out of date.
  void PropertyChanged(const QString& PropertyName);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QFont AmbientFont() const;
  QColor pvTranslateColor(uint32_t color) const;
  QColor pvTranslateColor(uint32_t color, const QPalette& pal) const;
  void pvSyncGround();
  void pvDrawLine(QPainter& p, uint32_t color, int x1, int y1, int x2, int y2) const;
  void pvDrawEdge(QPainter& p, const QRect& r, int edge) const;
  void pvPaint(QPainter& p) const;
  void pvChanged(const QString& name);

  uint32_t m_backColor = 0x8000000F;
  uint32_t m_foreColor = 0x00D54600;
  uint32_t m_foreColorDisabled = 0x00D54600;
  uint32_t m_xp7BorderColor = 0x00BFD0D0;
  Border m_frameStyle = Border::XP_Blue_Silver;
  QString m_caption;
  bool m_enabled = true;
  bool m_transparent = false;
  bool m_syncingGround = false;
};
