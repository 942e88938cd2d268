// The QCL host over a fake channel with the test clock: reply stripping,
// the prompt/"?"/time-out rule, refusals, StopCommand and key masking.
#include "common/modClock.h"
#include "protocols/clsQclHost.h"
#include "tests/protocols/FakeChannel.h"

#include <QtTest>

// Holds one CommandFinished signal as the host's owner receives it. When ok is true, data is the
// reply without echo, prompt and final line end; on a failure the tests expect data to be the same
// raw text as unstripped.
struct Finished {
  QString command;
  bool ok;
  QString data;
  QString unstripped;
};

// The member order counts: C++ builds members top down and destroys them bottom up. The clock,
// which is not handed to the host, therefore stands before the host is built, and the channel
// behind the host's plain pointer outlives it.
struct QclRig {
  clsTestClock clock;
  FakeChannel ch;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  clsQclHost host;
  QList<Finished> events;
  std::function<void(const Finished&)> onFinished;
  explicit QclRig(bool open = true) : ch(open) {
    host.setIOChannelObj(&ch);
    host.setErrorLogObj(log);
    // The event is stored before onFinished runs, so a handler already finds it in events. The
    // handler gets a reference into that list, valid only until the list grows. The lambda
    // captures this, so a rig must stay where it was built.
    QObject::connect(&host, &clsQclHost::CommandFinished,
                     [this](const QString& c, bool ok, const QString& d, const QString& u) {
                       events.append({c, ok, d, u});
                       if (onFinished) onFinished(events.last());
                     });
  }
  QString Log() const { return log->GetErrorLog(); }
  // Counts line feeds, so a logged reply with line ends of its own adds more than one. Compare two
  // counts rather than reading one as a number of entries.
  int LogLines() const { return int(Log().count(u'\n')); }
  // The host takes up fed bytes in its read timer's tick, so a test has to advance the clock
  // before it checks the outcome.
  void Feed(const QString& s) { ch.Feed(s.toLatin1()); }
};

// Qt Test calls a slot named X_data first and then X once for each row it added. The class has no
// members, so no test leaves state behind for another.
class tst_clsQclHost : public QObject {
  Q_OBJECT
 private slots:
  void whoExchange() {
    QclRig r;
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    QCOMPARE(r.ch.sent, QByteArray("WHO\r"));
    QVERIFY(r.host.Busy());
    QCOMPARE(r.host.CurrentCommand(), QStringLiteral("WHO"));
    // A complete reply is the echo with CR LF, the answer, CR LF and the star prompt. Only the
    // middle part comes back as data; the other two parts are checked through unstripped.
    const QString whole = QStringLiteral("WHO\r\nArvelle 1200 Rev C\r\n*");
    r.Feed(whole);
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.events[0].command, QStringLiteral("WHO"));
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.events[0].data, QStringLiteral("Arvelle 1200 Rev C"));
    QCOMPARE(r.events[0].unstripped, whole);
    QVERIFY(!r.host.Busy());
    QCOMPARE(r.host.CurrentCommand(), QString());
    // The read timer must stop with the command, or it would go on ticking while the host is idle.
    QCOMPARE(r.clock.RunningTimers(), 0);
    QCOMPARE(r.Log(), QString());
  }

  void commandWithoutCr() {
    QclRig r;
    QVERIFY(r.host.SendCommand(QStringLiteral("T"), false));
    QCOMPARE(r.ch.sent, QByteArray("T"));
  }

  // Each row: the command, what arrives tick by tick, and the outcome.
  void replies_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("data");
    // The stripping rule behind the rows: take the text before the last star received so far, drop
    // everything through the first occurrence of the command and a line end after it, then drop
    // one line end at the tail.
    QTest::addColumn<int>("tick");  // the read after which the command ends (0-based)
    QTest::newRow("prompt and trailing text in one read")
        << "Z" << QStringList{"Z\r\nRev 4.2\r\n*trailing"} << true << "Rev 4.2" << 0;
    // The star sent back as part of the echo counts as the prompt. The text before it is "P",
    // which does not hold the whole command "P*1", so nothing is stripped and the second read is
    // not waited for.
    QTest::newRow("star inside the echo ends at once")
        << "P*1" << QStringList{"P*", "1\r\nlate\r\n*"} << true << "P" << 0;
    QTest::newRow("star inside the answer: text before the last star")
        << "R" << QStringList{"R\r\na*b", "*c\r\n*"} << true << "a" << 0;
    // When both marks are there at the same tick the prompt wins, and the question mark is handed
    // over as ordinary answer text. The next row splits the same bytes and fails.
    QTest::newRow("question mark together with the prompt")
        << "V" << QStringList{"V\r\n?\r\n*"} << true << "?" << 0;
    QTest::newRow("question mark before the prompt fails")
        << "V" << QStringList{"V\r\n?", "\r\n*"} << false << "V\r\n?" << 0;
    // The command text is searched for, not expected at the start: "unit SER" goes as a whole and
    // " 0042" stays, its leading blank included.
    QTest::newRow("no echo, answer holds the command text")
        << "SER" << QStringList{"unit SER 0042\r\n*"} << true << " 0042" << 0;
    // At the tail only CR LF in that order is taken off as a pair. Here the last character is a
    // CR, which goes, while the LF before it stays in the data.
    QTest::newRow("LF CR ending loses only the CR")
        << "WHO" << QStringList{"WHO\r\nanswer\n\r*"} << true << "answer\n" << 0;
    // Ten reads, one a tick, with the prompt in the read at index 9. The empty read at index 8
    // must neither end the command nor disturb the collected text.
    QTest::newRow("split across many reads")
        << "WHO" << QStringList{"W", "H", "O\r", "\n", "Arv", "elle", "\r", "\n", "", "*"} << true << "Arvelle" << 9;
    QTest::newRow("several lines keep their inner line ends")
        << "CAL1" << QStringList{"CAL1\r\nA 1\r\nB 2\r\n*"} << true << "A 1\r\nB 2" << 0;
    QTest::newRow("prompt alone") << "A" << QStringList{"*"} << true << "" << 0;
  }
  void replies() {
    QFETCH(QString, command);
    QFETCH(QStringList, reads);
    QFETCH(bool, ok);
    QFETCH(QString, data);
    QFETCH(int, tick);
    QclRig r;
    QVERIFY(r.host.SendCommand(command, true));
    QString whole;
    // Stops feeding once the command has ended, so whole holds just the text the host had received
    // by then and can be compared with unstripped.
    for (int i = 0; i < reads.size() && r.events.isEmpty(); ++i) {
      r.Feed(reads[i]);
      whole += reads[i];
      r.clock.Advance(1);
      QCOMPARE(r.events.size(), i < tick ? 0 : 1);
    }
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.events[0].command, command);
    QCOMPARE(r.events[0].ok, ok);
    QCOMPARE(r.events[0].data, data);
    QCOMPARE(r.events[0].unstripped, whole);
    QVERIFY(!r.host.Busy());
    // The logged position counts from 1: in "V\r\n?" the question mark has index 3 and is logged
    // as 4.
    if (!ok) QVERIFY(r.Log().contains("Bad Prompt Position: " + QString::number(whole.indexOf('?') + 1)));
  }

  void questionMarkFailureIsLogged() {
    QclRig r;
    QVERIFY(r.host.SendCommand(QStringLiteral("G"), false));
    // These 5 ms pass with nothing received, yet they count: elapsed time runs from the send, so
    // the tick after them logs 0.006 s.
    r.clock.Advance(5);
    r.Feed(QStringLiteral("G\r\n?"));
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.events[0].data, QStringLiteral("G\r\n?"));
    QVERIFY2(r.Log().contains(QStringLiteral("clsQclHost: objReadTimer_Tick - Command: G, Bad Prompt Position: 4, "
                                             "Elapsed Timeout Time: 0.006, Data: G\r\n?")),
             qPrintable(r.Log()));
  }

  void timeOut_data() {
    QTest::addColumn<double>("timeout");
    QTest::addColumn<int>("quietMs");     // no failure yet after this long
    QTest::addColumn<QString>("elapsed"); // logged at the failing tick
    // The limit itself still passes: at 3000 ms the command is running, and the tick at 3001 ms is
    // the first beyond it. The value -2 is a mark for this test only and leaves the host's default
    // in place.
    QTest::newRow("default 3 s") << -2.0 << 3000 << "3.001";
    // A limit of 0 does not mean waiting without end. The first tick, 1 ms after the send, is
    // already past it.
    QTest::newRow("0 fails at the first tick") << 0.0 << 0 << "0.001";
    QTest::newRow("0.25 s") << 0.25 << 250 << "0.251";
  }
  void timeOut() {
    QFETCH(double, timeout);
    QFETCH(int, quietMs);
    QFETCH(QString, elapsed);
    QclRig r;
    if (timeout >= 0) r.host.setTimeout(timeout);
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    r.Feed(QStringLiteral("WHO\r\npartial"));
    r.clock.Advance(quietMs);
    QVERIFY(r.events.isEmpty());
    QVERIFY(r.host.Busy());
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.events[0].data, QStringLiteral("WHO\r\npartial"));
    QCOMPARE(r.events[0].unstripped, QStringLiteral("WHO\r\npartial"));
    // Position 0 says that no question mark was found, which tells a time-out from a refusal by
    // the unit in the log.
    QVERIFY2(r.Log().contains("clsQclHost: objReadTimer_Tick - Command: WHO, Bad Prompt Position: 0, "
                              "Elapsed Timeout Time: " + elapsed + ", Data: WHO\r\npartial"),
             qPrintable(r.Log()));
    QCOMPARE(r.clock.RunningTimers(), 0);
  }

  void timeoutProperty_data() {
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("reads");
    QTest::newRow("negative becomes 0") << -1.0 << 0.0;
    QTest::newRow("four decimals kept") << 1.2345 << 1.2345;
    QTest::newRow("rounded to four decimals") << 2.00006 << 2.0001;
    // NaN compares false with everything, so a plain check for values below 0 would let it
    // through; the property has to turn it into 0 as well.
    QTest::newRow("not a number becomes 0") << std::nan("") << 0.0;
  }
  void timeoutProperty() {
    QFETCH(double, set);
    QFETCH(double, reads);
    clsQclHost h;
    // The default is in seconds, like the values given to setTimeout.
    QCOMPARE(h.Timeout(), 3.0);
    h.setTimeout(set);
    QCOMPARE(h.Timeout(), reads);
  }

  void secondCommandWhileBusyIsRefused() {
    QclRig r;
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    r.clock.Advance(2);
    // The refusal must leave the running command alone: nothing more goes out on the channel, and
    // the reply that follows is still matched to WHO.
    QVERIFY(!r.host.SendCommand(QStringLiteral("SER"), true));
    QVERIFY(r.Log().contains(
        QStringLiteral("clsQclHost: SendCommand - Command Already Processing: WHO, Rejected Command: SER")));
    QCOMPARE(r.ch.sent, QByteArray("WHO\r"));
    r.Feed(QStringLiteral("WHO\r\nme\r\n*"));
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.events[0].command, QStringLiteral("WHO"));
    QVERIFY(r.events[0].ok);
    QCOMPARE(r.events[0].data, QStringLiteral("me"));
  }

  // A failed send is reported by the return value alone. A caller that waits for CommandFinished
  // after a false result would wait for ever.
  void closedPortRefusesWithoutEvent() {
    QclRig r(false);
    QVERIFY(!r.host.SendCommand(QStringLiteral("WHO"), true));
    QVERIFY(!r.host.Busy());
    QVERIFY(r.Log().contains(QStringLiteral("clsQclHost: SendCommand - SendChars Error - Command: WHO")));
    // 5000 ms is well past the default limit of 3 s, so a timer left running by the failed send
    // would show up here as a late time-out.
    r.clock.Advance(5000);
    QVERIFY(r.events.isEmpty());
    QCOMPARE(r.clock.RunningTimers(), 0);
    // Idle again: the next command is taken once the port is open.
    r.ch.setPortOpen(true);
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
  }

  void noChannelFailsTheSend() {
    clsTestClock clock;
    auto log = std::make_shared<clsErrorLog>();
    clsQclHost h;
    h.setErrorLogObj(log);
    QVERIFY(!h.SendCommand(QStringLiteral("WHO"), true));
    QVERIFY(!h.Busy());
    QVERIFY(log->GetErrorLog().contains(QStringLiteral("clsQclHost: SendCommand - Command: WHO - No IO Channel")));
  }

  // The channel goes away while the command runs: the tick fails it.
  void channelLostDuringTheCommand() {
    clsTestClock clock;
    auto log = std::make_shared<clsErrorLog>();
    auto ch = std::make_unique<FakeChannel>();
    clsQclHost h;
    h.setErrorLogObj(log);
    h.setIOChannelObj(ch.get());
    QList<bool> results;
    // Qt lets a slot take fewer arguments than the signal sends, so the two reply texts can be
    // left out.
    connect(&h, &clsQclHost::CommandFinished, [&](const QString&, bool ok) { results.append(ok); });
    QVERIFY(h.SendCommand(QStringLiteral("WHO"), true));
    // Destroys the channel while the host still has a command open on it. The host must notice
    // this at its next tick instead of using the old pointer.
    ch.reset();
    clock.Advance(1);
    QCOMPARE(results, QList<bool>{false});
    QVERIFY(log->GetErrorLog().contains(QStringLiteral("clsQclHost: objReadTimer_Tick - No IO Channel")));
    QVERIFY(!h.Busy());
  }

  void staleBytesAreNotTakenForTheReply() {
    QclRig r;
    // These bytes end in a prompt. If SendCommand did not empty the receive buffer first, the next
    // tick would end WHO successfully with the answer to something else.
    r.Feed(QStringLiteral("old reply\r\n*"));
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    QVERIFY(r.ch.rx.isEmpty());
    r.clock.Advance(10);
    QVERIFY(r.events.isEmpty());
  }

  void stopCommand_data() {
    QTest::addColumn<bool>("raise");
    QTest::newRow("without event") << false;
    QTest::newRow("with event") << true;
  }
  void stopCommand() {
    QFETCH(bool, raise);
    QclRig r;
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    r.Feed(QStringLiteral("WHO\r\nhal"));
    r.clock.Advance(1);
    // Taken after the tick, so that the one extra line expected below can only come from
    // StopCommand.
    const int before = r.LogLines();
    r.host.StopCommand(raise);
    QVERIFY(!r.host.Busy());
    QCOMPARE(r.LogLines(), before + 1);
    QVERIFY(r.Log().contains(QStringLiteral("clsQclHost: StopCommand - Command: WHO")));
    QCOMPARE(r.events.size(), raise ? 1 : 0);
    if (raise) {
      QCOMPARE(r.events[0].command, QStringLiteral("WHO"));
      QVERIFY(!r.events[0].ok);
      // A stopped command hands over what had arrived so far, unstripped, because without a prompt
      // there is no complete answer to cut out.
      QCOMPARE(r.events[0].data, QStringLiteral("WHO\r\nhal"));
      QCOMPARE(r.events[0].unstripped, QStringLiteral("WHO\r\nhal"));
    }
    // The rest of the reply arrives late: nothing more happens.
    r.Feed(QStringLiteral("f\r\n*"));
    // Runs past the 3 s limit, which shows that neither the late prompt nor a time-out can end a
    // command that was already stopped.
    r.clock.Advance(5000);
    QCOMPARE(r.events.size(), raise ? 1 : 0);
    QCOMPARE(r.clock.RunningTimers(), 0);
    // While idle it does nothing and logs nothing.
    r.host.StopCommand(true);
    QCOMPARE(r.events.size(), raise ? 1 : 0);
    QCOMPARE(r.LogLines(), before + 1);
  }

  // Busy falls only after the signal has returned. An owner that wants to chain commands therefore
  // can't send the next one from inside its CommandFinished handler; it has to wait until the
  // handler is left.
  void insideTheHandlerTheHostIsStillBusy() {
    QclRig r;
    bool refused = false, busy = false;
    r.onFinished = [&](const Finished&) {
      busy = r.host.Busy();
      refused = !r.host.SendCommand(QStringLiteral("SER"), true);
      r.host.StopCommand(true);  // the command has ended: no second event
    };
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    r.Feed(QStringLiteral("WHO\r\nx\r\n*"));
    r.clock.Advance(1);
    QVERIFY(busy);
    QVERIFY(refused);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(r.Log().contains(QStringLiteral("Command Already Processing: WHO, Rejected Command: SER")));
    QVERIFY(!r.host.Busy());
    QVERIFY(r.host.SendCommand(QStringLiteral("SER"), true));
  }

  // The owner may delete the host from within the signal. After emitting, the host's tick must
  // therefore touch none of its own members, and its timer must be gone too.
  void destroyedByItsHandler() {
    clsTestClock clock;
    FakeChannel ch;
    auto* h = new clsQclHost;
    h->setIOChannelObj(&ch);
    int n = 0;
    connect(h, &clsQclHost::CommandFinished, [&] {
      ++n;
      delete h;
    });
    QVERIFY(h->SendCommand(QStringLiteral("WHO"), true));
    ch.Feed(QByteArray("WHO\r\n*"));
    // Five ticks, not one: a timer that outlived the host would fire again in the remaining four.
    clock.Advance(5);
    QCOMPARE(n, 1);
    QCOMPARE(clock.RunningTimers(), 0);
  }

  // Commands that carry a key never reach the log in clear, neither as the
  // command nor in the echo inside logged reply text.
  void keysAreMaskedInTheLog_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("masked");
    QTest::newRow("service key") << "kqzx" << "k****";
    QTest::newRow("report key") << "KQZX" << "K****";
    QTest::newRow("unit key") << "KEY31415926" << "KEY****";
  }
  void keysAreMaskedInTheLog() {
    QFETCH(QString, command);
    QFETCH(QString, masked);
    // The mask is the visible prefix plus four stars, so its length less 4 is where the key
    // begins: "KEY****" has 7 characters, and the key starts at index 3.
    const QString key = command.mid(masked.size() - 4);
    QclRig r;
    r.host.setTimeout(0.5);
    // refused by the unit
    QVERIFY(r.host.SendCommand(command, true));
    r.Feed(command + QStringLiteral("\r\n?"));
    r.clock.Advance(1);
    // busy rejection, stop
    QVERIFY(r.host.SendCommand(command, true));
    QVERIFY(!r.host.SendCommand(command, true));
    r.host.StopCommand(true);
    // time-out with a partial echo of the key alone
    QVERIFY(r.host.SendCommand(command, false));
    r.Feed(key);
    r.clock.Advance(600);
    // The three events are the unit's refusal, the stop and the time-out. The command rejected as
    // busy raises none.
    QCOMPARE(r.events.size(), 3);
    // The owner still gets the real command and text.
    QCOMPARE(r.events[0].command, command);
    QCOMPARE(r.events[0].data, command + QStringLiteral("\r\n?"));
    const QString log = r.Log();
    QVERIFY2(!log.contains(key), qPrintable(log));
    // The position refers to the real reply, not the masked one: the command, CR and LF come
    // first, so the question mark is at the command's length plus 3.
    QVERIFY(log.contains("Command: " + masked + ", Bad Prompt Position: " + QString::number(command.size() + 3)));
    QVERIFY(log.contains("Data: " + masked + "\r\n?"));
    QVERIFY(log.contains("Command Already Processing: " + masked + ", Rejected Command: " + masked));
    QVERIFY(log.contains("StopCommand - Command: " + masked));
  }

  void keyMaskRules_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("carries");
    QTest::addColumn<QString>("masked");
    QTest::newRow("k + key") << "kabc" << true << "k****";
    QTest::newRow("K + key") << "KABC" << true << "K****";
    QTest::newRow("KEY + digits") << "KEY00000001" << true << "KEY****";
    QTest::newRow("k alone") << "k" << false << "k";
    QTest::newRow("status") << "T" << false << "T";
    QTest::newRow("value command") << "P000150" << false << "P000150";
    // Only upper-case KEY counts as the three-letter prefix. In lower case the first letter alone
    // stays visible, and the rest, "ey1", is treated as the key.
    QTest::newRow("lower-case key word is a service key") << "key1" << true << "k****";
  }
  void keyMaskRules() {
    QFETCH(QString, command);
    QFETCH(bool, carries);
    QFETCH(QString, masked);
    QCOMPARE(clsQclHost::CarriesKey(command), carries);
    QCOMPARE(clsQclHost::MaskedCommand(command), masked);
  }

  void plainCommandsAreLoggedAsTheyAre() {
    QclRig r;
    QVERIFY(r.host.SendCommand(QStringLiteral("P000150"), false));
    r.Feed(QStringLiteral("P000150?"));
    r.clock.Advance(1);
    QVERIFY(r.Log().contains(QStringLiteral("Command: P000150, Bad Prompt Position: 8, Elapsed Timeout Time: 0.001, "
                                            "Data: P000150?")));
  }

  // However the unit cuts or mangles the echo of a key command, no part of
  // the key reaches the log: not one of its characters is left in the
  // logged reply text.
  void noPartOfAKeyIsLogged_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("echo");
    QTest::newRow("echo cut at the front") << "kEY#%#" << "Y#%#";
    QTest::newRow("echo cut at the back") << "kEY#%#" << "kEY#";
    QTest::newRow("one character left") << "kEY#%#" << "#";
    QTest::newRow("key alone") << "kEY#%#" << "EY#%#";
    QTest::newRow("echo twice, the second cut") << "kEY#%#" << "kEY#%#\r\nkEY";
    QTest::newRow("characters doubled") << "kEY#%#" << "kEEYY##%%##";
    // A search for the key as one string would miss this echo, because CR LF stands in its middle.
    // The masking has to work on single characters.
    QTest::newRow("broken by a line end") << "KQZX" << "KQ\r\nZX";
    QTest::newRow("unit key, digits cut") << "KEY31415926" << "Y3141";
  }
  void noPartOfAKeyIsLogged() {
    QFETCH(QString, command);
    QFETCH(QString, echo);
    QclRig r;
    QVERIFY(r.host.SendCommand(command, false));
    r.Feed(echo + QStringLiteral("\r\n?"));
    r.clock.Advance(1);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.events[0].data, echo + QStringLiteral("\r\n?"));  // the owner still gets it all
    const QString log = r.Log();
    const qsizetype at = log.indexOf(QStringLiteral(", Data: "));
    QVERIFY2(at >= 0, qPrintable(log));
    // Looks only at the text behind ", Data: ", which is 8 characters long. The part before it
    // holds digits of its own, such as the elapsed time, which may also occur in a key.
    const QString data = log.mid(at + 8);
    const QString key = command.mid(command.startsWith(QLatin1String("KEY")) ? 3 : 1);
    // Checks character by character, which is stricter than looking for the whole key and catches
    // any remnant.
    for (QChar c : key) QVERIFY2(!data.contains(c), qPrintable(log));
    // The line end and question mark that the unit sent must survive the masking; the last CR LF
    // is the log's own.
    QVERIFY2(data.endsWith(QStringLiteral("\r\n?\r\n")), qPrintable(log));
  }

  // A unit that sends text and never its prompt: the reply is kept up to
  // its cap, the cut is logged once, the command fails at the time-out and
  // no log line grows with the flood.
  void promptlessFloodIsCapped_data() {
    QTest::addColumn<bool>("promptAtTheEnd");
    QTest::newRow("no prompt") << false;
    QTest::newRow("prompt after the cut") << true;
  }
  void promptlessFloodIsCapped() {
    QFETCH(bool, promptAtTheEnd);
    QclRig r;
    r.host.setTimeout(1.0);
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    // Eight pieces of 65536 bytes fill the cap of 524288 exactly. The 24 that follow must be
    // dropped without a log line for each.
    const QByteArray piece(64 * 1024, 'x');
    for (int i = 0; i < 32; ++i) {  // 2 MiB, a piece a tick
      r.ch.Feed(piece);
      r.clock.Advance(1);
    }
    // Reaching the cap does not end the command. The flood takes 32 ms, far less than the limit of
    // 1 s.
    QVERIFY(r.events.isEmpty());
    if (promptAtTheEnd) r.ch.Feed(QByteArray("done\r\n*"));
    r.clock.Advance(1100);
    QCOMPARE(r.events.size(), 1);
    QVERIFY(!r.events[0].ok);
    QCOMPARE(r.events[0].unstripped.size(), clsQclHost::MaxReplyLength);
    QCOMPARE(r.events[0].data.size(), clsQclHost::MaxReplyLength);
    const QString log = r.Log();
    QCOMPARE(log.count(QStringLiteral("Reply Cut At 524288 Characters")), 1);
    // A prompt behind the cut can't make the reply good, as its middle is lost. The log then gives
    // the full amount received: 32 times 65536 plus the 7 bytes of "done\r\n*" is 2097159.
    if (promptAtTheEnd)
      QVERIFY2(log.contains(QStringLiteral("Command: WHO, Reply Longer Than 524288 Characters, Received: 2097159")),
               qPrintable(log.left(2000)));
    else
      QVERIFY(log.contains(QStringLiteral("Command: WHO, Bad Prompt Position: 0, Elapsed Timeout Time: ")));
    // The allowance of 100 characters is for what a line holds besides the capped text, such as
    // the note about the cut.
    for (const QString& line : log.split(QStringLiteral("\r\n")))
      QVERIFY2(line.size() < clsErrorLog::MaxLineLength + 100, qPrintable(QString::number(line.size())));
    QVERIFY(!r.host.Busy());
  }

  // Only the text that arrived since the last tick is searched, yet the
  // prompt and the first "?" are found wherever the pieces split.
  void promptAndQuestionAcrossPieces_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("questionAt");
    QTest::newRow("prompt in the third piece") << QStringList{"WH", "O\r\nans", "wer\r\n*"} << true << "answer" << 0;
    // The position counts from the start of the whole reply, not of the piece: 5 characters in the
    // first piece and 2 before the mark in the second give 8.
    QTest::newRow("? in the second piece") << QStringList{"WHO\r\n", "ab?"} << false << "WHO\r\nab?" << 8;
    QTest::newRow("? first, more text after") << QStringList{"W?", "HO", "?x"} << false << "W?" << 2;
    QTest::newRow("prompt and ? together") << QStringList{"WHO\r\n", "?\r\n*"} << true << "?" << 0;
  }
  void promptAndQuestionAcrossPieces() {
    QFETCH(QStringList, pieces);
    QFETCH(bool, ok);
    QFETCH(QString, data);
    QFETCH(int, questionAt);
    QclRig r;
    QVERIFY(r.host.SendCommand(QStringLiteral("WHO"), true));
    for (const QString& p : pieces) {
      if (!r.events.isEmpty()) break;
      r.Feed(p);
      r.clock.Advance(1);
    }
    QCOMPARE(r.events.size(), 1);
    QCOMPARE(r.events[0].ok, ok);
    QCOMPARE(r.events[0].data, data);
    // The comma after the number keeps a longer one from matching, so that 8 is not found in 80.
    if (!ok)
      QVERIFY2(r.Log().contains(QStringLiteral("Bad Prompt Position: ") + QString::number(questionAt) + ","),
               qPrintable(r.Log()));
  }

  // Any one debug-log line is cut at its cap, and says how much was cut.
  void debugLogLinesAreCapped() {
    clsTestClock clock;
    clsErrorLog log;
    // A text of exactly the cap is logged whole; the cut starts with the first character beyond
    // it.
    log.LogError(QString(clsErrorLog::MaxLineLength, u'a'));
    log.LogError(QString(clsErrorLog::MaxLineLength + 5000, u'b'));
    const QStringList lines = log.GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith(QString(clsErrorLog::MaxLineLength, u'a')));
    QVERIFY(lines[1].endsWith(QString(100, u'b') + QStringLiteral(" ... (5000 Characters Not Logged)")));
    QVERIFY(lines[1].size() < clsErrorLog::MaxLineLength + 100);
  }
};

// Runs the tests under QCoreApplication, without a GUI. The moc file is included below because a
// Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(tst_clsQclHost)
#include "tst_clsQclHost.moc"
