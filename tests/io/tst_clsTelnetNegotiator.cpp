/*
 * Drives the telnet parser purely in memory: arrivals written as hex go in, and the data, replies
 * and log lines that come out are compared as text. Most cases are rows of one table, each run on
 * a new parser, because flags and a half-read command outlive a single Feed call. Separate tests
 * cover log wording, an overlong sub-negotiation, Reset, and the doubling of FF on the way out.
 */
#include "io/clsTelnetNegotiator.h"

#include <QtTest>

namespace {
// "ff fd 18" -> bytes; blanks are ignored.
QByteArray Hex(const QString& text) { return QByteArray::fromHex(text.toLatin1()); }

QString ToHex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }

// The separator keeps send boundaries visible, so two replies merged into one send would fail the
// comparison even with identical bytes.
QString Replies(const QList<QByteArray>& replies) {
  QStringList l;
  for (const QByteArray& r : replies) l << ToHex(r);
  return l.join(QStringLiteral(" | "));
}

// Feeds each arrival in turn and collects everything that came out.
clsTelnetNegotiator::Output FeedAll(clsTelnetNegotiator& n, const QStringList& arrivals) {
  // One Output serves all arrivals: Feed adds to it rather than replacing it, so the result covers
  // the whole sequence.
  clsTelnetNegotiator::Output out;
  for (const QString& a : arrivals) n.Feed(Hex(a), out);
  return out;
}

// Expected answers. This one and TermSpeed hold a three-byte command and a sub-negotiation in a
// single send, hence no separator inside. TermTypeDecVt100 is the sub-negotiation alone, the
// answer to SEND, and names a different terminal from the answer to DO.
const char* const TermTypeVt100 = "ff fb 18 ff fa 18 00 56 54 31 30 30 ff f0";
const char* const TermTypeDecVt100 = "ff fa 18 00 44 45 43 2d 56 54 31 30 30 ff f0";
const char* const TermSpeed = "ff fb 20 ff fa 20 00 35 37 36 30 30 2c 35 37 36 30 30 ff f0";
}  // namespace

// Qt Test runs the private slots; a slot ending in _data supplies the rows for the slot of the
// same name without that ending.
class tst_clsTelnetNegotiator : public QObject {
  Q_OBJECT
 private slots:
  void firstOffer() {
    QCOMPARE(ToHex(clsTelnetNegotiator::FirstOffer()),
             QStringLiteral("ff fd 01 ff fd 03 ff fb 1f ff fb 18 ff fb 20"));
  }

  // Each row: the arrivals (one string per socket read), the data the reader
  // gets, the replies in send order (" | " between sends), log line count.
  void table_data() {
    QTest::addColumn<QStringList>("arrivals");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("replies");
    QTest::addColumn<int>("logLines");

    QTest::newRow("plain data") << QStringList{"41 42 00 0d 0a"} << "41 42 00 0d 0a" << "" << 0;
    QTest::newRow("login prompt with DO TERMINAL-TYPE inside")
        << QStringList{"6c 6f ff fd 18 67 69 6e 3a"} << "6c 6f 67 69 6e 3a" << TermTypeVt100 << 0;
    // The repeat is remembered by a flag: it produces a log line in place of a reply.
    QTest::newRow("second DO TERMINAL-TYPE is not answered")
        << QStringList{"ff fd 18 ff fd 18"} << "" << TermTypeVt100 << 1;
    QTest::newRow("TERMINAL-TYPE SEND every time")
        << QStringList{"ff fa 18 01 ff f0 ff fa 18 01 ff f0"} << ""
        << QString("%1 | %1").arg(TermTypeDecVt100) << 0;
    QTest::newRow("TERMINAL-SPEED SEND") << QStringList{"ff fa 20 01 ff f0"} << "" << TermSpeed << 0;
    // SE does not discard the held bytes, so 18 01 is still there when the second SE comes and is
    // answered again.
    QTest::newRow("stray SE answers the held request again")
        << QStringList{"ff fa 18 01 ff f0", "ff f0"} << "" << QString("%1 | %1").arg(TermTypeDecVt100) << 0;
    // The byte after 18 decides: 01 asks for an answer, 00 does not.
    QTest::newRow("unknown sub-negotiation gets nothing") << QStringList{"ff fa 18 00 41 ff f0"} << "" << "" << 0;
    QTest::newRow("SE before any SB gets nothing") << QStringList{"ff f0"} << "" << "" << 0;
    QTest::newRow("DO NAWS") << QStringList{"ff fd 1f"} << "" << "ff fa 1f 00 50 00 18 ff f0" << 0;
    QTest::newRow("DO ECHO refused") << QStringList{"ff fd 01"} << "" << "ff fc 01" << 0;
    QTest::newRow("DO unknown refused") << QStringList{"ff fd 2a"} << "" << "ff fc 2a" << 0;
    QTest::newRow("DO SGA every time") << QStringList{"ff fd 03 ff fd 03"} << "" << "ff fb 03 | ff fb 03" << 0;
    QTest::newRow("DO TERMINAL-SPEED every time")
        << QStringList{"ff fd 20 ff fd 20"} << "" << QString("%1 | %1").arg(TermSpeed) << 0;
    QTest::newRow("DO AUTHENTICATION")
        << QStringList{"ff fd 25"} << "" << "ff fb 25 ff fa 25 00 00 00 00 ff f0" << 0;
    QTest::newRow("WILL STATUS refused") << QStringList{"ff fb 05"} << "" << "ff fe 05" << 0;
    QTest::newRow("WILL SGA twice acknowledged once") << QStringList{"ff fb 03 ff fb 03"} << "" << "ff fd 03" << 0;
    QTest::newRow("WILL ECHO acknowledged while echo flag clear")
        << QStringList{"ff fb 01 ff fb 01"} << "" << "ff fd 01 | ff fd 01" << 0;
    // Four commands give three replies, so one of them passes in silence. With the flag clear, the
    // first WILL ECHO would have drawn ff fd 01; that this reply comes only at the end shows the
    // opening DONT had changed the state and the later commands undid it.
    QTest::newRow("DONT ECHO, WILL ECHO, WONT ECHO, WILL ECHO")
        << QStringList{"ff fe 01 ff fb 01 ff fc 01 ff fb 01"} << "" << "ff fc 01 | ff fe 01 | ff fd 01" << 0;
    QTest::newRow("WONT ECHO with flag clear gets nothing") << QStringList{"ff fc 01"} << "" << "" << 0;
    QTest::newRow("WONT SGA every time") << QStringList{"ff fc 03 ff fc 03"} << "" << "ff fe 03 | ff fe 03" << 0;
    QTest::newRow("WONT unknown") << QStringList{"ff fc 2a"} << "" << "ff fe 2a" << 0;
    // DONT SGA leaves state behind that also silences a later WILL SGA, which a new parser would
    // answer with ff fd 03.
    QTest::newRow("DONT SGA once, then WILL SGA gets nothing")
        << QStringList{"ff fe 03 ff fe 03 ff fb 03"} << "" << "ff fc 03" << 0;
    QTest::newRow("DONT unknown") << QStringList{"ff fe 2a"} << "" << "ff fc 2a" << 0;
    QTest::newRow("IAC IAC is one data byte FF") << QStringList{"41 ff ff 42"} << "41 ff 42" << "" << 0;
    // The byte after IAC is consumed even when it is no known command, as with 00 here; only the
    // final 41 is data.
    QTest::newRow("one-byte commands deliver nothing") << QStringList{"ff f1 ff f9 ff 00 ff ef 41"} << "41" << "" << 0;
    QTest::newRow("command split after IAC")
        << QStringList{"6c ff", "fd 18 3a"} << "6c 3a" << TermTypeVt100 << 0;
    QTest::newRow("command split after the verb") << QStringList{"ff fd", "1f"} << "" << "ff fa 1f 00 50 00 18 ff f0"
                                                  << 0;
    QTest::newRow("sub-negotiation split across three arrivals")
        << QStringList{"ff fa", "18 01 ff", "f0 41"} << "41" << TermTypeDecVt100 << 0;
    // 18 and 01 to 0d make 14 bytes. The first 11, up to 0a, are kept, so the leading 18 01 still
    // selects the answer.
    QTest::newRow("14-byte sub-negotiation keeps 11, logs one line")
        << QStringList{"ff fa 18 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d ff f0"} << "" << TermTypeDecVt100 << 1;
    // The first arrival already exceeds 11 bytes by one and the second adds three more, yet the
    // overflow is reported once.
    QTest::newRow("long sub-negotiation over two arrivals, one line")
        << QStringList{"ff fa 18 01 02 03 04 05 06 07 08 09 0a 0b", "0c 0d 0e ff f0 41"} << "41" << TermTypeDecVt100
        << 1;
    QTest::newRow("IAC IAC inside a sub-negotiation does not end it")
        << QStringList{"ff fa 18 ff ff 41 ff f0 42"} << "42" << "" << 0;
    QTest::newRow("IAC IAC inside a sub-negotiation split across arrivals")
        << QStringList{"ff fa 20 01 ff", "ff 00 ff f0"} << "" << TermSpeed << 0;
    // The sub-negotiation is abandoned unanswered although 18 01 was complete; the interrupting DO
    // is handled normally and 41 is data again.
    QTest::newRow("command inside a sub-negotiation ends it")
        << QStringList{"ff fa 18 01 ff fd 1f 41"} << "41" << "ff fa 1f 00 50 00 18 ff f0" << 0;
  }

  void table() {
    QFETCH(QStringList, arrivals);
    QFETCH(QString, data);
    QFETCH(QString, replies);
    QFETCH(int, logLines);
    clsTelnetNegotiator n;
    const clsTelnetNegotiator::Output out = FeedAll(n, arrivals);
    QCOMPARE(ToHex(out.data), data);
    QCOMPARE(Replies(out.replies), replies);
    QCOMPARE(out.log.size(), logLines);
  }

  void logLineTexts() {
    clsTelnetNegotiator n;
    auto out = n.Feed(Hex("ff fd 18 ff fd 18"));
    QCOMPARE(out.log, QStringList{"TelnetStateIAC2 - TERMTYPE: Did Not Respond"});
    // This overload returns a new Output, so the earlier log line is not in it. Bytes 01 to 0e are
    // 14, less the 11 kept gives 3 dropped.
    out = n.Feed(Hex("ff fa 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e ff f0"));
    QCOMPARE(out.log, QStringList{"sckClient_DataArrival - Sub-negotiation longer than 11 bytes, 3 bytes dropped "
                                  "(index out of range)"});
  }

  // A server that sends IAC SB and then talks without end: one log line
  // with the count, the sub-negotiation ends at its limit, and what follows
  // is data again, so the login prompt after it still reaches the reader.
  void anEndlessSubNegotiationIsEndedWithOneLine_data() {
    QTest::addColumn<int>("arrivals");
    QTest::newRow("in one arrival") << 1;
    QTest::newRow("in 4 KiB arrivals") << 256;
  }
  void anEndlessSubNegotiationIsEndedWithOneLine() {
    QFETCH(int, arrivals);
    constexpr int Talk = 1024 * 1024;
    clsTelnetNegotiator n;
    clsTelnetNegotiator::Output out;
    n.Feed(Hex("ff fa 18 01"), out);
    // The division must leave no remainder, since the size check below counts on exactly Talk
    // bytes: 1048576 / 256 = 4096.
    const QByteArray talk(Talk / arrivals, 'x');
    for (int i = 0; i < arrivals; ++i) n.Feed(talk, out);
    n.Feed(QByteArray("login:"), out);
    QCOMPARE(out.log.size(), 1);
    const int dropped = clsTelnetNegotiator::SubNegotiationLimit - clsTelnetNegotiator::SubNegotiationSize;
    QCOMPARE(out.log[0], QString("sckClient_DataArrival - Sub-negotiation ended at %1 bytes, %2 bytes dropped "
                                 "(index out of range); what follows is data")
                             .arg(clsTelnetNegotiator::SubNegotiationLimit)
                             .arg(dropped));
    QVERIFY(out.data.endsWith("login:"));
    // The parser sees 2 + Talk bytes after the opening, swallows SubNegotiationLimit of them and
    // delivers the rest, plus the 6 of the prompt.
    QCOMPARE(out.data.size(), Talk + 2 - clsTelnetNegotiator::SubNegotiationLimit + 6);
    // Ending at the limit is not the same as SE: the held 18 01 gets no answer.
    QVERIFY(out.replies.isEmpty());
    QCOMPARE(n.State(), 0);
  }

  // A connection dropped after an IAC: the next connection starts with a
  // fresh parser, so its first bytes are data, and its flags are clear.
  void resetAfterDropMidCommand_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("after IAC") << "ff";
    QTest::newRow("after IAC DO") << "ff fd";
    QTest::newRow("inside a sub-negotiation") << "ff fa 18 01";
    QTest::newRow("after IAC inside a sub-negotiation") << "ff fa 18 01 ff";
  }
  void resetAfterDropMidCommand() {
    QFETCH(QString, before);
    clsTelnetNegotiator n;
    n.Feed(Hex("ff fd 18 ff fb 03"));  // sets the terminal-type and SGA flags
    n.Feed(Hex(before));
    n.Reset();
    QCOMPARE(n.State(), 0);
    // No IAC leads these bytes. Had the state after ff survived, fd 18 would be taken as a command
    // and only 41 delivered.
    auto out = n.Feed(Hex("fd 18 41"));
    QCOMPARE(ToHex(out.data), QStringLiteral("fd 18 41"));
    QVERIFY(out.replies.isEmpty());
    // Flags cleared: both are answered again.
    out = n.Feed(Hex("ff fd 18 ff fb 03"));
    QCOMPARE(Replies(out.replies), QString("%1 | ff fd 03").arg(TermTypeVt100));
    // The old sub-negotiation is gone: a stray SE answers nothing.
    out = n.Feed(Hex("ff f0"));
    QVERIFY(out.replies.isEmpty());
  }

  void escapeOutgoing_data() {
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("wire");
    QTest::newRow("no FF") << "41 42 0a" << "41 42 0a";
    QTest::newRow("one FF") << "41 ff 42" << "41 ff ff 42";
    // Existing pairs are not recognised as already escaped; each FF is doubled by itself, so
    // escaping twice would corrupt the stream.
    QTest::newRow("FF FF") << "ff ff" << "ff ff ff ff";
    QTest::newRow("empty") << "" << "";
  }
  void escapeOutgoing() {
    QFETCH(QString, in);
    QFETCH(QString, wire);
    QCOMPARE(ToHex(clsTelnetNegotiator::EscapeOutgoing(Hex(in))), wire);
  }

  // Every byte value sent through the escape comes back whole through the
  // parser.
  void allByteValuesRoundTrip() {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    clsTelnetNegotiator n;
    // Only FF grows, so 256 bytes become 257 on the wire and the parser folds the pair back into
    // one.
    const auto out = n.Feed(clsTelnetNegotiator::EscapeOutgoing(all));
    QCOMPARE(out.data, all);
    QVERIFY(out.replies.isEmpty());
  }
};

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(tst_clsTelnetNegotiator)
#include "tst_clsTelnetNegotiator.moc"
