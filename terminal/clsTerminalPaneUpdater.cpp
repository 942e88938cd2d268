#include "terminal/clsTerminalPaneUpdater.h"

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "terminal/modTerminalView.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace {
constexpr int MaxTrimSteps = 256;

qsizetype CommonPrefix(const QChar* a, qsizetype na, const QChar* b, qsizetype nb) {
  const qsizetype n = std::min(na, nb);
  qsizetype i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Characters the pane holds for n characters of engine text: a CR LF pair
// is one line break there. n never ends between the two of a pair.
int PaneLength(const QChar* d, qsizetype n) {
  int pos = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n') continue;
    ++pos;
  }
  return pos;
}

// A block's layout shapes its text again on every repaint unless it keeps
// its glyphs, and a stream repaints the same lines many times a second.
// Blocks an update adds are the last ones (it only ever replaces the tail),
// so walk back to the first block that keeps them already. The pane holds
// at most the engine's text limit, so what is kept stays small.
void KeepGlyphs(QTextDocument* doc) {
  for (QTextBlock b = doc->lastBlock(); b.isValid(); b = b.previous()) {
    QTextLayout* layout = b.layout();
    if (!layout || layout->cacheEnabled()) break;
    layout->setCacheEnabled(true);
  }
}

// An update edits the document in steps, and each step sets the scroll
// bars' ranges again: a trim takes a line off, the appended text puts one
// back. A bar that ends where it started must not be drawn again (with the
// pane's frame and the window behind it), so the bars hold their repaints
// through an update and are drawn once if they ended elsewhere.
class clsHeldScrollBars {
 public:
  explicit clsHeldScrollBars(QPlainTextEdit* pane) : m_bars{pane->verticalScrollBar(), pane->horizontalScrollBar()} {
    for (int i = 0; i < 2; ++i) {
      m_before[i] = State(m_bars[i]);
      // Only a bar that draws now is held; a leaf widget, so the attribute
      // alone stops its update() calls.
      m_held[i] = m_bars[i]->updatesEnabled();
      if (m_held[i]) m_bars[i]->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
  }
  ~clsHeldScrollBars() {
    for (int i = 0; i < 2; ++i) {
      if (!m_held[i] || !m_bars[i]) continue;
      m_bars[i]->setAttribute(Qt::WA_UpdatesDisabled, false);
      if (State(m_bars[i]) != m_before[i]) m_bars[i]->update();
    }
  }
  clsHeldScrollBars(const clsHeldScrollBars&) = delete;
  clsHeldScrollBars& operator=(const clsHeldScrollBars&) = delete;

 private:
  using BarState = std::array<int, 6>;
  static BarState State(const QScrollBar* b) {
    return {b->minimum(), b->maximum(), b->value(), b->pageStep(), b->singleStep(), b->isSliderDown() ? 1 : 0};
  }
  std::array<QPointer<QScrollBar>, 2> m_bars;
  std::array<BarState, 2> m_before{};
  std::array<bool, 2> m_held{};
};
}  // namespace

clsTerminalPaneUpdater::clsTerminalPaneUpdater(QPlainTextEdit* pane, QObject* parent)
    : QObject(parent), m_pane(pane), tmrFrame(new clsXTimer(this)), tmrQuiet(new clsXTimer(this)) {
  tmrFrame->setInterval(FrameIntervalMs);
  tmrQuiet->setInterval(QuietMs);
  connect(tmrFrame, &clsXTimer::Tick, this, &clsTerminalPaneUpdater::tmrFrame_Timer);
  connect(tmrQuiet, &clsXTimer::Tick, this, &clsTerminalPaneUpdater::tmrQuiet_Timer);
}

void clsTerminalPaneUpdater::Show(const QString& strText, qint32 lngCaret) {
  m_text = strText;
  m_caret = lngCaret;
  m_pending = true;
  m_quietSinceNs = -1;  // more input: not quiet yet
  tmrQuiet->setEnabled(false);
  if (!tmrFrame->Enabled()) Apply();
}

// Each time input goes quiet the wait starts again, so it ends only once
// QuietMs have passed without input; while input comes the wait is off. A
// wait that the running frame's end comes before is not armed at all: the
// frame shows the update no later. A steady stream so wakes the window
// about once a frame, not several times.
void clsTerminalPaneUpdater::InputQuiet() {
  if (!m_pending) return;
  m_quietSinceNs = modClock::Clock().MonotonicNs();
  tmrQuiet->setEnabled(false);
  if (FrameComesFirst()) return;
  tmrQuiet->setInterval(QuietMs);
  tmrQuiet->setEnabled(true);
}

bool clsTerminalPaneUpdater::FrameComesFirst() const {
  return tmrFrame->Enabled() && m_quietSinceNs >= 0 && m_frameDueNs - m_quietSinceNs <= qint64(QuietMs) * 1000000;
}

void clsTerminalPaneUpdater::tmrQuiet_Timer() {
  tmrQuiet->setEnabled(false);
  if (m_pending && m_quietSinceNs >= 0) Flush();
}

void clsTerminalPaneUpdater::Flush() {
  if (m_pending) Apply();
}

void clsTerminalPaneUpdater::tmrFrame_Timer() {
  tmrFrame->setEnabled(false);
  if (m_pending) Apply();
}

void clsTerminalPaneUpdater::Apply() {
  m_pending = false;
  m_quietSinceNs = -1;
  tmrQuiet->setEnabled(false);
  QPlainTextEdit* pane = m_pane.data();
  if (!pane) return;
  ++m_updates;
  const clsHeldScrollBars bars(pane);
  QTextDocument* doc = pane->document();
  if (m_doc.data() != doc || doc->revision() != m_revision) {
    // Not the text this updater left there: set it whole.
    ++m_fullResets;
    pane->setPlainText(m_text);
  } else {
    ApplyDifference(doc, m_text);
  }
  KeepGlyphs(doc);
  m_shown = m_text;
  m_doc = doc;
  m_revision = doc->revision();
  // Setting the whole text scrolls the pane back to its first line before
  // the caret is placed (sideways it stays); so do the same.
  pane->verticalScrollBar()->setValue(0);
  QTextCursor c = pane->textCursor();
  c.setPosition(qBound(0, int(modTerminalView::PanePosition(m_text, m_caret)), doc->characterCount() - 1));
  pane->setTextCursor(c);
  m_frameDueNs = modClock::Clock().MonotonicNs() + qint64(FrameIntervalMs) * 1000000;
  tmrFrame->setEnabled(true);
}

void clsTerminalPaneUpdater::ApplyDifference(QTextDocument* doc, const QString& strNew) {
  const QString& s = m_shown;
  const QString& t = strNew;
  const QChar* sd = s.constData();
  const QChar* td = t.constData();
  // Lines trimmed off the top: the line start of the old text from which it
  // agrees with the new one for longest, when that beats no cut at all.
  qsizetype cut = 0;
  qsizetype common = CommonPrefix(sd, s.size(), td, t.size());
  if (common < s.size()) {
    const qsizetype firstLf = t.indexOf(u'\n');
    const qsizetype wholeLine = firstLf < 0 ? t.size() : firstLf + 1;
    for (qsizetype k = s.indexOf(u'\n') + 1; k > 0; k = s.indexOf(u'\n', k) + 1) {
      const qsizetype ck = CommonPrefix(sd + k, s.size() - k, td, t.size());
      if (ck > common) {
        common = ck;
        cut = k;
      }
      if (ck >= wholeLine || ck == s.size() - k) break;
    }
  }
  // Never change the text between the CR and the LF of a pair: the pane
  // holds the pair as one break.
  if (common > 0 && td[common - 1] == u'\r') --common;
  // Each edit is an edit block of its own: within one a cursor's move does
  // not lay out the line it lands on, and each block's change reaches the
  // layout as one change (one block over the whole edit would have it lay
  // out every line again).
  QTextCursor edit(doc);
  // The tail first, the top after: while the lines to trim are still
  // there, the pane's look at how much text it holds (after every edit)
  // lays out only the lines at the end, the ones it shows.
  const int cutLength = PaneLength(sd, cut);
  if (common != s.size() - cut || common != t.size()) {
    // With a trim to follow, the trim's last step tells the pane the size
    // and the repaint for both edits.
    const QSignalBlocker quiet(cut > 0 ? doc->documentLayout() : nullptr);
    edit.beginEditBlock();
    edit.setPosition(cutLength + PaneLength(td, common));
    edit.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (common < t.size())
      edit.insertText(t.sliced(common));
    else
      edit.removeSelectedText();
    // The new lines keep their glyphs from their first layout on.
    KeepGlyphs(doc);
    edit.endEditBlock();
  }
  if (cut > 0) {
    // A line at a time: the layout takes a removal at the top as a change
    // of as many of the lines after it as characters went, and lays them
    // out again; line by line only the new first line is. A long cut goes
    // at once (those lines are mostly gone anyway).
    qsizetype from = 0;
    int steps = 0;
    while (from < cut) {
      qsizetype to = s.indexOf(u'\n', from) + 1;
      if (to <= 0 || to > cut || ++steps == MaxTrimSteps) to = cut;
      // Only the last step tells the pane how much text it holds and that
      // it needs drawing; the steps before it would have it size its
      // scroll bars and queue a repaint for text about to go.
      const QSignalBlocker quiet(to < cut ? doc->documentLayout() : nullptr);
      edit.beginEditBlock();
      edit.setPosition(0);
      edit.setPosition(PaneLength(sd + from, to - from), QTextCursor::KeepAnchor);
      edit.removeSelectedText();
      edit.endEditBlock();
      from = to;
    }
  }
}
