#include "terminal/clsPanelStatusBar.h"

#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <algorithm>

clsPanelStatusBar::clsPanelStatusBar(const QList<int>& stretches, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (int i = 0; i < stretches.size(); ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(MinimumPanelWidth);
    l->setTextFormat(Qt::PlainText);
    addWidget(l, stretches.at(i));
    m_panels << l;
  }
}

QLabel* clsPanelStatusBar::Panel(int intPanel) const {
  return intPanel >= 1 && intPanel <= m_panels.size() ? m_panels.at(intPanel - 1) : nullptr;
}

void clsPanelStatusBar::setPanelText(int intPanel, const QString& strText) {
  if (QLabel* l = Panel(intPanel)) {
    l->setText(strText);
    l->setToolTip(strText);
    FitPanels();
  }
}

QString clsPanelStatusBar::PanelText(int intPanel) const {
  QLabel* l = Panel(intPanel);
  return l ? l->text() : QString();
}

void clsPanelStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  FitPanels();
}

// Each panel is at least as wide as its text while the bar has the room;
// the stretches share out what is left. Short of room, the panels give up
// width in proportion, so none leaves the bar.
void clsPanelStatusBar::FitPanels() {
  if (m_panels.isEmpty()) return;
  QList<int> need;
  int total = 0;
  for (QLabel* l : m_panels) {
    const int frame = 2 * l->frameWidth() + 2 * l->margin() + 8;
    need << std::max(MinimumPanelWidth, l->fontMetrics().horizontalAdvance(l->text()) + frame);
    total += need.last();
  }
  const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
  const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
  const int room = width() - m.left() - m.right() - spacing * int(m_panels.size() - 1) - 8;
  for (int i = 0; i < m_panels.size(); ++i) {
    const int w = total > room && room > 0 ? std::max(MinimumPanelWidth, int(qint64(need.at(i)) * room / total))
                                           : need.at(i);
    m_panels.at(i)->setMinimumWidth(w);
  }
}
