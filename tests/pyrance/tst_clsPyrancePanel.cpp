// The Pyrance panel's shell without a window: settings, tabs and pages, the
// number of pulse states, the put path with its "Has Control" flash, the
// colour-timer reset, the auto-repeat, the RF on-time countdown and the
// porting rules, all on the test clock.
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "pyrance/clsPyrancePanel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace modPyranceColors;

// One SendVexaPutCommand as it arrived. The signal hands its value over by reference, so a copy is
// kept here; atMs is the test clock in whole milliseconds.
struct Put {
  int index;
  QVariant value;
  bool save;
  int64_t atMs;
};

// A loaded panel on the test clock that records its puts.
struct Fixture {
  // Members are built in this order and destroyed in reverse, so the clock is there before the
  // panel and its timers and outlives them.
  clsTestClock clock;
  clsPyrancePanel panel;
  std::vector<Put> puts;

  // The recorder is connected before Form_Load runs, so a put sent while loading would be caught
  // too. loadSettings relies on this when it checks that puts is empty.
  explicit Fixture(bool load = true) {
    QObject::connect(&panel, &clsPyrancePanel::SendVexaPutCommand, &panel,
                     [this](int index, QVariant& value, bool save) {
                       puts.push_back({index, value, save, clock.MonotonicNs() / 1000000});
                     });
    if (load) panel.Form_Load();
  }
  clsPyranceControls& r() { return panel.Controls(); }
  int id(const QString& array, int index = -1) { return panel.Id(array, index); }
  const PyranceControl& c(const QString& array, int index = -1) { return panel.Control(array, index); }
  // Sets only the fill colour. The panel takes the state from it: lamp 1 green means control is
  // held, lamp 0 cyan means RF is on.
  void setLamp(int i, uint32_t fill) { r().SetFillColor(id("shpStatus", i), fill); }
  // The defaults, index 7 and value 42, are what flash() expects to find again in the recorded
  // puts.
  void put(int index = 7) {
    QVariant v(int(42));
    panel.SendPutCommand(index, v, true);
  }
  // Takes an absolute time, not a span: with the clock at 1000, advanceTo(2999) advances by 1999
  // ms. Calls within a test must therefore go upwards, as an earlier time would give a negative
  // step.
  void advanceTo(int64_t ms) { clock.Advance(ms - clock.MonotonicNs() / 1000000); }
};

void ClearSettings() { modSettings::DeleteSetting(clsPyrancePanel::SettingsSection); }

}  // namespace

// Qt Test runs the private slots as tests and feeds each row of a function's _data partner to it
// in turn. The tests build their own Fixture, so no timer or clock reading carries over.
class tst_clsPyrancePanel : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test row. Settings outlive a Fixture, so without this a value saved by one
  // row would change what the next panel loads.
  void init() { ClearSettings(); }

  // ------------------------------------------------------------- settings

  void loadSettings_data() {
    QTest::addColumn<QStringList>("stored");  // key=value pairs
    QTest::addColumn<bool>("multiPulsing");
    QTest::addColumn<bool>("multiFrequency");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("states");

    // Defaults for missing keys: both multi-state flags on, the first tab, and position 0 of the
    // number-of-states combo.
    QTest::newRow("no settings") << QStringList() << true << true << 0 << 0;
    QTest::newRow("stored values")
        << QStringList{"MultiStatePulsing=False", "MultiStateFrequency=False", "FeatureTab=1", "NumberOfPulseStates=2"}
        << false << false << 1 << 2;
    // The flag text is read without regard to case, and the missing NumberOfPulseStates still
    // gives position 0.
    QTest::newRow("flags in other case")
        << QStringList{"MultiStatePulsing=true", "MultiStateFrequency=FALSE", "FeatureTab=2"} << true << false << 2
        << 0;
    // Unreadable is not the same as missing. A flag that is neither true nor false becomes false
    // although its default is true, and an unreadable position selects nothing (-1) instead of 0.
    // The tab falls back to 0 either way.
    QTest::newRow("unreadable values")
        << QStringList{"MultiStatePulsing=maybe", "MultiStateFrequency=", "FeatureTab=abc", "NumberOfPulseStates=x"}
        << false << false << 0 << -1;
    // The combo has positions 0 to 2, so a stored 3 is one past the end and leaves nothing
    // selected, while a tab out of range goes back to tab 0.
    QTest::newRow("tab out of range, position out of range")
        << QStringList{"FeatureTab=9", "NumberOfPulseStates=3"} << true << true << 0 << -1;
    // Tab 4 exists but is disabled during loading, so the stored choice is dropped in favour of
    // tab 0.
    QTest::newRow("tab disabled at load") << QStringList{"FeatureTab=4"} << true << true << 0 << 0;
    QTest::newRow("nothing selected saved") << QStringList{"NumberOfPulseStates=-1"} << true << true << 0 << -1;
  }

  void loadSettings() {
    QFETCH(QStringList, stored);
    QFETCH(bool, multiPulsing);
    QFETCH(bool, multiFrequency);
    QFETCH(int, tab);
    QFETCH(int, states);
    for (const QString& kv : stored)
      modSettings::SaveSetting(clsPyrancePanel::SettingsSection, kv.section('=', 0, 0), kv.section('=', 1));
    // Form_Load reads the settings inside this constructor, so the pairs must be stored before it.
    // The split above is at the first equals sign only, and "MultiStateFrequency=" stores an empty
    // text rather than no key.
    Fixture f;
    QCOMPARE(f.panel.boolMultiStatePulsing, multiPulsing);
    QCOMPARE(f.panel.boolMultiStateFrequency, multiFrequency);
    QCOMPARE(f.panel.CurrentTab(), tab);
    QCOMPARE(f.c("cboNumberOfStates").listIndex, states);
    // Only the current tab's page shows.
    for (int page = 0; page < 8; ++page) {
      // Eight pages share six tabs: page 6 is the multi-state twin of page 2, and page 7 that of
      // page 1. The flag then decides which twin shows. With tab 2 and multiPulsing set, page 6
      // shows and page 2 stays hidden.
      const int pageTab = page == 6 ? 2 : page == 7 ? 1 : page;
      bool shown = pageTab == tab;
      if (page == 2) shown = shown && !multiPulsing;
      if (page == 6) shown = shown && multiPulsing;
      if (page == 1) shown = shown && !multiFrequency;
      if (page == 7) shown = shown && multiFrequency;
      QVERIFY2(f.panel.PageVisible(page) == shown, qPrintable(QString::number(page)));
    }
    // Tabs 3 to 5 wait for the binding.
    QVERIFY(f.panel.TabEnabled(0) && f.panel.TabEnabled(1) && f.panel.TabEnabled(2));
    QVERIFY(!f.panel.TabEnabled(3) && !f.panel.TabEnabled(4) && !f.panel.TabEnabled(5));
    // The combos of step 9 sit at position 0 and nothing was sent.
    for (int i : {64, 65, 66, 67, 86, 87, 92, 95, 105, 106, 107, 108}) QCOMPARE(f.c("cboControl", i).listIndex, 0);
    QVERIFY(f.puts.empty());
    QVERIFY(f.panel.boolControlEventsEnabled);
    // One colour timer more than there are text and combo boxes, all off.
    int entries = 0;
    // IsEntry() is a bool added as 0 or 1, so the sum counts the text and combo boxes among the
    // controls.
    for (int id = 0; id < f.r().Count(); ++id) entries += f.r().At(id).IsEntry();
    QCOMPARE(f.panel.ColorTimerCount(), entries + 1);
    for (int i = 0; i < f.panel.ColorTimerCount(); ++i) {
      QVERIFY(!f.panel.tmrControlColorChange(i)->Enabled());
      QCOMPARE(f.panel.ColorTimerTag(i), QStringLiteral("-1"));
    }
    // Counts on the clock itself, so it also covers the tmrTimer array, which the loop above does
    // not look at.
    QCOMPARE(f.clock.RunningTimers(), 0);
  }

  void settingsRoundTrip_data() {
    QTest::addColumn<bool>("multiPulsing");
    QTest::addColumn<bool>("multiFrequency");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("states");
    QTest::newRow("single-state pages, tab 2, 4 states") << false << false << 2 << 2;
    QTest::newRow("multi-state pages, tab 1, 3 states") << true << true << 1 << 1;
    QTest::newRow("mixed, tab 0, 2 states") << true << false << 0 << 0;
  }

  // Saves through one panel and loads through another. The stored texts are checked in between, so
  // a matching mistake in writing and reading cannot cancel out.
  void settingsRoundTrip() {
    QFETCH(bool, multiPulsing);
    QFETCH(bool, multiFrequency);
    QFETCH(int, tab);
    QFETCH(int, states);
    {
      // The inner scope destroys the first panel before the second is built, leaving the settings
      // as the only way for values to pass between them.
      Fixture f;
      // What the binding would leave.
      f.panel.boolMultiStatePulsing = multiPulsing;
      f.panel.boolMultiStateFrequency = multiFrequency;
      QVERIFY(f.panel.SetCurrentTab(tab));
      QVERIFY(f.r().SetListIndex(f.id("cboNumberOfStates"), states));
      f.panel.Form_Unload();
    }
    const QString s = clsPyrancePanel::SettingsSection;
    QCOMPARE(modSettings::GetSetting(s, "MultiStatePulsing"), multiPulsing ? "True" : "False");
    QCOMPARE(modSettings::GetSetting(s, "MultiStateFrequency"), multiFrequency ? "True" : "False");
    QCOMPARE(modSettings::GetSetting(s, "FeatureTab"), QString::number(tab));
    QCOMPARE(modSettings::GetSetting(s, "NumberOfPulseStates"), QString::number(states));
    Fixture g;
    QCOMPARE(g.panel.boolMultiStatePulsing, multiPulsing);
    QCOMPARE(g.panel.boolMultiStateFrequency, multiFrequency);
    QCOMPARE(g.panel.CurrentTab(), tab);
    QCOMPARE(g.c("cboNumberOfStates").listIndex, states);
  }

  // The stored 7 has no matching combo item, so loading selects nothing. Unloading must then write
  // -1 over the 7 and not leave the old text in place.
  void unloadWithNothingSelectedSavesMinusOne() {
    modSettings::SaveSetting(clsPyrancePanel::SettingsSection, "NumberOfPulseStates", "7");
    Fixture f;
    f.panel.Form_Unload();
    QCOMPARE(modSettings::GetSetting(clsPyrancePanel::SettingsSection, "NumberOfPulseStates"), QStringLiteral("-1"));
  }

  // ------------------------------------------------------------- tabs

  void tabSwitch_data() {
    QTest::addColumn<bool>("multiPulsing");
    QTest::addColumn<bool>("multiFrequency");
    QTest::addColumn<QList<int>>("tabs");   // selected in turn
    QTest::addColumn<QList<int>>("shown");  // pages shown at the end
    QTest::newRow("Pulsing and CW (multi) to Power") << true << true << QList<int>{2, 0} << QList<int>{0};
    QTest::newRow("Pulsing and CW (single) to Power") << false << true << QList<int>{2, 0} << QList<int>{0};
    // Tab 2 is selected twice so that its page is shown, hidden and shown again, which proves that
    // hiding it is not final.
    QTest::newRow("Power to Pulsing and CW, multi") << true << true << QList<int>{2, 0, 2} << QList<int>{6};
    QTest::newRow("Power to Pulsing and CW, single") << false << true << QList<int>{2, 0, 2} << QList<int>{2};
    QTest::newRow("Frequency Tuning multi to Pulsing single") << false << true << QList<int>{1, 2} << QList<int>{2};
    QTest::newRow("Frequency Tuning single") << true << false << QList<int>{2, 1} << QList<int>{1};
    QTest::newRow("Frequency Tuning multi") << true << true << QList<int>{1} << QList<int>{7};
  }

  void tabSwitch() {
    QFETCH(bool, multiPulsing);
    QFETCH(bool, multiFrequency);
    QFETCH(QList<int>, tabs);
    QFETCH(QList<int>, shown);
    Fixture f;
    // The flags change after Form_Load has already chosen a page. The panel must look at them at
    // the moment of the switch, not keep what it loaded.
    f.panel.boolMultiStatePulsing = multiPulsing;
    f.panel.boolMultiStateFrequency = multiFrequency;
    for (int t : tabs) QVERIFY(f.panel.SetCurrentTab(t));
    // Looks at the whole set of pages, so a page left visible from an earlier tab fails the row as
    // surely as a missing one.
    for (int page = 0; page < 8; ++page) QCOMPARE(f.panel.PageVisible(page), shown.contains(page));
  }

  // Refusal covers a disabled tab (3) and a number with no tab behind it (6, which is only a
  // page). Both return false, keep tab 0 and emit no CurrentTabChanged. Once enabled, tab 3 can be
  // selected like the others.
  void disabledTabCannotBeSelected() {
    Fixture f;
    QSignalSpy changed(&f.panel, &clsPyrancePanel::CurrentTabChanged);
    QVERIFY(!f.panel.SetCurrentTab(3));
    QVERIFY(!f.panel.SetCurrentTab(6));
    QCOMPARE(f.panel.CurrentTab(), 0);
    QCOMPARE(changed.count(), 0);
    f.panel.SetTabEnabled(3, true);
    QVERIFY(f.panel.SetCurrentTab(3));
    QVERIFY(f.panel.PageVisible(3) && !f.panel.PageVisible(0));
  }

  // ------------------------------------------------------------- number of states

  void numberOfStates_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("bound");  // of the boxes 42, 43, 45, 46
    QTest::addColumn<QList<bool>>("heads"); // lblControlState(0) to (3)
    QTest::addColumn<QList<int>>("enabled");
    // Position p stands for p + 2 states, so p + 2 heads are enabled. The third state brings in
    // boxes 42 and 45, the fourth adds 43 and 46; with two states none of these boxes is enabled.
    QTest::newRow("2 States, all bound") << 0 << QList<int>{42, 43, 45, 46} << QList<bool>{true, true, false, false}
                                         << QList<int>{};
    QTest::newRow("3 States, all bound") << 1 << QList<int>{42, 43, 45, 46} << QList<bool>{true, true, true, false}
                                         << QList<int>{42, 45};
    QTest::newRow("4 States, all bound") << 2 << QList<int>{42, 43, 45, 46} << QList<bool>{true, true, true, true}
                                         << QList<int>{42, 43, 45, 46};
    // A box needs both its state in use and a binding. Box 45 belongs to the third state, but its
    // tag of -1 keeps it disabled.
    QTest::newRow("3 States, 45 unbound") << 1 << QList<int>{42, 43, 46} << QList<bool>{true, true, true, false}
                                          << QList<int>{42};
    QTest::newRow("4 States, none bound") << 2 << QList<int>{} << QList<bool>{true, true, true, true} << QList<int>{};
  }

  void numberOfStates() {
    QFETCH(int, position);
    QFETCH(QList<int>, bound);
    QFETCH(QList<bool>, heads);
    QFETCH(QList<int>, enabled);
    Fixture f;
    for (int i : {42, 43, 45, 46}) {
      // A tag of -1 marks a box as unbound. Bound boxes get some other number, 142 for box 42,
      // whose exact value does not matter here.
      f.r().SetTag(f.id("txtControl", i), bound.contains(i) ? QString::number(i + 100) : QStringLiteral("-1"));
      // The opposite of what the handler must leave.
      f.r().SetEnabled(f.id("txtControl", i), !enabled.contains(i));
    }
    // Loading without settings already left position 0, so the "2 States" row selects the position
    // that is current. It works only because the handler runs on an unchanged position too.
    QVERIFY(f.r().SetListIndex(f.id("cboNumberOfStates"), position));
    for (int n = 0; n < 4; ++n) QCOMPARE(f.c("lblControlState", n).enabled, heads[n]);
    for (int i : {42, 43, 45, 46}) QVERIFY2(f.c("txtControl", i).enabled == enabled.contains(i), qPrintable(QString::number(i)));
    // The boxes left to the binding are untouched, and nothing is sent.
    f.r().SetEnabled(f.id("txtControl", 47), false);
    QVERIFY(f.r().SetListIndex(f.id("cboNumberOfStates"), 2));
    QVERIFY(!f.c("txtControl", 47).enabled);
    QVERIFY(f.puts.empty());
  }

  // ------------------------------------------------------------- flash

  void flash_data() {
    QTest::addColumn<bool>("lampGreen");
    QTest::addColumn<QList<int>>("putsAt");
    QTest::addColumn<int>("greenAt");           // the lamp turns green then; -1 never
    QTest::addColumn<QList<int>>("sampleAt");   // ms
    QTest::addColumn<QList<int>>("widths");     // 1 thin white, 3 thick yellow
    QTest::addColumn<int>("endsAt");            // both timers off from then on; -1 none ran

    // With the lamp green the put still goes out, but neither flash timer starts and the border
    // stays thin and white.
    QTest::newRow("lamp green: border untouched") << true << QList<int>{0} << -1 << QList<int>{349, 350, 700, 6000}
                                                  << QList<int>{1, 1, 1, 1} << -1;
    // The border toggles at multiples of 350 ms: thick at 350, thin at 700, thick at 1050. The
    // fourteenth toggle, at 4900, leaves it thin, and the end at 5000 comes before the next one at
    // 5250.
    QTest::newRow("lamp off: toggles every 350 ms, ends at 5000")
        << false << QList<int>{0} << -1 << QList<int>{349, 350, 699, 700, 1050, 4900, 4999, 5000, 9000}
        << QList<int>{1, 3, 3, 1, 3, 1, 1, 1, 1} << 5000;
    // Had the second put restarted the timers, the flash would run to 7000. Instead the first
    // rhythm goes on: toggle 5 at 1750 leaves it thick at 2099, toggle 13 at 4550 makes it thick
    // again, and all is off at 5000.
    QTest::newRow("second put at 2000 does not move the end")
        << false << QList<int>{0, 2000} << -1 << QList<int>{2099, 4550, 4999, 5000, 5600} << QList<int>{3, 3, 1, 1, 1}
        << 5000;
    // The toggle at 1050 would turn the border thick, but the lamp went green at 1000, so it stays
    // thin from then on. The timers are not cut short and still run until 5000.
    QTest::newRow("lamp turns green mid-flash") << false << QList<int>{0} << 1000
                                                << QList<int>{999, 1049, 1050, 1400, 3000, 5000}
                                                << QList<int>{1, 1, 1, 1, 1, 1} << 5000;
  }

  void flash() {
    QFETCH(bool, lampGreen);
    QFETCH(QList<int>, putsAt);
    QFETCH(int, greenAt);
    QFETCH(QList<int>, sampleAt);
    QFETCH(QList<int>, widths);
    QFETCH(int, endsAt);
    Fixture f;
    f.setLamp(1, lampGreen ? Green : LampOff);
    // Events in time order: puts, the lamp change, the samples.
    struct Ev {
      int at;
      int kind;  // 0 put, 1 green, 2 sample
      int n;
    };
    std::vector<Ev> evs;
    for (int t : putsAt) evs.push_back({t, 0, 0});
    if (greenAt >= 0) evs.push_back({greenAt, 1, 0});
    for (int i = 0; i < sampleAt.size(); ++i) evs.push_back({sampleAt[i], 2, i});
    // The sort is stable and the events were added as puts, lamp change, samples. At equal times a
    // sample therefore sees the state after the put or lamp change.
    std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) { return a.at < b.at; });
    for (const Ev& e : evs) {
      // Time moves before the event is carried out, so timers due at or before e.at have already
      // fired when a sample is taken.
      f.advanceTo(e.at);
      if (e.kind == 0) f.put();
      if (e.kind == 1) f.setLamp(1, Green);
      if (e.kind == 2) {
        const PyranceControl& lamp = f.c("shpStatus", 1);
        const QString at = QStringLiteral("at %1 ms").arg(e.at);
        QVERIFY2(lamp.borderWidth == widths[e.n], qPrintable(at));
        QVERIFY2(lamp.borderColor == (widths[e.n] == 3 ? Yellow : White), qPrintable(at));
        // Either timer still on counts as running, so the end is reached only when both have
        // stopped.
        const bool running = f.panel.tmrTimer(1)->Enabled() || f.panel.tmrTimer(2)->Enabled();
        if (endsAt < 0) QVERIFY2(!running, qPrintable(at));
        else QVERIFY2(running == (e.at < endsAt), qPrintable(at));
      }
    }
    // Every put went out with its values, whatever the lamp.
    QCOMPARE(int(f.puts.size()), int(putsAt.size()));
    for (const Put& p : f.puts) {
      QCOMPARE(p.index, 7);
      QCOMPARE(p.value, QVariant(int(42)));
      QVERIFY(p.save);
    }
  }

  // ------------------------------------------------------------- colour timers

  void colourTimersResetSharedBoxes() {
    Fixture f;
    // Timers find their boxes by tag, not by index: a and b share tag 12, as two boxes showing the
    // same value would, and the combo has a tag of its own.
    const int a = f.id("txtControl", 99), b = f.id("txtControl", 100), other = f.id("cboControl", 64);
    f.r().SetTag(a, "12");
    f.r().SetTag(b, "12");
    f.r().SetTag(other, "13");
    f.panel.SetColorTimerTag(0, "12");
    f.panel.SetColorTimerTag(1, "12");
    f.panel.SetColorTimerTag(2, "13");
    // Matches the three timers that were just given tags.
    f.panel.lngColorTimerCount = 3;
    for (int id : {a, b, other}) f.r().SetBackColor(id, Yellow);
    f.panel.tmrControlColorChange(0)->setEnabled(true);
    f.advanceTo(1000);
    f.panel.tmrControlColorChange(1)->setEnabled(true);
    f.panel.tmrControlColorChange(2)->setEnabled(true);
    // A colour timer runs for 3000 ms. Timer 0 started at 0 and is due at 3000; timers 1 and 2
    // started at 1000 and are due at 4000. At 2999 the yellow must still be there.
    f.advanceTo(2999);
    QCOMPARE(f.c("txtControl", 99).backColor, Yellow);
    f.advanceTo(3000);
    // The first timer of the pair resets both boxes; the other box waits.
    QCOMPARE(f.c("txtControl", 99).backColor, WindowColor);
    QCOMPARE(f.c("txtControl", 100).backColor, WindowColor);
    QCOMPARE(f.c("cboControl", 64).backColor, Yellow);
    // The timer switches itself off after one reset; otherwise it would clear a later highlight
    // too early.
    QVERIFY(!f.panel.tmrControlColorChange(0)->Enabled());
    f.advanceTo(4000);
    QCOMPARE(f.c("cboControl", 64).backColor, WindowColor);
    QVERIFY(!f.panel.tmrControlColorChange(1)->Enabled() && !f.panel.tmrControlColorChange(2)->Enabled());
  }

  // ------------------------------------------------------------- auto-repeat

  void autoRepeat_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("doubleClick");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("warnAtPress");  // the handler raises a warning box at this press; 0 never
    QTest::addColumn<QList<int>>("pressesAt");
    // The first four presses are one double-click time apart, then the repeat speeds up to 150 ms:
    // 2000 is followed by 2150. The release at 2200 comes before another 150 ms have passed.
    QTest::newRow("left, 500 ms, held 2200 ms") << 1 << 500 << 2200 << 0 << QList<int>{500, 1000, 1500, 2000, 2150};
    QTest::newRow("left, 300 ms, held 1400 ms") << 1 << 300 << 1400 << 0
                                                << QList<int>{300, 600, 900, 1200, 1350};
    // Pressing and holding does not press at once: the first repeat waits a full double-click
    // time, so a release at 499 ms leaves no press at all.
    QTest::newRow("left, released before the first repeat") << 1 << 500 << 499 << 0 << QList<int>{};
    QTest::newRow("right button starts none") << 2 << 500 << 2200 << 0 << QList<int>{};
    QTest::newRow("middle button starts none") << 4 << 500 << 2200 << 0 << QList<int>{};
    // The handler warns during its second press, at 1000. Though the button counts as held until
    // 2200, no further press may follow.
    QTest::newRow("a warning box stops the repeat") << 1 << 500 << 2200 << 2 << QList<int>{500, 1000};
  }

  void autoRepeat() {
    QFETCH(int, button);
    QFETCH(int, doubleClick);
    QFETCH(int, holdMs);
    QFETCH(int, warnAtPress);
    QFETCH(QList<int>, pressesAt);
    clsScriptedDialogService dialogs;
    Fixture f;
    f.panel.setDoubleClickTime([doubleClick] { return doubleClick; });
    QList<int> at;
    // A failing QCOMPARE in here returns from the lambda only; the test is marked as failed but
    // its body runs on.
    f.panel.SetClickHandler("cmdControlFastUp", [&](int index) {
      QCOMPARE(index, 99);
      at.append(int(f.clock.MonotonicNs() / 1000000));
      // The press has been appended already, so the size is at least 1 and a warnAtPress of 0
      // never matches.
      if (at.size() == warnAtPress) f.panel.ShowEntryWarning("Invalid Setpoint - Tessaline", "not numeric");
    });
    f.panel.StartButtonRepeat(button, f.id("cmdControlFastUp", 99));
    f.advanceTo(holdMs);
    f.panel.StopButtonRepeat();
    QCOMPARE(at, pressesAt);
    // Runs well past the release to show that no repeat timer was left on.
    f.advanceTo(holdMs + 5000);
    QCOMPARE(at, pressesAt);
    QCOMPARE(dialogs.boxes.size(), warnAtPress ? 1 : 0);
    if (warnAtPress) QCOMPARE(dialogs.boxes[0].icon, IDialogService::Icon::Warning);
  }

  // The first hold uses 400 ms and presses at 400 and 800. The second starts at 1000 with 250 ms
  // and presses at 1250 and 1500. A double-click time read once and kept would give 1400 as the
  // next press instead.
  void doubleClickTimeReadAtEachPress() {
    Fixture f;
    int doubleClick = 400;
    f.panel.setDoubleClickTime([&] { return doubleClick; });
    QList<int> at;
    f.panel.SetClickHandler("cmdControlSlowDown", [&](int) { at.append(int(f.clock.MonotonicNs() / 1000000)); });
    f.panel.StartButtonRepeat(1, f.id("cmdControlSlowDown", 7));
    f.advanceTo(1000);
    f.panel.StopButtonRepeat();
    doubleClick = 250;
    f.panel.StartButtonRepeat(1, f.id("cmdControlSlowDown", 7));
    f.advanceTo(1600);
    f.panel.StopButtonRepeat();
    QCOMPARE(at, (QList<int>{400, 800, 1250, 1500}));
  }

  // ------------------------------------------------------------- countdown

  void countdown_data() {
    QTest::addColumn<QString>("onTime");
    QTest::addColumn<bool>("rfAlreadyOn");
    QTest::addColumn<bool>("starts");
    QTest::newRow("0 = infinity") << "0" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("not a number") << "abc" << false << false;
    QTest::newRow("negative") << "-3" << false << false;
    // Currency keeps four decimals, so 0.00004 rounds to 0 and is treated like the infinite on
    // time.
    QTest::newRow("below a Currency step") << "0.00004" << false << false;
    QTest::newRow("2.5 with RF off") << "2.5" << false << true;
    QTest::newRow("2.5 with RF already on") << "2.5" << true << false;
  }

  void countdown() {
    QFETCH(QString, onTime);
    QFETCH(bool, rfAlreadyOn);
    QFETCH(bool, starts);
    Fixture f;
    // The tag of cmdControl(1) is the index that the RF-off put goes to, which is why
    // puts[0].index is 3 further down.
    f.r().SetTag(f.id("cmdControl", 1), "3");
    f.r().SetText(f.id("txtControl", 104), onTime);
    // With this lamp green the final put starts no flash, so only the countdown is at work.
    f.setLamp(1, Green);
    if (rfAlreadyOn) f.setLamp(0, Cyan);
    f.panel.StartRfOnTimeCountdown();
    const QString value = f.c("lblStatusValue", 97).text;
    // When nothing starts, the label and the status bar both say N/A, and ten seconds later no
    // RF-off put has been sent.
    if (!starts) {
      QCOMPARE(value, QStringLiteral("N/A"));
      QCOMPARE(f.panel.StatusPanelText(1, 4), QStringLiteral("RF On Time Left (sec): N/A"));
      QVERIFY(!f.panel.tmrTimer(3)->Enabled());
      f.advanceTo(10000);
      QVERIFY(f.puts.empty());
      return;
    }
    QCOMPARE(value, QStringLiteral("2.5"));
    QCOMPARE(f.panel.StatusPanelText(1, 4), QStringLiteral("RF On Time Left (sec): 2.5"));
    // The time left is rounded to one decimal, not cut off: 2.499 s still reads 2.5 here, and at
    // 2440 ms the remaining 0.06 s reads 0.1.
    f.advanceTo(1);
    QCOMPARE(f.c("lblStatusValue", 97).text, QStringLiteral("2.5"));
    f.advanceTo(1000);
    QCOMPARE(f.c("lblStatusValue", 97).text, QStringLiteral("1.5"));
    QCOMPARE(f.panel.StatusPanelText(1, 4), QStringLiteral("RF On Time Left (sec): 1.5"));
    f.advanceTo(2440);
    QCOMPARE(f.c("lblStatusValue", 97).text, QStringLiteral("0.1"));
    f.advanceTo(2499);
    QVERIFY(f.puts.empty());
    f.advanceTo(2500);
    QCOMPARE(int(f.puts.size()), 1);
    QCOMPARE(f.puts[0].index, 3);
    // The type is checked apart from the value because toBool() is also false for a number 0 or an
    // empty variant.
    QCOMPARE(f.puts[0].value.typeId(), QMetaType::Bool);
    QCOMPARE(f.puts[0].value.toBool(), false);
    QVERIFY(f.puts[0].save);
    QCOMPARE(f.puts[0].atMs, 2500);
    QCOMPARE(f.c("lblStatusValue", 97).text, QStringLiteral("N/A"));
    QCOMPARE(f.panel.StatusPanelText(1, 4), QStringLiteral("RF On Time Left (sec): N/A"));
    QVERIFY(!f.panel.tmrTimer(3)->Enabled());
    // Well past the end there is still one put, so the countdown does not start over.
    f.advanceTo(6000);
    QCOMPARE(int(f.puts.size()), 1);
  }

  // The second start finds RF on and must change nothing. At 3000 the first countdown reads 10 - 3
  // = 7.0; had the new on time of 1 s been taken at 2000, it would have ended by then. One put at
  // 10000 closes the first countdown.
  void rfOnWhileOnLeavesRunningCountdown() {
    Fixture f;
    f.r().SetTag(f.id("cmdControl", 1), "3");
    f.r().SetText(f.id("txtControl", 104), "10");
    f.panel.StartRfOnTimeCountdown();
    f.advanceTo(2000);
    f.setLamp(0, Cyan);
    f.r().SetText(f.id("txtControl", 104), "1");
    f.panel.StartRfOnTimeCountdown();
    f.advanceTo(3000);
    QCOMPARE(f.c("lblStatusValue", 97).text, QStringLiteral("7.0"));
    f.advanceTo(10000);
    QCOMPARE(int(f.puts.size()), 1);
  }

  // Stops at 500 ms a countdown that was due at 2000. Only the display goes back to N/A; turning
  // RF off is left to whoever stopped it.
  void stopCountdownSendsNothing() {
    Fixture f;
    f.r().SetText(f.id("txtControl", 104), "2");
    f.panel.StartRfOnTimeCountdown();
    f.advanceTo(500);
    f.panel.StopRfOnTimeCountdown();
    f.advanceTo(5000);
    QVERIFY(f.puts.empty());
    QCOMPARE(f.c("lblStatusValue", 97).text, QStringLiteral("N/A"));
  }

  // A tag that is no number gives no index to send to, so TurnRfOff writes to the error log and
  // sends no put.
  void turnRfOffWithUnreadableTagLogs() {
    Fixture f;
    f.r().SetTag(f.id("cmdControl", 1), "x");
    f.panel.TurnRfOff();
    QVERIFY(f.puts.empty());
    QVERIFY(f.panel.ErrorLog().GetErrorLog().contains("frmPyranceWorkStation: TurnRfOff - "));
  }

  // ------------------------------------------------------------- porting rules

  void comboSetToSamePositionRunsItsHandler() {
    // Setting a position in code counts as a click even when it does not change. Loading left the
    // combo at 0, so both calls below are repeats and both reach the handler.
    Fixture f;
    QList<int> clicks;
    f.panel.SetComboClickHandler("cboControl", [&](int index) { clicks.append(index); });
    const int combo = f.id("cboControl", 64);
    QCOMPARE(f.c("cboControl", 64).listIndex, 0);
    QVERIFY(f.r().SetListIndex(combo, 0));
    QVERIFY(f.r().SetListIndex(combo, 0));
    QVERIFY(!f.r().SetListIndex(combo, 2));  // no such item: refused, no click
    QCOMPARE(clicks, (QList<int>{64, 64}));
    // The number-of-states handler runs on an unchanged position too.
    f.r().SetEnabled(f.id("lblControlState", 0), false);
    QVERIFY(f.r().SetListIndex(f.id("cboNumberOfStates"), f.c("cboNumberOfStates").listIndex));
    QVERIFY(f.c("lblControlState", 0).enabled);
  }

  // Selecting the current tab again is how a changed flag reaches the screen: the pages are chosen
  // anew, and page 2 takes the place of page 6.
  void currentTabSetAgainRunsTheSwitch() {
    Fixture f;
    f.panel.boolMultiStatePulsing = true;
    QVERIFY(f.panel.SetCurrentTab(2));
    QVERIFY(f.panel.PageVisible(6));
    f.panel.boolMultiStatePulsing = false;  // a binding changed its mind
    QVERIFY(f.panel.SetCurrentTab(2));
    QVERIFY(f.panel.PageVisible(2) && !f.panel.PageVisible(6));
  }

  // The tick started by the first put is due at 350. If the second put at 200 had restarted it, it
  // would come at 550 and the border would still be thin at the check.
  void runningTimerIsNotRestarted() {
    Fixture f;
    f.put();
    f.advanceTo(200);
    f.put();
    f.advanceTo(350);
    // The flash tick kept its first period.
    QCOMPARE(f.c("shpStatus", 1).borderWidth, 3);
  }

  // PressButton does not look at the enabled state, so code can run a button's handler while the
  // user cannot click it.
  void buttonPressedInCodeRunsItsHandlerEvenDisabled() {
    Fixture f;
    int clicks = 0;
    f.panel.SetClickHandler("cmdControlFastUp", [&](int) { ++clicks; });
    const int button = f.id("cmdControlFastUp", 99);
    f.r().SetEnabled(button, false);
    f.panel.PressButton(button);
    QCOMPARE(clicks, 1);
    // A held repeat goes on pressing it the same way.
    f.panel.StartButtonRepeat(1, button);
    // No double-click time is set in this test, so the panel's default must give exactly one press
    // within these 500 ms.
    f.advanceTo(500);
    QCOMPARE(clicks, 2);
  }

  // The put starts the flash timers and timer 4 is switched on by hand, so there is something to
  // stop. An index that the handler does not know then turns off the whole array, not just one
  // timer.
  void unknownTimerIndexStopsEveryTimer() {
    Fixture f;
    f.put();
    f.panel.tmrTimer(4)->setEnabled(true);
    f.panel.tmrTimer_Timer(9);
    for (int i = 0; i < clsPyrancePanel::TimerCount; ++i) QVERIFY(!f.panel.tmrTimer(i)->Enabled());
  }

  // ------------------------------------------------------------- debug log

  void privateLogOnFirstUse() {
    Fixture f;
    f.panel.LogError("Proc", "detail");
    QVERIFY(f.panel.ErrorLog().GetErrorLog().contains("frmPyranceWorkStation: Proc - detail"));
    auto shared = std::make_shared<clsErrorLog>();
    Fixture g;
    g.panel.setErrorLogObj(shared);
    g.panel.LogError("Proc", "into the shared log");
    QVERIFY(shared->GetErrorLog().contains("frmPyranceWorkStation: Proc - into the shared log"));
  }

  // Spot checks on single rows, plus a count of rows with a step in either direction, so that a
  // row added or lost elsewhere is noticed too. Row 104 has no fast step.
  void stepTable() {
    Fixture f;
    QCOMPARE(f.panel.ControlStepSize[99].Fast, int16_t(500));
    QCOMPARE(f.panel.ControlStepSize[13].Fast, int16_t(45));
    QCOMPARE(f.panel.ControlStepSize[13].Slow, int16_t(10));
    QCOMPARE(f.panel.ControlStepSize[12].Slow, int16_t(5));
    QCOMPARE(f.panel.ControlStepSize[8].Fast, int16_t(1000));
    QCOMPARE(f.panel.ControlStepSize[104].Fast, int16_t(0));
    int filled = 0;
    // The right side is a bool, so a row adds 1 at most, even with both steps set.
    for (const auto& row : f.panel.ControlStepSize) filled += row.Fast != 0 || row.Slow != 0;
    QCOMPARE(filled, 13);
  }
};

// Runs on a core application without a GUI, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_clsPyrancePanel)
#include "tst_clsPyrancePanel.moc"
