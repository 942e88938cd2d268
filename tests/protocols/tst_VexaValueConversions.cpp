/*
 * Checks the parser's two conversions between a unit's raw bytes and Variant values. Each data row
 * names a position in the fixture's command table, and the entry there decides the type, width and
 * number of words that GetSingleBytesToData or PutSingleDataToBytes applies. A refused read gives
 * a null Variant and a refused put gives false, each with exactly one entry in the error log; a
 * conversion that succeeds logs nothing. The last test chains the two, so that bytes read into a
 * value must come out of the put unchanged. The rig is reset before each row, which keeps one
 * row's log out of the next.
 */
#include <QtTest>
#include <cmath>

#include "ParserFixture.h"
#include "common/clsErrorLog.h"
#include "protocols/modVexa.h"

// Lets a Variant be a column of test data and be fetched by QFETCH. It has to stand at global
// scope, ahead of the first use.
Q_DECLARE_METATYPE(Variant)

namespace QTest {
// QCOMPARE finds this specialization when it prints a mismatch, so a failure shows the two values.
template <>
inline char* toString(const Variant& v) {
  // QtTest frees the returned text with delete[], and the UTF-8 bytes are a temporary, hence the
  // qstrdup copy.
  return qstrdup(v.Describe().toUtf8().constData());
}
}  // namespace QTest

namespace {
QByteArray Hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
// The expected result of a refused read. The reserved row expects a default-built Variant instead,
// as reading it is no failure.
Variant Null() { return Variant::MakeNull(); }
QString Repeat(char c, int n) { return QString(n, QLatin1Char(c)); }
}  // namespace

class tst_VexaValueConversions : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_rig.Reset(); }

  // The positions index the fixture's get table, so reordering its entries changes what these rows
  // test.
  void getBytesToValue_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("logged");  // empty: nothing may be logged

    // A boolean travels as A5 for true and 5A for false. Any other byte is an error, so 00 does
    // not read as false.
    QTest::newRow("bool true") << 3 << Hex("A5") << Variant(true) << "";
    QTest::newRow("bool false") << 3 << Hex("5A") << Variant(false) << "";
    QTest::newRow("bool unknown byte") << 3 << Hex("00") << Null()
                                       << "clsVexaParser: GetSingleBytesToData - Unknown Boolean Byte: 0";
    QTest::newRow("bool width 2") << 4 << Hex("A5 00") << Null()
                                  << "clsVexaParser: GetSingleBytesToData - Bad Boolean Width: 2";
    // The low byte comes first: 34 12 is 0x1234, which is 4660.
    QTest::newRow("u16") << 5 << Hex("34 12") << Variant(qint32(4660)) << "";
    QTest::newRow("s16 same bytes") << 6 << Hex("34 12") << Variant(qint32(4660)) << "";
    // The signed entry extends the sign: 65535 - 65536 = -1. The unsigned entry at position 5
    // reads the same bytes as 65535.
    QTest::newRow("s16 -1") << 6 << Hex("FF FF") << Variant(qint32(-1)) << "";
    QTest::newRow("s16 min") << 6 << Hex("00 80") << Variant(qint32(-32768)) << "";
    QTest::newRow("u16 all ones") << 5 << Hex("FF FF") << Variant(qint32(65535)) << "";
    QTest::newRow("u16 top bit") << 5 << Hex("00 80") << Variant(qint32(32768)) << "";
    // Three bytes need their own sign extension into 32 bits: 16777215 - 16777216 = -1.
    QTest::newRow("s24 -1") << 9 << Hex("FF FF FF") << Variant(qint32(-1)) << "";
    QTest::newRow("u24 all ones") << 8 << Hex("FF FF FF") << Variant(qint32(16777215)) << "";
    // One-byte integers read as 0 to 255 even on the signed entry. The put rows for position 2
    // match this: 200 is accepted and -1 is refused.
    QTest::newRow("s8 reads unsigned") << 2 << Hex("FF") << Variant(qint32(255)) << "";
    QTest::newRow("u8") << 1 << Hex("80") << Variant(qint32(128)) << "";
    // A qint32 cannot hold the upper half of the unsigned range, so those values come back
    // negative; unsignedLongRecovers shows the way back.
    QTest::newRow("u32 as signed long") << 10 << Hex("FF FF FF FF") << Variant(qint32(-1)) << "";
    QTest::newRow("s32 min") << 11 << Hex("00 00 00 80") << Variant(qint32(INT32_MIN)) << "";
    QTest::newRow("float 1.0") << 7 << Hex("00 00 80 3F") << Variant(1.0f) << "";
    // An entry of several words gives a list, one element for each four bytes.
    QTest::newRow("float multi") << 12 << Hex("00 00 80 3F 00 00 00 40") << Variant(QList<float>{1.0f, 2.0f}) << "";
    QTest::newRow("long multi") << 13 << Hex("01 00 00 00 FF FF FF FF 00 00 00 80")
                                << Variant(QList<qint32>{1, -1, INT32_MIN}) << "";
    // The text ends at the first zero byte, and the zeros after it only fill the 32-byte field. A
    // full field, as in the next row, has no terminator.
    QTest::newRow("string ends at zero") << 14 << (QByteArray("ABC") + QByteArray(29, '\0')) << Variant("ABC") << "";
    QTest::newRow("string of 32") << 14 << QByteArray(32, 'x') << Variant(Repeat('x', 32)) << "";
    // Each byte is one Latin-1 character, so E9 becomes U+00E9. Read as UTF-8, these bytes would
    // not be valid text.
    QTest::newRow("string latin-1") << 14 << (QByteArray("\xE9t\xE9") + QByteArray(29, '\0'))
                                    << Variant(QStringLiteral("\u00E9t\u00E9")) << "";
    QTest::newRow("reserved") << 0 << Hex("12 34") << Variant() << "";
    // Bytes beyond the entry's width are dropped without a log entry; here 99 plays no part.
    QTest::newRow("surplus ignored") << 5 << Hex("34 12 99") << Variant(qint32(4660)) << "";
    // A four-byte text entry cannot be read, although a put to the same position is accepted and
    // sends 32 bytes.
    QTest::newRow("string not multi") << 15 << Hex("41 42 43 00") << Null()
                                      << "GetSingleBytesToData - Non Multi-Width String: 4";
    QTest::newRow("float width 2") << 16 << Hex("00 00") << Null() << "GetSingleBytesToData - Bad Float Width: 2";
    // With a width of zero an empty reply is not too short, so the error comes from the width
    // check.
    QTest::newRow("integer width 0") << 17 << QByteArray() << Null() << "ParseBytesToLong - Bad Integer Width: 0";
    QTest::newRow("unknown type") << 18 << Hex("01") << Null() << "GetSingleBytesToData - Unknown Data Type: 9";
    // Replies cut short fail instead of reading zeros.
    QTest::newRow("u16 short") << 5 << Hex("34") << Null() << "GetSingleBytesToData - Reply Too Short";
    QTest::newRow("s24 short") << 9 << Hex("FF FF") << Null() << "GetSingleBytesToData - Reply Too Short";
    QTest::newRow("u32 short") << 10 << Hex("FF FF FF") << Null() << "GetSingleBytesToData - Reply Too Short";
    QTest::newRow("float short") << 7 << Hex("00 00 80") << Null() << "GetSingleBytesToData - Reply Too Short";
    // Seven bytes for an entry of eight fail as a whole; the first complete float is not returned
    // on its own.
    QTest::newRow("multi short") << 12 << Hex("00 00 80 3F 00 00 00") << Null() << "Reply Too Short";
    QTest::newRow("bool empty") << 3 << QByteArray() << Null() << "Reply Too Short";
    QTest::newRow("u8 empty") << 1 << QByteArray() << Null() << "Reply Too Short";
    // GetEntries is one past the last valid position.
    QTest::newRow("position past the table") << ParserFixture::GetEntries << Hex("00") << Null()
                                             << "clsVexaParser: GetSingleBytesToData - Subscript Out Of Range";
    QTest::newRow("negative position") << -1 << Hex("00") << Null() << "GetSingleBytesToData - Subscript Out Of Range";
  }
  void getBytesToValue() {
    QFETCH(int, position);
    QFETCH(QByteArray, bytes);
    QFETCH(Variant, value);
    QFETCH(QString, logged);
    const Variant got = m_parser->GetSingleBytesToData(qint16(position), bytes);
    QCOMPARE(got, value);
    // The log is read after the conversion. An expected failure must have added one entry, counted
    // by its line end, so an error reported twice fails the row too.
    const QString log = m_log->GetErrorLog();
    if (logged.isEmpty())
      QCOMPARE(log, QString());
    else
      QVERIFY2(log.contains(logged) && log.count(QStringLiteral("\r\n")) == 1, qPrintable(log));
  }

  void unsignedLongRecovers() {
    const Variant v = m_parser->GetSingleBytesToData(10, Hex("FF FF FF FF"));
    // Adds 2^32 to a negative value: -1 + 4294967296 = 4294967295. The result is a double, as a
    // qint32 could not hold it.
    QCOMPARE(modVexa::SignedLongToUnsigned(v.toLong()), 4294967295.0);
  }

  void valueToPutBytes_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<Variant>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");  // when ok
    QTest::addColumn<QString>("logged");    // when not ok

    QTest::newRow("bool true") << 3 << Variant(true) << true << Hex("A5") << "";
    QTest::newRow("bool false") << 3 << Variant(false) << true << Hex("5A") << "";
    QTest::newRow("bool text") << 3 << Variant("true") << true << Hex("A5") << "";
    // A number is true when it is not zero, and it is not rounded first: 0.25 would otherwise
    // become 0 and go out as false.
    QTest::newRow("bool number") << 3 << Variant(0.25) << true << Hex("A5") << "";
    QTest::newRow("bool zero") << 3 << Variant(qint32(0)) << true << Hex("5A") << "";
    // A put fills the wider entry with a zero byte, while a read of this same position is refused
    // for its width.
    QTest::newRow("bool on a wide entry") << 4 << Variant(true) << true << Hex("A5 00") << "";
    QTest::newRow("bool bad text") << 3 << Variant("maybe") << false << QByteArray() << "Type Mismatch";
    QTest::newRow("bool null") << 3 << Null() << false << QByteArray() << "Type Mismatch";

    QTest::newRow("s16 -2") << 6 << Variant(qint32(-2)) << true << Hex("FE FF") << "";
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, sent as FE FF.
    QTest::newRow("s16 2.5 to even") << 6 << Variant(2.5) << true << Hex("02 00") << "";
    QTest::newRow("s16 3.5 to even") << 6 << Variant(3.5) << true << Hex("04 00") << "";
    QTest::newRow("s16 -2.5 to even") << 6 << Variant(-2.5) << true << Hex("FE FF") << "";
    QTest::newRow("s16 single 2.5") << 6 << Variant(2.5f) << true << Hex("02 00") << "";
    // Spaces around the number and an exponent are accepted: 1e3 is 1000, or 0x03E8, sent low byte
    // first.
    QTest::newRow("s16 text") << 6 << Variant(" 1e3 ") << true << Hex("E8 03") << "";
    QTest::newRow("s16 max") << 6 << Variant(qint32(32767)) << true << Hex("FF 7F") << "";
    // The limit follows the entry's sign. 32768 is refused here, while the unsigned entry at
    // position 5 takes values up to 65535.
    QTest::newRow("s16 overflow") << 6 << Variant(qint32(32768)) << false << QByteArray() << "Overflow";
    QTest::newRow("s16 not a number") << 6 << Variant("abc") << false << QByteArray() << "Type Mismatch";
    QTest::newRow("s16 decimal comma") << 6 << Variant("1,5") << false << QByteArray() << "Type Mismatch";
    QTest::newRow("s16 array") << 6 << Variant(QList<qint32>{1}) << false << QByteArray() << "Type Mismatch";
    // 40000 is 0x9C40, above the signed limit but valid for this entry.
    QTest::newRow("u16 40000") << 5 << Variant(qint32(40000)) << true << Hex("40 9C") << "";
    QTest::newRow("u16 max") << 5 << Variant(65535.0) << true << Hex("FF FF") << "";
    QTest::newRow("u16 past max") << 5 << Variant(qint32(65536)) << false << QByteArray() << "Overflow";
    QTest::newRow("u8 255") << 1 << Variant(qint32(255)) << true << Hex("FF") << "";
    QTest::newRow("u8 0.5 to even") << 1 << Variant(0.5) << true << Hex("00") << "";
    QTest::newRow("u8 1.5 to even") << 1 << Variant(1.5) << true << Hex("02") << "";
    QTest::newRow("u8 -1") << 1 << Variant(qint32(-1)) << false << QByteArray() << "Overflow";
    QTest::newRow("u8 256") << 1 << Variant(qint32(256)) << false << QByteArray() << "Overflow";
    QTest::newRow("s8 200") << 2 << Variant(qint32(200)) << true << Hex("C8") << "";
    QTest::newRow("s8 negative") << 2 << Variant(qint32(-1)) << false << QByteArray() << "Overflow";
    // The 24-bit entries can be read but not put, whatever the value.
    QTest::newRow("u24") << 8 << Variant(qint32(1)) << false << QByteArray()
                         << "PutSingleDataToBytes - Integer Width 24 Unsupported";
    QTest::newRow("s24") << 9 << Variant(qint32(1)) << false << QByteArray()
                         << "PutSingleDataToBytes - Integer Width 24 Unsupported";
    // Values above 2147483647 have to arrive as a double, since a qint32 cannot carry them.
    QTest::newRow("u32 max") << 10 << Variant(4294967295.0) << true << Hex("FF FF FF FF") << "";
    QTest::newRow("u32 2^31") << 10 << Variant(2147483648.0) << true << Hex("00 00 00 80") << "";
    // Negative values are taken on this unsigned entry because a read returns its upper half that
    // way. The one-byte entry refuses -1, as its reads are never negative.
    QTest::newRow("u32 read-back -1") << 10 << Variant(qint32(-1)) << true << Hex("FF FF FF FF") << "";
    QTest::newRow("u32 2^32") << 10 << Variant(4294967296.0) << false << QByteArray() << "Overflow";
    QTest::newRow("s32 min") << 11 << Variant(-2147483648.0) << true << Hex("00 00 00 80") << "";
    QTest::newRow("s32 2^31") << 11 << Variant(2147483648.0) << false << QByteArray() << "Overflow";
    QTest::newRow("int width 0") << 17 << Variant(qint32(1)) << false << QByteArray()
                                 << "PutSingleDataToBytes - Bad Integer Width: 0";

    // -2.5 is the single-precision pattern C0200000, sent low byte first.
    QTest::newRow("float -2.5") << 7 << Variant(-2.5) << true << Hex("00 00 20 C0") << "";
    QTest::newRow("float text") << 7 << Variant("1.5") << true << Hex("00 00 C0 3F") << "";
    // The double is rounded to the nearest single, 3DCCCCCD, which explains the final CD in place
    // of CC.
    QTest::newRow("float double 0.1") << 7 << Variant(0.1) << true << Hex("CD CC CC 3D") << "";
    // The largest single is about 3.4e38, so the value is refused instead of going out as
    // infinity.
    QTest::newRow("float overflow") << 7 << Variant(1e39) << false << QByteArray() << "Overflow";
    QTest::newRow("float width 2") << 16 << Variant(1.0) << false << QByteArray()
                                   << "PutSingleDataToBytes - Bad Float Width: 2";
    QTest::newRow("float multi two") << 12 << Variant(QList<float>{1.0f, 2.0f}) << true
                                     << Hex("00 00 80 3F 00 00 00 40") << "";
    // A list shorter than the entry is filled up with zero words, while a longer one is refused.
    QTest::newRow("float multi one") << 12 << Variant(QList<float>{1.0f}) << true << Hex("00 00 80 3F 00 00 00 00")
                                     << "";
    // Elements are converted one by one, so an integer and a numeric text may stand in the same
    // list.
    QTest::newRow("float multi mixed") << 12 << Variant(std::vector<Variant>{Variant(qint32(2)), Variant("1")})
                                       << true << Hex("00 00 00 40 00 00 80 3F") << "";
    QTest::newRow("float multi too many") << 12 << Variant(QList<float>{1.0f, 2.0f, 3.0f}) << false << QByteArray()
                                          << "PutSingleDataToBytes - Subscript Out Of Range: 3 Elements For 2 Words";
    // A lone number is not taken as a list of one.
    QTest::newRow("float multi scalar") << 12 << Variant(1.0f) << false << QByteArray() << "Type Mismatch";
    // The elements round like single values: 1.5 and 2.5 both give 2, and -3.5 gives -4, which is
    // FFFFFFFC.
    QTest::newRow("long multi rounds") << 13 << Variant(QList<float>{1.5f, 2.5f, -3.5f}) << true
                                       << Hex("02 00 00 00 02 00 00 00 FC FF FF FF") << "";
    QTest::newRow("long multi short") << 13 << Variant(QList<qint32>{1, -1}) << true
                                      << Hex("01 00 00 00 FF FF FF FF 00 00 00 00") << "";
    QTest::newRow("long multi too many") << 13 << Variant(QList<qint32>{1, 2, 3, 4}) << false << QByteArray()
                                         << "Subscript Out Of Range";
    // One element that cannot be converted fails the whole put.
    QTest::newRow("long multi bad element") << 13 << Variant(std::vector<Variant>{Variant("x")}) << false
                                            << QByteArray() << "Type Mismatch";

    QTest::newRow("string AB") << 14 << Variant("AB") << true << (QByteArray("AB") + QByteArray(30, '\0')) << "";
    QTest::newRow("string of 32") << 14 << Variant(Repeat('y', 32)) << true << QByteArray(32, 'y') << "";
    // Text that is too long is refused, not cut to 32 characters.
    QTest::newRow("string of 33 refused") << 14 << Variant(Repeat('y', 33)) << false << QByteArray()
                                          << "PutSingleDataToBytes - Text Of 33 Characters Longer Than 32";
    // U+03A9 lies above FF, so it has no Latin-1 byte, and no substitute character is sent.
    QTest::newRow("string beyond latin-1") << 14 << Variant(QStringLiteral("\u03A9")) << false << QByteArray()
                                           << "Character Not In The Unit's Character Set";
    QTest::newRow("string from number") << 14 << Variant(1.5) << true << (QByteArray("1.5") + QByteArray(29, '\0'))
                                        << "";
    // Text goes out as 32 bytes even where the entry's width is four.
    QTest::newRow("string on a 4-byte entry") << 15 << Variant("A") << true << (QByteArray("A") + QByteArray(31, '\0'))
                                              << "";
    // A reserved entry ignores the value and sends zeros for its size: none at position 0 and four
    // at position 20.
    QTest::newRow("reserved") << 0 << Variant(qint32(7)) << true << QByteArray() << "";
    QTest::newRow("reserved 4 bytes") << 20 << Variant("anything") << true << Hex("00 00 00 00") << "";
    QTest::newRow("unknown type") << 18 << Variant(qint32(1)) << false << QByteArray()
                                  << "PutSingleDataToBytes - Unknown Data Type: 9";
    QTest::newRow("no entry") << 22 << Variant(qint32(1)) << false << QByteArray()
                              << "clsVexaParser: PutSingleDataToBytes - No Table Information For Index: 22";
    QTest::newRow("negative position") << -1 << Variant(qint32(1)) << false << QByteArray()
                                       << "PutSingleDataToBytes - No Table Information For Index: -1";
  }
  void valueToPutBytes() {
    QFETCH(int, position);
    QFETCH(Variant, value);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logged);
    // Starts with other content, so a conversion that appended to the array instead of replacing
    // it would fail the comparison.
    QByteArray out("untouched");
    QCOMPARE(m_parser->PutSingleDataToBytes(qint16(position), value, out), ok);
    const QString log = m_log->GetErrorLog();
    if (ok) {
      // Comparing as hex text makes a mismatch readable byte by byte.
      QCOMPARE(out.toHex(' '), bytes.toHex(' '));
      QCOMPARE(log, QString());
    } else {
      QVERIFY2(log.contains(QStringLiteral("clsVexaParser: PutSingleDataToBytes - ")) && log.contains(logged),
               qPrintable(log));
      QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
    }
  }

  // The conversions read numbers in the C locale whatever the desktop's.
  void textNumbersIgnoreTheLocale() {
    const QLocale saved;
    // German writes a decimal comma, so a conversion that followed the default locale would
    // misread "2.5" below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QByteArray out;
    QVERIFY(m_parser->PutSingleDataToBytes(7, Variant("2.5"), out));
    QCOMPARE(out, Hex("00 00 20 40"));
    QVERIFY(m_parser->PutSingleDataToBytes(14, Variant(2.5f), out));
    // The explicit length keeps the zero byte in the expected text, which shows that the number
    // ends after "2.5", written with a point.
    QCOMPARE(out.left(4), QByteArray("2.5\0", 4));
    QLocale::setDefault(saved);
  }

  // Every put value that a get produced can be put back unchanged.
  void readBackValuesPutBack_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("bool") << 3 << Hex("5A");
    QTest::newRow("u8") << 1 << Hex("FE");
    // These bytes lie near the top of the unsigned range: 65534 here, while the four-byte row
    // below reads as -2 and must still go back as FE FF FF FF.
    QTest::newRow("u16") << 5 << Hex("FE FF");
    QTest::newRow("s16") << 6 << Hex("00 80");
    QTest::newRow("u32") << 10 << Hex("FE FF FF FF");
    QTest::newRow("s32") << 11 << Hex("00 00 00 80");
    QTest::newRow("float") << 7 << Hex("00 00 20 C0");
    QTest::newRow("float multi") << 12 << Hex("00 00 80 3F 00 00 20 C0");
    QTest::newRow("long multi") << 13 << Hex("01 00 00 00 FF FF FF FF 00 00 00 80");
    QTest::newRow("string") << 14 << (QByteArray("Unit 7") + QByteArray(26, '\0'));
  }
  void readBackValuesPutBack() {
    QFETCH(int, position);
    QFETCH(QByteArray, bytes);
    const Variant v = m_parser->GetSingleBytesToData(qint16(position), bytes);
    // Reports a failed read as such, before its null value could show up as a failed put.
    QVERIFY(!v.IsNull());
    QByteArray out;
    QVERIFY(m_parser->PutSingleDataToBytes(qint16(position), v, out));
    QCOMPARE(out, bytes);
  }

 private:
  ParserFixture::Rig m_rig;
  // These two refer to the rig's own pointers, not to the objects behind them, so they stay valid
  // when Reset puts new objects there. They must be declared after m_rig, because members are
  // initialized in declaration order.
  ErrorLogPtr& m_log = m_rig.log;
  std::unique_ptr<clsVexaParser>& m_parser = m_rig.parser;
};

QTEST_GUILESS_MAIN(tst_VexaValueConversions)
#include "tst_VexaValueConversions.moc"
