#include "charts/widgets/clsPlotCanvas.h"

#include "charts/modPlotMath.h"
#include "common/modColor.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QRubberBand>

clsPlotCanvas::clsPlotCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  m_replotTimer.setSingleShot(true);
  m_replotTimer.setInterval(1);
  m_replotTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_replotTimer, &QTimer::timeout, this, &clsPlotCanvas::replotTimer_Timeout);
  m_zoomBand = new QRubberBand(QRubberBand::Rectangle, this);
  m_zoomBand->hide();
  SetPictureSize(QSize(1, 1));
}

clsPlotCanvas::~clsPlotCanvas() {
  EndPainter();
  if (m_planner) m_planner->SetTimer(nullptr);
}

void clsPlotCanvas::AttachPlanner(clsReplotPlanner* planner) {
  if (m_planner) m_planner->SetTimer(nullptr);
  m_planner = planner;
  if (m_planner) m_planner->SetTimer(this);
}

QPainter& clsPlotCanvas::Painter() {
  if (!m_painter) {
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
  }
  return *m_painter;
}

void clsPlotCanvas::EndPainter() { m_painter.reset(); }

void clsPlotCanvas::SetPictureSize(QSize size) {
  EndPainter();
  m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  m_image.fill(modColor::ToQColor(m_back));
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

QImage clsPlotCanvas::BackingImage() {
  EndPainter();
  return m_image;
}

void clsPlotCanvas::ClearGraph() {
  EndPainter();
  m_image.fill(modColor::ToQColor(m_back));
  update();
}

QPointF clsPlotCanvas::UnitToPixel(QPointF unit) const {
  return QPointF(modPlotMath::UnitToPixelX(unit.x(), m_image.width()),
                 modPlotMath::UnitToPixelY(unit.y(), m_image.height()));
}

QPointF clsPlotCanvas::PixelToUnit(QPointF px) const {
  return QPointF(modPlotMath::PixelToUnitX(px.x(), m_image.width()),
                 modPlotMath::PixelToUnitY(px.y(), m_image.height()));
}

void clsPlotCanvas::PlotDot(QPointF at, int pointSize, uint32_t colour) {
  const QPoint p = modPlotMath::ToPixel(UnitToPixel(at));
  const int size = qMax(pointSize, 1);
  if (!m_image.rect().adjusted(-size, -size, size, size).contains(p)) return;
  const QColor c = modColor::ToQColor(colour);
  if (size == 1) {
    if (m_image.rect().contains(p)) {
      EndPainter();
      m_image.setPixelColor(p, c);
    }
  } else {
    QPainter& painter = Painter();
    painter.setPen(QPen(c, size, Qt::SolidLine, Qt::RoundCap));
    painter.drawPoint(p);
  }
  update();
}

void clsPlotCanvas::PlotLine(QPointF from, QPointF to, uint32_t colour) {
  QPointF a = UnitToPixel(from);
  QPointF b = UnitToPixel(to);
  // Clip in floating point so a far-off end keeps the line's direction.
  if (!modPlotMath::ClipSegment(a, b, QRectF(m_image.rect()).adjusted(-2, -2, 2, 2))) return;
  QPainter& painter = Painter();
  painter.setPen(QPen(modColor::ToQColor(colour), 1));
  painter.drawLine(modPlotMath::ToPixel(a), modPlotMath::ToPixel(b));
  update();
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

void clsPlotCanvas::StartReplotTimer() { m_replotTimer.start(); }

void clsPlotCanvas::StopReplotTimer() { m_replotTimer.stop(); }

void clsPlotCanvas::replotTimer_Timeout() {
  if (m_planner) m_planner->Tick();
}

void clsPlotCanvas::paintEvent(QPaintEvent* event) {
  EndPainter();
  QPainter p(this);
  p.drawImage(event->rect(), m_image, event->rect());
  if (!m_gridYs.isEmpty()) {
    p.setPen(QPen(modColor::ToQColor(m_gridColour), 1));
    for (double y : m_gridYs) {
      const int py = modPlotMath::ToPixel(modPlotMath::UnitToPixelY(y, m_image.height()));
      p.drawLine(0, py, m_image.width() - 1, py);
    }
  }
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
