// The step runner: a step that throws is skipped with one debug-log line
// naming the function, the line and the reason; the sequence goes on.
#include "common/clsErrorLog.h"
#include "common/modClock.h"
#include "common/modSteps.h"

#include <QtTest>
#include <stdexcept>

namespace {
// One run of steps with what the checks need: the log, the names of the steps that started, and
// the line expected in the log.
struct Sequence {
  clsErrorLog log;
  QStringList ran;
  int failingLine = 0;

  // Three steps; the middle one fails as asked.
  void LoadSequence(int kind) {
    modSteps::Run(log, QStringLiteral("frmSample"), [&] { ran << QStringLiteral("first"); });
    // The log is expected to name the line on which the next Run call starts, so this statement
    // must stay directly above that call; a line put between them breaks the match. It is set for
    // kind 0 too, where nothing throws.
    failingLine = __LINE__ + 1;
    modSteps::Run(log, QStringLiteral("frmSample"), [&] {
      // The name is recorded before the throw, so a failing step still appears in ran and all
      // kinds give the same three names.
      ran << QStringLiteral("second");
      if (kind == 1) throw std::runtime_error("Disk Full");
      if (kind == 2) throw 42;
      if (kind == 3) throw std::runtime_error("");
    });
    modSteps::Run(log, QStringLiteral("frmSample"), [&] { ran << QStringLiteral("third"); });
  }
};
}  // namespace

class tst_modSteps : public QObject {
  Q_OBJECT

 private slots:
  void failingStepIsLoggedAndTheSequenceGoesOn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no failure") << 0 << QString();
    QTest::newRow("standard exception") << 1 << "Disk Full";
    QTest::newRow("anything else thrown") << 2 << "Unknown Failure";
    QTest::newRow("exception without a text") << 3 << "Unknown Failure";
  }
  void failingStepIsLoggedAndTheSequenceGoesOn() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    // Set up before any step runs, since the time stamp in the expected log line comes from this
    // clock.
    clsTestClock clock;
    Sequence s;
    s.LoadSequence(kind);
    QCOMPARE(s.ran, (QStringList{"first", "second", "third"}));
    if (reason.isEmpty()) {
      QCOMPARE(s.log.GetErrorLog(), QString());
      return;
    }
    // The whole log is compared, so a second entry or a missing line end fails as well as a wrong
    // reason.
    QCOMPARE(s.log.GetErrorLog(), QStringLiteral("1/2/2026 10:00:00 AM, frmSample: LoadSequence - Step Skipped "
                                                 "(Line %1): %2\r\n")
                                      .arg(s.failingLine)
                                      .arg(reason));
  }

  void runTellsWhetherTheStepRanThrough() {
    clsErrorLog log;
    QVERIFY(modSteps::Run(log, QStringLiteral("x"), [] {}));
    QVERIFY(!modSteps::Run(log, QStringLiteral("x"), [] { throw std::logic_error("no"); }));
  }

  void caughtReasonNamesWhatWasThrown_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("standard exception") << 1 << "Disk Full";
    QTest::newRow("anything else thrown") << 2 << "Unknown Failure";
    QTest::newRow("exception without a text") << 3 << "Unknown Failure";
  }
  void caughtReasonNamesWhatWasThrown() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QString caught;
    try {
      if (kind == 1) throw std::runtime_error("Disk Full");
      if (kind == 2) throw 42;
      throw std::runtime_error("");
    } catch (...) {
      // CaughtReason takes no argument and works from the exception being handled, so it has to be
      // called inside the handler.
      caught = modSteps::CaughtReason();
    }
    QCOMPARE(caught, reason);
  }

  void functionNameOfTheCallSite_data() {
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("name");
    QTest::newRow("member") << "void frmTerminal::Form_Load()" << "Form_Load";
    // Steps are passed as lambdas, so a signature may name the lambda; the enclosing method's name
    // is wanted, not the lambda's.
    QTest::newRow("lambda in a member") << "frmTerminal::Form_Load()::<lambda()>" << "Form_Load";
    QTest::newRow("free function") << "int main(int, char**)" << "main";
  }
  void functionNameOfTheCallSite() {
    QFETCH(QString, signature);
    QFETCH(QString, name);
    QCOMPARE(modSteps::FunctionName(signature.toLatin1().constData()), name);
  }
};

QTEST_GUILESS_MAIN(tst_modSteps)
#include "tst_modSteps.moc"
