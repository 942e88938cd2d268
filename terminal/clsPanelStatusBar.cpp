#include "terminal/clsPanelStatusBar.h"

#include <QLabel>

clsPanelStatusBar::clsPanelStatusBar(const QList<int>& stretches, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (int i = 0; i < stretches.size(); ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(40);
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
  }
}

QString clsPanelStatusBar::PanelText(int intPanel) const {
  QLabel* l = Panel(intPanel);
  return l ? l->text() : QString();
}
