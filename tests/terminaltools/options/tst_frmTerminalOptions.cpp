// The terminal options dialog offscreen: its buttons, the enable rules,
// the lets the View menu uses, and the boxes of a failed check.
#include "common/frmColorChooser.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "framectl/Panelry.h"
#include "terminaltools/options/clsTerminalOptionsWindow.h"
#include "terminaltools/options/frmTerminalOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

namespace {
// Drives the options dialog through its own widgets and reads back what follows: control states,
// the number of Apply signals, the stored settings section and the message boxes shown. A Fixture
// builds and loads the dialog, so a test that wants stored values saves them before it makes one.
// Loading raises Apply once by itself, which later counts either include or clear away. The
// settings section outlives a dialog, so init deletes it before a test runs.
const QString Section = QStringLiteral("TerminalOptions");

// Members are built top to bottom: the box service stands before the dialog is made, and the spy
// needs a finished dialog to connect to. Reordering them breaks this; they are destroyed in
// reverse.
struct Fixture {
  clsScriptedDialogService boxes;
  mutable frmTerminalOptions dlg;
  // Connected before the constructor body calls Load, so the signal raised while loading is
  // counted and a fresh fixture starts at 1.
  QSignalSpy apply{&dlg, &ITerminalOptionsDialog::Apply};
  Fixture() { dlg.Load(); }
  // Matches both type and object name. A wrong name or type ends the whole test program through
  // qFatal, so callers use the result without a null check.
  template <class T>
  T* get(const char* name) const {
    T* w = dlg.Window()->findChild<T*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
  }
  QCheckBox* chk(const char* n) const { return get<QCheckBox>(n); }
  QLineEdit* txt(const char* n) const { return get<QLineEdit>(n); }
  QPushButton* cmd(const char* n) const { return get<QPushButton>(n); }
  QRadioButton* opt(const char* group, int i) const {
    // Group optHistoryCharPrintMode and index 1 give the name optHistoryCharPrintMode1. The
    // Latin-1 bytes are a temporary that lives until the full expression ends, so the pointer
    // stays valid through the lookup.
    return get<QRadioButton>(QStringLiteral("%1%2").arg(QString::fromLatin1(group)).arg(i).toLatin1().constData());
  }
  void show() {
    dlg.Window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.Window()));
  }
  // Every control's state, to compare before and after.
  QStringList snapshot() const {
    QStringList s;
    for (QCheckBox* c : dlg.Window()->findChildren<QCheckBox*>()) s << c->objectName() + "=" + QString::number(c->isChecked());
    for (QRadioButton* r : dlg.Window()->findChildren<QRadioButton*>())
      s << r->objectName() + "=" + QString::number(r->isChecked());
    // Text fields are named one by one: a search by type would also return the inner line edit of
    // an editable combo box. A new field must be added here by hand.
    for (QLineEdit* t : {txt("txtTransmitDelayMsec"), txt("txtTransmitDelayBytes"), txt("txtVexaProtocolTimeout")})
      s << t->objectName() + "=" + t->text();
    s << get<QComboBox>("cboAsciiPrintLineFeed")->currentText() << get<QComboBox>("cmbFontSize")->currentText();
    s << QString::number(get<frmColorChooser>("frmFontColor")->Color())
      << QString::number(get<frmColorChooser>("frmBackgroundColor")->Color());
    return s;
  }
};
}  // namespace

class tst_frmTerminalOptions : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test function and each data row, so a dialog starts from its defaults unless
  // the test stores something first.
  void init() { modSettings::DeleteSetting(Section); }

  void loadShowsDefaultsAndAppliesOnce() {
    Fixture f;
    QCOMPARE(f.apply.count(), 1);
    QVERIFY(f.chk("chkDisableCharPrintModes")->isChecked());
    QVERIFY(!f.get<Panelry>("fraTerminalCharPrintMode")->Enabled());
    QVERIFY(!f.opt("optHistoryCharPrintMode", 1)->isEnabled());
    QCOMPARE(f.get<QComboBox>("cboAsciiPrintLineFeed")->currentText(), QStringLiteral("0A"));
    QCOMPARE(f.get<QComboBox>("cboAsciiPrintLineFeed")->count(), 15);
    QCOMPARE(f.get<QComboBox>("cmbFontSize")->count(), 9);
    QCOMPARE(f.get<QComboBox>("cmbFontSize")->currentText(), QStringLiteral("8"));
    QCOMPARE(f.txt("txtVexaProtocolTimeout")->text(), QStringLiteral("5"));
    QVERIFY(!f.cmd("cmdApply")->isEnabled());
    QVERIFY(!f.cmd("cmdResetTimerTick")->isEnabled());
    QCOMPARE(f.dlg.FontColor(), 0x0000FFFFu);
    QCOMPARE(f.dlg.Window()->windowTitle(), QStringLiteral("Options - Tessaline - Norvane Devices, Inc."));
    QCOMPARE(f.get<QTabBar>("tabOptions")->count(), 3);
  }

  void cancelAndCloseBoxRestoreEverything_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
  }
  void cancelAndCloseBoxRestoreEverything() {
    QFETCH(bool, closeBox);
    Fixture f;
    f.show();
    const QStringList before = f.snapshot();
    f.apply.clear();
    for (QCheckBox* c : f.dlg.Window()->findChildren<QCheckBox*>()) c->toggle();
    f.opt("optTerminalCharPrintMode", 2)->setChecked(true);
    f.txt("txtTransmitDelayMsec")->setText("77");
    // Not a number, so a cancel that ran the checks would show a box; the last line expects none.
    f.txt("txtVexaProtocolTimeout")->setText("junk");
    f.get<QComboBox>("cmbFontSize")->setCurrentIndex(8);
    f.get<QComboBox>("cboAsciiPrintLineFeed")->setCurrentIndex(14);
    f.get<frmColorChooser>("frmFontColor")->setColor(0);
    // Without this, edits that had no effect would let the comparison after the cancel pass for
    // nothing.
    QVERIFY(f.snapshot() != before);
    if (closeBox)
      f.dlg.Window()->close();
    else
      f.cmd("cmdCancel")->click();
    QVERIFY(!f.dlg.Window()->isVisible());
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(f.apply.count(), 0);
    // Neither loading nor cancelling writes a setting: init emptied the section and it is still
    // empty.
    QVERIFY(modSettings::Keys(Section).isEmpty());
    QVERIFY(f.boxes.boxes.isEmpty());
  }

  void okHidesOnlyOnSuccess() {
    Fixture f;
    f.show();
    f.txt("txtTransmitDelayBytes")->setText("0");
    f.cmd("cmdOK")->click();
    QVERIFY(f.dlg.Window()->isVisible());
    QCOMPARE(f.boxes.boxes.size(), 1);
    QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Invalid Transmit Delay Number Of Bytes Option - Tessaline"));
    // Tabs count from 0. The refused field sits on the second tab, which has to come forward
    // before the field can take the focus.
    QCOMPARE(f.dlg.OptionsWindow()->SelectedTab(), 1);
    QCOMPARE(QApplication::focusWidget(), f.txt("txtTransmitDelayBytes"));
    QCOMPARE(f.txt("txtTransmitDelayBytes")->selectedText(), QStringLiteral("0"));
    QCOMPARE(f.apply.count(), 1);
    f.txt("txtTransmitDelayBytes")->setText("16");
    f.cmd("cmdOK")->click();
    QVERIFY(!f.dlg.Window()->isVisible());
    // One signal from loading and one from the accepted OK; the refused OK added none.
    QCOMPARE(f.apply.count(), 2);
    QCOMPARE(f.dlg.TransmitDelayBytes(), 16);
  }

  void failuresFocusTheirControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::newRow("line feed") << "cboAsciiPrintLineFeed" << "0x1" << 0 << "cboAsciiPrintLineFeed";
    QTest::newRow("delay") << "txtTransmitDelayMsec" << "x" << 1 << "txtTransmitDelayMsec";
    QTest::newRow("timeout") << "txtVexaProtocolTimeout" << "11" << 1 << "txtVexaProtocolTimeout";
    QTest::newRow("startup") << "chkStartupWindowTerminal" << "0" << 2 << "chkStartupWindowTerminal";
  }
  void failuresFocusTheirControl() {
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(int, tab);
    QFETCH(QString, focus);
    Fixture f;
    f.show();
    QWidget* w = f.dlg.Window()->findChild<QWidget*>(control);
    // Just one of the three casts fits the control, and it decides how the value goes in: 0
    // unticks a check box, the other two take it as text.
    if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(value == "1");
    if (auto* t = qobject_cast<QLineEdit*>(w)) t->setText(value);
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(value);
    f.cmd("cmdApply")->click();
    QCOMPARE(f.boxes.boxes.size(), 1);
    QCOMPARE(f.dlg.OptionsWindow()->SelectedTab(), tab);
    QWidget* focused = QApplication::focusWidget();
    QWidget* want = f.dlg.Window()->findChild<QWidget*>(focus);
    // Focus may rest on the control or on a direct child, such as the line edit inside an editable
    // combo box, so both are accepted.
    QVERIFY(focused == want || (focused && focused->parentWidget() == want));
    QCOMPARE(f.apply.count(), 1);
  }

  void applyButtonFollowsChanges() {
    Fixture f;
    f.show();
    QPushButton* apply = f.cmd("cmdApply");
    QWidget* changes[] = {f.chk("chkPrintDateStamp"), f.txt("txtTransmitDelayMsec"),
                          f.get<QComboBox>("cmbFontSize"), f.chk("chkStartupWindowVexaScope")};
    for (QWidget* w : changes) {
      if (auto* c = qobject_cast<QCheckBox*>(w)) c->toggle();
      // Applying rewrites the text as a plain number: 002 comes back as 2 below.
      if (auto* t = qobject_cast<QLineEdit*>(w)) t->setText("002");
      if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(c->currentIndex() + 1);
      QVERIFY2(apply->isEnabled(), qPrintable(w->objectName()));
      apply->click();
      QVERIFY2(!apply->isEnabled(), qPrintable(w->objectName()));
      QCOMPARE(f.boxes.boxes.size(), 0);
    }
    QCOMPARE(f.txt("txtTransmitDelayMsec")->text(), QStringLiteral("2"));
    // One from loading plus one for each of the four changes.
    QCOMPARE(f.apply.count(), 5);
    // The reset button raises its event and leaves Apply alone.
    QSignalSpy reset(&f.dlg, &ITerminalOptionsDialog::ResetTimerTick);
    f.chk("chkPrintTimerTick")->setChecked(true);
    QVERIFY(f.cmd("cmdResetTimerTick")->isEnabled());
    apply->click();
    f.cmd("cmdResetTimerTick")->click();
    QCOMPARE(reset.count(), 1);
    QVERIFY(!apply->isEnabled());
  }

  void disableBoxDisablesModes() {
    modSettings::SaveSetting(Section, "DisableCharPrintMode", "0");
    modSettings::SaveSetting(Section, "TerminalCharPrintMode", "1");
    Fixture f;
    QVERIFY(f.get<Panelry>("fraTerminalCharPrintMode")->Enabled());
    QCOMPARE(f.dlg.TerminalCharacterPrintMode(), 1);
    f.chk("chkDisableCharPrintModes")->setChecked(true);
    QVERIFY(!f.get<Panelry>("fraTerminalCharPrintMode")->Enabled());
    QVERIFY(!f.get<Panelry>("fraHistoryCharPrintMode")->Enabled());
    for (int i = 0; i < 3; ++i) QVERIFY(!f.opt("optTerminalCharPrintMode", i)->isEnabled());
    f.cmd("cmdApply")->click();
    // The disable box makes the mode read as 0, but the chosen 1 is kept: unticking the box and
    // applying again brings it back.
    QCOMPARE(f.dlg.TerminalCharacterPrintMode(), 0);
    QVERIFY(!f.dlg.AsciiPrintModesEnabled());
    f.chk("chkDisableCharPrintModes")->setChecked(false);
    QVERIFY(f.opt("optTerminalCharPrintMode", 2)->isEnabled());
    f.cmd("cmdApply")->click();
    QCOMPARE(f.dlg.TerminalCharacterPrintMode(), 1);
  }

  void letsWhileHidden_data() {
    QTest::addColumn<int>("which");  // 0 font size, 1 terminal mode, 2 history mode
    QTest::newRow("font size") << 0;
    QTest::newRow("terminal mode") << 1;
    QTest::newRow("history mode") << 2;
  }
  void letsWhileHidden() {
    QFETCH(int, which);
    // The disable box starts ticked by default and would make the print modes read as 0, so the
    // mode rows need it off.
    modSettings::SaveSetting(Section, "DisableCharPrintMode", "0");
    Fixture f;
    f.apply.clear();
    if (which == 0) f.dlg.setTerminalFontSize(12);
    if (which == 1) f.dlg.setTerminalCharacterPrintMode(2);
    if (which == 2) f.dlg.setHistoryCharacterPrintMode(1);
    QCOMPARE(f.apply.count(), 1);
    // One let stores the whole set of 28 keys, not just its own; beforehand the section held the
    // single key saved above.
    QCOMPARE(modSettings::Keys(Section).size(), 28);
    QVERIFY(!f.cmd("cmdApply")->isEnabled());
    if (which == 0) {
      QCOMPARE(f.dlg.TerminalFontSize(), 12);
      QCOMPARE(modSettings::GetSetting(Section, "FontSize"), QStringLiteral("12"));
    }
    if (which == 1) QCOMPARE(f.dlg.TerminalCharacterPrintMode(), 2);
    if (which == 2) QCOMPARE(modSettings::GetSetting(Section, "HistoryCharPrintMode"), QStringLiteral("1"));
  }

  void pickedLineFeedItem() {
    Fixture f;
    f.get<QComboBox>("cboAsciiPrintLineFeed")->setCurrentIndex(14);
    f.cmd("cmdApply")->click();
    // Item 14, the last of 15, is stored as hex text without a prefix: 9F is 9 x 16 + 15 = 159.
    QCOMPARE(f.dlg.AsciiPrintLineFeedByte(), quint8(159));
    QCOMPARE(modSettings::GetSetting(Section, "PrintLineFeedByte"), QStringLiteral("9F"));
    // Unticking the box disables the combo box.
    f.chk("chkAsciiPrintLineFeed")->setChecked(false);
    QVERIFY(!f.get<QComboBox>("cboAsciiPrintLineFeed")->isEnabled());
  }

  void colorsTabSelected() {
    Fixture f;
    f.dlg.SelectColorsAndSizesTab();
    QCOMPARE(f.get<QTabBar>("tabOptions")->currentIndex(), 2);
    // The window is not shown here, so isVisible would be false for both pages; isVisibleTo tells
    // what showing the window would reveal.
    QVERIFY(!f.get<QWidget>("picTab0")->isVisibleTo(f.dlg.Window()));
    QVERIFY(f.get<QWidget>("picTab2")->isVisibleTo(f.dlg.Window()));
    f.get<QTabBar>("tabOptions")->setCurrentIndex(1);
    QVERIFY(f.get<QWidget>("picTab1")->isVisibleTo(f.dlg.Window()));
    QVERIFY(!f.get<QWidget>("picTab2")->isVisibleTo(f.dlg.Window()));
  }

  void screenshotOfEachTab() {
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    // Pictures are made on request: without the variable the test counts as skipped, not failed.
    if (out.isEmpty()) QSKIP("TESSALINE_TEST_OUTPUT not set");
    const QString folder = QDir(out).filePath("terminaloptions");
    QDir().mkpath(folder);
    Fixture f;
    f.show();
    for (int i = 0; i < 3; ++i) {
      f.dlg.OptionsWindow()->SelectTab(i);
      QCoreApplication::processEvents();
      const QImage img = f.dlg.Window()->grab().toImage();
      QVERIFY(!img.isNull());
      QVERIFY(img.save(QDir(folder).filePath(QStringLiteral("terminal_options_tab%1.png").arg(i))));
    }
  }
};

QTEST_MAIN(tst_frmTerminalOptions)
#include "tst_frmTerminalOptions.moc"
