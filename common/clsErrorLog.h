#pragma once
// The debug log: a ring of 3000 slots that keeps the newest 2999 entries,
// each "<general date>, <text>", the text cut at MaxLineLength. A text equal
// to the one written just before it, within RepeatWindowMs of its last
// copy, is counted instead of written; so is one of the last RepeatTexts
// distinct texts that comes back in turn with others, within RepeatWindowMs
// of its last copy, once RepeatWrites copies of it are written. The count
// follows as one entry "<text> ... (Repeated n Times)" when a line is
// written anew, at the first copy RepeatReportMs or more after the line or
// its last count, and in GetErrorLog while it waits. So a few lines a unit
// repeats in turn at its list rate cannot push every earlier line out of
// the ring, while a short run of retries still reads in order.
//
// One shared log exists for the program; a holder never given it creates a
// private one on first use (clsErrorLogRef), whose lines reach no other log.
//
// The log only keeps and reports its lines; whoever shows them (the "Debug
// Log" window, frmErrorLog::ShowLog) listens to LineLogged and Cleared, or
// is asked through PrintMessageBoxErrorLog.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>

class clsErrorLog : public QObject {
  Q_OBJECT
 public:
  static constexpr int SlotCount = 3000;
  // The longest text one entry keeps; the rest is cut and counted.
  static constexpr qsizetype MaxLineLength = 8192;
  static constexpr int RepeatWindowMs = 1000;
  static constexpr int RepeatReportMs = 5000;
  static constexpr int RepeatTexts = 8;
  static constexpr int RepeatWrites = 3;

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
  // A text written lately: when its last copy came, when the count of its
  // copies began, and the copies not written since.
  struct Recent {
    QString text;
    int64_t lastCopyNs = 0;
    int64_t countSinceNs = 0;
    QDateTime lastCopyTime;
    int repeats = 0;
    int written = 1;  // copies written since its copies began
  };
  void Write(const QString& text, const QDateTime& when);
  static QString RepeatsText(const Recent& r);
  // The texts with copies counted (positions in m_recent), in the order of
  // their last copies.
  QVector<int> Waiting() const;
  void WriteRepeats(Recent& r);

  QVector<QString> m_slots;
  int m_write = 0;
  int m_oldest = 0;
  QVector<Recent> m_recent;  // at most RepeatTexts, in the order written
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
