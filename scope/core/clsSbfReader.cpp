/*
 * Loads a scope file into a table of channels in two stages and answers queries on it. ReadFile
 * and SetAndParseFile fill m_fileContents, and ParseFile checks the header and sizes the table at
 * once. A timer then decodes the samples in slices, with m_readPosition, m_currentPoint and
 * m_currentChannel carrying the position from tick to tick. DoneLoading closes a load with success
 * or failure, but a load overtaken by a newer one ends without it. Until then the table may be an
 * older load's or only part filled, so callers wait for the signal and ask Success.
 */
#include "scope/core/clsSbfReader.h"

#include "common/clsXTimer.h"
#include "common/modNumericText.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QVarLengthArray>
#include <QtEndian>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QByteArray InfoMarker = QByteArrayLiteral("<info ");
const QByteArray PointsMarker = QByteArrayLiteral("number_of_data_points=\"");
const QByteArray ColumnsMarker = QByteArrayLiteral("<column-headers>\r\n");
const QByteArray TriggerMarker = QByteArrayLiteral("<trigger-time>");
const QByteArray PeriodMarker = QByteArrayLiteral("<time-between-samples>");
const QByteArray FormatsMarker = QByteArrayLiteral("<line-format>\r\n");
const QByteArray EndMarker = QByteArrayLiteral("</scope-binary-file-header>\r\n");
const QByteArray TimeColumn = QByteArrayLiteral("Time(s)");
const QString TimeSlotName = QStringLiteral("Time (sec)");
const QString DeliveredSlotName = QStringLiteral("Delivered Power");
const QString DeliveredName = DeliveredSlotName;

// A header text quoted in a log line, cut so a hostile header cannot
// flood the log.
QString Quoted(const QByteArray& text) {
  constexpr int Limit = 40;
  QString s = QString::fromLatin1(text.left(Limit));
  if (text.size() > Limit) s += QStringLiteral("...");
  return s;
}

// The text must match exactly: a blank around a format makes it unknown, and -1 lets ParseHeader
// refuse the file rather than decode its samples with a guessed type.
int32_t FormatCodeOf(const QByteArray& text) {
  if (text == "%lu") return clsSbfReader::FormatUnsigned;
  if (text == "%ld") return clsSbfReader::FormatSigned;
  if (text == "%lx") return clsSbfReader::FormatHex;
  if (text == "%f") return clsSbfReader::FormatSingle;
  return -1;
}

// Header numbers are read in the C locale whatever the desktop's.
bool ParseDecimal(const QByteArray& text, double& value) {
  const auto r = modNumericText::ReadNumber(QString::fromLatin1(text), modNumericText::NumberForm::CUngrouped);
  value = r.value;
  return bool(r);
}

}  // namespace

// What a header parse yields; it replaces the reader's table only whole.
struct clsSbfReader::Header {
  QVector<ScopeChannel> table;
  int32_t points = 0;
  double triggerTime = 0;
  double timeBetweenSamples = 0;
  qsizetype samplesStart = 0;
  // Slots in table, not column numbers; -1 means the header names no such column.
  int32_t frequency = -1, forward = -1, reverse = -1, gammaReal = -1, gammaImag = -1;
};

clsSbfReader::clsSbfReader(QObject* parent) : QObject(parent) {
  tmrParseFile = new clsXTimer(this);
  tmrParseFile->setInterval(TickIntervalMs);
  connect(tmrParseFile, &clsXTimer::Tick, this, &clsSbfReader::tmrParseFile_Tick);
}

clsSbfReader::~clsSbfReader() { tmrParseFile->setEnabled(false); }

bool clsSbfReader::FileExists() {
  if (m_fileName.isEmpty()) return false;
  return QFileInfo::exists(m_fileName);
}

bool clsSbfReader::BeginLoad(const QString& name) {
  tmrParseFile->setEnabled(false);
  // Each load takes a new number. A StartLoading handler may start another load: if load 5 finds
  // m_loadId at 6 after the signal, the file contents and the table belong to load 6 and load 5
  // must touch nothing more.
  const uint64_t id = ++m_loadId;
  m_loading = true;
  m_success = false;
  m_deliveredAvailable = false;
  m_gammaAvailable = false;
  m_fileName = name;
  emit StartLoading();
  return id == m_loadId;
}

// True means only that the header was good and decoding has begun; a bad sample can still fail the
// load later, which DoneLoading and Success report.
bool clsSbfReader::ReadFile(const QString& strFileName) {
  if (!BeginLoad(strFileName)) return false;
  QFile f(strFileName);
  QString fault;
  if (!f.open(QIODevice::ReadOnly)) {
    fault = f.errorString();
  } else if (f.size() > MaxFileBytes) {
    fault = QStringLiteral("the file holds %1 bytes, more than the %2 MiB a scope file may hold")
                .arg(f.size())
                .arg(MaxFileBytes / (1024 * 1024));
  } else {
    // Read in pieces up to the bound: a device or pipe reports no size
    // and might never end.
    m_fileContents.clear();
    while (fault.isEmpty()) {
      const QByteArray piece = f.read(1 << 20);
      // The error is looked at before the empty test because a failed read also gives an empty
      // piece, which would otherwise pass for the end of the file.
      if (f.error() != QFileDevice::NoError) fault = f.errorString();
      if (piece.isEmpty()) break;
      // Tested before the append, so the buffer never grows past MaxFileBytes; the fault then ends
      // the loop.
      if (m_fileContents.size() + piece.size() > MaxFileBytes)
        fault = QStringLiteral("the file holds more than the %1 MiB a scope file may hold")
                    .arg(MaxFileBytes / (1024 * 1024));
      else
        m_fileContents.append(piece);
    }
  }
  if (!fault.isEmpty()) {
    m_fileContents.clear();
    FailLoad(QStringLiteral("ReadScopeFile: ") + strFileName + QStringLiteral(" - ") + fault);
    return false;
  }
  return ParseFile();
}

bool clsSbfReader::SetAndParseFile(const QString& strFileName, const QByteArray& strFile) {
  if (!BeginLoad(strFileName)) return false;
  if (strFile.size() > MaxFileBytes) {
    m_fileContents.clear();
    FailLoad(QStringLiteral("SetAndParseFile: ") + strFileName +
             QStringLiteral(" - the capture holds %1 bytes, more than the %2 MiB a scope file may hold")
                 .arg(strFile.size())
                 .arg(MaxFileBytes / (1024 * 1024)));
    return false;
  }
  m_fileContents = strFile;
  return ParseFile();
}

// Works through the header step by step and fills h alone, so a failure at any step leaves the
// reader's own fields as they were. The first fault met is the one reported.
bool clsSbfReader::ParseHeader(Header& h, QString& fault) const {
  const QByteArray& f = m_fileContents;
  auto fail = [&fault](const QString& text) {
    fault = text;
    return false;
  };

  const qsizetype anchor = f.indexOf(InfoMarker);
  if (anchor < 0) return fail(QStringLiteral("No Info Tag"));

  // The text from after a marker (searched from the anchor) up to the
  // next end character.
  auto section = [&](const QByteArray& marker, char end, const QString& missing, const QString& noEnd,
                     QByteArray& text) {
    // Each marker is sought from the info tag, not from the previous marker, so these sections may
    // come in any order.
    qsizetype at = f.indexOf(marker, anchor);
    if (at < 0) return fail(missing);
    at += marker.size();
    const qsizetype e = f.indexOf(end, at);
    if (e < 0) return fail(noEnd);
    text = f.mid(at, e - at);
    return true;
  };

  QByteArray pointsText;
  if (!section(PointsMarker, '"', QStringLiteral("No Number Of Points"), QStringLiteral("No Number Of Points End Quote"),
               pointsText))
    return false;
  bool ok = false;
  const qlonglong points = pointsText.trimmed().toLongLong(&ok);
  if (!ok) return fail(QStringLiteral("Number Of Points Is Not A Whole Number: ") + Quoted(pointsText));
  if (points < 1) return fail(QStringLiteral("Number Of Points Below 1: ") + Quoted(pointsText));
  if (points > std::numeric_limits<int32_t>::max())
    return fail(QStringLiteral("Number Of Points Does Not Fit 32 Bits: ") + Quoted(pointsText));
  h.points = int32_t(points);

  QByteArray namesText;
  if (!section(ColumnsMarker, '\r', QStringLiteral("No Column Headers"), QStringLiteral("No Column Headers End CR"),
               namesText))
    return false;
  // Counted before the split, so a header of a million commas sizes nothing.
  if (namesText.count(',') >= MaxColumns)
    return fail(QStringLiteral("More Than %1 Columns").arg(MaxColumns));
  // Even an empty text splits into one name, so there are at least two slots below and table[1]
  // exists.
  const QList<QByteArray> names = namesText.split(',');

  auto number = [&](const QByteArray& marker, const QString& missing, const QString& noEnd, const QString& what,
                    double& value) {
    QByteArray text;
    if (!section(marker, '<', missing, noEnd, text)) return false;
    if (!ParseDecimal(text, value)) return fail(what + QStringLiteral(" Is Not A Number: ") + Quoted(text));
    return true;
  };
  if (!number(TriggerMarker, QStringLiteral("No Trigger Time"), QStringLiteral("No Trigger Time End Tag"),
              QStringLiteral("Trigger Time"), h.triggerTime))
    return false;
  if (!number(PeriodMarker, QStringLiteral("No Time Between Samples"),
              QStringLiteral("No Time Between Samples End Tag"), QStringLiteral("Time Between Samples"),
              h.timeBetweenSamples))
    return false;

  QByteArray formatsText;
  if (!section(FormatsMarker, '\r', QStringLiteral("No Data Type Formats"),
               QStringLiteral("No Data Type Formats End CR"), formatsText))
    return false;
  // Only as many formats as columns are taken; the rest play no part and
  // are never split, however many a header holds.
  QList<QByteArray> formats;
  // For two names and the formats "%f,%f,%lu", from goes 0, 3, 6 and the loop ends with two
  // formats taken and "%lu" untouched. Without a further comma the rest of the text is the last
  // format.
  for (qsizetype from = 0; formats.size() < names.size();) {
    const qsizetype comma = formatsText.indexOf(',', from);
    formats.append(formatsText.mid(from, comma < 0 ? -1 : comma - from));
    if (comma < 0) break;
    from = comma + 1;
  }
  if (formats.size() < names.size())
    return fail(QStringLiteral("Fewer Data Type Formats (%1) Than Columns (%2)").arg(formats.size()).arg(names.size()));

  // The table: one slot per column plus one; "Time(s)" gives no slot.
  const int slotCount = int(names.size()) + 1;
  // The extra slot comes from two computed slots against one column that gives none.
  // "Time(s),Forward Power,Reverse Power" makes 3 + 1 = 4 slots: time, delivered, forward in 2 and
  // reverse in 3.
  h.table.resize(slotCount);
  h.table[0].Name = TimeSlotName;
  h.table[0].Format = FormatSingle;
  h.table[1].Name = DeliveredSlotName;
  h.table[1].Format = FormatSingle;
  int next = 2;
  int timeColumns = 0;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const int32_t code = FormatCodeOf(formats[i]);
    if (code < 0) return fail(QStringLiteral("Unknown Data Type Format: ") + Quoted(formats[i]));
    if (names[i] == TimeColumn) {
      ++timeColumns;
      continue;
    }
    // Without any "Time(s)" the last column finds no slot; that is
    // reported below, once every format has been checked.
    if (next >= slotCount) continue;
    h.table[next].Name = QString::fromLatin1(names[i]);
    h.table[next].Format = code;
    ++next;
  }
  if (timeColumns == 0) return fail(QStringLiteral("No Time(s) Column Among The Column Headers"));

  // Checked before anything is sized: a hostile count must not allocate.
  const qint64 tableBytes = qint64(next) * qint64(h.points) * qint64(sizeof(double));
  // The product is worked out in 64 bits, as it can pass 32. Four slots of 8,388,608 points take
  // exactly 268,435,456 bytes and still pass; one point more is refused.
  if (tableBytes > MaxTableBytes)
    return fail(QStringLiteral("Number Of Points Too Large: %1 points of %2 channels pass the %3 MiB ceiling")
                    .arg(h.points)
                    .arg(next)
                    .arg(MaxTableBytes / (1024 * 1024)));

  for (int s = 0; s < next; ++s) {
    ScopeChannel& ch = h.table[s];
    ch.MinMaxSet = false;
    // Zeros stand until the decoder fills them, and in slot 1 they stay for good when Forward or
    // Reverse Power is missing.
    ch.Data = QVector<double>(h.points, 0.0);
    // The last column of a repeated name wins.
    if (ch.Name == QLatin1String("Forward Power")) h.forward = s;
    else if (ch.Name == QLatin1String("Reverse Power")) h.reverse = s;
    else if (ch.Name == QLatin1String("Frequency")) h.frequency = s;
    else if (ch.Name == QLatin1String("Gamma Real")) h.gammaReal = s;
    else if (ch.Name == QLatin1String("Gamma Imag")) h.gammaImag = s;
  }

  // Time is a running sum, as the unit's own tools add it up.
  ScopeChannel& time = h.table[0];
  double t = h.triggerTime;
  double* td = time.Data.data();
  for (int32_t i = 0; i < h.points; ++i) {
    if (i > 0) t += h.timeBetweenSamples;
    td[i] = t;
  }
  time.Min = td[0];
  time.Max = td[h.points - 1];
  time.MinMaxSet = true;

  const qsizetype end = f.indexOf(EndMarker);
  if (end < 0) return fail(QStringLiteral("No Binary Data Tag"));
  h.samplesStart = end + EndMarker.size();
  return true;
}

bool clsSbfReader::ParseFile() {
  Header h;
  QString fault;
  if (!ParseHeader(h, fault)) {
    m_fileContents.clear();
    FailLoad(QStringLiteral("ParseFile - ") + fault);
    return false;
  }
  m_table = std::move(h.table);
  m_points = h.points;
  m_triggerTime = h.triggerTime;
  m_timeBetweenSamples = h.timeBetweenSamples;
  m_frequencyChannel = h.frequency;
  m_forwardChannel = h.forward;
  m_reverseChannel = h.reverse;
  m_gammaRealChannel = h.gammaReal;
  m_gammaImagChannel = h.gammaImag;
  m_deliveredAvailable = h.forward >= 0 && h.reverse >= 0;
  m_gammaAvailable = h.gammaReal >= 0 && h.gammaImag >= 0;
  m_readPosition = h.samplesStart;
  m_currentPoint = 0;
  // Slots 0 and 1 are computed, so the file's values start at slot 2.
  m_currentChannel = 2;
  tmrParseFile->setEnabled(true);
  return true;
}

void clsSbfReader::tmrParseFile_Tick() {
  // The timer is armed again at the end only while bytes remain, so slices cannot overlap and the
  // timer adds none to a finished or failed load.
  tmrParseFile->setEnabled(false);
  if (!m_loading || m_table.isEmpty()) return;

  const char* bytes = m_fileContents.constData();
  const qsizetype size = m_fileContents.size();
  const int32_t slotCount = int32_t(m_table.size());
  // Each slot's array and running extremes, held here for the tick and
  // written back after it: the loop then touches no shared array headers.
  struct Slot {
    double* data;
    int32_t format;
    bool set;
    double min, max;
  };
  QVarLengthArray<Slot, 32> slot(slotCount);
  for (int32_t s = 0; s < slotCount; ++s) {
    ScopeChannel& ch = m_table[s];
    // The non-const access gives the reader its own copy of any array still shared with a copy of
    // Table(), so the pointers are fetched anew on each tick and must not outlive it. A null
    // pointer marks a slot without data.
    slot[s] = {ch.Data.isEmpty() ? nullptr : ch.Data.data(), ch.Format, ch.MinMaxSet, ch.Min, ch.Max};
  }
  auto update = [](Slot& sl, double v) {
    // The first value sets both ends; starting from 0 would put 0 into the range of a channel that
    // runs from 5 to 9.
    if (!sl.set) {
      sl.min = sl.max = v;
      sl.set = true;
      return;
    }
    if (v > sl.max) sl.max = v;
    if (v < sl.min) sl.min = v;
  };

  // The fault, if any, stops the loop and fails the load after it.
  QString fault;
  int tickPoints = 0;
  while (m_readPosition < size) {
    if (size - m_readPosition < 4) {
      fault = QStringLiteral("The last value at byte %1 has only %2 of its 4 bytes")
                  .arg(m_readPosition)
                  .arg(size - m_readPosition);
      break;
    }
    if (m_currentPoint >= m_points) {
      fault = QStringLiteral("The file holds more values than its %1 points (byte %2 of %3)")
                  .arg(m_points)
                  .arg(m_readPosition)
                  .arg(size);
      break;
    }
    if (m_currentChannel >= slotCount || !slot[m_currentChannel].data) {
      fault = QStringLiteral("Point %1 reaches slot %2, which has no data (the header names no data column, "
                             "or \"Time(s)\" more than once)")
                  .arg(m_currentPoint)
                  .arg(m_currentChannel);
      break;
    }
    Slot& sl = slot[m_currentChannel];
    // Bytes 3F 80 00 00 give 1.0 as a single and 1065353216 as an unsigned value; FF FF FF FE
    // gives -2 signed and 4294967294 unsigned. Hex columns decode like unsigned ones.
    const quint32 raw = qFromBigEndian<quint32>(bytes + m_readPosition);
    double v;
    switch (sl.format) {
      case FormatSigned: v = double(int32_t(raw)); break;
      case FormatSingle: v = double(std::bit_cast<float>(raw)); break;
      default: v = double(raw); break;
    }
    sl.data[m_currentPoint] = v;
    update(sl, v);
    ++m_currentChannel;
    if (m_currentChannel >= slotCount) {
      // Delivered power waits for the end of the point because Forward and Reverse Power may stand
      // in either order among the columns.
      if (m_deliveredAvailable) {
        const double d = slot[m_forwardChannel].data[m_currentPoint] - slot[m_reverseChannel].data[m_currentPoint];
        slot[1].data[m_currentPoint] = d;
        update(slot[1], d);
      }
      m_currentChannel = 2;
      ++m_currentPoint;
      ++tickPoints;
    }
    m_readPosition += 4;
    // tickPoints grows only when a point is complete, so this break falls between points. 1000
    // points take four slices: 301, 301, 301 and 97.
    if (tickPoints >= PointsPerTick) break;
  }
  for (int32_t s = 0; s < slotCount; ++s) {
    ScopeChannel& ch = m_table[s];
    ch.MinMaxSet = slot[s].set;
    ch.Min = slot[s].min;
    ch.Max = slot[s].max;
  }

  if (!fault.isEmpty()) {
    m_fileContents.clear();
    FailLoad(QStringLiteral("tmrParseFile_Tick - ") + fault);
    return;
  }
  // The end of the bytes ends the load, not the point count: a file with fewer values than
  // announced succeeds too, its remaining points stay 0 and CurrentPoint tells where the data
  // stopped.
  if (m_readPosition < size) {
    tmrParseFile->setEnabled(true);
    return;
  }
  // Decoded to the end; the bytes are not needed any more.
  m_fileContents.clear();
  m_success = true;
  FinishLoading();
}

// Every failed load ends here. The table is emptied before DoneLoading goes out, so a handler of
// that signal finds no channels and Points 0. The callers drop m_fileContents themselves.
void clsSbfReader::FailLoad(const QString& logText) {
  LogError(logText);
  tmrParseFile->setEnabled(false);
  ClearTable();
  m_success = false;
  FinishLoading();
}

void clsSbfReader::FinishLoading() {
  // Cleared first, and nothing here runs after the signal, so a DoneLoading handler may start the
  // next load at once.
  m_loading = false;
  emit DoneLoading();
}

void clsSbfReader::ClearTable() {
  m_table.clear();
  m_points = 0;
  m_readPosition = 0;
  m_currentPoint = 0;
  m_currentChannel = 2;
  m_frequencyChannel = m_forwardChannel = m_reverseChannel = -1;
  m_gammaRealChannel = m_gammaImagChannel = -1;
  m_deliveredAvailable = false;
  m_gammaAvailable = false;
}

// Takes the first slot of that name, while the channel fields set by ParseHeader hold the last
// one; the two differ when a column name repeats.
int32_t clsSbfReader::FindChannel(const QString& strName) const {
  if (m_points == 0) return -1;
  // Slot 1 exists in each loaded table, so without this test a slot of zeros would be offered as a
  // channel.
  if (strName == DeliveredName && !m_deliveredAvailable) return -1;
  for (int32_t i = 0; i < m_table.size(); ++i)
    if (m_table[i].Name == strName) return i;
  return -1;
}

QString clsSbfReader::ChannelName(int32_t lngChannel) const {
  return ValidSlot(lngChannel) ? m_table[lngChannel].Name : QString();
}

// Gives the first point at or after dblTime. With times 0, 1, 2, 3 and 1.5 asked from point 0 the
// answer is 2, and with boolFindMinMax the ranges of the slots from 1 up then cover points 0 to 2.
// They live in the table, so a later such search overwrites them.
int32_t clsSbfReader::FindTimePoint(double dblTime, int32_t lngStartPoint, bool boolFindMinMax) {
  if (m_points == 0 || m_table.isEmpty()) return -1;
  const QVector<double>& time = m_table[0].Data;
  // This early answer leaves the ranges as the last search set them.
  if (dblTime <= m_table[0].Min) return 0;
  // Not taken when ranges are wanted, as they need the walk through the points.
  if (!boolFindMinMax && dblTime >= m_table[0].Max) return m_points - 1;
  const int32_t start = lngStartPoint < 0 ? 0 : lngStartPoint;
  const int32_t slotCount = int32_t(m_table.size());
  for (int32_t i = start; i < m_points; ++i) {
    if (boolFindMinMax) {
      for (int32_t s = 1; s < slotCount; ++s) {
        ScopeChannel& ch = m_table[s];
        if (i >= ch.Data.size()) continue;
        const double v = ch.Data.at(i);
        if (i == start) {
          ch.RangeMin = v;
          ch.RangeMax = v;
        } else {
          if (v < ch.RangeMin) ch.RangeMin = v;
          if (v > ch.RangeMax) ch.RangeMax = v;
        }
      }
    }
    // Tested after the ranges are updated, so the returned point is part of them.
    if (time.at(i) >= dblTime) return i;
  }
  return m_points - 1;
}

double clsSbfReader::RangeMin(int32_t lngChannel) const {
  return ValidSlot(lngChannel) ? m_table[lngChannel].RangeMin : 0.0;
}

double clsSbfReader::RangeMax(int32_t lngChannel) const {
  return ValidSlot(lngChannel) ? m_table[lngChannel].RangeMax : 0.0;
}

double clsSbfReader::RangeMinFreqToKHz(int32_t lngChannel) const {
  const double v = RangeMin(lngChannel);
  return lngChannel == m_frequencyChannel ? v / 1000.0 : v;
}

double clsSbfReader::RangeMaxFreqToKHz(int32_t lngChannel) const {
  const double v = RangeMax(lngChannel);
  return lngChannel == m_frequencyChannel ? v / 1000.0 : v;
}

double clsSbfReader::Min(int32_t lngChannel) const { return ValidSlot(lngChannel) ? m_table[lngChannel].Min : 0.0; }

double clsSbfReader::Max(int32_t lngChannel) const { return ValidSlot(lngChannel) ? m_table[lngChannel].Max : 0.0; }

double clsSbfReader::Data(int32_t lngChannel, int32_t lngPoint) const {
  if (!ValidSlot(lngChannel)) return 0.0;
  const QVector<double>& d = m_table[lngChannel].Data;
  return lngPoint >= 0 && lngPoint < d.size() ? d.at(lngPoint) : 0.0;
}

double clsSbfReader::DataFreqToKHz(int32_t lngChannel, int32_t lngPoint) const {
  const double v = Data(lngChannel, lngPoint);
  return lngChannel == m_frequencyChannel ? v / 1000.0 : v;
}

// Appends to what out already holds. Rounding to 15 digits hides binary noise: 0.1 + 0.2 comes out
// as 0.3.
void clsSbfReader::AppendCsvNumber(QByteArray& out, double value) {
  if (value == 0) {  // -0 too
    out.append('0');
    return;
  }
  // The longest results, such as -1.23456789012345E-308, have 22 characters, so to_chars cannot
  // run out of room and its error code is not checked.
  char buf[40];
  // to_chars is locale-free; general form with precision 15 is printf's
  // %.15G: plain from 1E-04 up to below 1E+15, exponent form outside.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  for (char* c = buf; c != r.ptr; ++c) {
    if (*c == 'e') *c = 'E';
    else if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');  // "INF", "NAN"
  }
  out.append(buf, r.ptr - buf);
}

