/*
 * Gives widgets their colours, fonts and sizes. The colour functions share one pattern: copy the
 * widget's palette, change some roles and set it back, so roles they leave alone go on as before
 * and a later call wins over an earlier one for the same role. Sizes given in twips become pixels
 * before they reach Qt. The one part that lives on after its call is the toolbar filter, which
 * reacts to its bar's events until the bar is destroyed.
 */
#include "common/modLook.h"

#include "common/clsReadableStyle.h"
#include "common/modColor.h"
#include "common/modContrast.h"
#include "common/modNumeric.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QToolBar>
#include <algorithm>
#include <QPalette>
#include <QWidget>

using modNumeric::TwipsToPixels;

namespace modLook {

void InstallProgramStyle() {
  // The test makes a repeated call harmless; the application takes ownership of the new style.
  if (!dynamic_cast<clsReadableStyle*>(QApplication::style())) QApplication::setStyle(new clsReadableStyle);
}

namespace {
// Watches one toolbar and refits its icons when its width or its actions change. It is a child of
// the bar and so is deleted with it.
class clsToolbarFit : public QObject {
 public:
  explicit clsToolbarFit(QToolBar* bar) : QObject(bar), m_bar(bar) { bar->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Setting the icon size can itself raise these events; m_fitting keeps Fit from being entered
    // again from within its own loop.
    if (watched == m_bar && !m_fitting &&
        (event->type() == QEvent::Resize || event->type() == QEvent::ActionAdded ||
         event->type() == QEvent::ActionChanged || event->type() == QEvent::Show))
      Fit();
    return false;
  }

  void Fit() {
    if (m_bar->width() <= 0) return;
    m_fitting = true;
    // Largest first, stopping at the first size that fits. Each size must be set before it is
    // measured, since the buttons' size hints depend on it. When even 16 is too wide, 16 stays.
    for (const int size : {24, 20, 16}) {
      m_bar->setIconSize(QSize(size, size));
      if (Needed() <= m_bar->width()) break;
    }
    m_fitting = false;
  }

 private:
  // The bar's length with every visible button and separator on it.
  int Needed() const {
    const QMargins m = m_bar->contentsMargins();
    const int spacing = m_bar->layout() ? std::max(0, m_bar->layout()->spacing()) : 0;
    const QMargins lm = m_bar->layout() ? m_bar->layout()->contentsMargins() : QMargins();
    int total = m.left() + m.right() + lm.left() + lm.right();
    int n = 0;
    for (QAction* a : m_bar->actions()) {
      if (!a->isVisible()) continue;
      QWidget* w = m_bar->widgetForAction(a);
      if (!w) continue;
      total += w->sizeHint().width();
      ++n;
    }
    // Gaps lie only between items: ten buttons of 30 pixels with a spacing of 2 need 300 + 18,
    // plus the margins. The lower bound keeps an empty bar from counting a negative gap.
    return total + spacing * std::max(0, n - 1);
  }

  QToolBar* m_bar;
  bool m_fitting = false;
};
}  // namespace

void UseSystemColours(QWidget* w) {
  if (!w) return;
  // A copy of the application's palette names no role as set; setting each
  // role pins it.
  const QPalette sys = QApplication::palette();
  QPalette pal = w->palette();
  for (int g = 0; g < int(QPalette::NColorGroups); ++g)
    for (int r = 0; r < int(QPalette::NColorRoles); ++r) {
      const auto group = QPalette::ColorGroup(g);
      const auto role = QPalette::ColorRole(r);
      // NoRole has a number inside the counted range but stands for no colour.
      if (role == QPalette::NoRole) continue;
      pal.setBrush(group, role, sys.brush(group, role));
    }
  w->setPalette(pal);
}

void FitToolbarIcons(QToolBar* bar) {
  static const char* const Fitted = "tessalineIconsFitted";
  if (!bar || bar->property(Fitted).toBool()) return;
  // The mark is kept on the bar itself, so a second call adds no second filter. The first fit
  // comes with the next watched event, such as Show.
  bar->setProperty(Fitted, true);
  new clsToolbarFit(bar);
}

void SetControlColours(QWidget* w, const QColor& back, std::optional<QColor> text) {
  if (!w) return;
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(w->backgroundRole(), back);
  // Read before the lines below overwrite it: the text colour in force so far is the one offered
  // to ReadableOn.
  const QColor t = text ? *text : modContrast::ReadableOn(back, pal.color(QPalette::Active, QPalette::WindowText));
  // Text is set for the active and inactive groups only, so a disabled control keeps its greyed
  // text, while the ground above is set for all groups.
  pal.setColor(QPalette::Active, QPalette::WindowText, t);
  pal.setColor(QPalette::Inactive, QPalette::WindowText, t);
  pal.setColor(QPalette::Active, w->foregroundRole(), t);
  pal.setColor(QPalette::Inactive, w->foregroundRole(), t);
  // Without this a plain child widget would not paint its ground, and its parent's would show
  // through.
  w->setAutoFillBackground(true);
  w->setPalette(pal);
}

void SetEntryColours(QWidget* w, const QColor& base, const QColor& text) {
  // w must not be null here, nor in the functions below that take a widget.
  QPalette pal = w->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Base, base);
    pal.setColor(group, QPalette::Text, text);
  }
  // Greyed: the window ground instead of an entry's, and greyed text.
  const QPalette sys = QApplication::palette();
  pal.setColor(QPalette::Disabled, QPalette::Base, sys.color(QPalette::Disabled, QPalette::Window));
  pal.setColor(QPalette::Disabled, QPalette::Text, sys.color(QPalette::Disabled, QPalette::Text));
  w->setPalette(pal);
}

QFont Arial(double pointSize, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  return f;
}

void ApplyDialogLook(QWidget* w, uint32_t backColor) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, modColor::ToQColor(backColor));
  // Without a group named, the colour goes to all groups, the disabled one included.
  pal.setColor(QPalette::WindowText, Qt::white);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
  w->setFont(Arial(8.25));
}

QRect Twips(int left, int top, int width, int height) {
  // Each value is converted by itself: 150, 300, 1500, 375 twips give x 10, y 20, width 100,
  // height 25.
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Twips(left, top, width, height));
}

void FixClientTwips(QWidget* w, int width, int height) {
  w->setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

QFrame* MakeSeparator(QWidget* parent, uint32_t color) {
  auto* line = new QFrame(parent);
  // No frame is drawn; the line is just the filled ground of a widget two pixels high.
  line->setFrameShape(QFrame::NoFrame);
  QPalette pal = line->palette();
  pal.setColor(QPalette::Window, modColor::ToQColor(color));
  line->setPalette(pal);
  line->setAutoFillBackground(true);
  return line;
}

void PlaceSeparator(QFrame* line, int yTwips, int widthPx) {
  // The line straddles its position: 600 twips is pixel 40, so rows 39 and 40 are filled. The
  // width is already in pixels and is not converted.
  line->setGeometry(0, TwipsToPixels(yTwips) - 1, widthPx, 2);
}

}  // namespace modLook
