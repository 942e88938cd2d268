// The FPGA download's pure parts: the exact "DY" answer, the verdict with
// its error codes, the line splitter and the recovery line.
#include "arvelle/modArvelleFpga.h"

#include <QtTest>

using namespace modArvelleFpga;

// Feeds fixed strings to the download's text functions and compares the results, so no device is
// needed. Each slot ending in _data fills a table, and QtTest runs the slot of the same name once
// per row, fetching the columns by name. The slots share no state and can run in any order. Only
// TakeLine changes its argument, so the line test works on one buffer step by step.
class tst_modArvelleFpga : public QObject {
  Q_OBJECT
 private slots:
  void theRecoveryLineIsTheEndRecordBehind32Colons() {
    const QString r = RecoveryLine();
    // 43 is the 32 leading colons plus the 11 characters of the record itself, which starts with a
    // colon of its own.
    QCOMPARE(r.size(), 43);
    QCOMPARE(r, QString(":::::::::::::::::::::::::::::::::00000001FF"));
    QVERIFY(!r.contains(u'\r') && !r.contains(u'\n'));
  }

  void onlyTheExactDataModeReplyMatches_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("matches");
    const QString e = ExpectedDataModeReply;
    QTest::newRow("exact") << e << true;
    QTest::newRow("one more") << e + "*" << false;
    QTest::newRow("one less") << e.chopped(1) << false;
    QTest::newRow("cut short") << e.left(20) << false;
    // This row differs from the exact reply only while the constant contains "Waiting" in this
    // spelling. If the constant is reworded, the replacement must follow, or the row holds the
    // exact reply and fails.
    QTest::newRow("other case") << QString(e).replace("Waiting", "waiting") << false;
    QTest::newRow("empty") << QString() << false;
  }
  void onlyTheExactDataModeReplyMatches() {
    QFETCH(QString, reply);
    QFETCH(bool, matches);
    QCOMPARE(IsExpectedDataModeReply(reply), matches);
  }

  void verdicts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("code");  // -1: none
    QTest::addColumn<QString>("description");
    QTest::newRow("success") << "...\r\nData written successfully.\r\n*" << int(VerdictKind::Success) << -1LL << "";
    // The code is read as hexadecimal: the text 20 gives 2 * 16 = 32, and the description is
    // looked up under 32.
    QTest::newRow("20 is hex") << "DATA WRITE FAILED 20\r\n*" << int(VerdictKind::WriteFailed) << 32LL
                               << "The CR And LF Are Not Located After The Checksum";
    QTest::newRow("2") << "x DATA WRITE FAILED 2 \r\n" << int(VerdictKind::WriteFailed) << 2LL << "Bad Checksum";
    QTest::newRow("3 unknown") << "DATA WRITE FAILED 3\r\n" << int(VerdictKind::WriteFailed) << 3LL
                               << "Unknown Error Code";
    // A failure whose code is 1A is still a write failure, but its Code stays empty. It is neither
    // read as 26 nor reported by an exception.
    QTest::newRow("1A has no code") << "DATA WRITE FAILED 1A\r\n" << int(VerdictKind::WriteFailed) << -1LL << "";
    QTest::newRow("first failure and its line end") << "DATA WRITE FAILED 6\r\nDATA WRITE FAILED 2\r\n"
                                                    << int(VerdictKind::WriteFailed) << 6LL
                                                    << "The Colon Could Not Be Located";
    // The success text with its prompt outranks a failure that stands earlier in the same text.
    QTest::newRow("both: success") << "DATA WRITE FAILED 2\r\nData written successfully.\r\n*"
                                   << int(VerdictKind::Success) << -1LL << "";
    // The success text alone is not enough: without the "*" prompt after it the verdict stays
    // Unknown.
    QTest::newRow("success without prompt") << "Data written successfully.\r\n" << int(VerdictKind::Unknown) << -1LL
                                            << "";
    QTest::newRow("lower case failure") << "data write failed 2\r\n" << int(VerdictKind::Unknown) << -1LL << "";
  }
  void verdicts() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(qint64, code);
    QFETCH(QString, description);
    const Verdict v = ReadVerdict(text);
    QCOMPARE(int(v.Kind), kind);
    QCOMPARE(v.Code.has_value(), code >= 0);
    // The table's -1 stands for an empty optional, which must not be dereferenced. The description
    // column is therefore not compared in those rows.
    if (code >= 0) {
      QCOMPARE(*v.Code, code);
      QCOMPARE(ErrorCodeDescription(*v.Code), description);
    }
  }

  void unreadableCodesFailTheTick_data() {
    QTest::addColumn<QString>("text");
    // A code counts only once its line end has arrived. Until then ReadVerdict throws, and does
    // not return the 20 it could already see.
    QTest::newRow("no line end") << "DATA WRITE FAILED 20";
    QTest::newRow("signed") << "DATA WRITE FAILED -5\r\n";
    QTest::newRow("fraction") << "DATA WRITE FAILED 1.5\r\n";
  }
  void unreadableCodesFailTheTick() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(VerdictError, ReadVerdict(text));
  }

  void theBoxTexts() {
    Verdict v;
    v.Kind = VerdictKind::WriteFailed;
    v.Code = 32;
    // The message prints the code in decimal, so what arrived as 20 is shown as 32. The comparison
    // covers every character, including the double blanks between sentences.
    QCOMPARE(WriteFailedMessage(v),
             QString("There was an error while downloading the FGPA software.  The \"DATA WRITE FAILED\" string was "
                     "received along with error code: 32 - \"The CR And LF Are Not Located After The Checksum\".  "
                     "Please check the debug log for details."));
    v.Code.reset();
    QCOMPARE(WriteFailedMessage(v), QString("There was an error while downloading the FGPA software.  The \"DATA WRITE "
                                            "FAILED\" string was received.  Please check the debug log for details."));
  }

  void linesAreTakenAtCrLfAndTheRestStays() {
    // The buffer is taken by reference so that the caller sees what TakeLine leaves behind. The
    // loop ends on an empty optional, not on an empty line, which is a valid result.
    const auto all = [](QString& r) {
      QStringList out;
      while (const auto l = TakeLine(r)) out << *l;
      return out;
    };
    QString r = "one\r\ntwo\r\n\r\nthr";
    QCOMPARE(all(r), QStringList({"one", "two", ""}));
    QCOMPARE(r, QString("thr"));
    // A CR at the end of a chunk is not yet a line end. The text "three\r" waits in the buffer
    // until the LF comes with the next chunk, and a lone LF, as after "four", ends nothing.
    r += "ee\r";
    QCOMPARE(all(r), QStringList());
    r += "\nfour\n";
    QCOMPARE(all(r), QStringList({"three"}));
    QCOMPARE(r, QString("four\n"));
  }

  void theLineStatusRoundsHalvesToEven() {
    QCOMPARE(LineStatus("Erasing", 5, 12), QString("Erasing, 42%"));
    // This is the row that tells the rounding rules apart: rounding halves up would give 13.
    QCOMPARE(LineStatus("x", 1, 8), QString("x, 12%"));   // 12.5
    QCOMPARE(LineStatus("x", 3, 8), QString("x, 38%"));   // 37.5
    // The order of arithmetic matters here: 23 * 100 / 40 is exactly 57.5, while 23 / 40 * 100 in
    // double precision falls just below it and would round to 57.
    QCOMPARE(LineStatus("x", 23, 40), QString("x, 58%"));  // 57.5
  }
};

QTEST_GUILESS_MAIN(tst_modArvelleFpga)
#include "tst_modArvelleFpga.moc"
