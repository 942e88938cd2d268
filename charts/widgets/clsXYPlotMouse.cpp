/*
 * Turns mouse events on the picture into zoom drags on the model and requests for the popup. Each
 * release is passed to the model; a right one also goes to the click detector, which answers
 * through the constructor's lambdas.
 */
#include "charts/widgets/clsXYPlotMouse.h"

clsXYPlotMouse::clsXYPlotMouse(clsXYPlotModel& model, QObject* parent)
    : QObject(parent), m_model(model), m_rightClicks(this) {
  connect(&m_rightClicks, &clsClickEvents::SingleClick, this, [this] { emit PopupRequested(m_popupAt); });
  connect(&m_rightClicks, &clsClickEvents::DoubleClick, this, [this] {
    if (m_model.AutoFitAll(useCommonRange())) emit AxesChanged();
  });
}

void clsXYPlotMouse::MouseDown(QPointF at, Qt::MouseButton button) {
  if (button == Qt::LeftButton) m_model.PressDrag(at);
}

void clsXYPlotMouse::MouseMove(QPointF at) { m_model.MoveDrag(at); }

void clsXYPlotMouse::MouseUp(QPointF at, Qt::MouseButton button, QPoint popupAt) {
  if (button == Qt::RightButton) {
    // Stored before Click, because the single-click answer reads it later, when the popup is
    // requested.
    m_popupAt = popupAt;
    m_rightClicks.Click();
  }
  if (m_model.ReleaseDrag(at, button == Qt::LeftButton)) emit AxesChanged();
}
