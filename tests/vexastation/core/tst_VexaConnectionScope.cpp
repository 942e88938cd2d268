// What the connection engine tells the scope: its put table once a
// connection is made, and every finished put with its outcome, so that a
// refused scope put can end the scope's run.
#include "tests/vexastation/core/StationRig.h"

#include <QtTest>

class tst_VexaConnectionScope : public QObject {
  Q_OBJECT
 private slots:
  void theScopeLearnsThePutTableOnConnecting() {
    StationRig r;
    QCOMPARE(r.site.calls.value("ScopeProgramGetList"), 0);
    QVERIFY(r.ConnectFully());
    QCOMPARE(r.site.calls.value("ScopeProgramGetList"), 1);
  }

  void finishedPutsCarryTheirOutcome_data() {
    QTest::addColumn<bool>("unitAcks");
    QTest::newRow("acknowledged") << true;
    QTest::newRow("refused") << false;
  }
  void finishedPutsCarryTheirOutcome() {
    QFETCH(bool, unitAcks);
    StationRig r;
    QVERIFY(r.ConnectFully());
    const qint16 put = r.engine.CommandTable()->SearchPutTableForIndex(QStringLiteral("Setpoint"));
    if (!unitAcks) r.unit.refusedPuts.insert("Setpoint");
    QCOMPARE(r.engine.VexaParser().PutSingleByIndex(r.engine.VexaHost(), put, Variant(1.5f)),
             qint16(clsVexaHost::Queued));
    QVERIFY(r.RunUntil([&] { return !r.site.scopeOutcomes.isEmpty(); }, 20000));
    QCOMPARE(r.site.scopeOutcomes.first(), qMakePair(put, unitAcks));
  }
};

QTEST_GUILESS_MAIN(tst_VexaConnectionScope)
#include "tst_VexaConnectionScope.moc"
