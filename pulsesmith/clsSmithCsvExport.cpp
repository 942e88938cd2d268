/*
 * Writes the shown channels' points side by side into a comma-separated file, a few rows at a
 * time. The constructor copies the points, Start opens the file and writes the headings, and
 * repeated Step calls write rows until one of them commits. The writer exists only from Begin
 * until Commit or Discard, and a step without it fails.
 */
#include "pulsesmith/clsSmithCsvExport.h"

#include "pulsesmith/clsSmithChartStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// One field's text into buf; returns its length.
int DoubleChars(double value, char* buf, int size) {
  if (std::isinf(value)) {
    const char* t = value > 0 ? "inf" : "-inf";
    // The texts carry no terminating zero, so callers must use the returned length.
    const int n = value > 0 ? 3 : 4;
    std::copy(t, t + n, buf);
    return n;
  }
  // Negative zero compares equal to 0.0, so this assignment drops its sign.
  if (value == 0.0) value = 0.0;  // no "-0"
  const auto r = std::to_chars(buf, buf + size, value, std::chars_format::general, 15);
  if (r.ec != std::errc()) return 0;
  const int n = int(r.ptr - buf);
  // An e can only be the exponent's here: 0.00001 comes out as "1e-05" and is stored as "1E-05".
  for (int i = 0; i < n; ++i)
    if (buf[i] == 'e') buf[i] = 'E';
  return n;
}

int RelativeTimeChars(qint64 count, char* buf) {
  // Whole seconds, then up to four decimals without trailing zeros.
  const bool negative = count < 0;
  // Unsigned subtraction gives the right magnitude even for the lowest qint64, whose plain
  // negation would overflow.
  const quint64 magnitude = negative ? quint64(0) - quint64(count) : quint64(count);
  char* p = buf;
  if (negative) *p++ = '-';
  p = std::to_chars(p, buf + 32, magnitude / 10000).ptr;
  int frac = int(magnitude % 10000);
  if (frac != 0) {
    char digits[4];
    // Filling from the right keeps leading zeros. A count of 12500 leaves 2500, trimmed to "25",
    // and gives "1.25"; a count of 5 gives "0.0005". The trimming loop stops because frac was not
    // zero.
    for (int i = 3; i >= 0; --i) {
      digits[i] = char('0' + frac % 10);
      frac /= 10;
    }
    int last = 3;
    while (digits[last] == '0') --last;
    *p++ = '.';
    for (int i = 0; i <= last; ++i) *p++ = digits[i];
  }
  return int(p - buf);
}

}  // namespace

clsSmithCsvExport::clsSmithCsvExport(const clsSmithChartStore& store, const std::array<bool, 4>& shown,
                                     const QString& path)
    : m_path(path) {
  for (int i = 0; i < clsSmithChartStore::ChannelTotal; ++i) {
    const SmithChannel& ch = store.Channels(i);
    if (!shown[size_t(i)] || ChannelEmpty(ch)) continue;
    Written w;
    // The heading keeps the channel's own number, so showing only the first and third channels
    // gives 1 and 3.
    w.number = i + 1;
    // The read and end positions as they are now; a wrapped, full ring
    // holds 100000 points.
    const qint32 read = ch.OldestIndex();
    const qint32 end = ch.NextIndex();
    const qint32 count = end > read ? end - read : modSmith::MaxPoints;
    w.stored.reserve(size_t(count));
    for (qint32 k = 0, at = read; k < count; ++k, at = NextRingIndex(at)) w.stored.push_back(ch.Slot(at));
    // The longest channel sets the row count; shorter ones are filled out with empty cells.
    m_rowTotal = std::max(m_rowTotal, count);
    m_channels.push_back(std::move(w));
  }
}

// An export dropped halfway discards its file; after a commit the writer is gone and this does
// nothing.
clsSmithCsvExport::~clsSmithCsvExport() { Discard(); }

QString clsSmithCsvExport::StatusText(int row) const {
  return QStringLiteral("Saving To File: Record ") + QString::number(row + 1) + QStringLiteral(" of ") +
         QString::number(m_rowTotal);
}

QString clsSmithCsvExport::RelativeTimeText(qint64 count) {
  char buf[40];
  return QString::fromLatin1(buf, RelativeTimeChars(count, buf));
}

QString clsSmithCsvExport::DoubleText(double value) {
  char buf[40];
  return QString::fromLatin1(buf, DoubleChars(value, buf, int(sizeof buf)));
}

bool clsSmithCsvExport::Begin(const QString& path, const QString& header) {
  m_writer = std::make_unique<clsDataFileWriter>(path, true);
  // On failure the writer is kept, because Fault() reads the reason from it.
  if (!m_writer->Open(header)) return false;
  // Every header ends in a comma, so the line ends in one; rows do not.
  static const char* const texts[ColumnsPerChannel][2] = {
      {"Time ", ""},
      {"Relative Time ", " (sec)"},
      {"Real Gamma ", ""},
      {"Imaginary Gamma ", ""},
      {"Gamma Magnitude ", ""},
      {"Gamma Phase ", " (Radians)"},
      {"Gamma Phase ", " (\xb0)"},
      {"Real Impedance ", " (Ohms)"},
      {"Imaginary Impedance ", " (Ohms)"},
  };
  // The texts hold a byte above 0x7F, so they are read as Latin-1; alone it would not be valid
  // UTF-8.
  for (const Written& w : m_channels)
    for (const auto& t : texts)
      m_writer->Cell(QString::fromLatin1(t[0]) + QString::number(w.number) + QString::fromLatin1(t[1]));
  if (!m_channels.empty()) m_writer->Cell("", 0);
  m_writer->EndLine();
  m_row = 0;
  return !m_writer->Failed();
}

void clsSmithCsvExport::WriteRow(int row) {
  char buf[40];
  for (Written& w : m_channels) {
    if (size_t(row) >= w.stored.size()) {
      m_writer->EmptyCells(ColumnsPerChannel);
      continue;
    }
    const SmithSlot& slot = w.stored[size_t(row)];
    SmithPoint p{};
    modSmith::DerivePoint(slot, p);
    // The text is reused within a second, so it must not depend on the milliseconds. The initial
    // -1 matches no time of day and forces the first text.
    if (slot.TimeOfDayMs / 1000 != w.timeSecond) {
      w.timeSecond = slot.TimeOfDayMs / 1000;
      w.timeText = modSmith::FileTimeOfDayText(slot.TimeOfDayMs).toLatin1();
    }
    m_writer->Cell(w.timeText.constData(), w.timeText.size());
    m_writer->Cell(buf, RelativeTimeChars(slot.RelativeTime, buf));
    const double inf = std::numeric_limits<double>::infinity();
    // These seven follow the two time cells and must keep the order of the headings in Begin.
    const double values[7] = {p.Gamma.Real,
                              p.Gamma.Imaginary,
                              p.GammaPolar.Magnitude,
                              p.GammaPolar.Angle,
                              p.GammaPhaseDegrees,
                              p.ImpedanceInfinite ? inf : p.Impedance.Real,
                              p.ImpedanceInfinite ? inf : p.Impedance.Imaginary};
    for (double v : values) m_writer->Cell(buf, DoubleChars(v, buf, int(sizeof buf)));
  }
  m_writer->EndLine();
}

// With 100 rows, the first step writes row 0, the second rows 1 to 64, and the third rows 65 to 99
// and commits. With 65 rows the third step only commits, and with none the first one does.
ExportResult clsSmithCsvExport::WriteStep() {
  if (!m_writer || m_writer->Failed()) return ExportResult::Failed;
  while (m_row < m_rowTotal) {
    const int row = m_row++;
    WriteRow(row);
    if (m_writer->Failed()) return ExportResult::Failed;
    if (row % RowsPerStep == 0) return ExportResult::Running;
  }
  return Commit() ? ExportResult::Complete : ExportResult::Failed;
}

ExportResult clsSmithCsvExport::Start(const QString& header) {
  return Begin(m_path, header) ? ExportResult::Running : ExportResult::Failed;
}

ExportResult clsSmithCsvExport::Step(const std::function<bool()>& canceled) {
  // Canceling is asked before the commit too, so it still works after the last row is written.
  if (canceled && canceled()) {
    Discard();
    return ExportResult::Canceled;
  }
  return WriteStep();
}

bool clsSmithCsvExport::Commit() {
  if (!m_writer) return false;
  const bool ok = m_writer->Commit();
  // The fault must be copied before the writer that holds it is destroyed.
  if (!ok) m_fault = m_writer->Fault();
  m_writer.reset();
  return ok;
}

void clsSmithCsvExport::Discard() {
  if (!m_writer) return;
  m_writer->Discard();
  m_writer.reset();
}
