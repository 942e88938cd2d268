// The report tool's run over a fake QCL host and a fake window: the image's
// block, "K" + key, "R" and "Z" in turn, a refused send retried while the
// 2 s retry window runs and the timeout box once it has ended, each
// refused reply with its box and a log line that never shows the key, and
// Cancel. Timers are ticked by hand after checking they are armed; the
// retry window ends when the test ticks it, so nothing waits on the clock.
#include "arvelle/clsArvelleGenRepRun.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"

#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

namespace {
// A dummy key: the real one is a setting of the user's own.
const QString Key = QStringLiteral("KQXZ");

// Writes down the calls in order instead of sending anything. Refused commands are logged too, so
// that retries can be counted.
class FakeHost : public IArvelleCommandHost {
 public:
  bool SendCommand(const QString& c, bool cr) override {
    // A command sent with a line end is marked "<CR>". The expected logs carry no such mark, which
    // checks that the key, "R" and "Z" go out without one.
    Log << (cr ? c + QStringLiteral("<CR>") : c) + (Accept ? QString() : QStringLiteral(" (refused)"));
    return Accept;
  }
  void StopCommand(bool raise) override { Log << QStringLiteral("stop(%1)").arg(raise ? "event" : "quiet"); }
  QStringList Log;
  bool Accept = true;
};

// Keeps the order of the calls in Seen, because the run has to report, close the wait window and
// offer the save in that order.
class FakeSite : public IArvelleGenRepSite {
 public:
  void SetWaitStatus(const QString& s) override { Seen << "status: " + s; }
  void CloseWaitWindow() override { Seen << "close"; }
  void ReportReady(const QStringList& words, const QString& ram, const QString& rev) override {
    Seen << "report";
    // Thrown after "report" is noted and before the data are kept, so a test can see that the
    // report was tried and then failed.
    if (FailReport) throw std::runtime_error("the dump could not be compared");
    Words = words;
    Ram = ram;
    Rev = rev;
  }
  void OfferSave() override { Seen << "save"; }
  QStringList Seen;
  bool FailReport = false;
  QStringList Words;
  QString Ram, Rev;
};

// The folder comes from the environment, so TESSALINE_SOURCE_DIR must be set for the fixtures to
// be found.
QString Fixture(const QString& name) {
  return qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/tests/arvelle/fixtures/") + name;
}
// Returns an empty array when the file cannot be opened.
QByteArray FixtureBytes(const QString& name) {
  QFile f(Fixture(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString NoBlockTitle = QStringLiteral("Gen Rep - No Config Block Found, Invalid MCS File - Tessaline");
}  // namespace

// The tests move the run through its states by hand. State 1 sends the key, 2 sends "R", 3 sends
// "Z" and 4 reports; 5 waits for a reply. A tick that gets its command accepted goes to 5, and the
// reply leads on to the next sending state. Setting a state directly lets a test start at the step
// it is about.
class tst_clsArvelleGenRepRun : public QObject {
  Q_OBJECT

  struct Rig {
    clsScriptedDialogService boxes;
    FakeHost host;
    FakeSite site;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    // Comes last because it is given the host and the site, so it is also the first to be
    // destroyed.
    clsArvelleGenRepRun run{&host, &site};
    Rig() { run.setErrorLogObj(log); }
    // Calls the timer's handler directly. It returns false when the timer is not armed, so a test
    // that ticks also checks that the run is still going.
    bool Tick() {
      if (!run.RunTimer().Enabled()) return false;
      run.tmrRunGenRep_Timer();
      return true;
    }
    // The retry window runs out.
    bool ExpireRetryWindow() {
      // The interval is checked so that a changed window length fails here. The handler must leave
      // the timer disarmed, since that is how the run later knows that the window is over.
      if (!run.RetryTimer().Enabled() || run.RetryTimer().Interval() != 2000) return false;
      run.tmrQclTimeout_Timer();
      return !run.RetryTimer().Enabled();
    }
    QString LogText() const { return log->GetErrorLog(); }
    QStringList Titles() const {
      QStringList t;
      for (const auto& b : boxes.boxes) t << b.title;
      return t;
    }
  };

  QTemporaryDir m_dir;

  // Opening for writing empties an older file of the same name, and the file is closed and
  // complete on return. An empty path means that it could not be written.
  QString Image(const QString& name, const QByteArray& content) {
    const QString p = m_dir.filePath(name);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(content);
    return p;
  }

 private slots:
  void aRunSendsKeyDumpAndRevisionsThenReportsAndOffersTheSave() {
    Rig r;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    QCOMPARE(r.run.RunTimer().Interval(), 1);
    // The first tick only reads the image; the key goes out with the second.
    QVERIFY(r.Tick());  // the block
    QCOMPARE(r.run.GenRepState(), 1);
    QCOMPARE(r.run.McsFileData().size(), 32);
    QCOMPARE(r.run.McsFileData().first(), QString("1017"));
    QCOMPARE(r.run.McsFileData().last(), QString("C2C9"));
    // The window is armed together with the first sending state, so the time spent reading the
    // image does not count against it.
    QVERIFY(r.run.RetryTimer().Enabled());
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log, QStringList({Key}));
    QCOMPARE(r.run.GenRepState(), 5);
    // Waiting for the reply does not send the key again, however often the timer ticks.
    QVERIFY(r.Tick());  // waits: nothing sent
    QCOMPARE(r.host.Log.size(), 1);
    r.run.objQclHost_CommandFinished(Key, true, "", Key + "\r\n*");
    QCOMPARE(r.run.GenRepState(), 2);
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log.last(), QString("R"));
    const QString dump = QString::fromLatin1(FixtureBytes("genrep_dump.txt"));
    r.run.objQclHost_CommandFinished("R", true, "stripped", dump);
    QCOMPARE(r.run.GenRepState(), 3);
    QCOMPARE(r.run.UnitRamData(), dump);  // the unstripped reply
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log.last(), QString("Z"));
    r.run.objQclHost_CommandFinished("Z", true, "Rev 4.2", "Z\r\nRev 4.2\r\n*");
    QCOMPARE(r.run.GenRepState(), 4);
    QVERIFY(r.Tick());
    QCOMPARE(r.site.Seen.mid(r.site.Seen.indexOf("status: Running Gen Rep: Checking The Unit")),
             QStringList({"status: Running Gen Rep: Checking The Unit", "report", "close", "save", "close"}));
    QCOMPARE(r.site.Words, r.run.McsFileData());
    QCOMPARE(r.site.Ram, dump);
    // The revision is taken from the stripped text, unlike the dump, which is kept with its echo
    // and prompt.
    QCOMPARE(r.site.Rev, QString("Rev 4.2"));
    QVERIFY(r.run.Stopped());
    QVERIFY(!r.run.RunTimer().Enabled());
    QVERIFY(r.boxes.boxes.isEmpty());
    QCOMPARE(r.host.Log, QStringList({Key, "R", "Z"}));
  }

  // A report that fails to parse or compare has its own box and log line;
  // the run still closes the wait window and offers the Save box.
  void aFailingCompareShowsItsBoxAndStillOffersTheSave() {
    Rig r;
    r.site.FailReport = true;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    // Set before the first tick, so the image is never read and the run goes straight to the
    // report.
    r.run.setGenRepState(clsArvelleGenRepRun::RevisionsReceived);
    QVERIFY(r.Tick());
    QCOMPARE(r.Titles(), QStringList({"Gen Rep - Parse Or Compare Error - Tessaline"}));
    // The "0" is the error number shown for an exception, followed by the exception's own text.
    QCOMPARE(r.boxes.boxes[0].text, QString("There was an error while parsing or comparing the data.  Gen Rep has "
                                            "been stopped.\r\n\r\n0: the dump could not be compared"));
    QVERIFY2(r.LogText().contains("frmArvelleGenRep: ParseAndCheck - the dump could not be compared"),
             qPrintable(r.LogText()));
    QCOMPARE(r.site.Seen.mid(r.site.Seen.indexOf("report")), QStringList({"report", "close", "save", "close"}));
    QVERIFY(r.run.Stopped());
    QVERIFY(!r.run.RunTimer().Enabled());
  }

  void aRefusedSendIsRetriedUntilTheRetryWindowEnds_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("key") << 1 << Key << "Gen Rep - Send Key Command Timeout - Tessaline"
                         << "Gen Rep timed out while trying to send the key command.  Gen Rep has been stopped.";
    QTest::newRow("R") << 2 << "R" << "Gen Rep - Send Upload RAM Command Timeout - Tessaline"
                       << "Gen Rep timed out while trying to send the upload RAM command.  Gen Rep has been stopped.";
    QTest::newRow("Z") << 3 << "Z" << "Gen Rep - Send Read Revision Command Timeout - Tessaline"
                       << "Gen Rep timed out while trying to send the read revision command.  Gen Rep has been "
                          "stopped.";
  }
  void aRefusedSendIsRetriedUntilTheRetryWindowEnds() {
    QFETCH(int, state);
    QFETCH(QString, command);
    Rig r;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    QVERIFY(r.Tick());
    r.run.setGenRepState(state);
    r.host.Accept = false;
    // Three tries while the window is open: each is refused, asks the host to stop with an event,
    // and leaves the run in its sending state without a box.
    for (int i = 0; i < 3; ++i) QVERIFY(r.Tick());
    // Each refusal ends what holds the host, and the state stays for the next try.
    QCOMPARE(r.host.Log, QStringList({command + " (refused)", "stop(event)", command + " (refused)", "stop(event)",
                                      command + " (refused)", "stop(event)"}));
    QCOMPARE(r.run.GenRepState(), state);
    QVERIFY(r.boxes.boxes.isEmpty());
    // A later try the host takes goes on as usual.
    r.host.Accept = true;
    QVERIFY(r.Tick());
    QCOMPARE(r.run.GenRepState(), 5);
    // Back to the sending state, to see the same refusal again with the window over.
    r.run.setGenRepState(state);
    r.host.Accept = false;
    QVERIFY(r.ExpireRetryWindow());
    r.host.Log.clear();
    QVERIFY(r.Tick());
    // The last try is still made, but the host is not stopped afterwards: the run gives up instead
    // of clearing the way for another attempt.
    QCOMPARE(r.host.Log, QStringList({command + " (refused)"}));
    QCOMPARE(r.boxes.boxes.size(), 1);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QCOMPARE(r.boxes.boxes[0].title, title);
    QCOMPARE(r.boxes.boxes[0].text, text);
    QCOMPARE(r.boxes.boxes[0].icon, IDialogService::Icon::Warning);
    QVERIFY(r.run.Stopped());
    QCOMPARE(r.site.Seen.last(), QString("close"));
    QVERIFY(!r.run.RunTimer().Enabled());
    // A time-out is told to the user and not logged, unlike a refused reply.
    QVERIFY(r.LogText().isEmpty());
  }

  void aReplyRestartsTheRetryWindow() {
    Rig r;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    QVERIFY(r.Tick());
    QVERIFY(r.Tick());
    // The window may end while the run waits for a reply; this does not stop it, as the window
    // limits sending and not waiting.
    QVERIFY(r.ExpireRetryWindow());
    r.run.objQclHost_CommandFinished(Key, true, "", "");
    QVERIFY(r.run.RetryTimer().Enabled());
    r.host.Accept = false;
    // Had the reply not armed the window again, this refusal would bring up the time-out box
    // instead of a retry.
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log.mid(1), QStringList({"R (refused)", "stop(event)"}));
    QVERIFY(r.boxes.boxes.isEmpty());
  }

  void aRefusedReplyShowsItsBoxAndLogsWithoutTheKey_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("key") << 1 << Key << "Gen Rep - Key Command Error - Tessaline"
                         << "Gen Rep had an error while trying to send the key command.  Gen Rep has been stopped.";
    QTest::newRow("R") << 2 << "R" << "Gen Rep - Upload RAM Command Error - Tessaline"
                       << "Gen Rep had an error while trying to send the upload RAM command.  Gen Rep has been "
                          "stopped.";
    QTest::newRow("Z") << 3 << "Z" << "Gen Rep - Read Revision Command Error - Tessaline"
                       << "Gen Rep had an error while trying to send the read revision command.  Gen Rep has been "
                          "stopped.";
  }
  void aRefusedReplyShowsItsBoxAndLogsWithoutTheKey() {
    QFETCH(int, state);
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Rig r;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    QVERIFY(r.Tick());
    // Starts at the step under test; the tick that follows sends its command and leaves the run
    // waiting for the reply.
    r.run.setGenRepState(state);
    QVERIFY(r.Tick());
    QCOMPARE(r.host.Log, QStringList({command}));
    // The unit echoes what it got, the key included.
    r.run.objQclHost_CommandFinished(command, false, "?", command + "\r\n?");
    QCOMPARE(r.boxes.boxes.size(), 1);
    QCOMPARE(r.boxes.boxes[0].title, title);
    QCOMPARE(r.boxes.boxes[0].text, text);
    const QString log = r.LogText();
    QVERIFY2(log.contains("frmArvelleGenRep: objQclHost_CommandFinished - Unsuccessful Command: "), qPrintable(log));
    QVERIFY(log.contains("\r\nData: \r\n?\r\nUnstripped Data: \r\n"));
    // Looks for the key without its leading "K", so a log that drops just that letter would still
    // fail.
    QVERIFY2(!log.contains(Key.mid(1)), qPrintable(log));
    // "R" and "Z" are no secrets and must stay readable in the log, so the masking may touch the
    // key only.
    if (command != Key) QVERIFY(log.contains("Unsuccessful Command: " + command + "\r\nData: "));
    QVERIFY(r.Tick());  // the next tick closes the wait window
    QCOMPARE(r.site.Seen.last(), QString("close"));
    QVERIFY(!r.run.RunTimer().Enabled());
    QCOMPARE(r.host.Log.size(), 1);
  }

  void cancelClosesTheWaitWindowAndSendsNothingMore() {
    Rig r;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    QVERIFY(r.Tick());
    QVERIFY(r.Tick());
    // Cancel does not close the window itself; the next tick does and then disarms the timer.
    r.run.Cancel();
    QVERIFY(r.Tick());
    QCOMPARE(r.site.Seen.last(), QString("close"));
    QVERIFY(!r.run.RunTimer().Enabled());
    // A reply that comes after the end is taken, but nothing more is sent.
    r.run.objQclHost_CommandFinished(Key, true, "", "");
    QCOMPARE(r.run.GenRepState(), 2);
    QVERIFY(!r.run.RunTimer().Enabled());
    QCOMPARE(r.host.Log, QStringList({Key}));
    QVERIFY(r.boxes.boxes.isEmpty());
  }

  void aStateOutsideTheTableEndsTheRun() {
    Rig r;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    // No step has the number 9, so the run must stop with a box naming it and not tick on forever.
    r.run.setGenRepState(9);
    QVERIFY(r.Tick());
    QCOMPARE(r.Titles(), QStringList({"Gen Rep Error - Tessaline"}));
    QCOMPARE(r.boxes.boxes[0].text,
             QString("There was an error while running Gen Rep.  Gen Rep has been stopped.\r\n\r\nUnknown State: 9"));
    QCOMPARE(r.site.Seen.last(), QString("close"));
    QVERIFY(r.host.Log.isEmpty());
  }

  void anImageWithoutABlockStopsTheRun_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("no marker") << QByteArray(":020000040000FA\r\n:0200000010172A\r\n:00000001FF\r\n");
    // The marker is there, but no record follows it, so there are no words to compare and the
    // image counts as having no block.
    QTest::newRow("marker last") << QByteArray(":0200000010172A\r\n:02000004000CEE\r\n");
    QTest::newRow("marker last, no line end") << QByteArray(":0200000010172A\r\n:02000004000CEE");
    // The marker is matched by case: "cee" is not taken for "CEE", although both are the same
    // hexadecimal number.
    QTest::newRow("lower case marker") << QByteArray(":02000004000cee\r\n:0200000010172A\r\n");
    QTest::newRow("empty") << QByteArray();
  }
  void anImageWithoutABlockStopsTheRun() {
    QFETCH(QByteArray, image);
    Rig r;
    r.run.Start(Image("noblock.mcs", image), Key);
    QVERIFY(r.Tick());
    QCOMPARE(r.Titles(), QStringList({NoBlockTitle}));
    QCOMPARE(r.boxes.boxes[0].text, QString("A configuration block could not be found in the MCS file and is "
                                            "therefore invalid.  Gen Rep has been stopped."));
    QVERIFY(r.run.Stopped());
    QCOMPARE(r.site.Seen.last(), QString("close"));
    QVERIFY(r.host.Log.isEmpty());
    // An image without a block gets its box but no log line, while one that cannot be read gets
    // both.
    QVERIFY(r.LogText().isEmpty());
  }

  void aMissingImageGivesTheReadBoxAndALogLine() {
    Rig r;
    r.run.Start(m_dir.filePath("missing.mcs"), Key);
    QVERIFY(r.Tick());
    QCOMPARE(r.Titles(), QStringList({"Gen Rep - Read MCS File Error - Tessaline"}));
    QVERIFY(r.boxes.boxes[0].text.startsWith("There was an error while reading the MCS file.  Gen Rep has been "
                                             "stopped.\r\n\r\n"));
    QVERIFY(r.LogText().contains("frmArvelleGenRep: ReadMcsFile - "));
    QVERIFY(r.host.Log.isEmpty());
  }

  void aShortBlockNeverKeepsTheWordsOfAnEarlierImage() {
    Rig r;
    r.run.Start(Fixture("genrep_image.mcs"), Key);
    QVERIFY(r.Tick());
    QCOMPARE(r.run.McsFileData().size(), 32);
    r.run.Cancel();
    // The cancelled run needs this tick to finish before the object is started again.
    QVERIFY(r.Tick());
    QByteArray image = ":02000004000CEE\r\n";
    // Ten data records at addresses 0000 to 0012, each with the word ABCD. Their checksum is given
    // as 00, which does not match the bytes, so the test also relies on checksums not being
    // verified.
    for (int i = 0; i < 10; ++i) image += ":02" + QByteArray::number(i * 2, 16).rightJustified(4, '0') + "00ABCD00\r\n";
    // FFFF stands behind the end record and must not be read; otherwise the list would have eleven
    // words.
    image += ":00000001FF\r\n:02000000FFFF00\r\n";
    r.run.Start(Image("short.mcs", image), Key);
    QVERIFY(r.Tick());
    QCOMPARE(r.run.GenRepState(), 1);
    // Exactly the ten new words. The list must be emptied at each start, or the other 22 of the
    // earlier 32 could remain behind them.
    QCOMPARE(r.run.McsFileData(), QStringList(10, "ABCD"));
  }
};

// The window is a fake and nothing is drawn, so a main function without a GUI is enough.
QTEST_GUILESS_MAIN(tst_clsArvelleGenRepRun)
#include "tst_clsArvelleGenRepRun.moc"
