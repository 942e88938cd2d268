// The one target of whole-file saves: what was written replaces the old
// file only at Commit, a Discard (or a target dropped unfinished) keeps
// the old file with no part file beside it, and a device asked to be
// written in place stays the device.
#include "common/clsWholeFileTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_clsWholeFileTarget : public QObject {
  Q_OBJECT

  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }

 private slots:
  void theOldFileStaysUntilCommit_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("commit") << "commit" << QByteArray("new content");
    QTest::newRow("discard") << "discard" << QByteArray("old");
    QTest::newRow("dropped") << "dropped" << QByteArray("old");
  }
  void theOldFileStaysUntilCommit() {
    QFETCH(QString, ending);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("target.bin");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    {
      clsWholeFileTarget t(path);
      QVERIFY(t.SaveFile());
      QVERIFY(t.Open());
      QCOMPARE(t.Device().write("new content"), qint64(11));
      QVERIFY(t.Flush());
      QCOMPARE(Read(path), QByteArray("old"));
      if (ending == "commit") QVERIFY(t.Commit());
      if (ending == "discard") t.Discard();
    }
    QCOMPARE(Read(path), content);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"target.bin"});
  }

  void aDeviceIsWrittenInPlaceOnlyWhenAsked() {
    const QString null = QStringLiteral("/dev/null");
    QVERIFY(QFileInfo(null).exists() && !QFileInfo(null).isFile());
    clsWholeFileTarget inPlace(null, clsWholeFileTarget::Devices::WrittenInPlace);
    QVERIFY(!inPlace.SaveFile());
    QVERIFY(inPlace.Open());
    QCOMPARE(inPlace.Device().write("x"), qint64(1));
    QVERIFY(inPlace.Commit());
    QVERIFY(!QFileInfo(null).isFile());
    clsWholeFileTarget replaced(null);
    QVERIFY(replaced.SaveFile());
  }
};

QTEST_GUILESS_MAIN(tst_clsWholeFileTarget)
#include "tst_clsWholeFileTarget.moc"
