// The terminal window end to end on stand-in neighbours: a pty opened as
// the terminal port from the Port menu, received bytes in both panes, typed
// keys on the wire, the caption and status panels for closed, serial and
// TCP ports, the port menus' enabling, ESC before the port closes, the VEXA
// port's data event, and a screenshot of the whole window.
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/modSerialDevices.h"
#include "terminal/clsHistoryPane.h"
#include "terminal/clsPanelStatusBar.h"
#include "terminal/clsScreenEngine.h"
#include "commands/clsCommandSurface.h"
#include "terminal/clsTerminalUi.h"
#include "tests/support/PtyPair.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using M = frmDualPortSettings;

namespace {
// The window title is this text alone while the terminal port is closed, and has "Port 3 at 115200
// - " or the like in front while it is open.
const QString kTail = QStringLiteral("Tessaline - Build Steady... Run Steady - Norvane Devices, Inc.");

// The engine's history buffer keeps CR LF pairs while the pane's plain text has bare LF, so
// "hello\r\nunit" must become "hello\nunit" before the two are compared.
QString PaneText(const QString& engineText) {
  QString s = engineText;
  return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Each panel of the bar whose text the user cannot read whole in it: the
// text's lines, wrapped where the panel wraps, must fit the panel's text
// area, and the panel must lie inside the window.
QStringList CutPanels(const QWidget* window, const clsPanelStatusBar* bar) {
  // An empty list means that every panel can be read. Panels count from 1, so the loop includes
  // PanelCount() itself.
  QStringList cut;
  for (int i = 1; i <= bar->PanelCount(); ++i) {
    const QLabel* l = bar->Panel(i);
    // contentsRect() already leaves out the frame. The label's margin then comes off all four
    // sides, which gives the area the text is drawn in.
    QRect area = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    // A framed label with no indent of its own indents by half an "x".
    const int indent =
        l->indent() >= 0 ? l->indent() : (l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    // The indent is taken from the left only, because the text is measured as left aligned.
    area.setLeft(area.left() + indent);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
    // The text is measured at the panel's own width so that it wraps where the panel wraps it. The
    // height of 100000 only keeps the measurement from being bounded, so a text that needs one
    // line too many shows up as need.height() > area.height().
    const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, area.width(), 100000), flags, l->text());
    const QRect onWindow(l->mapTo(window, area.topLeft()), area.size());
    // A hidden panel counts as cut too, so the window has to be shown before this is called.
    if (need.width() > area.width() || need.height() > area.height() || !window->rect().contains(onWindow) ||
        !l->isVisible())
      cut << QStringLiteral("%1 panel %2 \"%3\": %4x%5 in %6x%7 at %8,%9")
                 .arg(bar->objectName())
                 .arg(i)
                 .arg(l->text())
                 .arg(need.width())
                 .arg(need.height())
                 .arg(area.width())
                 .arg(area.height())
                 .arg(onWindow.x())
                 .arg(onWindow.y());
  }
  return cut;
}
}  // namespace

// Each test builds its own window in a local TerminalFixture. Ptys and TCP servers are declared
// before the fixture, because locals are destroyed in reverse order and the window must go while
// the other end of its port still exists.
class tst_frmTerminalView : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;

  static clsTerminalUi* Ui(TerminalFixture& f) { return f.w->Ui(); }
  // Panel numbers start at 1: the port, the logging state, the recipe status and the receive
  // buffer size.
  static QString Panel(TerminalFixture& f, int n) { return Ui(f)->TerminalStatusBar()->PanelText(n); }
  static QString VexaPanel(TerminalFixture& f, int n) { return Ui(f)->VexaStatusBar()->PanelText(n); }
  static QAction* Act(TerminalFixture& f, const char* name) { return f.w->Action(QString::fromLatin1(name)); }
  // A row of the menu bar; an entry of a control array by its index.
  static QAction* Row(TerminalFixture& f, const char* name, int index = -1) {
    // The index is the entry's place in its array and not always its value: 3 is port number 3,
    // but baud rate 10 is 115200 and font size 5 is 12 points. The default of -1 is for a row
    // outside an array, such as mnuTerminalPortNumber.
    return f.w->Commands()->Action(QString::fromLatin1(name), index);
  }

  // A loaded, shown window whose terminal port number 3 is the pty.
  static bool LoadOnPty(TerminalFixture& f, PtyPair& pty, int number = 3) {
    // Failure goes back as false, so that the QVERIFY around the call ends the test itself. The
    // port is still closed on return; a test opens it when it needs to.
    if (!pty.isValid()) return false;
    // On Linux the master end of a pty reads an error while nobody has the slave end open. Holding
    // it open covers the time before the terminal opens the port and after it closes it.
    pty.holdSlaveOpen();
    // Tests that pass 1 get the pty on the port number stored by default. With 3, the number must
    // first be chosen in the Port menu.
    modSerialDevices::SetDeviceOverride(number, pty.slavePath());
    f.Load();
    f.w->show();
    f.w->activateWindow();
    return QTest::qWaitForWindowActive(f.w.get());
  }

 private slots:
  // Qt Test runs this before every test and every data row. Without the deletion, a port type,
  // number or option saved by one test would be loaded by the next, and the defaults that
  // closedPortTexts checks would depend on the order of the tests.
  void init() {
    for (const char* s : {"TerminalStartup", "DualPortSettings", "MsCommPortSettings"})
      modSettings::DeleteSetting(QString::fromLatin1(s));
    m_boxes = std::make_unique<clsScriptedDialogService>();
  }
  // This runs after the test function has returned, so the dialog service outlives the test's
  // window.
  void cleanup() { m_boxes.reset(); }

  void closedPortTexts() {
    TerminalFixture f;
    f.Load();
    QCOMPARE(f.w->windowTitle(), kTail);
    QCOMPARE(Panel(f, 1), QStringLiteral("Terminal Port Closed"));
    QCOMPARE(Panel(f, 2), QStringLiteral("Logging Stopped"));
    QCOMPARE(Panel(f, 4), QStringLiteral("Receive Buffer Size: 0"));
    QCOMPARE(VexaPanel(f, 1), QStringLiteral("VEXA Port Closed"));
    // Panel 3 is filled from the recipe's signal, so the test emits it directly and needs no
    // running recipe.
    emit f.Recipe()->RecipeStatusUpdated(QStringLiteral("Recipe Stopped"));
    QCOMPARE(Panel(f, 3), QStringLiteral("Recipe Stopped"));
    QVERIFY(Act(f, "mnuTerminalPortOpen")->isEnabled());
    QVERIFY(!Act(f, "mnuTerminalPortClose")->isEnabled());
    QVERIFY(!Act(f, "mnuTerminalPortClearReceiveBuffer")->isEnabled());
    clsCommandSurface* tb = Ui(f)->Commands();
    QVERIFY(tb->isButtonEnabled("terminalportopen"));
    QVERIFY(!tb->isButtonEnabled("terminalportclose"));
    QVERIFY(!tb->isButtonEnabled("terminalportclear"));
    QVERIFY(tb->isButtonEnabled("vexaportopen"));
    QVERIFY(!tb->isButtonEnabled("vexaportclose"));
    // Serial port 1 at 115200, the stored defaults, are ticked.
    QVERIFY(Row(f, "mnuTerminalPortTypeValue", 0)->isChecked());
    QVERIFY(Row(f, "mnuTerminalPortNumberValue", 1)->isChecked());
    QVERIFY(Row(f, "mnuTerminalPortBaudRateValue", 10)->isChecked());
  }

  void ptyOpenedFromThePortMenuShowsAndSends() {
    PtyPair pty;
    TerminalFixture f;
    QVERIFY(LoadOnPty(f, pty));
    // The number is chosen while the port is closed. The row for the default, 1, must lose its
    // tick, as the numbers exclude each other.
    Row(f, "mnuTerminalPortNumberValue", 3)->trigger();
    QCOMPARE(f.Ports()->SerialPortNumber(M::TerminalPortIndex), 3);
    QVERIFY(Row(f, "mnuTerminalPortNumberValue", 3)->isChecked());
    QVERIFY(!Row(f, "mnuTerminalPortNumberValue", 1)->isChecked());
    Act(f, "mnuViewShowHistory")->trigger();
    QVERIFY(!Ui(f)->HistoryPane()->isHidden());
    Act(f, "mnuTerminalPortOpen")->trigger();
    QVERIFY2(f.Ports()->PortOpen(M::TerminalPortIndex), qPrintable(f.w->ErrorLogObj()->GetErrorLog()));

    // Caption, panels, menus and buttons follow the open port.
    QCOMPARE(f.w->windowTitle(), QStringLiteral("Port 3 at 115200 - ") + kTail);
    QCOMPARE(Panel(f, 1), QStringLiteral("Terminal Port Opened on 3 at 115200"));
    QVERIFY(!Act(f, "mnuTerminalPortOpen")->isEnabled());
    QVERIFY(Act(f, "mnuTerminalPortClose")->isEnabled());
    QVERIFY(Act(f, "mnuTerminalPortClearReceiveBuffer")->isEnabled());
    QVERIFY(Ui(f)->Commands()->isButtonEnabled("terminalportclose"));
    QVERIFY(Ui(f)->Commands()->isButtonEnabled("terminalportclear"));
    QVERIFY(!Ui(f)->Commands()->isButtonEnabled("terminalportopen"));

    // Received bytes: the terminal pane at once, the history pane within
    // one refresh.
    QVERIFY(pty.write("hello\r\nunit"));
    QTRY_COMPARE(f.w->TerminalPane()->toPlainText(), QStringLiteral("hello\nunit"));
    // The history pane is refreshed by a timer, so the wait allows two intervals: bytes that just
    // miss one refresh are shown by the next.
    QTRY_COMPARE_WITH_TIMEOUT(Ui(f)->HistoryPane()->Text(),
                              PaneText(f.w->ScreenEngine()->HistoryBuffer(0)->text), 2 * clsHistoryPane::RefreshIntervalMs);
    QVERIFY(Ui(f)->HistoryPane()->Text().contains(QStringLiteral("hello\nunit")));
    QCOMPARE(Panel(f, 4), QStringLiteral("Receive Buffer Size: 0"));

    // Typed keys go out as the terminal's bytes; nothing local.
    QPlainTextEdit* pane = f.w->TerminalPane();
    pane->setFocus();
    // The text is kept from before the typing. The pty echoes nothing here, so any change in the
    // pane would be a local echo.
    const QString shown = pane->toPlainText();
    QTest::keyClicks(pane, QStringLiteral("ab"));
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_Return);
    QTest::keyClick(pane, Qt::Key_Backspace);
    QTest::keyClick(pane, Qt::Key_Tab);
    // Six keys give six bytes: a and b as they are, Ctrl+C as 0x03, Return as CR, Backspace as
    // 0x08 and Tab as 0x09.
    QCOMPARE(pty.read(6, 2000), QByteArray("ab\x03\r\b\t"));
    // Tab must go out on the wire and not move the focus to the next widget, as it would by
    // default.
    QVERIFY(pane->hasFocus());
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown,
                      Qt::Key_Home, Qt::Key_End})
      QTest::keyClick(pane, k);
    // Cursor keys send nothing. The read waits 200 ms for a byte that must not come.
    QCOMPARE(pty.read(1, 200), QByteArray());
    QCOMPARE(pane->toPlainText(), shown);
    // The cursor keys must not move the caret either: it stays at the end, position 10 for
    // "hello\nunit".
    QCOMPARE(pane->textCursor().position(), shown.size());
  }

  void enterOnAClosedPortOpensItAndSendsCr() {
    PtyPair pty;
    TerminalFixture f;
    QVERIFY(LoadOnPty(f, pty, 1));
    QVERIFY(!f.Ports()->PortOpen(M::TerminalPortIndex));
    // A character typed on a closed port is dropped and not kept for later. Only Return opens the
    // port.
    QTest::keyClicks(f.w->TerminalPane(), QStringLiteral("x"));
    QTest::keyClick(f.w->TerminalPane(), Qt::Key_Return);
    QVERIFY(f.Ports()->PortOpen(M::TerminalPortIndex));
    // Two bytes are asked for although one is expected, so an "x" that had been queued, or a
    // second CR, would show up.
    QCOMPARE(pty.read(2, 2000), QByteArray("\r"));
  }

  void historyFocusStopsTheRefreshAndSaysSo() {
    PtyPair pty;
    TerminalFixture f;
    QVERIFY(LoadOnPty(f, pty, 1));
    f.w->SetHistoryVisible(true);
    Act(f, "mnuTerminalPortOpen")->trigger();
    QVERIFY(pty.write("one\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(Ui(f)->HistoryPane()->Text().contains("one"), 2 * clsHistoryPane::RefreshIntervalMs);
    Ui(f)->HistoryPane()->TextBox()->setFocus();
    QTRY_VERIFY(Ui(f)->HistoryPane()->IsActiveControl());
    QCOMPARE(Ui(f)->HistoryLabel()->text(),
             QStringLiteral(" History - Character Print Mode: Normal - Not Updating (History Has Focus)"));
    QVERIFY(pty.write("two\r\n"));
    // Once the terminal pane shows "two", the engine has surely received it, so its absence from
    // the history cannot be blamed on slow delivery.
    QTRY_VERIFY(f.w->TerminalPane()->toPlainText().contains("two"));
    // The refresh is run by hand. Otherwise the check below could pass just because the timer had
    // not fired yet.
    f.w->tmrUpdateHistory_Timer();
    QVERIFY(!Ui(f)->HistoryPane()->Text().contains("two"));
    f.w->TerminalPane()->setFocus();
    // The caption changes as soon as the focus leaves, while the missed text waits for the next
    // refresh.
    QCOMPARE(Ui(f)->HistoryLabel()->text(), QStringLiteral(" History - Character Print Mode: Normal"));
    QTRY_VERIFY_WITH_TIMEOUT(Ui(f)->HistoryPane()->Text().contains("two"), 2 * clsHistoryPane::RefreshIntervalMs);
  }

  void hideHistoryFromItsCloseButton() {
    TerminalFixture f;
    f.Load();
    f.w->SetHistoryVisible(true);
    QVERIFY(!Act(f, "mnuViewShowHistory")->isEnabled());
    QVERIFY(Ui(f)->Commands()->isButtonEnabled("hidehistory"));
    const int toolbar = Ui(f)->Toolbar()->height();
    // With the history shown, its caption and pane lie between the toolbar and the terminal pane.
    // Hidden, they give up that space and the terminal pane starts right at the toolbar's height.
    QVERIFY(f.w->TerminalPane()->y() > toolbar);
    Ui(f)->HistoryCloseButton()->click();
    // The window is never shown in this test, so isVisible() would be false in any case.
    // isHidden() tells whether the widget itself was hidden.
    QVERIFY(Ui(f)->HistoryPane()->isHidden());
    QVERIFY(Ui(f)->HistoryLabel()->isHidden());
    QCOMPARE(f.w->TerminalPane()->y(), toolbar);
    QVERIFY(Act(f, "mnuViewShowHistory")->isEnabled());
    QVERIFY(!Ui(f)->Commands()->isButtonEnabled("hidehistory"));
  }

  // Typed keys go to the terminal pane after Show History and whenever the
  // window becomes active again, wherever the focus was before.
  void terminalPaneTakesTheFocusBack() {
    TerminalFixture f;
    f.Load();
    f.w->show();
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QWidget* pane = f.w->TerminalPane();
    // The focus is taken away first, so that finding it on the pane afterwards proves that Show
    // History put it there.
    pane->clearFocus();
    QVERIFY(!pane->hasFocus());
    Act(f, "mnuViewShowHistory")->trigger();
    QVERIFY(!Ui(f)->HistoryPane()->isHidden());
    QTRY_VERIFY(pane->hasFocus());

    // On activation Qt gives the focus back to the widget that last had it. Leaving it in the
    // history shows that the window itself moves it to the terminal pane.
    f.w->HistoryPane()->setFocus();
    QTRY_VERIFY(f.w->HistoryPane()->hasFocus());
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QTRY_COMPARE(QApplication::focusWidget(), pane);
  }

  void theLastLineShowsAboveTheScrollBar_data() {
    QTest::addColumn<int>("lines");
    // 200 lines make the pane scroll vertically, and 3 leave it mostly empty, so the caret is
    // checked both at the bottom edge and near the top.
    QTest::newRow("a screenful and more") << 200;
    QTest::newRow("a few lines") << 3;
  }
  // A long line at the end brings the pane's horizontal scroll bar in: the
  // last line, where the caret is, still shows whole above it.
  void theLastLineShowsAboveTheScrollBar() {
    QFETCH(int, lines);
    TerminalFixture f;
    f.Load();
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QPlainTextEdit* pane = f.w->TerminalPane();
    QVERIFY(!pane->horizontalScrollBar()->isVisible());
    QString text;
    for (int i = 0; i < lines; ++i) text += QStringLiteral("line %1\r\n").arg(i);
    // The last line has no line end, so the caret stays on it, and 400 characters are wider than
    // the pane.
    text += QString(400, QLatin1Char('x'));
    // The caret position counts the CR LF pairs of the text passed in: with three lines it is 3 *
    // 8 + 400 = 424.
    f.w->SetBoxTextAndCaret(enmTerminalBox::Terminal, text, qint32(text.size()));
    QTRY_VERIFY(pane->horizontalScrollBar()->isVisible());
    // The scroll bar's appearance shrinks the viewport. Events still queued from that are handled
    // before the caret is measured.
    QCoreApplication::processEvents();
    const QRect caret = pane->cursorRect();
    QVERIFY2(caret.top() >= 0 && caret.bottom() < pane->viewport()->height(),
             qPrintable(QStringLiteral("caret %1..%2 in a view %3 high")
                            .arg(caret.top())
                            .arg(caret.bottom())
                            .arg(pane->viewport()->height())));
  }

  void viewMenuPrintModesReachTheOptions() {
    TerminalFixture f;
    // The fixture's hook must be set before Load(), so that the window finds the option on while
    // it loads.
    f.options = [](clsTerminalOptionsFake& o) { o.Values.boolAsciiPrintModesEnabled = true; };
    f.Load();
    QVERIFY(Row(f, "mnuViewHistCharPrintModeMode", 0)->isChecked());
    QList<int> modes;
    for (int i = 0; i < 3; ++i) {
      Act(f, "mnuViewHistCharPrintModeCycle")->trigger();
      modes << f.Options()->HistoryCharacterPrintMode();
    }
    // Starting from 0, three steps give 1, 2 and 0 again: the cycle wraps after the last mode.
    QCOMPARE(modes, (QList<int>{1, 2, 0}));
    Row(f, "mnuViewTermCharPrintModeMode", 1)->trigger();
    QCOMPARE(f.Options()->TerminalCharacterPrintMode(), 1);
    QVERIFY(Row(f, "mnuViewTermCharPrintModeMode", 1)->isChecked());
    f.w->SetHistoryVisible(true);
    Row(f, "mnuViewHistCharPrintModeMode", 1)->trigger();
    QCOMPARE(Ui(f)->HistoryLabel()->text(), QStringLiteral(" History - Character Print Mode: Hexadecimal ASCII"));
    Row(f, "mnuViewFontSizeSize", 5)->trigger();  // 12 points
    QCOMPARE(f.Options()->TerminalFontSize(), 12);
    QVERIFY(Row(f, "mnuViewFontSizeSize", 5)->isChecked());
  }

  void tcpPortTextsAndGreyedMenus() {
    QTcpServer server;
    // No port is given, so the system picks a free one and serverPort() tells which. The client
    // can connect although nothing here accepts the connection, since the listening socket
    // completes it.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TerminalFixture f;
    f.Load();
    Row(f, "mnuTerminalPortTypeValue", 1)->trigger();
    QCOMPARE(f.Ports()->PortType(M::TerminalPortIndex), int(M::TcpIpClientType));
    QVERIFY(Row(f, "mnuTerminalPortTypeValue", 1)->isChecked());
    QVERIFY(!Row(f, "mnuTerminalPortTypeValue", 0)->isChecked());
    QVERIFY(!Row(f, "mnuTerminalPortNumber")->isEnabled());
    QVERIFY(!Row(f, "mnuTerminalPortBaudRate")->isEnabled());
    QVERIFY(!Act(f, "mnuTerminalPortClearReceiveBuffer")->isEnabled());
    // The channel was handed over with the type.
    QCOMPARE(f.w->TerminalIOChannel(), f.Ports()->TerminalIOChannelObj());
    // The address is set after the type and before the port is opened.
    f.Ports()->TcpIpHost(M::TerminalPortIndex, QStringLiteral("127.0.0.1"), server.serverPort());
    Ui(f)->Commands()->Button("terminalportopen")->trigger();
    QVERIFY2(f.Ports()->PortOpen(M::TerminalPortIndex), qPrintable(f.w->ErrorLogObj()->GetErrorLog()));
    const QString status = QStringLiteral("Port %1 at 127.0.0.1").arg(server.serverPort());
    QCOMPARE(f.w->windowTitle(), status + QStringLiteral(" - ") + kTail);
    QCOMPARE(Panel(f, 1), QStringLiteral("Terminal Port Opened on %1 at 127.0.0.1").arg(server.serverPort()));
    QVERIFY(Act(f, "mnuTerminalPortClearReceiveBuffer")->isEnabled());
    // Opening the port enables Clear Receive Buffer, but the port number stays greyed because it
    // depends on the type and not on the port being open.
    QVERIFY(!Row(f, "mnuTerminalPortNumber")->isEnabled());
    // The cycle goes back to serial, which closes the port.
    Act(f, "mnuTerminalPortTypeCycleNext")->trigger();
    // The terminal port has two types in its cycle, so one step from TCP is already serial. The
    // VEXA port's cycle has three, the third being shared.
    QCOMPARE(f.Ports()->PortType(M::TerminalPortIndex), int(M::SerialPortType));
    QVERIFY(!f.Ports()->PortOpen(M::TerminalPortIndex));
    QVERIFY(Row(f, "mnuTerminalPortNumber")->isEnabled());
    QCOMPARE(f.w->windowTitle(), kTail);
  }

  void vexaPortCycleAndSharedMenus() {
    TerminalFixture f;
    f.Load();
    QList<int> types;
    for (int i = 0; i < 3; ++i) {
      Act(f, "mnuVexaPortTypeCycleNext")->trigger();
      types << f.Ports()->VexaPortType();
    }
    QCOMPARE(types, (QList<int>{1, 2, 0}));
    Row(f, "mnuVexaPortTypeValue", 2)->trigger();
    QVERIFY(Row(f, "mnuVexaPortTypeValue", 2)->isChecked());
    // Shared: the VEXA menu follows the terminal port's serial type.
    QVERIFY(Row(f, "mnuVexaPortNumber")->isEnabled());
    QVERIFY(Row(f, "mnuVexaPortOpen")->isEnabled());
  }

  void portSettingsShowsTheWindowOnThePortsTab_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("tab");
    QTest::newRow("terminal menu") << "mnuTerminalPortSettings" << 0;
    QTest::newRow("VEXA menu") << "mnuVexaPortSettings" << 1;
    QTest::newRow("terminal pop-up") << "mnuPopupTerminalPortSettings" << 0;
  }
  void portSettingsShowsTheWindowOnThePortsTab() {
    QFETCH(QString, item);
    QFETCH(int, tab);
    TerminalFixture f;
    f.Load();
    // -1 stands for a window that never came up and matches neither tab.
    int shownTab = -1;
    // The timer is set before the action is triggered, because the modal window keeps trigger()
    // from returning. The lambda then runs inside the window's own event loop, reads the tab while
    // it is open, and cancels it.
    QTimer::singleShot(0, f.w.get(), [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      shownTab = f.Ports()->SelectedTab();
      if (auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("cmdCancel"))) cancel->click();
    });
    f.w->findChild<QAction*>(item)->trigger();
    QCOMPARE(shownTab, tab);
    // Cancelling only hides the dialog; the object stays with the window.
    QVERIFY(Ui(f)->PortSettingsDialog());
    QVERIFY(!Ui(f)->PortSettingsDialog()->isVisible());
  }

  void closingWithArvelleConnectedSendsEscFirst() {
    PtyPair pty;
    TerminalFixture f;
    QVERIFY(LoadOnPty(f, pty, 1));
    Act(f, "mnuTerminalPortOpen")->trigger();
    QVERIFY(f.Ports()->PortOpen(M::TerminalPortIndex));
    f.Arvelle()->setActiveOverride(true);
    f.Arvelle()->Connect();
    QVERIFY(f.Arvelle()->Connected());
    QCOMPARE(pty.read(1, 1000), QByteArray("\x1b"));  // the station's own ESC on connecting
    // The recorder starts after the port was opened and the station connected, so it holds nothing
    // but the events of the close.
    PortEventRecorder rec(f.Ports(), f.Vexa(), f.Arvelle());
    Act(f, "mnuTerminalPortClose")->trigger();
    QVERIFY(!f.Ports()->PortOpen(M::TerminalPortIndex));
    // The station is already off when the recorder hears TerminalPortClosing, so it was
    // disconnected while the port could still send.
    QCOMPARE(rec.events, QStringList({"TerminalPortClosing vexa=off arvelle=off", "TerminalPortClosed vexa=off arvelle=off"}));
    QCOMPARE(f.Arvelle()->DisconnectCalls(), 1);
    // The ESC sent on connecting was read above, so this one can only come from the disconnect.
    QCOMPARE(pty.read(1, 1000), QByteArray("\x1b"));
    QCOMPARE(f.w->windowTitle(), kTail);
  }

  void vexaDataRunsTheVexaHost() {
    PtyPair vexaPty;
    QVERIFY(vexaPty.isValid());
    vexaPty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(2, vexaPty.slavePath());
    TerminalFixture f;
    f.Load(QStringLiteral("/VEXAPORT=2"));
    QVERIFY(f.Ports()->PortOpen(M::VexaPortIndex));
    QCOMPARE(VexaPanel(f, 1), QStringLiteral("VEXA Port Opened on 2 at 115200"));
    QVERIFY(Ui(f)->Commands()->isButtonEnabled("vexaportclose"));
    QVERIFY(f.Vexa()->Connected());  // an own VEXA port connects on open
    const int before = f.Vexa()->HostSteps();
    QVERIFY(vexaPty.write("\x06"));
    QTRY_VERIFY(f.Vexa()->HostSteps() > before);
    // Disconnected, the data event changes nothing.
    f.Vexa()->Disconnect();
    // HostRuns() rises with every data event, HostSteps() only while connected. Waiting for a new
    // run proves that the event arrived, which gives the unchanged step count its meaning.
    const int runs = f.Vexa()->HostRuns(), steps = f.Vexa()->HostSteps();
    QVERIFY(vexaPty.write("\x06"));
    QTRY_VERIFY(f.Vexa()->HostRuns() > runs);
    QCOMPARE(f.Vexa()->HostSteps(), steps);
    emit f.Vexa()->UpdateConnectionStatus(QStringLiteral("Connected"));
    QCOMPARE(VexaPanel(f, 2), QStringLiteral("Connected"));
  }

  void macroButtonsFollowThePortAndTheirKeys() {
    PtyPair pty;
    TerminalFixture f;
    f.macroCaptions = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    QVERIFY(LoadOnPty(f, pty, 1));
    QTRY_COMPARE(f.w->MacroButtonCount(), 3);
    // Button names count from 0 and keys from 1, so cmdMacro2 is the button of Ctrl+3.
    auto* third = f.w->findChild<QPushButton*>(QStringLiteral("cmdMacro2"));
    QVERIFY(third);
    QList<QLabel*> labels = f.w->findChildren<QLabel*>();
    // The mask drops the alpha byte that rgb() sets, so the result compares with a plain 0xRRGGBB
    // value. If no label has the text, the result 0x1 matches neither expected colour.
    auto labelColour = [&](const QString& text) {
      for (QLabel* l : labels)
        if (l->text() == text) return l->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
      return QRgb(0x1);
    };
    // Closed: greyed labels (0x00BFD0D0 is red 208, green 208, blue 191), disabled buttons.
    QVERIFY(!third->isEnabled());
    QCOMPARE(labelColour(QStringLiteral("Ctrl+3")), QRgb(0xD0D0BF));
    QSignalSpy clicks(third, &QPushButton::clicked);
    QTest::keyClick(f.w->TerminalPane(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(clicks.size(), 0);
    Act(f, "mnuTerminalPortOpen")->trigger();
    QVERIFY(third->isEnabled());
    QCOMPARE(labelColour(QStringLiteral("Ctrl+3")), QRgb(0xFFFFFF));
    f.w->TerminalPane()->setFocus();
    QTest::keyClick(f.w->TerminalPane(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(clicks.size(), 1);
    QTest::keyClick(f.w->TerminalPane(), Qt::Key_4, Qt::ControlModifier);  // no fourth button
    QTest::keyClick(f.w->TerminalPane(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+4 has no button and Ctrl+Shift+3 is a different key, so the count stays at the one
    // click from above.
    QCOMPARE(clicks.size(), 1);
  }

  void clearReceiveBufferDropsThePendingText() {
    PtyPair pty;
    TerminalFixture f;
    QVERIFY(LoadOnPty(f, pty, 1));
    Act(f, "mnuTerminalPortOpen")->trigger();
    clsScreenEngine* e = f.w->ScreenEngine();
    // With the engine's own timer stopped, text is interpreted only when the test calls the tick,
    // so pending text cannot drain away between the steps.
    e->StopReceive();
    // 3000 characters need at least four ticks: three take 2400 and leave 600. There is therefore
    // a moment with text pending.
    QVERIFY(pty.write(QByteArray(3000, 'x')));
    // One tick interprets at most 800 characters; the rest waits.
    QTRY_VERIFY((e->tmrReceive_Timer(), e->PendingLength() > 0));
    Act(f, "mnuTerminalPortClearReceiveBuffer")->trigger();
    QCOMPARE(e->PendingLength(), 0);
    e->StartReceive();
    QTRY_COMPARE(Panel(f, 4), QStringLiteral("Receive Buffer Size: 0"));
    // Cleared text never reaches the pane: if one tick had taken 800 characters, the other 2200
    // are gone.
    QVERIFY(f.w->TerminalPane()->toPlainText().size() < 3000);
  }

  // Runs on the offscreen platform and, registered a second time, under
  // Xvfb; writes the picture into the build folder's test output.
  // Both ports open on TCP (the longest port texts), at the window's first
  // size: every panel of both status rows shows its whole text, whatever
  // the recipe, the station and the receive buffer write into them; the
  // rows stay stacked under the pane.
  void statusRowsShowTheirWholeTextAtTheFirstSize_data() {
    QTest::addColumn<QString>("recipe");
    QTest::addColumn<QString>("station");
    QTest::addColumn<int>("pending");
    // An empty recipe text means that no recipe signal is sent, so panel 3 keeps what the load put
    // there.
    QTest::newRow("the station reading") << QString() << "VEXA: Connected - Lists Per Second: 50, Items Per List: 37" << 0;
    QTest::newRow("during a recipe") << "Running Recipe Step 12: Delay = 10.0 (sec)"
                                     << "VEXA: Connected - Programming The Collection List" << 4321;
    QTest::newRow("after a recipe") << "Recipe Stopped" << "VEXA: Connected - Lists Per Second: 9, Items Per List: 120"
                                    << 123456;
  }
  void statusRowsShowTheirWholeTextAtTheFirstSize() {
    QFETCH(QString, recipe);
    QFETCH(QString, station);
    QFETCH(int, pending);
    QTcpServer terminalUnit, vexaUnit;
    QVERIFY(terminalUnit.listen(QHostAddress::LocalHost) && vexaUnit.listen(QHostAddress::LocalHost));
    TerminalFixture f;
    f.Load(QStringLiteral("/TERMHOST=127.0.0.1:%1 /VEXAHOST=127.0.0.1:%2")
               .arg(terminalUnit.serverPort())
               .arg(vexaUnit.serverPort()));
    QVERIFY(f.Ports()->PortOpen(M::TerminalPortIndex) && f.Ports()->PortOpen(M::VexaPortIndex));
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    // The size is taken before the long texts are written and compared at the end, because a
    // window that grew to make room would hide a panel that is too small.
    const QSize first = f.w->size();
    if (!recipe.isEmpty()) emit f.Recipe()->RecipeStatusUpdated(recipe);
    emit f.Vexa()->UpdateConnectionStatus(station);
    Ui(f)->UpdateReceiveBufferPanel(pending);
    QCOMPARE(Panel(f, 1), QStringLiteral("Terminal Port Opened on %1 at 127.0.0.1").arg(terminalUnit.serverPort()));
    QCOMPARE(VexaPanel(f, 1), QStringLiteral("VEXA Port Opened on %1 at 127.0.0.1").arg(vexaUnit.serverPort()));
    QCOMPARE(Panel(f, 4), QStringLiteral("Receive Buffer Size: %1").arg(pending));
    clsPanelStatusBar* terminalRow = Ui(f)->TerminalStatusBar();
    clsPanelStatusBar* vexaRow = Ui(f)->VexaStatusBar();
    // The layout may settle only after some events, so the check is repeated. Both rows are
    // measured again for the message, which lists each cut panel with its needed and available
    // size.
    QTRY_VERIFY2((CutPanels(f.w.get(), terminalRow) + CutPanels(f.w.get(), vexaRow)).isEmpty(),
                 qPrintable((CutPanels(f.w.get(), terminalRow) + CutPanels(f.w.get(), vexaRow)).join("; ")));
    QCOMPARE(f.w->size(), first);
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so the next widget
    // starts at bottom() + 1. The same sum is used for the rows below.
    QCOMPARE(Ui(f)->TerminalPane()->geometry().bottom() + 1, terminalRow->y());
    QCOMPARE(terminalRow->geometry().bottom() + 1, vexaRow->y());
    QCOMPARE(vexaRow->geometry().bottom() + 1, Ui(f)->Client()->height());
  }

  void screenshotOfASession() {
    PtyPair pty;
    TerminalFixture f;
    QVERIFY(LoadOnPty(f, pty, 1));
    f.w->resize(900, 640);
    f.w->SetHistoryVisible(true);
    Ui(f)->HistoryPane()->resize(900, 160);
    Act(f, "mnuTerminalPortOpen")->trigger();
    QVERIFY(pty.write("Norvane unit ready\r\n> status\r\nRF OFF  P=0.0 W  F=13.560 MHz\r\n> "));
    QTRY_VERIFY(f.w->TerminalPane()->toPlainText().contains("MHz"));
    QTRY_VERIFY_WITH_TIMEOUT(Ui(f)->HistoryPane()->Text().contains("MHz"), 2 * clsHistoryPane::RefreshIntervalMs);
    QTest::keyClicks(f.w->TerminalPane(), QStringLiteral("ver\r"));
    // The typed command appears only on the wire. The text the pane shows for it is the echo that
    // the test writes back next.
    QCOMPARE(pty.read(4, 2000), QByteArray("ver\r"));
    QVERIFY(pty.write("ver\r\nTessaline test unit V1.0\r\n> "));
    QTRY_VERIFY(f.w->TerminalPane()->toPlainText().contains("V1.0"));

    // The parts lie as the layout says: toolbar, caption bar, history,
    // terminal, the two status bars at the bottom.
    clsTerminalUi* ui = Ui(f);
    QWidget* client = ui->Client();
    QCOMPARE(ui->Toolbar()->y(), 0);
    QCOMPARE(ui->HistoryLabel()->y(), ui->Toolbar()->height());
    QCOMPARE(ui->HistoryPane()->y(), ui->HistoryLabel()->geometry().bottom() + 1);
    QCOMPARE(f.w->TerminalPane()->y(), ui->HistoryPane()->geometry().bottom() + 1);
    QCOMPARE(ui->TerminalStatusBar()->y(), f.w->TerminalPane()->geometry().bottom() + 1);
    QCOMPARE(ui->VexaStatusBar()->geometry().bottom(), client->height() - 1);
    // The terminal pane gets the height that the fixed parts leave over, and must still be of a
    // usable size with the history open.
    QVERIFY(f.w->TerminalPane()->height() > 100);

    const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(dir);
    // The two platforms write under different names, so one run does not overwrite the other's
    // picture.
    const QString name = QGuiApplication::platformName() == QLatin1String("xcb")
                             ? QStringLiteral("terminal-window-xvfb.png")
                             : QStringLiteral("terminal-window.png");
    // grab() renders the widget itself and does not read the screen, so it works on the offscreen
    // platform as well.
    const QImage shot = f.w->grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(dir + QLatin1Char('/') + name));
  }
};

QTEST_MAIN(tst_frmTerminalView)
#include "tst_frmTerminalView.moc"
