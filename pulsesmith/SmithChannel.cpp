#include "pulsesmith/SmithChannel.h"

#include "pulsesmith/modSmithLayout.h"

#include <QLocale>
#include <QTime>
#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace modSmith {

bool DerivePoint(const SmithSlot& slot, SmithPoint& point) {
  using namespace modComplex;
  const Result<ComplexNumber> gamma = PolarToComplex(slot.GammaPolar);
  const Result<double> gammaDegrees = RadiansToDegrees(slot.GammaPolar.Angle);
  if (!gamma.Ok() || !gammaDegrees.Ok()) return false;
  const Result<ComplexNumber> z = GammaToImpedance(gamma.Value, ReferenceImpedance);
  if (z.IsFailed()) return false;
  point.RelativeTime = slot.RelativeTime;
  point.Gamma = gamma.Value;
  point.GammaPolar = slot.GammaPolar;
  point.GammaPhaseDegrees = gammaDegrees.Value;
  point.ImpedanceInfinite = z.IsInfinite();
  point.Impedance = ComplexNumber{};
  point.ImpedancePolar = PolarNumber{};
  point.ImpedancePhaseDegrees = 0.0;
  if (z.Ok()) {
    const Result<PolarNumber> zPolar = ComplexToPolar(z.Value);
    if (!zPolar.Ok()) return false;
    const Result<double> zDegrees = RadiansToDegrees(zPolar.Value.Angle);
    if (!zDegrees.Ok()) return false;
    point.Impedance = z.Value;
    point.ImpedancePolar = zPolar.Value;
    point.ImpedancePhaseDegrees = zDegrees.Value;
  }
  return true;
}

bool SlotGamma(const SmithSlot& slot, ComplexNumber& gamma) {
  using namespace modComplex;
  const Result<ComplexNumber> g = PolarToComplex(slot.GammaPolar);
  if (!g.Ok() || !RadiansToDegrees(slot.GammaPolar.Angle).Ok()) return false;
  const Result<ComplexNumber> z = GammaToImpedance(g.Value, ReferenceImpedance);
  if (z.IsFailed()) return false;
  // ComplexToPolar fails only on these squares: with them finite, the
  // arctangent's ratio is finite and its angle within plus or minus 1.5 Pi.
  if (z.Ok() && !std::isfinite(z.Value.Real * z.Value.Real + z.Value.Imaginary * z.Value.Imaginary)) return false;
  gamma = g.Value;
  return true;
}

namespace {
// The desktop's long time format without its time-zone field: a time of
// day with seconds, as the desktop writes one.
QString TimeOfDayFormat(const QLocale& locale) {
  const QString full = locale.timeFormat(QLocale::LongFormat);
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < full.size(); ++i) {
    const QChar c = full.at(i);
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    out += c;
  }
  return out.simplified();
}

// The format is worked out once for each desktop locale, and the text of
// the last second read is kept: a ring's points come many a second.
struct TimeOfDayCache {
  QLocale locale = QLocale::c();
  QString format;
  bool known = false;
  bool showsFractions = false;  // a format with milliseconds changes within a second
  qint32 second = -1;
  QString text;
};
}  // namespace

QString TimeOfDayText(qint32 msSinceMidnight) {
  thread_local TimeOfDayCache cache;
  const QLocale desktop;
  if (!cache.known || desktop != cache.locale) {
    cache.locale = desktop;
    cache.format = TimeOfDayFormat(desktop);
    cache.showsFractions = cache.format.contains(QLatin1Char('z'));
    cache.known = true;
    cache.second = -1;
  }
  const qint32 second = msSinceMidnight / 1000;
  if (!cache.showsFractions && second == cache.second) return cache.text;
  const QString text = desktop.toString(QTime::fromMSecsSinceStartOfDay(msSinceMidnight), cache.format);
  if (!cache.showsFractions) {
    cache.second = second;
    cache.text = text;
  }
  return text;
}

QString FileTimeOfDayText(qint32 msSinceMidnight) {
  return QLocale::c().toString(QTime::fromMSecsSinceStartOfDay(msSinceMidnight), QStringLiteral("h:mm:ss AP"));
}

}  // namespace modSmith

SmithChannel::SmithChannel(qint16 channel) : Channel(channel), m_points(modSmith::RingSlots) {}

void SmithChannel::CopyFrom(const SmithChannel& other) {
  if (this == &other) return;
  Channel = other.Channel;
  DrawLines = other.DrawLines;
  TailLength = other.TailLength;
  TailStart = other.TailStart;
  TailCount = other.TailCount;
  m_points.CopyFrom(other.m_points);
}

void SmithChannel::ReleaseSlots() {
  m_points.ReleaseSlots();
  std::vector<GammaMemo>().swap(m_gammaMemo);
  TailStart = 1;
  TailCount = 0;
}

const SmithSlot& SmithChannel::Slot(qint32 index) const {
  if (index < 0 || index >= modSmith::RingSlots) throw std::out_of_range("Smith chart slot out of range");
  return m_points.At<0>(index);
}

SmithPoint SmithChannel::Points(qint32 index) const {
  const SmithSlot& slot = Slot(index);
  SmithPoint p{};
  modSmith::DerivePoint(slot, p);
  p.TimeText = modSmith::TimeOfDayText(slot.TimeOfDayMs);
  return p;
}

namespace {
bool SameBits(const PolarNumber& a, const PolarNumber& b) {
  return std::bit_cast<quint64>(a.Magnitude) == std::bit_cast<quint64>(b.Magnitude) &&
         std::bit_cast<quint64>(a.Angle) == std::bit_cast<quint64>(b.Angle);
}
}  // namespace

ComplexNumber SmithChannel::Gamma(qint32 index) const {
  const PolarNumber& polar = Slot(index).GammaPolar;
  if (!m_gammaMemo.empty()) {
    const GammaMemo& m = m_gammaMemo[size_t(index % GammaMemoSize)];
    if (SameBits(m.Polar, polar)) return m.Gamma;
  }
  const modComplex::Result<ComplexNumber> g = modComplex::PolarToComplex(polar);
  KeepGamma(index, g.Value);
  return g.Value;
}

void SmithChannel::KeepGamma(qint32 index, const ComplexNumber& gamma) const {
  static_assert(GammaMemoSize > modSmithLayout::MaxTailLength + 1, "a whole tail and the point before it");
  // A zeroed entry is right as it stands: 0 at angle 0 is 0 + 0j.
  if (m_gammaMemo.empty()) m_gammaMemo.resize(size_t(GammaMemoSize));
  m_gammaMemo[size_t(index % GammaMemoSize)] = GammaMemo{Slot(index).GammaPolar, gamma};
}

void ClearChannel(SmithChannel& record) {
  record.m_points.EmptyRing();
  // The tail restarts as for an empty channel: its first point lands in slot 0.
  record.TailStart = 1;
  record.TailCount = 0;
}
