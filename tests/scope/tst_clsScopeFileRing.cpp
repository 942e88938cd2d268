// The ring of cached scope files and the data-folder scan that fills it.
#include "scope/core/clsScopeFileRing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates name in dir with the given modification time.
bool MakeFile(const QDir& dir, const QString& name, const QDateTime& modified) {
  QFile f(dir.filePath(name));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write("x");
  // QFile buffers the byte, and a write that reached the disk only on close would stamp the file
  // with the present time again. Flushing first lets the time set below stand.
  f.flush();
  return f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The leading zeros make name order equal number order up to 999: Name(7) is cap007.sbf and sorts
// before cap010.sbf. scan() relies on this when it compares a listing sorted by name.
QString Name(int k) { return QStringLiteral("cap%1.sbf").arg(k, 3, 10, QLatin1Char('0')); }

}  // namespace

// Each test builds its own ring, so none depends on what another left behind. The walk tests use
// paths under "/d/" because they look only at slot numbers.
class tst_clsScopeFileRing : public QObject {
  Q_OBJECT

 private slots:
  void addRule() {
    QTemporaryDir tmp;
    // tmp.path() has no slash at its end, and the checks below expect a slot to hold folder and
    // name simply joined, so the slash has to be part of folder.
    const QString folder = tmp.path() + QLatin1Char('/');
    clsScopeFileRing ring;
    ring.Reset();
    QVERIFY(ring.ScopeFileCacheEmpty());
    // With nothing added, current and newest stand one behind slot 0, where the first add goes. In
    // a ring of 50 that is slot 49.
    QCOMPARE(ring.CurrentScopeFile(), 49);
    QCOMPARE(ring.NewestScopeFileIndex(), 49);
    for (int k = 0; k < 50; ++k) {
      QVERIFY(MakeFile(QDir(folder), Name(k), QDateTime::currentDateTime()));
      ring.AddScopeFileName(folder, Name(k));
    }
    QVERIFY(ring.RingFull());
    // Fifty adds used slots 0 to 49, so the next slot has wrapped to 0, which now holds the oldest
    // file.
    QCOMPARE(ring.NextScopeFile(), 0);
    QCOMPARE(ring.CurrentScopeFile(), 49);
    // The 51st deletes slot 0's file, read-only or not.
    QFile::setPermissions(folder + Name(0), QFileDevice::ReadOwner);
    QVERIFY(MakeFile(QDir(folder), Name(50), QDateTime::currentDateTime()));
    ring.AddScopeFileName(folder, Name(50));
    QVERIFY(!QFile::exists(folder + Name(0)));
    QCOMPARE(ring.FileName(0), folder + Name(50));
    QCOMPARE(ring.NewestScopeFileIndex(), 0);
    // After a wrap the oldest file sits right behind the newest: slot 0 was just reused, so slot 1
    // with Name(1) is next to go.
    QCOMPARE(ring.OldestScopeFileIndex(), 1);
    QCOMPARE(ring.FilesOldestFirst().first(), folder + Name(1));
  }

  // A name in two slots: reusing the older slot keeps the file.
  void duplicateNameKeepsFile() {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    QVERIFY(MakeFile(QDir(folder), QStringLiteral("same.sbf"), QDateTime::currentDateTime()));
    clsScopeFileRing ring;
    ring.AddScopeFileName(folder, QStringLiteral("same.sbf"));
    // These names fill slots 1 to 48 and need no files on disk, since no slot is reused until all
    // 50 are taken.
    for (int k = 1; k < 49; ++k) ring.AddScopeFileName(folder, Name(k));
    ring.AddScopeFileName(folder, QStringLiteral("same.sbf"));  // slot 49
    ring.AddScopeFileName(folder, QStringLiteral("other.sbf"));  // reuses slot 0
    QCOMPARE(ring.FileName(0), folder + QStringLiteral("other.sbf"));
    QCOMPARE(ring.FileName(49), folder + QStringLiteral("same.sbf"));
    QVERIFY(QFile::exists(folder + QStringLiteral("same.sbf")));
  }

  // The walk stops at the oldest and the newest file and never wraps; the
  // first step shows the current (newest) file without moving.
  void walkWithThreeFiles() {
    clsScopeFileRing ring;
    QCOMPARE(ring.StepNext(), -1);
    QCOMPARE(ring.StepPrevious(), -1);
    QVERIFY(!ring.FileShown());
    // Three adds take slots 0 to 2, so slot 2 is the newest and slot 3 is still unused.
    for (int k = 0; k < 3; ++k) ring.AddScopeFileName(QStringLiteral("/d/"), Name(k));
    QCOMPARE(ring.StepNext(), 2);
    QVERIFY(ring.FileShown());
    QCOMPARE(ring.StepNext(), -1);
    QCOMPARE(ring.StepPrevious(), 1);
    QCOMPARE(ring.StepPrevious(), 0);
    QCOMPARE(ring.StepPrevious(), -1);
    // A refused step leaves the position alone, which is why the next step forward gives 1.
    QCOMPARE(ring.CurrentScopeFile(), 0);
    QCOMPARE(ring.StepNext(), 1);
  }

  void walkOnAFullRing() {
    clsScopeFileRing ring;
    // Adds 0 to 49 fill the ring and adds 50 to 56 overwrite slots 0 to 6. That leaves slot 6
    // newest and slot 7 oldest. The overwritten names have no file on disk, and the adds still go
    // through.
    for (int k = 0; k < 57; ++k) ring.AddScopeFileName(QStringLiteral("/d/"), Name(k));
    QCOMPARE(ring.NextScopeFile(), 7);
    QCOMPARE(ring.NewestScopeFileIndex(), 6);
    QCOMPARE(ring.StepPrevious(), 6);
    QCOMPARE(ring.StepNext(), -1);
    QList<int> back;
    for (int s; (s = ring.StepPrevious()) >= 0;) back << s;
    // From slot 6 the walk visits 5 down to 0, then 49 down to 7: 6 + 43 = 49 slots, the full ring
    // without its starting point.
    QCOMPARE(back.size(), 49);
    QCOMPARE(back.mid(5, 2), (QList<int>{0, 49}));
    QCOMPARE(back.last(), 7);
    QCOMPARE(ring.CurrentScopeFile(), 7);
    QCOMPARE(ring.StepNext(), 8);
    // The walk stands at slot 8, so 41 steps reach slot 49, where the next one crosses to slot 0.
    for (int k = 0; k < 41; ++k) ring.StepNext();
    QCOMPARE(ring.CurrentScopeFile(), 49);
    QCOMPARE(ring.StepNext(), 0);
    for (int k = 0; k < 6; ++k) ring.StepNext();
    QCOMPARE(ring.CurrentScopeFile(), 6);
    QCOMPARE(ring.StepNext(), -1);
  }

  // A name in two slots keeps its file until neither slot names it.
  void aNameInTwoSlotsIsDeletedWithTheLastSlot() {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(MakeFile(QDir(folder), QStringLiteral("same.sbf"), now));
    clsScopeFileRing ring;
    ring.AddScopeFileName(folder, QStringLiteral("same.sbf"));  // slot 0
    ring.AddScopeFileName(folder, QStringLiteral("same.sbf"));  // slot 1
    for (int k = 2; k < 50; ++k) {
      QVERIFY(MakeFile(QDir(folder), Name(k), now));
      ring.AddScopeFileName(folder, Name(k));
    }
    QVERIFY(MakeFile(QDir(folder), QStringLiteral("a.sbf"), now));
    // An empty string is the success result; a failed add returns a text instead.
    QCOMPARE(ring.AddScopeFileName(folder, QStringLiteral("a.sbf")), QString());  // reuses slot 0
    QVERIFY(QFile::exists(folder + QStringLiteral("same.sbf")));
    QVERIFY(MakeFile(QDir(folder), QStringLiteral("b.sbf"), now));
    QCOMPARE(ring.AddScopeFileName(folder, QStringLiteral("b.sbf")), QString());  // reuses slot 1
    // Slot 1 was the last one naming same.sbf, so this add removes the file, while a.sbf in slot 0
    // stays.
    QVERIFY(!QFile::exists(folder + QStringLiteral("same.sbf")));
    QVERIFY(QFile::exists(folder + QStringLiteral("a.sbf")));
  }

  // The reused slot's file cannot go (here a folder of that name stands in
  // its place): the add reports it and the ring stays as it was.
  void anAddThatCannotDeleteChangesNothing() {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    clsScopeFileRing ring;
    for (int k = 0; k < 50; ++k) ring.AddScopeFileName(folder, Name(k));
    // The inner folder makes this one non-empty, so neither a file delete nor a plain folder
    // removal can clear it.
    QVERIFY(QDir(folder).mkpath(Name(0) + QStringLiteral("/inside")));
    // The first step marks the current file as shown without moving, so the current slot must
    // still be 49 after the failed add.
    ring.StepPrevious();
    const QString error = ring.AddScopeFileName(folder, QStringLiteral("new.sbf"));
    QVERIFY(error.contains(Name(0)));
    QCOMPARE(ring.FileName(0), folder + Name(0));
    // The next slot has not advanced, so a later add meets slot 0 again.
    QCOMPARE(ring.NextScopeFile(), 0);
    QCOMPARE(ring.CurrentScopeFile(), 49);
    QVERIFY(ring.RingFull());
    QVERIFY(QFileInfo(folder + Name(0)).isDir());
  }

  void scan_data() {
    // The rows lie on both sides of the capacity of 50: 60 and 130 overflow it, the latter more
    // than twice over, 50 fills it exactly, and 3 and 0 leave slots unused.
    QTest::addColumn<int>("files");
    QTest::newRow("60 files") << 60;
    QTest::newRow("130 files") << 130;
    QTest::newRow("50 files") << 50;
    QTest::newRow("3 files") << 3;
    QTest::newRow("none") << 0;
  }
  void scan() {
    QFETCH(int, files);
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    const QString folder = tmp.path() + QLatin1Char('/');
    // The files lie one second apart, so their order survives a file system that stores whole
    // seconds.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    // Written newest first, so the enumeration order is no help.
    for (int k = files - 1; k >= 0; --k) QVERIFY(MakeFile(dir, Name(k), t0.addSecs(k)));
    clsScopeFileRing ring;
    ring.LoadFromFolder(folder);
    const int kept = qMin(files, 50);
    QCOMPARE(ring.Count(), kept);
    QCOMPARE(ring.ScopeFileCacheEmpty(), files == 0);
    QVERIFY(!ring.FileShown());
    QStringList expected;
    // With 60 files the 50 newest are kept, Name(10) to Name(59).
    for (int k = files - kept; k < files; ++k) expected << folder + Name(k);
    QCOMPARE(ring.FilesOldestFirst(), expected);
    // Loading also deletes the files that found no place, so the folder must hold the same names
    // as the ring.
    QStringList onDisk = dir.entryList(QDir::Files, QDir::Name);
    QStringList expectedNames;
    for (int k = files - kept; k < files; ++k) expectedNames << Name(k);
    QCOMPARE(onDisk, expectedNames);
    if (files > 0) QCOMPARE(ring.FileName(ring.CurrentScopeFile()), folder + Name(files - 1));
  }

  // Equal times keep the folder's enumeration order; only names that end
  // in ".sbf" count.
  void scanOrderAndNames() {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    const QDateTime t = QDateTime::currentDateTime().addDays(-1);
    for (const char* n : {"b.sbf", "a.sbf", "c.sbf", "x.SBF", "x.sbf.txt", "notes.txt"}) QVERIFY(MakeFile(dir, n, t));
    // Written last but dated a minute earlier, this file must come first, which shows that time
    // goes before folder order.
    QVERIFY(MakeFile(dir, QStringLiteral("old.sbf"), t.addSecs(-60)));
    // Folder order differs between file systems, so the expected list is read from the folder
    // instead of being fixed here.
    QStringList enumerated;
    for (const QString& n : QDir(tmp.path()).entryList(QDir::Files, QDir::Unsorted))
      if (n.endsWith(QLatin1String(".sbf")) && n != QLatin1String("old.sbf")) enumerated << n;
    QCOMPARE(clsScopeFileRing::ScanFolder(tmp.path() + QLatin1Char('/')), QStringList{"old.sbf"} + enumerated);
  }

  void otherFilesSurviveTheWrap() {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-1);
    for (int k = 0; k < 55; ++k) QVERIFY(MakeFile(dir, Name(k), t0.addSecs(k)));
    // Both names carry the time of the oldest capture, so a clean-up that went by age alone would
    // take them too.
    QVERIFY(MakeFile(dir, QStringLiteral("x.SBF"), t0));
    QVERIFY(MakeFile(dir, QStringLiteral("x.sbf.txt"), t0));
    clsScopeFileRing ring;
    ring.LoadFromFolder(tmp.path() + QLatin1Char('/'));
    QVERIFY(dir.exists(QStringLiteral("x.SBF")));
    QVERIFY(dir.exists(QStringLiteral("x.sbf.txt")));
    // Of 55 captures the five oldest, 0 to 4, go; Name(5) is the first one kept.
    QVERIFY(!dir.exists(Name(4)));
    QVERIFY(dir.exists(Name(5)));
  }
};

QTEST_GUILESS_MAIN(tst_clsScopeFileRing)
#include "tst_clsScopeFileRing.moc"
