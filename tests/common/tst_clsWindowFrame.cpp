// The shared window frame on a plain window, one row per way a window uses
// it: the close box and Esc run Close until the unload, Esc counts once and
// only in the window's own controls, Activated only from outside the
// window's own windows, Restore to the last state, and a window shown at
// its first or a stored place and size lies on its screen.
#include "common/clsWindowFrame.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {
// A plain window with one control and a frame whose Close only counts and hides. Close holds this
// object's address, so a Framed must stay where it was built and not be moved.
struct Framed {
  std::unique_ptr<QMainWindow> w = std::make_unique<QMainWindow>();
  clsWindowFrame* frame = nullptr;
  QLineEdit* edit = nullptr;
  int closes = 0;
  Framed() {
    auto* client = new QWidget(w.get());
    auto* lay = new QVBoxLayout(client);
    edit = new QLineEdit(client);
    lay->addWidget(edit);
    w->setCentralWidget(client);
    frame = new clsWindowFrame(w.get());
    frame->Close = [this] {
      ++closes;
      w->hide();
    };
  }
};
}  // namespace

class tst_clsWindowFrame : public QObject {
  Q_OBJECT

 private slots:
  void closeRunsCloseUntilTheUnload_data() {
    QTest::addColumn<bool>("ownerDecides");
    QTest::newRow("the frame's rule (charts, plots, logging, Pyrance)") << false;
    QTest::newRow("the owner's rule (scope, stations)") << true;
  }
  // Until the unload, closing the window must run Close and be refused; once unloading is set, the
  // window really closes and Close is not run again.
  void closeRunsCloseUntilTheUnload() {
    QFETCH(bool, ownerDecides);
    Framed f;
    QList<bool> asked;
    // The owner's answer decides: true lets the window go, false refuses. Before the unload it has
    // to call Close itself, or the close box would do nothing.
    if (ownerDecides)
      f.frame->QueryUnload = [&](bool user) {
        asked << user;
        if (f.frame->Unloading()) return true;
        f.frame->Close();
        return false;
      };
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    // QWidget::close returns false when the close is refused. The window is hidden afterwards only
    // because Close hid it.
    QVERIFY(!f.w->close());
    QCOMPARE(f.closes, 1);
    QVERIFY(f.w->isHidden());
    f.w->show();
    f.frame->setUnloading(true);
    QVERIFY(f.w->close());
    QCOMPARE(f.closes, 1);
    // The owner was asked once per close, and told false both times because the closes came from
    // code and not from the user.
    if (ownerDecides) QCOMPARE(asked, QList<bool>({false, false}));
  }

  void escapeRunsCloseOnce_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("escapeCloses");
    QTest::addColumn<int>("expected");
    QTest::newRow("a control placed at the start") << "edit" << int(Qt::NoModifier) << true << 1;
    QTest::newRow("a control placed later") << "later" << int(Qt::NoModifier) << true << 1;
    QTest::newRow("the keypad's Esc") << "edit" << int(Qt::KeypadModifier) << true << 1;
    QTest::newRow("Shift+Esc is no Esc") << "edit" << int(Qt::ShiftModifier) << true << 0;
    QTest::newRow("a dialog of the window takes its own") << "dialog" << int(Qt::NoModifier) << true << 0;
    QTest::newRow("a window that leaves Esc to its controls") << "edit" << int(Qt::NoModifier) << false << 0;
  }
  // A key event that nobody accepts travels from the control up through its parents, so a count of
  // exactly 1 also shows that one Esc is not counted again on the way.
  void escapeRunsCloseOnce() {
    QFETCH(QString, where);
    QFETCH(int, modifiers);
    QFETCH(bool, escapeCloses);
    QFETCH(int, expected);
    Framed f;
    f.frame->setEscapeCloses(escapeCloses);
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QWidget* target = f.edit;
    // Declared after f so that it is destroyed first. The window is the dialog's parent and would
    // otherwise delete it before this pointer did.
    std::unique_ptr<QDialog> dialog;
    // The button and its holder are added after the frame was made and the window shown, so the
    // frame has to notice controls that did not exist when it was built.
    if (where == "later") {
      auto* holder = new QWidget(f.w->centralWidget());
      f.w->centralWidget()->layout()->addWidget(holder);
      target = new QPushButton(QStringLiteral("Later"), holder);
      // A child added to a window already on screen is not shown at once by itself.
      holder->show();
    } else if (where == "dialog") {
      // The dialog has the window as parent but is a window of its own: Esc must reject it once
      // and leave the window's Close alone.
      dialog = std::make_unique<QDialog>(f.w.get());
      target = new QLineEdit(dialog.get());
      dialog->show();
    }
    int dialogRejects = 0;
    if (dialog) connect(dialog.get(), &QDialog::rejected, this, [&] { ++dialogRejects; });
    QTest::keyClick(target, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.closes, expected);
    if (dialog) QCOMPARE(dialogRejects, 1);
  }

  void activatedOnlyFromOutside_data() {
    QTest::addColumn<bool>("family");
    QTest::newRow("a window alone") << false;
    QTest::newRow("a station with a child") << true;
  }
  // Each step activates some window and then returns to the framed one; the running count tells
  // which returns were taken as coming from outside.
  void activatedOnlyFromOutside() {
    QFETCH(bool, family);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    // Another window of the program is active first, so the framed window's first activation comes
    // from outside and counts as 1.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QWidget child;
    child.resize(200, 100);
    Framed f;
    // The handle is looked up at each call because the child has no native window until it is
    // first shown.
    if (family) f.frame->Family = [&](const QWindow* w) { return w == child.windowHandle(); };
    QSignalSpy activated(f.frame, &clsWindowFrame::Activated);
    f.w->show();
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QCOMPARE(activated.count(), 1);
    // Back from the window's own dialog: nothing.
    {
      // The window as parent is what makes this dialog its own; no Family rule is needed for it.
      QDialog own(f.w.get());
      own.show();
      own.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&own));
    }
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QCOMPARE(activated.count(), 1);
    // Back from the family's child: nothing for a station, one more alone.
    child.show();
    child.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&child));
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    // The child has no parent, so only the Family rule ties it to the window. Without that rule
    // the return counts as one from outside.
    QCOMPARE(activated.count(), family ? 1 : 2);
    // From another window of the program: one more.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QCOMPARE(activated.count(), family ? 2 : 3);
    // Not while the owner says no.
    f.frame->MayActivate = [] { return false; };
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QCOMPARE(activated.count(), family ? 2 : 3);
  }

  void restoreBringsBackTheLastState_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
  }
  // LastState must still tell maximised from normal while the window is minimised, since Restore
  // has to bring that state back.
  void restoreBringsBackTheLastState() {
    QFETCH(bool, maximised);
    Framed f;
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.w->setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    QCOMPARE(bool(f.frame->LastState() & Qt::WindowMaximized), maximised);
    // Minimised is added to the current state and does not replace it, so in the maximised row
    // both flags are set until Restore clears the one.
    f.w->setWindowState(f.w->windowState() | Qt::WindowMinimized);
    QCOMPARE(bool(f.frame->LastState() & Qt::WindowMaximized), maximised);
    f.frame->Restore();
    QVERIFY(!(f.w->windowState() & Qt::WindowMinimized));
    QCOMPARE(bool(f.w->windowState() & Qt::WindowMaximized), maximised);
  }

  void fitFrame_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("placed");
    // The free area of a 1280x800 screen whose panel takes the top 30 px.
    QTest::newRow("inside stays") << QRect(100, 100, 600, 400) << QSize(100, 100) << QRect(100, 100, 600, 400);
    // The area ends at 30 + 770 = 800, so a frame 742 high can start no lower than 58. Its size is
    // kept.
    QTest::newRow("below the bottom moves up") << QRect(100, 160, 800, 742) << QSize(100, 100)
                                               << QRect(100, 58, 800, 742);
    QTest::newRow("past the right moves left") << QRect(900, 100, 600, 400) << QSize(100, 100)
                                               << QRect(680, 100, 600, 400);
    QTest::newRow("above and left comes down and right") << QRect(-300, -50, 600, 400) << QSize(100, 100)
                                                         << QRect(0, 30, 600, 400);
    // Only the height is too large: it is cut to 770 and the top goes to 30, while the left edge
    // and width stay.
    QTest::newRow("taller than the area gets smaller") << QRect(50, 60, 600, 900) << QSize(100, 100)
                                                       << QRect(50, 30, 600, 770);
    QTest::newRow("wider and taller") << QRect(0, 0, 2000, 1200) << QSize(100, 100) << QRect(0, 30, 1280, 770);
    // The minimum beats the area: 1400 shrinks to 1300 and not 1280, 900 to 780 and not 770. The
    // frame then starts at the area's top left and sticks out 20 px to the right and 10 px below.
    QTest::newRow("never below its minimum") << QRect(0, 0, 1400, 900) << QSize(1300, 780)
                                             << QRect(0, 30, 1300, 780);
    // A frame wholly outside is pushed to the nearest edges with its size kept: 1280 - 600 = 680
    // and 800 - 400 = 400.
    QTest::newRow("on a removed monitor") << QRect(3000, 1500, 600, 400) << QSize(100, 100)
                                          << QRect(680, 400, 600, 400);
  }
  void fitFrame() {
    QFETCH(QRect, frame);
    QFETCH(QSize, minimum);
    QFETCH(QRect, placed);
    // The area is passed in as fixed numbers, so these rows do not depend on the screen the test
    // runs on.
    QCOMPARE(clsWindowFrame::FitFrame(frame, QRect(0, 30, 1280, 770), minimum), placed);
  }

  void shownWindowLiesOnItsScreen_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("framed");
    // These rows are built from the real screen, since the windows are really shown there.
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize big = a.size() + QSize(200, 150);
    // The framed rows come first, so in a full run they are done before PlaceEveryWindow is called
    // for the frameless ones.
    for (bool framed : {true, false}) {
      const char* kind = framed ? "framed" : "frameless";
      // The top lies 100 px above the last free line, so a window 300 high reaches about 200 px
      // below the area.
      QTest::addRow("%s, below the bottom", kind) << QRect(a.left() + 40, a.bottom() - 100, 400, 300) << framed;
      QTest::addRow("%s, past the right", kind) << QRect(a.right() - 50, a.top() + 20, 400, 300) << framed;
      QTest::addRow("%s, on a removed monitor", kind) << QRect(a.right() + 2000, a.top() - 900, 400, 300) << framed;
      QTest::addRow("%s, larger than the screen", kind) << QRect(a.topLeft(), big) << framed;
    }
  }
  // Shown first, then hidden and shown again from a stored place: both
  // times the whole frame lies in the screen's free area.
  void shownWindowLiesOnItsScreen() {
    QFETCH(QRect, stored);
    QFETCH(bool, framed);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Framed f;
    // Without a frame object the placing has to come from PlaceEveryWindow. The frame pointer is
    // dead after the delete and must not be used in the rest of the test.
    if (!framed) {
      delete f.frame;
      clsWindowFrame::PlaceEveryWindow();
    }
    f.w->setMinimumSize(200, 150);
    for (int show = 0; show < 2; ++show) {
      // This sets the size inside the border, while the check below takes the frame with its
      // border and title bar, so the placing must allow for both.
      f.w->resize(stored.size());
      f.w->move(stored.topLeft());
      f.w->show();
      QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
      // The window system may report the border or move the window only after it is exposed, so
      // the check is repeated until it holds or times out.
      QTRY_VERIFY2(area.contains(f.w->frameGeometry()),
                   qPrintable(QStringLiteral("show %1: frame %2,%3 %4x%5 in %6x%7")
                                  .arg(show)
                                  .arg(f.w->frameGeometry().x())
                                  .arg(f.w->frameGeometry().y())
                                  .arg(f.w->frameGeometry().width())
                                  .arg(f.w->frameGeometry().height())
                                  .arg(area.width())
                                  .arg(area.height())));
      // Making a window fit must not take it below the minimum set above.
      QVERIFY(f.w->width() >= 200 && f.w->height() >= 150);
      f.w->hide();
    }
  }
};

// Widgets need a full QApplication, and the activation tests need a platform on which a window can
// become the active one.
QTEST_MAIN(tst_clsWindowFrame)
#include "tst_clsWindowFrame.moc"
