// A termination request dismisses every modal box with its safe answer,
// now and as they open, so the ordered exit can run whatever the program was
// showing; a wait window is left to the exit and cancelled once it has run.
#include "common/clsTerminationRequest.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <csignal>

using Buttons = IDialogService::Buttons;
using Result = IDialogService::Result;

namespace {
// Runs f once a modal window is up (inside its loop).
void WhenModalShown(QObject* context, std::function<void()> f) {
  auto* poll = new QTimer(context);
  QObject::connect(poll, &QTimer::timeout, context, [poll, f] {
    if (!QApplication::activeModalWidget()) return;
    poll->stop();
    poll->deleteLater();
    f();
  });
  poll->start(1);
}
}  // namespace

class tst_clsTerminationRequest : public QObject {
  Q_OBJECT

 private slots:
  void openBoxGetsItsSafeAnswer_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Result>("answer");
    QTest::newRow("Ok") << Buttons::Ok << Result::Ok;
    QTest::newRow("Ok/Cancel") << Buttons::OkCancel << Result::Cancel;
    QTest::newRow("Yes/No") << Buttons::YesNo << Result::No;
    QTest::newRow("Yes/No/Cancel") << Buttons::YesNoCancel << Result::Cancel;
    QTest::newRow("Retry/Cancel") << Buttons::RetryCancel << Result::Cancel;
  }
  void openBoxGetsItsSafeAnswer() {
    QFETCH(Buttons, buttons);
    QFETCH(Result, answer);
    clsTerminationRequest request;
    QSignalSpy requested(&request, &clsTerminationRequest::Requested);
    WhenModalShown(this, [&] { request.Request(); });
    // The program's default service: the real box.
    const Result got = modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Question,
                                                        QStringLiteral("Question"), QStringLiteral("Go on?"), buttons);
    QCOMPARE(got, answer);
    QCOMPARE(requested.count(), 1);
    QVERIFY(request.IsRequested());
  }

  void boxesOpenedAfterTheRequestAreDismissedToo() {
    clsTerminationRequest request;
    request.Request();
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning, QStringLiteral("Error"),
                                                QStringLiteral("The port could not be opened."), Buttons::Ok),
               Result::Ok);
      QVERIFY(!QApplication::activeModalWidget());
    }
  }

  void waitWindowStaysUntilTheExitHasRun() {
    clsTerminationRequest request;
    frmWaitCancel wait;
    int canceled = 0;
    // The owner of a wait stops its work on Cancel and closes the window.
    connect(&wait, &frmWaitCancel::Canceled, &wait, [&] {
      ++canceled;
      wait.CloseWindow();
    });
    bool upAfterRequest = false;
    // The exit runs inside the wait's loop; once it has run, the wait goes.
    connect(&request, &clsTerminationRequest::Requested, this, [&] {
      QTimer::singleShot(0, this, [&] {
        upAfterRequest = wait.isVisible() && canceled == 0;
        request.ExitFinished();
      });
    });
    wait.setStatus(QStringLiteral("Connecting to Server at 127.0.0.1"));
    WhenModalShown(this, [&] { request.Request(); });
    wait.Show(true);
    QVERIFY(upAfterRequest);
    QCOMPARE(canceled, 1);
    QVERIFY(!wait.isVisible());
  }

  void terminationSignalReachesAnOpenBox_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
  }
  void terminationSignalReachesAnOpenBox() {
    QFETCH(int, signal);
    clsTerminationRequest request;
    QVERIFY(request.WatchSignals());
    QSignalSpy requested(&request, &clsTerminationRequest::Requested);
    WhenModalShown(this, [signal] { ::raise(signal); });
    QCOMPARE(modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Question, QStringLiteral("Question"),
                                              QStringLiteral("Save?"), Buttons::YesNo),
             Result::No);
    QCOMPARE(requested.count(), 1);
  }
};

QTEST_MAIN(tst_clsTerminationRequest)
#include "tst_clsTerminationRequest.moc"
