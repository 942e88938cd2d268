#pragma once
// The history pane: a read-only text box above the terminal pane showing
// one of the screen engine's three history renderings, with a sizing edge
// at its bottom that the user drags to change its height. It is redrawn by
// its own timer every 1.5 s, and only when something arrived, it is
// visible and it does not have the focus, so a selection made in it stays;
// any use of its scroll bar gives it the focus, so scrolling back stops
// the refresh until the focus leaves.
#include "common/clsErrorLog.h"
#include "terminal/clsScreenEngine.h"

#include <QFrame>
#include <QPointer>

class ITerminalInputCommands;
class QPlainTextEdit;
class clsXTimer;

class clsHistoryPane : public QFrame {
  Q_OBJECT
 public:
  static constexpr int RefreshIntervalMs = 1500;
  static constexpr int GripHeight = 5;

  explicit clsHistoryPane(QWidget* parent = nullptr);
  ~clsHistoryPane() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  // Not owned; the refresh asks it whether to redraw.
  void setScreenEngine(clsScreenEngine* objEngine) { m_engine = objEngine; }
  // Not owned: Ctrl+E, Ctrl+R and Ctrl+M in the pane run these commands.
  void setCommands(ITerminalInputCommands* objCommands) { m_commands = objCommands; }

  // The text box itself (its Tag in the window is "txtHistory").
  QPlainTextEdit* TextBox() const { return txtHistory; }
  void SetTextAndCaret(const QString& strText, qint32 lngCaret);
  QString Text() const;
  // The text last given to SetTextAndCaret, line ends as they were (the box
  // holds each as one break); saves and prints of a selection take it.
  const QString& SourceText() const { return m_sourceText; }
  // The pane is the window's active control (its focused control).
  bool IsActiveControl() const;

  // The refresh timer (1500 ms), started once the window has loaded; it
  // stops for good when the screen engine is shutting down.
  void StartRefreshTimer();
  void StopRefreshTimer();
  clsXTimer* RefreshTimer() const { return tmrUpdateHistory; }

 public slots:
  void tmrUpdateHistory_Timer();

 signals:
  // The pane's height changed (by a drag or by anyone); the window lays
  // itself out again.
  void Resized();
  void FocusChanged(bool boolHasFocus);
  // A right-button release in the pane, at a global position.
  void PopupRequested(const QPoint& globalPos);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceChildren();

  QPlainTextEdit* txtHistory = nullptr;
  QWidget* m_grip = nullptr;
  clsXTimer* tmrUpdateHistory = nullptr;
  QPointer<clsScreenEngine> m_engine;
  ITerminalInputCommands* m_commands = nullptr;
  clsErrorLogRef m_errorLog;
  int m_dragStartY = 0;
  int m_dragStartHeight = 0;
  bool m_dragging = false;
  QString m_sourceText;
};
