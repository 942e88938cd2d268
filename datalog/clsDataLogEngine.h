#pragma once
// The logging engine of one data-logging window, without widgets: gathers
// read-back values into records, triggers manually or on a threshold with
// a pre-trigger cache and post-trigger records, samples as fast as
// possible or periodically, and writes CSV or fixed-width text logs that
// roll over at a size limit. Every setting is read from IDataLogSettings at
// the moment of use. The window shows the outputs (button states, status
// image, file texts, countdown) and forwards the options' Apply to
// ApplyReset.
#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"
#include "datalog/IDataLogSettings.h"
#include "datalog/clsDataLogFile.h"
#include "datalog/modDataLogFormat.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

enum DataLoggingState : int32_t { dlStopped = 0, dlLogging = 1, dlArmed = 2, dlPostTrigger = 3 };

struct DataLogRecord {
  bool RecordComplete = false;
  int32_t ValueCount = 0;
  // When the latest value was stored, on the monotonic clock: the local
  // date and time texts ("M/d/yyyy", "h:mm:ss AM") are worked out from it
  // when the line is written, one wall-clock reading a line, not a value.
  qint64 StampNs = 0;
  qint64 RelativeTime = 0;  // ten-thousandths of a second
  QVector<modDataLogFormat::LogValue> Values{modDataLogFormat::LogValue{}};
};

class clsDataLogEngine : public QObject {
  Q_OBJECT
 public:
  // Free space at or below this stops logging.
  static constexpr qint64 MinimumFreeBytes = 104857600;

  explicit clsDataLogEngine(IDataLogSettings& settings, QObject* parent = nullptr);
  ~clsDataLogEngine() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // The window has loaded: tells the owners the state (0).
  void Loaded();
  // The window unloads: the file is closed, no event.
  void Unload();

  // ---- Values from the owner ----
  void LogBooleanValue(int lngIndex, bool boolValue);
  void LogSingleValue(int lngIndex, float sngValue);
  void LogStringValue(int lngIndex, const QString& strValue);

  // ---- Commands ----
  void mnuFileStartDataLogging_Click();
  void mnuFileStopDataLogging_Click();
  // Run by the window's Apply handler: new cache and record sizes, a new
  // file at the next start, then stopped (manual) or armed (threshold).
  void ApplyReset();
  // The countdown box text; the window's 200 ms timer shows it.
  QString TimeUntilNextSampleText();

  // ---- Outputs ----
  DataLoggingState LoggingState() const { return m_state; }
  bool StartEnabled() const { return m_startEnabled; }
  bool StopEnabled() const { return m_stopEnabled; }
  QString StatusImage() const { return m_statusImage; }
  QString FileNameText() const { return m_fileNameText; }
  QString FileSizeText() const { return m_fileSizeText; }
  QString LogFileName() const { return m_logFileName; }
  bool NewFileRequired() const { return m_newFileRequired; }
  int TextColumnWidth() const { return m_textColumnWidth; }
  bool FileOpen() const { return m_file.IsOpen(); }
  int CacheSize() const { return int(m_cache.size()); }

 signals:
  void LoggingStateChanged(int state);

 private:
  // A record named by where it lives, so a reset that re-creates the
  // arrays while a write is under way leaves nothing dangling.
  static constexpr int CurrentSlot = -1;

  DataLogRecord* Record(int slot);
  void StoreValue(DataLogRecord& record, int lngIndex, const clsHighResTimer& stopwatch,
                  const modDataLogFormat::LogValue& value);
  static void ClearRecord(DataLogRecord& record);
  void ClearCache();
  void LogValue(int lngIndex, const modDataLogFormat::LogValue& value);
  void CheckBooleanTrigger(int lngIndex, bool boolValue);
  void CheckSingleTrigger(int lngIndex, float sngValue);
  // In state 1 a false condition ends logging, in state 2 a true one starts.
  void TriggerCondition(bool condition);
  void FlushPreTriggerCache();
  void StopLogging();
  void StopCommand();
  void SetButtons(bool start, bool stop, const QString& image);

  // File side.
  bool OpenLoggingFile();
  void WriteRecord(int slot);
  bool WriteLine(const QString& line);
  QStringList HeaderFields() const;
  QStringList RecordFields(const DataLogRecord& record) const;
  bool WriteHeader(bool text);
  QString NewFileName(bool& ok);
  void ShowFileSize();
  void FailWrite(const QString& what);
  void Warn(const QString& title, const QString& text);
  void NoticeLater(const QString& title, const QString& text);
  // A box now, or from the event loop when an owner's value call is under
  // way (a trigger start or a roll-over inside the read-back dispatch).
  void Tell(const QString& title, const QString& text);
  class ValueCall;
  void LogError(const QString& text) { m_log.LogError(QStringLiteral("frmDataLogging: ") + text); }

  IDataLogSettings& m_s;
  clsErrorLogRef m_log;

  DataLoggingState m_state = dlStopped;
  DataLogRecord m_current;
  QVector<DataLogRecord> m_cache{DataLogRecord{}};
  int m_cacheWriteIndex = 0;
  int m_postTriggerCount = 0;
  clsHighResTimer m_loggingTimer;
  clsHighResTimer m_cacheTimer;
  qint64 m_lastSampleTime = 0;
  // Grows at every re-creation of the arrays.
  quint64 m_generation = 0;

  // The date and time texts of the last second written.
  mutable qint64 m_textSecond = -1;
  mutable QString m_dateText, m_timeText;

  QString m_logFileName;
  clsDataLogFile m_file;
  bool m_newFileRequired = true;
  bool m_rollingOver = false;
  int m_textColumnWidth = 25;

  bool m_startEnabled = false;
  bool m_stopEnabled = false;
  QString m_statusImage = QStringLiteral("notlogging");
  QString m_fileNameText;
  QString m_fileSizeText = QStringLiteral("N/A");
  bool m_noticePending = false;
  int m_valueCalls = 0;  // owners' value calls under way
};
