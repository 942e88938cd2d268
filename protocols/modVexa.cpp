/*
 * Converts numbers and text to and from little-endian bytes, and wraps payloads into escaped,
 * checksummed frames and back. A payload builder's output goes through BuildRequestFrame;
 * DecodeFrame takes the reverse path through UnstuffWithChecksum. The checksum covers the bytes
 * before stuffing, so the receiving side must unstuff first and compare afterwards.
 */
#include "protocols/modVexa.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace modVexa {

namespace {
// The cast to quint8 stops a signed char from sign-extending: 0x9F would otherwise widen to
// 0xFFFFFF9F and spoil the higher bits when ORed.
quint32 U8(const QByteArray& a, int i) { return static_cast<quint8>(a[i]); }
}  // namespace

qint32 Bytes16ToLong(const QByteArray& bytData, bool boolSigned) {
  if (bytData.size() < 2) return 0;
  const qint32 v = qint32(U8(bytData, 0) | (U8(bytData, 1) << 8));
  // Bytes FE FF read as 65534; with bit 15 set, the signed reading subtracts 65536 and gives -2.
  return (boolSigned && (v & 0x8000)) ? v - 65536 : v;
}

qint32 Bytes24ToLong(const QByteArray& bytData, bool boolSigned) {
  if (bytData.size() < 3) return 0;
  const qint32 v = qint32(U8(bytData, 0) | (U8(bytData, 1) << 8) | (U8(bytData, 2) << 16));
  return (boolSigned && (v & 0x800000)) ? v - 16777216 : v;
}

qint32 BytesToLong(const QByteArray& bytData) {
  if (bytData.size() < 4) return 0;
  const quint32 u = U8(bytData, 0) | (U8(bytData, 1) << 8) | (U8(bytData, 2) << 16) | (U8(bytData, 3) << 24);
  return static_cast<qint32>(u);
}

float BytesToSingle(const QByteArray& bytData) {
  if (bytData.size() < 4) return 0.0f;
  const quint32 u = static_cast<quint32>(BytesToLong(bytData));
  float f;
  // Copies the bit pattern; a numeric cast would convert the integer's value instead.
  std::memcpy(&f, &u, sizeof f);
  return f;
}

QByteArray LongToBytes(qint32 lngValue) {
  const auto u = static_cast<quint32>(lngValue);
  QByteArray out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = char((u >> (8 * i)) & 0xFF);
  return out;
}

QByteArray SingleToBytes(float sngValue) {
  quint32 u;
  std::memcpy(&u, &sngValue, sizeof u);
  return LongToBytes(static_cast<qint32>(u));
}

QByteArray IntegerToBytes(qint16 intValue) {
  const auto u = static_cast<quint16>(intValue);
  QByteArray out(2, '\0');
  out[0] = char(u & 0xFF);
  out[1] = char(u >> 8);
  return out;
}

double SignedLongToUnsigned(qint32 lngValue) {
  return lngValue < 0 ? double(lngValue) + 4294967296.0 : double(lngValue);
}

QString BytesToString(const QByteArray& bytData) {
  const int end = bytData.indexOf('\0');
  return QString::fromLatin1(end < 0 ? bytData : bytData.left(end));
}

QByteArray StringToBytes(const QString& strText) {
  QByteArray out(32, '\0');
  // This check also keeps the memcpy below inside the 32 bytes. A text of exactly 32 characters
  // fills the field and leaves no closing zero.
  if (strText.size() > 32) return out;
  const QByteArray l1 = strText.toLatin1();
  std::memcpy(out.data(), l1.constData(), size_t(l1.size()));
  return out;
}

// 123 splits into 0, 1 and 23 and reads 00.01.23. A negative number leaves major and minor at 0
// and lands whole in the last part.
QString VersionToString(qint32 lngVersion) {
  const qint32 major = lngVersion < 10000 ? 0 : lngVersion / 10000;
  const qint32 rest = lngVersion - major * 10000;
  const qint32 minor = rest < 100 ? 0 : rest / 100;
  const qint32 build = rest - minor * 100;
  auto two = [](qint32 n) {
    QString s = QString::number(n);
    return s.size() == 1 ? QLatin1Char('0') + s : s;
  };
  return two(major) + QLatin1Char('.') + two(minor) + QLatin1Char('.') + two(build);
}

qint32 RoundUp(float sngValue) {
  const double c = std::ceil(double(sngValue));
  // Tested before the cast, since converting an out-of-range double or a NaN to an integer is
  // undefined.
  if (!std::isfinite(c) || c > 2147483647.0 || c < -2147483648.0)
    throw std::overflow_error("RoundUp: result does not fit a Long");
  return static_cast<qint32>(c);
}

void AppendStuffed(QByteArray& out, quint8 b) {
  if (NeedsStuffing(b)) {
    out.append(char(VexaEscape));
    // Stuffed values are odd, so b - 1 is even and cannot be mistaken for one of them: 0x9D
    // travels as 9F 9C.
    out.append(char(b - 1));
  } else {
    out.append(char(b));
  }
}

quint8 Checksum(const QByteArray& bytData) {
  quint32 sum = 0;
  // Mixing in the position makes the order count: bytes 01 02 give 1 + 3 = 4, while 02 01 give 2 +
  // 0 = 2.
  for (int j = 0; j < bytData.size(); ++j) sum += U8(bytData, j) ^ quint32(j & 0xFF);
  return quint8(sum & 0xFF);
}

QByteArray StuffWithChecksum(const QByteArray& bytData) {
  QByteArray out;
  out.reserve(bytData.size() * 2 + 2);
  for (char c : bytData) AppendStuffed(out, quint8(c));
  AppendStuffed(out, Checksum(bytData));
  return out;
}

QByteArray BuildRequestFrame(const QByteArray& bytPayload) {
  QByteArray out;
  out.append(char(SOT));
  out.append(StuffWithChecksum(bytPayload));
  out.append(char(EOT));
  return out;
}

bool UnstuffWithChecksum(const QByteArray& bytWire, QByteArray& bytData) {
  QByteArray raw;
  raw.reserve(bytWire.size());
  bool esc = false;
  for (char c : bytWire) {
    const auto b = quint8(c);
    if (b == VexaEscape) {
      if (esc) return false;
      esc = true;
      continue;
    }
    // Any other odd value of the control range is a framing error here.
    if (NeedsStuffing(b)) return false;
    raw.append(char(esc ? quint8(b + 1) : b));
    esc = false;
  }
  if (esc || raw.isEmpty()) return false;
  // The last unstuffed byte is the checksum. A lone 00 therefore passes as an empty payload, whose
  // sum is 0.
  const auto received = quint8(raw.back());
  raw.chop(1);
  if (Checksum(raw) != received) return false;
  bytData = raw;
  return true;
}

bool DecodeFrame(const QByteArray& bytFrame, QByteArray& bytPayload) {
  // Three bytes are the least possible: SOT, an unescaped checksum and EOT.
  if (bytFrame.size() < 3 || quint8(bytFrame.front()) != SOT || quint8(bytFrame.back()) != EOT) return false;
  return UnstuffWithChecksum(bytFrame.mid(1, bytFrame.size() - 2), bytPayload);
}

QByteArray GetSinglePayload(qint16 intCommandIndex) {
  return QByteArray(1, char(CodeGetSingle)) + IntegerToBytes(intCommandIndex);
}

QByteArray GetListPayload(qint16 intListIndex) {
  QByteArray p(1, char(CodeGetList));
  p.append(char(intListIndex & 0xFF));
  return p;
}

QByteArray PutSinglePayload(qint16 intCommandIndex, const QByteArray& bytTxData) {
  return QByteArray(1, char(CodePutSingle)) + IntegerToBytes(intCommandIndex) + bytTxData;
}

QByteArray PutListPayload(qint16 intListIndex, const QByteArray& bytTxData) {
  QByteArray p(1, char(CodePutList));
  p.append(char(intListIndex & 0xFF));
  return p + bytTxData;
}

}  // namespace modVexa
