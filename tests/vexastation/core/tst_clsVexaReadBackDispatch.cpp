// The read-back dispatch on the fixture's unit: each kind of value reaches
// its row (by command index and word), the charts, the latch and the
// logger; lamps, vectors, gamma pairs and pulse-edge values; the rate text,
// the unit's silence past the time-out, and the failures that disconnect from the event loop.
#include <QtTest>

#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"
#include "tests/vexastation/core/ReadBackRig.h"
#include "vexastation/core/clsVexaReadBackDispatch.h"
#include "vexastation/core/clsVexaScreenPace.h"

namespace {
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
QByteArray Bool(bool b) { return QByteArray(1, char(b ? 0xA5 : 0x5A)); }
QByteArray Single(float f) { return ReadBackFixture::Encode(QJsonObject{{"type", 4}, {"width", 4}, {"value", f}}); }
QByteArray Singles(std::initializer_list<float> l) {
  QByteArray b;
  for (float f : l) b += Single(f);
  return b;
}
}  // namespace

class tst_clsVexaReadBackDispatch : public QObject {
  Q_OBJECT

  // Connected, the entries ticked by the saved list, polling.
  static bool Start(ReadBackRig& r, const QByteArray& ticked) {
    WriteFile(r.dataFolder + "CollectionList.txt", ticked);
    if (!r.ConnectFully()) return false;
    return r.RunUntil([&] { return r.engine.ReadBackState() == 2 && r.loop.intListCount >= 1; });
  }
  static QString Row(ReadBackRig& r, const QString& caption) {
    const QStringList c = r.RowCaptions();
    return r.rb.rowTexts.value(int(c.indexOf(caption)), QStringLiteral("<none>"));
  }
  // Runs until n lists asked for from now on have been dispatched. The
  // list already asked for (the next is asked for as a reply is done) goes
  // first and its calls are dropped: it carries the unit's values from
  // before the call. The rows and lamps then show what the screen's next
  // tick shows.
  static bool Lists(ReadBackRig& r, int n) {
    clsVexaHost& host = r.engine.VexaHost();
    int done = 0;
    auto c = QObject::connect(&host, &clsVexaHost::GetListFinished, &host, [&](bool ok) { done += ok; });
    bool ran = true;
    if (host.CommandQueueSize() > 0) {
      ran = r.RunUntil([&] { return done >= 1; });
      r.rb.calls.clear();
      done = 0;
    }
    ran = ran && r.RunUntil([&] { return done >= n; });
    QObject::disconnect(c);
    if (!ran) return false;
    r.loop.Dispatch().ScreenPace().Flush();
    return true;
  }

 private slots:
  // The next list is asked for while this reply is handled, not a timer
  // tick later: the host sends it as soon as the reply leaves its queue.
  void theNextListIsAskedForAsAReplyIsDone() {
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(Start(r, "Temperature\r\n"));
    QList<int> queued;
    clsVexaHost& host = r.engine.VexaHost();
    // Connected after the loop's own handler.
    QObject::connect(&host, &clsVexaHost::GetListFinished, &host, [&] { queued.append(host.CommandQueueSize()); });
    QVERIFY(Lists(r, 3));
    QVERIFY(queued.size() >= 3);
    for (int n : queued) QCOMPARE(n, 2);  // the finished list and the next
  }

  void valuesByKind() {
    ReadBackRig r;
    r.UseFixture();
    r.unit.SetValue("Arc Count", FakeVexaUnit::Long(-1));  // unsigned 0xFFFFFFFF
    r.unit.SetValue("Forward Power", Single(12345.0f));
    QVERIFY(Start(r, "Gen On|Off\r\nForward Power\r\nUnit Name\r\nArc Count\r\nTemperature\r\nSupply Level\r\n"));
    const int gen = r.model.FindListIndex(r.Index("Gen On|Off"), 0);
    const int power = r.model.FindListIndex(r.Index("Forward Power"), 0);
    const int arc = r.model.FindListIndex(r.Index("Arc Count"), 0);
    r.model.Items[gen].boolStripActive = true;
    r.model.Items[gen].intStripYAxis = 2;
    r.rb.scatterX[0] = gen;
    r.rb.scatterY[0] = power;
    r.unit.SetValue("Gen On|Off", Bool(true));
    r.rb.calls.clear();
    QVERIFY(Lists(r, 1));
    QCOMPARE(Row(r, "Gen On|Off"), QStringLiteral("True"));
    QCOMPARE(Row(r, "Forward Power"), QStringLiteral("12.345e+3"));
    QCOMPARE(Row(r, "Unit Name"), QStringLiteral("Bench Unit"));
    QCOMPARE(Row(r, "Arc Count"), QStringLiteral("4294967295"));
    QCOMPARE(Row(r, "Temperature"), QStringLiteral("-40"));
    QCOMPARE(Row(r, "Supply Level Word 2"), QStringLiteral("3.500"));
    QVERIFY(r.rb.calls.contains(QStringLiteral("strip bool 2 1")));
    QVERIFY(r.rb.calls.contains(QStringLiteral("log bool %1 1").arg(gen)));
    QVERIFY(r.rb.calls.contains(QStringLiteral("scatter 0 -1 12345")));
    QVERIFY(r.rb.calls.contains(QStringLiteral("log %1 4.29497e+09").arg(arc)));
    QVERIFY(r.rb.calls.contains(QStringLiteral("log text %1 Bench Unit").arg(r.model.FindListIndex(r.Index("Unit Name"), 0))));
    QCOMPARE(r.rb.Calls("strip").size(), 1);  // a text is never charted, the rest is not graphed
    // The Pyrance station gets every record unchanged, the unsigned one too.
    QVERIFY(r.rb.calls.contains(QStringLiteral("pyrance %1 %2").arg(r.Index("Arc Count")).arg(Variant(qint32(-1)).Describe())));
    QCOMPARE(r.rb.lampColors.value(VexaLamp::shpStatusRfOn), clsVexaReadBackDispatch::LampCyan);
    r.unit.SetValue("Gen On|Off", Bool(false));
    r.unit.SetValue("Ifc Priority Flag", Bool(true));
    QVERIFY(Lists(r, 1));
    QCOMPARE(Row(r, "Gen On|Off"), QStringLiteral("False"));
    QCOMPARE(r.rb.lampColors.value(VexaLamp::shpStatusRfOn), clsVexaReadBackDispatch::LampOff);
    QCOMPARE(r.rb.lampColors.value(VexaLamp::shpStatusInterfaceHasControl), clsVexaReadBackDispatch::LampGreen);
    QCOMPARE(r.rb.lampColors.value(VexaLamp::shpStatusFault), clsVexaReadBackDispatch::LampOff);
  }

  // An empty value on a 3-word item empties its three rows; the rows after
  // it keep their own values.
  void anEmptyValueEmptiesItsRows() {
    ReadBackRig r;
    r.UseFixture();
    r.unit.gets[r.unit.GetIndex("Supply Level")].type = 6;  // no type the parser knows
    QVERIFY(Start(r, "Supply Level\r\nArc Count\r\nTemperature\r\n"));
    for (int w = 0; w < 3; ++w) r.rb.rowTexts[w] = QStringLiteral("stale");
    QVERIFY(Lists(r, 1));
    QCOMPARE(r.RowCaptions().size(), 5);
    for (int w = 0; w < 3; ++w) QCOMPARE(r.rb.rowTexts.value(w), QString());
    QCOMPARE(Row(r, "Arc Count"), QStringLiteral("12"));
    QCOMPARE(Row(r, "Temperature"), QStringLiteral("-40"));
    QVERIFY(r.Logged("objVexaHost_GetListFinished - Unknown Data Type: 1"));
  }

  // A value whose record is no entry of the collection list (hidden with
  // the advanced options) reaches the Pyrance station only.
  void notInTheCollectionListReachesPyranceOnly() {
    ReadBackRig r;
    r.UseFixture();
    qint16 service = -1;
    r.rb.onPyranceAddItems = [&](clsVexaListModel& m) {
      service = r.Index("Service Counter");
      if (r.engine.VexaParser().AddItemToGetListByIndex(0, service))
        m.AddListItem(service, 0, "Service Counter", false, false, false, true);
    };
    QVERIFY(Start(r, ""));
    r.rb.calls.clear();
    QVERIFY(Lists(r, 1));
    const int L = r.model.FindListIndex(service, 0);
    QVERIFY(L >= 0);
    QVERIFY(!r.rb.calls.filter(QStringLiteral("log %1 ").arg(L)).size());
    QCOMPARE(r.rb.Calls(QStringLiteral("pyrance %1 ").arg(service)).size(), 1);
  }

  void vectorsRebuildOnlyOnAChange() {
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(Start(r, ""));
    // The first list after a pass rebuilt both panels: no bit set.
    QCOMPARE(r.rb.faultPanels, QList<QStringList>{QStringList{}});
    QCOMPARE(r.rb.warningPanels, QList<QStringList>{QStringList{}});
    QVERIFY(Lists(r, 2));
    QCOMPARE(r.rb.faultPanels.size(), 1);
    r.unit.SetValue("Fault Vector", FakeVexaUnit::Long(1) + FakeVexaUnit::Long(qint32(0x80000000)));
    QVERIFY(Lists(r, 2));
    QCOMPARE(r.rb.faultPanels.size(), 2);
    QCOMPARE(r.rb.faultPanels.last(), (QStringList{"Over Temperature", "Supply Fault"}));
    // A new pass empties the stored words: the next list rebuilds again.
    r.loop.ReprogramGetList();
    QVERIFY(r.RunUntil([&] { return r.engine.ReadBackState() == 2 && r.rb.faultPanels.size() == 3; }));
    QCOMPARE(r.rb.warningPanels.size(), 2);
  }

  void compareVectors_data() {
    QTest::addColumn<QVector<qint32>>("a");
    QTest::addColumn<QVector<qint32>>("b");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same") << QVector<qint32>{1, 2} << QVector<qint32>{1, 2} << false;
    QTest::newRow("a word") << QVector<qint32>{1, 2} << QVector<qint32>{1, 3} << true;
    QTest::newRow("length") << QVector<qint32>{1} << QVector<qint32>{1, 0} << true;
    QTest::newRow("after a pass") << QVector<qint32>{0, 0} << QVector<qint32>{} << true;
  }
  void compareVectors() {
    QFETCH(QVector<qint32>, a);
    QFETCH(QVector<qint32>, b);
    QFETCH(bool, changed);
    QCOMPARE(clsVexaReadBackDispatch::CompareVectors(a, b), changed);
  }

  // Scatter words beyond the Scatter Time words are not stored; the plot
  // gets one point per scatter-time word and series, every series of the
  // scatter plot one point a list.
  void pulseEdgeAndScatterPoints() {
    ReadBackRig r;
    r.UseFixture();
    r.unit.gets[r.unit.GetIndex("Scatter Time")].words = 2;
    r.unit.gets[r.unit.GetIndex("Scatter Time")].value = Singles({0.5f, 0.75f});
    r.unit.SetValue("Scatter Level 1", Singles({1.0f, 2.0f, 3.0f}));
    r.rb.pulseEdgeSeriesItems[1] = {0};
    QVERIFY(Start(r, ""));
    r.rb.calls.clear();
    QVERIFY(Lists(r, 1));
    QCOMPARE(r.model.sngScatterTime, (QVector<float>{0.5f, 0.75f}));
    QCOMPARE(r.model.sngPulseEdgeValue.size(), 2);
    const QStringList pulse = r.rb.Calls("pulse");
    QCOMPARE(pulse.size() % 10, 0);
    QVERIFY(pulse.contains("pulse 1 0.5 1"));
    QVERIFY(pulse.contains("pulse 1 0.75 2"));
    QVERIFY(pulse.contains("pulse 0 0.5 0"));
    QVERIFY(pulse.filter(QRegularExpression(" 3$")).isEmpty());  // the third word has no scatter time
    QCOMPARE(r.rb.Calls("scatter").size() % 5, 0);
    QVERIFY(!r.rb.Calls("scatter").isEmpty());
  }

  void smithChartPoints_data() {
    QTest::addColumn<bool>("random");
    QTest::addColumn<bool>("withGamma");
    QTest::addColumn<int>("points");
    QTest::newRow("two pairs") << false << true << 2;
    QTest::newRow("random test, no gamma items") << true << false << 4;
    QTest::newRow("no gamma items") << false << false << 0;
  }
  void smithChartPoints() {
    QFETCH(bool, random);
    QFETCH(bool, withGamma);
    QFETCH(int, points);
    ReadBackRig r;
    r.UseFixture();
    if (!withGamma)
      for (const char* d : {"|Gamma1|", "<Gamma1", "|Gamma2|", "<Gamma2"}) r.unit.Without(d);
    r.rb.randomSmith = random;
    r.loop.Dispatch().Random = [] { return 0.5; };
    QVERIFY(Start(r, ""));
    r.rb.calls.clear();
    // Lists dispatched since the calls were cleared (connected after the
    // loop's own handler, so each list's points are in when it counts).
    int lists = 0;
    clsVexaHost& host = r.engine.VexaHost();
    QObject::connect(&host, &clsVexaHost::GetListFinished, &host, [&](bool ok) { lists += ok; });
    QVERIFY(r.RunUntil([&] { return lists >= 2; }));
    QCOMPARE(r.rb.Calls("smith").size(), points * lists);
    if (withGamma) QVERIFY(r.rb.calls.contains("smith 0 0.5 45"));
    if (random) QVERIFY(r.rb.calls.contains("smith 3 0.5 180"));
  }

  // A chart that fails its appends loses those points only: the Smith
  // chart still gets its pairs, the failure is logged, polling goes on.
  void aFailingChartCostsOnlyItsPoints() {
    ReadBackRig r;
    r.UseFixture();
    r.rb.throwOnScatter = true;
    QVERIFY(Start(r, "Forward Power\r\n"));
    r.rb.calls.clear();
    QVERIFY(Lists(r, 3));
    QVERIFY(r.rb.Calls("scatter").isEmpty());
    QVERIFY(r.rb.Calls("smith 0").size() >= 3);
    QVERIFY(r.rb.Calls("log ").size() >= 3);
    QVERIFY(r.log->GetErrorLog().contains(
        "objVexaHost_GetListFinished - Error, Success Flag: True, List Index: 0, Scatter Plot, Error: scatter plot refused the point"));
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csConnected);
  }

  // A channel whose angle is not in the list gets no point.
  void aLoneMagnitudeGetsNoPoint() {
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(Start(r, ""));
    r.model.intGammaAngleIndex[1] = -1;
    r.rb.calls.clear();
    QVERIFY(Lists(r, 1));
    QVERIFY(r.rb.Calls("smith 1").isEmpty());
    QVERIFY(!r.rb.Calls("smith 0").isEmpty());
  }

  void rateText() {
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(Start(r, ""));
    r.loop.intListCount = 50;
    r.loop.Dispatch().tmrListsPerSecond_Timer();
    QCOMPARE(r.site.vexaStatus.last(),
             QStringLiteral("VEXA: Connected - Lists Per Second: 50, Items Per List: %1")
                 .arg(r.engine.VexaParser().GetListSize(0)));
    QCOMPARE(r.loop.intListCount, qint16(0));
    QVERIFY(r.engine.tmrListsPerSecond().Enabled());
  }

  void noAnswerStatusAfterTheTimeOut_data() {
    QTest::addColumn<float>("timeout");
    QTest::addColumn<int>("quietSeconds");
    QTest::newRow("1 s time-out") << 1.0f << 2;
    QTest::newRow("3 s time-out") << 3.0f << 4;
    QTest::newRow("2.5 s time-out") << 2.5f << 3;
  }
  // A list asked for and no answer: the status says so once the request has
  // waited longer than the host's time-out, and the next list clears it.
  void noAnswerStatusAfterTheTimeOut() {
    QFETCH(float, timeout);
    QFETCH(int, quietSeconds);
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(Start(r, ""));
    r.engine.VexaHost().setRetryTimeout(timeout);
    QVERIFY(r.engine.VexaHost().CommandQueueSize() > 0);
    const QString noAnswer = QStringLiteral("VEXA: No Answer From Unit - Retrying");
    for (int second = 1; second <= quietSeconds; ++second) {
      r.loop.intListCount = 0;
      r.loop.Dispatch().tmrListsPerSecond_Timer();
      QCOMPARE(r.site.vexaStatus.last() == noAnswer, second == quietSeconds);
    }
    QVERIFY(Lists(r, 1));
    QVERIFY2(r.site.vexaStatus.last().startsWith(QLatin1String("VEXA: Connected - Lists Per Second: ")),
             qPrintable(r.site.vexaStatus.last()));
  }

  void failedRepliesDisconnectOnce_data() {
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("line");
    QTest::newRow("failed") << false << "objVexaHost_GetListFinished - Get List Error";
    QTest::newRow("unparsable") << true << "objVexaHost_GetListFinished - Parse Get List Error";
  }
  void failedRepliesDisconnectOnce() {
    QFETCH(bool, success);
    QFETCH(QString, line);
    ReadBackRig r;
    r.UseFixture();
    QVERIFY(Start(r, ""));
    r.engine.tmrReadBacks().setEnabled(false);
    r.engine.VexaHost().EmptyCommandQueue(true, false);
    const qint16 count = r.loop.intListCount;
    r.loop.Dispatch().objVexaHost_GetListFinished(success, 0, 2, QByteArray(2, '\0'));
    r.loop.Dispatch().objVexaHost_GetListFinished(success, 0, 2, QByteArray(2, '\0'));
    QCOMPARE(r.log->GetErrorLog().count(line), 2);
    QVERIFY(!r.engine.tmrReadBacks().Enabled());
    QCOMPARE(r.loop.intListCount, count);
    QCOMPARE(r.engine.ConnectState(), clsVexaConnection::csConnected);
    QCoreApplication::processEvents();
    QCOMPARE(r.site.waitsShown, 1);
  }
};

QTEST_GUILESS_MAIN(tst_clsVexaReadBackDispatch)
#include "tst_clsVexaReadBackDispatch.moc"
