// Byte helpers and the VEXA wire codec.
#include "protocols/modVexa.h"
#include "tests/protocols/FakeChannel.h"

#include <QtTest>
#include <stdexcept>

using namespace modVexa;

// Checks the conversions between little-endian bytes and numbers or text, then the framing that
// puts a payload and its checksum between 9D and 9B. The table tests come in pairs: Qt Test calls
// the slot ending in _data first, then runs its partner once per row, where QFETCH finds a column
// by name, so names and types must agree with addColumn. Expected values are mostly literals, so
// builders and decoders are held to fixed bytes as well as to each other. The slots share no
// state.
class tst_modVexa : public QObject {
  Q_OBJECT
 private slots:
  // A row reads the same bytes both ways: 00 00 80 is 0x800000, so 8388608 unsigned and 8388608 -
  // 16777216 = -8388608 signed. Input shorter than the width gives 0, not a partial value, while
  // surplus bytes leave the result unchanged.
  void integerReaders_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint32>("asSigned");
    QTest::addColumn<qint32>("asUnsigned");
    QTest::newRow("16 positive") << Hex("34 12") << 16 << 4660 << 4660;
    QTest::newRow("16 minus one") << Hex("FF FF") << 16 << -1 << 65535;
    QTest::newRow("16 lowest") << Hex("00 80") << 16 << -32768 << 32768;
    QTest::newRow("16 highest") << Hex("FF 7F") << 16 << 32767 << 32767;
    QTest::newRow("16 extra bytes ignored") << Hex("01 00 FF") << 16 << 1 << 1;
    QTest::newRow("24 minus one") << Hex("FF FF FF") << 24 << -1 << 16777215;
    QTest::newRow("24 lowest") << Hex("00 00 80") << 24 << -8388608 << 8388608;
    QTest::newRow("24 value") << Hex("56 34 12") << 24 << 0x123456 << 0x123456;
    QTest::newRow("16 one byte short") << Hex("34") << 16 << 0 << 0;
    QTest::newRow("24 one byte short") << Hex("FF FF") << 24 << 0 << 0;
    QTest::newRow("16 empty") << QByteArray() << 16 << 0 << 0;
  }
  void integerReaders() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, bits);
    QFETCH(qint32, asSigned);
    QFETCH(qint32, asUnsigned);
    if (bits == 16) {
      QCOMPARE(Bytes16ToLong(bytes, true), asSigned);
      QCOMPARE(Bytes16ToLong(bytes, false), asUnsigned);
    } else {
      QCOMPARE(Bytes24ToLong(bytes, true), asSigned);
      QCOMPARE(Bytes24ToLong(bytes, false), asUnsigned);
    }
  }

  void longAndSingle() {
    QCOMPARE(BytesToLong(Hex("FF FF FF FF")), -1);
    QCOMPARE(BytesToLong(Hex("78 56 34 12")), 0x12345678);
    QCOMPARE(BytesToLong(Hex("00 00 00 80")), qint32(0x80000000u));
    QCOMPARE(BytesToLong(Hex("FF FF FF")), 0);  // three bytes are not a Long
    // Compared as a double because -1 + 2^32 = 4294967295 does not fit a qint32.
    QCOMPARE(SignedLongToUnsigned(-1), 4294967295.0);
    QCOMPARE(SignedLongToUnsigned(5), 5.0);
    QCOMPARE(BytesToSingle(Hex("00 00 80 3F")), 1.0f);
    QCOMPARE(BytesToSingle(Hex("00 00 80")), 0.0f);
    // -2.5f has the bit pattern 0xC0200000, which goes out lowest byte first.
    QCOMPARE(SingleToBytes(-2.5f), Hex("00 00 20 C0"));
    QCOMPARE(LongToBytes(-2), Hex("FE FF FF FF"));
    QCOMPARE(LongToBytes(0x01020304), Hex("04 03 02 01"));
    QCOMPARE(IntegerToBytes(-2), Hex("FE FF"));
    QCOMPARE(IntegerToBytes(300), Hex("2C 01"));
    // The lowest value is written as a subtraction because 2147483648 is too large for an int; a
    // wider literal would stop the braced list from having one element type.
    for (qint32 v : {0, 1, -1, 123456789, -2147483647 - 1, 2147483647}) QCOMPARE(BytesToLong(LongToBytes(v)), v);
    for (float f : {0.0f, 1.5f, -1e-20f, 3.4e38f}) QCOMPARE(BytesToSingle(SingleToBytes(f)), f);
  }

  void textField() {
    const QByteArray ab = StringToBytes(QStringLiteral("AB"));
    QCOMPARE(ab.size(), 32);
    QCOMPARE(ab, QByteArray("AB") + QByteArray(30, '\0'));
    // A text of exactly 32 characters fills the field and leaves no room for a closing zero, so
    // readers must also stop at the field's end.
    QCOMPARE(StringToBytes(QString(32, QLatin1Char('x'))), QByteArray(32, 'x'));
    // One character too many gives a blank field, not the first 32 characters.
    QCOMPARE(StringToBytes(QString(33, QLatin1Char('x'))), QByteArray(32, '\0'));
    QCOMPARE(BytesToString(QByteArray("ABC") + QByteArray(29, '\0')), QStringLiteral("ABC"));
    // The explicit length 5 keeps the bytes after the zero; without it the QByteArray would end at
    // AB and the cut would go untested.
    QCOMPARE(BytesToString(QByteArray("AB\0CD", 5)), QStringLiteral("AB"));
    QCOMPARE(BytesToString(QByteArray("no zero")), QStringLiteral("no zero"));
    // Bytes above 0x7F survive the round trip.
    const QString high = QString::fromLatin1("\xB5\xE9\xFF");
    QCOMPARE(BytesToString(StringToBytes(high)), high);
  }

  // The number packs its parts in steps of 100: 10203 splits into 1, 02 and 03. Only the lower two
  // parts are limited to two digits, so 1000102 gives a major of 100.
  void versionToString_data() {
    QTest::addColumn<qint32>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("10203") << 10203 << "01.02.03";
    QTest::newRow("0") << 0 << "00.00.00";
    QTest::newRow("123456") << 123456 << "12.34.56";
    QTest::newRow("below 100") << 99 << "00.00.99";
    QTest::newRow("major of three digits") << 1000102 << "100.01.02";
  }
  void versionToString() {
    QFETCH(qint32, version);
    QFETCH(QString, text);
    QCOMPARE(VersionToString(version), text);
  }

  void roundUp_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<qint32>("result");
    QTest::newRow("whole") << 2.0f << 2;
    QTest::newRow("fraction") << 2.1f << 3;
    QTest::newRow("negative") << -1.5f << -1;
    QTest::newRow("zero") << 0.0f << 0;
    // 257/256 is 1.00390625, exact in a float, so even this small excess over 1 must round up to
    // 2.
    QTest::newRow("257/256") << 257.0f / 256.0f << 2;
  }
  void roundUp() {
    QFETCH(float, value);
    QFETCH(qint32, result);
    QCOMPARE(RoundUp(value), result);
  }
  // 3e9 lies above 2147483647, the largest qint32, and must raise an error instead of wrapping.
  void roundUpOverflowThrows() { QVERIFY_THROWS_EXCEPTION(std::overflow_error, RoundUp(3e9f)); }

  // The worked frames of the wire format, built and decoded.
  void frames_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("get-single 5") << GetSinglePayload(5) << Hex("9D 67 05 00 6D 9B");
    // 145 is 0x0091, sent as 91 00. Since 91 is a control value it becomes the pair 9F 90, and the
    // frame grows by one byte.
    QTest::newRow("get-single 145 (stuffed index)") << GetSinglePayload(145) << Hex("9D 67 9F 90 00 F9 9B");
    // The checksum here comes out as 8F, so it is stuffed like payload bytes and travels as 9F 8E.
    QTest::newRow("get-single 39 (stuffed checksum)") << GetSinglePayload(39) << Hex("9D 67 27 00 9F 8E 9B");
    QTest::newRow("get-list 0") << GetListPayload(0) << Hex("9D 69 00 6A 9B");
    QTest::newRow("get-list 1") << GetListPayload(1) << Hex("9D 69 01 69 9B");
    // The single commands carry a two-byte index (0C 00), the list commands a one-byte index; data
    // follows directly.
    QTest::newRow("put-single 12 A5") << PutSinglePayload(12, Hex("A5")) << Hex("9D 68 0C 00 A5 1D 9B");
    QTest::newRow("put-list 0 01 02") << PutListPayload(0, Hex("01 02")) << Hex("9D 6A 00 01 02 6F 9B");
    QTest::newRow("reply 34 12") << Hex("34 12") << Hex("9D 34 12 47 9B");
  }
  // Decoding must give back the bare payload, with markers, stuffing and checksum removed.
  void frames() {
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, wire);
    QCOMPARE(BuildRequestFrame(payload).toHex(' '), wire.toHex(' '));
    QByteArray decoded;
    QVERIFY(DecodeFrame(wire, decoded));
    QCOMPARE(decoded, payload);
  }

  // Empty data still leaves a valid payload of command and index alone.
  void payloadsWithoutData() {
    QCOMPARE(PutSinglePayload(7, {}), Hex("68 07 00"));
    QCOMPARE(PutListPayload(2, {}), Hex("6A 02"));
  }

  void stuffingCoversExactlyTheNineOddControlValues() {
    int stuffed = 0;
    for (int v = 0; v < 256; ++v) {
      QByteArray out;
      AppendStuffed(out, quint8(v));
      if (out.size() == 2) {
        ++stuffed;
        // The odd values from 8F to 9F are nine in number, and both frame markers and the escape
        // itself are among them.
        QVERIFY(v >= 0x8F && v <= 0x9F && (v & 1));
        QCOMPARE(quint8(out[0]), VexaEscape);
        QCOMPARE(int(quint8(out[1])), v - 1);
      }
    }
    QCOMPARE(stuffed, 9);
  }

  // Sending all 256 values covers the stuffed ones together with the even values 8E to 9E that
  // follow an escape, which must not be mistaken for plain data when unescaped.
  void everyByteValueRoundTrips() {
    QByteArray all;
    for (int v = 0; v < 256; ++v) all.append(char(v));
    QByteArray back;
    QVERIFY(UnstuffWithChecksum(StuffWithChecksum(all), back));
    QCOMPARE(back, all);
    // Nothing between the frame markers is a bare control byte.
    const QByteArray wire = StuffWithChecksum(all);
    for (int i = 0; i < wire.size(); ++i) {
      const auto b = quint8(wire[i]);
      // An escape is itself a control value, so it has to be skipped with its partner before the
      // check below.
      if (b == VexaEscape) {
        ++i;
        continue;
      }
      QVERIFY2(!NeedsStuffing(b), qPrintable(QString::number(i)));
    }
  }

  // The rows are variations on the good frame 9D 34 12 47 9B, or frames cut too short to hold a
  // checksum.
  void decodeRefusesDamage_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("bad checksum") << Hex("9D 34 12 48 9B");
    QTest::newRow("bare control byte") << Hex("9D 34 95 12 47 9B");
    // The escape is followed directly by the end marker, so it has no partner byte to restore.
    QTest::newRow("dangling escape") << Hex("9D 34 12 47 9F 9B");
    QTest::newRow("no EOT") << Hex("9D 34 12 47");
    QTest::newRow("no SOT") << Hex("34 12 47 9B");
    QTest::newRow("empty frame") << Hex("9D 9B");
    QTest::newRow("too short") << Hex("9D");
  }
  void decodeRefusesDamage() {
    QFETCH(QByteArray, wire);
    QByteArray out;
    QVERIFY(!DecodeFrame(wire, out));
  }
};

// Only byte and text work is done, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_modVexa)
#include "tst_modVexa.moc"
