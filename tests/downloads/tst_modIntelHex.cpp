// The Intel-hex reader of the block-loader images: a table of hand-made
// files, and images written by srec_cat compared with srec_cat's own binary.
#include "downloads/modIntelHex.h"
#include "tests/downloads/DownloadTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using downloadtest::IntelHexRecord;
// IntelHexRecord returns a record without a line end, so each table row adds its own "\n" or
// "\r\n" and can also leave the last line open.
QByteArray Rec(int type, int address, const QByteArray& data) { return IntelHexRecord(type, address, data); }
QByteArray Data(int address, const QByteArray& data) { return Rec(0, address, data); }
const QByteArray Eof = Rec(1, 0, {});

// The bytes step by 31, which is odd, so the first 256 of them all differ and a lost, doubled or
// swapped byte shows up. Seed 1 starts 01, 20, 3F; other seeds keep the blocks of one row apart.
QByteArray Pattern(int n, int seed) {
  QByteArray a(n, '\0');
  for (int i = 0; i < n; ++i) a[i] = char((i * 31 + seed) & 0xFF);
  return a;
}

// True only if the program starts, ends within 30 seconds and returns 0. Where srec_cat is not
// installed the comparison test therefore fails and is not skipped.
bool RunSrecCat(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("srec_cat"), args);
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}  // namespace

// Qt Test runs the private slots as tests. A slot with a _data partner runs once for each row that
// the partner adds, and QFETCH picks the columns up by name and type.
class tst_modIntelHex : public QObject {
  Q_OBJECT
 private slots:
  void reads_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("image");
    // 255 is the largest count that the two count digits of a record can hold.
    const QByteArray a = Pattern(16, 1), b = Pattern(7, 2), c = Pattern(255, 3);
    QTest::newRow("in order") << Data(0, a) + "\n" + Data(16, b) + "\n" + Eof + "\n" << true << a + b;
    QTest::newRow("CR LF lines, lower-case digits")
        << Data(0, a).toLower() + "\r\n" + Data(16, b) + "\r\n" + Eof + "\r\n" << true << a + b;
    // The record for 0x100 comes first and its bytes stay first: addresses do not place the data,
    // the order of the lines does.
    QTest::newRow("out of order stays in file order")
        << Data(0x100, a) + "\n" + Data(0, b) + "\n" + Eof << true << a + b;
    // The image is 16 + 7 = 23 bytes although the second record starts at 0x1000. The text also
    // has no end record, which is accepted.
    QTest::newRow("gap is not filled") << Data(0, a) + "\n" + Data(0x1000, b) + "\n" << true << a + b;
    // The last data record stands after the type 01 record and its bytes are still expected, so an
    // end record does not stop the reading.
    QTest::newRow("types 01 to 05 skipped")
        << Rec(2, 0, "\x10\x00") + "\n" + Rec(4, 0, "\x00\x01") + "\n" + Data(0, a) + "\n" +
               Rec(3, 0, "\x00\x00\x00\x00") + "\n" + Rec(5, 0, "\x00\x00\x01\x00") + "\n" + Eof + "\n" + Data(0, b)
        << true << a + b;
    QTest::newRow("count 0 adds nothing") << Data(0, {}) + "\n" + Data(0, a) + "\n" << true << a;
    QTest::newRow("255 byte record") << Data(0, c) + "\n" << true << c;
    QTest::newRow("blank lines skipped") << "\n  \n" + Data(0, a) + "\n\n\t\n" << true << a;
    // A text whose records are well formed but bring no data is a failure, not an empty image.
    QTest::newRow("no data records") << Rec(4, 0, "\x00\x01") + "\n" + Eof + "\n" << false << QByteArray();
    QTest::newRow("only count 0 records") << Data(0, {}) + "\n" + Eof << false << QByteArray();
    QTest::newRow("empty file") << QByteArray() << false << QByteArray();
    // Character positions in a record: colon 0, count 1-2, address 3-6, type 7-8, data from 9,
    // checksum in the last two. Position 12 is thus the second digit of the second data byte.
    QByteArray badPair = Data(0, a);
    badPair[12] = 'G';
    // The good record before the bad one must not leave its 7 bytes in the result.
    QTest::newRow("bad data pair") << Data(0, b) + "\n" + badPair + "\n" << false << QByteArray();
    QByteArray badCount = Data(0, a);
    badCount[1] = 'x';
    QTest::newRow("non-hex count") << badCount << false << QByteArray();
    QByteArray badType = Data(0, a);
    badType[8] = 'Z';
    QTest::newRow("non-hex type") << badType << false << QByteArray();
    QByteArray badSum = Data(0, a);
    // Swaps the last digit for one that surely differs, so the record stays well formed and just
    // its sum is wrong.
    badSum[badSum.size() - 1] = badSum.back() == '0' ? '1' : '0';
    QTest::newRow("wrong checksum") << Data(0, b) + "\n" + badSum + "\n" << false << QByteArray();
    QByteArray flipped = Data(0, a);
    flipped[9] = flipped[9] == 'A' ? 'B' : 'A';  // a data digit changed, checksum kept
    QTest::newRow("data changed under its checksum") << flipped << false << QByteArray();
    // Cutting four digits takes away two whole bytes, so the digit count stays even and the count
    // of 16 is what no longer fits.
    QTest::newRow("count longer than the data") << Data(0, a).left(Data(0, a).size() - 4) << false << QByteArray();
    // The extra 00 goes in after the first data byte. It adds nothing to the sum over the line, so
    // the length has to give the record away.
    QTest::newRow("data longer than the count") << Data(0, a).insert(11, "00") << false << QByteArray();
    QTest::newRow("odd digit count") << Data(0, a) + "0" << false << QByteArray();
    QTest::newRow("no start code") << Data(0, a).mid(1) << false << QByteArray();
    // Types above 05 are not skipped like 01 to 05: one such record fails the text, even with good
    // data after it.
    QTest::newRow("unknown type 06") << Rec(6, 0, "\x01") + "\n" + Data(0, a) << false << QByteArray();
    QTest::newRow("text line") << Data(0, a) + "\nhello\n" << false << QByteArray();
    // Four digits, where the shortest record needs ten: count, address, type and checksum with no
    // data.
    QTest::newRow("too short") << QByteArray(":0000") << false << QByteArray();
  }
  void reads() {
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, image);
    // The old content must be gone after a failure as well as after a success, so a caller cannot
    // take bytes of an earlier read for the new image.
    QByteArray got("stale");
    QString error;
    QCOMPARE(modIntelHex::ReadImage(text, got, error), ok);
    QCOMPARE(got, image);
    QCOMPARE(error.isEmpty(), ok);
  }

  void errorNamesTheLine() {
    QByteArray got;
    QString error;
    QByteArray bad = Data(0, "\x01\x02");
    bad[10] = 'q';
    QVERIFY(!modIntelHex::ReadImage(Data(0, "\x05") + "\n\n" + bad, got, error));
    QVERIFY2(error.startsWith(QStringLiteral("Line 3: ")), qPrintable(error));
  }

  void missingFileFails() {
    QByteArray got;
    QString error;
    QVERIFY(!modIntelHex::ReadImageFile(QStringLiteral("/nonexistent/none.ldr"), got, error));
    QVERIFY(got.isEmpty());
    QVERIFY(!error.isEmpty());
  }

  // A small file is read into a buffer of its own size, not of the largest
  // file allowed; a sparse file over the limit is refused unread.
  void fileTextBufferFitsTheFile_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("ok");
    QTest::newRow("32 bytes") << qint64(32) << true;
    // Reading an empty file as text succeeds; it is ReadImage that refuses an empty text.
    QTest::newRow("empty") << qint64(0) << true;
    QTest::newRow("one byte over the limit") << modIntelHex::MaxFileBytes + 1 << false;
  }
  void fileTextBufferFitsTheFile() {
    QFETCH(qint64, size);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString path = dir.filePath("image.mcs");
    {
      // The inner block closes the file, and so flushes it, before ReadFileText opens it by path.
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (size <= 1024)
        f.write(QByteArray(size, ':'));
      else
        QVERIFY(f.resize(size));
    }
    QByteArray text;
    QString error;
    QCOMPARE(modIntelHex::ReadFileText(path, text, error), ok);
    if (ok) {
      QCOMPARE(text.size(), size);
      // The capacity shows how much was reserved, which the size alone would hide. 16 bytes are
      // left for rounding by the allocation.
      QVERIFY2(text.capacity() <= size + 16, qPrintable(QString::number(text.capacity())));
    } else {
      QCOMPARE(error, QStringLiteral("File Too Large"));
      QVERIFY(text.isEmpty());
    }
  }

  // Images that srec_cat writes as Intel hex read back as srec_cat's own
  // binary of them.
  void matchesSrecCat_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("1000 bytes, 16 per line") << 1000 << QStringList();
    // 70000 bytes go past 65536, the reach of the four address digits, so the file needs extended
    // address records.
    QTest::newRow("70000 bytes, extended linear addresses") << 70000 << QStringList{"-address-length=4"};
    // 75 characters make 32 data bytes: colon 1, count 2, address 4, type 2, data 64, checksum 2.
    QTest::newRow("300 bytes, 32 per line") << 300 << QStringList{"-line-length=75"};
  }
  void matchesSrecCat() {
    QFETCH(int, size);
    QFETCH(QStringList, extra);
    QTemporaryDir dir;
    // The bytes start at address 0 and have no gaps, so file order and address order agree and the
    // image can equal the input itself.
    const QByteArray bin = Pattern(size, 7);
    {
      QFile f(dir.filePath("in.bin"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bin);
    }
    QVERIFY(RunSrecCat(QStringList{dir.filePath("in.bin"), "-binary", "-o", dir.filePath("image.mcs"), "-intel"} + extra));
    QVERIFY(RunSrecCat({dir.filePath("image.mcs"), "-intel", "-o", dir.filePath("out.bin"), "-binary"}));
    QFile out(dir.filePath("out.bin"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QByteArray got;
    QString error;
    QVERIFY2(modIntelHex::ReadImageFile(dir.filePath("image.mcs"), got, error), qPrintable(error));
    QCOMPARE(got, out.readAll());
    QCOMPARE(got, bin);
  }
};

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_modIntelHex)
#include "tst_modIntelHex.moc"
