/*
 * Drives the Telnet dialogue that logs in to a controller and kills its monitor program, with fake
 * channels in the controller's place. Most tests run on a test clock that a channel moves on by 10
 * ms per read, so a 30 second time-out takes no real wait. The abort flag is a plain bool owned by
 * the test and shared by reference: the channel raises it to act as Cancel, and a failed dialogue
 * leaves it set. Clock and flag are therefore declared before the channel, and the channel and log
 * before the clsTelnetSkill that uses them.
 */
#include "common/modClock.h"
#include "downloads/clsTelnetSkill.h"
#include "tests/downloads/DownloadTestSupport.h"
#include "tests/protocols/FakeChannel.h"

#include <QTimer>
#include <QtTest>

using namespace downloadtest;

namespace {
const QString Banner = QStringLiteral("Linux 2.4.25-rthal5 (localhost)");

// A channel whose text arrives at set times of the test clock. Each read
// moves the clock on by 10 ms, as a busy wait loop would see time pass, and
// at abortAtMs the download's abort flag is set as a Cancel would.
class TimedChannel : public FakeChannel {
 public:
  struct Arrival {
    // An absolute time on the test clock, not a delay after the previous arrival.
    int64_t atMs;
    QByteArray bytes;
  };
  // Keeps references to both, so the clock and the flag must outlive the channel.
  TimedChannel(clsTestClock& clock, bool& abort) : m_clock(clock), m_abort(abort) {}
  bool ReadString(QString& s) override {
    // Time moves even when there is nothing to read; otherwise a wait on a silent channel would
    // never reach its limit.
    m_clock.Advance(10);
    const int64_t now = NowMs();
    while (!arrivals.isEmpty() && arrivals.front().atMs <= now) rx += arrivals.takeFirst().bytes;
    // Set after the due bytes were moved to rx, so the read that raises the flag can also deliver
    // the text being waited for. The row "found as the cancel comes" rests on this order.
    if (abortAtMs >= 0 && now >= abortAtMs) m_abort = true;
    ++reads;
    return FakeChannel::ReadString(s);
  }
  int64_t NowMs() const { return m_clock.MonotonicNs() / 1000000; }

  // Must be in order of time: only the front entry is tested, so an early one behind a late one
  // would be held back.
  QList<Arrival> arrivals;
  // Negative means no cancel at all.
  int64_t abortAtMs = -1;
  int reads = 0;

 private:
  clsTestClock& m_clock;
  bool& m_abort;
};

// A channel that counts the reads of its reader.
class CountedChannel : public FakeChannel {
 public:
  // Leaves the clock alone, unlike TimedChannel, so the wait runs in real time.
  bool ReadString(QString& s) override {
    ++reads;
    return FakeChannel::ReadString(s);
  }
  int reads = 0;
};

// A channel that never opens.
class DeadChannel : public FakeChannel {
 public:
  DeadChannel() : FakeChannel(false) {}
  // Ignores the request to open, so the port stays closed as the constructor left it.
  void setPortOpen(bool) override { ++opens; }
  int opens = 0;
};

using Arrivals = QList<TimedChannel::Arrival>;
}  // namespace

// Lets QTest carry the list in a data column. The macro specialises a Qt template and so has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Arrivals)

class tst_clsTelnetSkill : public QObject {
  Q_OBJECT
 private slots:
  void telnetFind_data() {
    QTest::addColumn<Arrivals>("arrivals");
    QTest::addColumn<QString>("find1");
    QTest::addColumn<QString>("find2");
    QTest::addColumn<bool>("earlierCall");  // a first call takes "Password:" before the one tested
    QTest::addColumn<int64_t>("abortAtMs");
    // 1 when the text was found, -1 on a time-out, 0 on a cancel.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logLine");  // "" for none

    const QByteArray b = Banner.toLatin1();
    QTest::newRow("both, in order") << Arrivals{{100, b + "\r\n"}, {300, "localhost login: "}} << Banner << "login:"
                                    << false << int64_t(-1) << 1 << "";
    // Both texts are required, but their order does not matter.
    QTest::newRow("both, second first") << Arrivals{{100, "login: "}, {300, "\r\n" + b}} << Banner << "login:"
                                         << false << int64_t(-1) << 1 << "";
    QTest::newRow("split across reads")
        << Arrivals{{100, "Lin"}, {200, "ux 2.4.25-rthal5 (loc"}, {300, "alhost)\r\nlocalhost log"}, {400, "in: "}}
        << Banner << "login:" << false << int64_t(-1) << 1 << "";
    QTest::newRow("one text") << Arrivals{{5000, "\r\nPassword: "}} << "Password:" << "" << false << int64_t(-1) << 1
                              << "";
    // Text and cancel come with the same read, and the text wins: the result is 1 and nothing is
    // logged.
    QTest::newRow("found as the cancel comes")
        << Arrivals{{1000, "# "}} << "#" << "" << false << int64_t(1000) << 1 << "";
    // The first call used up the prompt. The second starts with no text, so it times out and its
    // log line shows empty data.
    QTest::newRow("earlier text is gone")
        << Arrivals{{100, "Password: "}} << "Password:" << "" << true << int64_t(-1) << -1
        << "clsPyranceDownload: TelnetFind - Timed Out, Find1: Password:, Find2: , Data: ";
    QTest::newRow("only the login prompt: times out")
        << Arrivals{{100, "Linux 2.6.30 (unit)\r\nlogin: "}} << Banner << "login:" << false << int64_t(-1) << -1
        << "clsPyranceDownload: TelnetFind - Timed Out, Find1: " + Banner +
               ", Find2: login:, Data: Linux 2.6.30 (unit)\r\nlogin: ";
    QTest::newRow("case matters") << Arrivals{{100, "PASSWORD: "}} << "Password:" << "" << false << int64_t(-1) << -1
                                  << "clsPyranceDownload: TelnetFind - Timed Out, Find1: Password:, Find2: , Data: "
                                     "PASSWORD: ";
    // 30.5 s lies past the 30 s limit but within the one second pause after it; text that comes
    // during the pause neither counts nor shows in the log line.
    QTest::newRow("text after the limit") << Arrivals{{30500, "Password: "}} << "Password:" << "" << false
                                          << int64_t(-1) << -1
                                          << "clsPyranceDownload: TelnetFind - Timed Out, Find1: Password:, Find2: , "
                                             "Data: ";
    QTest::newRow("cancel") << Arrivals{{100, "Pass"}} << "Password:" << "" << false << int64_t(2000) << 0
                            << "clsPyranceDownload: TelnetFind - Canceled By User, Find1: Password:, Find2: , Data: "
                               "Pass";
  }
  void telnetFind() {
    QFETCH(Arrivals, arrivals);
    QFETCH(QString, find1);
    QFETCH(QString, find2);
    QFETCH(bool, earlierCall);
    QFETCH(int64_t, abortAtMs);
    QFETCH(int, result);
    QFETCH(QString, logLine);
    clsTestClock clock;
    bool abort = false;
    TimedChannel ch(clock, abort);
    ch.arrivals = arrivals;
    RecordedLog log;
    clsErrorLogRef ref = log.Ref();
    clsTelnetSkill skill(ch, ref, abort);
    if (earlierCall) {
      QCOMPARE(skill.TelnetFind("Password:", ""), 1);
      QCOMPARE(log.log->GetErrorLog(), QString());
    }
    // Set only now, so that the earlier call cannot be cancelled by it.
    ch.abortAtMs = abortAtMs;
    const int64_t start = ch.NowMs();
    QCOMPARE(skill.TelnetFind(find1, find2), result);
    const int64_t took = ch.NowMs() - start;
    const QStringList lines = log.entries;
    QCOMPARE(lines, logLine.isEmpty() ? QStringList() : QStringList{logLine});
    // The 30 s limit plus the 1 s pause, with up to 200 ms of slack for the 10 ms steps of the
    // clock.
    if (result == -1) QVERIFY2(took > 30000 + 1000 && took < 30000 + 1200, qPrintable(QString::number(took)));
    else
      QVERIFY2(took > 1000, qPrintable(QString::number(took)));  // the pause after every wait
  }

  // A controller that talks 8 MiB before its banner, or talks without end
  // and never sends it: the wait keeps only a bounded tail between reads
  // (the kept tail and one read at most), still finds the prompt after the
  // talk, and the time-out's line holds the count and the last 512
  // characters.
  void aTalkativeControllerFillsNoMemory_data() {
    QTest::addColumn<bool>("banner");
    QTest::newRow("8 MiB, then the banner") << true;
    QTest::newRow("talk without the banner") << false;
  }
  void aTalkativeControllerFillsNoMemory() {
    QFETCH(bool, banner);
    constexpr int Piece = 64 * 1024;
    constexpr int Pieces = 128;  // 8 MiB
    clsTestClock clock;
    bool abort = false;
    TimedChannel ch(clock, abort);
    // Holds the banner up to "(local" and then breaks off, so the talk is full of near matches
    // that must not count as a hit.
    const QByteArray line = "boot: Linux 2.4.25-rthal5 (local\r\n";
    QByteArray talk;
    while (talk.size() < Piece) talk += line;
    // A line has 34 characters, so 65536 leaves 18 over after 1927 lines: each piece ends in
    // "boot: Linux 2.4.25" and the next one starts a new line.
    talk.truncate(Piece);
    // One piece falls due per read, as each read moves the clock by 10 ms. The last of the 128
    // comes at 1280 ms and the banner, if any, at 1290 ms.
    for (int i = 0; i < Pieces; ++i) ch.arrivals.append({10 * (i + 1), talk});
    if (banner) ch.arrivals.append({10 * (Pieces + 1), Banner.toLatin1() + "\r\nlocalhost login: "});
    RecordedLog log;
    clsErrorLogRef ref = log.Ref();
    clsTelnetSkill skill(ch, ref, abort);
    skill.setLogin("tuser91", "Pw0rd7Xq2z");
    // Limit and pause in seconds. Even the shorter limit of 5 s is well past 1280 ms, so the whole
    // talk is read before the time-out.
    skill.setLimits({banner ? 30.0 : 5.0, 0.0});
    QCOMPARE(skill.TelnetFind(Banner, "login:"), banner ? 1 : -1);
    // The kept tail, one read of 65536 bytes and a little slack: far below the 8388608 characters
    // that pass through.
    const qsizetype bound = clsTelnetSkill::LoggedTail + 10 + Piece + 64;
    QVERIFY2(skill.HeldTextPeak() <= bound, qPrintable(QString::number(skill.HeldTextPeak())));
    if (banner) {
      QCOMPARE(log.entries, QStringList());
      return;
    }
    QCOMPARE(log.entries.size(), 1);
    const QString& logged = log.entries[0];
    const QString head = QString("clsPyranceDownload: TelnetFind - Timed Out, Find1: %1, Find2: login:, Data: "
                                 "[%2 Characters, The Last 512:] ")
                             .arg(Banner)
                             .arg(qsizetype(Piece) * Pieces);
    QVERIFY2(logged.startsWith(head), qPrintable(logged.left(300)));
    // The count in the head covers all the talk, while the text after it is exactly the end of the
    // last piece.
    QCOMPARE(logged.mid(head.size()), QString::fromLatin1(talk.right(512)));
  }

  // With nothing to read the wait sleeps until the channel reports an
  // arrival or looks round, rather than reading in a tight loop.
  void aQuietWaitDoesNotSpin() {
    CountedChannel ch;
    ch.reportsArrivals = true;
    // A real timer, so it can fire only if the wait lets the event loop run.
    QTimer talk;
    talk.setInterval(100);
    QObject::connect(&talk, &QTimer::timeout, &ch, [&] { ch.Feed(QByteArray("boot\r\n")); });
    talk.start();
    bool abort = false;
    RecordedLog log;
    clsErrorLogRef ref = log.Ref();
    clsTelnetSkill skill(ch, ref, abort);
    // There is no test clock here, so this is one real second.
    skill.setLimits({1.0, 0.0});
    QCOMPARE(skill.TelnetFind("Password:", ""), -1);
    // A second's wait: a read per arrival (about 10) and per look round
    // (about 20); a spinning wait reads many thousand times.
    QVERIFY2(ch.reads < 200, qPrintable(QString::number(ch.reads)));
  }

  // The limit and the pause are the caller's: a short limit times out early.
  void limitsInjected() {
    clsTestClock clock;
    bool abort = false;
    TimedChannel ch(clock, abort);
    // An empty log reference: the time-out is run without a log, and only its duration is checked.
    clsErrorLogRef log;
    clsTelnetSkill skill(ch, log, abort);
    skill.setLimits({2.0, 0.0});
    const int64_t start = ch.NowMs();
    QCOMPARE(skill.TelnetFind("#", ""), -1);
    const int64_t took = ch.NowMs() - start;
    // No pause this time, so the 2 s limit is passed by no more than a few 10 ms steps.
    QVERIFY2(took > 2000 && took < 2100, qPrintable(QString::number(took)));
  }

  void conversation_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("good") << "good" << true << QByteArray("tupkg00\nSv8ee3Lk4z\nskill -9 MonitorApp\n")
                          << QStringList();
    // Once the password has been sent, the log gives only the length of what came back, even if
    // the login is not in it. Here that is 2 + 15 + 2 + 17 = 36 characters.
    QTest::newRow("wrong password")
        << "wrong password" << false << QByteArray("tupkg00\nSv8ee3Lk4z\n")
        << QStringList{"clsPyranceDownload: TelnetFind - Timed Out, Find1: #, Find2: , Data: [36 Characters, Masked]",
                       "clsPyranceDownload: SkillMonitorApp - TelnetFind Error For Console Prompt 1"};
    // Nothing secret has been sent at this stage, so the data is logged in clear. One digit of
    // difference in the banner keeps the user name from being sent.
    QTest::newRow("other kernel")
        << "other kernel" << false << QByteArray()
        << QStringList{"clsPyranceDownload: TelnetFind - Timed Out, Find1: " + Banner +
                           ", Find2: login:, Data: Linux 2.4.26 (localhost)\r\nlocalhost login: ",
                       "clsPyranceDownload: SkillMonitorApp - TelnetFind Error For Login Prompt"};
    QTest::newRow("echoes the login")
        << "echo" << false << QByteArray("tupkg00\nSv8ee3Lk4z\n")
        << QStringList{"clsPyranceDownload: TelnetFind - Timed Out, Find1: #, Find2: , Data: [38 Characters, Masked]",
                       "clsPyranceDownload: SkillMonitorApp - TelnetFind Error For Console Prompt 1"};
    // An echo cut short: no piece of the password reaches the log either.
    QTest::newRow("echoes part of the login")
        << "partial echo" << false << QByteArray("tupkg00\nSv8ee3Lk4z\n")
        << QStringList{"clsPyranceDownload: TelnetFind - Timed Out, Find1: #, Find2: , Data: [9 Characters, Masked]",
                       "clsPyranceDownload: SkillMonitorApp - TelnetFind Error For Console Prompt 1"};
    QTest::newRow("closed after the banner")
        << "closes" << false << QByteArray()
        << QStringList{"clsPyranceDownload: SkillMonitorApp - Send Username Error"};
    // A login holding a line end would be two lines: nothing of it goes.
    QTest::newRow("user name with CR LF")
        << "user CR LF" << false << QByteArray()
        << QStringList{"clsPyranceDownload: SkillMonitorApp - Send Username Error"};
    // Each line is checked when its turn comes, so the user name has already gone out when the
    // password is refused.
    QTest::newRow("password with NUL")
        << "password NUL" << false << QByteArray("tuser91\n")
        << QStringList{"clsPyranceDownload: SkillMonitorApp - Send Password Error"};
    QTest::newRow("cancelled before it starts")
        << "cancelled" << false << QByteArray()
        << QStringList{"clsPyranceDownload: TelnetFind - Canceled By User, Find1: " + Banner +
                           ", Find2: login:, Data: ",
                       "clsPyranceDownload: SkillMonitorApp - TelnetFind Error For Login Prompt"};
  }
  // The seven steps against a controller played on a fake channel: lines
  // end in LF alone, a failed step skips every later wait and send but
  // still shows its status, the login never reaches the log, the channel
  // ends closed.
  void conversation() {
    QFETCH(QString, kind);
    QFETCH(bool, result);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, log);
    clsTestClock clock;
    // In the cancelled case the flag is up before the first read.
    bool abort = kind == "cancelled";
    TimedChannel ch(clock, abort);
    // The dialogue has to open the port itself.
    ch.setPortOpen(false);
    ch.arrivals = {{50, (kind == "other kernel" ? QByteArray("Linux 2.4.26 (localhost)") : Banner.toLatin1()) +
                            "\r\nlocalhost login: "}};
    ch.OnSend = [&](const QByteArray& bytes) {
      // The reply falls due 200 ms after the line was sent. As the dialogue takes one step at a
      // time, appending keeps the arrivals in order.
      const int64_t at = ch.NowMs() + 200;
      if (bytes == "tuser91\n") {
        if (kind == "closes") return;
        ch.arrivals.append({at, "\r\nPassword: "});
      } else if (bytes == "Pw0rd7Xq2z\n") {
        if (kind == "wrong password") ch.arrivals.append({at, "\r\nLogin incorrect\r\nlocalhost login: "});
        else if (kind == "partial echo")
          ch.arrivals.append({at, "Pw0rd7X\r\n"});
        else if (kind == "echo")
          ch.arrivals.append({at, "Pw0rd7Xq2z\r\ntuser91 is not a command\r\n"});
        else
          ch.arrivals.append({at, "\r\n# "});
      } else if (bytes == "skill -9 MonitorApp\n") {
        // A new prompt is needed for the last wait, because the "#" seen before the command was
        // used up by the wait that found it.
        ch.arrivals.append({at, "skill -9 MonitorApp\r\n# "});
      }
    };
    RecordedLog errorLog;
    clsErrorLogRef ref = errorLog.Ref();
    clsTelnetSkill skill(ch, ref, abort);
    skill.setLogin(kind == "user CR LF" ? QString("tuser91\r\nreboot") : QString("tuser91"),
                   kind == "password NUL" ? QString("Pw0rd7X") + QChar(0) + "q2z" : QString("Pw0rd7Xq2z"));
    QStringList statuses;
    skill.setStatusSink([&](const QString& s) {
      statuses << s;
      // The unit drops the connection once it has shown its prompt.
      if (kind == "closes" && s == "Sending The Telnet Username") ch.setPortOpen(false);
    });
    const bool ok = skill.SkillMonitorApp("10.1.2.3", 23);
    QCOMPARE(ok, result);
    QCOMPARE(ch.sent, sent);
    // The address and port are set on the channel in every case, also where the dialogue fails
    // later.
    QCOMPARE(ch.Port(), 23);
    QCOMPARE(ch.Settings(), QString("10.1.2.3"));
    QVERIFY(!ch.PortOpen());
    QCOMPARE(errorLog.entries, log);
    QCOMPARE(statuses, (QStringList{"Finding The Telnet Login Prompt", "Sending The Telnet Username",
                                    "Finding The Telnet Password Prompt", "Sending The Telnet Password",
                                    "Finding The Telnet Console Prompt", "Sending The Telnet Application Kill",
                                    "Finding The Telnet Console Prompt"}));
    QVERIFY(!errorLog.log->GetErrorLog().contains("Pw0rd7Xq2z"));
    QVERIFY(!errorLog.log->GetErrorLog().contains("tuser91"));
    const QString password = QStringLiteral("Pw0rd7Xq2z");
    // Walks through all eight slices of three characters, from "Pw0" to "q2z", so that even a
    // fragment of an echoed password is caught.
    for (qsizetype i = 0; i + 3 <= password.size(); ++i)
      QVERIFY2(!errorLog.log->GetErrorLog().contains(password.mid(i, 3)), qPrintable(password.mid(i, 3)));
    // A failed dialogue leaves the shared abort flag raised, whatever the reason, and a good one
    // leaves it down.
    QCOMPARE(abort, !result);
    // The first failing step and its reason, for the box; never the login.
    const QMap<QString, QString> causes{{"good", ""},
                                        {"wrong password", "TelnetFind Error For Console Prompt 1: Timed Out"},
                                        {"other kernel", "TelnetFind Error For Login Prompt: Timed Out"},
                                        {"echo", "TelnetFind Error For Console Prompt 1: Timed Out"},
                                        {"partial echo", "TelnetFind Error For Console Prompt 1: Timed Out"},
                                        {"closes", "Send Username Error: Connection Closed"},
                                        {"user CR LF", "Send Username Error: The Line Holds A Control Character"},
                                        {"password NUL", "Send Password Error: The Line Holds A Control Character"},
                                        {"cancelled", "TelnetFind Error For Login Prompt: Canceled By User"}};
    // Indexing a const QMap with an absent key gives an empty string, which would look like the
    // cause expected for "good"; a new row must have its entry here.
    QVERIFY(causes.contains(kind));
    QCOMPARE(skill.FailureCause(), causes[kind]);
  }

  void portDoesNotOpen() {
    DeadChannel ch;
    bool abort = false;
    RecordedLog log;
    clsErrorLogRef ref = log.Ref();
    clsTelnetSkill skill(ch, ref, abort);
    QStringList statuses;
    skill.setStatusSink([&](const QString& s) { statuses << s; });
    QVERIFY(!skill.SkillMonitorApp("127.0.0.1", 2323));
    QCOMPARE(log.entries, QStringList{"clsPyranceDownload: SkillMonitorApp - Couldn't Open Port"});
    // A channel that keeps no reason: the step alone is the cause.
    QCOMPARE(skill.FailureCause(), QString("Couldn't Open Port"));
    // Unlike a step that fails later, a port that does not open ends the call before the first
    // status is shown.
    QCOMPARE(statuses, QStringList());
    QCOMPARE(ch.sent, QByteArray());
  }
};

// No window is involved, but the quiet wait test needs the core application's event loop for its
// timer.
QTEST_GUILESS_MAIN(tst_clsTelnetSkill)
#include "tst_clsTelnetSkill.moc"
