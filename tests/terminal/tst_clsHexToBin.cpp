// The Intel hex converter against srec_cat: srec_cat makes each fixture
// from binary pieces (gaps, extended segment and linear address records,
// start addresses) and converts it with the same fill; our image must be
// byte for byte the same. Broken records are refused with a clear message.
#include "terminal/clsHexToBin.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A run of bytes from address up to, but not including, address + length.
struct Piece {
  quint32 address;
  int length;
};
}  // namespace
// Lets the list be a test data column for addColumn and QFETCH. The macro specialises a Qt
// template, so it stands outside the unnamed namespace, after Piece is complete and before the
// first use.
Q_DECLARE_METATYPE(QList<Piece>)

namespace {
// Takes 64 bits so that an end address just past the 32-bit range would still be written in full.
QString Num(quint64 v) { return QStringLiteral("0x") + QString::number(v, 16); }

// Runs the tool to its end and hands back its error output for the failure message. A tool that
// cannot be started also makes waitForFinished return false, so a missing srec_cat shows up as
// "did not finish".
bool RunSrecCat(const QStringList& args, QString* output) {
  QProcess p;
  p.start(QStringLiteral("srec_cat"), args);
  if (!p.waitForFinished(30000)) {
    *output = QStringLiteral("srec_cat did not finish");
    return false;
  }
  *output = QString::fromLocal8Bit(p.readAllStandardError());
  // The exit code means something only after a normal exit, so both are checked.
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A file that cannot be opened reads as empty, so two missing files would compare equal. The
// caller rules this out by first matching the expected file against an image of known, non-zero
// size.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class tst_clsHexToBin : public QObject {
  Q_OBJECT
 private slots:
  void sameImageAsSrecCat_data() {
    // The hex options shape only the fixture. The fill goes to both converters, and startAddress
    // decides whether the fixture gets a start record.
    QTest::addColumn<QList<Piece>>("pieces");
    QTest::addColumn<QStringList>("hexOptions");
    QTest::addColumn<int>("fill");
    QTest::addColumn<bool>("startAddress");
    QTest::newRow("one piece at 0") << QList<Piece>{{0, 300}} << QStringList{} << 0xFF << false;
    // The first piece ends at 100 and the second starts at 0x180 (384), so 284 bytes are fill and
    // the image is 434 bytes long.
    QTest::newRow("gap, fill 0xFF") << QList<Piece>{{0, 100}, {0x180, 50}} << QStringList{} << 0xFF << false;
    QTest::newRow("gap, fill 0x00") << QList<Piece>{{0, 100}, {0x180, 50}} << QStringList{} << 0x00 << false;
    // The image starts at the lowest address, 0x10, and not at 0. It ends at 0x1008, which makes
    // 4088 bytes.
    QTest::newRow("odd record size, low start")
        << QList<Piece>{{0x10, 77}, {0x1003, 5}} << QStringList{"-obs=13"} << 0xA5 << false;
    // Only the first 16 bytes lie below 0x10000; the other 48 need a new upper address.
    QTest::newRow("linear, across 64K") << QList<Piece>{{0xFFF0, 64}} << QStringList{} << 0xFF << false;
    QTest::newRow("linear, far apart") << QList<Piece>{{0, 16}, {0x20000, 16}} << QStringList{} << 0x00 << false;
    QTest::newRow("segment records")
        << QList<Piece>{{0x100, 40}, {0x23450, 20}} << QStringList{"-address-length=3"} << 0xFF << true;
    // The image must be measured from the low address: it spans 0x10008 bytes, while one counted
    // from 0 would exceed the 67108864 byte limit that the "too large" row below shows.
    QTest::newRow("high linear base, start linear")
        << QList<Piece>{{0x08000000, 1000}, {0x08010000, 8}} << QStringList{} << 0xFF << true;
    QTest::newRow("16-bit addresses only")
        << QList<Piece>{{0x40, 10}, {0x8000, 10}} << QStringList{"-address-length=2"} << 0x5A << false;
  }

  void sameImageAsSrecCat() {
    QFETCH(QList<Piece>, pieces);
    QFETCH(QStringList, hexOptions);
    QFETCH(int, fill);
    QFETCH(bool, startAddress);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The seed depends only on the row, so a failure repeats with the same bytes. One piece with
    // fill 0xFF gives 7919 + 255 = 8174.
    QRandomGenerator rng(quint32(pieces.size() * 7919 + fill));
    QStringList makeArgs;
    // low starts at the largest value so that the first piece replaces it. high is the end of the
    // data, one past the last byte, so high - low is the image size.
    quint64 low = ~quint64(0), high = 0;
    for (int i = 0; i < pieces.size(); ++i) {
      QByteArray bytes(pieces[i].length, Qt::Uninitialized);
      for (char& b : bytes) b = char(rng.bounded(256));
      const QString file = dir.filePath(QStringLiteral("piece%1.bin").arg(i));
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
      f.close();
      // Each binary file starts at address 0 when read; the offset moves it to the address of its
      // piece.
      makeArgs << file << "-binary" << "-offset" << Num(pieces[i].address);
      low = qMin<quint64>(low, pieces[i].address);
      high = qMax<quint64>(high, quint64(pieces[i].address) + quint64(pieces[i].length));
    }
    // One above the low address, so a converter that reported the low address as the start address
    // would be caught.
    if (startAddress) makeArgs << QStringLiteral("-execution-start-address=") + Num(low + 1);
    const QString hex = dir.filePath("fixture.hex");
    makeArgs << "-o" << hex << "-intel" << hexOptions;
    QString out;
    QVERIFY2(RunSrecCat(makeArgs, &out), qPrintable(out));
    const QByteArray hexText = ReadAll(hex);
    // Makes sure that the fixture really holds a start record: four data bytes at address 0, of
    // type 03 or 05. Otherwise the checks below would fail for a reason outside the converter.
    if (startAddress) QVERIFY(hexText.contains(":04000003") || hexText.contains(":04000005"));

    const QString expected = dir.filePath("srec.bin");
    QStringList convertArgs{hex, "-intel", "-fill", Num(quint64(fill)), Num(low), Num(high)};
    // A binary file begins at address 0, so the data is moved down by low. Without this the
    // expected file would have low extra bytes in front.
    if (low != 0) convertArgs << "-offset" << QStringLiteral("-") + Num(low);
    convertArgs << "-o" << expected << "-binary";
    QVERIFY2(RunSrecCat(convertArgs, &out), qPrintable(out));

    clsHexToBin conv;
    QVERIFY2(conv.Convert(hexText, quint8(fill)), qPrintable(conv.ErrorText()));
    QCOMPARE(conv.LowAddress(), quint32(low));
    // The size is checked first, so a wrong length is reported as such and not as a difference in
    // content.
    QCOMPARE(conv.Image().size(), qsizetype(high - low));
    QCOMPARE(conv.Image(), ReadAll(expected));
    QCOMPARE(conv.HasStartAddress(), startAddress);
    if (startAddress) QCOMPARE(conv.StartAddress(), quint32(low + 1));

    // The same through the file route, which the menu command takes.
    const QString ours = dir.filePath("ours.bin");
    // The same converter object is used again, so this also covers a second conversion after a
    // successful one.
    QString error;
    QVERIFY2(conv.ConvertFile(hex, ours, quint8(fill), &error), qPrintable(error));
    QCOMPARE(ReadAll(ours), ReadAll(expected));
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("message");
    const QByteArray eof = ":00000001FF\n";
    // The bytes 04 00 00 00 01 02 03 04 add up to 0x0E, and 0x100 - 0x0E = 0xF2.
    QTest::newRow("bad checksum") << QByteArray(":0400000001020304F3\n") + eof
                                  << "Line 1: wrong checksum 0xF3, the record needs 0xF2.";
    // The second line has 7 bytes: four before the data and one checksum leave 2 data bytes where
    // the count says 4. The CR at the line end is not counted.
    QTest::newRow("record cut short") << QByteArray(":0400000001020304F2\r\n:04000400050607\r\n") + eof
                                      << "Line 2: the record is cut short: its byte count says 4 data bytes, it "
                                         "holds 2.";
    QTest::newRow("file cut inside a record") << QByteArray(":0400000001020304F2\n:040004")
                                              << "Line 2: the record is cut short: 3 bytes where a record needs at "
                                                 "least 5.";
    // With a count of 1 the checksum would be wrong too (0xF5 is needed). The expected message
    // shows that the length is checked before the checksum.
    QTest::newRow("record too long") << QByteArray(":0100000001020304F2\n") + eof
                                     << "Line 1: the record is too long: its byte count says 1 data bytes, it holds "
                                        "4.";
    QTest::newRow("no end-of-file record")
        << QByteArray(":0400000001020304F2\n")
        << "The file ends without an end-of-file record (:00000001FF); it may have been cut short.";
    QTest::newRow("no colon") << QByteArray("0400000001020304F2\n") + eof
                              << "Line 1: the line does not start a record with ':'.";
    QTest::newRow("not hex") << QByteArray(":04000000010203G4F2\n") + eof << "Line 1: 'G' is not a hex digit.";
    QTest::newRow("odd digits") << QByteArray(":0400000001020304F\n") + eof
                                << "Line 1: the record has an odd number of hex digits.";
    // The checksum is right (0x06 + 0xFA = 0x100), so only the type can cause the refusal.
    QTest::newRow("unknown type") << QByteArray(":00000006FA\n") + eof << "Line 1: unknown record type 0x06.";
    QTest::newRow("short linear address") << QByteArray(":0100000400FB\n") + eof
                                          << "Line 1: An extended linear address record must hold 2 bytes, it holds "
                                             "1.";
    // Both records are valid by themselves; the conflict appears only when the second byte lands
    // on address 0.
    QTest::newRow("different values at one address")
        << QByteArray(":0100000001FE\n:0100000002FD\n") + eof
        << "Line 2: address 0x00000000 was already given a different value.";
    // The base 0xFFFF0000 plus 0xFFFE is 0xFFFFFFFE. Four bytes from there pass the top of the
    // 32-bit range by two and must not wrap round to address 0.
    QTest::newRow("beyond 4 GB") << QByteArray(":02000004FFFFFC\n:04FFFE0001020304F5\n") + eof
                                 << "Line 2: the data lies beyond the 4 GB address space.";
    // The limit applies to the span and not to the amount of data: two bytes, at 0 and 0x04000000,
    // span one byte more than allowed.
    QTest::newRow("too large") << QByteArray(":0100000001FE\n:020000040400F6\n:0100000002FD\n") + eof
                               << "The data spans 0x00000000 to 0x04000000, 67108865 bytes; at most 67108864 bytes "
                                  "can be converted.";
    QTest::newRow("no data") << eof << "The hex file holds no data records.";
  }

  // After a refusal the object must hold no image, so a caller cannot pick up a partial one.
  void refused() {
    QFETCH(QByteArray, hex);
    QFETCH(QString, message);
    clsHexToBin conv;
    QVERIFY(!conv.Convert(hex));
    QCOMPARE(conv.ErrorText(), message);
    QVERIFY(!conv.Converted());
    QVERIFY(conv.Image().isEmpty());
  }

  void sameValueTwiceBlankLinesAndTrailingTextAreAccepted() {
    clsHexToBin conv;
    QVERIFY2(conv.Convert(":0100000001FE\r\n\r\n:0100000001FE\n:0100020002FB\n:00000001FF\nnot read\n", 0x11),
             qPrintable(conv.ErrorText()));
    // Address 1 has no data and takes the fill 0x11. The byte repeated at address 0 is accepted
    // because its value is the same, and the text after the end-of-file record is ignored.
    QCOMPARE(conv.Image(), QByteArray("\x01\x11\x02", 3));
  }

  void aFailedConversionLeavesNoEarlierResult() {
    clsHexToBin conv;
    QVERIFY(conv.Convert(":0100000001FE\n:00000001FF\n"));
    QCOMPARE(conv.Image(), QByteArray("\x01", 1));
    // The checksum should be 0xFE, so this fails on an object that still holds the result of the
    // first call.
    QVERIFY(!conv.Convert(":0100000001FF\n:00000001FF\n"));
    QVERIFY(!conv.Converted());
    QVERIFY(conv.Image().isEmpty());
  }

  void aFailedFileConversionKeepsTheOldBinaryFile() {
    QTemporaryDir dir;
    const QString hex = dir.filePath("bad.hex");
    const QString bin = dir.filePath("old.bin");
    for (const auto& [path, text] : {std::pair{hex, QByteArray(":0100000001FF\n:00000001FF\n")},
                                     std::pair{bin, QByteArray("old image")}}) {
      // The file object ends with each pass of the loop, which closes the file and writes its data
      // out before the converter reads it.
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    }
    clsHexToBin conv;
    QString error;
    QVERIFY(!conv.ConvertFile(hex, bin, 0xFF, &error));
    QCOMPARE(error, QString("Line 1: wrong checksum 0xFF, the record needs 0xFE."));
    QCOMPARE(ReadAll(bin), QByteArray("old image"));
    // A hex file that cannot be opened takes another error path, with its own message, and must
    // leave the binary file alone as well.
    QVERIFY(!conv.ConvertFile(dir.filePath("missing.hex"), bin, 0xFF, &error));
    QVERIFY2(error.startsWith("The hex file could not be opened: "), qPrintable(error));
    QCOMPARE(ReadAll(bin), QByteArray("old image"));
  }
};

QTEST_GUILESS_MAIN(tst_clsHexToBin)
#include "tst_clsHexToBin.moc"
