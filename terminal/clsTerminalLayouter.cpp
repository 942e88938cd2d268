/*
 * Places the parts of the terminal window in one pass: Layout gathers current sizes and visibility
 * into an Input, has modTerminalLayout compute the rectangles, and applies them. A pass starts
 * from a resize of the client or history pane, from a status bar changing its lines, or from a
 * direct call. Parts may be null and are then passed over, except the client, without which there
 * is no pass.
 */
#include "terminal/clsTerminalLayouter.h"

#include "terminal/clsPanelStatusBar.h"

#include <QEvent>

namespace {
int ExtraHeight(QWidget* bar) {
  auto* b = qobject_cast<clsPanelStatusBar*>(bar);
  return b && !b->isHidden() ? b->ExtraHeight() : 0;
}
}  // namespace

// The status bar connection is queued, so that pass runs from the event loop after the bar has
// finished its change.
clsTerminalLayouter::clsTerminalLayouter(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {
  if (m_parts.Client) m_parts.Client->installEventFilter(this);
  if (m_parts.History) m_parts.History->installEventFilter(this);
  // A status bar that takes or gives up its second line moves what lies
  // above it.
  for (QWidget* bar : {m_parts.TerminalStatus, m_parts.VexaStatus})
    if (auto* b = qobject_cast<clsPanelStatusBar*>(bar))
      connect(b, &clsPanelStatusBar::TextLinesChanged, this, [this] { Layout(); }, Qt::QueuedConnection);
}

bool clsTerminalLayouter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == m_parts.Client || watched == m_parts.History)) Layout();
  return false;
}

void clsTerminalLayouter::Place(QWidget* w, const QRect& r) {
  if (w && w->geometry() != r) w->setGeometry(r);
}

void clsTerminalLayouter::Layout() {
  if (m_inLayout) {
    ++m_skipped;
    return;
  }
  if (!m_parts.Client) return;
  m_inLayout = true;
  // Clears the flag on every way out, also when a callback throws; left set, it would make all
  // later passes skip.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_inLayout};
  ++m_passes;
  const Parts& p = m_parts;
  modTerminalLayout::Input in;
  in.ScaleWidth = p.Client->width();
  in.ScaleHeight = p.Client->height();
  in.ToolbarHeight = p.Toolbar && !p.Toolbar->isHidden() ? p.Toolbar->sizeHint().height() : 0;
  in.HistoryVisible = p.History && !p.History->isHidden();
  in.HistoryHeight = p.History ? p.History->height() : 0;
  in.LabelHeight = p.Label ? p.Label->sizeHint().height() : 0;
  in.CloseButtonWidth = p.CloseButton ? p.CloseButton->sizeHint().width() : 0;
  in.StatusBarHeight = p.TerminalStatus ? p.TerminalStatus->sizeHint().height() : 0;
  in.VexaStatusBarHeight = p.VexaStatus ? p.VexaStatus->sizeHint().height() : 0;
  in.StatusExtraHeight = ExtraHeight(p.TerminalStatus) + ExtraHeight(p.VexaStatus);
  in.MacroButtonsShown = m_macroShown ? m_macroShown() : false;
  in.LineHeight = m_lineHeight ? m_lineHeight() : 0;
  const modTerminalLayout::Result r = modTerminalLayout::Compute(in);
  m_last = r;

  if (p.Toolbar) Place(p.Toolbar, QRect(0, 0, in.ScaleWidth, in.ToolbarHeight));
  if (p.MacroBar) {
    // The bar fills the strip between the two tops: 400 and 440 give a height of 40, and reversed
    // tops give 0.
    Place(p.MacroBar, QRect(0, r.MacroLabelTop, in.ScaleWidth, qMax(0, r.MacroScrollTop - r.MacroLabelTop)));
    p.MacroBar->setVisible(in.MacroButtonsShown);
  }
  if (p.MacroScroll && p.MacroScroll->sizeHint().height() > 0)
    Place(p.MacroScroll, QRect(0, r.MacroScrollTop, r.MacroScrollWidth, p.MacroScroll->sizeHint().height()));
  Place(p.TerminalStatus, r.TerminalStatus);
  Place(p.VexaStatus, r.VexaStatus);
  // A hidden history pane is not placed, so it keeps its height, which the next pass reads as
  // HistoryHeight.
  if (in.HistoryVisible) {
    Place(p.History, r.History);
    Place(p.Label, r.Label);
    Place(p.CloseButton, r.CloseButton);
  }
  Place(p.Terminal, r.Terminal);
  // The panes stay behind the bars and buttons that overlap them.
  if (p.History) p.History->lower();
  // Lowered last, so the terminal ends up beneath the history pane.
  if (p.Terminal) p.Terminal->lower();
  // The flag is still set here: a Layout call from either callback is only counted as skipped.
  if (m_after) m_after();
  if (m_lineCount) m_lineCount(r.LineCount);
}
