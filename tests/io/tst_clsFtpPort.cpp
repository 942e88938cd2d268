/*
 * Uploads local folders with clsFtpPort and judges the result from outside: by the files that turn
 * up in the server's folder, the StatusChange signals and the log text. Most tests start their own
 * FTP server process with a random login; those about silence use a plain TCP listener that never
 * answers. SendDirectory blocks its caller but keeps the event loop running, so timers and signal
 * handlers can cancel the upload, count time or even delete the object in the middle of it.
 */
#include "io/clsFtpPort.h"
#include "tests/support/PeerProcess.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Gives two characters for each byte, so RandomHex(12) is 24 characters long. That length makes it
// very unlikely that other log text contains the value by chance.
QString RandomHex(int bytes) {
  QByteArray b(bytes, 0);
  for (char& c : b) c = char(QRandomGenerator::system()->bounded(256));
  return QString::fromLatin1(b.toHex());
}

// A short write counts as failure too. The file is closed when f goes out of scope, so its data is
// flushed before an upload reads it.
bool WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A missing file and an empty one both give an empty array, so tests that need a file to be absent
// ask QFileInfo::exists instead.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives 256 bytes per repeat, so 40 repeats make 10240. The zero, CR and LF bytes among them would
// expose an upload that converts line ends or stops at a zero.
QByteArray AllByteValues(int repeats) {
  QByteArray b;
  for (int r = 0; r < repeats; ++r)
    for (int i = 0; i < 256; ++i) b.append(char(i));
  return b;
}

// The log's lines without their date stamps.
QStringList LogLines(const ErrorLogPtr& log) {
  QStringList out;
  // Cuts at the first comma and blank, which end the stamp; later ones, as in "Error, Response
  // Code", stay in the line.
  for (const QString& l : log->GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    out << l.mid(l.indexOf(QStringLiteral(", ")) + 2);
  return out;
}

// A pyftpdlib server on 127.0.0.1 with a test-only login made up here.
struct FtpPeer {
  // Declared before peer and so destroyed after it: the folder is removed once the process object
  // that serves from it is gone.
  QTemporaryDir root;
  PeerProcess peer;
  QString user = QStringLiteral("tuser") + RandomHex(4);
  QString password = RandomHex(12);
  int port = 0;

  bool Start(const QStringList& extra = {}) {
    // The server is given "ro" as its read-only folder, and both folders are made before it
    // starts.
    if (!root.isValid() || !QDir(root.path()).mkpath(QStringLiteral("up")) ||
        !QDir(root.path()).mkpath(QStringLiteral("ro")))
      return false;
    // The password goes through the environment, not the argument list, where other processes
    // could read it. The environment has to be set before startPython launches the process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FTP_PEER_PASSWORD"), password);
    peer.process().setProcessEnvironment(env);
    const QString first = peer.startPython(
        QStringLiteral("ftp_server.py"),
        QStringList{"--root", root.path(), "--user", user, "--readonly", "ro"} + extra);
    // The server reports its port in its first line: "PORT 40123" gives 40123 from position 5 on.
    // Text that is no number turns into 0 and fails the check below.
    if (!first.startsWith(QStringLiteral("PORT "))) return false;
    port = first.mid(5).toInt();
    return port > 0;
  }
  // Call it after a successful Start, since port is 0 until then.
  void SetUp(clsFtpPort& ftp, const ErrorLogPtr& log) const {
    ftp.setErrorLogObj(log);
    ftp.Setup(QStringLiteral("127.0.0.1"), user, password);
    ftp.setRemotePort(port);
  }
  QString Remote(const QString& rel) const { return root.path() + QLatin1Char('/') + rel; }
};

// Whatever happened, the login never reaches the log.
#define VERIFY_NO_LOGIN_IN_LOG(peer, log)                                     \
  do {                                                                       \
    const QString text_ = (log)->GetErrorLog();                              \
    QVERIFY2(!text_.contains((peer).password), "password in the debug log"); \
    QVERIFY2(!text_.contains((peer).user), "user name in the debug log");    \
  } while (0)
}  // namespace

class tst_clsFtpPort : public QObject {
  Q_OBJECT
 private slots:
  void safeFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "app.bin" << true;
    QTest::newRow("blank") << "with blank.txt" << true;
    // Characters with a meaning in URLs are allowed in a name, because RemoteUrlPath encodes them.
    QTest::newRow("url characters") << "100%?#;.txt" << true;
    QTest::newRow("latin-1") << QString::fromLatin1("caf\xe9") << true;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("dot dot") << ".." << false;
    // Two dots in a row are refused anywhere in the name, not just as the whole name.
    QTest::newRow("dot dot inside") << "a..b" << false;
    // FTP commands end with CR LF, so such a name could carry a second command to the server.
    QTest::newRow("CR LF") << "a\r\nDELE x" << false;
    // Built from a QChar because a C string literal would end at the NUL and test plain "a"
    // instead.
    QTest::newRow("NUL") << QString("a") + QChar(0) << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("DEL") << "a\x7f" << false;
    QTest::newRow("C1 control") << QString("a") + QChar(0x85) << false;
    QTest::newRow("empty") << "" << false;
  }
  void safeFileName() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(clsFtpPort::IsSafeFileName(name), safe);
  }

  void remoteUrlPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("path");
    // An FTP URL path starts at the login folder. The root slash of an absolute folder is
    // therefore encoded as %2F, while the slashes between segments stay as they are.
    QTest::newRow("absolute folder") << "/opt/app" << "a.bin" << QByteArray("/%2Fopt/app/a.bin");
    QTest::newRow("relative folder") << "up" << "a.bin" << QByteArray("/up/a.bin");
    QTest::newRow("empty folder is the root") << "" << "a.bin" << QByteArray("/%2Fa.bin");
    QTest::newRow("blank") << "/up" << "with blank.txt" << QByteArray("/%2Fup/with%20blank.txt");
    // The percent sign is encoded as well, to %25; left alone it would be read as the start of an
    // escape. The question mark, hash and semicolon become %3F, %23 and %3B.
    QTest::newRow("url characters stay in the name")
        << "/up" << "100%?#;.txt" << QByteArray("/%2Fup/100%25%3F%23%3B.txt");
    QTest::newRow("folder segment encoded") << "/my dir" << "x" << QByteArray("/%2Fmy%20dir/x");
  }
  void remoteUrlPath() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QByteArray, path);
    QCOMPARE(clsFtpPort::RemoteUrlPath(folder, name), path);
  }

  void uploadsFolderOfThree() {
    FtpPeer peer;
    QVERIFY(peer.Start());
    QTemporaryDir local;
    const QByteArray binary = AllByteValues(40);
    QVERIFY(WriteFile(local.filePath("alpha.txt"), "first file\r\n"));
    QVERIFY(WriteFile(local.filePath("with blank.txt"), "second file"));
    QVERIFY(WriteFile(local.filePath("binary.bin"), binary));
    QVERIFY(QDir(local.path()).mkdir("sub"));  // subfolders are not entered
    QVERIFY(WriteFile(local.filePath("sub/inner.txt"), "x"));

    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    peer.SetUp(ftp, log);
    QSignalSpy status(&ftp, &clsFtpPort::StatusChange);
    bool eventLoopRan = false;
    // Queued before the call and checked right after it, so the flag can only be set if
    // SendDirectory itself ran the event loop.
    QTimer::singleShot(0, [&] { eventLoopRan = true; });
    QVERIFY2(ftp.SendDirectory(local.path(), "/up"), qPrintable(log->GetErrorLog()));
    QVERIFY2(eventLoopRan, "the upload must keep the event loop running");

    QCOMPARE(ReadFile(peer.Remote("up/alpha.txt")), QByteArray("first file\r\n"));
    QCOMPARE(ReadFile(peer.Remote("up/with blank.txt")), QByteArray("second file"));
    QCOMPARE(ReadFile(peer.Remote("up/binary.bin")), binary);
    QVERIFY(!QFileInfo::exists(peer.Remote("up/inner.txt")));
    QVERIFY(!QFileInfo::exists(peer.Remote("up/sub")));

    QStringList texts;
    for (const auto& s : status) texts << s.at(0).toString();
    // Files go out in name order, although they were written in another one.
    QCOMPARE(texts, (QStringList{"Sending File: alpha.txt", "Sending File: binary.bin", "Sending File: with blank.txt"}));
    const QStringList lines = LogLines(log);
    QVERIFY(lines.contains("clsFtpPort: SendDirectory - File: " + local.filePath("with blank.txt")));
    // One completed response in the 200 range is expected for each of the three files.
    QCOMPARE(lines.filter(QRegularExpression("icResponseCompleted: 12, Response Code: 2\\d\\d, ")).size(), 3);
    QVERIFY(lines.filter("Canceled").isEmpty());
    VERIFY_NO_LOGIN_IN_LOG(peer, log);

    // The same object uploads again after ClosePort.
    ftp.ClosePort();
    QVERIFY(WriteFile(local.filePath("alpha.txt"), "changed"));
    QVERIFY(ftp.SendDirectory(local.path(), "up"));  // relative to the login folder
    QCOMPARE(ReadFile(peer.Remote("up/alpha.txt")), QByteArray("changed"));
  }

  void emptyFolderSendsNothing() {
    QTemporaryDir local;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    ftp.setErrorLogObj(log);
    ftp.Setup("127.0.0.1", "nobody", "unused");
    ftp.setRemotePort(1);  // nothing listens there; nothing may be tried
    QSignalSpy status(&ftp, &clsFtpPort::StatusChange);
    // A folder without files counts as success, and the empty log shows that no connection was
    // attempted.
    QVERIFY(ftp.SendDirectory(local.path(), "/up"));
    QCOMPARE(status.size(), 0);
    QCOMPARE(log->GetErrorLog(), QString());
  }

  // Failures of the call itself: one line, False, nothing sent.
  void callFailures_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("remoteFolder");
    QTest::addColumn<QString>("badName");
    QTest::addColumn<bool>("missingFolder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing local folder") << "127.0.0.1" << "/up" << "" << true << "Local folder not found";
    QTest::newRow("name with CR LF") << "127.0.0.1" << "/up" << "x\r\nDELE y" << false << "File name refused";
    QTest::newRow("name with dot dot") << "127.0.0.1" << "/up" << "..hidden" << false << "File name refused";
    QTest::newRow("name with backslash") << "127.0.0.1" << "/up" << "a\\b" << false << "File name refused";
    QTest::newRow("host that is no host") << "127.0.0.1/x?y" << "/up" << "" << false << "Invalid remote host";
    QTest::newRow("remote folder with LF") << "127.0.0.1" << "/up\nDELE" << "" << false << "control character";
  }
  void callFailures() {
    QFETCH(QString, host);
    QFETCH(QString, remoteFolder);
    QFETCH(QString, badName);
    QFETCH(bool, missingFolder);
    QFETCH(QString, expected);
    QTemporaryDir local;
    // A file that could be sent sits beside the bad one. It sorts before the name starting with
    // "x", so a status count of 0 shows that all names are checked before the first transfer.
    QVERIFY(WriteFile(local.filePath("aaa.txt"), "ok"));
    if (!badName.isEmpty()) QVERIFY(WriteFile(local.filePath(badName), "bad"));
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    ftp.setErrorLogObj(log);
    ftp.Setup(host, "nobody", "secretpw");
    ftp.setRemotePort(1);
    QSignalSpy status(&ftp, &clsFtpPort::StatusChange);
    QVERIFY(!ftp.SendDirectory(missingFolder ? local.filePath("nothere") : local.path(), remoteFolder));
    QCOMPARE(status.size(), 0);  // refused before the first file
    const QStringList lines = LogLines(log);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith("clsFtpPort: SendDirectory - ") && lines.first().contains(expected),
             qPrintable(lines.first()));
    // The refused name may itself hold CR LF. It must not break the entry apart, or a file name
    // could forge log lines.
    QVERIFY(!lines.first().contains('\n') && !lines.first().contains('\r'));
  }

  // A folder the server will not write into fails the upload, and the
  // next upload starts afresh.
  void refusedPutFails() {
    FtpPeer peer;
    QVERIFY(peer.Start());
    QTemporaryDir local;
    QVERIFY(WriteFile(local.filePath("a.txt"), "a"));
    QVERIFY(WriteFile(local.filePath("b.txt"), "b"));
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    peer.SetUp(ftp, log);
    QSignalSpy status(&ftp, &clsFtpPort::StatusChange);
    QVERIFY(!ftp.SendDirectory(local.path(), "/ro"));
    QCOMPARE(status.size(), 1);  // b.txt is never started
    QVERIFY(!QFileInfo::exists(peer.Remote("ro/a.txt")));
    QStringList lines = LogLines(log);
    // indexOf with a regular expression matches whole entries, hence the anchors and the trailing
    // ".*". Codes 550 to 559 are accepted, since the server picks the exact one.
    const int error = lines.indexOf(QRegularExpression("^clsFtpPort: inetFtp_StateChanged - Error, Response Code: 55\\d, .*"));
    QVERIFY2(error >= 0, qPrintable(lines.join('\n')));
    // Compares everything after the error line, so the two cancel lines must come in this order
    // with nothing behind them.
    QCOMPARE(lines.mid(error + 1),
             (QStringList{"clsFtpPort: SendDirectory - Send Canceled",
                          "clsFtpPort: SendDirectory - Canceled - Local File Path: " + local.filePath("a.txt") +
                              ", Remote File Path: /ro/a.txt"}));
    VERIFY_NO_LOGIN_IN_LOG(peer, log);

    // The same object must work again after a failure, and b.txt, skipped before, now arrives.
    QVERIFY(ftp.SendDirectory(local.path(), "/up"));
    QCOMPARE(ReadFile(peer.Remote("up/b.txt")), QByteArray("b"));
  }

  void wrongPasswordFailsWithoutLoggingIt() {
    FtpPeer peer;
    QVERIFY(peer.Start());
    QTemporaryDir local;
    QVERIFY(WriteFile(local.filePath("a.txt"), "a"));
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    ftp.setErrorLogObj(log);
    const QString wrong = RandomHex(12);
    ftp.Setup("127.0.0.1", peer.user, wrong);
    ftp.setRemotePort(peer.port);
    QVERIFY(!ftp.SendDirectory(local.path(), "/up"));
    // 530 is FTP's reply for a failed login. It must appear once, so the login is not tried again.
    QVERIFY(LogLines(log).filter("Error, Response Code: 530").size() == 1);
    // The wrong password differs from the peer's own, so the macro below would not catch it; it
    // needs this check of its own.
    QVERIFY(!log->GetErrorLog().contains(wrong));
    VERIFY_NO_LOGIN_IN_LOG(peer, log);
  }

  // Cancel while the second of three files is on its way: the first is
  // complete, the second stops, the third is never started.
  void cancelDuringSecondFile() {
    FtpPeer peer;
    // The throttle keeps file 2 on its way long enough to be caught: its 33,554,432 bytes are 128
    // times the throttle figure.
    QVERIFY(peer.Start({"--throttle", "262144"}));
    QTemporaryDir local;
    const QByteArray big = AllByteValues(32 * 4096);  // 32 MiB: many seconds at this rate
    // The leading digits fix the order of sending, on which the whole scenario depends.
    QVERIFY(WriteFile(local.filePath("1first.bin"), "one"));
    QVERIFY(WriteFile(local.filePath("2second.bin"), big));
    QVERIFY(WriteFile(local.filePath("3third.bin"), "three"));
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    peer.SetUp(ftp, log);

    // Cancel as the download's wait window would: from an event handler
    // while SendDirectory waits, once the server has part of file 2.
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, [&] {
      // Bytes on the server's disk prove that the transfer is really running, which the status
      // signal alone does not, as it comes before the transfer starts.
      if (QFileInfo(peer.Remote("up/2second.bin")).size() > 0) {
        poll.stop();
        QVERIFY(ftp.Executing());
        ftp.Cancel();
      }
    });
    connect(&ftp, &clsFtpPort::StatusChange, [&](const QString& s) {
      if (s == "Sending File: 2second.bin") poll.start();
    });
    QVERIFY(!ftp.SendDirectory(local.path(), "/up"));
    QVERIFY(!ftp.Executing());

    QCOMPARE(ReadFile(peer.Remote("up/1first.bin")), QByteArray("one"));
    QVERIFY(QFileInfo(peer.Remote("up/2second.bin")).size() < big.size());
    QVERIFY(!QFileInfo::exists(peer.Remote("up/3third.bin")));
    const QStringList lines = LogLines(log);
    // A cancel asked for by the caller is not reported as an error, unlike a refusal by the
    // server.
    QVERIFY(lines.filter("Error").isEmpty());
    QCOMPARE(lines.mid(lines.size() - 2),
             (QStringList{"clsFtpPort: SendDirectory - Send Canceled",
                          "clsFtpPort: SendDirectory - Canceled - Local File Path: " + local.filePath("2second.bin") +
                              ", Remote File Path: /up/2second.bin"}));
    QVERIFY(lines.filter("File: " + local.filePath("3third.bin")).isEmpty());
  }

  // A Cancel that comes before a file's transfer has started (from the
  // StatusChange handler) starts nothing at all.
  void cancelBeforeTransferStarts() {
    FtpPeer peer;
    QVERIFY(peer.Start());
    QTemporaryDir local;
    QVERIFY(WriteFile(local.filePath("a.txt"), "a"));
    QVERIFY(WriteFile(local.filePath(".hidden"), "h"));
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    peer.SetUp(ftp, log);
    QStringList seen;
    connect(&ftp, &clsFtpPort::StatusChange, [&](const QString& s) {
      seen << s;
      // The signal is handled directly, so this Cancel takes effect inside SendDirectory, after
      // the announcement and before any data of a.txt is sent.
      if (s == "Sending File: a.txt") ftp.Cancel();
    });
    QVERIFY(!ftp.SendDirectory(local.path(), "/up"));
    QCOMPARE(seen, (QStringList{"Sending File: .hidden", "Sending File: a.txt"}));  // hidden files are files too
    QCOMPARE(ReadFile(peer.Remote("up/.hidden")), QByteArray("h"));
    QVERIFY(!QFileInfo::exists(peer.Remote("up/a.txt")));
    QVERIFY(LogLines(log).contains("clsFtpPort: SendDirectory - Canceled - Local File Path: " + local.filePath("a.txt") +
                                   ", Remote File Path: /up/a.txt"));
    // The flag is cleared by the next upload.
    disconnect(&ftp, &clsFtpPort::StatusChange, nullptr, nullptr);
    QVERIFY(ftp.SendDirectory(local.path(), "/up"));
    QCOMPARE(ReadFile(peer.Remote("up/a.txt")), QByteArray("a"));
  }

  // A server that accepts the connection and never answers: the upload
  // fails after the response limit, and the event loop runs meanwhile.
  void silentServerTimesOut() {
    QTcpServer silent;
    // The system completes the connection for a listening socket even if nobody accepts it. The
    // client therefore connects and then waits for a greeting that never comes, so the response
    // limit has to end it.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QTemporaryDir local;
    QVERIFY(WriteFile(local.filePath("a.txt"), "a"));
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    ftp.setErrorLogObj(log);
    ftp.Setup("127.0.0.1", "nobody", "secretpw");
    ftp.setRemotePort(silent.serverPort());
    clsFtpPort::Limits limits;
    limits.connectSeconds = 1;
    limits.responseSeconds = 1;
    ftp.setLimits(limits);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QVERIFY(!ftp.SendDirectory(local.path(), "/up"));
    // A wait of one second leaves room for about 20 ticks of 50 ms; asking for 5 keeps the test
    // steady on a busy machine.
    QVERIFY2(ticks >= 5, "the window must keep running while the server is silent");
    const QStringList lines = LogLines(log);
    QCOMPARE(lines.filter("inetFtp_StateChanged - Error, ").size(), 1);
    QVERIFY(lines.contains("clsFtpPort: SendDirectory - Send Canceled"));
  }

  // A server that takes the data far too slowly: the low-speed limit ends it.
  void crawlingTransferTimesOut() {
    FtpPeer peer;
    QVERIFY(peer.Start({"--throttle", "1024"}));
    QTemporaryDir local;
    // Has to be far larger than the socket buffers, which could swallow a small file at once and
    // hide the slow server.
    QVERIFY(WriteFile(local.filePath("big.bin"), AllByteValues(16 * 4096)));  // 16 MiB
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsFtpPort ftp;
    peer.SetUp(ftp, log);
    clsFtpPort::Limits limits;
    // The server's throttle figure of 1024 is far below this, so the transfer falls under the
    // limit and is ended after one second.
    limits.lowSpeedBytesPerSec = 100000;
    limits.lowSpeedSeconds = 1;
    ftp.setLimits(limits);
    QVERIFY(!ftp.SendDirectory(local.path(), "/up"));
    QCOMPARE(LogLines(log).filter("inetFtp_StateChanged - Error, ").size(), 1);
    VERIFY_NO_LOGIN_IN_LOG(peer, log);
  }

  // Destroying the object from a handler while it waits must not crash.
  void destroyedWhileWaiting() {
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QTemporaryDir local;
    QVERIFY(WriteFile(local.filePath("a.txt"), "a"));
    auto* ftp = new clsFtpPort;
    ftp->Setup("127.0.0.1", "nobody", "secretpw");
    ftp->setRemotePort(silent.serverPort());
    // Runs inside the event loop of the SendDirectory call below, so that call returns into an
    // object that no longer exists and may not touch its members afterwards. It still has to
    // report false.
    QTimer::singleShot(100, [&] { delete ftp; ftp = nullptr; });
    QVERIFY(!ftp->SendDirectory(local.path(), "/up"));
    QVERIFY(ftp == nullptr);
  }
};

// A QCoreApplication is enough: the timers, sockets and processes here need an event loop but no
// display.
QTEST_GUILESS_MAIN(tst_clsFtpPort)
#include "tst_clsFtpPort.moc"
