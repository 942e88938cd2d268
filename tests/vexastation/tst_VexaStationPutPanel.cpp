// The control panel and the put-command panel of the station, connected to
// a fake unit on the test clock: what each send puts on the wire, what the
// last-sent list keeps, the boxes, the flash, the colour feedback, the
// step buttons' auto-repeat and Auto Enable.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "framectl/Panelry.h"
#include "protocols/clsVexaCommandTable.h"
#include "tests/support/HeldOpenBoxes.h"
#include "tests/support/RealHold.h"
#include "tests/vexastation/ConnectedStationRig.h"
#include "tests/vexastation/VexaStationFixture.h"
#include "tests/vexastation/core/FakeVexaUnit.h"
#include "vexastation/core/clsVexaConnection.h"

namespace {

// Describes one put command of the fake unit. The tables below show how the numbers are used: type
// 1 takes booleans, 2 unsigned integers, 3 signed integers, 4 Singles and 5 strings. Width is the
// byte count of a single value, except that 5 marks a multi-word command, and only then does words
// matter. The two trailing members stay empty.
FakeVexaUnit::Item Put(const char* d, quint8 type, quint8 width, quint8 words = 0) {
  return FakeVexaUnit::Item{d, type, width, words, {}, {}};
}

// Everything one test needs. Members are destroyed in reverse order, so the station goes before
// the unit, the channel and the clock it was using; keep that order when adding a member. The
// station's unload also saves the last-sent list, so a test that checks the saved file has to let
// its Rig go out of scope first.
struct Rig {
  clsTestClock clock;
  FakeChannel ch;
  FakeVexaUnit unit;
  VexaStationFixture f{false};
  QTimer pump;
  QTemporaryDir system;
  clsScriptedDialogService boxes;

  explicit Rig(bool withInterfaceEnable = true) {
    // A command's place in this list is its put index on the wire, counted from 0: Setpoint is 3,
    // Offset 5, Name 9, Zero 10. The expected lines in the tests use these numbers, so a new entry
    // belongs at the end, or every later index has to change with it.
    unit.puts = {Put("Setup Get List", 2, 4),    Put("Ifc Enable", 1, 1),      Put("Gen On|Off", 1, 1),
                 Put("Setpoint", 4, 4),          Put("Frequency", 2, 4),       Put("Offset", 3, 4),
                 Put("Pulse Times", 2, 5, 3),    Put("Gains", 4, 5, 8),        Put("Flags", 1, 5, 2),
                 Put("Name", 5, 5, 4),           Put("Zero", 0, 0),            Put("Nine", 2, 5, 9),
                 Put("Download Image", 2, 4)};
    if (!withInterfaceEnable) unit.Without("Ifc Enable");
    unit.Attach(ch);
    // Only three commands get an information entry, which gives tests both cases: Setpoint steps
    // by 0.1 from 0 with no upper limit, Offset steps by 1 within -5 to 5, and Frequency has no
    // entry and therefore no step buttons.
    QFile info(system.filePath(QStringLiteral("VexaPutCommandInfo.csv")));
    info.open(QIODevice::WriteOnly);
    info.write("Description,Step,Reserved,Min,Max,Units\r\n"
               "Setpoint,0.1,,0,,W\r\n"
               "Offset,1,,-5,5,\r\n"
               "Pulse Times,2,,,,us\r\n");
    // Closing flushes the buffered text to disk, so the panel reads a complete file when it is
    // pointed at this folder.
    info.close();
    // A zero interval makes the timer fire whenever the event loop turns, and each firing moves
    // the test clock by 1 ms. Test time thus passes only while events are processed; with the pump
    // stopped it moves only through explicit Advance calls, which is what the timing tests rely
    // on.
    pump.setInterval(0);
    QObject::connect(&pump, &QTimer::timeout, [this] { clock.Advance(1); });
  }
  frmVexaWorkStation& S() { return *f.Station; }
  // Turns the event loop until the condition holds. The bound counts passes, not real time, so a
  // slow machine does not change the outcome. The condition is tested before each pass and once
  // more after the last, so a result produced by the final pass still counts.
  static bool Until(const std::function<bool()>& done, int passes = 200000) {
    for (int i = 0; i < passes; ++i) {
      if (done()) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return done();
  }
  // Brings the station to the connected state. The folder is set after Load and before the
  // connection starts, so the information file is in place when the unit's commands arrive. The
  // pump has to run by then, because waits on the test clock would otherwise not end and Until
  // would give up and return false.
  bool Connect() {
    S().AsWorkStation().Load();
    S().PutPanel().SystemFolder = system.path();
    S().AsWorkStation().setIOChannelObj(&ch);
    pump.start();
    S().AsWorkStation().Connect(nullptr);
    return Until([&] { return S().ConnectState() == clsVexaConnection::csConnected; });
  }
  // Selects a command by its exact name, as a user's click on the list would. A failed QVERIFY2
  // returns from this helper only: the test is marked as failed but its next line still runs. A
  // filter that hides the command makes the search fail too.
  void Select(const QString& d) {
    const auto found = S().PutPanel().lstPutList->findItems(d, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(d));
    S().PutPanel().lstPutList->setCurrentItem(found.first());
  }
  // The put lines the unit received from the given count on.
  QStringList PutsSince(int from) const {
    // The start is a transcript size noted before the action under test, so puts from connecting
    // or from earlier steps don't count.
    QStringList out;
    for (int i = from; i < unit.transcript.size(); ++i)
      // The read-back loop's own list programming is not the panel's.
      if (unit.transcript.at(i).startsWith(QLatin1String("PUT ")) &&
          !unit.transcript.at(i).contains(QLatin1String(" Setup Get List ")))
        out << unit.transcript.at(i);
    return out;
  }
  // Waits for more than the line on the wire: the panel must also have stopped awaiting its
  // answer. Box colours are set when the answer is handled, so a test that looked as soon as the
  // line arrived could look too early.
  bool WaitPut(int from) {
    return Until([&] { return !PutsSince(from).isEmpty() && S().objVexaHost() && PanelIdle(); });
  }
  // A negative index means that the panel awaits no answer.
  bool PanelIdle() { return S().PutPanel().PanelPutIndex() < 0; }
  QString Log() const { return f.Log->GetErrorLog(); }
};

// Builds a transcript line as the unit records it. The hex is the data in wire order, lowest byte
// first. Empty data leaves a trailing blank, as in "PUT 10 Zero ", and the comparison needs it.
QString PutLine(int index, const char* d, const char* hex) {
  return QStringLiteral("PUT %1 %2 %3").arg(index).arg(QLatin1String(d), QLatin1String(hex));
}

// Reads the background from the palette, so it works for hidden boxes and for a window that was
// never shown.
QColor Base(QWidget* w) { return w->palette().color(QPalette::Base); }

}  // namespace

// Each test builds its own station, and what outlives a station is kept in the settings section
// and the last-sent file. Tests that need a prepared setting or file write it in their body, after
// init has cleared both and before the station is built.
class tst_VexaStationPutPanel : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this before every test function and again before every data row. Without it, a
  // value sent in one row would be loaded by the next station, and the checks that nothing was
  // recorded would fail.
  void init() {
    VexaStationFixture::ClearSection();
    QFile::remove(modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv")));
    // A leftover of either name would push the next refused file on to a later name and break the
    // names expected in oversizedLastSentFileOutlivesTheSave.
    for (const char* kept : {"PutCommandLastSent-too-large.csv", "PutCommandLastSent-too-large-2.csv"})
      QFile::remove(modMain::DataFilePath(QLatin1String(kept)));
  }

  void listAfterTheUpload() {
    Rig r;
    QVERIFY2(r.Connect(), qPrintable(r.Log()));
    QStringList listed;
    for (int i = 0; i < r.S().PutPanel().lstPutList->count(); ++i)
      listed << r.S().PutPanel().lstPutList->item(i)->text();
    // The unit offers thirteen commands and eleven are listed, in the unit's order: Setup Get List
    // and Download Image are held back from the user.
    QCOMPARE(listed, (QStringList{"Ifc Enable", "Gen On|Off", "Setpoint", "Frequency", "Offset", "Pulse Times",
                                  "Gains", "Flags", "Name", "Zero", "Nine"}));
    // The filter ignores case, so FREQ finds Frequency. One remaining match is not selected by
    // itself, and Send stays disabled until something is.
    r.S().PutPanel().txtFilter->setText(QStringLiteral("FREQ"));
    QCOMPARE(r.S().PutPanel().lstPutList->count(), 1);
    QVERIFY(!r.S().PutPanel().cmdSend->isEnabled());
  }

  // One row per kind of value. A row names either the put line expected on the wire or the box
  // expected instead; no row has both.
  void sends_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("put");  // empty: nothing reaches the unit
    QTest::addColumn<QString>("box");  // the box shown, empty for none
    // 12.5 as a Single is 0x41480000, which goes out lowest byte first as 00004841.
    QTest::newRow("float") << "Setpoint" << QStringList{"12.5"} << PutLine(3, "Setpoint", "00004841") << QString();
    // Halves round to the even neighbour: 2.5 becomes 2 and, in the next row, 3.5 becomes 4.
    // Rounding halves away from zero would send 3 here, so the two rows together pin the rule.
    QTest::newRow("halves even") << "Offset" << QStringList{"2.5"} << PutLine(5, "Offset", "02000000") << QString();
    QTest::newRow("halves even up") << "Offset" << QStringList{"3.5"} << PutLine(5, "Offset", "04000000") << QString();
    // -2.5 rounds to -2, which is 0xfffffffe in two's complement.
    QTest::newRow("negative half") << "Offset" << QStringList{"-2.5"} << PutLine(5, "Offset", "feffffff") << QString();
    // The largest signed 32-bit value is 2147483647, so this is one too many for Offset. The next
    // row sends the same number to Frequency, which is unsigned and takes it as 0x80000000.
    QTest::newRow("signed 2^31") << "Offset" << QStringList{"2147483648"} << QString() << "Send Command Error - Tessaline";
    QTest::newRow("unsigned 2^31") << "Frequency" << QStringList{"2147483648"} << PutLine(4, "Frequency", "00000080")
                                   << QString();
    // One past 4294967295, the largest unsigned 32-bit value. It has to be refused, not wrapped to
    // 0.
    QTest::newRow("unsigned 2^32") << "Frequency" << QStringList{"4294967296"} << QString()
                                   << "Send Command Error - Tessaline";
    // Text that is no number gets a box title of its own, distinct from the one for a number that
    // does not fit.
    QTest::newRow("abc") << "Offset" << QStringList{"abc"} << QString() << "Send Command Value Non-Numeric - Tessaline";
    // Each row of the panel becomes one 4-byte word, and the words follow each other in row order.
    QTest::newRow("multi 3") << "Pulse Times" << QStringList{"1", "2", "3"}
                             << PutLine(6, "Pulse Times", "010000000200000003000000") << QString();
    // One bad row stops the whole command; the valid rows around it are not sent.
    QTest::newRow("multi non-numeric row") << "Pulse Times" << QStringList{"1", "x", "3"} << QString()
                                           << "Send Command Value Non-Numeric - Tessaline";
    // True is a5 and False is 5a. In a multi-word command each takes a full 4-byte word, with the
    // value in the lowest byte.
    QTest::newRow("boolean multi") << "Flags" << QStringList{"True", "False"}
                                   << PutLine(8, "Flags", "a50000005a000000") << QString();
    // A comma is ordinary text here and does not split the string. The rest of the field is filled
    // with zero bytes.
    QTest::newRow("string") << "Name" << QStringList{"a,b"} << PutLine(9, "Name", "612c620000000000000000000000000000000000000000000000000000000000")
                            << QString();
    // The panel has eight rows, so a command of nine words can't be filled in. It is refused even
    // with all eight rows holding valid numbers.
    QTest::newRow("nine words") << "Nine" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << QString()
                                << "Send Command Error - Tessaline";
  }
  // Fills the editors as a user would, sends, and checks three results together: the wire, the
  // last-sent list and the boxes.
  void sends() {
    QFETCH(QString, command);
    QFETCH(QStringList, values);
    QFETCH(QString, put);
    QFETCH(QString, box);
    Rig r;
    QVERIFY2(r.Connect(), qPrintable(r.Log()));
    r.Select(command);
    frmVexaWorkStation& s = r.S();
    for (int i = 0; i < values.size(); ++i) {
      // Boolean commands show combo boxes and the others text boxes, so the visible one of each
      // row gets the value. isVisibleTo is needed because the window is not shown here: isVisible
      // would be false for both editors.
      if (s.PutPanel().cboControl.at(i)->isVisibleTo(s.AsWorkStation().Window()))
        s.PutPanel().cboControl.at(i)->setCurrentText(values.at(i));
      else
        s.PutPanel().txtControl.at(i)->setText(values.at(i));
    }
    const int from = int(r.unit.transcript.size());
    s.PutPanel().cmdSend_Click();
    // Comparing the whole list, not just its first line, also catches a command that was sent
    // twice.
    if (!put.isEmpty()) {
      QVERIFY(r.WaitPut(from));
      QCOMPARE(r.PutsSince(from), QStringList{put});
      QVERIFY(s.PutPanel().PutCommands.FindLastSent(command));
    } else {
      // Nothing was queued and nothing recorded.
      QCOMPARE(s.objVexaHost() ? s.PutPanel().PanelPutIndex() : -1, -1);
      // A refused value must not be recorded, or it would pre-fill the editor the next time the
      // command is selected.
      QVERIFY(!s.PutPanel().PutCommands.FindLastSent(command));
    }
    if (box.isEmpty()) {
      QVERIFY(r.boxes.boxes.isEmpty());
    } else {
      // The scripted service notes each box and returns, so a box does not block the test, and a
      // second one for the same error would be counted.
      QCOMPARE(r.boxes.boxes.size(), 1);
      QCOMPARE(r.boxes.boxes.first().title, box);
    }
  }

  // A command of width 0 takes no value: no editor is shown and the put goes out without data. It
  // is still sent, but there is nothing to remember for it.
  void reservedSendsAndRecordsNothing() {
    Rig r;
    QVERIFY(r.Connect());
    r.Select(QStringLiteral("Zero"));
    for (int i = 0; i < 8; ++i) QVERIFY(!r.S().PutPanel().txtControl.at(i)->isVisibleTo(r.S().AsWorkStation().Window()));
    const int from = int(r.unit.transcript.size());
    r.S().PutPanel().cmdSend_Click();
    QVERIFY(r.WaitPut(from));
    QCOMPARE(r.PutsSince(from), QStringList{PutLine(10, "Zero", "")});
    QVERIFY(!r.S().PutPanel().PutCommands.FindLastSent(QStringLiteral("Zero")));
  }

  // One long session in which later parts build on earlier ones. The Setpoint sent near the start
  // is the value pre-filled at the end, and the box count of 1 relies on the steps before it
  // having shown none.
  void stepsAndEditors() {
    Rig r;
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    QWidget* w = s.AsWorkStation().Window();
    // No information entry: no step buttons, boxes as wide as the combo box.
    r.Select(QStringLiteral("Frequency"));
    QVERIFY(!s.PutPanel().cmdControlUp.at(0)->isVisibleTo(w));
    QCOMPARE(s.PutPanel().txtControl.at(0)->width(), s.PutPanel().cboControl.at(0)->width());
    // 1000 + 0.1 on a Single: the exact stepped number is sent and shown.
    r.Select(QStringLiteral("Setpoint"));
    QVERIFY(s.PutPanel().cmdControlUp.at(0)->isVisibleTo(w));
    QCOMPARE(s.PutPanel().cmdControlUp.at(0)->toolTip(), QStringLiteral("Increment Setpoint by 0.1 in W"));
    // The nearest Single to 1000.1 is about 1000.09998, or 0x447a0666. The wire carries those
    // bytes, while the box has to show the short decimal form and not the longer expansion.
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("1000"));
    int from = int(r.unit.transcript.size());
    s.PutPanel().cmdControlUp.at(0)->click();
    QVERIFY(r.WaitPut(from));
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("1000.1"));
    QCOMPARE(r.PutsSince(from), QStringList{PutLine(3, "Setpoint", "66067a44")});
    // Stepping at Max resends Max.
    r.Select(QStringLiteral("Offset"));
    // A step of 1 from 5 would give 6, past Offset's Max, so the value is held at 5. The put still
    // goes out, which lets a user repeat the limit value with the button.
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("5"));
    from = int(r.unit.transcript.size());
    s.PutPanel().cmdControlUp.at(0)->click();
    QVERIFY(r.WaitPut(from));
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("5"));
    QCOMPARE(r.PutsSince(from), QStringList{PutLine(5, "Offset", "05000000")});
    // A non-numeric box: the step's own box, nothing sent.
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("abc"));
    from = int(r.unit.transcript.size());
    s.PutPanel().cmdControlDown.at(0)->click();
    // No wait is needed: click() runs the handler before it returns, so the box has already been
    // noted.
    QCOMPARE(r.boxes.boxes.size(), 1);
    QCOMPARE(r.boxes.boxes.first().title, QStringLiteral("Invalid Offset - Tessaline"));
    QCOMPARE(r.boxes.boxes.first().text,
             QStringLiteral("The Offset is not numeric.  Please enter a new Offset try again."));
    // The rejected text is left selected, so typing replaces it.
    QCOMPARE(s.PutPanel().txtControl.at(0)->selectedText(), QStringLiteral("abc"));
    QVERIFY(r.PutsSince(from).isEmpty());

    // Pre-fill: a 3-word Multi after an 8-word one shows rows 0-2 with labels.
    r.Select(QStringLiteral("Gains"));
    // Gains first brings up all eight rows, so the next selection has rows to hide. Starting from
    // a shorter command could pass without hiding anything.
    for (int i = 0; i < 8; ++i) QVERIFY(s.PutPanel().txtControl.at(i)->isVisibleTo(w));
    r.Select(QStringLiteral("Pulse Times"));
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(s.PutPanel().txtControl.at(i)->isVisibleTo(w), i < 3);
      QCOMPARE(s.PutPanel().lblControl.at(i)->isVisibleTo(w), i < 3);
      QVERIFY(!s.PutPanel().cboControl.at(i)->isVisibleTo(w));
    }
    // Pulse Times was never sent, so its first row is empty: text left from an earlier command
    // must not look like a value for this one.
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QString());
    // No last-sent entry leaves the True/False boxes as they were.
    s.PutPanel().cboControl.at(0)->setCurrentText(QStringLiteral("True"));
    r.Select(QStringLiteral("Flags"));
    QCOMPARE(s.PutPanel().cboControl.at(0)->currentText(), QStringLiteral("True"));
    QVERIFY(!s.PutPanel().cboControl.at(0)->isEditable());
    // A value sent pre-fills its editor, a Single in its exact form.
    r.Select(QStringLiteral("Setpoint"));
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("1000.1"));
  }

  // Drives the repeat by hand. From -5, one step at 400 ms, three more by 1600 ms and two more by
  // 1900 ms make six steps and end at 1. That is below Offset's Max of 5, so the limit can't hide
  // a surplus tick.
  void autoRepeatOnTheTestClock() {
    Rig r;
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    // With the pump stopped, time moves only in the exact amounts below; a stray millisecond would
    // spoil the check at 399.
    r.pump.stop();
    r.Select(QStringLiteral("Offset"));
    // Replaces the system's double-click time with a fixed one, so the result does not depend on
    // the user's desktop settings.
    s.PutPanel().DoubleClickTime = [] { return 400; };
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("-5"));
    QPushButton* up = s.PutPanel().cmdControlUp.at(0);
    // The right button does nothing.
    s.PutPanel().StartButtonScroll(2, up);
    r.clock.Advance(2000);
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("-5"));
    // Starting the scroll does not step at once: the first step comes after one full interval,
    // hence the checks on both sides of 400 ms.
    s.PutPanel().StartButtonScroll(1, up);
    r.clock.Advance(399);
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("-5"));
    r.clock.Advance(1);
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("-4"));
    r.clock.Advance(400 * 3);  // ticks 2 to 4 at the double-click time
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("-1"));
    r.clock.Advance(150 * 2);  // then every 150 ms
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("1"));
    s.PutPanel().StopButtonScroll();
    // Long enough for six further ticks at the fast rate, had the timer kept running.
    r.clock.Advance(1000);
    QCOMPARE(s.PutPanel().txtControl.at(0)->text(), QStringLiteral("1"));
  }

  // A step that shows a box ends the repeat: the mouse-up lands on the box.
  void aBoxStopsTheHeldStepButton_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QString>("title");
    QTest::newRow("not numeric") << QStringLiteral("abc") << true << QStringLiteral("Invalid Offset - Tessaline");
    // The text is a valid number here, so the step gets as far as the send, and the closed port
    // makes that fail. The two rows thus reach a box by different routes.
    QTest::newRow("put refused") << QStringLiteral("1") << false << QStringLiteral("Send Command Error - Tessaline");
  }
  // Presses a step button without releasing it and lets a box come up. The repeat has to end by
  // itself, since no release reaches the button; otherwise every further tick would add a box or a
  // put.
  void aBoxStopsTheHeldStepButton() {
    QFETCH(QString, text);
    QFETCH(bool, portOpen);
    QFETCH(QString, title);
    Rig r;
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    r.pump.stop();
    r.Select(QStringLiteral("Offset"));
    s.PutPanel().DoubleClickTime = [] { return 400; };
    s.PutPanel().txtControl.at(0)->setText(text);
    r.ch.setPortOpen(portOpen);
    const int from = int(r.unit.transcript.size());
    // Each box stays up for about ten ticks of the fast rate.
    clsHeldOpenBoxes boxes(r.clock, 1500);
    QPushButton* up = s.PutPanel().cmdControlUp.at(0);
    // A press with no matching release keeps the button held for the rest of the test.
    QTest::mousePress(up, Qt::LeftButton);
    // The first tick comes after the double-click time and shows the one expected box.
    r.clock.Advance(400);
    QCOMPARE(boxes.boxes.size(), 1);
    // Outlasts the 1500 ms for which the box stays up. A second box would show that the repeat
    // went on, either under the first box or after it closed.
    r.clock.Advance(3000);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, title);
    QVERIFY(!s.PutPanel().tmrButtonScroll->Enabled());
    QVERIFY2(r.PutsSince(from).filter(QStringLiteral(" Offset ")).isEmpty(), qPrintable(r.PutsSince(from).join('|')));
  }

  // A box from elsewhere that comes up while a step button is held for
  // real (the xvfb run) ends the repeat: the mouse-up goes to the box's side.
  void aBoxFromElsewhereEndsARealHold() {
    SKIP_UNLESS_REAL_HOLD();
    Rig r;
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    r.Select(QStringLiteral("Setpoint"));
    s.PutPanel().DoubleClickTime = [] { return 400; };
    QLineEdit* box = s.PutPanel().txtControl.at(0);
    // Set before the counter is connected, so this change is not taken for a step. Setpoint has no
    // Max, so each later step changes the text and is counted.
    box->setText(QStringLiteral("100"));
    int steps = 0;
    QObject::connect(box, &QLineEdit::textChanged, box, [&] { ++steps; });
    QWidget* w = s.AsWorkStation().Window();
    w->move(0, 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The first condition waits for two steps, so the repeat is known to be running before the box
    // comes up. The other two read the timer and the step count live, as the hold goes on.
    const RealHoldResult held = HoldWhileABoxComesUp(
        s.PutPanel().cmdControlUp.at(0), [&] { return steps >= 2; },
        [&] { return !s.PutPanel().tmrButtonScroll->Enabled(); }, [&] { return steps; });
    QVERIFY_REAL_HOLD(held);
    QVERIFY(!s.PutPanel().tmrButtonScroll->Enabled());
  }

  // Return in an editor runs the same handler as the Send button, as the logged name shows. The
  // port is closed after connecting, so the station still has its command table and the put itself
  // is what fails.
  void enterWhileDisconnected() {
    Rig r;
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    r.Select(QStringLiteral("Offset"));
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("1"));
    r.ch.setPortOpen(false);
    QTest::keyClick(s.PutPanel().txtControl.at(0), Qt::Key_Return);
    QVERIFY(r.Log().contains(QStringLiteral("frmVexaWorkStation: cmdSend_Click - Bad Put Single")));
    QCOMPARE(r.boxes.boxes.size(), 1);
    QCOMPARE(r.boxes.boxes.first().title, QStringLiteral("Send Command Error - Tessaline"));
    QVERIFY(r.boxes.boxes.first().text.endsWith(QStringLiteral("\r\n\r\n0: ")));
    QVERIFY(!s.PutPanel().PutCommands.FindLastSent(QStringLiteral("Offset")));
    // The control panel's refusals are only logged, each under its handler.
    s.PutPanel().cmdControlInterfaceEnable_Click();
    s.PutPanel().cmdControlInterfaceDisable_Click();
    s.PutPanel().cmdControlRfOn_Click();
    s.PutPanel().cmdControlRfOff_Click();
    for (const char* h : {"cmdControlInterfaceEnable_Click", "cmdControlIntefaceDisable_Click", "cmdControlRfOn_Click",
                          "cmdControlRfOff_Click"})
      QVERIFY2(r.Log().contains(QStringLiteral("frmVexaWorkStation: %1 - Bad Put Single").arg(QLatin1String(h))), h);
    QCOMPARE(r.boxes.boxes.size(), 1);
  }

  // A unit may lack Ifc Enable. Everything that depends on that command is then switched off,
  // while the RF buttons keep working with their own put.
  void withoutIfcEnableTheRfPairWorks() {
    Rig r(false);
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    // WA_ForceDisabled is set when a widget itself is disabled. isEnabled would also be false
    // because of a disabled parent, and so would not show that each control was switched off on
    // its own.
    for (QWidget* x : std::initializer_list<QWidget*>{
             s.PutPanel().cmdControlInterfaceEnable, s.PutPanel().cmdControlInterfaceDisable,
             s.PutPanel().chkAutoInterfaceEnable, s.PutPanel().fmeInterfaceEnable})
      QVERIFY(x->testAttribute(Qt::WA_ForceDisabled));
    QVERIFY(!s.Controls().mnuControl.at(0)->isEnabled());
    QVERIFY(!s.Controls().mnuControlAutoInterfaceEnable->isEnabled());
    QVERIFY(s.PutPanel().cmdControlRfOn->isEnabled());
    const int from = int(r.unit.transcript.size());
    s.PutPanel().cmdControlRfOn->click();
    // Waits for the first put before the second click, so the order on the wire is certain.
    QVERIFY(r.Until([&] { return r.PutsSince(from).size() == 1; }));
    s.PutPanel().cmdControlRfOff->click();
    QVERIFY(r.Until([&] { return r.PutsSince(from).size() == 2; }));
    // Taking one of the thirteen commands out leaves twelve and moves Gen On|Off from index 2 to
    // 1. The expected lines follow whichever table the unit really has.
    const int gen = r.unit.puts.size() == 12 ? 1 : 2;
    QCOMPARE(r.PutsSince(from), (QStringList{PutLine(gen, "Gen On|Off", "a5"), PutLine(gen, "Gen On|Off", "5a")}));
  }

  // Covers two separate signals: the flashing label that warns of a missing control, and the box
  // colours that report the answer to a panel send. Both are timed, so the pump is stopped
  // wherever exact milliseconds matter.
  void flashAndFeedback() {
    // Without the automatic enable after the lists load, the two presses
    // below are the only puts.
    modSettings::SaveSetting(modVexaStationSettings::Section, QStringLiteral("AutoInterfaceEnable"), QStringLiteral("0"));
    Rig r;
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    QLabel* l = s.Controls().lblStatusInterfaceHasControl;
    r.pump.stop();
    // Enable without control: sent, nothing flashes.
    int from = int(r.unit.transcript.size());
    s.PutPanel().cmdControlInterfaceEnable->click();
    QVERIFY(!s.PutPanel().tmrFlashHasControl->Enabled());
    // RF On without control flashes: yellow bold, white, ... for 5000 ms.
    s.PutPanel().cmdControlRfOn->click();
    QList<bool> yellow;
    // Each 350 ms step is one change of the label, starting with yellow.
    for (int i = 0; i < 4; ++i) {
      r.clock.Advance(350);
      // The colour number holds red in its lowest byte, so 0x0000FFFF is full red plus full green,
      // which is yellow.
      yellow << (l->property("ForeColor").toUInt() == 0x0000FFFF && l->font().bold());
    }
    QCOMPARE(yellow, (QList<bool>{true, false, true, false}));
    // 1400 ms have already passed, so this goes well beyond the 5000 ms limit. The label must end
    // white and not bold, whichever half of the flash came last.
    r.clock.Advance(5000);
    QVERIFY(!s.PutPanel().tmrFlashHasControl->Enabled());
    QCOMPARE(l->property("ForeColor").toUInt(), 0x00FFFFFFu);
    QVERIFY(!l->font().bold());
    // Lets both puts reach the unit before the next count is taken; a late one would be mistaken
    // for the panel send below.
    r.pump.start();
    QVERIFY(r.Until([&] { return r.PutsSince(from).size() == 2; }));

    // A panel send with control colours all sixteen boxes, then 3000 ms later not.
    s.EngineSite().SetLampFillColor(VexaLamp::shpStatusInterfaceHasControl, 0x0000FF00);
    r.Select(QStringLiteral("Offset"));
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("1"));
    from = int(r.unit.transcript.size());
    s.PutPanel().cmdSend_Click();
    QVERIFY(r.WaitPut(from));
    const QColor green(0x82, 0xBC, 0x00);
    // All eight rows of both kinds are coloured, including hidden ones, so a row shown later would
    // carry the colour too.
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(Base(s.PutPanel().txtControl.at(i)), green);
      QCOMPARE(Base(s.PutPanel().cboControl.at(i)), green);
    }
    r.pump.stop();
    r.clock.Advance(3000);
    QVERIFY(Base(s.PutPanel().txtControl.at(3)) != green);
    // Without control: yellow; a selection change resets at once.
    r.pump.start();
    s.EngineSite().SetLampFillColor(VexaLamp::shpStatusInterfaceHasControl, 0x02885400);
    from = int(r.unit.transcript.size());
    s.PutPanel().cmdSend_Click();
    QVERIFY(r.WaitPut(from));
    QCOMPARE(Base(s.PutPanel().cboControl.at(7)), QColor(0xFF, 0xFF, 0x00));
    r.Select(QStringLiteral("Setpoint"));
    // No events are processed between the selection and this check, so the reset must come from
    // the selection itself and not from the 3000 ms timer.
    QVERIFY(Base(s.PutPanel().cboControl.at(7)) != QColor(0xFF, 0xFF, 0x00));
  }

  // Setpoint, then another put, then Setpoint again, all queued before the
  // first answer, the last one refused by the unit: no answer but the last
  // Setpoint's colours the boxes, and that refusal shows.
  void onlyTheLastSendsAnswerColours_data() {
    QTest::addColumn<QString>("between");
    QTest::newRow("another command from the panel") << "panel";
    // The hardest row: the Pyrance put has the same index as the panel's own sends, so the index
    // alone can't tell whose answer has come.
    QTest::newRow("a Pyrance put of the selected command") << "pyrance";
    QTest::newRow("a Pyrance put of another command") << "pyrance other";
  }
  // Three puts are queued while the clock stands still, then answered in order, and the box colour
  // is noted at each answer. Only the third may change it.
  void onlyTheLastSendsAnswerColours() {
    QFETCH(QString, between);
    modSettings::SaveSetting(modVexaStationSettings::Section, QStringLiteral("AutoInterfaceEnable"), QStringLiteral("0"));
    ConnectedStationRig<> c({"Setup Get List", "Ifc Enable", "Setpoint", "Frequency"});
    QVERIFY(c.Connect());
    frmVexaWorkStation& s = c.r.S();
    clsVexaPutPanel& panel = s.PutPanel();
    s.EngineSite().SetLampFillColor(VexaLamp::shpStatusInterfaceHasControl, 0x0000FF00);
    // The unit refuses by data, not by command: Setpoint 404 and 450 are accepted and only 505 is
    // turned down.
    c.unit.refusedPutData.insert(modVexa::SingleToBytes(505.0f).toHex());
    const qint16 setpoint = s.CommandTable()->SearchPutTableForIndex(QStringLiteral("Setpoint"));
    const qint16 frequency = s.CommandTable()->SearchPutTableForIndex(QStringLiteral("Frequency"));
    struct Answer {
      qint16 index;
      bool success;
      QColor box;  // after the station took the answer
    };
    QList<Answer> answers;
    // Qt runs directly connected slots in the order they were connected. This one is added after
    // Connect, so the colour it reads is the one the station left. Puts with other indexes, such
    // as the read-back loop's, are passed over.
    QObject::connect(s.objVexaHost(), &clsVexaHost::PutSingleFinished, s.objVexaHost(), [&](bool ok, qint16 i) {
      if (i == setpoint || i == frequency) answers.append({i, ok, Base(panel.txtControl.at(0))});
    });
    // Selecting comes before the text, because a selection refills the editors and would wipe a
    // value entered earlier.
    auto send = [&](const char* d, const char* v) {
      panel.lstPutList->setCurrentItem(panel.lstPutList->findItems(QLatin1String(d), Qt::MatchExactly).value(0));
      panel.txtControl.at(0)->setText(QLatin1String(v));
      panel.cmdSend->click();
    };
    c.pump.stop();  // nothing is answered until all three are queued
    send("Setpoint", "404");
    // The colour before any answer; the first two answers must leave it as it is.
    const QColor rest = Base(panel.txtControl.at(0));
    // Puts something between the two Setpoint sends. The Pyrance station takes a value of the
    // command's own type: a Single for Setpoint, an integer for Frequency.
    if (between == QLatin1String("panel"))
      send("Frequency", "7");
    else
      c.r.P()->Put(between == QLatin1String("pyrance") ? setpoint : frequency,
                   between == QLatin1String("pyrance") ? Variant(450.0f) : Variant(qint32(7)), true);
    send("Setpoint", "505");
    // Shows that nothing was answered during queueing. Otherwise the first answer would have come
    // before the later sends, and the test would prove nothing.
    QVERIFY(answers.isEmpty());
    c.pump.start();
    QVERIFY(c.Until([&] { return answers.size() == 3; }));
    QCOMPARE(answers.at(0).index, setpoint);
    QCOMPARE(answers.at(0).box, rest);
    QCOMPARE(answers.at(1).box, rest);
    QCOMPARE(answers.at(2).index, setpoint);
    QVERIFY(!answers.at(2).success);
    // Yellow although the lamp says the station has control: green needs both control and
    // acceptance by the unit.
    QCOMPARE(answers.at(2).box, QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(Base(panel.cboControl.at(7)), QColor(0xFF, 0xFF, 0x00));
  }

  // The boxes show another command, or a value the host did not take,
  // by the time the answer to the earlier send comes: it colours nothing.
  void anAnswerToWhatTheBoxesNoLongerShowColoursNothing_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("another command selected") << "select";
    QTest::newRow("a Pyrance put of it the host refused") << "refused";
  }
  // Sends Setpoint 404, changes what the boxes show while the answer is outstanding, then lets the
  // answer come. A colour at that point would vouch for a value that is no longer on display.
  void anAnswerToWhatTheBoxesNoLongerShowColoursNothing() {
    QFETCH(QString, then);
    modSettings::SaveSetting(modVexaStationSettings::Section, QStringLiteral("AutoInterfaceEnable"), QStringLiteral("0"));
    ConnectedStationRig<> c({"Setup Get List", "Ifc Enable", "Setpoint", "Frequency"});
    QVERIFY(c.Connect());
    frmVexaWorkStation& s = c.r.S();
    clsVexaPutPanel& panel = s.PutPanel();
    s.EngineSite().SetLampFillColor(VexaLamp::shpStatusInterfaceHasControl, 0x0000FF00);
    const qint16 setpoint = s.CommandTable()->SearchPutTableForIndex(QStringLiteral("Setpoint"));
    int answers = 0;
    // The comparison adds 1 for an answer to Setpoint and 0 for any other, so unrelated puts don't
    // end the wait below.
    QObject::connect(s.objVexaHost(), &clsVexaHost::PutSingleFinished, s.objVexaHost(),
                     [&](bool, qint16 i) { answers += i == setpoint; });
    c.pump.stop();
    panel.lstPutList->setCurrentItem(panel.lstPutList->findItems(QStringLiteral("Setpoint"), Qt::MatchExactly).value(0));
    panel.txtControl.at(0)->setText(QStringLiteral("404"));
    panel.cmdSend->click();
    const QColor rest = Base(panel.txtControl.at(0));
    if (then == QLatin1String("select")) {
      panel.lstPutList->setCurrentItem(panel.lstPutList->findItems(QStringLiteral("Frequency"), Qt::MatchExactly).value(0));
    } else {
      // A Pyrance put of Setpoint that the host refuses still shows in the
      // box: the box no longer holds what the awaited put sent.
      c.ch.setPortOpen(false);
      c.r.P()->Put(setpoint, Variant(450.0f), true);
      c.ch.setPortOpen(true);
      // A Single put from the Pyrance station is shown with three decimals, unlike the short form
      // used for the panel's own values.
      QCOMPARE(panel.txtControl.at(0)->text(), QStringLiteral("450.000"));
    }
    c.pump.start();
    QVERIFY(c.Until([&] { return answers == 1; }));
    QCOMPARE(Base(panel.txtControl.at(0)), rest);
    QCOMPARE(Base(panel.cboControl.at(7)), rest);
  }

  // One setting is held in three places: the check box, the menu entry and the Pyrance station's
  // flag. The test changes it from the check box and then from the menu, and all three must agree
  // each time.
  void autoEnableRoundTrip() {
    Rig r;
    QVERIFY(r.Connect());
    frmVexaWorkStation& s = r.S();
    s.PutPanel().chkAutoInterfaceEnable->setChecked(false);
    QVERIFY(!s.Controls().mnuControlAutoInterfaceEnable->isChecked());
    QVERIFY(!r.f.Pyrance()->AutoInterfaceEnable);
    s.PutPanel().chkAutoInterfaceEnable->click();
    QVERIFY(s.Controls().mnuControlAutoInterfaceEnable->isChecked());
    QVERIFY(r.f.Pyrance()->AutoInterfaceEnable);
    s.Controls().mnuControlAutoInterfaceEnable->trigger();
    QVERIFY(!s.PutPanel().chkAutoInterfaceEnable->isChecked());
    QVERIFY(!s.Controls().mnuControlAutoInterfaceEnable->isChecked());
    QVERIFY(!r.f.Pyrance()->AutoInterfaceEnable);
  }

  void lastSentFileAcrossLoads() {
    {
      Rig r;
      QVERIFY(r.Connect());
      r.Select(QStringLiteral("Name"));
      // The comma forces the value to be quoted in the file; unquoted, it would be read back as
      // two fields.
      r.S().PutPanel().txtControl.at(0)->setText(QStringLiteral("x,y"));
      const int from = int(r.unit.transcript.size());
      r.S().PutPanel().cmdSend_Click();
      QVERIFY(r.WaitPut(from));
      // The Pyrance station was told, with the put index.
      QVERIFY2(!r.f.Pyrance()->ControlTexts.isEmpty(), qPrintable(r.Log()));
      // 9 is the place of Name in the unit's table.
      QCOMPARE(r.f.Pyrance()->ControlTexts.last().first, 9);
      r.pump.stop();
    }
    QString text;
    QVERIFY(modMain::ReadWholeFile(modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv")), text));
    // The fields are name, type, word count and eight value columns. A string is stored as one
    // value, so its count is 0 although the unit gives Name four words.
    QCOMPARE(text, QStringLiteral("Name,5,0,\"x,y\",,,,,,,\r\n"));
    // A second station with no unit attached reads the file while it is being built, so the value
    // can only have come from there.
    VexaStationFixture f;
    QCOMPARE(f.Station->PutPanel().PutCommands.FindLastSent(QStringLiteral("Name"))->Values[0],
             Variant(QStringLiteral("x,y")));
  }

  // A last-sent line written under another table's word count: Send
  // records the value the unit's table now takes, and the next start of
  // the station gives that value back.
  void lastSentTakesTheSentWords_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("unitWords");  // 0: a single 4-byte value
    QTest::addColumn<QStringList>("values");
    // The old entry holds three values. If its word count survived the send, 50 would come back as
    // one of three instead of alone.
    QTest::newRow("three words, then a single value") << QByteArray("Pulse Times,2,3,1,2,3,,,,,\r\n") << 0
                                                      << QStringList{"50"};
    QTest::newRow("a single value, then three words") << QByteArray("Pulse Times,2,0,7,,,,,,,\r\n") << 3
                                                      << QStringList{"1", "2", "3"};
  }
  // The old file is in place before the station is built, so the entry is loaded first and then
  // replaced by the send. A second station shows what was really saved.
  void lastSentTakesTheSentWords() {
    QFETCH(QByteArray, line);
    QFETCH(int, unitWords);
    QFETCH(QStringList, values);
    const QString path = modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv"));
    QVERIFY(modMain::SaveBytesAtomically(path, line));
    {
      Rig r;
      // Replaces the entry in its own slot, so the other commands keep their indexes. It has to
      // happen before Connect, when the station reads the table.
      r.unit.puts[6] = unitWords > 0 ? Put("Pulse Times", 2, 5, quint8(unitWords)) : Put("Pulse Times", 2, 4);
      QVERIFY(r.Connect());
      r.Select(QStringLiteral("Pulse Times"));
      for (int i = 0; i < values.size(); ++i) r.S().PutPanel().txtControl.at(i)->setText(values.at(i));
      const int from = int(r.unit.transcript.size());
      r.S().PutPanel().cmdSend->click();
      QVERIFY(r.WaitPut(from));
      // A failure to record the value is logged under this name, so its absence shows that the new
      // shape was accepted.
      QVERIFY2(!r.Log().contains(QStringLiteral("AddPutCommandLastSent")), qPrintable(r.Log()));
      r.pump.stop();
    }
    VexaStationFixture f;
    const PutCommandLastSent* e = f.Station->PutPanel().PutCommands.FindLastSent(QStringLiteral("Pulse Times"));
    QVERIFY2(e, qPrintable(f.Log->GetErrorLog()));
    QStringList back;
    // Elements gives a list for a multi-word value and nothing for a single one. Both are turned
    // into text so that one comparison serves both rows.
    if (const std::optional<std::vector<Variant>> items = e->Value().Elements())
      for (const Variant& v : *items) back << modVexaPutCommands::ValueText(v);
    else
      back << modVexaPutCommands::ValueText(e->Value());
    QCOMPARE(back, values);
  }

  // A last-sent file past the size limit is not read: one log line, and the
  // panel starts with an empty list.
  void oversizedLastSentFileIsRefused() {
    const QString path = modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      const QByteArray line("Setpoint,4,0,12.5,,,,,,,\r\n");
      QByteArray all;
      while (all.size() <= clsVexaPutCommands::MaxLastSentFileBytes) all += line;
      // The loop stops once the size is above the limit, so the file is too large by less than one
      // line. Each line is valid by itself, so size is the only reason to refuse it.
      QCOMPARE(file.write(all), all.size());
    }
    VexaStationFixture f;
    QFile::remove(path);
    const QString log = f.Log->GetErrorLog();
    QCOMPARE(log.count(QStringLiteral("LoadPutCommandLastSent - ")), 1);
    QVERIFY2(log.contains(QStringLiteral("at most 4194304 bytes")), qPrintable(log.left(500)));
    // A list without entries still has a size of 1, as it does when the file is missing.
    QCOMPARE(f.Station->PutPanel().PutCommands.LastSentList().size(), 1);
    QVERIFY(!f.Station->PutPanel().PutCommands.FindLastSent(QStringLiteral("Setpoint")));
  }

  // The refused file is kept aside under a name the log gives: the save at
  // the station's unload writes this session's values and loses none of
  // the user's. A second refused file takes the next free name.
  void oversizedLastSentFileOutlivesTheSave() {
    const QString path = modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv"));
    const QByteArray line("Setpoint,4,0,12.5,,,,,,,\r\n");
    QByteArray all;
    while (all.size() <= clsVexaPutCommands::MaxLastSentFileBytes) all += line;
    // The second pass depends on the first: its kept file is still there, so the next refused file
    // has to take the name ending in 2.
    for (const char* kept : {"PutCommandLastSent-too-large.csv", "PutCommandLastSent-too-large-2.csv"}) {
      QVERIFY(modMain::SaveBytesAtomically(path, all));
      QString log;
      {
        VexaStationFixture f;
        // Gives the session a value of its own. The save at unload must write this one entry to
        // the usual path without touching the file set aside.
        f.Station->PutPanel().RecordLastSent(QStringLiteral("Offset"), Variant(qint32(3)), 3, 0);
        log = f.Log->GetErrorLog();
      }  // unloads: the list is saved
      const QString aside = modMain::DataFilePath(QLatin1String(kept));
      QVERIFY2(log.contains(QStringLiteral("LoadPutCommandLastSent - ")) && log.contains(QStringLiteral("Kept As: ") + aside),
               qPrintable(log.left(600)));
      QFile k(aside);
      QVERIFY(k.open(QIODevice::ReadOnly));
      // Comparing sizes first gives a readable failure for a truncated copy, before the full
      // contents are compared.
      QCOMPARE(k.size(), all.size());
      QVERIFY(k.readAll() == all);
      QString text;
      QVERIFY(modMain::ReadWholeFile(path, text));
      QCOMPARE(text, QStringLiteral("Offset,3,0,3,,,,,,,\r\n"));
    }
  }

  // A first start has no file yet. That is noted once in the log and the station carries on with
  // no entries.
  void missingLastSentFileIsOneLogLine() {
    VexaStationFixture f;
    QCOMPARE(f.Log->GetErrorLog().count(QStringLiteral("LoadPutCommandLastSent - ")), 1);
    QCOMPARE(f.Station->PutPanel().PutCommands.LastSentList().size(), 1);
  }
};

// Creates the application object that widgets need and runs every slot. The moc output is included
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_VexaStationPutPanel)
#include "tst_VexaStationPutPanel.moc"
