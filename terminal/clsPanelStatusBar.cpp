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
    if (l->text() == strText) return;
    l->setText(strText);
    l->setToolTip(strText);
    FitPanels();
  }
}

QString clsPanelStatusBar::PanelText(int intPanel) const {
  QLabel* l = Panel(intPanel);
  return l ? l->text() : QString();
}

int clsPanelStatusBar::ExtraHeight() const { return m_lines > 1 ? std::max(0, sizeHint().height() - m_oneLineHeight) : 0; }

void clsPanelStatusBar::setSecondLineAllowed(bool b) {
  m_secondLineAllowed = b;
  FitPanels();
}

void clsPanelStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  FitPanels();
}

void clsPanelStatusBar::showEvent(QShowEvent* event) {
  QStatusBar::showEvent(event);
  FitPanels();
}

int clsPanelStatusBar::Room() const {
  const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
  const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
  return width() - m.left() - m.right() - spacing * int(m_panels.size() - 1) - 8;
}

namespace {
int FrameOf(const QLabel* l) { return 2 * l->frameWidth() + 2 * l->margin() + 8; }
}  // namespace

int clsPanelStatusBar::OneLineWidth(const QLabel* l) const {
  return std::max(MinimumPanelWidth, l->fontMetrics().horizontalAdvance(l->text()) + FrameOf(l));
}

// The narrowest width at which the text wraps onto two lines: the best
// break between two words, or the whole text when it has none.
int clsPanelStatusBar::TwoLineWidth(const QLabel* l) const {
  const QString t = l->text();
  const QFontMetrics fm = l->fontMetrics();
  int best = fm.horizontalAdvance(t);
  for (qsizetype i = t.indexOf(QLatin1Char(' ')); i >= 0; i = t.indexOf(QLatin1Char(' '), i + 1)) {
    const int w = std::max(fm.horizontalAdvance(t.left(i)), fm.horizontalAdvance(t.mid(i + 1)));
    best = std::min(best, w);
  }
  // A word-wrapping label wants a little room past its widest line.
  return std::max(MinimumPanelWidth, best + fm.averageCharWidth() + FrameOf(l));
}

void clsPanelStatusBar::SetLines(int lines) {
  if (lines == m_lines) return;
  if (m_lines == 1) m_oneLineHeight = sizeHint().height();
  m_lines = lines;
  const int line = m_panels.first()->fontMetrics().lineSpacing();
  for (QLabel* l : m_panels) {
    l->setWordWrap(lines > 1);
    const int frame = 2 * l->frameWidth() + 2 * l->margin();
    l->setMinimumHeight(lines > 1 ? lines * line + frame + 2 : 0);
  }
  // The bar's own layout keeps the panels' old heights until rebuilt.
  reformat();
  updateGeometry();
  emit TextLinesChanged(lines);
}

// Each panel is at least as wide as its text while the bar has the room;
// the stretches share out what is left. Short of room the texts wrap onto
// a second line, each panel as wide as its two lines need, the rest shared
// by what the one line would have needed. The bar goes back to one line
// only once the texts fit with a few characters to spare, so that a number
// that grows and shrinks by a digit does not make it jump. Texts too long
// even for two lines give up width in proportion, so no panel leaves the
// bar.
void clsPanelStatusBar::FitPanels() {
  if (m_panels.isEmpty()) return;
  const int room = Room();
  if (room <= 0) return;
  QList<int> one;
  int oneTotal = 0;
  for (QLabel* l : m_panels) {
    one << OneLineWidth(l);
    oneTotal += one.last();
  }
  // The line count follows the width the bar is shown at, not the size a
  // bar has before its window is laid out.
  const int spare = 4 * m_panels.first()->fontMetrics().averageCharWidth();
  if (!isVisible()) {
    if (!m_secondLineAllowed) SetLines(1);
  } else if (m_lines == 1 && oneTotal > room && m_secondLineAllowed) {
    SetLines(2);
  } else if (m_lines > 1 && (oneTotal + spare <= room || !m_secondLineAllowed)) {
    SetLines(1);
  }

  QList<int> widths = one;
  if (m_lines > 1) {
    QList<int> two;
    int twoTotal = 0;
    for (QLabel* l : m_panels) {
      two << TwoLineWidth(l);
      twoTotal += two.last();
    }
    if (twoTotal <= room) {
      // What is left goes where one line still wants more.
      int want = 0;
      for (int i = 0; i < two.size(); ++i) want += std::max(0, one.at(i) - two.at(i));
      const int left = room - twoTotal;
      for (int i = 0; i < two.size(); ++i) {
        const int more = std::max(0, one.at(i) - two.at(i));
        widths[i] = two.at(i) + (want > 0 ? int(qint64(left) * more / want) : 0);
      }
    } else {
      for (int i = 0; i < two.size(); ++i)
        widths[i] = std::max(MinimumPanelWidth, int(qint64(two.at(i)) * room / twoTotal));
    }
  } else if (oneTotal > room) {
    for (int i = 0; i < one.size(); ++i) widths[i] = std::max(MinimumPanelWidth, int(qint64(one.at(i)) * room / oneTotal));
  }
  for (int i = 0; i < m_panels.size(); ++i) m_panels.at(i)->setMinimumWidth(widths.at(i));
}
