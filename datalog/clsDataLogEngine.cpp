/*
 * Gathers read-back values into records and writes the complete ones to the logging file, steered
 * by a state: stopped, armed, logging or post-trigger. A checked item's value first tests the
 * threshold trigger, unless it is text, and is then stored where the resulting state says: in the
 * current record, or in the ring of cached records while armed. Starting opens the file and
 * flushes that ring; StopLogging picks the next state and resets the rest. ApplyReset fits the
 * records and the ring to changed settings.
 */
#include "datalog/clsDataLogEngine.h"

#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "datalog/clsDiskSpace.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cmath>
#include <system_error>

using Value = modDataLogFormat::LogValue;

namespace {
// Whole units of 0.0001 s, so times compare as integers: 0.05 s is 500, and 1.23456 s rounds to
// 12346.
qint64 Ticks(double seconds) { return std::llround(seconds * 10000.0); }
// Settings in seconds as the stopwatch counts them (four decimals), so a
// period of 0.05 is due at a reading of 0.05.
qint64 Ticks(float seconds) { return std::llround(double(seconds) * 10000.0); }
QString Fixed3(double v) { return QLocale::c().toString(v < 0 ? 0.0 : v, 'f', 3); }
}  // namespace

clsDataLogEngine::clsDataLogEngine(IDataLogSettings& settings, QObject* parent) : QObject(parent), m_s(settings) {}

clsDataLogEngine::~clsDataLogEngine() = default;

void clsDataLogEngine::Loaded() { emit LoggingStateChanged(m_state); }

void clsDataLogEngine::Unload() {
  m_file.Close();
  m_state = dlStopped;
}

DataLogRecord* clsDataLogEngine::Record(int slot) {
  if (slot == CurrentSlot) return &m_current;
  if (slot >= 0 && slot < m_cache.size()) return &m_cache[slot];
  return nullptr;
}

// ---- Records ----

void clsDataLogEngine::StoreValue(DataLogRecord& record, int lngIndex, const clsHighResTimer& stopwatch,
                                  const Value& value) {
  if (lngIndex < 0 || lngIndex >= record.Values.size()) return;
  // Only the first value for an empty cell counts; a repeat overwrites it, so a fast item cannot
  // complete the record for a slow one. With three checked items, values for items 0, 0 and 2 give
  // a count of 2.
  if (std::holds_alternative<std::monostate>(record.Values[lngIndex])) {
    ++record.ValueCount;
    if (record.ValueCount == m_s.ListCheckedCount()) record.RecordComplete = true;
  }
  // Taken again with each value, so a record bears the time of its latest value, not its first.
  record.StampNs = modClock::Clock().MonotonicNs();
  record.RelativeTime = Ticks(stopwatch.ElapsedTime());
  record.Values[lngIndex] = value;
}

void clsDataLogEngine::ClearRecord(DataLogRecord& record) {
  record.RecordComplete = false;
  record.ValueCount = 0;
  for (Value& v : record.Values) v = Value{};
}

void clsDataLogEngine::ClearCache() {
  for (DataLogRecord& r : m_cache) ClearRecord(r);
}

// ---- Values ----

// The owners call the value members from their read-back dispatch: a box
// that a start or a roll-over needs waits until the call has returned.
class clsDataLogEngine::ValueCall {
 public:
  explicit ValueCall(clsDataLogEngine& e) : m_e(e) { ++m_e.m_valueCalls; }
  ~ValueCall() { --m_e.m_valueCalls; }
  ValueCall(const ValueCall&) = delete;
  ValueCall& operator=(const ValueCall&) = delete;

 private:
  clsDataLogEngine& m_e;
};

void clsDataLogEngine::LogBooleanValue(int lngIndex, bool boolValue) {
  if (!m_s.ItemChecked(lngIndex)) return;
  const ValueCall call(*this);
  // The trigger goes first, so the value that meets it while armed is stored as part of the
  // logging it has just started.
  CheckBooleanTrigger(lngIndex, boolValue);
  LogValue(lngIndex, boolValue);
}

void clsDataLogEngine::LogSingleValue(int lngIndex, float sngValue) {
  if (!m_s.ItemChecked(lngIndex)) return;
  const ValueCall call(*this);
  CheckSingleTrigger(lngIndex, sngValue);
  LogValue(lngIndex, sngValue);
}

void clsDataLogEngine::LogStringValue(int lngIndex, const QString& strValue) {
  if (!m_s.ItemChecked(lngIndex)) return;
  const ValueCall call(*this);
  LogValue(lngIndex, strValue);
}

void clsDataLogEngine::LogValue(int lngIndex, const Value& value) {
  switch (m_state) {
    case dlLogging: {
      StoreValue(m_current, lngIndex, m_loggingTimer, value);
      if (!m_current.RecordComplete) return;
      const int rate = m_s.SamplingRate();
      const bool threshold = m_s.TriggerType() == 1;
      if (rate == 0) {
        // The complete record is kept, refreshed by later values and tested again at each: with a
        // delay of 0.5 s it is held at 4999 ticks and written at 5000.
        if (threshold && Ticks(m_loggingTimer.ElapsedTime()) < Ticks(m_s.TriggerDelay())) return;
        WriteRecord(CurrentSlot);
      } else if (rate == 1) {
        const qint64 e = Ticks(m_loggingTimer.ElapsedTime());
        if (e - m_lastSampleTime >= Ticks(m_s.SamplingPeriod()) && (!threshold || e >= Ticks(m_s.TriggerDelay()))) {
          WriteRecord(CurrentSlot);
          // Read again after the write, so the next period counts from the end of the write, not
          // from e.
          m_lastSampleTime = Ticks(m_loggingTimer.ElapsedTime());
        }
      } else {
        LogError(QStringLiteral("LogValue - Unknown Sampling Rate: ") + QString::number(rate));
      }
      return;
    }
    case dlPostTrigger:
      StoreValue(m_current, lngIndex, m_loggingTimer, value);
      if (m_current.RecordComplete) WriteRecord(CurrentSlot);
      return;
    case dlArmed: {
      if (!m_s.PreTriggerEnabled() || m_cache.isEmpty()) return;
      DataLogRecord& slot = m_cache[m_cacheWriteIndex];
      StoreValue(slot, lngIndex, m_cacheTimer, value);
      if (slot.RecordComplete) {
        // The next slot is emptied before it is filled, so the ring holds at most one complete
        // record fewer than its slots. With four slots, completing slot 3 wraps to slot 0 and
        // drops the oldest record there.
        m_cacheWriteIndex = (m_cacheWriteIndex + 1) % int(m_cache.size());
        ClearRecord(m_cache[m_cacheWriteIndex]);
      }
      return;
    }
    default:
      return;
  }
}

// ---- Triggers ----

void clsDataLogEngine::CheckBooleanTrigger(int lngIndex, bool boolValue) {
  if (m_s.TriggerType() != 1 || lngIndex != m_s.TriggerDescriptionIndex()) return;
  if (m_state > dlPostTrigger || m_state < dlStopped) {
    LogError(QStringLiteral("CheckBooleanTrigger - Unknown Logging State: ") + QString::number(m_state));
    return;
  }
  if (m_state != dlLogging && m_state != dlArmed) return;
  TriggerCondition(boolValue == m_s.TriggerBooleanThreshold());
}

void clsDataLogEngine::CheckSingleTrigger(int lngIndex, float sngValue) {
  if (m_s.TriggerType() != 1 || lngIndex != m_s.TriggerDescriptionIndex()) return;
  if (m_state > dlPostTrigger || m_state < dlStopped) {
    LogError(QStringLiteral("CheckSingleTrigger - Unknown Logging State: ") + QString::number(m_state));
    return;
  }
  if (m_state != dlLogging && m_state != dlArmed) return;
  const float high = m_s.HighThreshold();
  const float low = m_s.LowThreshold();
  bool condition = false;
  // These are levels, not crossings: each value is judged without the one before. With high 5 and
  // low 2, case 1 holds from 5 up, case 2 from 2 down, case 3 for either, and case 4 from 2 to 5,
  // both ends included.
  switch (const int edge = m_s.TriggerEdge()) {
    case 1: condition = sngValue >= high; break;
    case 2: condition = sngValue <= low; break;
    case 3: condition = sngValue >= high || sngValue <= low; break;
    case 4: condition = low <= sngValue && sngValue <= high; break;
    case 0: LogError(QStringLiteral("CheckSingleTrigger - No Trigger Edge Error")); return;
    default: LogError(QStringLiteral("CheckSingleTrigger - Unknown Trigger Edge: ") + QString::number(edge)); return;
  }
  TriggerCondition(condition);
}

void clsDataLogEngine::TriggerCondition(bool condition) {
  if (m_state == dlLogging && !condition)
    StopLogging();
  else if (m_state == dlArmed && condition)
    mnuFileStartDataLogging_Click();
}

// ---- Start and stop ----

void clsDataLogEngine::SetButtons(bool start, bool stop, const QString& image) {
  m_startEnabled = start;
  m_stopEnabled = stop;
  m_statusImage = image;
}

void clsDataLogEngine::mnuFileStartDataLogging_Click() {
  // What was done before a failure stays done; the user hears of it.
  const auto failed = [this](int number, const QString& description) {
    LogError(QStringLiteral("mnuFileStartDataLogging_Click - ") + QString::number(number) + QStringLiteral(": ") +
             description);
    Tell(QStringLiteral("Error Starting Data Logging"), QStringLiteral("There was an error starting the data logging.") +
                                                            QStringLiteral("\r\n\r\n") + QString::number(number) +
                                                            QStringLiteral(": ") + description);
  };
  try {
    if (!OpenLoggingFile()) return;
    // Must be set before the flush, which takes any other state as a stop and would end after its
    // first record.
    m_state = dlLogging;
    SetButtons(false, true, QStringLiteral("logging"));
    FlushPreTriggerCache();
    // A cached record can meet the disk or size limit and stop logging; the
    // start then ends here, and the owners have already heard of state 0.
    if (m_state != dlLogging) return;
    // One period before zero, so the first complete record need not wait for the period: with 0.05
    // s, a reading of 12 gives 12 + 500, which is at least 500.
    m_lastSampleTime = -Ticks(m_s.SamplingPeriod());
    m_loggingTimer.StartTimer();
    emit LoggingStateChanged(m_state);
  } catch (const std::system_error& e) {
    failed(e.code().value(), QString::fromLocal8Bit(e.what()));
  } catch (const std::exception& e) {
    failed(0, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    failed(0, QStringLiteral("Unknown Failure"));
  }
}

void clsDataLogEngine::FlushPreTriggerCache() {
  if (!m_s.PreTriggerEnabled()) return;
  const int n = int(m_cache.size());
  if (n < 1) return;
  const int w = m_cacheWriteIndex;
  const int newest = w == 0 ? n - 1 : w - 1;
  if (!m_cache[newest].RecordComplete) return;
  // The newest cached record becomes time zero and earlier ones negative: 12000, 12500 and 13000
  // turn into -1000, -500 and 0.
  const qint64 base = m_cache[newest].RelativeTime;
  const quint64 generation = m_generation;
  // Goes from the oldest slot to the newest and leaves out slot w, which is still being filled:
  // with four slots and w at 1 the order is 2, 3, 0.
  for (int i = (w + 1) % n; i != w; i = (i + 1) % n) {
    if (!m_cache[i].RecordComplete) continue;
    m_cache[i].RelativeTime -= base;
    WriteRecord(i);
    // A stop, or an Apply run by it, ends the flush: the slots are gone or
    // emptied.
    if (m_state != dlLogging || m_generation != generation) return;
  }
}

void clsDataLogEngine::StopLogging() {
  const bool threshold = m_s.TriggerType() == 1;
  const auto toArmed = [this] { m_state = dlArmed; SetButtons(false, true, QStringLiteral("loggingarmed")); };
  const auto toStopped = [this] {
    m_state = dlStopped;
    SetButtons(m_s.ListCheckedCount() > 0, false, QStringLiteral("notlogging"));
  };
  if (!threshold) {
    toStopped();
  } else {
    switch (m_state) {
      case dlStopped: toArmed(); break;
      case dlLogging:
        if (m_s.PostTriggerEnabled()) {
          m_state = dlPostTrigger;
          SetButtons(false, true, QStringLiteral("posttriggerlogging"));
          m_postTriggerCount = 0;
          emit LoggingStateChanged(m_state);
          // Leaves before the common tail, so the file stays open and the current record keeps its
          // values for the post-trigger records.
          return;
        }
        toArmed();
        break;
      case dlArmed: return;
      case dlPostTrigger:
        if (m_postTriggerCount < m_s.PostTriggerSize()) return;
        toArmed();
        break;
      default:
        LogError(QStringLiteral("StopLogging - Unknown Logging State: ") + QString::number(m_state));
        toStopped();
        break;
    }
  }
  // The common tail.
  const int naming = m_s.FileNaming();
  if (naming == 0 || naming == 1) {
    m_fileNameText = m_s.FileName() + (naming == 0 ? QStringLiteral("<Auto#>.") : QStringLiteral("<TDS>.")) +
                     m_s.FileExtension();
  } else {
    m_fileNameText = QStringLiteral("?");
    LogError(QStringLiteral("StopLogging - Unknown File Naming: ") + QString::number(naming));
  }
  m_fileSizeText = QStringLiteral("N/A");
  ClearCache();
  // Restarted with the emptied cache, so the next cached times count from here. m_cacheWriteIndex
  // can stay where it is, since a ring of empty slots may start anywhere.
  m_cacheTimer.StartTimer();
  ClearRecord(m_current);
  m_file.Close();
  emit LoggingStateChanged(m_state);
}

void clsDataLogEngine::StopCommand() {
  // Must come before StopLogging: with a threshold trigger still selected, logging would go to
  // dlPostTrigger or dlArmed, and an armed engine would stay armed.
  m_s.SetTriggerTypeToManual(false);
  StopLogging();
}

void clsDataLogEngine::mnuFileStopDataLogging_Click() { StopCommand(); }

void clsDataLogEngine::ApplyReset() {
  const int cacheSize = m_s.PreTriggerSize();
  // A size below 1 keeps the old slots, which are emptied further down. Otherwise the index
  // returns to 0, as an old one could lie past the end of a smaller ring.
  if (cacheSize >= 1) {
    m_cache = QVector<DataLogRecord>(cacheSize);
    m_cacheWriteIndex = 0;
  }
  const int count = m_s.ListCount();
  if (count >= 1) {
    for (DataLogRecord& r : m_cache) r.Values = QVector<Value>(count);
    m_current.Values = QVector<Value>(count);
  }
  // Whatever slot a write in progress pointed at is gone now.
  ++m_generation;
  for (DataLogRecord& r : m_cache) ClearRecord(r);
  ClearRecord(m_current);
  m_newFileRequired = true;
  // From dlStopped, StopLogging runs through to its tail, arming under a threshold trigger and
  // staying stopped under a manual one. From dlArmed a threshold trigger would make it return
  // early, with no signal sent.
  m_state = dlStopped;
  StopLogging();
}

QString clsDataLogEngine::TimeUntilNextSampleText() {
  if (m_state != dlLogging) return QStringLiteral("N/A");
  const double e = m_loggingTimer.ElapsedTime();
  const bool threshold = m_s.TriggerType() == 1;
  const double d = double(Ticks(m_s.TriggerDelay()) - Ticks(e)) / 10000.0;
  const QString delay = threshold ? QStringLiteral(", Trigger Delay: ") + Fixed3(d) : QString();
  switch (const int rate = m_s.SamplingRate()) {
    case 0: return QStringLiteral("Period: ASAP") + delay;
    case 1: {
      // With a period of 1 s, the last sample at 30000 and a reading of 34000, (10000 - 4000) /
      // 10000 shows as 0.600. An overdue sample shows 0.000, as Fixed3 cuts off negatives.
      const double p = double(Ticks(m_s.SamplingPeriod()) - (Ticks(e) - m_lastSampleTime)) / 10000.0;
      return QStringLiteral("Period: ") + Fixed3(p) + delay;
    }
    default:
      m_log.LogError(QStringLiteral("tmrUpdateTimeUntilSample - Unknown Sampling Rate: ") + QString::number(rate));
      return QStringLiteral("N/A");
  }
}
