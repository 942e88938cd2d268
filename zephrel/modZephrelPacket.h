#pragma once
// The Zephrel sample packet: one UDP datagram of exactly 560 bytes, ten
// records of 56 bytes back to back, every field four bytes wide and most
// significant byte first. Per record, for pulse high and then pulse low:
// real and imaginary voltage, real and imaginary current (IEEE singles),
// the frequency (unsigned 32-bit) and the setpoint (single); then status
// and timestamp (unsigned 32-bit). No header, length or checksum.
//
// A record gives 14 channel values, numbered as the station's item list:
// 0-5 pulse high, 6-11 pulse low (in field order), 12 status, 13 timestamp.
#include "pulsesmith/modComplex.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace modZephrelPacket {

inline constexpr int PacketBytes = 560;
inline constexpr int RecordBytes = 56;
inline constexpr int RecordsPerPacket = 10;
inline constexpr int ChannelCount = 14;
inline constexpr int HalfChannels = 6;
inline constexpr int StatusChannel = 12;
inline constexpr int TimestampChannel = 13;

struct PulseHalf {
  float RealVoltage = 0;
  float ImaginaryVoltage = 0;
  float RealCurrent = 0;
  float ImaginaryCurrent = 0;
  double Frequency = 0;  // 0 to 4294967295, exact
  float Setpoint = 0;
};

struct Record {
  std::array<PulseHalf, 2> Halves;  // 0 pulse high, 1 pulse low
  double Status = 0;
  double Timestamp = 0;

  // The channel's value as the strip chart and the data log get it: an
  // unsigned field rounded to single precision (above 2^24 it loses bits).
  float ChannelValue(int channel) const;
};

// The four bytes at lngIndex as a big-endian single; lngIndex moves on by 4.
// The caller sees that four bytes are there.
float ToSingle(const QByteArray& bytes, qint32& lngIndex);
// The four bytes at lngIndex as a big-endian unsigned 32-bit value.
double ToLong(const QByteArray& bytes, qint32& lngIndex);
// 0..2^31-1 as it is, a negative value plus 2^32.
double SignedLongToUnsigned(qint32 lngValue);

// Record n of a packet that starts at offset (offset + 56 n).
Record DecodeRecord(const QByteArray& bytes, qint32& lngIndex);
// All ten records; nothing when the datagram is not exactly 560 bytes.
std::optional<std::array<Record, RecordsPerPacket>> DecodePacket(const QByteArray& datagram);

// "Pulse High - Real Voltage (V)" ... "Timestamp", by channel.
const QStringList& ItemDescriptions();

// Γ of a pulse half against z0: Z = V / I (0 + 0j for I = 0), the real part
// of Z made non-negative, then (Z / z0 − 1) / (Z / z0 + 1) in polar form.
// Nothing when a step fails (a field that is not a number, an overflow).
std::optional<PolarNumber> GammaOf(const PulseHalf& half, const ComplexNumber& z0);

// Label texts: a single in its general form (at most seven significant
// digits, an exponent where the fixed form would need more), "NaN",
// "Infinity" or "-Infinity"; an unsigned field as a whole number.
QString SingleText(float value);
QString UnsignedText(double value);

}  // namespace modZephrelPacket
