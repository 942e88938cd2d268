// The "VexaWorkStation" settings rules on an isolated store: defaults,
// the window-state and size rules of the exit, positions off the virtual
// screen (also with monitors left of the primary) and the sticky keys.
#include "common/modSettings.h"
#include "vexastation/modVexaStationSettings.h"

#include <QTest>

namespace S = modVexaStationSettings;

namespace {
// A single monitor with its origin at 0, 0, large enough that no child's default position falls
// outside it.
const S::Screen kScreen{0, 0, 28800, 16200};
// The fallback text marks a key that was never written, so a test can tell "not stored" from any
// value the exit code stores.
QString Stored(const char* key) { return modSettings::GetSetting(S::Section, QLatin1String(key), QStringLiteral("<none>")); }
void Store(const char* key, const QString& v) { modSettings::SaveSetting(S::Section, QLatin1String(key), v); }
}  // namespace

// The tests approach the store from both ends: some put raw text under a key and check what Read
// or RestoreWindowPosition makes of it, others call the Write functions and check the raw text.
// Two of them finish with Read, so that the written form and the parsed form must agree.
class tst_modVexaStationSettings : public QObject {
  Q_OBJECT
 private slots:
  void init() { modSettings::DeleteSetting(S::Section); }

  void emptySectionGivesTheDefaults() {
    const S::Loaded l = S::Read();
    QCOMPARE(l.Width, 9750.0);
    QCOMPARE(l.Height, 10830.0);
    QCOMPARE(l.WindowState, 0);
    QCOMPARE(l.LastTab, 1);
    QCOMPARE(l.ControlVisible, true);
    QCOMPARE(l.AutoInterfaceEnable, 1);
    for (int i = 0; i < S::ChildCount; ++i) {
      QVERIFY(!l.StickLeft.at(i));
      QVERIFY(!l.StickRight.at(i));
    }
    const S::Point p = S::RestoreWindowPosition(QStringLiteral("FormLeft"), QStringLiteral("FormTop"), 0, 0, kScreen);
    QCOMPARE(p.Left, 0.0);
    QCOMPARE(p.Top, 0.0);
    // In the index order of the child windows. If ChildCount grows without a new number here, the
    // missing entry is 0 and the added child is compared with that.
    const double defaults[S::ChildCount] = {2100, 600, 900, 1200, 1500, 1800, 300};
    for (int i = 0; i < S::ChildCount; ++i) {
      const S::ChildKeys& k = S::ChildPositionKeys().at(i);
      QCOMPARE(k.Default, defaults[i]);
      const S::Point c = S::RestoreWindowPosition(k.Left, k.Top, k.Default, k.Default, kScreen);
      QCOMPARE(c.Left, defaults[i]);
      QCOMPARE(c.Top, defaults[i]);
    }
  }

  // The key's own ranges and defaults; texts that no key reads are fed to
  // every key in tst_StoredSettings.
  void storedValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("windowState");
    QTest::addColumn<int>("lastTab");
    QTest::addColumn<int>("autoEnable");
    QTest::addColumn<bool>("controlVisible");
    QTest::addColumn<double>("width");
    // Each row stores one key, but lists the expected result for five settings. The columns that
    // the key does not touch hold the defaults, so a key that leaks into another setting fails as
    // well. A stored 1, minimised, reads as 0, so the window does not open minimised.
    QTest::newRow("WindowState 1 opens normal") << "WindowState" << "1" << 0 << 1 << 1 << true << 9750.0;
    QTest::newRow("WindowState 2 opens maximised") << "WindowState" << "2" << 2 << 1 << 1 << true << 9750.0;
    QTest::newRow("WindowState 3 is out of range") << "WindowState" << "3" << 0 << 1 << 1 << true << 9750.0;
    QTest::newRow("LastTab 3") << "LastTab" << "3" << 0 << 3 << 1 << true << 9750.0;
    QTest::newRow("LastTab 4 is out of range") << "LastTab" << "4" << 0 << 1 << 1 << true << 9750.0;
    QTest::newRow("LastTab -1 is out of range") << "LastTab" << "-1" << 0 << 1 << 1 << true << 9750.0;
    // 0, 1 and 2 are all valid because the check box has a grey third state; the default for
    // anything else is 1, not 0.
    QTest::newRow("AutoInterfaceEnable 0") << "AutoInterfaceEnable" << "0" << 0 << 1 << 0 << true << 9750.0;
    QTest::newRow("AutoInterfaceEnable 2 (grey)") << "AutoInterfaceEnable" << "2" << 0 << 1 << 2 << true << 9750.0;
    QTest::newRow("AutoInterfaceEnable 3 is out of range") << "AutoInterfaceEnable" << "3" << 0 << 1 << 1 << true << 9750.0;
    QTest::newRow("ControlVisible False") << "ControlVisible" << "False" << 0 << 1 << 1 << false << 9750.0;
    QTest::newRow("ControlVisible 0") << "ControlVisible" << "0" << 0 << 1 << 1 << false << 9750.0;
    QTest::newRow("FormWidth stored") << "FormWidth" << "12000" << 0 << 1 << 1 << true << 12000.0;
    // A width that is too large, negative or tiny is replaced by the default 9750 rather than
    // clamped to a limit. The last row shows that the upper limit is still generous: 150000, more
    // than five times the width of kScreen, is accepted.
    QTest::newRow("FormWidth 1e12") << "FormWidth" << "1e12" << 0 << 1 << 1 << true << 9750.0;
    QTest::newRow("FormWidth -3000") << "FormWidth" << "-3000" << 0 << 1 << 1 << true << 9750.0;
    QTest::newRow("FormWidth 15 (a pixel)") << "FormWidth" << "15" << 0 << 1 << 1 << true << 9750.0;
    QTest::newRow("FormWidth a few screens") << "FormWidth" << "150000" << 0 << 1 << 1 << true << 150000.0;
  }
  void storedValues() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    modSettings::SaveSetting(S::Section, key, value);
    const S::Loaded l = S::Read();
    QTEST(l.WindowState, "windowState");
    QTEST(l.LastTab, "lastTab");
    QTEST(l.AutoInterfaceEnable, "autoEnable");
    QTEST(l.ControlVisible, "controlVisible");
    QTEST(l.Width, "width");
  }

  void positions_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<double>("screenLeft");
    QTest::addColumn<double>("screenTop");
    QTest::addColumn<double>("screenWidth");
    QTest::addColumn<double>("expectLeft");
    QTest::addColumn<double>("expectTop");
    QTest::newRow("on screen") << "3000" << "2000" << 0.0 << 0.0 << 28800.0 << 3000.0 << 2000.0;
    // Left and top are judged separately: -15 lies left of the screen and becomes the default 0,
    // while the good top of 2000 is kept.
    QTest::newRow("left below the screen: left alone falls back") << "-15" << "2000" << 0.0 << 0.0 << 28800.0 << 0.0 << 2000.0;
    QTest::newRow("left past width - 1200") << "27601" << "2000" << 0.0 << 0.0 << 28800.0 << 0.0 << 2000.0;
    // The limit itself is allowed: 28800 - 1200 = 27600 stays, and 27601 in the row above falls
    // back. For the top it is 16200 - 1200 = 15000, so 15001 fails.
    QTest::newRow("left at width - 1200") << "27600" << "2000" << 0.0 << 0.0 << 28800.0 << 27600.0 << 2000.0;
    QTest::newRow("top past height - 1200") << "3000" << "15001" << 0.0 << 0.0 << 28800.0 << 3000.0 << 0.0;
    QTest::newRow("negative virtual left keeps a left on that monitor")
        << "-5000" << "2000" << -28800.0 << 0.0 << 57600.0 << -5000.0 << 2000.0;
    // The right edge is left plus width, -28800 + 57600 = 28800, so 40000 is outside. A check
    // against the width alone would allow up to 57600 - 1200 = 56400 and wrongly keep it.
    QTest::newRow("negative virtual left: beyond the real right edge")
        << "40000" << "2000" << -28800.0 << 0.0 << 57600.0 << 0.0 << 2000.0;
    QTest::newRow("negative virtual top keeps a top above the primary")
        << "3000" << "-4000" << 0.0 << -16200.0 << 28800.0 << 3000.0 << -4000.0;
  }
  void positions() {
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(double, screenLeft);
    QFETCH(double, screenTop);
    QFETCH(double, screenWidth);
    Store("FormLeft", left);
    Store("FormTop", top);
    // Keeps the bottom edge at 16200 whatever the top is: a top of -16200 gives a height of 32400.
    const S::Screen s{screenLeft, screenTop, screenWidth, 16200 - screenTop};
    const S::Point p = S::RestoreWindowPosition(QStringLiteral("FormLeft"), QStringLiteral("FormTop"), 0, 0, s);
    QTEST(p.Left, "expectLeft");
    QTEST(p.Top, "expectTop");
  }

  void geometryAtExit_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("storedWidth");
    QTest::addColumn<QString>("storedHeight");
    QTest::addColumn<QString>("storedState");
    QTest::newRow("normal") << 0 << 9000.0 << 8000.0 << "450" << "9000" << "8000" << "0";
    // Even the state is left out, so a WindowState stored earlier survives an exit while
    // minimised.
    QTest::newRow("minimised writes no geometry") << 1 << 9000.0 << 8000.0 << "<none>" << "<none>" << "<none>" << "<none>";
    // Leaving the size out means that a normal size stored earlier is not overwritten by the
    // maximised one.
    QTest::newRow("maximised: position and state, not the size") << 2 << 9000.0 << 8000.0 << "450" << "<none>" << "<none>" << "2";
    // The limit is strict and applies to width and height separately, so one can be stored without
    // the other.
    QTest::newRow("3000 is not written, 3001 is") << 0 << 3000.0 << 3001.0 << "450" << "<none>" << "3001" << "0";
  }
  void geometryAtExit() {
    S::Unloading u;
    QFETCH(int, state);
    u.WindowState = state;
    QFETCH(double, width);
    QFETCH(double, height);
    u.Left = 450;
    u.Top = 300;
    u.Width = width;
    u.Height = height;
    S::WriteGeometry(u);
    QTEST(Stored("FormLeft"), "left");
    QTEST(Stored("FormWidth"), "storedWidth");
    QTEST(Stored("FormHeight"), "storedHeight");
    QTEST(Stored("WindowState"), "storedState");
  }

  void viewStateAndChildrenAreAlwaysWritten() {
    S::Unloading u;
    // Minimised is the state in which WriteGeometry stores nothing; the view state and child
    // positions must be written all the same.
    u.WindowState = S::StateMinimized;
    u.ControlVisible = false;
    u.AutoInterfaceEnable = 0;
    u.LastTab = 3;
    // Every child gets its own pair of numbers, so a mixed-up index shows. The half in the top
    // value checks that fractions are stored, with a point: child 6 gives 200.5 + 6 = 206.5.
    for (int i = 0; i < S::ChildCount; ++i) u.Children.at(i) = {100.0 + i, 200.5 + i};
    S::WriteViewState(u);
    S::WriteChildPositions(u);
    QCOMPARE(Stored("ControlVisible"), QStringLiteral("False"));
    QCOMPARE(Stored("AutoInterfaceEnable"), QStringLiteral("0"));
    QCOMPARE(Stored("LastTab"), QStringLiteral("3"));
    QCOMPARE(Stored("PyranceLeft"), QStringLiteral("100"));
    QCOMPARE(Stored("DataLoggingTop"), QStringLiteral("206.5"));
    const S::Loaded l = S::Read();
    QCOMPARE(l.ControlVisible, false);
    QCOMPARE(l.AutoInterfaceEnable, 0);
    QCOMPARE(l.LastTab, 3);
  }

  void stickyKeysRoundTrip() {
    S::Unloading u;
    // The two patterns differ from each other, so swapping the left and right keys would fail.
    // Index 5 is set only on the left and index 6 only on the right.
    u.StickLeft = {true, false, true, false, false, true, false};
    u.StickRight = {false, true, false, false, true, false, true};
    S::WriteStickyKeys(u);
    QCOMPARE(Stored("StickyWindowLeft5"), QStringLiteral("True"));
    QCOMPARE(Stored("StickyWindowRight6"), QStringLiteral("True"));
    QCOMPARE(Stored("StickyWindowRight0"), QStringLiteral("False"));
    const S::Loaded l = S::Read();
    QCOMPARE(l.StickLeft, u.StickLeft);
    QCOMPARE(l.StickRight, u.StickRight);
  }

  void stickyKeysAsNumbers() {
    Store("StickyWindowLeft0", QStringLiteral("1"));
    Store("StickyWindowLeft1", QStringLiteral("0"));
    // Text that is neither a number nor True or False falls back to the default, which is not
    // sticky.
    Store("StickyWindowRight2", QStringLiteral("yes"));
    const S::Loaded l = S::Read();
    QVERIFY(l.StickLeft.at(0));
    QVERIFY(!l.StickLeft.at(1));
    QVERIFY(!l.StickRight.at(2));
  }
};

// The guiless main creates no GUI application, so this test runs without a display; it needs only
// the settings store.
QTEST_GUILESS_MAIN(tst_modVexaStationSettings)
#include "tst_modVexaStationSettings.moc"
