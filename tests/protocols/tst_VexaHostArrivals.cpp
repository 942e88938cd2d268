// The command host on a channel that reports its arrivals: a reply is taken
// as it arrives, without waiting for a timer tick; an idle wait does not
// poll; bytes still buffered after a one-byte step are taken a tick later.
// (The time-outs on such a channel: tst_clsVexaHost.)
#include <QtTest>

#include "tests/protocols/VexaHostRig.h"

using namespace modVexa;

class tst_VexaHostArrivals : public QObject {
  Q_OBJECT

 private slots:
  void aReplyIsTakenAsItArrives_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("ticksToSend");  // a get-list goes out at once
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("get-list") << int(CodeGetList) << 0 << Hex("9D 34 12 47 9B");
    QTest::newRow("get-single") << int(CodeGetSingle) << 1 << Hex("9D 34 12 47 9B");
    QTest::newRow("put-single") << int(CodePutSingle) << 1 << Hex("95");
  }
  void aReplyIsTakenAsItArrives() {
    QFETCH(int, code);
    QFETCH(int, ticksToSend);
    QFETCH(QByteArray, reply);
    HostRig r;
    r.ReportArrivals();
    QVERIFY(r.host->StepsOnArrival());
    if (code == CodeGetList) r.host->GetList(0, 2);
    else if (code == CodeGetSingle) r.host->GetSingle(5, 2);
    else r.host->PutSingle(12, Hex("A5"));
    r.clock.Advance(ticksToSend);
    QCOMPARE(r.FramesSent(), 1);
    r.ch.Feed(reply);  // no time passes: no tick can have run
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    if (code != CodePutSingle) QCOMPARE(r.events[0].data, Hex("34 12"));
    QCOMPARE(r.host->CommandQueueSize(), 0);
  }

  // Waiting for a silent unit reads the channel a few times, not once a
  // millisecond; a polled channel is still read every tick.
  void anIdleWaitDoesNotPoll_data() {
    QTest::addColumn<bool>("reports");
    QTest::addColumn<int>("mostReads");
    QTest::addColumn<int>("leastReads");
    QTest::newRow("reports arrivals") << true << 3 << 0;
    QTest::newRow("polled") << false << 1500 << 1400;
  }
  void anIdleWaitDoesNotPoll() {
    QFETCH(bool, reports);
    QFETCH(int, mostReads);
    QFETCH(int, leastReads);
    HostRig r;
    if (reports) r.ReportArrivals();
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    QCOMPARE(r.FramesSent(), 1);
    const int from = r.ch.readCalls;
    r.clock.Advance(1500);
    const int reads = r.ch.readCalls - from;
    QVERIFY2(reads <= mostReads && reads >= leastReads, qPrintable(QString::number(reads)));
    QVERIFY(r.events.isEmpty());
  }

  // Between the pieces of a reply the host tells the channel how many bytes
  // must still come (one for each data byte and the checksum, and the EOT),
  // within what is left of its time-out; a polled channel is told nothing.
  void theRestOfAReplyIsHeld_data() {
    QTest::addColumn<bool>("reports");
    QTest::addColumn<QList<int>>("cuts");   // where the reply frame is cut into pieces
    QTest::addColumn<QList<int>>("holds");  // the bytes asked for after each piece but the last
    QTest::newRow("three pieces") << true << QList<int>{3, 6} << QList<int>{6, 3};
    QTest::newRow("the SOT alone first") << true << QList<int>{1} << QList<int>{8};
    QTest::newRow("in one piece") << true << QList<int>{} << QList<int>{};
    QTest::newRow("polled") << false << QList<int>{3, 6} << QList<int>{};
  }
  void theRestOfAReplyIsHeld() {
    QFETCH(bool, reports);
    QFETCH(QList<int>, cuts);
    QFETCH(QList<int>, holds);
    HostRig r;
    if (reports) r.ReportArrivals();
    r.host->setRetryTimeout(3.0f);
    r.host->GetList(0, 6);
    const QByteArray frame = ReplyFrame(Hex("01 02 03 04 05 06"));
    QCOMPARE(frame.size(), 9);  // SOT, six data bytes, the checksum, EOT: nothing stuffed
    int from = 0;
    cuts.append(frame.size());
    for (int k = 0; k < cuts.size(); ++k) {
      r.clock.Advance(500);
      r.ch.Feed(frame.mid(from, cuts[k] - from));
      from = cuts[k];
      if (!reports) r.clock.Advance(1);
      if (k < holds.size()) {
        QCOMPARE(r.ch.holds.size(), k + 1);
        QCOMPARE(r.ch.holds[k].first, holds[k]);
        const int left = 3000 - 500 * k;  // the time-out runs from the SOT
        QVERIFY2(r.ch.holds[k].second > 0 && r.ch.holds[k].second < left, qPrintable(QString::number(r.ch.holds[k].second)));
      }
    }
    QCOMPARE(r.ch.holds.size(), holds.size());
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.events[0].data, Hex("01 02 03 04 05 06"));
  }

  // Stray bytes and the reply in one arrival: one byte is drained by the
  // step the arrival runs, the rest a tick later, never left for the
  // time-out.
  void bytesLeftBufferedAreTakenATickLater() {
    HostRig r;
    r.ReportArrivals();
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.ch.Feed(Hex("01 02 9D 34 12 47 9B"));
    QVERIFY(r.events.isEmpty());
    r.clock.Advance(3);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    QVERIFY(r.Logged("clsVexaHost: GetWaitForSOT - Byte Drained: 1, Index: 5"));
  }

  // A channel that answers inside the send (its arrival is reported while
  // the step runs): the answer is taken at the next tick.
  void anAnswerInsideTheSendIsTakenAtTheNextTick() {
    HostRig r;
    r.ReportArrivals();
    r.ch.OnSend = [&r](const QByteArray& bytes) {
      if (bytes.size() > 1) r.ch.Feed(Hex("9D 34 12 47 9B"));
    };
    r.host->GetList(0, 2);
    QVERIFY(r.events.isEmpty());
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
  }

  // A replaced channel that does not report arrivals is polled again.
  void aPolledChannelAfterAReportingOne() {
    HostRig r;
    r.ReportArrivals();
    FakeChannel polled;
    r.host->setIOChannelObj(&polled);
    QVERIFY(!r.host->StepsOnArrival());
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.ch.Feed(Hex("9D 34 12 47 9B"));  // the old channel: no step
    QVERIFY(r.events.isEmpty());
    polled.rx = Hex("9D 34 12 47 9B");  // no report: found by the poll
    r.clock.Advance(2);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
  }
};

QTEST_GUILESS_MAIN(tst_VexaHostArrivals)
#include "tst_VexaHostArrivals.moc"
