/*
 * Decodes a datagram into ten records and derives channel values, item names, polar gamma and
 * label texts from them. One byte index runs by reference from DecodePacket down to ToSingle and
 * ToLong, which move it on by four, so the order of the reads is the packet layout. Only
 * DecodePacket checks the length; the other decoders need a caller that has made sure of the
 * bytes.
 */
#include "zephrel/modZephrelPacket.h"

#include "common/modNumericText.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace modZephrelPacket {

namespace {
quint32 BigEndian32(const QByteArray& bytes, qint32 i) {
  // Without the quint8 step a byte of 0x80 or more could sign-extend and overwrite the higher
  // bytes.
  const auto b = [&](qint32 k) { return quint32(quint8(bytes.at(i + k))); };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

PulseHalf DecodeHalf(const QByteArray& bytes, qint32& i) {
  PulseHalf h;
  h.RealVoltage = ToSingle(bytes, i);
  h.ImaginaryVoltage = ToSingle(bytes, i);
  h.RealCurrent = ToSingle(bytes, i);
  h.ImaginaryCurrent = ToSingle(bytes, i);
  h.Frequency = ToLong(bytes, i);
  h.Setpoint = ToSingle(bytes, i);
  return h;
}
}  // namespace

float Record::ChannelValue(int channel) const {
  if (channel == StatusChannel) return float(Status);
  if (channel == TimestampChannel) return float(Timestamp);
  // Also guards the index below: channel 14 would give half 2 of an array of two.
  if (channel < 0 || channel >= StatusChannel) return 0.0f;
  // Channel 9 gives half 1 and field 3, the pulse low imaginary current.
  const PulseHalf& h = Halves[size_t(channel / HalfChannels)];
  switch (channel % HalfChannels) {
    case 0: return h.RealVoltage;
    case 1: return h.ImaginaryVoltage;
    case 2: return h.RealCurrent;
    case 3: return h.ImaginaryCurrent;
    case 4: return float(h.Frequency);
    default: return h.Setpoint;
  }
}

float ToSingle(const QByteArray& bytes, qint32& lngIndex) {
  const float v = std::bit_cast<float>(BigEndian32(bytes, lngIndex));
  lngIndex += 4;
  return v;
}

double ToLong(const QByteArray& bytes, qint32& lngIndex) {
  const auto v = std::bit_cast<qint32>(BigEndian32(bytes, lngIndex));
  lngIndex += 4;
  return SignedLongToUnsigned(v);
}

double SignedLongToUnsigned(qint32 lngValue) {
  // A double holds 32-bit integers exactly; -1 becomes 4294967295.
  return lngValue >= 0 ? double(lngValue) : double(lngValue) + 4294967296.0;
}

Record DecodeRecord(const QByteArray& bytes, qint32& lngIndex) {
  Record r;
  r.Halves[0] = DecodeHalf(bytes, lngIndex);
  r.Halves[1] = DecodeHalf(bytes, lngIndex);
  r.Status = ToLong(bytes, lngIndex);
  r.Timestamp = ToLong(bytes, lngIndex);
  return r;
}

std::optional<std::array<Record, RecordsPerPacket>> DecodePacket(const QByteArray& datagram) {
  if (datagram.size() != PacketBytes) return std::nullopt;
  std::array<Record, RecordsPerPacket> records;
  qint32 i = 0;
  for (Record& r : records) r = DecodeRecord(datagram, i);
  return records;
}

const QStringList& ItemDescriptions() {
  static const QStringList list = [] {
    QStringList l;
    const char* fields[] = {"Real Voltage (V)", "Imaginary Voltage (V)", "Real Current (A)",
                            "Imaginary Current (A)", "Frequency (Hz)", "Setpoint (W)"};
    // The half is the outer loop so that list positions match ChannelValue: entry 9 is the pulse
    // low imaginary current.
    for (const char* half : {"Pulse High - ", "Pulse Low - "})
      for (const char* f : fields) l << QLatin1String(half) + QLatin1String(f);
    l << QStringLiteral("Status") << QStringLiteral("Timestamp");
    return l;
  }();
  return list;
}

std::optional<PolarNumber> GammaOf(const PulseHalf& half, const ComplexNumber& z0) {
  const ComplexNumber v{half.RealVoltage, half.ImaginaryVoltage};
  const ComplexNumber i{half.RealCurrent, half.ImaginaryCurrent};
  auto z = modComplex::ComplexDivide(v, i);
  if (!z.Ok()) return std::nullopt;
  // With z0 = 50, Z = -25 would give gamma -3, outside the unit circle; as 25 it gives -1/3.
  z.Value.Real = std::fabs(z.Value.Real);
  const auto gamma = modComplex::ImpedanceToGamma(z.Value, z0);
  if (!gamma.Ok()) return std::nullopt;
  const auto polar = modComplex::ComplexToPolar(gamma.Value);
  if (!polar.Ok()) return std::nullopt;
  return polar.Value;
}

QString SingleText(float value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  return modNumericText::SingleText(value);
}

// Going through an integer avoids the exponent that QString::number gives large doubles by
// default.
QString UnsignedText(double value) { return QString::number(quint64(value)); }

}  // namespace modZephrelPacket
