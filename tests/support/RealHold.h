#pragma once
// A real left-button hold on a control (xdotool on the X server of the xvfb
// runs) during which a modal box from elsewhere comes up, raised from a
// timer as a wait window or another window's box would be. The mouse-up
// comes while the box is up, so it lands on the box's side: the repeat must
// end as the box comes up, not when (or whether) the window manager moves
// the activation to it, or the next tick acts under the box.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

// Why a real hold cannot run here; empty on the X server with xdotool.
inline QString RealHoldUnavailable() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return QStringLiteral("needs an X server (the xvfb run)");
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    return QStringLiteral("xdotool is not installed");
  return {};
}

#define SKIP_UNLESS_REAL_HOLD()                                                \
  do {                                                                        \
    const QString why_ = RealHoldUnavailable();                               \
    if (!why_.isEmpty()) QSKIP(qPrintable(why_));                             \
  } while (false)

struct RealHoldResult {
  QString failure;       // what went wrong; empty when all went as planned
  bool repeated = false;  // the repeat acted before the box came up
  bool stoppedAtOnce = false;  // ended by the time the box's show returned
  bool stoppedInBox = false;
  int actsInBox = -1;    // acts from the box's coming up to its closing
};

// repeating: the repeat has acted a few times; stopped: it has ended (its
// timer off); acts: how often it has acted so far.
inline RealHoldResult HoldWhileABoxComesUp(QWidget* control, const std::function<bool()>& repeating,
                                           const std::function<bool()>& stopped, const std::function<int()>& acts) {
  RealHoldResult r;
  r.failure = RealHoldUnavailable();
  if (!r.failure.isEmpty()) return r;
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  const auto xdo = [&](const QStringList& args) { return QProcess::execute(xdotool, args) == 0; };
  QWidget* window = control->window();
  window->raise();
  window->activateWindow();
  const QPoint at = control->mapToGlobal(control->rect().center());
  if (!xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}) ||
      !QTest::qWaitFor([&] { return control->underMouse(); }, 5000)) {
    r.failure = QStringLiteral("the pointer never reached the control");
    return r;
  }
  if (!xdo({QStringLiteral("mousedown"), QStringLiteral("1")})) {
    r.failure = QStringLiteral("xdotool mousedown failed");
    return r;
  }
  r.repeated = QTest::qWaitFor(repeating, 20000);
  if (!r.repeated) {
    xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    r.failure = QStringLiteral("the held control never repeated");
    return r;
  }
  bool boxDone = false;
  QTimer::singleShot(0, window, [&] {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Please Wait - Tessaline"),
                    QStringLiteral("Another window's box."), QMessageBox::Ok, window);
    const int before = acts();
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    r.stoppedAtOnce = stopped();
    QElapsedTimer waited;
    waited.start();
    // Looks inside the box's own loop until the repeat has ended or 5 s
    // have passed, then lets go of the button and closes the box.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, &box, [&] {
      const bool ended = stopped();
      if (!ended && waited.elapsed() < 5000) return;
      look.stop();
      r.stoppedInBox = ended;
      xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
      r.actsInBox = acts() - before;
      box.done(0);
    });
    look.start();
    box.exec();
    boxDone = true;
  });
  if (!QTest::qWaitFor([&] { return boxDone; }, 30000)) r.failure = QStringLiteral("the box never closed");
  return r;
}

#define QVERIFY_REAL_HOLD(result)                                                   \
  do {                                                                             \
    const RealHoldResult& held_ = (result);                                        \
    QVERIFY2(held_.failure.isEmpty(), qPrintable(held_.failure));                  \
    QVERIFY2(held_.stoppedAtOnce, "the repeat ran on as the box came up");         \
    QVERIFY2(held_.stoppedInBox, "the repeat ran on under the box");               \
    QCOMPARE(held_.actsInBox, 0);                                                  \
  } while (false)
