#pragma once
// The reading half of the scope file reader: header parse, the sliced
// decoder and every query on the channel table. It needs no widgets, so it
// tests headless; clsSbfParser adds the file dialogs and exports on top.
//
// A scope file is an ASCII header found by markers, then 4-byte big-endian
// samples, point after point, one per column except "Time(s)". The table
// has slot 0 "Time (sec)" (computed), slot 1 "Delivered Power" (Forward
// minus Reverse Power when both exist) and then the file's columns.
//
// Hostile files: the point count is checked against a fixed ceiling before
// anything is sized, the whole file read is bounded too, and any failed
// load leaves an empty table with Points 0. Every query checks its slot and
// point and answers 0, "" or -1 outside them.
#include "common/clsErrorLog.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

class QIODevice;
class clsXTimer;

struct ScopeChannel {
  QString Name;
  int32_t Format = 0;
  double RangeMin = 0;
  double RangeMax = 0;
  bool MinMaxSet = false;
  double Min = 0;
  double Max = 0;
  QVector<double> Data;
};

class clsSbfReader : public QObject {
  Q_OBJECT
 public:
  // Format codes of the "<line-format>" texts.
  enum FormatCode : int32_t { FormatUnsigned = 0, FormatSigned = 1, FormatHex = 2, FormatSingle = 3 };
  static constexpr int PointsPerTick = 301;
  static constexpr int TickIntervalMs = 1;
  // Ceiling on the doubles of every channel together (Points x slots x 8).
  static constexpr qint64 MaxTableBytes = qint64(256) * 1024 * 1024;
  // A file larger than this is refused before it is read: no valid file
  // passes it: its samples take half the bytes of their doubles, so at
  // most 128 MiB.
  static constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;
  // Columns of one header; far above any unit's scope.
  static constexpr int MaxColumns = 4096;

  explicit clsSbfReader(QObject* parent = nullptr);
  ~clsSbfReader() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  QString FileName() const { return m_fileName; }
  bool FileExists();
  bool Loading() const { return m_loading; }
  bool Success() const { return m_success; }
  bool DeliveredAvailable() const { return m_deliveredAvailable; }
  bool GammaAvailable() const { return m_gammaAvailable; }
  int32_t Points() const { return m_points; }
  int32_t GammaRealChannel() const { return m_gammaRealChannel; }
  int32_t GammaImagChannel() const { return m_gammaImagChannel; }
  int32_t FrequencyChannel() const { return m_frequencyChannel; }
  // Slots of the table, 0 when no file is loaded.
  int32_t ChannelCount() const { return int32_t(m_table.size()); }
  // The decoded slots; a copy is shallow and keeps what it holds when a
  // later load builds new arrays.
  const QVector<ScopeChannel>& Table() const { return m_table; }
  double TriggerTime() const { return m_triggerTime; }
  double TimeBetweenSamples() const { return m_timeBetweenSamples; }
  // The point the next decoded value belongs to.
  int32_t CurrentPoint() const { return m_currentPoint; }

  int32_t FindChannel(const QString& strName) const;
  QString ChannelName(int32_t lngChannel) const;
  int32_t FindTimePoint(double dblTime, int32_t lngStartPoint = 0, bool boolFindMinMax = false);
  double RangeMin(int32_t lngChannel) const;
  double RangeMax(int32_t lngChannel) const;
  double RangeMinFreqToKHz(int32_t lngChannel) const;
  double RangeMaxFreqToKHz(int32_t lngChannel) const;
  double Min(int32_t lngChannel) const;
  double Max(int32_t lngChannel) const;
  double Data(int32_t lngChannel, int32_t lngPoint) const;
  double DataFreqToKHz(int32_t lngChannel, int32_t lngPoint) const;

  bool ReadFile(const QString& strFileName);
  bool SetAndParseFile(const QString& strFileName, const QByteArray& strFile);

  // One decoding slice, as the timer runs it; tests call it directly.
  void Tick() { tmrParseFile_Tick(); }

  // The number text of the CSV: 15 significant digits, trailing zeros
  // dropped, "E" with a sign and two or more digits where the magnitude
  // needs it ("1E-05", "1E+15"), "." whatever the locale.
  static void AppendCsvNumber(QByteArray& out, double value);

 signals:
  void StartLoading();
  void DoneLoading();

 public slots:
  void tmrParseFile_Tick();

 protected:
  void LogError(const QString& text) { m_log.LogError(QStringLiteral("clsSbfParser: ") + text); }
  clsErrorLogRef& ErrorLog() { return m_log; }

 private:
  struct Header;
  // Steps 1 to 3 of a load; false when a handler of StartLoading started
  // another load meanwhile.
  bool BeginLoad(const QString& name);
  bool ParseFile();
  bool ParseHeader(Header& h, QString& fault) const;
  void FailLoad(const QString& logText);
  void FinishLoading();
  void ClearTable();
  bool ValidSlot(int32_t ch) const { return ch >= 0 && ch < m_table.size(); }

  clsErrorLogRef m_log;
  clsXTimer* tmrParseFile = nullptr;
  QString m_fileName;
  QByteArray m_fileContents;
  QVector<ScopeChannel> m_table;
  int32_t m_points = 0;
  double m_triggerTime = 0;
  double m_timeBetweenSamples = 0;
  qsizetype m_readPosition = 0;
  int32_t m_currentPoint = 0;
  int32_t m_currentChannel = 2;
  int32_t m_frequencyChannel = -1;
  int32_t m_forwardChannel = -1;
  int32_t m_reverseChannel = -1;
  int32_t m_gammaRealChannel = -1;
  int32_t m_gammaImagChannel = -1;
  bool m_deliveredAvailable = false;
  bool m_gammaAvailable = false;
  bool m_loading = false;
  bool m_success = false;
  uint64_t m_loadId = 0;
};
