// The control commands' table and the value entries' rules: wire forms
// (six digits at least, longer values with all their digits), rounding
// halves to even, steps, the floor at 0, and entries beyond a 32-bit whole
// number.
#include "arvelle/modArvelleCommands.h"

#include <QtTest>

using namespace modArvelleCommands;

// Works on the plain functions and tables alone, without a station, a window or a channel, so a
// failure here points to the rules themselves and not to their wiring.
class tst_modArvelleCommands : public QObject {
  Q_OBJECT

 private slots:
  void valueCommands_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("command");  // empty: refused
    QTest::newRow("setpoint 150") << "P" << qint64(150) << "P000150";
    QTest::newRow("zero") << "P" << qint64(0) << "P000000";
    QTest::newRow("low time 2") << "X" << qint64(2) << "X000002";
    QTest::newRow("six digits") << "Q" << qint64(999999) << "Q999999";
    QTest::newRow("seven digits") << "P" << qint64(1234567) << "P1234567";
    // 2147483647 is the largest signed 32-bit value, and it is written out with all ten digits.
    QTest::newRow("ten digits") << "X" << qint64(2147483647) << "X2147483647";
    QTest::newRow("negative refused") << "P" << qint64(-1) << "";
  }
  void valueCommands() {
    QFETCH(QString, letter);
    QFETCH(qint64, value);
    QFETCH(QString, command);
    // A refusal comes back as an empty optional. `value_or` turns it into an empty string, so the
    // refused row can share the same comparison.
    const auto c = ValueCommand(letter.at(0), value);
    QCOMPARE(c.value_or(QString()), command);
  }

  // `numeric` and `inRange` are separate results because they lead to different outcomes: a text
  // that is no number is answered with a box, while a number that is too large is dropped
  // silently.
  void entries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "150" << 0 << true << true << "150";
    QTest::newRow("fast down floors at 0") << "40" << -100 << true << true << "0";
    QTest::newRow("slow up") << "40" << 10 << true << true << "50";
    // A half goes to the even neighbour: 2.5 gives 2 and 12.5 gives 12, but 13.5 gives 14.
    // Ordinary rounding up would change the first two.
    QTest::newRow("2.5 to even") << "2.5" << 0 << true << true << "2";
    QTest::newRow("12.5 to even") << "12.5" << 0 << true << true << "12";
    QTest::newRow("13.5 to even") << "13.5" << 0 << true << true << "14";
    QTest::newRow("7.6 up") << "7.6" << 0 << true << true << "8";
    QTest::newRow("negative to 0") << "-5" << 0 << true << true << "0";
    QTest::newRow("-20") << "-20" << 0 << true << true << "0";
    QTest::newRow("six digits") << "999999" << 0 << true << true << "999999";
    // The step is added before the text is made, and the result may grow past six digits: 999990 +
    // 100 = 1000090.
    QTest::newRow("stepped past six digits") << "999990" << 100 << true << true << "1000090";
    QTest::newRow("seven digits") << "1234567" << 0 << true << true << "1234567";
    // The number is readable but beyond 32 bits, so `Numeric` stays true, `InRange` is false and
    // there is no text to show.
    QTest::newRow("beyond 32 bits") << "1e12" << 0 << true << false << "";
    QTest::newRow("letters") << "abc" << 0 << false << false << "";
    QTest::newRow("empty") << "" << 0 << false << false << "";
  }
  void entries() {
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(bool, numeric);
    QFETCH(bool, inRange);
    QFETCH(QString, shown);
    const Normalised n = NormaliseEntry(text, step);
    QCOMPARE(n.Numeric, numeric);
    QCOMPARE(n.InRange, inRange);
    QCOMPARE(n.Text, shown);
  }

  void theTableHoldsTheirTexts() {
    QCOMPARE(Switches().size(), 13);
    // Joining the letters in table order checks both that each command is there and that the rows
    // keep their order.
    QString letters;
    for (const SwitchRow& r : Switches()) letters += r.Letter;
    QCOMPARE(letters, QString("EINFAVGOUYCJS"));
    // The lookup returns a pointer, so it is checked before the row's fields are read.
    const SwitchRow* off = SwitchByLetter(u'F');
    QVERIFY(off);
    QCOMPARE(off->Button, QString("cmdControlRfOff"));
    QCOMPARE(off->MenuCaption, QString("RF O&ff"));
    QCOMPARE(off->Shortcut, QString("Ctrl+F"));
    QCOMPARE(off->FailureTitle, QString("Error Sending RF Off Command - "));
    QCOMPARE(off->FailureText,
             QString("There was an error sending the RF off command.  Please check the debug log for details."));
    QCOMPARE(SwitchByLetter(u'O')->MenuName, QString("mnuControlOpenLoop"));
    // This text has an extra sentence about units without pulsing, so it cannot be built from the
    // wording of the RF off row.
    QCOMPARE(SwitchByLetter(u'U')->FailureText,
             QString("There was an error sending the pulsing enable command.  The unit may not support pulsing.  "
                     "Please check the debug log for details."));
    QCOMPARE(SwitchByLetter(u'J')->FailureTitle, QString("Error Sending CEX Disable Command - "));
    QCOMPARE(SwitchByLetter(u'E')->FailureTitle, QString("Error Sending RS232 Interface Enable Command - "));
    const EntryRow& sp = EntryInfo(Entry::Setpoint);
    QCOMPARE(sp.InvalidTitle, QString("Invalid Setpoint - "));
    QCOMPARE(sp.NotNumericText, QString("The setpoint is not numeric.  Please enter a new setpoint and try again."));
    QCOMPARE(sp.FailureTitle, QString("Error Sending Setpoint Command - "));
    const EntryRow& high = EntryInfo(Entry::PulseHighTime);
    QCOMPARE(high.Letter, QChar(u'Q'));
    QCOMPARE(high.InvalidTitle, QString("Invalid Pulsing High Time - "));
    QCOMPARE(high.FailureText, QString("There was an error sending the pulsing high time command.  Please check the "
                                       "debug log for details."));
    QCOMPARE(EntryInfo(Entry::PulseLowTime).NotNumericText,
             QString("The pulsing low time is not numeric.  Please enter a new pulsing low time and try again."));
  }

  // Only the letter changes case; the digits of a value command pass through as they are, so
  // "Q000000" becomes "q000000".
  void popupCommands() {
    QCOMPARE(PopupCommand("Q000000"), QString("q000000"));
    QCOMPARE(PopupCommand("N"), QString("n"));
  }
};

// No widgets are used here, so a core application without a GUI is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(tst_modArvelleCommands)
#include "tst_modArvelleCommands.moc"
