#pragma once
// The chart picture: points and lines are written straight into a backing
// image (no antialiasing, so a picture is the same on every platform), which
// the paint event blits, so a repaint never needs a replot. A repaint covers
// only what was drawn since the last one. Drives a replot
// planner from a 1 ms timer, shows a zoom rectangle as a rubber
// band over the picture, and reports the mouse in unit coordinates
// (x 0..1 left to right, y 0..1 bottom to top). The replot ticks and the
// repaint cap run on the project clock.
#include "charts/IPlotSurface.h"
#include "charts/clsRepaintCap.h"
#include "charts/clsReplotPlanner.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QWidget>
#include <array>
#include <functional>

class QRubberBand;
class clsXTimer;

class clsPlotCanvas : public QWidget, public IPlotSurface, public IReplotTimer {
  Q_OBJECT
 public:
  static constexpr uint32_t DefaultGridColour = 0x808080;

  explicit clsPlotCanvas(QWidget* parent = nullptr);
  ~clsPlotCanvas() override;

  // The planner whose ticks this canvas's timer drives (nullptr detaches).
  // Whoever draws through this canvas must not outlive it while attached.
  void AttachPlanner(clsReplotPlanner* planner);

  // Background of the picture (0x00BBGGRR); clears it.
  void SetBackColour(uint32_t colour);
  uint32_t BackColour() const { return m_back; }
  // Horizontal grid lines at unit heights, drawn over the picture. Grid
  // lines stand where points of the same unit position stand.
  void SetHorizontalGridLines(const QList<double>& unitYs, uint32_t colour = DefaultGridColour);
  // Vertical grid lines at unit widths, in the horizontal lines' colour.
  void SetVerticalGridLines(const QList<double>& unitXs);
  // Cursor lines across the whole picture at unit positions (vertical at
  // the xs, horizontal at the ys), drawn over the grid in their own colour;
  // empty lists draw none.
  void SetCursorLines(const QList<double>& unitXs, const QList<double>& unitYs, uint32_t colour);

  // Dots are at most this many pixels wide.
  static constexpr int MaxPointSize = 32;
  // Points drawn into the picture show at most this often: a fast stream
  // costs the GUI thread one repaint a step, not one per point.
  static constexpr int RepaintIntervalMs = 40;

  // The picture as drawn so far (points and lines, no grid).
  QImage BackingImage() const;
  // Resizes the picture without a widget resize (offscreen rendering).
  void SetPictureSize(QSize size);

  // IPlotSurface
  void ClearGraph() override;
  void HoldPicture(bool hold) override;
  bool PictureHeld() const { return m_holding; }
  void PlotDot(QPointF at, int pointSize, uint32_t colour) override;
  void PlotLine(QPointF from, QPointF to, uint32_t colour) override;
  void ShowZoomBox(QPointF corner1, QPointF corner2) override;
  void HideZoomBox() override;
  bool ZoomBoxVisible() const;
  QRect ZoomBoxGeometry() const;

  // IReplotTimer
  void StartReplotTimer() override;
  void StopReplotTimer() override;
  bool ReplotTimerActive() const;
  // The 1 ms timer behind the ticks, for an owner that pauses a run.
  clsXTimer* ReplotTimer() const { return tmrReplotData; }
  // A repaint is asked for and not yet done.
  bool RepaintPending() const { return m_repaintCap.Pending(); }

  QPointF PixelToUnit(QPointF px) const;
  QPointF UnitToPixel(QPointF unit) const;

  // Exclusive-or drawing into the picture, for layers that erase by drawing
  // again (tails): each pixel of the primitive is XORed with the colour's
  // low 24 bits (0x00BBGGRR; any high byte is ignored). Drawing the same
  // primitive twice restores every pixel. A line is rasterised in one
  // canonical direction whichever end comes first, so XorLine(a, b) and
  // XorLine(b, a) touch exactly the same pixels.
  void XorDot(QPointF at, int pointSize, uint32_t colour);
  void XorLine(QPointF from, QPointF to, uint32_t colour);
  // A picture laid over the backing image (a chart grid), so drawing into
  // the picture never touches it. The painter is set to the picture's pixel
  // size and draws on a transparent layer, once for each picture size: it
  // must draw the same for the same size. nullptr removes it.
  using OverlayPainter = std::function<void(QPainter&, QSize)>;
  void SetOverlayPainter(OverlayPainter painter);
  // The backing image with the overlay (and grid lines) over it, as shown.
  QImage ComposedImage() const;

 signals:
  void GraphMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
  void GraphMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);
  void GraphMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
  void GraphDoubleClick(Qt::MouseButton button, double x, double y);
  // The picture was resized and cleared: the owner replots.
  void GraphResized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void tmrReplotData_Timer();
  // Drawing changed the pixels in rect: it is shown by a capped repaint.
  void Touch(const QRect& rect);
  void AskRepaint();
  QRgb Rgb(uint32_t colour);
  // dpr: the pixel ratio of what p paints on.
  void PaintOver(QPainter& p, qreal dpr) const;
  const QImage& OverlayLayer(qreal dpr) const;
  void PaintLines(QPainter& p, const QList<double>& unitXs, const QList<double>& unitYs, uint32_t colour) const;
  // The pixels of a dot or a clipped line, each handed to write once.
  template <typename Write>
  void ForEachDotPixel(QPointF at, int pointSize, Write&& write);
  template <typename Write>
  void ForEachLinePixelClipped(QPointF from, QPointF to, Write&& write);
  const QList<QPoint>& DotShape(int size);
  // The square a dot of that size covers, around its centre pixel at 0, 0.
  static QRect DotBox(int size);

  QImage m_image;
  QImage m_shown;  // the picture on screen while one is held
  bool m_holding = false;
  uint32_t m_lastColour = 0xFFFFFFFFu;
  QRgb m_lastRgb = 0;
  std::array<QList<QPoint>, MaxPointSize + 1> m_dotShapes;
  uint32_t m_back = 0x000000;
  QList<double> m_gridYs;
  QList<double> m_gridXs;
  uint32_t m_gridColour = DefaultGridColour;
  QList<double> m_cursorXs;
  QList<double> m_cursorYs;
  uint32_t m_cursorColour = 0xFFFFFF;
  clsXTimer* tmrReplotData = nullptr;
  clsXTimer* m_repaintTimer = nullptr;  // the next capped repaint
  clsRepaintCap m_repaintCap{RepaintIntervalMs};
  clsReplotPlanner* m_planner = nullptr;
  QRubberBand* m_zoomBand = nullptr;
  OverlayPainter m_overlay;
  mutable QImage m_overlayLayer;  // the overlay as drawn for the picture's size
  QRect m_dirty;                  // drawn and not yet repainted
  bool m_repaintAsked = false;    // update() was called for m_dirty
};
