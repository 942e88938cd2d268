// Programming a get list shows nothing itself: the wait is its caller's to
// show, and the caller's pointer stays as it was on every way out, success
// or failure.
#include <QCursor>
#include <QGuiApplication>
#include <QtTest>

#include "ParserFixture.h"
#include "common/clsErrorLog.h"
#include "common/modWait.h"
#include "tests/protocols/VexaHostRig.h"

namespace {
// Gives -1 when no override pointer is set, a value that no cursor shape has. Otherwise it reports
// the top of the application's override stack.
int OverrideShape() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? int(c->shape()) : -1;
}

// Takes the place of the default indicator and only counts, so the pointer on the override stack
// is the test's own.
class clsCountingIndicator : public IWaitIndicator {
 public:
  void BeginWait() override { ++begun; }
  void EndWait() override { ++ended; }
  int begun = 0;
  int ended = 0;
};
}  // namespace

class tst_VexaParserBusyPointer : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_rig.Reset(); }
  void cleanup() {
    // The indicator is a local of the test that has just returned, so its address must not stay
    // registered. This runs after a failed check too, as does the removal of leftover pointers
    // below.
    modWait::SetIndicator(nullptr);
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  }

  void parserLeavesTheWaitToItsCaller_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("logged");
    QTest::newRow("programmed") << "programmed" << true << "";
    QTest::newRow("no Setup Get List") << "no setup" << false
                                       << "ProgramGetList - Setup Get List Command Does Not Exist";
    QTest::newRow("bad list number") << "bad list" << false << "ProgramGetList - List Index Out Of Bounds: 3";
    QTest::newRow("port closed") << "closed" << false << "ProgramGetList - Bad PutSingle";
  }
  void parserLeavesTheWaitToItsCaller() {
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(QString, logged);
    HostRig rig;
    rig.ScriptUnit();
    if (path == QLatin1String("no setup")) {
      auto table = std::make_shared<clsVexaCommandTable>();
      // The table's single entry is not a Setup Get List, so the parser has nothing to program the
      // list with.
      QVERIFY(table->LoadGetPutTables(VexaImages::CommandImage({{1, 1, 1, 0, 0, 0, "Bool"}}, {})));
      m_rig.parser->setCommandTableObj(table);
      QVERIFY(m_rig.parser->AddItemToGetListByIndex(0, 0));
    } else {
      for (qint16 i : {3, 300}) QVERIFY(m_rig.parser->AddItemToGetListByIndex(0, i));
    }
    // The port closes only after the list is filled, so the failure comes from the put itself.
    if (path == QLatin1String("closed")) rig.ch.setPortOpen(false);
    const int list = path == QLatin1String("bad list") ? 3 : 0;

    clsCountingIndicator indicator;
    modWait::SetIndicator(&indicator);
    // A pointer the caller shows is the one that stays afterwards.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
      // The inner block ends the caller's wait before the counts are read, so begin and end must
      // both stand at one by then.
      clsWaitScope callersWait;
      QCOMPARE(m_rig.parser->ProgramGetList(*rig.host, list), ok);
    }
    QCOMPARE(indicator.begun, 1);
    QCOMPARE(indicator.ended, 1);
    QCOMPARE(OverrideShape(), int(Qt::CrossCursor));
    QGuiApplication::restoreOverrideCursor();
    // One restore must empty the stack. A pointer pushed and left by the parser would still be
    // there.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Moves the rig's clock on, so that a pointer change put off until later would show as well.
    rig.clock.Advance(50);
    QCOMPARE(OverrideShape(), -1);
    QCOMPARE(rig.events.size(), ok ? 3 : 0);  // the three puts went out
    if (logged.isEmpty())
      QCOMPARE(m_rig.log->GetErrorLog(), QString());
    else
      QVERIFY2(m_rig.log->GetErrorLog().contains(QStringLiteral("clsVexaParser: ") + logged),
               qPrintable(m_rig.log->GetErrorLog()));
  }

  // In a program with windows the default wait is the hourglass pointer.
  void defaultWaitIsThePointer() {
    QCOMPARE(OverrideShape(), -1);
    {
      // No indicator is installed here, so the scope uses the default one.
      clsWaitScope wait;
      QCOMPARE(OverrideShape(), int(Qt::WaitCursor));
    }
    QCOMPARE(OverrideShape(), -1);
  }

 private:
  ParserFixture::Rig m_rig;
};

// Override pointers belong to QGuiApplication, so this test cannot use the guiless main.
QTEST_MAIN(tst_VexaParserBusyPointer)
#include "tst_VexaParserBusyPointer.moc"
