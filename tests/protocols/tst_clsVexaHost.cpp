// The command host's step machine over a fake channel and a test clock.
#include "tests/protocols/VexaHostRig.h"

#include <QRandomGenerator>
#include <QtTest>
#include <stdexcept>

using namespace modVexa;

// The test slots each build their own HostRig, so queue, log and fake channel start fresh. Time
// passes through r.clock.Advance, which lets 18 s of time-outs run without real waiting. Replies
// reach the host in three ways: Feed puts bytes on the line at a chosen moment, OnSend reacts to a
// write, and ScriptUnit answers the requests by itself.
class tst_clsVexaHost : public QObject {
  Q_OBJECT
 private slots:
  void exchanges_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("data");  // put data, or get width as its size
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("received");
    // A frame is 9D, the payload, a checksum and 9B. A request payload opens with the command
    // code, then a two-byte little-endian index, or one byte for a list number. The checksum in
    // these frames is the low byte of the sum of the payload bytes, each XORed with its position:
    // 67 ^ 0, 05 ^ 1 and 00 ^ 2 give 67 + 04 + 02 = 6D.
    QTest::newRow("get-single") << 1 << 5 << QByteArray(2, 'w') << Hex("9D 67 05 00 6D 9B") << Hex("9D 34 12 47 9B")
                                << Hex("34 12");
    QTest::newRow("get-list") << 2 << 1 << QByteArray(2, 'w') << Hex("9D 69 01 69 9B") << Hex("9D 34 12 47 9B")
                              << Hex("34 12");
    QTest::newRow("put-single") << 3 << 12 << Hex("A5") << Hex("9D 68 0C 00 A5 1D 9B") << Hex("95") << QByteArray();
    QTest::newRow("put-list") << 4 << 0 << Hex("01 02") << Hex("9D 6A 00 01 02 6F 9B") << Hex("95") << QByteArray();
    // 9F 8E carries the data byte 0x8F, and 9F 9A the checksum 0x9B.
    QTest::newRow("stuffed reply") << 1 << 7 << QByteArray(2, 'w') << BuildRequestFrame(GetSinglePayload(7))
                                   << Hex("9D 9F 8E 0D 9F 9A 9B") << Hex("8F 0D");
    // Without data bytes the sum is empty, so the shortest reply is 9D 00 9B, and the get must
    // succeed with empty data.
    QTest::newRow("width 0") << 1 << 3 << QByteArray() << BuildRequestFrame(GetSinglePayload(3)) << Hex("9D 00 9B")
                             << QByteArray();
    QTest::newRow("put without data") << 3 << 9 << QByteArray() << Hex("9D 68 09 00 72 9B") << Hex("95")
                                      << QByteArray();
  }
  void exchanges() {
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, received);
    HostRig r;
    qint16 res = 0;
    // The numbers match the kind that the Finished event reports: 1 get-single, 2 get-list, 3
    // put-single, 4 put-list. For a get, the size of data is just the expected width and its
    // content is not used.
    switch (kind) {
      case 1: res = r.host->GetSingle(index, data.size()); break;
      case 2: res = r.host->GetList(index, data.size()); break;
      case 3: res = r.host->PutSingle(index, data); break;
      case 4: res = r.host->PutList(index, data); break;
    }
    QCOMPARE(res, qint16(clsVexaHost::Queued));
    r.clock.Advance(2);
    QCOMPARE(r.ch.writes.size(), 1);
    QCOMPARE(r.ch.writes[0].toHex(' '), request.toHex(' '));
    r.ch.Feed(answer);
    r.host->objVexaTimer_Tick();  // the owner's step on arriving data takes it at once
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.events[0].kind, kind);
    QVERIFY(r.events[0].ok);
    QCOMPARE(int(r.events[0].index), index);
    if (kind <= 2) {
      QCOMPARE(int(r.events[0].width), data.size());
      QCOMPARE(r.events[0].data, received);
    }
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
    QCOMPARE(r.ch.writes.size(), 1);  // nothing more: no NACK, no resend
    QCOMPARE(r.clock.RunningTimers(), 0);
  }

  // A bad get reply is answered with NACK; after the unit's NACK the request
  // goes again, and a good reply then succeeds.
  void badRepliesAreNackedAndResent_data() {
    QTest::addColumn<qint16>("width");
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("logLine");
    // The checksum over 34 12 is 34 + (12 ^ 1) = 47, decimal 71, against the 48, decimal 72, in
    // the frame.
    QTest::newRow("bad checksum") << qint16(2) << Hex("9D 34 12 48 9B")
                                  << "clsVexaHost: GetReceive - Bad Checksum, Calculated: 71, Received: 72";
    // 95 is a control value, decimal 149, and stands here bare instead of behind a stuffing byte,
    // so the reply is refused before its checksum matters.
    QTest::newRow("control byte inside") << qint16(2) << Hex("9D 34 95 12 47 9B")
                                         << "clsVexaHost: GetReceive - Bad Data Stuff: 149";
    QTest::newRow("one byte short") << qint16(4) << ReplyFrame(Hex("01 02 03"))
                                    << "clsVexaHost: GetReceive - Incorrect Number Of Bytes Received, Expected: 4, "
                                       "Received: 3";
    // The received count follows from the total length, not from where EOT stands: this reply and
    // the one above are both six bytes, and taking off SOT, checksum and EOT leaves 3. The extra
    // byte still fits because a full width-4 reply is seven bytes long.
    QTest::newRow("two short plus a byte after EOT") << qint16(4) << ReplyFrame(Hex("01 02")) + Hex("00")
                                                     << "clsVexaHost: GetReceive - Incorrect Number Of Bytes Received, "
                                                        "Expected: 4, Received: 3";
    QTest::newRow("second SOT") << qint16(2) << Hex("9D 34 9D 34 12 47 9B") << "clsVexaHost: GetReceive - Bad Data Stuff: 157";
  }
  void badRepliesAreNackedAndResent() {
    QFETCH(qint16, width);
    QFETCH(QByteArray, bad);
    QFETCH(QString, logLine);
    HostRig r;
    const QByteArray good = HostRig::ValueFor(CodeGetSingle, 5, width);
    QCOMPARE(r.host->GetSingle(5, width), qint16(2));
    r.clock.Advance(1);
    QCOMPARE(r.FramesSent(), 1);
    r.ch.Feed(bad);
    r.clock.Advance(1);
    QVERIFY2(r.Logged(logLine), qPrintable(r.log->GetErrorLog()));
    QCOMPARE(r.ByteSent(NACK), 1);
    QVERIFY(r.events.isEmpty());
    r.ch.Feed({NACK});
    r.clock.Advance(2);
    QVERIFY(r.Logged("clsVexaHost: GetWaitForNACK - NACK Received, Index: 5"));
    QCOMPARE(r.FramesSent(), 2);
    QCOMPARE(r.ch.writes.last(), BuildRequestFrame(GetSinglePayload(5)));
    r.ch.Feed(ReplyFrame(good));
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.events[0].data, good);
  }

  void threeBadRepliesFail() {
    HostRig r;
    // The host's NACK is told apart from a request by its size of one byte, and is answered with
    // NACK so that the resend follows without a time-out. That keeps the whole run inside 50 ms.
    r.ch.OnSend = [&](const QByteArray& b) {
      if (b.size() == 1 && quint8(b[0]) == NACK)
        r.ch.rx.append(char(NACK));
      else
        r.ch.rx.append(ReplyFrame(Hex("01 02 03")));  // always one byte short for width 4
    };
    r.host->GetSingle(8, 4);
    r.clock.Advance(50);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.events[0].index, qint16(8));
    // The limit counts transmissions, not resends: three frames go out, the third bad reply is
    // still NACKed, and the transmit step then refuses a fourth.
    QCOMPARE(r.FramesSent(), 3);
    QCOMPARE(r.ByteSent(NACK), 3);
    QCOMPARE(r.LogCount("Incorrect Number Of Bytes Received, Expected: 4, Received: 3"), 3);
    QVERIFY(r.Logged("clsVexaHost: GetPutTransmit - Max Resend Count Reached"));
  }

  void errInsteadOfSotFailsWithoutResend() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.ch.Feed({ERR});
    // ERR ends the get at once. 20 s is longer than the 18 s a silent unit needs to exhaust the
    // resends, so a late retry would show up here.
    r.clock.Advance(20000);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.FramesSent(), 1);
    QCOMPARE(r.ByteSent(NACK), 0);
    QVERIFY(r.Logged("clsVexaHost: GetWaitForSOT - ERR Received"));
  }

  void strayBytesBeforeSotAreDrained() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.ch.Feed(Hex("00 41") + Hex("9D 34 12 47 9B"));
    r.clock.Advance(10);
    // The first stray byte is logged as it comes, the rest only counted.
    QVERIFY(r.Logged("clsVexaHost: GetWaitForSOT - Byte Drained: 0, Index: 5"));
    QVERIFY(!r.Logged("Byte Drained: 65"));
    QVERIFY(r.Logged("clsVexaHost: Stray Bytes Not Logged: 1, Index: 5"));
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.events[0].data, Hex("34 12"));
  }

  // A good reply followed by a stray byte in the same read overruns the
  // receive buffer: the command fails at once, without NACK.
  void byteAfterEotOverrunsAndFails() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    // A complete reply for width 2 takes five bytes and the sixth has no room. In the width-4 case
    // with a byte after EOT the reply is short enough for the extra byte to fit, so that one is
    // NACKed instead.
    r.ch.Feed(Hex("9D 34 12 47 9B 00"));
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.ByteSent(NACK), 0);
    QCOMPARE(r.FramesSent(), 1);
    QVERIFY(r.Logged("clsVexaHost: objVexaTimer_Tick - Reply Longer Than Receive Buffer"));
  }

  void replyLongerThanBufferNeverWritesPastIt() {
    HostRig r;
    r.host->GetSingle(5, 1);
    r.clock.Advance(1);
    // SOT brings the host into its receive step and no EOT follows, so within this millisecond the
    // buffer limit has to end the reading. The event may carry at most the one byte asked for.
    r.ch.Feed(QByteArray(1, char(SOT)) + QByteArray(5000, 'A'));
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QVERIFY(r.events[0].data.size() <= 1);
  }

  void sotThenSilenceTimesOutInReceive() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.ch.Feed(Hex("9D 34"));
    // The request goes out at 1 ms and the limit is 3 s. The byte fed at 2001 ms does not restart
    // the count: at 3001 ms exactly 3 s have passed and no NACK is out, and 5 ms later it is.
    r.clock.Advance(2000);
    r.ch.Feed(Hex("12"));  // bytes keep the frame alive only until the limit
    r.clock.Advance(1000);
    QCOMPARE(r.ByteSent(NACK), 0);
    r.clock.Advance(5);
    QVERIFY(r.Logged("clsVexaHost: GetReceive - Timed Out"));
    QCOMPARE(r.ByteSent(NACK), 1);
    QVERIFY(r.events.isEmpty());
  }

  // Time-outs count from the last transmission and need strictly more than
  // RetryTimeout seconds, on a polled channel and on one that reports its
  // arrivals alike.
  void timeoutIsStrictlyGreater_data() {
    QTest::addColumn<bool>("reports");
    QTest::newRow("polled") << false;
    QTest::newRow("reports arrivals") << true;
  }
  void timeoutIsStrictlyGreater() {
    QFETCH(bool, reports);
    HostRig r;
    if (reports) r.ReportArrivals();
    r.host->setRetryTimeout(2.0f);
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);  // transmitted at t = 1 ms
    QCOMPARE(r.FramesSent(), 1);
    r.clock.Advance(2000);  // exactly 2.0000 s since the transmission
    QCOMPARE(r.ByteSent(NACK), 0);
    // The NACK goes out at 2002 ms, the first step past the limit, and its own wait counts from
    // there. At 4002 ms exactly 2 s have passed again, so the resend still has to hold off.
    r.clock.Advance(1);
    QCOMPARE(r.ByteSent(NACK), 1);
    QVERIFY(r.Logged("clsVexaHost: GetWaitForSOT - Timed Out, Index: 5"));
    // The NACK wait: no answer, strictly more than 2 s, then the resend.
    r.clock.Advance(2000);
    QCOMPARE(r.FramesSent(), 1);
    r.clock.Advance(2);
    QVERIFY(r.Logged("clsVexaHost: GetWaitForNACK - Timed Out, Index: 5"));
    QCOMPARE(r.FramesSent(), 2);
  }

  void silentUnitFailsAfterSixTimeoutsForGetsAndThreeForPuts_data() {
    QTest::addColumn<bool>("isPut");
    QTest::addColumn<int>("failsAfterMs");
    QTest::addColumn<bool>("reports");
    // A get costs two waits a round, one for SOT and one for the answer to its NACK, so three
    // rounds of 2 * 3 s make 18000 ms. A put is resent after its time-out without a NACK: 3 * 3 s
    // = 9000 ms.
    QTest::newRow("get") << false << 18000 << false;
    QTest::newRow("put") << true << 9000 << false;
    QTest::newRow("get, reports arrivals") << false << 18000 << true;
    QTest::newRow("put, reports arrivals") << true << 9000 << true;
  }
  void silentUnitFailsAfterSixTimeoutsForGetsAndThreeForPuts() {
    QFETCH(bool, isPut);
    QFETCH(int, failsAfterMs);
    QFETCH(bool, reports);
    HostRig r;
    if (reports) r.ReportArrivals();
    if (isPut)
      r.host->PutSingle(4, Hex("01"));
    else
      r.host->GetSingle(4, 2);
    // The checks bracket the failure: no event 10 ms before the nominal time, one event 20 ms
    // after it. The slack takes up the steps between the waits.
    r.clock.Advance(failsAfterMs - 10);
    QVERIFY(r.events.isEmpty());
    r.clock.Advance(30);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.FramesSent(), 3);
    QCOMPARE(r.ByteSent(NACK), isPut ? 0 : 3);
    QCOMPARE(r.LogCount(isPut ? "PutWaitForACK - Timed Out" : "GetWaitForSOT - Timed Out"), 3);
    QVERIFY(r.Logged("clsVexaHost: GetPutTransmit - Max Resend Count Reached"));
    QCOMPARE(r.clock.RunningTimers(), 0);
  }

  void otherByteInsteadOfNackAnswerKeepsWaiting() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.ch.Feed(Hex("9D 34 12 00 9B"));
    r.clock.Advance(1);
    QCOMPARE(r.ByteSent(NACK), 1);
    // 55, decimal 85, is logged and skipped; the 93 behind it is the NACK that brings the second
    // transmission.
    r.ch.Feed(Hex("55 93"));
    r.clock.Advance(3);
    QVERIFY(r.Logged("clsVexaHost: GetWaitForNACK - Not a NACK Received: 85, Index: 5"));
    QCOMPARE(r.FramesSent(), 2);
  }

  void putAnswers_data() {
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("transmissions");
    QTest::addColumn<QString>("logLine");
    // ERR and BAD_DATA end the put after one transmission, while an unexpected byte such as 42,
    // decimal 66, causes a resend, up to three transmissions in all.
    QTest::newRow("ACK") << Hex("95") << true << 1 << QString();
    QTest::newRow("ERR") << Hex("91") << false << 1 << "clsVexaHost: PutWaitForACK - ERR Received - Bad Put Table Access? - Index: 12";
    QTest::newRow("BAD_DATA") << Hex("8F") << false << 1 << "clsVexaHost: PutWaitForACK - BAD_DATA Received - Index: 12";
    QTest::newRow("bad byte then ACK") << Hex("42 95") << true << 2 << "clsVexaHost: PutWaitForACK - Bad Byte: 66, Index: 12";
    QTest::newRow("three bad bytes") << Hex("42 42 42") << false << 3 << "clsVexaHost: GetPutTransmit - Max Resend Count Reached";
  }
  void putAnswers() {
    QFETCH(QByteArray, answers);
    QFETCH(bool, ok);
    QFETCH(int, transmissions);
    QFETCH(QString, logLine);
    HostRig r;
    int next = 0;
    // One answer byte is handed out for each write, in order, so the bytes of a row line up with
    // the first, second and third transmission.
    r.ch.OnSend = [&](const QByteArray&) {
      if (next < answers.size()) r.ch.rx.append(answers[next++]);
    };
    r.host->PutSingle(12, Hex("A5"));
    r.clock.Advance(30);
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.events[0].ok, ok);
    QCOMPARE(r.FramesSent(), transmissions);
    if (!logLine.isEmpty()) QVERIFY2(r.Logged(logLine), qPrintable(r.log->GetErrorLog()));
  }

  void queueHoldsSixHundredCommands() {
    HostRig r;
    for (int i = 0; i < clsVexaHost::QueueSlots; ++i) QCOMPARE(r.host->GetSingle(i, 2), qint16(2));
    // The command at the head counts too, so 600 accepted requests leave no slot free even though
    // the first has yet to finish.
    QCOMPARE(r.host->CommandQueueSize(), qint16(600));
    QCOMPARE(r.host->GetSingle(600, 2), qint16(clsVexaHost::QueueFull));
    QVERIFY(r.Logged("clsVexaHost: GetSingle - Queue Is Full"));
    QCOMPARE(r.host->PutList(0, {}), qint16(0));
    QVERIFY(r.Logged("clsVexaHost: PutList - Queue Is Full"));
    QCOMPARE(r.host->CommandQueueSize(), qint16(600));
    // The ring wraps: all 600 run in order, then 600 more.
    r.ScriptUnit();
    r.ch.rx.clear();
    r.clock.Advance(1);
    r.ch.OnSend(r.ch.writes.last());  // answer the request already out
    // The bound makes a stuck host fail the comparison below rather than hang the test. 700 rounds
    // of 2 ms leave a margin over one round for each of the 600 commands.
    for (int i = 0; i < 700 && r.events.size() < 600; ++i) r.clock.Advance(2);
    QCOMPARE(r.events.size(), 600);
    for (int i = 0; i < 600; ++i) QCOMPARE(int(r.events[i].index), i);
    for (int i = 0; i < 600; ++i) QCOMPARE(r.host->PutSingle(i, Hex("01")), qint16(2));
    for (int i = 0; i < 2000 && r.events.size() < 1200; ++i) r.clock.Advance(2);
    QCOMPARE(r.events.size(), 1200);
    for (const HostEvent& e : r.events) QVERIFY(e.ok);
  }

  void portNotOpenRefuses() {
    HostRig r;
    r.ch.setPortOpen(false);
    QCOMPARE(r.host->GetSingle(1, 2), qint16(clsVexaHost::PortNotOpen));
    QCOMPARE(r.host->PutSingle(1, {}), qint16(1));
    QCOMPARE(r.host->GetList(9, 2), qint16(1));  // the port is checked before the list number
    QVERIFY(r.Logged("clsVexaHost: GetSingle - Port Is Not Open"));
    QVERIFY(r.Logged("clsVexaHost: PutSingle - Port Is Not Open"));
    QVERIFY(r.Logged("clsVexaHost: GetList - Port Is Not Open"));
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
    // A host without a channel answers like one whose port is closed, so the check has to cope
    // with a channel that was never set.
    clsVexaHost noChannel;
    QCOMPARE(noChannel.GetSingle(1, 2), qint16(1));
  }

  void listNumbers() {
    HostRig r;
    // GetList refuses a bad number in its return value and queues nothing. PutList below returns 2
    // for the same number and delivers the failure as an event, so its caller cannot rely on the
    // return value alone.
    QCOMPARE(r.host->GetList(3, 2), qint16(clsVexaHost::BadListIndex));
    QVERIFY(r.Logged("clsVexaHost: GetList - List Index Out Of Bounds: 3"));
    QCOMPARE(r.host->GetList(-1, 2), qint16(-1));
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
    // A put-list outside 0..2 is queued and fails at its setup, on an idle
    // host before PutList returns.
    QCOMPARE(r.host->PutList(3, Hex("01")), qint16(2));
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.events[0].kind, 4);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.events[0].index, qint16(3));
    QVERIFY(r.Logged("clsVexaHost: GetPutCommandSetup - Put List Index Out Of Range: 3"));
    QVERIFY(r.ch.writes.isEmpty());
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
  }

  void manyFailingSetupsInARowDoNotRecurse() {
    HostRig r;
    r.host->GetSingle(1, 2);  // keeps the host busy
    // One get plus 599 bad put-lists fill the queue exactly. A bad put fails at its setup and
    // makes way for the next, so handling them by nested calls would pile up 599 deep.
    for (int i = 0; i < 599; ++i) QCOMPARE(r.host->PutList(3, {}), qint16(2));
    r.ScriptUnit();
    r.clock.Advance(1);
    r.ch.OnSend(r.ch.writes.last());
    // 200 ms for 599 failures means that failed setups are worked off several to a millisecond.
    r.clock.Advance(200);
    QCOMPARE(r.events.size(), 600);
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
  }

  void exitVexaModeDuringAGet() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.host->GetSingle(6, 2);
    r.clock.Advance(1);
    r.ch.ClearSent();
    // Leaving while a get runs sends ERR, 91, to break off the exchange and then 1B. The running
    // get 5 is reported as failed; get 6, still waiting, goes without an event.
    r.host->SendExitVexaMode();
    QCOMPARE(r.ch.sent.toHex(' '), QByteArray("91 1b"));
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.events[0].index, qint16(5));
    QVERIFY(r.Logged("clsVexaHost: EmptyCommandQueue - Command Aborted: 5"));
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
    // 20 s without a further byte or event shows that the resends ended with the abort.
    r.clock.Advance(20000);
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.ch.sent.size(), 2);
    // Idle: ESC only.
    r.ch.ClearSent();
    r.host->SendExitVexaMode();
    QCOMPARE(r.ch.sent.toHex(), QByteArray("1b"));
  }

  void enterVexaModeClearsThenSendsEscape() {
    HostRig r;
    r.ch.rx = "junk";
    // Old input is thrown away so that nothing left over can pass for a reply. The byte sent is
    // 9F, the value that marks a stuffed byte inside a frame, and not the 1B used on leaving.
    r.host->SendEnterVexaMode();
    QVERIFY(r.ch.rx.isEmpty());
    QCOMPARE(r.ch.sent.toHex(), QByteArray("9f"));
  }

  void emptyQueueWithoutAbortKeepsTheRunningCommand() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.host->GetSingle(6, 2);
    r.host->PutSingle(7, {});
    r.clock.Advance(1);
    // The first argument chooses whether the running command is aborted, the second whether that
    // abort raises an event. Here 6 and 7 disappear without an event or a transmission, and 5 goes
    // on to take its reply.
    r.host->EmptyCommandQueue(false, true);
    QCOMPARE(r.host->CommandQueueSize(), qint16(1));
    QVERIFY(r.events.isEmpty());
    r.ch.Feed(Hex("9D 34 12 47 9B"));
    r.clock.Advance(50);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.events[0].index, qint16(5));
    QCOMPARE(r.FramesSent(), 1);
    // The ring goes on from where it stood.
    QCOMPARE(r.host->GetSingle(8, 2), qint16(2));
    r.clock.Advance(1);
    QCOMPARE(r.ch.writes.last(), BuildRequestFrame(GetSinglePayload(8)));
  }

  void emptyQueueWithAbortAndNoEvent() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.ch.rx = "x";
    r.host->EmptyCommandQueue(true, false);
    // The unit still gets ERR and the input is still cleared; leaving out the event changes what
    // the owner hears, not what goes over the line.
    QCOMPARE(r.ByteSent(ERR), 1);
    QVERIFY(r.ch.rx.isEmpty());
    QVERIFY(r.events.isEmpty());
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
    QCOMPARE(r.clock.RunningTimers(), 0);
  }

  // A reprogramming drops the list's own commands only: the get-list
  // requests and the "Setup Get List" puts (index 4 here); one under way
  // runs to its end without an event, so its answer never reaches the
  // next command. Every other command keeps its place and reports itself.
  void dropGetListCommands_data() {
    QTest::addColumn<bool>("headIsList");
    QTest::newRow("a get list under way") << true;
    QTest::newRow("a put under way") << false;
  }
  void dropGetListCommands() {
    QFETCH(bool, headIsList);
    HostRig r;
    r.ScriptUnit();
    if (headIsList)
      r.host->GetList(0, 2);
    else
      r.host->PutSingle(9, QByteArray(1, char(0xA5)));
    r.host->PutSingle(4, QByteArray(4, '\0'));
    r.host->PutSingle(7, QByteArray(1, char(0x5A)));
    r.host->GetList(0, 2);
    r.host->GetSingle(5, 2);
    r.host->PutSingle(4, QByteArray(4, '\1'));
    QCOMPARE(r.host->CommandQueueSize(), qint16(6));
    const int frames = r.FramesSent();
    // The count includes a list command under way. With a get list at the head it is that one, the
    // waiting get list and both puts to index 4, so 4; with put 9 at the head it is 3. No ERR goes
    // out, since the head is not aborted.
    QCOMPARE(r.host->DropGetListCommands(4), headIsList ? 4 : 3);
    QCOMPARE(r.ByteSent(ERR), 0);
    for (int i = 0; i < 200 && r.host->CommandQueueSize() > 0; ++i) r.clock.Advance(1);
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
    QList<QPair<int, int>> got;
    for (const HostEvent& e : r.events) got.append({e.kind, e.index});
    QList<QPair<int, int>> want{{3, 7}, {1, 5}};
    if (!headIsList) want.prepend({3, 9});
    QCOMPARE(got, want);
    for (const HostEvent& e : r.events) QVERIFY(e.ok);
    QCOMPARE(r.FramesSent() - frames, headIsList ? 2 : 3);  // a put goes out on its first tick
  }

  void outsideTickWhileIdleDoesNothing() {
    HostRig r;
    r.ch.rx = Hex("9D 34 12 47 9B");
    // The owner may step the host at a moment when nothing is queued. Such a tick must not read,
    // so the five bytes stay on the channel.
    r.host->objVexaTimer_Tick();
    QVERIFY(r.ch.writes.isEmpty());
    QVERIFY(r.events.isEmpty());
    QCOMPARE(r.clock.RunningTimers(), 0);
    QCOMPARE(r.ch.rx.size(), 5);
  }

  void destroyingTheHostSendsErr() {
    HostRig r;
    // The host is destroyed ahead of the rig so that the channel is still there to record the last
    // byte. ERR goes out even though no command was queued, unlike SendExitVexaMode, which sends
    // 1B alone when idle.
    r.host.reset();
    QCOMPARE(r.ch.sent.toHex(), QByteArray("91"));
  }

  void channelReplacedMidCommand() {
    HostRig r;
    FakeChannel other;
    r.host->GetSingle(5, 2);
    r.host->GetSingle(6, 2);
    r.clock.Advance(1);
    QCOMPARE(r.FramesSent(), 1);
    // The running get carries on with the new channel: it is not sent again there but takes its
    // reply from it, and get 6 is then transmitted on the new channel too.
    r.host->setIOChannelObj(&other);
    r.ch.Feed(Hex("9D 34 12 47 9B"));  // the old channel is no longer read
    other.Feed(Hex("9D 34 12 47 9B"));
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    r.clock.Advance(1);
    QCOMPARE(other.writes.size(), 1);
    QCOMPARE(other.writes[0], BuildRequestFrame(GetSinglePayload(6)));
    QCOMPARE(r.FramesSent(), 1);
    QCOMPARE(r.ch.rx.size(), 5);
  }

  // A command queued from inside a Finished handler must neither restart the
  // finished command nor take the next reply meant for another command.
  void queueingFromAFinishedHandler() {
    HostRig r;
    r.ScriptUnit();
    int queuedInHandler = 0;
    r.onEvent = [&](const HostEvent& e) {
      if (e.index == 5 && queuedInHandler == 0) {
        ++queuedInHandler;
        QCOMPARE(r.host->GetSingle(6, 3), qint16(2));
        QCOMPARE(r.host->PutSingle(7, Hex("01")), qint16(2));
      }
    };
    // Get 5 asks for two bytes and get 6 for three, so a reply taken by the wrong one of them
    // would fail on its length.
    r.width = [](int, int i) { return i == 6 ? 3 : 2; };
    r.host->GetSingle(5, 2);
    r.clock.Advance(20);
    QCOMPARE(r.events.size(), 3);
    QCOMPARE(r.requests.size(), 3);
    QCOMPARE(r.requests[0], GetSinglePayload(5));
    QCOMPARE(r.requests[1], GetSinglePayload(6));
    QCOMPARE(r.requests[2], PutSinglePayload(7, Hex("01")));
    QCOMPARE(r.events[1].index, qint16(6));
    QVERIFY(r.events[1].ok);
    QCOMPARE(r.events[1].data, HostRig::ValueFor(CodeGetSingle, 6, 3));
    QCOMPARE(r.events[2].kind, 3);
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
  }

  // A handler that empties the queue and queues a put (a disconnect started
  // from a failed get) gets that put run even while it is itself suspended
  // in a nested wait.
  void handlerThatEmptiesTheQueueCanRunAPutWhileSuspended() {
    HostRig r;
    r.ScriptUnit();
    // QCOMPARE returns from the lambda alone, so this flag carries out the proof that the handler
    // got to its end with the put already done.
    bool putDoneInsideHandler = false;
    r.onEvent = [&](const HostEvent& e) {
      if (e.kind == 1 && e.index == 5) {
        // Get 5 is already finished when its handler runs, so the abort has no running command to
        // report. That is why the final count of two events covers just get 5 and put 40.
        r.host->EmptyCommandQueue(true, true);
        QCOMPARE(r.host->PutSingle(40, Hex("5A")), qint16(2));
        r.clock.Advance(10);  // a nested event loop while the handler waits
        putDoneInsideHandler = r.events.size() == 2 && r.events[1].kind == 3 && r.events[1].ok;
      }
    };
    r.host->GetSingle(5, 2);
    r.host->GetSingle(6, 2);
    r.clock.Advance(5);
    QVERIFY(putDoneInsideHandler);
    r.clock.Advance(50);
    QCOMPARE(r.events.size(), 2);  // the waiting get 6 was dropped with the queue
    QCOMPARE(r.requests.size(), 2);
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
  }

  // An owner's handler that fails is logged with its reason; the queue
  // goes on with the next command.
  void aFailingHandlerIsLoggedAndTheQueueGoesOn() {
    HostRig r;
    r.ScriptUnit();
    r.onEvent = [](const HostEvent& e) {
      if (e.index == 5) throw std::runtime_error("Handler Failed");
    };
    r.host->GetSingle(5, 2);
    r.host->GetSingle(6, 2);
    r.clock.Advance(20);
    QCOMPARE(r.events.size(), 2);
    QCOMPARE(r.events[1].index, qint16(6));
    QVERIFY(r.events[1].ok);
    QCOMPARE(r.LogCount(QStringLiteral("clsVexaHost: EmitFinished - Handler Failed\r\n")), 1);
    QCOMPARE(r.host->CommandQueueSize(), qint16(0));
  }

  void abortEventHandlerMayQueueANewCommand() {
    HostRig r;
    r.host->GetSingle(5, 2);
    r.clock.Advance(1);
    r.onEvent = [&](const HostEvent& e) {
      if (e.index == 5) r.host->GetSingle(9, 2);
    };
    // The queue has to be cleared before the abort event goes out. If it were cleared afterwards,
    // the get 9 queued by the handler would be lost and the size below would be 0.
    r.host->EmptyCommandQueue(true, true);
    QCOMPARE(r.host->CommandQueueSize(), qint16(1));
    r.ScriptUnit();
    r.clock.Advance(1);
    r.clock.Advance(2);
    QCOMPARE(r.events.size(), 2);
    QCOMPARE(r.events[1].index, qint16(9));
    QVERIFY(r.events[1].ok);
  }

  void mixedCommandsAgainstAScriptedUnit() {
    HostRig r;
    r.ScriptUnit();
    r.width = [](int, int i) { return i % 9; };
    // The fixed seed gives the same commands on each run, and 300 of them stay below the 600
    // slots, so none is refused for lack of room.
    QRandomGenerator rng(1234);
    QList<HostEvent> expected;
    for (int i = 0; i < 300; ++i) {
      const int kind = 1 + int(rng.bounded(4));
      const int index = kind == 2 || kind == 4 ? int(rng.bounded(3)) : int(rng.bounded(400));
      const int w = index % 9;
      switch (kind) {
        case 1: r.host->GetSingle(index, w); break;
        case 2: r.host->GetList(index, w); break;
        // 9B and 8F are control values, so these puts of up to 39 bytes force stuffing in their
        // data. An empty array can come up as well.
        case 3: r.host->PutSingle(index, QByteArray(int(rng.bounded(40)), char(0x9B))); break;
        case 4: r.host->PutList(index, QByteArray(int(rng.bounded(40)), char(0x8F))); break;
      }
      const int code = kind == 1 ? CodeGetSingle : kind == 2 ? CodeGetList : 0;
      expected.append({kind, true, qint16(index), qint16(w), kind <= 2 ? HostRig::ValueFor(code, index, w) : QByteArray()});
    }
    for (int i = 0; i < 3000 && r.events.size() < 300; ++i) r.clock.Advance(1);
    QCOMPARE(r.events.size(), 300);
    for (int i = 0; i < 300; ++i) {
      QCOMPARE(r.events[i].kind, expected[i].kind);
      QVERIFY(r.events[i].ok);
      QCOMPARE(r.events[i].index, expected[i].index);
      if (expected[i].kind <= 2) QCOMPARE(r.events[i].data, expected[i].data);
    }
    QCOMPARE(r.FramesSent(), 300);
  }

  // A line that sends a junk byte every millisecond never holds a command
  // open: each wait, the one for the NACK answer included, ends by its
  // time-out, the get fails through the resend limit, and the junk costs a
  // couple of log lines, not one a byte.
  void junkEveryMillisecondCannotHoldAGet_data() {
    QTest::addColumn<bool>("answerTheFirstRequest");
    QTest::newRow("junk from the start") << false;
    QTest::newRow("junk once the NACK is out") << true;
  }
  void junkEveryMillisecondCannotHoldAGet() {
    QFETCH(bool, answerTheFirstRequest);
    HostRig r;
    bool junk = !answerTheFirstRequest;
    // Junk starts at once, or when the first NACK goes out. In the second case the first request
    // gets a bad checksum, so the first long wait is the one for the NACK answer: 3 s, then two
    // rounds of 6 s, about 15 s instead of 18.
    r.ch.OnSend = [&](const QByteArray& b) {
      if (b.size() == 1 && quint8(b[0]) == NACK) junk = true;
      else if (!junk) r.ch.rx.append(Hex("9D 34 12 00 9B"));  // a bad checksum: NACKed
    };
    QCOMPARE(r.host->GetSingle(5, 2), qint16(2));
    int ms = 0;
    for (; ms < 120000 && r.events.isEmpty(); ++ms) {
      if (junk) r.ch.Feed({0x55});
      r.clock.Advance(1);
    }
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QVERIFY2(ms < 20000, qPrintable(QString::number(ms)));  // six waits of 3 s and the steps between
    QVERIFY(r.Logged("clsVexaHost: GetPutTransmit - Max Resend Count Reached"));
    QCOMPARE(r.FramesSent(), 3);
    const QString log = r.log->GetErrorLog();
    // A single stray byte is logged with its value over the whole command, resends included,
    // whichever wait meets it first.
    QVERIFY2(log.count(QStringLiteral("Not a NACK Received")) + log.count(QStringLiteral("Byte Drained")) == 1,
             qPrintable(log));
    QVERIFY2(log.count(u'\n') < 20, qPrintable(log));
    QVERIFY(r.Logged("clsVexaHost: Stray Bytes Not Logged: "));
    QCOMPARE(r.clock.RunningTimers(), 0);
  }

  // Stray bytes are logged at most once per exchange, with their count.
  void strayBytesAreCountedNotLogged_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    // Kind names the wait that gets the junk here, not the command: 1 is the wait for SOT, 2 the
    // wait for the unit's NACK. Both rows run a get-single.
    QTest::newRow("before SOT") << 1 << "GetWaitForSOT - Byte Drained: 66, Index: 5";
    QTest::newRow("instead of the NACK answer") << 2 << "GetWaitForNACK - Not a NACK Received: 66, Index: 5";
  }
  void strayBytesAreCountedNotLogged() {
    QFETCH(int, kind);
    QFETCH(QString, first);
    HostRig r;
    int frames = 0;
    r.ch.OnSend = [&](const QByteArray& b) {
      if (b.size() == 1 && quint8(b[0]) == NACK) {
        // Drained one byte a step, 500 bytes take about half a second, well inside the 3 s limit,
        // so no time-out disturbs the result: one byte logged, 499 counted.
        r.ch.rx.append(QByteArray(500, 0x42) + Hex("93"));
        return;
      }
      ++frames;
      if (kind == 1) r.ch.rx.append(QByteArray(500, 0x42) + ReplyFrame(Hex("34 12")));
      else if (frames == 1) r.ch.rx.append(Hex("9D 34 12 00 9B"));
      else r.ch.rx.append(ReplyFrame(Hex("34 12")));
    };
    r.host->GetSingle(5, 2);
    r.clock.Advance(2000);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.LogCount(first), 1);
    QCOMPARE(r.LogCount("clsVexaHost: Stray Bytes Not Logged: 499, Index: 5"), 1);
    QCOMPARE(r.LogCount("Byte Drained") + r.LogCount("Not a NACK"), 1);
  }

  // A junk backlog behind the request is dropped at the first time-out, so
  // the resent request's answer is taken at once instead of after the
  // backlog has been read a byte a step.
  void junkBacklogIsDroppedAtTheFirstTimeOut() {
    HostRig r;
    int frames = 0;
    r.ch.OnSend = [&](const QByteArray& b) {
      if (b.size() == 1 && quint8(b[0]) == NACK) {
        r.ch.rx.append(char(NACK));
        return;
      }
      if (++frames == 2) r.ch.rx.append(ReplyFrame(Hex("34 12")));
    };
    QCOMPARE(r.host->GetSingle(5, 2), qint16(2));
    // At one byte a step, the 3 s until the time-out use up about 3000 of these 20000 bytes. The
    // roughly 17000 left are thrown away then, which the check for at least 16000 cleared bytes
    // confirms.
    r.ch.Feed(QByteArray(20000, 0x42));  // arrives behind the setup's clearing
    int ms = 0;
    for (; ms < 60000 && r.events.isEmpty(); ++ms) r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY2(r.events[0].ok, qPrintable(r.log->GetErrorLog()));
    QCOMPARE(r.events[0].data, Hex("34 12"));
    QVERIFY2(ms < 3100, qPrintable(QString::number(ms)));  // the first time-out, then the answer
    QCOMPARE(r.FramesSent(), 2);
    QVERIFY(r.Logged("clsVexaHost: GetWaitForSOT - Timed Out, Index: 5"));
    QVERIFY2(r.ch.cleared >= 16000, qPrintable(QString::number(r.ch.cleared)));
  }
};

QTEST_GUILESS_MAIN(tst_clsVexaHost)
#include "tst_clsVexaHost.moc"
