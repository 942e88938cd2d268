#pragma once
// Zephrel sample packets built byte by byte, as a unit sends them: ten
// 56-byte records, every field big-endian.
#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <bit>
#include <cstdint>

namespace ZephrelBytes {

inline void PutU32(QByteArray& b, qsizetype at, quint32 v) { qToBigEndian(v, b.data() + at); }
inline void PutFloat(QByteArray& b, qsizetype at, float v) { PutU32(b, at, std::bit_cast<quint32>(v)); }

// One record's 14 fields in record order; the unsigned ones (4, 10, 12,
// 13) as whole numbers.
struct Fields {
  float v[14] = {};
  quint32 u[14] = {};
};

// A record whose every field says which packet and record it is: field f
// of record r of packet p holds p * 1000 + r * 20 + f (as a single, or as
// an unsigned value for the unsigned fields).
inline QByteArray NumberedPacket(int p) {
  QByteArray b(560, '\0');
  for (int r = 0; r < 10; ++r)
    for (int f = 0; f < 14; ++f) {
      const int at = 56 * r + 4 * f;
      const quint32 n = quint32(p * 1000 + r * 20 + f);
      if (f == 4 || f == 10 || f == 12 || f == 13)
        PutU32(b, at, n);
      else
        PutFloat(b, at, float(n));
    }
  return b;
}

// A packet whose ten records are all the one given.
inline QByteArray PacketOf(const Fields& f) {
  QByteArray b(560, '\0');
  for (int r = 0; r < 10; ++r)
    for (int k = 0; k < 14; ++k) {
      const int at = 56 * r + 4 * k;
      if (k == 4 || k == 10 || k == 12 || k == 13)
        PutU32(b, at, f.u[k]);
      else
        PutFloat(b, at, f.v[k]);
    }
  return b;
}

}  // namespace ZephrelBytes
