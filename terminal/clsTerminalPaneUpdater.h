#pragma once
// Keeps the terminal pane showing the screen engine's terminal buffer
// without laying out its whole text again on every receive tick.
//
// Updates coalesce: the first after a pause is shown at once, later ones at
// most once every FrameIntervalMs, and the last one as soon as input has gone
// quiet (InputQuiet() and no update for QuietMs; or at the frame's end when
// that comes sooner) or Flush() is called. Each update changes only
// what changed: text appended at the end is appended, a changed tail is
// replaced from its first changed character, lines trimmed off the top are
// removed there; the whole text is set again only when the pane's text was
// changed by someone else. What the pane shows after an update (text,
// caret and scroll position) is what setting its whole text and then its
// caret shows.
#include <QObject>
#include <QPointer>
#include <QString>

class QPlainTextEdit;
class QTextDocument;
class clsXTimer;

class clsTerminalPaneUpdater : public QObject {
  Q_OBJECT
 public:
  // About 20 updates a second: smooth enough for scrolling text, and each
  // update repaints the whole pane (every line moves up), which is most of
  // what a stream costs.
  static constexpr int FrameIntervalMs = 50;
  // A steady stream arrives in bursts a few milliseconds apart (the sender's
  // pace, a serial adapter's latency, a busy machine); a gap shorter than a
  // displayed frame is not quiet, or every burst would be drawn.
  static constexpr int QuietMs = 16;

  explicit clsTerminalPaneUpdater(QPlainTextEdit* pane, QObject* parent = nullptr);

  // The text (line ends CR LF) and caret (characters of the text before
  // it) that the pane is to show.
  void Show(const QString& strText, qint32 lngCaret);
  // Shows a waiting update now.
  void Flush();
  // Input has stopped for now (the receive tick went to sleep): a waiting
  // update is shown once QuietMs pass without another one.
  void InputQuiet();
  bool UpdatePending() const { return m_pending; }

  // Counts, for tests and the benchmark.
  qint64 Updates() const { return m_updates; }
  qint64 FullResets() const { return m_fullResets; }

 private:
  void tmrFrame_Timer();
  void tmrQuiet_Timer();
  bool FrameComesFirst() const;  // the running frame ends before the quiet wait
  void Apply();
  void ApplyDifference(QTextDocument* doc, const QString& strNew);

  QPointer<QPlainTextEdit> m_pane;
  clsXTimer* tmrFrame = nullptr;  // runs for one frame after each update
  clsXTimer* tmrQuiet = nullptr;
  QString m_text;                 // what is to be shown
  qint32 m_caret = 0;
  bool m_pending = false;
  qint64 m_quietSinceNs = -1;     // when input last went quiet; -1 if not since the last input
  qint64 m_frameDueNs = 0;        // when the running frame ends
  QString m_shown;                // what the pane holds, as the engine wrote it
  QPointer<QTextDocument> m_doc;  // the document m_shown describes
  int m_revision = -1;
  qint64 m_updates = 0;
  qint64 m_fullResets = 0;
};
