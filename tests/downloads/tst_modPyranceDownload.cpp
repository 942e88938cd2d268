/*
 * Checks the helper functions of the unit download and the file that keeps its secrets, without
 * connecting to a unit. Most tests are tables: a _data slot lists inputs with the expected result,
 * and the slot of the same name makes one call per row. The folder table and the masking are
 * compared with fixed texts. The secrets test works on real files in a temporary folder, and its
 * steps build on each other, from a missing file to one with loosened permissions.
 */
#include "downloads/clsSecretsFile.h"
#include "downloads/modPyranceDownload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_modPyranceDownload : public QObject {
  Q_OBJECT
 private slots:
  // Two forms pass: four numbers of 0 to 255, or a host name of dot-separated labels made of
  // letters, digits and inner dashes. Anything around the bare address, such as a user, port, path
  // or blank, is refused and not trimmed off.
  void address_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ipv4") << "192.168.1.20" << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("host name") << "pyrance-unit7.lab.example" << true;
    QTest::newRow("single label") << "unit7" << true;
    // One dot at the end is the usual way to write a fully qualified name, while an empty label in
    // the middle is refused.
    QTest::newRow("trailing dot") << "unit7.lab." << true;
    QTest::newRow("octet too big") << "192.168.1.256" << false;
    // "127" and "1" would each do as a host label, so a purely numeric text has to be held to the
    // four-number form before the host name rule can accept it.
    QTest::newRow("short numeric form") << "127.1" << false;
    QTest::newRow("five numbers") << "1.2.3.4.5" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("user part") << "evil@10.0.0.1" << false;
    QTest::newRow("path") << "10.0.0.1/x" << false;
    QTest::newRow("query") << "10.0.0.1?x" << false;
    QTest::newRow("fragment") << "10.0.0.1#x" << false;
    QTest::newRow("port") << "10.0.0.1:2121" << false;
    QTest::newRow("blank inside") << "10.0.0 .1" << false;
    QTest::newRow("trailing blank") << "10.0.0.1 " << false;
    QTest::newRow("CR LF") << "10.0.0.1\r\nUSER x" << false;
    QTest::newRow("tab") << "unit\t7" << false;
    QTest::newRow("underscore") << "unit_7" << false;
    QTest::newRow("label starts with a dash") << "-unit" << false;
    QTest::newRow("empty label") << "unit..lab" << false;
    QTest::newRow("ipv6") << "::1" << false;
    QTest::newRow("label of 64") << QString(64, 'a') << false;
    // 63 characters is the DNS limit for one label; this row and the one before it hold both sides
    // of that edge.
    QTest::newRow("label of 63") << QString(63, 'a') << true;
  }
  void address() {
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(modPyranceDownload::IsValidUnitAddress(address), valid);
  }

  // Both texts have to occur somewhere in what was collected, in either order and with the same
  // case. Text before, between or after them does not matter.
  void promptFound_data() {
    QTest::addColumn<QString>("collected");
    QTest::addColumn<QString>("find1");
    QTest::addColumn<QString>("find2");
    QTest::addColumn<bool>("found");
    QTest::newRow("both") << "Linux x\r\nlogin: " << "Linux x" << "login:" << true;
    QTest::newRow("either order") << "login: Linux x" << "Linux x" << "login:" << true;
    QTest::newRow("second missing") << "Linux x" << "Linux x" << "login:" << false;
    QTest::newRow("first missing") << "login:" << "Linux x" << "login:" << false;
    QTest::newRow("one text") << "abc # " << "#" << "" << true;
    QTest::newRow("case") << "LOGIN:" << "login:" << "" << false;
    QTest::newRow("nothing yet") << "" << "#" << "" << false;
  }
  void promptFound() {
    QFETCH(QString, collected);
    QFETCH(QString, find1);
    QFETCH(QString, find2);
    QFETCH(bool, found);
    QCOMPARE(modPyranceDownload::PromptFound(collected, find1, find2), found);
  }

  // The result is a box number: 4 when nothing was attempted, 5 when a row failed, 6 when all were
  // sent.
  void uploadBox_data() {
    QTest::addColumn<bool>("attempted");
    QTest::addColumn<bool>("allSent");
    QTest::addColumn<int>("box");
    // allSent is true here although nothing was sent, so attempted must be looked at first or the
    // result would be 6.
    QTest::newRow("no folder") << false << true << 4;
    QTest::newRow("all sent") << true << true << 6;
    QTest::newRow("a row failed") << true << false << 5;
  }
  void uploadBox() {
    QFETCH(bool, attempted);
    QFETCH(bool, allSent);
    QFETCH(int, box);
    QCOMPARE(modPyranceDownload::UploadBox(attempted, allSent), box);
  }

  void tempFolder_data() {
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("temp");
    QTest::newRow("data folder") << "/home/u/.local/share/Ondrea/Orlimbo/"
                                 << "/home/u/.local/share/Ondrea/Orlimbo/PyranceDownloadTemp";
    // A separator is added just where it is missing, so "/d" and "/d/" would name the same temp
    // folder.
    QTest::newRow("without separator") << "/d" << "/d/PyranceDownloadTemp";
    QTest::newRow("no data folder") << "" << "";
    // A relative data folder gives no temp folder, since it would otherwise depend on the current
    // directory.
    QTest::newRow("relative") << "Orlimbo/" << "";
  }
  void tempFolder() {
    QFETCH(QString, dataFolder);
    QFETCH(QString, temp);
    QCOMPARE(modPyranceDownload::TempFolder(dataFolder), temp);
  }

  // The lists are compared with their order, which puts a parent before its subfolder: etc before
  // etc/boa, web before web/images. Local and remote paths are gathered from the same row, so the
  // two lists also show that the pairs match.
  void folderTable() {
    const auto& rows = modPyranceDownload::FolderTable();
    QStringList local;
    QStringList remote;
    for (const auto& r : rows) {
      local << modPyranceDownload::LocalFolder("/T", r);
      remote << r.remote;
    }
    QCOMPARE(local, (QStringList{"/T/ffs/bin", "/T/ffs/cgi", "/T/ffs/etc", "/T/ffs/etc/boa", "/T/ffs/lib",
                                 "/T/ffs/web", "/T/ffs/web/images"}));
    QCOMPARE(remote, (QStringList{"/mnt/ffs/bin", "/mnt/ffs/cgi", "/mnt/ffs/etc", "/mnt/ffs/etc/boa", "/mnt/ffs/lib",
                                  "/mnt/ffs/web", "/mnt/ffs/web/images"}));
  }

  // Each secret becomes eight stars whatever its length, here one of four and one of six
  // characters, so the masked text does not tell how long it was. The text around it, line break
  // included, stays.
  void masked() {
    QCOMPARE(modPyranceDownload::Masked("root\r\nPassword: s3cr3t", {"s3cr3t", "root", ""}),
             QString("********\r\nPassword: ********"));
  }

  // Secrets are kept where only the user can read them, also after a hand
  // edit opened the file to others.
  void secretsFilePrivate() {
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg/Private/Secrets.ini");
    clsSecretsFile secrets(path);
    // Reading from a missing file gives the caller's default and must not create the file.
    QCOMPARE(secrets.Get("S", "Password", "none"), QString("none"));
    QVERIFY(!QFile::exists(path));
    // Comma, equals sign and semicolon can have a meaning of their own in an ini file, so this
    // value shows that they come back unchanged.
    QVERIFY(secrets.Save("S", "Password", "a,b=c;d"));
    QVERIFY(secrets.Save("S", "UserName", "tuser"));
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    // The mask drops the ReadUser and WriteUser bits, which Qt may report as well for the current
    // user and which would spoil the comparison.
    QCOMPARE(QFile::permissions(path) & (owner | others), owner);
    // A folder also needs the execute bit, without which its owner could not enter it.
    QCOMPARE(QFile::permissions(dir.filePath("cfg/Private")) & (owner | others | QFile::ExeOwner),
             owner | QFile::ExeOwner);
    // A new object has to take the values from the disk, so this proves they were written and not
    // just held in memory by the first one.
    QCOMPARE(clsSecretsFile(path).Get("S", "Password"), QString("a,b=c;d"));
    QCOMPARE(clsSecretsFile(path).Get("S", "UserName"), QString("tuser"));
    QVERIFY(QFile::setPermissions(path, owner | QFile::ReadGroup | QFile::ReadOther));
    // Merely opening the file anew and reading a value is expected to take the rights of group and
    // others away again; no Save is needed.
    QCOMPARE(clsSecretsFile(path).Get("S", "UserName"), QString("tuser"));
    QCOMPARE(QFile::permissions(path) & (owner | others), owner);
    QVERIFY(clsSecretsFile::DefaultPath().endsWith("/Private/Secrets.ini"));
  }
};

QTEST_GUILESS_MAIN(tst_modPyranceDownload)
#include "tst_modPyranceDownload.moc"
