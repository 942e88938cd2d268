#pragma once
// Byte and number helpers of the VEXA engines, and the VEXA wire codec
// (control bytes, byte stuffing, checksum, request frames and blocks).
// Pure functions without state; none of them logs. Arrays are exact-size
// QByteArrays; text maps to bytes as Latin-1.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace modVexa {

// Control bytes of the wire format.
inline constexpr quint8 VexaEscape = 0x9F;  // stuffing escape; alone: enter VEXA mode
inline constexpr quint8 SOT = 0x9D;
inline constexpr quint8 EOT = 0x9B;
inline constexpr quint8 SOB = 0x99;
inline constexpr quint8 EOB = 0x97;
inline constexpr quint8 ACK = 0x95;
inline constexpr quint8 NACK = 0x93;
inline constexpr quint8 ERR = 0x91;
inline constexpr quint8 BAD_DATA = 0x8F;
inline constexpr quint8 ExitVexa = 0x1B;  // ESC: leave VEXA mode

// Payload codes.
inline constexpr quint8 CodeGetSingle = 0x67;
inline constexpr quint8 CodePutSingle = 0x68;
inline constexpr quint8 CodeGetList = 0x69;
inline constexpr quint8 CodePutList = 0x6A;

// Readers answer 0 when the array holds fewer bytes than they read.
qint32 Bytes16ToLong(const QByteArray& bytData, bool boolSigned);
qint32 Bytes24ToLong(const QByteArray& bytData, bool boolSigned);
qint32 BytesToLong(const QByteArray& bytData);
float BytesToSingle(const QByteArray& bytData);

QByteArray LongToBytes(qint32 lngValue);      // 4 bytes, least significant first
QByteArray SingleToBytes(float sngValue);     // 4 IEEE bytes, least significant first
QByteArray IntegerToBytes(qint16 intValue);   // 2 bytes, low then high
double SignedLongToUnsigned(qint32 lngValue);

// The characters up to (not including) the first zero byte.
QString BytesToString(const QByteArray& bytData);
// The unit's 32-byte text field: the characters, then zeros; a text longer
// than 32 characters gives 32 zero bytes.
QByteArray StringToBytes(const QString& strText);
// 10203 -> "01.02.03".
QString VersionToString(qint32 lngVersion);
// The smallest whole number not below the value; throws std::overflow_error
// when that does not fit a 32-bit signed number.
qint32 RoundUp(float sngValue);

// --- wire codec ---
// True for the nine odd values 0x8F..0x9F that travel escaped.
constexpr bool NeedsStuffing(quint8 b) { return b >= 0x8F && b <= 0x9F && (b & 1); }
// Appends b as it goes on the wire: 0x9F, b - 1 when it needs stuffing.
void AppendStuffed(QByteArray& out, quint8 b);
// Sum mod 256 of (b[j] XOR (j mod 256)).
quint8 Checksum(const QByteArray& bytData);
// The stuffed bytes followed by the stuffed checksum (a block's body or a
// frame's inner part).
QByteArray StuffWithChecksum(const QByteArray& bytData);
// SOT, stuffed payload, stuffed checksum, EOT.
QByteArray BuildRequestFrame(const QByteArray& bytPayload);
// Undoes StuffWithChecksum on the bytes between SOT and EOT (or SOB and EOB):
// false when a control byte appears, the escape is left dangling, nothing is
// there, or the checksum does not match; bytData then is unspecified.
bool UnstuffWithChecksum(const QByteArray& bytWire, QByteArray& bytData);
// Decodes a whole frame SOT ... EOT into its unstuffed payload.
bool DecodeFrame(const QByteArray& bytFrame, QByteArray& bytPayload);

QByteArray GetSinglePayload(qint16 intCommandIndex);
QByteArray GetListPayload(qint16 intListIndex);
QByteArray PutSinglePayload(qint16 intCommandIndex, const QByteArray& bytTxData);
QByteArray PutListPayload(qint16 intListIndex, const QByteArray& bytTxData);

}  // namespace modVexa
