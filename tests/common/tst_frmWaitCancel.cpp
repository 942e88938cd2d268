/*
 * Covers the wait window: the dots that follow its status text, the Canceled signal, and the ways
 * to end a showing. Canceling only informs the owner; the window stays up until CloseWindow or
 * Unload is called. Time comes from a test clock that is moved by hand, so the dots are checked to
 * the millisecond without real waiting. Modal showings queue their actions on a zero timer before
 * exec or Show blocks.
 */
#include "common/frmWaitCancel.h"
#include "common/modClock.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_frmWaitCancel : public QObject {
  Q_OBJECT
 private slots:
  void captionAndText() {
    frmWaitCancel w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Please Wait - Tessaline - Norvane Devices, Inc."));
    auto labels = w.findChildren<QLabel*>();
    bool found = false;
    // Looks through all labels because the window has several texts and their order among the
    // children is no part of the rule.
    for (auto* l : labels)
      found |= l->text() == QStringLiteral("This may take a few moments.  Please wait or cancel.");
    QVERIFY(found);
    QCOMPARE(w.size(), QSize(9135 / 15, 1470 / 15));
  }

  void dotsFollowStatus() {
    // Declared before the window, so it is destroyed after it and outlives the timers the window
    // runs on it.
    clsTestClock clock;
    frmWaitCancel w;
    w.setStatus(QStringLiteral("Connecting"));
    w.setShowStatusEllipsis(true);
    QCOMPARE(w.StatusLine(), QStringLiteral("Connecting"));
    const QStringList expected = {QStringLiteral("Connecting."), QStringLiteral("Connecting.."),
                                  QStringLiteral("Connecting..."), QStringLiteral("Connecting"),
                                  QStringLiteral("Connecting.")};
    QString previous = w.StatusLine();
    for (const QString& e : expected) {
      // Stopping one millisecond short pins the tick to exactly 500: the old line must still stand
      // at 499. The dots go one, two, three, none, one.
      clock.Advance(499);
      QCOMPARE(w.StatusLine(), previous);
      clock.Advance(1);
      QCOMPARE(w.StatusLine(), e);
      previous = e;
    }
    // A new status shows bare at once and again at the next tick.
    w.setStatus(QStringLiteral("Retrying"));
    QCOMPARE(w.StatusLine(), QStringLiteral("Retrying"));
    // Changing the text restarts the cycle at no dots, so the first dot comes only on the second
    // tick, 1000 ms after the change.
    clock.Advance(500);
    QCOMPARE(w.StatusLine(), QStringLiteral("Retrying"));
    clock.Advance(500);
    QCOMPARE(w.StatusLine(), QStringLiteral("Retrying."));
    // Stopping leaves the line as last drawn.
    w.setShowStatusEllipsis(false);
    clock.Advance(2000);
    QCOMPARE(w.StatusLine(), QStringLiteral("Retrying."));
  }

  void cancelButtonEscAndCloseBox() {
    frmWaitCancel w;
    QSignalSpy spy(&w, &frmWaitCancel::Canceled);
    w.show();
    auto* cancel = w.findChild<QPushButton*>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The click greys the button but leaves the window up, since hiding it is the owner's part.
    QVERIFY(!w.CancelEnabled());
    QVERIFY(w.isVisible());
    // Esc does nothing while the button is greyed.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
    // The close box never closes and raises Canceled every time.
    w.close();
    w.close();
    // One from the click and one from each close; the greyed button stops Esc but not the close
    // box.
    QCOMPARE(spy.count(), 3);
    QVERIFY(w.isVisible());
    w.CloseWindow();
    QVERIFY(!w.isVisible());
    // CloseWindow also makes the button usable again, so the next showing can be canceled.
    QVERIFY(w.CancelEnabled());
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(spy.count(), 4);
    w.Unload();
    QVERIFY(!w.isVisible());
  }

  void closeWindowEndsModalShowFromAHandler() {
    clsTestClock clock;
    frmWaitCancel w;
    int canceled = 0;
    connect(&w, &frmWaitCancel::Canceled, &w, [&] {
      ++canceled;
      // Runs while the window is still inside its own signal, itself raised by the close box, and
      // must still end the exec below.
      w.CloseWindow();
    });
    w.setShowStatusEllipsis(true);
    w.setStatus(QStringLiteral("Wait"));
    QTimer::singleShot(0, &w, [&] {
      QVERIFY(w.isVisible());
      clock.Advance(1000);
      w.close();  // the close box
    });
    w.exec();
    QCOMPARE(canceled, 1);
    QVERIFY(!w.isVisible());
    QVERIFY(w.CancelEnabled());
    // The dots were still on when the window closed, so their timer has to be stopped by the
    // closing.
    QCOMPARE(clock.RunningTimers(), 0);
    // A second showing waits again for the next CloseWindow.
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
      shown = w.isVisible();
      w.CloseWindow();
    });
    // Show blocks like exec; if it returned at once, shown would still be false on the next line.
    w.Show();
    QVERIFY(shown);
  }

  void closeWindowWhileHiddenIsHarmless() {
    frmWaitCancel w;
    // A close without a showing must not be remembered, or the exec below would end before the
    // queued check sees the window.
    w.CloseWindow();
    QVERIFY(!w.isVisible());
    bool visibleInside = false;
    QTimer::singleShot(0, &w, [&] {
      visibleInside = w.isVisible();
      w.CloseWindow();
    });
    w.exec();
    QVERIFY(visibleInside);
  }
};

QTEST_MAIN(tst_frmWaitCancel)
#include "tst_frmWaitCancel.moc"
