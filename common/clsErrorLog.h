#pragma once
// The debug log: a ring of 3000 slots that keeps the newest 2999 entries,
// each "<general date>, <text>", the text cut at MaxLineLength. One shared
// log exists for the program; a holder never given it creates a private one
// on first use (clsErrorLogRef), whose lines reach no other log.
//
// The log only keeps and reports its lines; whoever shows them (the "Debug
// Log" window, frmErrorLog::ShowLog) listens to LineLogged and Cleared, or
// is asked through PrintMessageBoxErrorLog.
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

class clsErrorLog : public QObject {
  Q_OBJECT
 public:
  static constexpr int SlotCount = 3000;
  // The longest text one entry keeps; the rest is cut and counted.
  static constexpr qsizetype MaxLineLength = 8192;

  clsErrorLog();
  ~clsErrorLog() override;

  void ClearErrorLog();
  void LogError(const QString& strError);
  QString GetErrorLog() const;
  // Asks the program's viewer to show the log (in a program with windows,
  // its "Debug Log" window, modeless); nothing happens without a viewer.
  void PrintMessageBoxErrorLog();
  // What shows a log; the widgets library installs the window.
  static void SetViewer(void (*viewer)(clsErrorLog& log));

 signals:
  // An entry was added, as GetErrorLog shows it (date, ", ", text).
  void LineLogged(const QString& strEntry);
  void Cleared();

 private:
  QVector<QString> m_slots;
  int m_write = 0;
  int m_oldest = 0;
};

using ErrorLogPtr = std::shared_ptr<clsErrorLog>;

// What every class that logs holds: the log its owner set through
// ErrorLogObj, or a private one made at the first log line.
class clsErrorLogRef {
 public:
  void Set(ErrorLogPtr objNewErrorLog) { m_log = std::move(objNewErrorLog); }
  clsErrorLog& Get() {
    if (!m_log) m_log = std::make_shared<clsErrorLog>();
    return *m_log;
  }
  const ErrorLogPtr& Shared() {
    Get();
    return m_log;
  }
  void LogError(const QString& strError) { Get().LogError(strError); }
  bool IsSet() const { return m_log != nullptr; }

 private:
  ErrorLogPtr m_log;
};
