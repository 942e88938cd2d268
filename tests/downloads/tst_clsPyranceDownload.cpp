// The system-controller download end to end, offscreen, against a real
// telnet server (inetutils telnetd running a controller console script) and
// a real FTP server (pyftpdlib) on loopback. Message boxes and the Open box
// go through the scripted dialog service; the IP prompt and the wait
// window are answered by a poller, as a user would.
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modSettings.h"
#include "downloads/clsPyranceDownload.h"
#include "downloads/clsSecretsFile.h"
#include "downloads/modPyranceDownload.h"
#include "io/frmIpAddress.h"
#include "tests/downloads/DownloadTestSupport.h"
#include "app/clsPyranceSystemDownloadAdapter.h"
#include "pyrance/widgets/frmPyranceWorkStation.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace downloadtest;

namespace {
const QString Section = modPyranceDownload::SettingsSection;
const QString Banner = QStringLiteral("Linux 2.4.25-rthal5 (localhost)");

QString RandomText(int n) {
  static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  QString s;
  for (int i = 0; i < n; ++i) s += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
  return s;
}

QString BoxTitle(const QString& t) { return t + QStringLiteral(" - Tessaline"); }

// The controller's console behind a real telnetd; it records what it got.
struct TelnetPeer {
  QTemporaryDir dir;
  PeerProcess peer;
  int port = 0;
  QString record() const { return dir.filePath("record.json"); }
  // talk: bytes of boot lines before the banner; -1 without end.
  bool Start(const QString& user, const QString& password, const QString& banner = Banner, bool passwordPrompt = true,
             qint64 talk = 0) {
    QJsonObject cfg{{"banner", banner},
                    {"user", user},
                    {"password", password},
                    {"record", record()},
                    {"password_prompt", passwordPrompt},
                    {"talk", talk}};
    QFile f(dir.filePath("controller.json"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(QJsonDocument(cfg).toJson());
    f.close();
    const QString login = QStringLiteral("/usr/bin/python3 ") + PeerProcess::peersDir() +
                          QStringLiteral("/pyrance_controller.py ") + f.fileName();
    const QString first = peer.startPython(QStringLiteral("telnetd_peer.py"), {login});
    if (!first.startsWith(QStringLiteral("PORT "))) return false;
    port = first.mid(5).toInt();
    modSettings::SaveSetting(Section, modPyranceDownload::TelnetPortKey, QString::number(port));
    return port > 0;
  }
  QJsonObject Record() const {
    QFile f(record());
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
  }
};

// pyftpdlib with the controller's seven folders below /mnt/ffs.
struct FtpPeer {
  QTemporaryDir root;
  PeerProcess peer;
  int port = 0;
  QString Remote(const QString& rel) const { return root.path() + QLatin1Char('/') + rel; }
  bool Start(const QString& user, const QString& password, const QStringList& extra = {}) {
    for (const char* d : {"bin", "cgi", "etc/boa", "lib", "web/images"})
      if (!QDir(root.path()).mkpath(QStringLiteral("mnt/ffs/") + QLatin1String(d))) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FTP_PEER_PASSWORD"), password);
    peer.process().setProcessEnvironment(env);
    const QString first =
        peer.startPython(QStringLiteral("ftp_server.py"), QStringList{"--root", root.path(), "--user", user} + extra);
    if (!first.startsWith(QStringLiteral("PORT "))) return false;
    port = first.mid(5).toInt();
    modSettings::SaveSetting(Section, modPyranceDownload::FtpPortKey, QString::number(port));
    return port > 0;
  }
};

// The members of a package holding the given rows of the folder table.
QStringList Package(const QStringList& rows) {
  QStringList m;
  for (const QString& r : rows) {
    const QString base = QStringLiteral("ffs/") + r + QLatin1Char('/');
    m << base + QStringLiteral("first.bin=@00ff10") + r.toLatin1().toHex()
      << base + QStringLiteral("second file.txt=") + r + QStringLiteral(" of the package\n");
  }
  return m;
}
const QStringList AllRows{"bin", "cgi", "etc", "etc/boa", "lib", "web", "web/images"};
}  // namespace

class tst_clsPyranceDownload : public QObject {
  Q_OBJECT

  QTemporaryDir m_work;
  QString m_user;
  QString m_password;
  std::unique_ptr<clsScriptedDialogService> m_dialogs;
  std::unique_ptr<RecordedLog> m_log;
  std::unique_ptr<clsPyranceDownload> m_dl;
  std::function<void(clsPyranceDownload&)> m_whileWaiting;  // polled during the wait
  QString m_typedAddress = QStringLiteral("127.0.0.1");
  bool m_cancelPrompt = false;
  QStringList m_statuses;

  QString Temp() const { return modMain::GetDataFolder() + modPyranceDownload::TempFolderName; }
  QStringList Titles() const {
    QStringList t;
    for (const auto& b : m_dialogs->boxes) t << b.title;
    return t;
  }

  // One SoftwareDownload with the package, the address typed into the
  // prompt, and the poller running.
  void Run(const QString& package, const clsTelnetSkill::Limits& limits = {10.0, 0.0}) {
    m_dialogs->fileAnswers << package;
    m_dl->setTelnetLimits(limits);
    m_dl->setTelnetConnectTimeoutMs(5000);
    QTimer poll;
    poll.setInterval(2);
    connect(&poll, &QTimer::timeout, this, [this] {
      frmIpAddress* prompt = m_dl->IpPrompt();
      if (prompt->isVisible()) {
        if (m_cancelPrompt) {
          prompt->cmdCancel_Click();
        } else {
          prompt->IpAddressBox()->setText(m_typedAddress);
          prompt->cmdOK_Click();
        }
      }
      const QString s = m_dl->WaitWindow()->Status();
      if (m_dl->WaitWindow()->isVisible() && (m_statuses.isEmpty() || m_statuses.last() != s)) m_statuses << s;
      if (m_whileWaiting && m_dl->WaitWindow()->isVisible()) m_whileWaiting(*m_dl);
    });
    poll.start();
    m_dl->SoftwareDownload();
    poll.stop();
    QVERIFY(!m_dl->WaitWindow()->isVisible());
  }

  QString MakePackage(const QString& name, const QStringList& members) {
    const QString path = m_work.filePath(name);
    if (!MakeZip(path, members)) return {};
    return path;
  }

 private slots:
  void initTestCase() {
    m_user = QStringLiteral("t") + RandomText(7);
    m_password = RandomText(10);
    clsSecretsFile secrets;
    QVERIFY(secrets.Save(Section, clsPyranceDownload::UserNameKey, m_user));
    QVERIFY(secrets.Save(Section, clsPyranceDownload::PasswordKey, m_password));
  }
  void init() {
    modMain::ResetDataFolderCache();
    m_dialogs = std::make_unique<clsScriptedDialogService>();
    m_log = std::make_unique<RecordedLog>();
    m_dl = std::make_unique<clsPyranceDownload>();
    m_dl->setErrorLogObj(m_log->log);
    m_whileWaiting = nullptr;
    m_typedAddress = QStringLiteral("127.0.0.1");
    m_cancelPrompt = false;
    m_statuses.clear();
  }
  void cleanup() {
    // Whatever happened, the login reaches neither the log nor a box.
    const QString log = m_log->log->GetErrorLog();
    QVERIFY2(!log.contains(m_password), "password in the debug log");
    QVERIFY2(!log.contains(m_user), "user name in the debug log");
    for (const auto& b : m_dialogs->boxes) QVERIFY(!b.text.contains(m_password) && !b.text.contains(m_user));
    m_dl.reset();
    m_dialogs.reset();
    modSettings::DeleteSetting(Section, modPyranceDownload::TelnetPortKey);
    modSettings::DeleteSetting(Section, modPyranceDownload::FtpPortKey);
  }

  // A full package: every row sent, the tree on the server equals the
  // package's ffs folder, the kill arrived, each line ended in LF alone.
  void fullPackage() {
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password));
    const QString pkg = MakePackage("full.zip", Package(AllRows));
    QVERIFY(!pkg.isEmpty());
    Run(pkg);
    QCOMPARE(Titles(), QStringList{BoxTitle("Download System Controller Software Success")});
    QCOMPARE(m_dialogs->boxes[0].icon, IDialogService::Icon::Information);
    QCOMPARE(m_dialogs->boxes[0].text,
             QString("The system controller software download completed successfully.  Please AC cycle the unit."));
    QCOMPARE(DiffTrees(Temp() + "/ffs", ftp.Remote("mnt/ffs")), QString());
    const QJsonObject rec = telnet.Record();
    QVERIFY(rec["kill"].toBool());
    const QJsonArray lines = rec["lines"].toArray();
    QCOMPARE(lines.size(), 3);
    for (const auto& l : lines) QCOMPARE(l.toObject()["ending"].toString(), QString("LF"));
    QCOMPARE(lines[2].toObject()["text"].toString(), QString("skill -9 MonitorApp"));
    QCOMPARE(m_dialogs->dialogTitles, QStringList{"Open - Download Pyrance System Controller Software - Tessaline"});
    QCOMPARE(m_dialogs->dialogFilters,
             QStringList{"Pyrance Sys Ctrl Software Zip Files (*.zip)|*.zip|All Files (*.*)|*.*"});
    QCOMPARE(m_dl->WaitWindow()->windowTitle(),
             QString("Download System Controller Software - Tessaline - Norvane Devices, Inc."));
    QVERIFY(m_statuses.contains("Finding The Telnet Console Prompt"));
    for (const QString& row : AllRows)
      QVERIFY(m_log->entries.contains("clsPyranceDownload: SendDirectory - Success: " + Temp() + "/ffs/" + row));
    // The address confirmed is offered next time.
    QCOMPARE(modSettings::GetSetting(Section, "IpAddress"), QString("127.0.0.1"));
  }

  // Rows 1 and 6 only: those are sent, the others noted missing.
  void someRows() {
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password));
    const QString pkg = MakePackage("some.zip", Package({"bin", "web"}) << "other/readme.txt=not sent");
    Run(pkg);
    QCOMPARE(Titles(), QStringList{BoxTitle("Download System Controller Software Success")});
    for (const QString row : {"cgi", "etc", "etc/boa", "lib", "web/images"})
      QVERIFY2(m_log->entries.contains("clsPyranceDownload: SendDirectory - " + Temp() + "/ffs/" + row +
                                       " Does Not Exist"),
               qPrintable(row));
    QCOMPARE(ReadFile(ftp.Remote("mnt/ffs/web/second file.txt")), QByteArray("web of the package\n"));
    QCOMPARE(ReadFile(ftp.Remote("mnt/ffs/bin/first.bin")), QByteArray::fromHex("00ff10") + "bin");
    QVERIFY(QDir(ftp.Remote("mnt/ffs/cgi")).isEmpty());
  }

  // Without the ffs folder nothing is sent, after the application was
  // stopped.
  void noFfsFolder() {
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password));
    Run(MakePackage("none.zip", {"bin/app=x", "readme.txt=y"}));
    QCOMPARE(Titles(), QStringList{BoxTitle("Invalid System Controller Zip File")});
    QVERIFY(telnet.Record()["kill"].toBool());
    QCOMPARE(m_log->entries.filter("Does Not Exist").size(), 7);
  }

  // A file the server refuses fails its row: rows after it are not tried,
  // and the end is an error, never a success with files missing.
  void refusedRowStops() {
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password, {"--readonly", "mnt/ffs/etc"}));
    Run(MakePackage("full.zip", Package(AllRows)));
    QCOMPARE(Titles(), QStringList{BoxTitle("Error Downloading Directory")});
    QVERIFY(m_log->entries.contains("clsPyranceDownload: SendDirectory - Error: " + Temp() + "/ffs/etc"));
    for (const QString row : {"etc/boa", "lib", "web", "web/images"}) {
      QVERIFY2(QDir(ftp.Remote("mnt/ffs/" + row)).entryList(QDir::Files).isEmpty(), qPrintable(row));
      QVERIFY(!m_log->entries.join('\n').contains(Temp() + "/ffs/" + row));
    }
    QVERIFY(QFile::exists(ftp.Remote("mnt/ffs/cgi/first.bin")));
  }

  // A controller that talks 8 MiB before its banner is still logged into
  // and the download goes on; one that talks without end and never sends
  // it ends at the wait's time-out with box 3 and a log line that holds the
  // count and only the last 512 characters.
  void aTalkativeControllerIsWaitedFor_data() {
    QTest::addColumn<qint64>("talk");
    QTest::newRow("8 MiB, then the banner") << qint64(8 * 1024 * 1024);
    QTest::newRow("talk without end") << qint64(-1);
  }
  void aTalkativeControllerIsWaitedFor() {
    QFETCH(qint64, talk);
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password, Banner, true, talk));
    QVERIFY(ftp.Start(m_user, m_password));
    Run(MakePackage("full.zip", Package(AllRows)), {talk > 0 ? 60.0 : 3.0, 0.0});
    if (talk > 0) {
      QCOMPARE(Titles(), QStringList{BoxTitle("Download System Controller Software Success")});
      QVERIFY(telnet.Record()["kill"].toBool());
      return;
    }
    QCOMPARE(Titles(), QStringList{BoxTitle("Error During Telnet Skill")});
    const QStringList lines = m_log->entries.filter("TelnetFind - Timed Out");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(" Characters, The Last 512:] "), qPrintable(lines[0].left(300)));
    QVERIFY2(lines[0].size() < 512 + 200, qPrintable(QString::number(lines[0].size())));
    QVERIFY(!telnet.Record()["kill"].toBool());
  }

  void telnetFailures_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stepLine");
    QTest::newRow("other kernel banner") << "banner" << "SkillMonitorApp - TelnetFind Error For Login Prompt";
    QTest::newRow("wrong password") << "password" << "SkillMonitorApp - TelnetFind Error For Console Prompt 1";
    QTest::newRow("cancel during a wait") << "cancel" << "SkillMonitorApp - TelnetFind Error For Password Prompt";
  }
  // The login or the kill fails: box 3, nothing uploaded, no kill sent.
  void telnetFailures() {
    QFETCH(QString, kind);
    QFETCH(QString, stepLine);
    TelnetPeer telnet;
    FtpPeer ftp;
    const QString password = kind == "password" ? m_password + "x" : m_password;
    QVERIFY(telnet.Start(m_user, password, kind == "banner" ? QString("Linux 2.4.26 (localhost)") : Banner,
                         kind != "cancel"));
    QVERIFY(ftp.Start(m_user, m_password));
    if (kind == "cancel")
      m_whileWaiting = [](clsPyranceDownload& dl) {
        if (dl.WaitWindow()->Status() == "Finding The Telnet Password Prompt" && dl.WaitWindow()->CancelEnabled())
          dl.WaitWindow()->cmdCancel_Click();
      };
    // Only the cancelled wait may run long: it has no limit to speak of.
    Run(MakePackage("full.zip", Package(AllRows)), {kind == "cancel" ? 60.0 : 2.0, 0.0});
    QCOMPARE(Titles(), QStringList{BoxTitle("Error During Telnet Skill")});
    QVERIFY2(m_log->entries.contains("clsPyranceDownload: " + stepLine), qPrintable(m_log->entries.join('\n')));
    // The box ends with the failing step and its reason.
    QVERIFY2(m_dialogs->boxes[0].text.endsWith("Please check the debug log for details.\r\n\r\n" +
                                               stepLine.mid(QString("SkillMonitorApp - ").size()) +
                                               (kind == "cancel" ? ": Canceled By User" : ": Timed Out")),
             qPrintable(m_dialogs->boxes[0].text));
    const QString wait = kind == "cancel" ? "clsPyranceDownload: TelnetFind - Canceled By User, Find1: Password:"
                                          : "clsPyranceDownload: TelnetFind - Timed Out, Find1: ";
    QVERIFY2(!m_log->entries.filter(wait).isEmpty(), qPrintable(m_log->entries.join('\n')));
    QVERIFY(!telnet.Record()["kill"].toBool());
    QVERIFY(QDir(ftp.Remote("mnt/ffs/bin")).isEmpty());
  }

  // Cancel while a file is on its way: the transfer stops, box 5.
  void cancelDuringUpload() {
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password, {"--throttle", "8192"}));
    QStringList members = Package(AllRows);
    members.prepend("ffs/bin/big.bin=" + QString(100 * 1024, 'z'));
    bool canceled = false;
    m_whileWaiting = [&](clsPyranceDownload& dl) {
      if (!canceled && dl.WaitWindow()->Status() == "Sending File: big.bin") {
        canceled = true;
        dl.WaitWindow()->cmdCancel_Click();
      }
    };
    Run(MakePackage("big.zip", members));
    QVERIFY(canceled);
    QCOMPARE(Titles(), QStringList{BoxTitle("Error Downloading Directory")});
    QVERIFY(m_log->entries.contains("clsFtpPort: SendDirectory - Send Canceled"));
    QVERIFY(m_log->entries.contains("clsPyranceDownload: SendDirectory - Error: " + Temp() + "/ffs/bin"));
    QVERIFY(m_log->entries.filter(Temp() + "/ffs/cgi").isEmpty());

  }

  void unreachablePort() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    modSettings::SaveSetting(Section, modPyranceDownload::TelnetPortKey, QString::number(port));
    Run(MakePackage("full.zip", Package(AllRows)));
    QCOMPARE(Titles(), QStringList{BoxTitle("Error During Telnet Skill")});
    QVERIFY(m_log->entries.contains("clsPyranceDownload: SkillMonitorApp - Couldn't Open Port"));
    // The box keeps its text and names the cause the log has, in one line.
    QCOMPARE(m_dialogs->boxes[0].text,
             QString("There was an error during the telnet skill operation to stop the MonitorApp application, so it "
                     "can be overwritten.  The download will exit unsuccessfully.  Please check the debug log for "
                     "details.\r\n\r\nCouldn't Open Port: Connection refused"));
  }

  void notAZip() {
    QVERIFY(WriteFile(Temp() + "/stale/old.bin", "from an earlier run"));
    const QString pkg = m_work.filePath("broken.zip");
    QVERIFY(WriteFile(pkg, "not a zip at all"));
    Run(pkg);
    QCOMPARE(Titles(), QStringList{BoxTitle("Error Unzipping Download File")});
    QCOMPARE(m_dialogs->boxes[0].text, "There was an error unzipping the file to download: " + pkg +
                                           ".  The download will exit unsuccessfully.  Please check the debug log "
                                           "for details.");
    QVERIFY(m_log->entries.contains("Unzip Unsuccessful, Return Code: 19"));
    // The folder of the earlier run was replaced by an empty one.
    QVERIFY(QFileInfo(Temp()).isDir());
    QCOMPARE(Tree(Temp()), QStringList());
  }

  // A link standing where T goes is removed as a link: what it points to
  // is not touched.
  void tempLinkNotFollowed() {
    const QString outside = m_work.filePath("outside");
    QVERIFY(WriteFile(outside + "/precious.bin", "keep"));
    QDir(Temp()).removeRecursively();
    QVERIFY(QFile::link(outside, Temp()));
    Run(MakePackage("slip.zip", Package({"bin"}) << "../x=refused"));
    QCOMPARE(Titles(), QStringList{BoxTitle("Error Unzipping Download File")});
    QCOMPARE(Tree(outside), QStringList{"/precious.bin"});
    QVERIFY(QFileInfo(Temp()).isDir() && !QFileInfo(Temp()).isSymLink());
  }

  // A package with a member that would leave T: refused, nothing lands
  // outside T, box 2.
  void zipSlipRefused() {
    const QString pkg = MakePackage("slip.zip", Package({"bin"}) << "../../escaped.txt=x");
    Run(pkg);
    QCOMPARE(Titles(), QStringList{BoxTitle("Error Unzipping Download File")});
    QVERIFY(!QFile::exists(QFileInfo(Temp()).path() + "/escaped.txt"));
    QVERIFY(!QFile::exists(QFileInfo(QFileInfo(Temp()).path()).path() + "/escaped.txt"));
    QCOMPARE(Tree(Temp()), QStringList());
  }

  void cancelledPrompts_data() {
    QTest::addColumn<bool>("openBox");
    QTest::newRow("Open box") << true;
    QTest::newRow("IP prompt") << false;
  }
  void cancelledPrompts() {
    QFETCH(bool, openBox);
    QVERIFY(WriteFile(Temp() + "/kept.bin", "earlier"));
    modSettings::SaveSetting(Section, "IpAddress", "10.9.8.7");
    m_cancelPrompt = true;
    if (openBox) {
      m_dl->SoftwareDownload();  // no file answer: the Open box is cancelled
    } else {
      Run(MakePackage("full.zip", Package(AllRows)));
      QCOMPARE(m_dl->IpPrompt()->IpAddress(), QString("10.9.8.7"));
    }
    QCOMPARE(Titles(), QStringList());
    QCOMPARE(m_log->entries, QStringList());
    QCOMPARE(ReadFile(Temp() + "/kept.bin"), QByteArray("earlier"));
    QCOMPARE(modSettings::GetSetting(Section, "IpAddress"), QString("10.9.8.7"));
  }

  void badAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("user part") << "x@127.0.0.1";
    QTest::newRow("path") << "127.0.0.1/mnt";
    QTest::newRow("blank") << "127.0.0.1 ";
    QTest::newRow("empty") << "";
  }
  // A bad address: a clear message, nothing contacted, T untouched.
  void badAddress() {
    QFETCH(QString, address);
    QVERIFY(WriteFile(Temp() + "/kept.bin", "earlier"));
    m_typedAddress = address;
    Run(MakePackage("full.zip", Package(AllRows)));
    QCOMPARE(Titles(), QStringList{BoxTitle("Invalid IP Address")});
    QVERIFY(m_dialogs->boxes[0].text.contains("\"" + address + "\""));
    QCOMPARE(m_log->entries, QStringList());
    QCOMPARE(ReadFile(Temp() + "/kept.bin"), QByteArray("earlier"));
  }

  // Without a data folder nothing is deleted: not even a folder of that
  // name beside the package, where the Open box left the current directory.
  void noDataFolder() {
    const QString pkgFolder = m_work.filePath("pkgs");
    QVERIFY(WriteFile(pkgFolder + "/PyranceDownloadTemp/mine.txt", "the user's own"));
    QVERIFY(MakeZip(pkgFolder + "/full.zip", Package(AllRows)));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    QVERIFY(WriteFile(m_work.filePath("a-file"), "x"));
    qputenv("XDG_DATA_HOME", m_work.filePath("a-file/below").toLocal8Bit());
    modMain::ResetDataFolderCache();
    Run(pkgFolder + "/full.zip");
    qputenv("XDG_DATA_HOME", saved);
    modMain::ResetDataFolderCache();
    QCOMPARE(Titles(), QStringList{BoxTitle("Unzip Folder Does Not Exist")});
    QCOMPARE(ReadFile(pkgFolder + "/PyranceDownloadTemp/mine.txt"), QByteArray("the user's own"));
    QCOMPARE(Tree(pkgFolder + "/PyranceDownloadTemp"), QStringList{"/mine.txt"});
  }

  void userNameEmpty() {
    clsSecretsFile secrets;
    QVERIFY(secrets.Save(Section, clsPyranceDownload::UserNameKey, ""));
    Run(MakePackage("full.zip", Package(AllRows)));
    QVERIFY(secrets.Save(Section, clsPyranceDownload::UserNameKey, m_user));
    QCOMPARE(Titles(), QStringList{BoxTitle("System Controller Login Not Set")});
    QVERIFY(m_dialogs->boxes[0].text.contains(secrets.Path()));
    QVERIFY(m_dialogs->secretPrompts.isEmpty());
    QCOMPARE(m_log->entries, QStringList());
  }

  // No password stored: it is asked for after the address, used for the
  // telnet login and FTP, and kept only when Save was ticked and the
  // controller let the login in.
  void aPasswordNotStoredIsAskedFor_data() {
    QTest::addColumn<QString>("entry");  // "P": the controller's; "W": another; null: Cancel
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");  // the only box
    QTest::addColumn<bool>("contacted");
    QTest::addColumn<bool>("stored");
    const QString success = BoxTitle("Download System Controller Software Success");
    const QString invalid = BoxTitle("Download System Controller Software - Invalid Controller Password");
    QTest::newRow("right, Save ticked") << "P" << true << success << true << true;
    QTest::newRow("right, Save unticked") << "P" << false << success << true << false;
    QTest::newRow("wrong, Save ticked") << "W" << true << BoxTitle("Error During Telnet Skill") << true << false;
    QTest::newRow("nine characters") << "P-1" << true << invalid << false << false;
    QTest::newRow("a blank") << "P-1 " << true << invalid << false << false;
    QTest::newRow("a line feed") << "P-1\n" << true << invalid << false << false;
    QTest::newRow("cancelled") << QString() << true << "" << false << false;
  }
  void aPasswordNotStoredIsAskedFor() {
    QFETCH(QString, entry);
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(bool, contacted);
    QFETCH(bool, stored);
    clsSecretsFile secrets;
    QVERIFY(secrets.Save(Section, clsPyranceDownload::PasswordKey, ""));
    const QString wrong = RandomText(10);
    QString typed = entry;
    if (entry.startsWith("P-1")) typed = m_password.left(9) + entry.mid(3);
    else if (entry == "P") typed = m_password;
    else if (entry == "W") typed = wrong;
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password));
    m_dialogs->secretReplies << IDialogService::SecretReply{typed.isNull(), typed, save};
    Run(MakePackage("full.zip", Package(AllRows)), {2.0, 0.0});
    const QString kept = secrets.Get(Section, clsPyranceDownload::PasswordKey);
    QVERIFY(secrets.Save(Section, clsPyranceDownload::PasswordKey, m_password));
    // An entry with a line end is asked for again (and that prompt is
    // cancelled here).
    QCOMPARE(m_dialogs->secretPrompts.size(), entry.contains('\n') ? 2 : 1);
    QCOMPARE(m_dialogs->secretPrompts[0].label, QString("Controller Password:"));
    QCOMPARE(m_dialogs->secretPrompts[0].saveText, QString("Save"));
    QCOMPARE(Titles(), title.isEmpty() ? QStringList() : QStringList{title});
    QCOMPARE(kept, stored ? m_password : QString());
    const QJsonObject rec = telnet.Record();
    QCOMPARE(!rec.isEmpty(), contacted);
    QCOMPARE(rec["logged_in"].toBool(), contacted && entry == "P");
    QCOMPARE(rec["kill"].toBool(), contacted && entry == "P");
    if (entry == "P") QCOMPARE(DiffTrees(Temp() + "/ffs", ftp.Remote("mnt/ffs")), QString());
    if (typed.isNull()) QVERIFY(!m_log->entries.filter("Controller Password prompt cancelled").isEmpty());
    // The entry reaches neither the log nor a box (cleanup checks the
    // controller's own password).
    for (const QString& secret : {wrong, m_password.left(9)}) {
      QVERIFY(!m_log->log->GetErrorLog().contains(secret));
      for (const auto& b : m_dialogs->boxes) QVERIFY(!b.text.contains(secret));
    }
  }

  // A user name or password holding a control character, or a character
  // outside printable ASCII (telnet and FTP would send it as different
  // bytes), from the secrets file or typed into the prompt: a box names the
  // entry, nothing reaches the telnet or FTP peer. A typed one is asked for
  // again; the second entry is used.
  void aLoginWithAControlCharacterIsNotSent_data() {
    QTest::addColumn<QString>("source");  // "user file", "password file", "password prompt"
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("thenRight");  // the second entry is the controller's password
    for (const int b : {0x00, 0x01, 0x09, 0x0a, 0x0d, 0x1b, 0x1f, 0x7f, 0xe9, 0x43e}) {
      QTest::addRow("user name in the file, U+%04X", b) << "user file" << b << false;
      QTest::addRow("password in the file, U+%04X", b) << "password file" << b << false;
      QTest::addRow("password typed, U+%04X", b) << "password prompt" << b << false;
    }
    QTest::newRow("password typed with CR, then right") << "password prompt" << 0x0d << true;
  }
  void aLoginWithAControlCharacterIsNotSent() {
    QFETCH(QString, source);
    QFETCH(int, byte);
    QFETCH(bool, thenRight);
    clsSecretsFile secrets;
    // Still ten letters and digits around it: only the control byte is wrong.
    const QString badPassword = m_password.left(5) + QChar(byte) + m_password.mid(5, 4);
    const QString badUser = source == "user file" && byte == 0x0a ? m_user + "\r\nreboot" : m_user + QChar(byte) + "x";
    if (source == "user file") QVERIFY(secrets.Save(Section, clsPyranceDownload::UserNameKey, badUser));
    if (source == "password file") QVERIFY(secrets.Save(Section, clsPyranceDownload::PasswordKey, badPassword));
    if (source == "password prompt") {
      QVERIFY(secrets.Save(Section, clsPyranceDownload::PasswordKey, ""));
      m_dialogs->secretReplies << IDialogService::SecretReply{false, badPassword, true};
      if (thenRight) m_dialogs->secretReplies << IDialogService::SecretReply{false, m_password, true};
    }
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password));
    Run(MakePackage("full.zip", Package(AllRows)), {2.0, 0.0});
    const QString kept = secrets.Get(Section, clsPyranceDownload::PasswordKey);
    QVERIFY(secrets.Save(Section, clsPyranceDownload::UserNameKey, m_user));
    QVERIFY(secrets.Save(Section, clsPyranceDownload::PasswordKey, m_password));
    const QString title = source == "user file"
                              ? BoxTitle("Invalid System Controller User Name")
                              : BoxTitle("Download System Controller Software - Invalid Controller Password");
    QStringList titles{title};
    if (thenRight) titles << BoxTitle("Download System Controller Software Success");
    QCOMPARE(Titles(), titles);
    const QString& text = m_dialogs->boxes[0].text;
    const QString fault = byte < 0x20 ? "holds a control character (such as CR, LF, TAB or NUL)"
                                      : "holds a character outside printable ASCII";
    QVERIFY2(text.contains(fault) && text.contains("Nothing was sent to the unit"), qPrintable(text));
    if (source == "user file") QVERIFY(text.contains("\"UserName\" in section [" + Section + "] of " + secrets.Path()));
    if (source == "password file") QVERIFY(text.contains("\"Password\" in section [" + Section + "] of "));
    QCOMPARE(m_dialogs->secretPrompts.size(), source == "password prompt" ? 2 : 0);
    const QJsonObject rec = telnet.Record();
    if (thenRight) {
      QVERIFY(rec["kill"].toBool());
      QCOMPARE(kept, m_password);
      QCOMPARE(DiffTrees(Temp() + "/ffs", ftp.Remote("mnt/ffs")), QString());
    } else {
      QVERIFY2(rec.isEmpty(), qPrintable(QJsonDocument(rec).toJson()));
      for (const QString& p : Tree(ftp.Remote("mnt/ffs")))
        QVERIFY2(QFileInfo(ftp.Remote("mnt/ffs") + p).isDir(), qPrintable(p));
    }
    for (const QString& secret : {badPassword, badUser})
      for (const auto& b : m_dialogs->boxes) QVERIFY(!b.text.contains(secret));
  }

  // From the Pyrance work station's Tools menu, with the download the
  // program gives it: the VEXA port is closed first (ClosePort before the
  // download exists), then the same full run succeeds.
  void fromThePyranceMenu() {
    TelnetPeer telnet;
    FtpPeer ftp;
    QVERIFY(telnet.Start(m_user, m_password));
    QVERIFY(ftp.Start(m_user, m_password));
    const QString pkg = MakePackage("full.zip", Package(AllRows));
    m_dialogs->fileAnswers << pkg;
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
    frmPyranceWorkStation w;
    w.setErrorLogObj(m_log->log);
    w.Form_Load();
    QStringList order;
    QObject::connect(w.Events(), &clsChildWindowEvents::ClosePort, &w, [&] { order << "ClosePort"; });
    w.setSystemControllerDownloadFactory([&order] {
      order << "created";
      return std::make_unique<clsPyranceSystemDownloadAdapter>();
    });
    // The user types the address into the prompt when it shows.
    QTimer poll;
    poll.setInterval(2);
    connect(&poll, &QTimer::timeout, this, [] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* prompt = qobject_cast<frmIpAddress*>(top); prompt && prompt->isVisible()) {
          prompt->IpAddressBox()->setText(QStringLiteral("127.0.0.1"));
          prompt->cmdOK_Click();
        }
    });
    poll.start();
    w.setShowAdvancedOptions(true);
    w.Commands().Run(QStringLiteral("mnuToolsDownloadPyranceSysCtrlPpcFpga"));
    poll.stop();
    QCOMPARE(order, (QStringList{"ClosePort", "created"}));
    QCOMPARE(Titles(), QStringList{BoxTitle("Download System Controller Software Success")});
    QCOMPARE(DiffTrees(Temp() + "/ffs", ftp.Remote("mnt/ffs")), QString());
    QVERIFY(telnet.Record()["kill"].toBool());
    w.Unload();
  }
};

QTEST_MAIN(tst_clsPyranceDownload)
#include "tst_clsPyranceDownload.moc"
