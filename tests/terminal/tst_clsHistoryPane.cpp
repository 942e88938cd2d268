// The history pane: its 1.5 s refresh (skipped while focused or hidden),
// its sizing edge, its keys and its pop-up request.
#include "InputTestSupport.h"
#include "ScreenTestSupport.h"
#include "common/clsXTimer.h"
#include "terminal/clsHistoryPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

namespace {
// The window's side of the screen engine's sink, for the history pane.
class clsPaneSink : public ITerminalScreenSink {
 public:
  // Not owned. Rig sets it before the engine gets the sink, because the methods below use it
  // without a null check.
  clsHistoryPane* pane = nullptr;
  bool throwOnDraw = false;
  // Counts history draws that got past the throw; a failing draw is not counted.
  int draws = 0;
  void SetBoxTextAndCaret(enmTerminalBox box, const QString& t, qint32 caret) override {
    if (box != enmTerminalBox::History) return;
    if (throwOnDraw) throw std::runtime_error("draw failed");
    ++draws;
    pane->SetTextAndCaret(t, caret);
  }
  bool HistoryPaneActive() const override { return pane->IsActiveControl(); }
  bool HistoryPaneVisible() const override { return pane->isVisible(); }
};

// Wires a real engine and pane together under a test clock. Members are destroyed in reverse
// order, so the window and its pane go before the engine, log and options, and the clock goes
// last.
struct Rig {
  clsTestClock clock;
  clsTerminalOptionValues options;
  clsFakeChannel channel;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsScreenEngine engine;
  QWidget window;
  clsHistoryPane* pane = nullptr;
  QPlainTextEdit* other = nullptr;
  clsPaneSink sink;
  clsRecordingCommands commands;

  Rig() {
    auto* lay = new QVBoxLayout(&window);
    // The window owns both children; the pointers kept here only give access.
    pane = new clsHistoryPane(&window);
    other = new QPlainTextEdit(&window);
    lay->addWidget(pane);
    lay->addWidget(other);
    sink.pane = pane;
    engine.setOptionsObj(&options);
    engine.setScreenSink(&sink);
    engine.setIOChannelObj(&channel);
    engine.setLineCount(1000);
    pane->setErrorLogObj(log);
    pane->setScreenEngine(&engine);
    pane->setCommands(&commands);
    window.resize(400, 400);
  }
  // Focus needs an active window, so this waits for one and returns false if it does not come.
  // Focus then goes to the other box, because a focused pane would not refresh.
  bool Show() {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    other->setFocus();
    return other->hasFocus();
  }
  // The leading :: is needed because this member hides the free function of the same name.
  void Feed(const QByteArray& b) { ::Feed(engine, channel, b); }
};

// Commands whose Open Recipe fails.
class clsFailingOpenRecipe : public clsRecordingCommands {
 public:
  // Throws without calling the base method, so the failed command leaves no entry in calls.
  void OpenRecipe() override { throw std::runtime_error("Recipe Folder Gone"); }
};
}  // namespace

class tst_clsHistoryPane : public QObject {
  Q_OBJECT
 private slots:
  void refreshesEveryTickWhenSomethingArrived() {
    Rig r;
    QVERIFY(r.Show());
    r.pane->StartRefreshTimer();
    r.Feed("first\r\n");
    // One millisecond short of the 1500 ms interval, so nothing may be drawn yet; the next step
    // completes it.
    r.clock.Advance(1499);
    QCOMPARE(r.pane->Text(), QString());
    r.clock.Advance(1);
    QCOMPARE(r.pane->Text(), QStringLiteral("first\n"));
    // The caret ends up behind the last character, so the newest text is the current position.
    QCOMPARE(r.pane->TextBox()->textCursor().position(), r.pane->Text().size());
    // Nothing new: no redraw.
    r.clock.Advance(1500);
    QCOMPARE(r.sink.draws, 1);
  }

  void focusedPaneIsNotRedrawnUntilTheFocusLeaves() {
    Rig r;
    QVERIFY(r.Show());
    r.pane->StartRefreshTimer();
    r.Feed("one\r\n");
    r.clock.Advance(1500);
    r.pane->TextBox()->setFocus();
    QVERIFY(r.pane->IsActiveControl());
    r.pane->TextBox()->selectAll();
    r.Feed("two\r\n");
    // Two full intervals pass while the pane has the focus. The new line must wait without being
    // lost, and it appears on the first tick after the focus has moved.
    r.clock.Advance(3000);
    QCOMPARE(r.pane->Text(), QStringLiteral("one\n"));
    QVERIFY(r.pane->TextBox()->textCursor().hasSelection());  // the selection stays
    r.other->setFocus();
    r.clock.Advance(1500);
    QCOMPARE(r.pane->Text(), QStringLiteral("one\ntwo\n"));
  }

  void hiddenPaneIsNotRedrawn() {
    Rig r;
    QVERIFY(r.Show());
    r.pane->StartRefreshTimer();
    r.pane->hide();
    r.Feed("x");
    r.clock.Advance(1500);
    QCOMPARE(r.sink.draws, 0);
    // The skipped tick leaves the changed mark set. If it were cleared, the text would not appear
    // once the pane is shown again.
    QVERIFY(r.engine.HistoryChanged());
    r.pane->show();
    r.clock.Advance(1500);
    QCOMPARE(r.pane->Text(), QStringLiteral("x"));
  }

  void aFailingRefreshIsLoggedAndTheTimerGoesOn() {
    Rig r;
    QVERIFY(r.Show());
    r.pane->StartRefreshTimer();
    r.sink.throwOnDraw = true;
    r.Feed("x");
    r.clock.Advance(1500);
    QVERIFY(r.log->GetErrorLog().contains(QStringLiteral("frmTerminal: tmrUpdateHistory_Timer - draw failed")));
    QVERIFY(r.pane->RefreshTimer()->Enabled());
    r.sink.throwOnDraw = false;
    // Marks the history as changed by hand, so that the next tick has something to draw whatever
    // the failed draw did to the mark.
    r.engine.setHistoryChanged(true);
    r.clock.Advance(1500);
    QCOMPARE(r.pane->Text(), QStringLiteral("x"));
  }

  void shuttingDownStopsTheTimerForGood() {
    Rig r;
    QVERIFY(r.Show());
    r.pane->StartRefreshTimer();
    // Setting the flag is all the test does; the timer is found switched off after the next tick,
    // with the waiting text not drawn.
    r.engine.setShuttingDown(true);
    r.Feed("x");
    r.clock.Advance(1500);
    QVERIFY(!r.pane->RefreshTimer()->Enabled());
    r.clock.Advance(3000);
    QCOMPARE(r.sink.draws, 0);
  }

  void scrollingGivesThePaneTheFocus() {
    Rig r;
    QVERIFY(r.Show());
    QString lots;
    for (int i = 0; i < 200; ++i) lots += QStringLiteral("line %1\n").arg(i);
    r.pane->SetTextAndCaret(lots, qint32(lots.size()));
    // Setting the text moves the caret but must not take the focus, or every refresh would block
    // the next one.
    QVERIFY(!r.pane->IsActiveControl());
    // Acts on the scroll bar as a user's page up would.
    r.pane->TextBox()->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    QVERIFY(r.pane->IsActiveControl());
  }

  void draggingTheEdgeResizesThePane() {
    Rig r;
    QWidget host;
    host.resize(400, 400);
    auto* pane = new clsHistoryPane(&host);
    // The host has no layout, so nothing but the drag changes the height set here.
    pane->setGeometry(0, 0, 400, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy resized(pane, &clsHistoryPane::Resized);
    QWidget* grip = pane->findChild<QWidget*>(QStringLiteral("historySizer"));
    QVERIFY(grip);
    // bottom() is the last row inside the rectangle, so 99 puts the grip at the lower edge of a
    // pane 100 high.
    QCOMPARE(grip->geometry().bottom(), 99);
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(10, 2));
    // The event is built by hand so that it reports the left button as held, as in a drag. Going
    // from y = 2 to y = 42 is 40 pixels, so the height becomes 140.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 42), grip->mapToGlobal(QPointF(10, 42)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &move);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(10, 42));
    QCOMPARE(pane->height(), 140);
    QVERIFY(resized.size() >= 1);
  }

  void ctrlKeysRunCommandsOtherKeysStay() {
    Rig r;
    QVERIFY(r.Show());
    r.pane->SetTextAndCaret(QStringLiteral("abc"), 0);
    QTest::keyClick(r.pane->TextBox(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(r.pane->TextBox(), Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(r.pane->TextBox(), Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(r.pane->TextBox(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // Four keystrokes give three commands: E and R one each, and the two M strokes just one
    // between them.
    QCOMPARE(r.commands.calls, (QStringList{QStringLiteral("openrecipe"), QStringLiteral("recipebuilder"),
                                            QStringLiteral("resettick")}));
    QTest::keyClick(r.pane->TextBox(), Qt::Key_End);
    QCOMPARE(r.pane->TextBox()->textCursor().position(), 3);  // navigation works here
  }

  // A key's command that fails is logged; the key is still swallowed and
  // the next key's command runs.
  void aFailingKeyCommandIsLogged() {
    // Declared before the rig so that it outlives the pane, which is given a pointer to it.
    clsFailingOpenRecipe failing;
    Rig r;
    r.pane->setCommands(&failing);
    QVERIFY(r.Show());
    r.pane->SetTextAndCaret(QStringLiteral("abc"), 0);
    QTest::keyClick(r.pane->TextBox(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(r.pane->TextBox(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(r.log->GetErrorLog().count(QStringLiteral("frmTerminal: txtHistory_KeyDown - Recipe Folder Gone\r\n")), 1);
    QCOMPARE(failing.calls, QStringList{QStringLiteral("recipebuilder")});
    QCOMPARE(r.pane->Text(), QStringLiteral("abc"));
  }

  void rightReleaseAsksForThePopup() {
    Rig r;
    QVERIFY(r.Show());
    QSignalSpy popup(r.pane, &clsHistoryPane::PopupRequested);
    // Mouse events of a text edit arrive at its viewport, so the click goes there. It is a press
    // and a release, and together they must give one request.
    QTest::mouseClick(r.pane->TextBox()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(popup.size(), 1);
  }
};

// The pane is a widget, so this test needs the full GUI application.
QTEST_MAIN(tst_clsHistoryPane)
#include "tst_clsHistoryPane.moc"
