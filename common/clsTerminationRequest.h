#pragma once
// A request to end the program that comes from outside it (SIGTERM, SIGINT,
// SIGHUP) or from the program itself. No open box may stand in its way: on
// the request every modal box is dismissed with its safe answer, and so is
// each one that opens later, until the program ends; then Requested is
// raised, for the owner to run its ordered exit. A wait window stays: the
// exit runs inside its loop and ends what it waits for (closing a port ends
// its connect wait), as an exit asked for from the menu does. Once the exit
// has run, ExitFinished cancels whatever wait window is still up, so that
// no loop is left running.
#include <QObject>

class clsTerminationRequest : public QObject {
  Q_OBJECT
 public:
  explicit clsTerminationRequest(QObject* parent = nullptr);
  ~clsTerminationRequest() override;

  // Routes SIGTERM, SIGINT and SIGHUP to Request through the event loop
  // (any loop, a modal box's included). One object watches at a time; false
  // when the signals cannot be routed.
  bool WatchSignals();
  bool IsRequested() const { return m_requested; }

 public slots:
  void Request();
  void ExitFinished();

 signals:
  void Requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DismissModalWindows();

  bool m_requested = false;
  bool m_exitFinished = false;
  bool m_dismissQueued = false;
  int m_signalFds[2] = {-1, -1};
};
