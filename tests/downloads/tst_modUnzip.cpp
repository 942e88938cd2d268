/*
 * Packs small archives in a temporary folder, unpacks them and compares the resulting tree and the
 * log with what is expected. UnzipToFolder reports success as a bool and writes failures to the
 * log, while Extract returns a code and can fill in a description; the tests use whichever shows
 * the result they need. For good archives the yardstick is the unzip program, which must be
 * installed. For bad ones the tests look at what was left on the disk as well as at the error.
 */
#include "downloads/modUnzip.h"
#include "tests/downloads/DownloadTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace downloadtest;

class tst_modUnzip : public QObject {
  Q_OBJECT
 private slots:
  void memberNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("file") << "ffs/bin/app" << true;
    QTest::newRow("folder") << "ffs/etc/" << true;
    QTest::newRow("dots inside a name") << "ffs/a..b" << true;
    // A single dot stays in the same folder and is allowed; just a segment that is exactly two
    // dots counts as a parent.
    QTest::newRow("dot segment") << "ffs/./a" << true;
    QTest::newRow("parent") << "../evil" << false;
    QTest::newRow("parent inside") << "ffs/../../evil" << false;
    // This path would end in the target itself, yet it is refused: the rule looks at the segments
    // and does not work out where the path leads.
    QTest::newRow("parent at the end") << "ffs/.." << false;
    QTest::newRow("absolute") << "/abs" << false;
    // A backslash is refused anywhere in a name, even where it is no parent path, because some
    // systems take it as a separator.
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("backslash parent") << "..\\evil" << false;
    // Without a slash this is still a drive-relative path on Windows, so the letter and colon are
    // enough to refuse it.
    QTest::newRow("drive letter") << "C:x" << false;
    QTest::newRow("drive letter root") << "c:/x" << false;
    QTest::newRow("control character") << "a\nb" << false;
    QTest::newRow("empty") << "" << false;
  }
  void memberNames() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(modUnzip::IsSafeMemberName(name), safe);
  }

  // Nested members land in nested folders, byte for byte as Info-ZIP's
  // unzip puts them.
  void nestedMatchesUnzip() {
    QTemporaryDir dir;
    const QString zip = dir.filePath("pkg.zip");
    QByteArray all;
    // All 256 byte values, with zero and both line end characters among them, so any text
    // conversion on the way would change the file.
    for (int i = 0; i < 256; ++i) all.append(char(i));
    // Each string is one member: a slash at the end makes a folder, "name=text" a file with that
    // text, and "name=@" a file with the bytes given in hex.
    QVERIFY(MakeZip(zip, {"ffs/", "ffs/bin/", "ffs/bin/MonitorApp=@" + all.toHex(), "ffs/etc/boa/boa.conf=Port 80\n",
                          "ffs/web/images/logo.gif=GIF89a", "ffs/web/index.html=<html></html>", "readme.txt=hi",
                          "empty/"}));
    const QString ours = dir.filePath("ours");
    const QString ref = dir.filePath("ref");
    // Our target has to exist beforehand, whereas unzip creates the folder after -d itself.
    QVERIFY(QDir().mkpath(ours));
    RecordedLog log;
    clsErrorLogRef ref_log = log.Ref();
    QVERIFY(modUnzip::UnzipToFolder(zip, ours, ref_log));
    QCOMPARE(log.log->GetErrorLog(), QString());
    QProcess unzip;
    unzip.start("unzip", {"-q", "-d", ref, zip});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    QCOMPARE(DiffTrees(ours, ref), QString());
    // Tree lists folders as well as files, so the empty folder of the archive has to be there too.
    QCOMPARE(Tree(ours), Tree(ref));
    QCOMPARE(ReadFile(ours + "/ffs/bin/MonitorApp"), all);
  }

  void existingFilesOverwritten() {
    QTemporaryDir dir;
    const QString zip = dir.filePath("pkg.zip");
    QVERIFY(MakeZip(zip, {"ffs/bin/a=new content", "b=short"}));
    const QString target = dir.filePath("t");
    // The old contents are longer than the new ones, so a file that was overwritten without being
    // cut would keep a tail of the old text.
    QVERIFY(WriteFile(target + "/ffs/bin/a", "old content that is longer than the new one"));
    QVERIFY(WriteFile(target + "/b", "a much longer old file"));
    QVERIFY(WriteFile(target + "/kept", "not in the archive"));
    clsErrorLogRef log;
    QVERIFY(modUnzip::UnzipToFolder(zip, target, log));
    QCOMPARE(ReadFile(target + "/ffs/bin/a"), QByteArray("new content"));
    QCOMPARE(ReadFile(target + "/b"), QByteArray("short"));
    QCOMPARE(ReadFile(target + "/kept"), QByteArray("not in the archive"));
  }

  // A file of the target that is a link is replaced, never written through.
  void linkInTargetNotFollowed() {
    QTemporaryDir dir;
    const QString zip = dir.filePath("pkg.zip");
    QVERIFY(MakeZip(zip, {"a=from the archive", "sub/b=inside"}));
    const QString target = dir.filePath("t");
    const QString outside = dir.filePath("outside");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(WriteFile(outside + "/victim", "untouched"));
    // Two links lead out of the target, one in place of a file and one in place of a folder, and
    // they are handled differently: the file link is replaced, the folder link stops the
    // extraction.
    QVERIFY(QFile::link(outside + "/victim", target + "/a"));
    QVERIFY(QFile::link(outside, target + "/sub"));
    QString description;
    const int code = modUnzip::Extract(zip, target, &description);
    QCOMPARE(ReadFile(outside + "/victim"), QByteArray("untouched"));
    QVERIFY(!QFile::exists(outside + "/b"));
    // Member "a" comes first in the archive and is already written when "sub" fails. An error at
    // this stage does not take back earlier members, as the checks on "a" below show.
    QCOMPARE(code, int(modUnzip::FolderNotCreated));
    QVERIFY2(description.contains("sub"), qPrintable(description));
    QVERIFY(!QFileInfo(target + "/a").isSymLink());
    QCOMPARE(ReadFile(target + "/a"), QByteArray("from the archive"));
  }

  void refusedMembers_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("code");
    QTest::newRow("parent") << "../evil=x" << int(modUnzip::MemberNameRefused);
    QTest::newRow("parent deeper") << "ffs/../../evil=x" << int(modUnzip::MemberNameRefused);
    QTest::newRow("absolute") << "/abs=x" << int(modUnzip::MemberNameRefused);
    QTest::newRow("backslash") << "a\\b=x" << int(modUnzip::MemberNameRefused);
    QTest::newRow("backslash parent") << "..\\evil=x" << int(modUnzip::MemberNameRefused);
    QTest::newRow("drive letter") << "C:x=x" << int(modUnzip::MemberNameRefused);
    // "link:" makes a symbolic link member, with its target after the equals sign. Links are
    // refused by kind, wherever they point.
    QTest::newRow("symlink") << "link:l=/etc" << int(modUnzip::MemberIsLink);
    QTest::newRow("relative symlink") << "link:l=../../x" << int(modUnzip::MemberIsLink);
  }
  // One bad member fails the whole unzip before anything is written, and
  // nothing lands outside the target.
  void refusedMembers() {
    QFETCH(QString, member);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString base = dir.filePath("base");
    // The target lies one level below base so that an escape can be seen: T/ffs/../../evil would
    // end up as base/evil.
    const QString target = base + "/T";
    QVERIFY(QDir().mkpath(target));
    const QString zip = dir.filePath("bad.zip");
    // The bad member stands between two good ones. If names were checked one at a time while
    // writing, ffs/bin/good would already be on the disk.
    QVERIFY(MakeZip(zip, {"ffs/bin/good=fine", member, "ffs/lib/after=fine"}));
    RecordedLog log;
    clsErrorLogRef ref = log.Ref();
    QVERIFY(!modUnzip::UnzipToFolder(zip, target, ref));
    const QStringList lines = log.entries;
    // One failure gives two entries, the return code first and then the description.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], "Unzip Unsuccessful, Return Code: " + QString::number(code));
    QVERIFY2(lines[1].startsWith("Unzip Unsuccessful - Member refused"), qPrintable(lines[1]));
    // T is listed with nothing below it, so not even the folder ffs was made.
    QCOMPARE(Tree(base), QStringList{"/T"});
    QCOMPARE(Tree(dir.path()), (QStringList{"/bad.zip", "/base", "/base/T"}));
  }

  void rejectedArchives_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("not a zip") << QByteArray("text");
    QTest::newRow("missing") << QByteArray("missing");
    QTest::newRow("truncated") << QByteArray("truncated");
    QTest::newRow("damaged data") << QByteArray("damaged");
    QTest::newRow("empty file") << QByteArray("empty");
  }
  void rejectedArchives() {
    QFETCH(QByteArray, kind);
    QTemporaryDir dir;
    const QString zip = dir.filePath("pkg.zip");
    QByteArray content(4000, 'x');
    // 7919 leaves 15 when divided by 26, so the letters run a, p, e, t and repeat after 26. The
    // content is easy to check and packs well.
    for (int i = 0; i < content.size(); ++i) content[i] = char('a' + (i * 7919) % 26);
    QVERIFY(MakeZip(zip, {"ffs/bin/app=" + QString::fromLatin1(content)}));
    QByteArray bytes = ReadFile(zip);
    // Plain text has none of the zip structure. Cutting the file in half loses the directory of
    // members, which a zip keeps at its end.
    if (kind == "text") bytes = "This is not a zip archive.\n";
    else if (kind == "truncated")
      bytes.truncate(bytes.size() / 2);
    else if (kind == "damaged")
      bytes[60] = char(bytes[60] ^ 0x5A), bytes[70] = char(bytes[70] ^ 0x33);  // inside the deflated data
    else if (kind == "empty")
      bytes.clear();
    if (kind == "missing") QFile::remove(zip);
    else
      QVERIFY(WriteFile(zip, bytes));
    const QString target = dir.filePath("t");
    QVERIFY(QDir().mkpath(target));
    RecordedLog log;
    clsErrorLogRef ref = log.Ref();
    QVERIFY(!modUnzip::UnzipToFolder(zip, target, ref));
    const QStringList lines = log.entries;
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("Unzip Unsuccessful, Return Code: "), qPrintable(lines[0]));
    // The kinds of damage may give different codes, so the test just asks for one that is not 0.
    // Text that is no number would also turn into 0 and fail.
    const int code = lines[0].mid(QString("Unzip Unsuccessful, Return Code: ").size()).toInt();
    QVERIFY2(code != 0, qPrintable(lines[0]));
    QVERIFY(lines[1].startsWith("Unzip Unsuccessful - "));
    // Damage in the data can come to light after writing has begun, so the half-made file must not
    // be left behind.
    if (kind == "damaged") QVERIFY(!QFile::exists(target + "/ffs/bin/app"));
  }

  void missingTargetFails() {
    QTemporaryDir dir;
    const QString zip = dir.filePath("pkg.zip");
    QVERIFY(MakeZip(zip, {"a=x"}));
    // A missing target is reported by its own code and is not created, so a mistyped folder does
    // not appear on the disk.
    QCOMPARE(modUnzip::Extract(zip, dir.filePath("nowhere")), int(modUnzip::TargetMissing));
    QVERIFY(!QFile::exists(dir.filePath("nowhere")));
  }
};

QTEST_GUILESS_MAIN(tst_modUnzip)
#include "tst_modUnzip.moc"
