/*
 * Tests the wait window with a progress bar, whose status line is put together from the text, a
 * percentage and dots, each switched by its own flag. StartUpdate begins a 500 ms tick that raises
 * Update; a handler can set a new value there and the line drawn on the same tick already shows
 * it. CloseWindow ends both the showing and the ticking, and StartUpdate is needed to tick again.
 * A hand-moved test clock supplies the time.
 */
#include "common/frmWaitCancelProgress.h"
#include "common/modClock.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class tst_frmWaitCancelProgress : public QObject {
  Q_OBJECT
 private slots:
  void percentage_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");  // value after the clamp
    QTest::addColumn<QString>("line");
    QTest::newRow("50 of 200") << 0 << 200 << 50 << 50 << "Sending: 25%";
    // The percentage is the value over the maximum, with exact halves going to the even neighbour:
    // 1 / 8 is 12.5 and gives 12, while 3 / 8 is 37.5 and gives 38.
    QTest::newRow("1 of 8") << 0 << 8 << 1 << 1 << "Sending: 12%";
    QTest::newRow("3 of 8 half to even") << 0 << 8 << 3 << 3 << "Sending: 38%";
    QTest::newRow("5 of 8 half to even") << 0 << 8 << 5 << 5 << "Sending: 62%";
    QTest::newRow("23 of 40 exact half") << 0 << 40 << 23 << 23 << "Sending: 58%";
    QTest::newRow("11 of 40 exact half") << 0 << 40 << 11 << 11 << "Sending: 28%";
    QTest::newRow("1 of 3") << 0 << 3 << 1 << 1 << "Sending: 33%";
    QTest::newRow("2 of 3") << 0 << 3 << 2 << 2 << "Sending: 67%";
    QTest::newRow("negative range") << -200 << 0 << -50 << -50 << "Sending: 0%";
    // The minimum plays no part and signs are not treated specially: -150 / -100 gives 150%. A
    // maximum of zero gives 0% instead of a division.
    QTest::newRow("negative max") << -200 << -100 << -150 << -150 << "Sending: 150%";
    QTest::newRow("zero") << 0 << 8 << 0 << 0 << "Sending: 0%";
    QTest::newRow("minimum ignored") << 10 << 20 << 15 << 15 << "Sending: 75%";
    QTest::newRow("below min") << 0 << 200 << -5 << 0 << "Sending: 0%";
    QTest::newRow("above max") << 0 << 200 << 500 << 200 << "Sending: 100%";
    // The clamp comes before the percentage: 3 is raised to 10, and 10 / 20 gives 50%.
    QTest::newRow("below a raised min") << 10 << 20 << 3 << 10 << "Sending: 50%";
    QTest::newRow("max zero") << 0 << 0 << 0 << 0 << "Sending: 0%";
    // Multiplying this count by 100 overflows 32 bits, so the calculation needs a wider type;
    // 99.99999995 then rounds to 100.
    QTest::newRow("large counts") << 0 << 2000000000 << 1999999999 << 1999999999 << "Sending: 100%";
  }

  void percentage() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(int, shown);
    QFETCH(QString, line);
    clsTestClock clock;
    frmWaitCancelProgress w;
    // The range is set before the value because setValue clamps against the range in force.
    w.setMin(min);
    w.setMax(max);
    w.setValue(value);
    QCOMPARE(w.Value(), shown);
    w.setShowStatusPercentComplete(true);
    w.setStatus(QStringLiteral("Sending: "));
    QCOMPARE(w.StatusLine(), line);
    QCOMPARE(w.findChild<QProgressBar*>()->value(), shown);
  }

  void updateDrivesTheLine() {
    clsTestClock clock;
    frmWaitCancelProgress w;
    w.setMax(100);
    w.setShowStatusPercentComplete(true);
    w.setShowStatusEllipsis(true);
    w.setStatus(QStringLiteral("Work: "));
    int done = 0;
    // The handler moves the value on each tick, and the first line reads 10%, not 0%: Update is
    // raised before the line is redrawn.
    connect(&w, &frmWaitCancelProgress::Update, [&] { w.setValue(done += 10); });
    w.StartUpdate();
    // The status was set after the dots were switched on, so the first tick shows none and the
    // second shows one.
    const QStringList expected = {"Work: 10%", "Work: 20%.", "Work: 30%..", "Work: 40%...", "Work: 50%"};
    for (const QString& e : expected) {
      clock.Advance(500);
      QCOMPARE(w.StatusLine(), e);
    }
    // Dots set anew come from the next tick on, starting at one.
    w.setShowStatusEllipsis(true);
    clock.Advance(500);
    QCOMPARE(w.StatusLine(), QStringLiteral("Work: 60%."));
  }

  void updateWithAllFlagsOff() {
    clsTestClock clock;
    frmWaitCancelProgress w;
    QSignalSpy spy(&w, &frmWaitCancelProgress::Update);
    w.setStatus(QStringLiteral("Plain"));
    w.StartUpdate();
    clock.Advance(1500);
    // Update is tied to StartUpdate, not to the display flags: 1500 ms give three ticks even with
    // nothing to animate.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(w.StatusLine(), QStringLiteral("Plain"));
    QVERIFY(!w.StatusBold());
  }

  void flashBold() {
    clsTestClock clock;
    frmWaitCancelProgress w;
    w.setFlashStatusBold(true);
    w.setStatus(QStringLiteral("Busy"));
    w.StartUpdate();
    QList<bool> seen;
    for (int i = 0; i < 4; ++i) {
      clock.Advance(500);
      seen << w.StatusBold();
    }
    QCOMPARE(seen, (QList<bool>{true, false, true, false}));
    clock.Advance(500);
    // The fifth tick leaves the line bold, so the check after setStatus shows that new text, even
    // the same text, resets it to normal.
    QVERIFY(w.StatusBold());
    w.setStatus(QStringLiteral("Busy"));
    QVERIFY(!w.StatusBold());
  }

  void closeWindowInsideUpdate() {
    clsTestClock clock;
    frmWaitCancelProgress w;
    int updates = 0;
    connect(&w, &frmWaitCancelProgress::Update, [&] {
      // Closes from within the tick that is being handled, at the second one, 1000 ms in. Both the
      // exec and the timer must end there.
      if (++updates == 2) w.CloseWindow();
    });
    w.setMax(10);
    w.StartUpdate();
    QTimer::singleShot(0, &w, [&] { clock.Advance(1000); });
    w.exec();
    QCOMPARE(updates, 2);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.Updating());
    // Stopped, not left ticking under the hidden window.
    clock.Advance(5000);
    QCOMPARE(updates, 2);
    QCOMPARE(clock.RunningTimers(), 0);
    // And the next showing ticks again.
    w.StartUpdate();
    clock.Advance(500);
    // Still counts on from 2, so the handler does not close again and one tick gives exactly 3.
    QCOMPARE(updates, 3);
  }

  void cancelTwiceGivesTwoCanceled() {
    clsTestClock clock;
    frmWaitCancelProgress w;
    QSignalSpy spy(&w, &frmWaitCancelProgress::Canceled);
    w.StartUpdate();
    QTimer::singleShot(0, &w, [&] {
      QTest::mouseClick(w.findChild<QPushButton*>(), Qt::LeftButton);
      QTest::mouseClick(w.findChild<QPushButton*>(), Qt::LeftButton);  // greyed: nothing
      QTest::keyClick(&w, Qt::Key_Escape);                             // greyed: nothing
      w.close();                                                       // the close box
      QVERIFY(w.isVisible());
      clock.Advance(500);  // the window keeps ticking until the owner closes it
      w.CloseWindow();
    });
    w.Show();
    // The first click and the close box count; the second click and Esc fall on the greyed button.
    QCOMPARE(spy.count(), 2);
    QVERIFY(w.CancelEnabled());
  }
};

QTEST_MAIN(tst_frmWaitCancelProgress)
#include "tst_frmWaitCancelProgress.moc"
