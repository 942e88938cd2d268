#include "charts/widgets/clsPlotCanvas.h"

#include "charts/modPlotMath.h"
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modColor.h"
#include "common/modLine.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QRubberBand>
#include <algorithm>
#include <cstdlib>
#include <utility>

clsPlotCanvas::clsPlotCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  tmrReplotData = new clsXTimer(this);
  tmrReplotData->setObjectName(QStringLiteral("tmrReplotData"));
  tmrReplotData->setInterval(1);
  connect(tmrReplotData, &clsXTimer::Tick, this, &clsPlotCanvas::tmrReplotData_Timer);
  m_repaintTimer = new clsXTimer(this);
  m_repaintTimer->setObjectName(QStringLiteral("tmrRepaint"));
  connect(m_repaintTimer, &clsXTimer::Tick, this, [this] {
    m_repaintTimer->setEnabled(false);
    AskRepaint();
  });
  m_zoomBand = new QRubberBand(QRubberBand::Rectangle, this);
  m_zoomBand->hide();
  SetPictureSize(QSize(1, 1));
}

clsPlotCanvas::~clsPlotCanvas() {
  if (m_planner) m_planner->SetTimer(nullptr);
}

void clsPlotCanvas::AttachPlanner(clsReplotPlanner* planner) {
  if (m_planner) m_planner->SetTimer(nullptr);
  m_planner = planner;
  if (m_planner) m_planner->SetTimer(this);
}

void clsPlotCanvas::SetPictureSize(QSize size) {
  // A held picture of the old size would be drawn out of place.
  m_holding = false;
  m_shown = QImage();
  m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  m_image.fill(modColor::ToQColor(m_back));
  m_overlayLayer = QImage();
}

void clsPlotCanvas::SetBackColour(uint32_t colour) {
  m_back = colour;
  ClearGraph();
}

void clsPlotCanvas::SetHorizontalGridLines(const QList<double>& unitYs, uint32_t colour) {
  m_gridYs = unitYs;
  m_gridColour = colour;
  update();
}

void clsPlotCanvas::SetVerticalGridLines(const QList<double>& unitXs) {
  m_gridXs = unitXs;
  update();
}

void clsPlotCanvas::SetCursorLines(const QList<double>& unitXs, const QList<double>& unitYs, uint32_t colour) {
  if (unitXs == m_cursorXs && unitYs == m_cursorYs && colour == m_cursorColour) return;
  m_cursorXs = unitXs;
  m_cursorYs = unitYs;
  m_cursorColour = colour;
  update();
}

QImage clsPlotCanvas::BackingImage() const { return m_image; }

void clsPlotCanvas::ClearGraph() {
  m_image.fill(modColor::ToQColor(m_back));
  Touch(m_image.rect());
}

void clsPlotCanvas::HoldPicture(bool hold) {
  if (hold == m_holding) return;
  m_holding = hold;
  // The images share their pixels until the drawing changes the backing one.
  m_shown = hold ? m_image : QImage();
  if (!hold) update();
}

void clsPlotCanvas::Touch(const QRect& rect) {
  if (rect.isEmpty()) return;
  const QRect before = m_dirty;
  m_dirty |= rect;
  // A repaint on its way covers this drawing too: no clock read per point,
  // only a wider update when the drawing reaches past what it covers.
  if (m_repaintCap.Pending()) {
    if (m_repaintAsked && m_dirty != before) update(m_dirty);
    return;
  }
  const int delay = m_repaintCap.Drawn(modClock::Clock().MonotonicNs());
  if (delay == 0) {
    AskRepaint();
  } else if (delay > 0) {
    m_repaintTimer->setInterval(delay);
    m_repaintTimer->setEnabled(true);
  }
}

void clsPlotCanvas::AskRepaint() {
  m_repaintAsked = true;
  update(m_dirty);
}

QRgb clsPlotCanvas::Rgb(uint32_t colour) {
  if (colour != m_lastColour) {
    m_lastColour = colour;
    m_lastRgb = modColor::ToQColor(colour).rgb();
  }
  return m_lastRgb;
}

QPointF clsPlotCanvas::UnitToPixel(QPointF unit) const {
  return QPointF(modPlotMath::UnitToPixelX(unit.x(), m_image.width()),
                 modPlotMath::UnitToPixelY(unit.y(), m_image.height()));
}

QPointF clsPlotCanvas::PixelToUnit(QPointF px) const {
  return QPointF(modPlotMath::PixelToUnitX(px.x(), m_image.width()),
                 modPlotMath::PixelToUnitY(px.y(), m_image.height()));
}

QRect clsPlotCanvas::DotBox(int size) {
  // An even dot reaches one pixel further right and down than left and up.
  size = qBound(1, size, int(MaxPointSize));
  const int lo = -(size - 1) / 2;
  return QRect(lo, lo, size, size);
}

const QList<QPoint>& clsPlotCanvas::DotShape(int size) {
  // The pixels of a round dot `size` pixels wide around its centre pixel.
  size = qBound(1, size, MaxPointSize);
  QList<QPoint>& shape = m_dotShapes[size_t(size)];
  if (shape.isEmpty()) {
    const double r = size / 2.0;
    const QRect box = DotBox(size);
    const double c = (size % 2) ? 0.0 : 0.5;  // an even dot is centred between pixels
    for (int dy = box.top(); dy <= box.bottom(); ++dy)
      for (int dx = box.left(); dx <= box.right(); ++dx) {
        const double ex = dx - c, ey = dy - c;
        if (ex * ex + ey * ey <= r * r + 0.25) shape.append(QPoint(dx, dy));
      }
  }
  return shape;
}

template <typename Write>
void clsPlotCanvas::ForEachDotPixel(QPointF at, int pointSize, Write&& write) {
  const QPoint p = modPlotMath::ToPixel(UnitToPixel(at));
  const int w = m_image.width(), h = m_image.height();
  if (p.x() < -MaxPointSize || p.y() < -MaxPointSize || p.x() > w + MaxPointSize || p.y() > h + MaxPointSize) return;
  // bits() once: scanLine() checks for sharing on every call.
  uchar* bits = m_image.bits();
  const qsizetype stride = m_image.bytesPerLine();
  for (const QPoint& d : DotShape(pointSize)) {
    const int x = p.x() + d.x(), y = p.y() + d.y();
    if (x >= 0 && y >= 0 && x < w && y < h) write(reinterpret_cast<QRgb*>(bits + y * stride)[x]);
  }
  Touch(DotBox(pointSize).translated(p) & m_image.rect());
}

template <typename Write>
void clsPlotCanvas::ForEachLinePixelClipped(QPointF from, QPointF to, Write&& write) {
  QPointF a = UnitToPixel(from);
  QPointF b = UnitToPixel(to);
  // Clip in floating point so a far-off end keeps the line's direction.
  const int w = m_image.width(), h = m_image.height();
  if (!modPlotMath::ClipSegment(a, b, QRectF(0, 0, w - 1, h - 1))) return;
  uchar* bits = m_image.bits();
  const qsizetype stride = m_image.bytesPerLine();
  const QPoint pa = modPlotMath::ToPixel(a), pb = modPlotMath::ToPixel(b);
  modLine::ForEachPixel(pa.x(), pa.y(), pb.x(), pb.y(), modLine::End::Included, [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) write(reinterpret_cast<QRgb*>(bits + y * stride)[x]);
  });
  Touch((QRect(pa, QSize(1, 1)) | QRect(pb, QSize(1, 1))) & m_image.rect());
}

void clsPlotCanvas::PlotDot(QPointF at, int pointSize, uint32_t colour) {
  const QRgb rgb = Rgb(colour);
  ForEachDotPixel(at, pointSize, [rgb](QRgb& px) { px = rgb; });
}

void clsPlotCanvas::PlotLine(QPointF from, QPointF to, uint32_t colour) {
  const QRgb rgb = Rgb(colour);
  ForEachLinePixelClipped(from, to, [rgb](QRgb& px) { px = rgb; });
}

namespace {
// 0x00BBGGRR to the image's 0xRRGGBB, alpha untouched by the XOR.
QRgb XorBits(uint32_t colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
}  // namespace

void clsPlotCanvas::XorDot(QPointF at, int pointSize, uint32_t colour) {
  const QRgb bits = XorBits(colour);
  ForEachDotPixel(at, pointSize, [bits](QRgb& px) { px ^= bits; });
}

void clsPlotCanvas::XorLine(QPointF from, QPointF to, uint32_t colour) {
  // One direction for both orders, chosen before clipping so the clipped
  // ends come out the same as well.
  if (to.x() < from.x() || (to.x() == from.x() && to.y() < from.y())) std::swap(from, to);
  const QRgb bits = XorBits(colour);
  ForEachLinePixelClipped(from, to, [bits](QRgb& px) { px ^= bits; });
}

void clsPlotCanvas::SetOverlayPainter(OverlayPainter painter) {
  m_overlay = std::move(painter);
  m_overlayLayer = QImage();
  update();
}

const QImage& clsPlotCanvas::OverlayLayer(qreal dpr) const {
  // Drawn once a size: an antialiased grid costs far more than its blit.
  // At the screen's pixel ratio, so a grid stays as sharp as drawn directly.
  const QSize pixels = (QSizeF(m_image.size()) * dpr).toSize();
  if (m_overlayLayer.size() != pixels || m_overlayLayer.devicePixelRatio() != dpr) {
    m_overlayLayer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_overlayLayer.setDevicePixelRatio(dpr);
    m_overlayLayer.fill(Qt::transparent);
    QPainter layer(&m_overlayLayer);
    m_overlay(layer, m_image.size());
  }
  return m_overlayLayer;
}

void clsPlotCanvas::PaintOver(QPainter& p, qreal dpr) const {
  if (m_overlay) p.drawImage(0, 0, OverlayLayer(dpr));
  PaintLines(p, m_gridXs, m_gridYs, m_gridColour);
  PaintLines(p, m_cursorXs, m_cursorYs, m_cursorColour);
}

void clsPlotCanvas::PaintLines(QPainter& p, const QList<double>& unitXs, const QList<double>& unitYs,
                               uint32_t colour) const {
  if (unitXs.isEmpty() && unitYs.isEmpty()) return;
  p.setPen(QPen(modColor::ToQColor(colour), 1));
  for (double y : unitYs) {
    const int py = modPlotMath::ToPixel(modPlotMath::UnitToPixelY(y, m_image.height()));
    p.drawLine(0, py, m_image.width() - 1, py);
  }
  for (double x : unitXs) {
    const int px = modPlotMath::ToPixel(modPlotMath::UnitToPixelX(x, m_image.width()));
    p.drawLine(px, 0, px, m_image.height() - 1);
  }
}

QImage clsPlotCanvas::ComposedImage() const {
  QImage out = m_image.copy();
  QPainter p(&out);
  PaintOver(p, out.devicePixelRatio());
  return out;
}

void clsPlotCanvas::ShowZoomBox(QPointF corner1, QPointF corner2) {
  const QPoint a = modPlotMath::ToPixel(UnitToPixel(corner1));
  const QPoint b = modPlotMath::ToPixel(UnitToPixel(corner2));
  m_zoomBand->setGeometry(QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                                QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y()))));
  m_zoomBand->show();
}

void clsPlotCanvas::HideZoomBox() { m_zoomBand->hide(); }

bool clsPlotCanvas::ZoomBoxVisible() const { return m_zoomBand->isVisible(); }

QRect clsPlotCanvas::ZoomBoxGeometry() const { return m_zoomBand->geometry(); }

void clsPlotCanvas::StartReplotTimer() { tmrReplotData->setEnabled(true); }

void clsPlotCanvas::StopReplotTimer() { tmrReplotData->setEnabled(false); }

bool clsPlotCanvas::ReplotTimerActive() const { return tmrReplotData->Enabled(); }

void clsPlotCanvas::tmrReplotData_Timer() {
  if (m_planner) m_planner->Tick();
}

void clsPlotCanvas::paintEvent(QPaintEvent* event) {
  const int64_t now = modClock::Clock().MonotonicNs();
  m_repaintCap.Painted(now);
  m_repaintTimer->setEnabled(false);
  m_repaintAsked = false;
  // A repaint for another reason (an expose) may leave drawing outside its
  // region: that is shown by the next capped repaint. Qt never paints what
  // the parent cuts off or an opaque widget covers; that part counts as
  // shown (it is painted from the picture when it comes into sight), so
  // only drawing left in sight asks again.
  const QRegion left = (QRegion(m_dirty) & visibleRegion()) - event->region();
  if (left.isEmpty()) {
    m_dirty = QRect();
  } else {
    m_dirty = left.boundingRect();
    m_repaintTimer->setInterval(std::max(1, m_repaintCap.Drawn(now)));
    m_repaintTimer->setEnabled(true);
  }
  QPainter p(this);
  p.drawImage(event->rect(), m_holding ? m_shown : m_image, event->rect());
  PaintOver(p, devicePixelRatioF());
}

void clsPlotCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (size() == m_image.size()) return;
  SetPictureSize(size());
  emit GraphResized();
}

void clsPlotCanvas::mousePressEvent(QMouseEvent* event) {
  const QPointF u = PixelToUnit(event->position());
  emit GraphMouseDown(event->button(), event->modifiers(), u.x(), u.y());
}

void clsPlotCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF u = PixelToUnit(event->position());
  emit GraphMouseMove(event->buttons(), event->modifiers(), u.x(), u.y());
}

void clsPlotCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF u = PixelToUnit(event->position());
  emit GraphMouseUp(event->button(), event->modifiers(), u.x(), u.y());
}

void clsPlotCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPointF u = PixelToUnit(event->position());
  emit GraphDoubleClick(event->button(), u.x(), u.y());
}
