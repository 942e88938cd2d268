// OK in the options dialog while the settings store cannot be written: the
// user who asked for the save gets a box, the options still apply, and a
// store that can be written again saves without one. The store lives on a
// small tmpfs of its own, so this test runs in a process of its own.
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "terminaltools/options/frmTerminalOptions.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SettingsOnSmallDisk.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_TerminalOptionsStoreFull : public QObject {
  Q_OBJECT
  SettingsOnSmallDisk m_store;
  QStringList& m_reports = m_store.reports;
  SmallFileSystem* m_fs = nullptr;

 private slots:
  void initTestCase() {
    const QString why = m_store.Start();
    if (!why.isEmpty()) QSKIP(qPrintable(why));
    m_fs = &m_store.fs();
  }

  void okOnAFullDiskShowsABox() {
    clsScriptedDialogService boxes;
    frmTerminalOptions dlg;
    dlg.Load();
    QSignalSpy apply(&dlg, &ITerminalOptionsDialog::Apply);
    // Enough text that the store's file cannot be written.
    modSettings::SaveSetting(QStringLiteral("Probe"), QStringLiteral("Big"), QString(64 * 1024, u'v'));
    m_fs->Fill();
    dlg.Window()->findChild<QLineEdit*>(QStringLiteral("txtTransmitDelayMsec"))->setText(QStringLiteral("25"));
    dlg.Window()->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Terminal Options Error - Tessaline"));
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("There was an error applying the terminal options.\r\n\r\n"
                                                           "75: modSettings: Sync - The settings could not be "
                                                           "written to ")),
             qPrintable(boxes.boxes[0].text));
    // Applied for this run all the same, and logged once.
    QCOMPARE(apply.count(), 1);
    QCOMPARE(dlg.TransmitDelayMsec(), 25);
    QCOMPARE(m_reports.size(), 1);

    // Space again: the next OK saves without a box.
    m_fs->Empty();
    modSettings::DeleteSetting(QStringLiteral("Probe"), QStringLiteral("Big"));
    dlg.Window()->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(boxes.boxes.size(), 1);
    QSettings onDisk(modSettings::FilePath(), QSettings::IniFormat);
    QCOMPARE(onDisk.value(QStringLiteral("TerminalOptions/TransmitDelayMsec")).toString(), QStringLiteral("25"));
  }

  // OK while the disk takes only a few more bytes than the store holds (a
  // file size limit): the store's write of the short changed value fails
  // whole, the user gets the box naming the file, and the file is the one
  // from before.
  void okUnderAFileSizeLimitShowsABoxAndKeepsTheFile() {
    clsScriptedDialogService boxes;
    frmTerminalOptions dlg;
    dlg.Load();
    QVERIFY(modSettings::Sync());
    QFile f(modSettings::FilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    dlg.Window()->findChild<QLineEdit*>(QStringLiteral("txtTransmitDelayMsec"))->setText(QStringLiteral("31"));
    {
      FileSizeLimit limit(before.size() + 4);
      QVERIFY(limit.ok());
      modSettings::SaveSetting(QStringLiteral("Probe"), QStringLiteral("Short"), QStringLiteral("a short value"));
      dlg.Window()->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    }
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("The settings could not be written to ") +
                                          modSettings::FilePath()),
             qPrintable(boxes.boxes[0].text));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    QCOMPARE(dlg.TransmitDelayMsec(), 31);
    // The disk takes it again: the held changes are written.
    QVERIFY(modSettings::Sync());
    QSettings onDisk(modSettings::FilePath(), QSettings::IniFormat);
    QCOMPARE(onDisk.value(QStringLiteral("TerminalOptions/TransmitDelayMsec")).toString(), QStringLiteral("31"));
  }
};

QTEST_MAIN(tst_TerminalOptionsStoreFull)
#include "tst_TerminalOptionsStoreFull.moc"
