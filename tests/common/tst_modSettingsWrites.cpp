// A settings store that cannot be written is reported, once, with what the
// system says about its folder and disk. The store lives on a small tmpfs
// of its own, so this test runs in a process of its own.
#include "common/modSettings.h"
#include "tests/support/SettingsOnSmallDisk.h"

#include <QDir>
#include <QtTest>

class tst_modSettingsWrites : public QObject {
  Q_OBJECT
  SettingsOnSmallDisk m_store;
  QStringList& m_reports = m_store.reports;
  SmallFileSystem* m_fs = nullptr;

 private slots:
  void initTestCase() {
    const QString why = m_store.Start();
    if (!why.isEmpty()) QSKIP(qPrintable(why));
    m_fs = &m_store.fs();
    QVERIFY(m_reports.isEmpty());
  }

  void aFullDiskIsReportedOnce() {
    m_fs->Fill();
    modSettings::SaveSetting(QStringLiteral("Probe"), QStringLiteral("Big"), QString(64 * 1024, u'v'));
    modSettings::Sync();
    QCOMPARE(m_reports.size(), 1);
    QVERIFY2(m_reports[0].startsWith(QStringLiteral("modSettings: Sync - The settings could not be written to ") +
                                     modSettings::FilePath() + QStringLiteral(", Status: Access Error")),
             qPrintable(m_reports[0]));
    QVERIFY2(m_reports[0].contains(QStringLiteral(", Bytes Free: 0")), qPrintable(m_reports[0]));
    // Further uses of the failing store add nothing.
    modSettings::SaveSetting(QStringLiteral("Probe"), QStringLiteral("Again"), QStringLiteral("x"));
    modSettings::Sync();
    QCOMPARE(m_reports.size(), 1);
    m_fs->Empty();
  }

  // Each sync answers for itself: false with the reason while the disk is
  // full or read-only, true again once the store can be written.
  void aSyncSaysWhetherItWrote_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("full disk") << false;
    QTest::newRow("read-only disk") << true;
  }
  void aSyncSaysWhetherItWrote() {
    QFETCH(bool, readOnly);
    const QString value = QStringLiteral("v%1").arg(readOnly);
    modSettings::SaveSetting(QStringLiteral("Probe"), QStringLiteral("Big"), QString(64 * 1024, u'w'));
    modSettings::SaveSetting(QStringLiteral("Probe"), QStringLiteral("Kept"), value);
    if (readOnly)
      QVERIFY(m_fs->MakeReadOnly(true));
    else
      m_fs->Fill();
    QString error;
    QVERIFY(!modSettings::Sync(&error));
    QVERIFY2(error.startsWith(QStringLiteral("modSettings: Sync - The settings could not be written to ")),
             qPrintable(error));
    if (readOnly)
      QVERIFY(m_fs->MakeReadOnly(false));
    else
      m_fs->Empty();
    modSettings::DeleteSetting(QStringLiteral("Probe"), QStringLiteral("Big"));
    error.clear();
    QVERIFY2(modSettings::Sync(&error), qPrintable(error));
    QSettings onDisk(modSettings::FilePath(), QSettings::IniFormat);
    QCOMPARE(onDisk.value(QStringLiteral("Probe/Kept")).toString(), value);
    QCOMPARE(onDisk.value(QStringLiteral("Probe/Key")).toString(), QStringLiteral("first"));
    QVERIFY(!onDisk.contains(QStringLiteral("Probe/Big")));
  }
};

QTEST_GUILESS_MAIN(tst_modSettingsWrites)
#include "tst_modSettingsWrites.moc"
