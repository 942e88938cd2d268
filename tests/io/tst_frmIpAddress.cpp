// The unit IP prompt: the address remembered per settings section, OK,
// Cancel, Esc, Enter and the close box.
#include "common/modSettings.h"
#include "io/frmIpAddress.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
QString Stored(const QString& section) { return modSettings::GetSetting(section, "IpAddress", "<none>"); }
}  // namespace

// The prompt reads the address of its settings section each time it is shown, and writes it back
// only when accepted. The tests therefore set the section first, then show the window, and
// afterwards compare WindowCanceled with what is stored.
class tst_frmIpAddress : public QObject {
  Q_OBJECT

  static void Show(frmIpAddress& dlg) {
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
  }
  static QPushButton* Button(frmIpAddress& dlg, const char* name) { return dlg.findChild<QPushButton*>(name); }

 private slots:
  // Stored addresses outlive a window, so every section used here is cleared before each test.
  void init() {
    for (const char* s : {"IpAddress", "PyranceSystemControllerDownload", "Other"}) modSettings::DeleteSetting(s);
  }

  void window() {
    frmIpAddress dlg;
    QCOMPARE(dlg.windowTitle(), QString("Enter the Unit's IP Address - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(dlg.WinRegistrySection(), QString("IpAddress"));
    QVERIFY(!dlg.WindowCanceled());
    // At 15 twips to the pixel, 6735 / 15 = 449 and 1575 / 15 = 105.
    QCOMPARE(dlg.size(), QSize(449, 105));  // 6735 x 1575 twips
  }

  void okRemembersThePerSectionAddress() {
    modSettings::SaveSetting("Other", "IpAddress", "10.1.1.1");
    {
      frmIpAddress dlg;
      dlg.setWinRegistrySection("PyranceSystemControllerDownload");
      Show(dlg);
      QCOMPARE(dlg.IpAddress(), QString());  // first use of the section
      QTest::keyClicks(dlg.IpAddressBox(), "192.168.0.20");
      Button(dlg, "cmdOK")->click();
      QVERIFY(!dlg.isVisible());
      QVERIFY(!dlg.WindowCanceled());
      QCOMPARE(dlg.IpAddress(), QString("192.168.0.20"));
      QCOMPARE(Stored("PyranceSystemControllerDownload"), QString("192.168.0.20"));
      // Another section offers its own value at the next showing.
      dlg.setWinRegistrySection("Other");
      // The same window is used again. Showing it must replace the address just entered with the
      // one stored for the new section.
      Show(dlg);
      QCOMPARE(dlg.IpAddress(), QString("10.1.1.1"));
      Button(dlg, "cmdCancel")->click();
    }
    frmIpAddress again;  // after a restart
    again.setWinRegistrySection("PyranceSystemControllerDownload");
    Show(again);
    QCOMPARE(again.IpAddress(), QString("192.168.0.20"));
    // The default section stays untouched when another one was set.
    QCOMPARE(Stored("IpAddress"), QString("<none>"));
  }

  void cancelSavesNothing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
  }
  void cancelSavesNothing() {
    QFETCH(int, how);
    modSettings::SaveSetting("IpAddress", "IpAddress", "unit-a");
    frmIpAddress dlg;
    Show(dlg);
    QCOMPARE(dlg.IpAddress(), QString("unit-a"));
    dlg.IpAddressBox()->setText("unit-b");
    if (how == 0) Button(dlg, "cmdCancel")->click();
    // Sent to the edit box, where the focus would be, so the key has to get from there to the
    // window.
    if (how == 1) QTest::keyClick(dlg.IpAddressBox(), Qt::Key_Escape);
    if (how == 2) dlg.close();
    QVERIFY(!dlg.isVisible());
    QVERIFY(dlg.WindowCanceled());
    QCOMPARE(Stored("IpAddress"), QString("unit-a"));
    Show(dlg);  // the saved address is offered again
    // Showing the window again also clears the canceled mark; otherwise a later OK would still
    // look like a cancel.
    QVERIFY(!dlg.WindowCanceled());
    QCOMPARE(dlg.IpAddress(), QString("unit-a"));
  }

  void enterWithAnEmptyBoxSavesTheEmptyText() {
    modSettings::SaveSetting("IpAddress", "IpAddress", "unit-a");
    frmIpAddress dlg;
    Show(dlg);
    dlg.IpAddressBox()->clear();
    // Enter in the box acts as OK. An empty text is a valid entry and replaces "unit-a" instead of
    // leaving the old address in place.
    QTest::keyClick(dlg.IpAddressBox(), Qt::Key_Return);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.WindowCanceled());
    QCOMPARE(Stored("IpAddress"), QString(""));
  }

  void textIsNotChecked() {
    frmIpAddress dlg;
    Show(dlg);
    dlg.IpAddressBox()->setText("  not an address at all ");
    Button(dlg, "cmdOK")->click();
    // Even the blanks at both ends are kept, so whoever uses the address must be ready for any
    // text.
    QCOMPARE(Stored("IpAddress"), QString("  not an address at all "));
  }

  void ctrlASelectsAll() {
    frmIpAddress dlg;
    Show(dlg);
    dlg.IpAddressBox()->setText("10.0.0.7");
    dlg.IpAddressBox()->deselect();
    QTest::keyClick(dlg.IpAddressBox(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(dlg.IpAddressBox()->selectedText(), QString("10.0.0.7"));
    QCOMPARE(dlg.IpAddress(), QString("10.0.0.7"));
  }
};

QTEST_MAIN(tst_frmIpAddress)
#include "tst_frmIpAddress.moc"
