// The Arvelle work station's shell over an in-memory channel: what its load
// sets up, Connect and Disconnect, the About refresh by "Z", the relayed
// child-window events, the toolbar and the captions.
#include "arvelle/clsArvellePoll.h"
#include "arvelle/clsArvelleStationWindow.h"
#include "arvelle/frmArvelleGenRep.h"
#include "arvelle/frmArvelleWorkStation.h"
#include "charts/widgets/frmStripChart.h"
#include "common/about/frmAbout.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "datalog/widgets/frmDataLogging.h"
#include "io/frmDualPortSettings.h"
#include "terminaltools/frmRecipeBuilder.h"
#include "tests/arvelle/ArvelleStationFixture.h"
#include "tests/support/HeldOpenBoxes.h"
#include "tests/support/RealHold.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <stdexcept>

using E = ChildWindowEvent;
using modArvelleStatus::Lamp;
using modArvelleStatus::Value;

namespace {
// Three lines, each ending in a question mark, that the About tests expect from `Product()` while
// no revision has been read. The separators are bare "\n", so a changed line break fails the
// comparison too.
const QString Unknown = QStringLiteral(
    "Build revision : ?\nSoftware memory core revision : ?\nSoftware interface core revision : ?");

using Station = ArvelleStationFixture;

// A service whose boxes cannot be shown.
class clsFailingBoxes : public clsScriptedDialogService {
 public:
  // Throws instead of recording a box, so the code that asked for the box sees its own step fail.
  // The exception's text is what the debug-log line is later expected to end with.
  Result MessageBox(QWidget*, Icon, const QString&, const QString&, Buttons) override {
    throw std::runtime_error("No Display");
  }
};
}  // namespace

// Each test builds its own `Station` on the stack, so connection, entries and sent bytes start
// afresh. The one member shared by the slots is the dialog service, and that is renewed around
// each test as well.
class tst_frmArvelleWorkStation : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;

 private slots:
  // Qt Test calls this before each test function and before each data row, so the box counts in
  // the tests start from zero every time.
  void init() { m_boxes = std::make_unique<clsScriptedDialogService>(); }
  // The test's local `Station` has already been destroyed when this runs, so the service outlives
  // the station that might still ask it for a box.
  void cleanup() { m_boxes.reset(); }

  // Checks the state straight after construction, with no `Connect()`: the item list, the axes
  // taken from the chart, the captions and the entries hidden in the child windows.
  void loadTicksEveryItemAndLearnsTheAxesFromTheChart() {
    Station st;
    const clsArvelleItemList& items = st.s.Items();
    QCOMPARE(items.ItemDescriptions().size(), 17);
    QCOMPARE(items.ItemDescriptions().at(14), QString("Fault Vector"));
    for (int i = 0; i < 17; ++i) QVERIFY(items.ItemTicked().at(i));
    QVERIFY(!items.ItemCanBeTrigger().at(4) && !items.ItemCanBeTrigger().at(10) && !items.ItemCanBeTrigger().at(14));
    // The first five items that can be graphed, one per axis.
    const QList<int> onAxis{0, 1, 2, 3, 5};
    // `k` is the axis and `onAxis[k]` the item on it. Item 4 is passed over, so the two numbers
    // part at the end: item 5 sits on axis 4.
    for (int k = 0; k < 5; ++k) {
      QVERIFY(items.ItemOnAxis(onAxis[k]));
      QCOMPARE(items.ItemAxisIndex(onAxis[k]), k);
    }
    QVERIFY(!items.ItemOnAxis(4));
    // Item 6 is left out because items 0, 1, 2, 3 and 5 have already taken the five axes.
    QVERIFY(!items.ItemOnAxis(6));
    QCOMPARE(st.s.StripChart()->WinRegistrySection(), QString("ArvelleStripChart"));
    QCOMPARE(st.s.StripChart()->windowTitle(), QString("Arvelle Strip Chart - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(st.s.RecipeBuilder()->windowTitle(), QString("Arvelle Recipe Builder - Tessaline - Norvane Devices, Inc."));
    // `isHidden()` is used because the builder window is not shown here: `isVisible()` would be
    // false for any child of it, whether or not the button had been hidden on purpose.
    QVERIFY(st.s.RecipeBuilder()->cmdRecipeAddMacroButton->isHidden());
    QVERIFY(!st.s.StripChart()->Commands().isVisible("mnuVexaPort"));
    QVERIFY(!st.s.DataLogging()->Commands().isVisible("mnuWorkStationZephrel"));
    QVERIFY(!st.s.StripChart()->Commands().isButtonVisible(4));
    QVERIFY(!st.s.StripChart()->Commands().isButtonVisible(17));
    QVERIFY(st.s.StripChart()->Commands().isButtonVisible(18));
    QVERIFY(!st.s.StationWindow()->cmdControlRfOn->isEnabled());
  }

  void axisEventsOutsideTheListChangeNothing() {
    Station st;
    frmStripChart* chart = st.s.StripChart();
    // The list has 17 items, numbered 0 to 16, so 17 is one past the end and -1 one before the
    // start. Both must be ignored, leaving item 2 on axis 2 as the load put it.
    emit chart->YAxisActivated(2, "x", 17, false);
    emit chart->YAxisActivated(2, "x", -1, false);
    QVERIFY(!st.s.Items().ItemOnAxis(17));
    QCOMPARE(st.s.Items().ItemAxisIndex(2), 2);
    // An index inside the list is taken up: item 9 is now recorded on axis 4. The matching
    // deactivation names the axis first and then the item, and takes the item off again.
    emit chart->YAxisActivated(4, "Controller Output", 9, false);
    QVERIFY(st.s.Items().ItemOnAxis(9));
    QCOMPARE(st.s.Items().ItemAxisIndex(9), 4);
    emit chart->YAxisDeactivated(4, 9);
    QVERIFY(!st.s.Items().ItemOnAxis(9));
  }

  void aSecondConnectSendsNoSecondEsc() {
    Station st;
    st.s.Connect();
    QVERIFY(st.s.Connected());
    // The exact comparison holds because no events have run since `Connect()`; the poll's own
    // bytes come later, once the waiting check at the end lets the event loop turn.
    QCOMPARE(st.channel.sent, QByteArray("\x1b"));
    QVERIFY(st.s.StationWindow()->cmdControlRfOn->isEnabled());
    QVERIFY(st.s.Poll().ReceiveLoopTimer().Enabled());
    st.s.Connect();
    // Counts only the Esc bytes, so the check does not depend on whether the poll has sent
    // anything in the meantime.
    QCOMPARE(st.channel.sent.count('\x1b'), 1);
    // The poll's "T" follows.
    QTRY_VERIFY(st.channel.sent.contains("T"));
  }

  void disconnectTwiceDoesNothingMore() {
    Station st;
    st.s.Disconnect();  // not connected: nothing
    QVERIFY(!st.s.Connected());
    st.s.Connect();
    st.s.StationWindow()->SetValue(Value::Setpoint, "5");
    st.s.Disconnect();
    QVERIFY(!st.s.Connected());
    QVERIFY(!st.s.Poll().ReceiveLoopTimer().Enabled());
    QVERIFY(!st.s.StationWindow()->cmdControlRfOn->isEnabled());
    // The value set while connected has been cleared by the first `Disconnect()`.
    QCOMPARE(st.s.StationWindow()->ValueText(Value::Setpoint), QString());
    // A marker written after the disconnect: if the second `Disconnect()` did its work again, it
    // would clear the display and the 7 would be gone.
    st.s.StationWindow()->SetValue(Value::Setpoint, "7");
    st.s.Disconnect();
    QCOMPARE(st.s.StationWindow()->ValueText(Value::Setpoint), QString("7"));
  }

  void statusRepliesReachTheDisplayTheChartAndTheLogger() {
    Station st;
    // The scripted unit answers the status request alone. Other bytes, such as the Esc sent on
    // connecting, get an empty reply.
    st.Answer([](const QByteArray& b) -> QByteArray {
      if (b == "T")
        return "T\r\n000001 000200 0000000000010001 0000000100110010 000190 000004 000186 000070 000001 3E8 5DC\r\n*";
      return {};
    });
    st.s.Connect();
    clsArvelleStationWindow* w = st.s.StationWindow();
    // The reply comes in through the event loop, so this check waits. The second field, 000200, is
    // shown without its leading zeros, and the plain comparisons that follow rely on the same
    // reply having filled the window.
    QTRY_COMPARE(w->ValueText(Value::Setpoint), QString("200"));
    QCOMPARE(w->LampColor(Lamp::RfOn), modArvelleStatus::LampGreen);
    QCOMPARE(w->FaultsText(), QString("Overheat\r\nRapidlane Board Rebooted\r\n"));
    QCOMPARE(w->ValueText(Value::Interface), QString("WQF"));
    // Axis 0 shows the setpoint.
    QTRY_VERIFY(st.s.StripChart()->Model().Ring(0).Count() > 0);
  }

  void aboutShowsUnknownUntilTheRevisionArrives() {
    Station st;
    QByteArray reply = "Z\r\nBuild revision : 7\r\nSoftware memory core revision : 3\r\n*";
    bool answer = false;
    // `answer` is captured by reference, so one scripted reply serves both halves of the test:
    // silence first, then the revision once the flag is set.
    st.Answer([&](const QByteArray& b) -> QByteArray { return b == "Z" && answer ? reply : QByteArray(); });
    st.s.Connect();
    st.s.AboutRefresh();
    QCOMPARE(st.Product(), Unknown);
    // The status receive loop is stopped while the revision is being asked for, so the two
    // exchanges do not run at the same time.
    QVERIFY(!st.s.Poll().ReceiveLoopTimer().Enabled());
    answer = true;
    // The reply has two revision lines and the text ends up with just those two, so it replaces
    // the three unknown lines as a whole instead of filling them in one by one. The echoed "Z",
    // the closing "*" and the carriage returns are dropped.
    QTRY_COMPARE(st.Product(), QString("Build revision : 7\nSoftware memory core revision : 3"));
    // Polling has resumed if the loop's timer is running or if a "T" was the last thing sent.
    // Either can be true at the moment of the check, so both are accepted.
    QTRY_VERIFY(st.s.Poll().ReceiveLoopTimer().Enabled() || st.channel.sent.endsWith("T"));
  }

  void aFailedRevisionKeepsTheUnknownLines() {
    Station st;
    // The reply closes with "?" where a good one closes with "*", and that makes the command count
    // as unsuccessful.
    st.Answer([](const QByteArray& b) -> QByteArray { return b == "Z" ? QByteArray("Z\r\n?") : QByteArray(); });
    st.s.Connect();
    st.s.AboutRefresh();
    // Waiting for the log entry first makes sure the refusal has been handled; without it the text
    // would be compared before any reply had arrived and would match trivially.
    QTRY_VERIFY(st.log->GetErrorLog().contains("Unsuccessful Command: Z"));
    QCOMPARE(st.Product(), Unknown);
  }

  void childEventsReachTheStationsOwnEvents() {
    Station st;
    // The spies are set up before anything is raised, since a spy records only the signals emitted
    // after it was made.
    QSignalSpy open(&st.s, &IArvelleWorkStation::OpenPort);
    QSignalSpy baud(&st.s, &IArvelleWorkStation::SetBaudRate);
    QSignalSpy type(&st.s, &IArvelleWorkStation::SetPortType);
    QSignalSpy terminal(&st.s, &IArvelleWorkStation::ShowTerminal);
    QSignalSpy show(&st.s, &IArvelleWorkStation::ShowArvelleWorkStation);
    QSignalSpy activated(&st.s, &IArvelleWorkStation::Activated);
    st.s.StripChart()->Events().Raise(E::OpenPort);
    st.s.DataLogging()->Events()->Raise(E::SetBaudRate, 9600);
    st.s.StripChart()->Events().Raise(E::SetPortType, 1);
    st.s.DataLogging()->Events()->Raise(E::ShowTerminal);
    st.s.StripChart()->Events().Raise(E::ShowArvelleWorkStation);
    st.s.StripChart()->Events().Raise(E::Activated);
    // The recipe builder reports its activation by a signal of its own, not through an event
    // object as the chart does. Together they give the two `Activated` signals counted below.
    emit st.s.RecipeBuilder()->Activated();
    // A request the station does not serve goes nowhere.
    st.s.StripChart()->Events().Raise(E::ShowVexaWorkStation);
    QCOMPARE(open.size(), 1);
    QCOMPARE(baud.size(), 1);
    QCOMPARE(baud.at(0).at(0).toInt(), 9600);
    QCOMPARE(type.at(0).at(0).toInt(), 1);
    QCOMPARE(terminal.size(), 1);
    QCOMPARE(show.size(), 1);
    QCOMPARE(activated.size(), 2);
  }

  void portMenusAndToolbarRaiseTheRequests() {
    Station st;
    QSignalSpy number(&st.s, &IArvelleWorkStation::SetPortNumber);
    QSignalSpy baud(&st.s, &IArvelleWorkStation::SetBaudRate);
    QSignalSpy settings(&st.s, &IArvelleWorkStation::ShowPortSettings);
    QSignalSpy terminal(&st.s, &IArvelleWorkStation::ShowTerminal);
    clsCommandSurface& c = st.s.StationWindow()->Commands();
    QVERIFY(c.Run("mnuTerminalPortNumberValue", 7));
    // The argument is the entry's index in the baud rate menu, not a rate: 10 comes out as 115200.
    // The port number entry above passes its 7 on unchanged.
    QVERIFY(c.Run("mnuTerminalPortBaudRateValue", 10));
    QVERIFY(c.ButtonClick("portsettings"));
    QVERIFY(c.ButtonClick("terminal"));
    QCOMPARE(number.at(0).at(0).toInt(), 7);
    QCOMPARE(baud.at(0).at(0).toInt(), 115200);
    QCOMPARE(settings.size(), 1);
    QCOMPARE(terminal.size(), 1);
    QCOMPARE(c.Action("mnuTerminalPortOpen")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(c.Action("mnuHelpAboutArvelle")->shortcut(), QKeySequence(Qt::Key_F7));
    QStringList tops;
    // Hidden top menus are skipped, so the list is what a user sees, in order from left to right.
    for (QAction* a : c.MenuBar()->actions())
      if (a->isVisible()) tops << a->text();
    QCOMPARE(tops, QStringList({"&File", "&Edit", "&View", "C&ontrol", "W&ork Station", "&Tools", "Te&rminal Port",
                                "&Help"}));
  }

  void toolbarStartsWithItsDisabledAndHiddenButtons() {
    Station st;
    clsCommandSurface& c = st.s.StationWindow()->Commands();
    QCOMPARE(c.ButtonCount(), 20);
    // The key is passed as the failure message, so a failing run names the button concerned.
    for (const char* k : {"portopen", "portclose", "reciperun", "recipestop"})
      QVERIFY2(!c.isButtonEnabled(k), k);
    // Nothing runs, so there is nothing to stop.
    QVERIFY(!c.isEnabled("mnuToolsRecipeStop"));
    // Start follows the logging window's button, which the ticked items
    // enabled when the list was loaded.
    QCOMPARE(c.isButtonEnabled("startlogging"), st.s.DataLogging()->cmdStartLogging->isEnabled());
    // Save follows the chart's own entry, enabled once its axes were ticked.
    QCOMPARE(c.isButtonEnabled("stripchartsaveas"), st.s.StripChart()->Commands().isEnabled("mnuFileSaveGraphAs"));
    for (const char* k : {"terminal", "portsettings", "stripchart", "recipebuilder", "recipeopen"})
      QVERIFY2(c.isButtonEnabled(k), k);
    // Buttons can be reached by key or by number, and the numbers start at 1: number 20 is the
    // last of the 20 buttons and the same one as "genrep".
    QVERIFY(!c.isButtonVisible(20));
    QCOMPARE(c.Button("genrep"), c.ButtonAt(20));
    QCOMPARE(c.Button("reciperun")->toolTip(), QString("Run Recipe    F11"));
    // The hidden report key does nothing.
    st.s.Connect();
    // The click is still reported as run although the button is hidden, so the effect is checked
    // separately: polling goes on and the report window stays closed.
    QVERIFY(c.ButtonClick("genrep"));
    QVERIFY(st.s.Poll().ReceiveLoopTimer().Enabled());
    QVERIFY(!st.s.GenRep()->isVisible());
  }

  void theCaptionWhileThePortIsClosed() {
    Station st;
    frmDualPortSettings ports;
    // The status is read from a port settings window that the test has just made and not opened,
    // which gives the closed state: plain captions, Open enabled and Close disabled.
    st.s.SetTerminalPortStatus(&ports);
    QCOMPARE(st.s.Window()->windowTitle(), QString("Arvelle Work Station - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(st.s.StationWindow()->StatusPanel(1), ports.PortStatusString(0));
    QVERIFY(st.s.StationWindow()->Commands().isEnabled("mnuTerminalPortOpen"));
    QVERIFY(!st.s.StationWindow()->Commands().isEnabled("mnuTerminalPortClose"));
    QVERIFY(st.s.StationWindow()->Commands().isButtonEnabled("portopen"));
    QCOMPARE(st.s.StripChart()->windowTitle(), QString("Arvelle Strip Chart - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(st.s.DataLogging()->windowTitle(), QString("Arvelle Data Logging - Tessaline - Norvane Devices, Inc."));
  }

  // Closing the window must not end the session. The connection and the polling go on behind the
  // hidden window, since `Disconnect()` is a separate request.
  void theCloseBoxOnlyHides() {
    Station st;
    st.s.Window()->show();
    st.s.Connect();
    st.s.Window()->close();
    QVERIFY(st.s.Window()->isHidden());
    QVERIFY(st.s.Connected());
    QVERIFY(st.s.Poll().ReceiveLoopTimer().Enabled() || st.channel.sent.endsWith("T"));
  }

  // ---- Control commands ----
  void lettersAndEntriesPressedSendTheirWireForm_data() {
    QTest::addColumn<int>("entry");  // -1: a one-letter button
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    QTest::newRow("setpoint 150") << 0 << "150" << "cmdControlSetpoint" << "150" << "P000150";
    // Fast down takes off 100: 40 - 100 = -60, which is raised to the floor of 0 before it is
    // shown and sent.
    QTest::newRow("fast down from 40") << 0 << "40" << "cmdControlSetpointFastDown" << "0" << "P000000";
    QTest::newRow("low time 2.5") << 2 << "2.5" << "cmdControlPulseLowTime" << "2" << "X000002";
    // Slow up adds 10, and 18 is the whole number shown: 7.6 + 10 = 17.6 rounds to 18. The entry
    // is rewritten with the value that is sent.
    QTest::newRow("high time 7.6 slow up") << 1 << "7.6" << "cmdControlPulseHighTimeSlowUp" << "18" << "Q000018";
    QTest::newRow("setpoint 1234567") << 0 << "1234567" << "cmdControlSetpoint" << "1234567" << "P1234567";
    // Six digits are a minimum width, not a limit: 999990 + 100 = 1000090 is sent with all seven
    // digits.
    QTest::newRow("fast up past six digits") << 2 << "999990" << "cmdControlPulseLowTimeFastUp" << "1000090"
                                             << "X1000090";
    QTest::newRow("rf on") << -1 << "" << "cmdControlRfOn" << "" << "N";
    QTest::newRow("save configuration") << -1 << "" << "cmdControlSaveConfig" << "" << "S";
  }
  void lettersAndEntriesPressedSendTheirWireForm() {
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    Station st;
    st.s.Connect();
    // Drops the Esc sent by `Connect()`; otherwise the check that the sent bytes start with the
    // command could not hold.
    st.channel.ClearSent();
    clsArvelleStationWindow* w = st.s.StationWindow();
    if (entry >= 0) w->txtControlEntry[size_t(entry)]->setText(text);
    // The button is looked up by its object name, so the data rows depend on those names. The
    // check after it stops the test before a null pointer is used.
    auto* b = w->findChild<QPushButton*>(button);
    QVERIFY(b);
    b->click();
    if (entry >= 0) QCOMPARE(w->txtControlEntry[size_t(entry)]->text(), shown);
    // The click only queues the command and stops the receive loop. The bytes reach the channel
    // later, when events run, hence the waiting check on the channel below.
    QCOMPARE(st.s.Poll().PendingCommand(), sent);
    QVERIFY(!st.s.Poll().ReceiveLoopTimer().Enabled());
    QTRY_VERIFY(st.channel.sent.startsWith(sent.toLatin1()));
    // Commands go out bare, without a carriage return after them.
    QVERIFY(!st.channel.sent.contains('\r'));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void notNumericEntriesSendNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("boxText");
    const QString notNumeric = "The setpoint is not numeric.  Please enter a new setpoint and try again.";
    QTest::newRow("letters") << "abc" << notNumeric;
    // A comma is not taken as a decimal sign, so "1,5" is refused like letters.
    QTest::newRow("decimal comma") << "1,5" << notNumeric;
  }
  void notNumericEntriesSendNothing() {
    QFETCH(QString, text);
    QFETCH(QString, boxText);
    Station st;
    st.s.Connect();
    QLineEdit* box = st.s.StationWindow()->txtControlEntry[0];
    box->setText(text);
    // The spy shows whether the key reached the line edit. A refused entry must swallow Return, so
    // the edit's own `returnPressed` is not emitted.
    QSignalSpy returned(box, &QLineEdit::returnPressed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(returned.size(), 0);  // the key was swallowed
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("Invalid Setpoint - Tessaline"));
    QCOMPARE(m_boxes->boxes[0].text, boxText);
    QCOMPARE(box->text(), text);
    // The refused text stays in place and is fully selected, so the user's next typing replaces
    // it.
    QCOMPARE(box->selectedText(), text);
    QVERIFY(st.s.Poll().PendingCommand().isEmpty());
    QVERIFY(!st.s.Poll().SendControlCommandTimer().Enabled());
  }

  // Beyond a 32-bit whole number: nothing is written, sent or shown.
  void anEntryBeyondThirtyTwoBitsIsDropped() {
    Station st;
    st.s.Connect();
    QLineEdit* box = st.s.StationWindow()->txtControlEntry[0];
    // "1e12" does count as a number, so the box for entries that are not numeric must not appear.
    // It is beyond 2147483647, so it is dropped without being rewritten.
    box->setText("1e12");
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(m_boxes->boxes.isEmpty());
    QCOMPARE(box->text(), QString("1e12"));
    QVERIFY(st.s.Poll().PendingCommand().isEmpty());
  }

  // A press of any mouse button on a send button checks the entry first;
  // only the right button then pops up. A refused entry's box takes the
  // press, so no click and no second box follow.
  void aPressOnASendButtonChecksTheEntry_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");  // empty: nothing queued
    // -20 is raised to 0 by the press, before the release completes the click that queues
    // "Q000000".
    QTest::newRow("left, -20") << int(Qt::LeftButton) << "-20" << "0" << "Q000000";
    QTest::newRow("left, 7.5") << int(Qt::LeftButton) << "7.5" << "8" << "Q000008";
    // The middle button's press still normalises the entry, 2.5 to 2, but it makes no click, so
    // nothing is queued.
    QTest::newRow("middle, 2.5") << int(Qt::MiddleButton) << "2.5" << "2" << "";
    QTest::newRow("left, abc") << int(Qt::LeftButton) << "abc" << "abc" << "";
    QTest::newRow("middle, abc") << int(Qt::MiddleButton) << "abc" << "abc" << "";
  }
  void aPressOnASendButtonChecksTheEntry() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    Station st;
    st.s.Connect();
    clsArvelleStationWindow* w = st.s.StationWindow();
    w->txtControlEntry[1]->setText(text);
    const int boxes = text == "abc" ? 1 : 0;
    // Press and release are sent apart, so the test can see that the entry is checked on the press
    // alone and that the release adds no second box.
    QTest::mousePress(w->cmdControlSend[1], Qt::MouseButton(button));
    QCOMPARE(w->txtControlEntry[1]->text(), shown);
    QCOMPARE(m_boxes->boxes.size(), boxes);
    if (boxes) QCOMPARE(m_boxes->boxes[0].title, QString("Invalid Pulsing High Time - Tessaline"));
    // Only a right press sets the popup command, and no row of this test uses that button.
    QVERIFY(st.s.PopupCommand().isEmpty());
    QTest::mouseRelease(w->cmdControlSend[1], Qt::MouseButton(button));
    QCOMPARE(m_boxes->boxes.size(), boxes);
    QCOMPARE(st.s.Poll().PendingCommand(), sent);
  }

  void rightClicksFillTheRecipePopup() {
    Station st;
    st.s.Connect();
    st.channel.ClearSent();
    clsArvelleStationWindow* w = st.s.StationWindow();
    w->txtControlEntry[1]->setText("-20");
    // A right press normalises the entry as a left one does, -20 to 0, then keeps the command in
    // lower case for the recipe instead of queueing it for the unit.
    QTest::mousePress(w->cmdControlSend[1], Qt::RightButton);
    QCOMPARE(w->txtControlEntry[1]->text(), QString("0"));
    QCOMPARE(st.s.PopupCommand(), QString("q000000"));
    QTest::mouseRelease(w->cmdControlSend[1], Qt::RightButton);
    QTest::mousePress(w->cmdControlRfOn, Qt::RightButton);
    QCOMPARE(st.s.PopupCommand(), QString("n"));
    QTest::mouseRelease(w->cmdControlRfOn, Qt::RightButton);
    // Adds whichever command was popped up last, so the step holds "n" from the second press and
    // not the earlier "q000000".
    st.s.mnuPopupControlAddToRecipe_Click();
    QCOMPARE(st.s.RecipeBuilder()->Model().Steps().last().SendText, QString("n"));
    // A middle button pops nothing up.
    QTest::mousePress(w->cmdControlRfOff, Qt::MiddleButton);
    QCOMPARE(st.s.PopupCommand(), QString("n"));
    // Lets the event loop run for a moment, so that a command queued by mistake would have time to
    // reach the channel before the two checks.
    QTest::qWait(30);
    QVERIFY(!st.channel.sent.contains('n'));
    QVERIFY(!st.channel.sent.contains('N'));
  }

  // Holding a step button starts a timer whose ticks do the stepping. The first intervals follow
  // the double-click time, and later ones are shorter.
  void aHeldStepButtonRepeatsInThePartsRhythm() {
    Station st;
    st.s.Connect();
    clsArvelleStationWindow* w = st.s.StationWindow();
    QPushButton* up = w->cmdControlStep[0][2];  // slow up, +10
    st.s.setDoubleClickTime(500);
    QTest::mousePress(up, Qt::MiddleButton);
    QVERIFY(!st.s.ButtonScrollTimer().Enabled());
    QTest::mouseRelease(up, Qt::MiddleButton);
    w->txtControlEntry[0]->setText("0");
    QTest::mousePress(up, Qt::LeftButton);
    QVERIFY(st.s.ButtonScrollTimer().Enabled());
    QList<int> intervals;
    for (int k = 0; k < 6; ++k) {
      // The tick handler is called directly, so the test needs no real waiting. The interval is
      // read after each tick: it stays at 500 for three ticks and is 100 from the fourth on.
      st.s.tmrButtonScroll_Timer();
      intervals << st.s.ButtonScrollTimer().Interval();
    }
    QCOMPARE(intervals, QList<int>({500, 500, 500, 100, 100, 100}));
    // Six ticks of +10 from 0 give 60, so the press itself adds no step of its own.
    QCOMPARE(w->txtControlEntry[0]->text(), QString("60"));
    // Only the latest step waits to be sent.
    QCOMPARE(st.s.Poll().PendingCommand(), QString("P000060"));
    QTest::mouseRelease(up, Qt::LeftButton);
    QVERIFY(!st.s.ButtonScrollTimer().Enabled());
  }

  // A step whose entry is not a number shows its box once; the held button
  // sends nothing more while the box is up or after it.
  void aBoxStopsTheHeldStepButton() {
    // Time moves only when the test advances this clock, so the hold and the box's 1500 ms pass
    // without real waiting.
    clsTestClock clock;
    Station st;
    st.s.Connect();
    clsArvelleStationWindow* w = st.s.StationWindow();
    QPushButton* up = w->cmdControlStep[0][2];
    st.s.setDoubleClickTime(500);
    w->txtControlEntry[0]->setText("abc");
    clsHeldOpenBoxes boxes(clock, 1500);
    QTest::mousePress(up, Qt::LeftButton);
    // Reaches the first tick of the held button, 500 ms after the press, which finds "abc" and
    // brings up the box.
    clock.Advance(500);
    QCOMPARE(boxes.boxes.size(), 1);
    // 5000 ms is well past the 1500 ms for which the box is held open, so the single box proves
    // both that no tick ran behind it and that none followed.
    clock.Advance(5000);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(!st.s.ButtonScrollTimer().Enabled());
    QCOMPARE(st.s.Poll().PendingCommand(), QString());
  }

  // A box from elsewhere that comes up while a step button is held for
  // real (the xvfb run) ends the repeat: the mouse-up goes to the box's side.
  void aBoxFromElsewhereEndsARealHold() {
    SKIP_UNLESS_REAL_HOLD();
    Station st;
    st.s.Connect();
    clsArvelleStationWindow* w = st.s.StationWindow();
    st.s.setDoubleClickTime(200);
    QLineEdit* entry = w->txtControlEntry[0];
    entry->setText("0");
    int steps = 0;
    // Connected after the "0" was set, so the counter starts with the first real step of the held
    // button.
    QObject::connect(entry, &QLineEdit::textChanged, entry, [&] { ++steps; });
    w->move(0, 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The first callback lets the box come up once two steps have been made, which shows that the
    // repeat was running. The second tells when the repeat has ended, and the third reports the
    // step count.
    const RealHoldResult held = HoldWhileABoxComesUp(
        w->cmdControlStep[0][2], [&] { return steps >= 2; }, [&] { return !st.s.ButtonScrollTimer().Enabled(); },
        [&] { return steps; });
    QVERIFY_REAL_HOLD(held);
    QVERIFY(!st.s.ButtonScrollTimer().Enabled());
  }

  void theControlMenuRunsTheButtons() {
    Station st;
    clsCommandSurface& c = st.s.StationWindow()->Commands();
    // The menu entries are enabled and disabled with the connection, like the buttons they stand
    // for.
    QVERIFY(!c.isEnabled("mnuControlRfOn"));
    st.s.Connect();
    QVERIFY(c.isEnabled("mnuControlRfOn"));
    QCOMPARE(c.Action("mnuControlRfOff")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(!c.isVisible("mnuControlOpenLoop"));
    QVERIFY(c.Run("mnuControlRfOff"));
    QCOMPARE(st.s.Poll().PendingCommand(), QString("F"));
    QVERIFY(c.Run("mnuControlPulseLowTime"));
    QStringList items;
    // Hidden entries, such as the open loop one checked above, and separators are left out, so 15
    // is the number of commands a user can pick.
    for (QAction* a : c.Menu("mnuControl")->actions())
      if (a->isVisible() && !a->isSeparator()) items << a->text();
    QCOMPARE(items.first(), QString("Set Cursor for Set&point"));
    QCOMPARE(items.last(), QString("&Save Configuration"));
    QCOMPARE(items.size(), 15);
  }

  void addToRecipeAddsATextStepWithoutCarriageReturn() {
    Station st;
    st.s.setPopupCommand("n");
    // Ticked beforehand so that the later check means something: adding the step must clear the
    // box, because a control command is stored without a carriage return.
    st.s.RecipeBuilder()->chkAddTextAppendCarriageReturn->setChecked(true);
    st.s.mnuPopupControlAddToRecipe_Click();
    QCOMPARE(st.s.RecipeBuilder()->Model().StepCount(), 1);
    QCOMPARE(st.s.RecipeBuilder()->Model().Steps().at(0).SendText, QString("n"));
    QVERIFY(!st.s.RecipeBuilder()->chkAddTextAppendCarriageReturn->isChecked());
    QVERIFY(st.channel.sent.isEmpty());
  }

  // A control's handler whose step fails (here the box that refuses a
  // value cannot be shown) is skipped with one debug-log line naming the
  // function the step is written in; the station goes on.
  void aFailingHandlerStepIsLogged_data() {
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<QString>("function");
    // The expected name is that of the function the failing code is written in: the button's
    // handler belongs to `WireControls`, while Return is handled in `eventFilter`. Moving either
    // piece of code changes the log line.
    QTest::newRow("Send button") << false << "WireControls";
    QTest::newRow("Return in the entry") << true << "eventFilter";
  }
  void aFailingHandlerStepIsLogged() {
    QFETCH(bool, byReturn);
    QFETCH(QString, function);
    Station st;
    st.s.EnableControls(true);  // as a connected station has them
    clsArvelleStationWindow* w = st.s.StationWindow();
    {
      // Takes the place of the recording service for this block only. The entry "abc" is what
      // makes the station ask for a box, and so makes the step throw.
      clsFailingBoxes failing;
      w->txtControlEntry[0]->setText("abc");
      if (byReturn)
        QTest::keyClick(w->txtControlEntry[0], Qt::Key_Return);
      else
        w->cmdControlSend[0]->click();
    }
    const QRegularExpression line(QStringLiteral("frmArvelleWorkStation: ") + function +
                                  QStringLiteral(" - Step Skipped \\(Line \\d+\\): No Display\r\n"));
    const QString log = st.log->GetErrorLog();
    // The pattern must match exactly once, and the plain count after it rules out a further
    // skipped step logged under another function or with another reason.
    QVERIFY2(log.count(line) == 1, qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("Step Skipped")), 1);
  }
};

// Creates a full `QApplication`, which the widgets in these tests need before they can be built.
QTEST_MAIN(tst_frmArvelleWorkStation)
#include "tst_frmArvelleWorkStation.moc"
