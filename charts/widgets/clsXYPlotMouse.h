#pragma once
// The X-Y plots' mouse on the picture: the left-button zoom drag through the
// model, right-button releases told apart by clsClickEvents (a single
// click asks for the popup once the double-click time has passed, a double
// click runs Auto-Fit All and asks for none).
#include "charts/clsXYPlotModel.h"
#include "common/clsClickEvents.h"

#include <QObject>
#include <QPoint>
#include <functional>

class clsXYPlotMouse : public QObject {
  Q_OBJECT
 public:
  explicit clsXYPlotMouse(clsXYPlotModel& model, QObject* parent = nullptr);

  // Whether Auto-Fit All uses the common range (the options panel's box).
  std::function<bool()> useCommonRange = [] { return false; };

  // Positions in picture units; popupAt is where the popup would open.
  void MouseDown(QPointF at, Qt::MouseButton button);
  void MouseMove(QPointF at);
  void MouseUp(QPointF at, Qt::MouseButton button, QPoint popupAt = {});
  clsClickEvents& RightClicks() { return m_rightClicks; }

 signals:
  // The ranges changed: rewrite the labels and replot.
  void AxesChanged();
  void PopupRequested(QPoint at);

 private:
  clsXYPlotModel& m_model;
  clsClickEvents m_rightClicks;
  QPoint m_popupAt;
};
