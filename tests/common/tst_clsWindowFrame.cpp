// The shared window frame on a plain window, one row per way a window uses
// it: the close box and Esc run Close until the unload, Esc counts once and
// only in the window's own controls, Activated only from outside the
// window's own windows, Restore to the last state.
#include "common/clsWindowFrame.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {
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
  void closeRunsCloseUntilTheUnload() {
    QFETCH(bool, ownerDecides);
    Framed f;
    QList<bool> asked;
    if (ownerDecides)
      f.frame->QueryUnload = [&](bool user) {
        asked << user;
        if (f.frame->Unloading()) return true;
        f.frame->Close();
        return false;
      };
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QVERIFY(!f.w->close());
    QCOMPARE(f.closes, 1);
    QVERIFY(f.w->isHidden());
    f.w->show();
    f.frame->setUnloading(true);
    QVERIFY(f.w->close());
    QCOMPARE(f.closes, 1);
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
    std::unique_ptr<QDialog> dialog;
    if (where == "later") {
      auto* holder = new QWidget(f.w->centralWidget());
      f.w->centralWidget()->layout()->addWidget(holder);
      target = new QPushButton(QStringLiteral("Later"), holder);
      holder->show();
    } else if (where == "dialog") {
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
  void activatedOnlyFromOutside() {
    QFETCH(bool, family);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QWidget child;
    child.resize(200, 100);
    Framed f;
    if (family) f.frame->Family = [&](const QWindow* w) { return w == child.windowHandle(); };
    QSignalSpy activated(f.frame, &clsWindowFrame::Activated);
    f.w->show();
    f.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    QCOMPARE(activated.count(), 1);
    // Back from the window's own dialog: nothing.
    {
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
  void restoreBringsBackTheLastState() {
    QFETCH(bool, maximised);
    Framed f;
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.w->setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    QCOMPARE(bool(f.frame->LastState() & Qt::WindowMaximized), maximised);
    f.w->setWindowState(f.w->windowState() | Qt::WindowMinimized);
    QCOMPARE(bool(f.frame->LastState() & Qt::WindowMaximized), maximised);
    f.frame->Restore();
    QVERIFY(!(f.w->windowState() & Qt::WindowMinimized));
    QCOMPARE(bool(f.w->windowState() & Qt::WindowMaximized), maximised);
  }
};

QTEST_MAIN(tst_clsWindowFrame)
#include "tst_clsWindowFrame.moc"
