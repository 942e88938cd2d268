// The strip chart window over its model: load and settings, the layout in
// twips, closing, the axis rows with their events, the range dialogs, the
// mouse on the graph, the menus and toolbar, and activation.
#include "ChartTestSupport.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "commands/clsCommandSurface.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "charts/widgets/frmAxisRange.h"
#include "charts/widgets/frmStripChart.h"
#include "charts/widgets/frmXAxisRange.h"
#include "common/clsClickEvents.h"
#include "common/frmColorChooser.h"
#include "common/frmWaitCancel.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/frmDualPortSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <stdexcept>

using E = ChildWindowEvent;

namespace {
// The position in this list is the list index that the axis events carry, so "RF On" is 2. The
// empty last text gets no entry in the axis boxes: loadListChoosesAnEntryPerAxis counts six
// entries from these seven texts.
const QStringList Items{"Forward Power", "Reflected Power", "RF On", "Temperature", "Voltage", "Current", ""};
// Runs parallel to Items and must keep its length. Entry 2, "RF On", is the one boolean value,
// which is why tests that need a True/False axis tick axis 2.
const QList<bool> IsBoolean{false, false, true, false, false, false, false};

// Sizes are stated in twips, as the settings store them. Where a test converts a size to pixels
// and back, the twips value has to match a whole pixel, or the comparison would fail on rounding
// alone.
int Tw(int px) { return frmStripChart::Tw(px); }
int Px(double tw) { return frmStripChart::Px(tw); }

// A loaded chart in its own settings section, with the boxes, the clock and
// the stopwatch in the test's hands.
struct Rig {
  // The dialog service and the clock are declared before the window. Members are destroyed in
  // reverse order, so both are still there while the window is being destroyed.
  clsScriptedDialogService boxes;
  clsTestClock clock;
  // Filled in by MakeTestStopwatch through a reference when the window is built. Rig only writes
  // readings and counts starts through it and never deletes it.
  clsTestStopwatch* watch = nullptr;
  std::unique_ptr<frmStripChart> w;
  QStringList log;  // the owner's view of the events, in order

  // A fresh rig starts from an empty section; a rig over kept settings
  // (a reload) does not.
  explicit Rig(bool load = true, const QString& section = Section(), bool fresh = true) {
    // An empty section name means the chart picks its own section, so there is nothing to delete
    // by name here; the test that uses this case clears the real section itself.
    if (fresh && !section.isEmpty()) modSettings::DeleteSetting(section);
    w = std::make_unique<frmStripChart>(MakeTestStopwatch(watch));
    // The section has to be set before Load, which reads the stored values from it.
    if (!section.isEmpty()) w->setWinRegistrySection(section);
    // The handlers are connected before Load, so whatever is raised from then on lands in the log.
    // The window is also the context object, which ends the connections when it is destroyed.
    QObject::connect(w.get(), &frmStripChart::NewYAxisChosen, w.get(),
                     [this](int a, const QString& t, int li) { log << QStringLiteral("New %1 %2 %3").arg(a).arg(t).arg(li); });
    QObject::connect(w.get(), &frmStripChart::YAxisActivated, w.get(), [this](int a, const QString& t, int li, bool b) {
      log << QStringLiteral("Activated %1 %2 %3 %4").arg(a).arg(t).arg(li).arg(b);
    });
    QObject::connect(w.get(), &frmStripChart::YAxisDeactivated, w.get(),
                     [this](int a, int li) { log << QStringLiteral("Deactivated %1 %2").arg(a).arg(li); });
    // Without the load the window is only constructed. Tests use that to attach spies before Load
    // runs, or to look at menus and toolbar, which exist from construction on.
    if (load) w->Load();
  }
  // Gives each test function and data row its own section, so that no row reads what another one
  // stored. Row "normal 3000" of geometryRule gets "Test_geometryRule_normal3000".
  static QString Section() {
    QString s = QStringLiteral("Test_") + QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag()) s += QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag()).remove(' ');
    return s;
  }
  // Loading raises one New event per axis, after a Deactivated event for each axis that was
  // ticked. Tests that check later events clear the log after calling this.
  void List() { w->LoadList(Items, IsBoolean, QList<bool>(Items.size(), false)); }
  // Goes through the check box and not the model, so that the window's own handling runs,
  // including the refusal of duplicates. Setting the state the box already has raises nothing.
  void Tick(int axis, bool on = true) { w->chkYActive[size_t(axis)]->setChecked(on); }
  // AppendSinglePoint takes no time argument, because the point is stamped from the stopwatch. The
  // reading must therefore be set first: Append(0, 30, 1) puts the value 1 at 30 seconds.
  void Append(int axis, double t, float v) {
    watch->reading = t;
    w->AppendSinglePoint(axis, v);
  }
  clsCommandSurface& C() { return w->Commands(); }
  // Tests of focus, activation or layout need a window that is really up. A failed QVERIFY in here
  // records the failure but returns only from this helper, not from the calling test.
  void Show() {
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
  }
};

// A loaded chart with its first axis on, on the real clock (a test clock
// would not move while a wait is up), owned by the caller so that a test
// can free it from inside a nested loop.
std::unique_ptr<frmStripChart> LoadedOnTheRealClock(clsTestStopwatch*& watch) {
  // Uses the same section name as Rig would, and clears it first, so that the chart starts from
  // its defaults.
  modSettings::DeleteSetting(Rig::Section());
  auto w = std::make_unique<frmStripChart>(MakeTestStopwatch(watch));
  w->setWinRegistrySection(Rig::Section());
  w->Load();
  w->LoadList(Items, IsBoolean, QList<bool>(Items.size(), false));
  // Ticking an axis is what enables Save As and Print. Without it the callers' trigger() would do
  // nothing, since Qt ignores a trigger on a disabled action.
  w->chkYActive[0]->setChecked(true);
  return w;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows that its
// namesake reads with QFETCH. Each test builds its own window, so the tests can run singly and in
// any order.
class tst_frmStripChart : public QObject {
  Q_OBJECT
 private slots:
  // ---- Load and settings ----

  void firstRunDefaults() {
    // The section is empty at this point, so the values below are the chart's defaults and not
    // stored ones.
    Rig r;
    frmStripChart& w = *r.w;
    QCOMPARE(Tw(w.width()), 15270);
    QCOMPARE(Tw(w.height()), 10935);
    // isHidden is asked instead of isVisible because the window has not been shown: isVisible
    // would be false for every child, whatever the options panel's own state.
    QVERIFY(!w.fmeOptions->isHidden());
    QVERIFY(!r.C().isEnabled("mnuViewShowOptions"));
    QVERIFY(r.C().isEnabled("mnuViewHideOptions"));
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("4"));
    QCOMPARE(w.Model().intPointSize, 4);
    QCOMPARE(w.BackgroundChoice(), 0);
    QVERIFY(w.optBackgroundColor[0]->isChecked());
    // Background choice 0 is the black scheme, and its back colour is 0.
    QCOMPARE(w.Graph()->BackColour(), 0u);
    QVERIFY(!w.chkUseMax->isChecked());
    for (int i = 0; i < 5; ++i) {
      const StripAxisState& a = w.Model().Axis(i);
      QCOMPARE(a.clrYColor, clsStripChartModel::DefaultColours[size_t(i)]);
      QVERIFY(a.boolYDrawLines);
      QVERIFY(a.boolYAutoFit);
      QCOMPARE(a.sngYOrigin, 0.f);
      QCOMPARE(a.sngYEnd, 1.f);
      // The key names the picture that stands for the state: green for on, red for off, with
      // "WhiteBackground" added under the white scheme.
      QCOMPARE(w.AutoFitImageKey(i), QStringLiteral("GreenUp"));
      QCOMPARE(w.DrawLinesImageKey(i), QStringLiteral("GreenUp"));
    }
    // Type 1 is the scrolling time axis, type 0 the fixed one.
    QCOMPARE(w.ScrollingType(), 1);
    QVERIFY(w.optScrolling[1]->isChecked());
    QCOMPARE(w.Model().sngXOrigin, 0.f);
    QCOMPARE(w.Model().sngXEnd, 20.f);
    QVERIFY(!r.C().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(!r.C().isButtonEnabled("savegraphas"));
    QVERIFY(!r.C().isEnabled("mnuFilePrintGraph"));
    // The five labels divide the range evenly. Zero is written as a plain "0", while other values
    // get three decimals, so the range 0 to 20 ends in "20.000".
    QCOMPARE(w.lblXTime[0]->text(), QStringLiteral("0"));
    QCOMPARE(w.lblXTime[4]->text(), QStringLiteral("20.000"));
    QVERIFY(w.lblXCoordinate->text().isEmpty());
    // Load prepares the window but leaves showing it to the owner.
    QVERIFY(w.isHidden());
  }

  void loadRaisesSaveAndPrintEventsOnce() {
    // The window is left unloaded so that both spies are listening before Load raises its events.
    Rig r(false);
    QSignalSpy save(r.w.get(), &frmStripChart::SaveGraphAsEnabledChange);
    QSignalSpy print(r.w.get(), &frmStripChart::PrintGraphEnabledChange);
    r.w->Load();
    QCOMPARE(save.count(), 1);
    QCOMPARE(print.count(), 1);
  }

  void sectionIsStripChartWhenTheOwnerSetNone() {
    // The chart falls back to this fixed name, which Rig does not clear when its section is empty.
    // Values left by another run would otherwise change the key count below.
    modSettings::DeleteSetting("StripChart");
    {
      Rig r(true, QString());
      QCOMPARE(r.w->WinRegistrySection(), QStringLiteral("StripChart"));
      // Unload is what writes the settings, so the keys are read only after it.
      r.w->Unload();
    }
    const QStringList keys = modSettings::Keys("StripChart");
    // Six values belong to the window (width, height, options shown, point size, use-max,
    // background) and five to each axis (origin, end, lines, auto-fit, colour): 6 + 5 * 5 = 31. A
    // new stored setting changes this count.
    QCOMPARE(keys.size(), 31);
    // Keys number the axes from 1, so "YColor5" belongs to axis 4 in the code.
    QVERIFY(keys.contains("YColor5"));
    QCOMPARE(modSettings::GetSetting("StripChart", "OptionsVisible"), QStringLiteral("True"));
  }

  void roundTripOfAllKeys() {
    // Both rigs below have to share one section, so the name is given outright.
    const QString section = "RoundTrip";
    modSettings::DeleteSetting(section);
    {
      Rig r(true, section);
      frmStripChart& w = *r.w;
      // The values set from here on differ from the defaults, since a key that was not saved or
      // not read would otherwise go unnoticed.
      w.resize(Px(12000), Px(9000));
      w.ShowOptions(false);
      w.cboPointSize->setCurrentText("6");
      w.chkUseMax->setChecked(true);
      w.optBackgroundColor[1]->setChecked(true);
      for (int i = 0; i < 5; ++i) {
        w.Model().Axis(i).sngYOrigin = -1.25f * float(i + 1);
        w.Model().Axis(i).sngYEnd = 0.1f * float(i + 1) + 3.3f;
        // Lines are on for axes 0, 2 and 4 and auto-fit for axes 1 and 3. The two flags are
        // opposite on every axis, so mixing up their keys would show.
        w.Model().Axis(i).boolYDrawLines = i % 2 == 0;
        w.Model().Axis(i).boolYAutoFit = i % 2 == 1;
        // The added axis number makes the five colours distinct, which would reveal a colour
        // stored under the wrong axis.
        w.SetAxisColor(i, 0x102030u + uint32_t(i));
      }
      w.Unload();
    }
    QCOMPARE(modSettings::GetSetting(section, "BackgroundColor"), QStringLiteral("1"));
    QCOMPARE(modSettings::GetSetting(section, "UseMaxAxis"), QStringLiteral("1"));
    // "DrawLines2" is axis 1; 1 % 2 is not 0, so the stored text is "False".
    QCOMPARE(modSettings::GetSetting(section, "DrawLines2"), QStringLiteral("False"));
    // "YColor3" is axis 2, whose colour is 0x102030 + 2. Colours are stored as decimal text.
    QCOMPARE(modSettings::GetSetting(section, "YColor3"), QString::number(0x102032));
    // The last argument keeps the section: a fresh rig would delete what the first one has just
    // written.
    Rig r(true, section, false);
    frmStripChart& w = *r.w;
    QCOMPARE(Tw(w.width()), 12000);
    QCOMPARE(Tw(w.height()), 9000);
    QVERIFY(w.fmeOptions->isHidden());
    QVERIFY(r.C().isEnabled("mnuViewShowOptions"));
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("6"));
    QVERIFY(w.chkUseMax->isChecked());
    QVERIFY(w.Model().chkUseMax);
    QCOMPARE(w.BackgroundChoice(), 1);
    QCOMPARE(w.Graph()->BackColour(), 0xFFFFFFu);
    // Axis 1 was saved with auto-fit on and axis 0 with it off, hence green and red. The suffix
    // shows that the stored background was applied to the pictures too.
    QCOMPARE(w.AutoFitImageKey(1), QStringLiteral("GreenUpWhiteBackground"));
    QCOMPARE(w.AutoFitImageKey(0), QStringLiteral("RedUpWhiteBackground"));
    for (int i = 0; i < 5; ++i) {
      const StripAxisState& a = w.Model().Axis(i);
      QCOMPARE(a.sngYOrigin, -1.25f * float(i + 1));
      QCOMPARE(a.sngYEnd, 0.1f * float(i + 1) + 3.3f);
      QCOMPARE(a.boolYDrawLines, i % 2 == 0);
      QCOMPARE(a.boolYAutoFit, i % 2 == 1);
      QCOMPARE(a.clrYColor, 0x102030u + uint32_t(i));
      // The dialogs start from the stored ranges.
      QCOMPARE(w.YAxisRangeDialog(i)->Origin(), a.sngYOrigin);
      QCOMPARE(w.YAxisRangeDialog(i)->EndPoint(), a.sngYEnd);
    }
  }

  // A normal window stores at least 4000 twips: 3000 and 3990 both become 4000, while 9000 is
  // stored as it is. A maximised or minimised window stores no height, which keeps the last normal
  // size for the next run.
  void geometryRule_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("heightTw");
    QTest::addColumn<QString>("stored");
    QTest::newRow("normal 3000") << int(Qt::WindowNoState) << 3000 << "4000";
    QTest::newRow("normal 3990") << int(Qt::WindowNoState) << 3990 << "4000";
    QTest::newRow("normal 9000") << int(Qt::WindowNoState) << 9000 << "9000";
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << 9000 << "unchanged";
    QTest::newRow("minimised") << int(Qt::WindowMinimized) << 9000 << "unchanged";
  }
  void geometryRule() {
    QFETCH(int, state);
    QFETCH(int, heightTw);
    QFETCH(QString, stored);
    Rig r;
    // The marker is written after Load, so the chart never reads it. It survives only if Unload
    // leaves the key alone, which is how the maximised and minimised rows are recognised.
    modSettings::SaveSetting(Rig::Section(), "FormHeight", "unchanged");
    r.w->resize(Px(8000), Px(heightTw));
    // Makes sure that the window really took the small height, so that the 4000 comes from the
    // saving and not from a minimum window size.
    QCOMPARE(Tw(r.w->height()), heightTw);
    r.w->setWindowState(Qt::WindowStates(state));
    r.w->Unload();
    QCOMPARE(modSettings::GetSetting(Rig::Section(), "FormHeight"), stored);
  }

  // The keys' own ranges, the Y pair rule and the point-size list (texts
  // that no key reads are fed to every key in tst_StoredSettings).
  void handEditedValuesTakeDefaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("origin text") << "YOrigin1" << "abc";
    // An origin of 5 is a valid number, but with the default end of 1 the pair is reversed. The
    // pair is then dropped as a whole and the axis gets 0 to 1.
    QTest::newRow("reversed") << "YOrigin1" << "5";
    QTest::newRow("background 2") << "BackgroundColor" << "2";
    QTest::newRow("height") << "FormHeight" << "-5";
    QTest::newRow("point size") << "PointSize" << "9";
    QTest::newRow("colour negative") << "YColor1" << "-1";
    // The largest 24-bit colour is 16777215, so 99999999 lies outside the range although it reads
    // as a number.
    QTest::newRow("colour too big") << "YColor1" << "99999999";
  }
  void handEditedValuesTakeDefaults() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    // The section is cleared here and not by the rig, because the bad value has to be in place
    // before the chart loads.
    modSettings::DeleteSetting(Rig::Section());
    modSettings::SaveSetting(Rig::Section(), key, value);
    Rig r(true, Rig::Section(), false);
    frmStripChart& w = *r.w;
    // A bad value must not stop the load. The checks that follow cover the other settings as well,
    // so a single bad key is also shown to leave its neighbours at their defaults.
    QVERIFY(w.IsLoaded());
    QCOMPARE(Tw(w.width()), 15270);
    QCOMPARE(Tw(w.height()), 10935);
    QCOMPARE(w.Model().Axis(0).sngYOrigin, 0.f);
    QCOMPARE(w.Model().Axis(0).sngYEnd, 1.f);
    QCOMPARE(w.BackgroundChoice(), 0);
    QCOMPARE(w.cboPointSize->currentText(), QStringLiteral("4"));
    // Colours keep red in the lowest byte, so 255 is pure red, the default of the first axis.
    QCOMPARE(w.Model().Axis(0).clrYColor, 255u);
    QVERIFY(w.Model().Axis(0).boolYDrawLines);
    QVERIFY(w.Model().Axis(0).boolYAutoFit);
    QVERIFY(!w.fmeOptions->isHidden());
    QVERIFY(!w.chkUseMax->isChecked());
  }

  // The time-axis mode is not among the stored settings, so a chart closed with a fixed axis
  // starts scrolling again, while the axis ranges do come back.
  void reloadedAfterFixedComesBackScrolling() {
    const QString section = "ReloadFixed";
    modSettings::DeleteSetting(section);
    {
      Rig r(true, section);
      r.w->setScrollingType(0);
      QCOMPARE(r.w->ScrollingType(), 0);
      r.w->Model().Axis(2).sngYOrigin = 3;
      r.w->Model().Axis(2).sngYEnd = 7;
      r.w->Unload();
    }
    Rig r(true, section, false);
    QCOMPARE(r.w->ScrollingType(), 1);
    QCOMPARE(r.w->Model().Axis(2).sngYOrigin, 3.f);
    QCOMPARE(r.w->Model().Axis(2).sngYEnd, 7.f);
  }

  void scrollingTypeAcceptsOnly0And1() {
    Rig r;
    // The value is refused before anything changes: the mode is still 1 after the exception.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.w->setScrollingType(2));
    QCOMPARE(r.w->ScrollingType(), 1);
  }

  // ---- Layout ----

  void hidingOptionsMovesTheScrollRowAndGraph() {
    // With the panel hidden, the scroll row and the graph move up into its place. The graph's
    // lower edge stays where it was, so the graph gains exactly the height by which its top moved.
    Rig r;
    r.Show();
    frmStripChart& w = *r.w;
    QCOMPARE(w.cmdScrollBackward->y(), Px(4740));
    QCOMPARE(w.lblScrollBackward->y(), Px(4730));
    QCOMPARE(w.Graph()->y(), Px(5000));
    QCOMPARE(w.Graph()->x(), Px(1000));
    QCOMPARE(w.fmeOptions->geometry(), QRect(Px(120), Px(480), Px(11415), Px(4035)));
    const int heightShown = w.Graph()->height();
    // The graph fills the client area from its top at 5000 twips down to 720 twips above the
    // bottom, the strip that holds the time labels and the readouts.
    QCOMPARE(Tw(heightShown), Tw(w.ClientArea()->height()) - 720 - Tw(Px(5000)));
    w.Commands().Run("mnuViewHideOptions");
    QCOMPARE(w.cmdScrollBackward->y(), Px(650));
    QCOMPARE(w.lblScrollBackward->y(), Px(660));
    QCOMPARE(w.Graph()->y(), Px(890));
    // The two tops are converted one by one, as the layout does it. Converting the difference of
    // 4110 twips in one go could round to another pixel.
    QCOMPARE(w.Graph()->height(), heightShown + Px(5000) - Px(890));
    QVERIFY(w.fmeOptions->isHidden());
    // Menu entries and toolbar buttons for the panel change together: only the action that would
    // change something is enabled.
    QVERIFY(w.Commands().isEnabled("mnuViewShowOptions"));
    QVERIFY(w.Commands().isButtonEnabled("optionsshow"));
    QVERIFY(!w.Commands().isButtonEnabled("optionshide"));
    // The Scroll Forward button's right edge meets the graph's.
    QCOMPARE(w.cmdScrollForward->geometry().right(), w.Graph()->geometry().right());
    // Readouts along the bottom.
    QCOMPARE(w.lblXCoordinate->y(), Px(Tw(w.ClientArea()->height()) - 250));
    QCOMPARE(w.lblYCoordinate[2]->x(), Px(3720));
  }

  void tooSmallAClientKeepsTheGraphSize() {
    Rig r;
    r.Show();
    frmStripChart& w = *r.w;
    // Taken before the resize, because the rule is that a layout without room leaves the graph and
    // the Scroll Forward button as they were.
    const QSize graph = w.Graph()->size();
    const QPoint forward = w.cmdScrollForward->pos();
    // With the panel shown the graph starts at 5000 twips and needs 720 below it. 5200 - 720 -
    // 5000 is -520, so no height would be left for it.
    w.resize(Px(2000), Px(5200));
    QCOMPARE(w.Graph()->size(), graph);
    QCOMPARE(w.cmdScrollForward->pos(), forward);
  }

  // The outer labels are aligned with the graph's edges so that they do not stick out, and the
  // middle one is centred on its grid line.
  void timeLabelsFollowTheGrid() {
    Rig r;
    r.Show();
    frmStripChart& w = *r.w;
    QCOMPARE(w.lblXTime[0]->x(), w.Graph()->x());
    QCOMPARE(w.lblXTime[4]->geometry().right(), w.Graph()->geometry().right());
    // The grid spacing is in twips and the label's centre in whole pixels, so one pixel of
    // rounding is allowed.
    QVERIFY(qAbs(w.lblXTime[2]->geometry().center().x() - Px(Tw(w.Graph()->x()) + 2 * w.AcrossSpacing())) <= 1);
    QCOMPARE(w.lblXTime[1]->y(), Px(Tw(w.Graph()->y()) + Tw(w.Graph()->height()) + 40));
    // Label 2 of 0 to 4 stands at half of the range 0 to 20.
    QCOMPARE(w.lblXTime[2]->text(), QStringLiteral("10.000"));
  }

  // ---- Closing ----

  void escHidesAndRaisesClosingOnce() {
    Rig r;
    r.Show();
    QSignalSpy closing(&r.w->Events(), &clsChildWindowEvents::Closing);
    // The key is sent to a combo box on purpose: Esc has to close the chart even when a child
    // control holds the focus.
    r.w->cboYs[0]->setFocus();
    QTest::keyClick(r.w->cboYs[0], Qt::Key_Escape);
    QCOMPARE(closing.count(), 1);
    QVERIFY(r.w->isHidden());
    // Closing only hides the window. It stays loaded, and the owner can show it again with its
    // data.
    QVERIFY(r.w->IsLoaded());
  }

  // An owner whose Closing handler fails: the chart still hides, and the
  // failure is logged once.
  void aFailingClosingHandlerIsLoggedAndTheChartHides() {
    Rig r;
    auto log = std::make_shared<clsErrorLog>();
    // The log is replaced before the failure, so that the entry can be counted in a log that holds
    // nothing else of interest.
    r.w->setErrorLogObj(log);
    r.Show();
    QObject::connect(&r.w->Events(), &clsChildWindowEvents::Closing, r.w.get(),
                     [] { throw std::runtime_error("Owner Gone"); });
    QVERIFY(r.C().Run(QStringLiteral("mnuFileClose")));
    QVERIFY(r.w->isHidden());
    // The entry names the handler that caught the exception, followed by the exception's text.
    QCOMPARE(log->GetErrorLog().count(QStringLiteral("frmStripChart: mnuFileClose_Click - Owner Gone\r\n")), 1);
    // The exception is dealt with inside mnuFileClose_Click and does not travel further, so the
    // command counts as completed.
    QCOMPARE(log->GetErrorLog().count(QStringLiteral("Command Abandoned")), 0);
  }

  void closeBoxHidesAndKeepsTheData() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Append(0, 1, 5);
    r.Show();
    QSignalSpy closing(&r.w->Events(), &clsChildWindowEvents::Closing);
    // close() returns false because the close event is refused: the window hides itself instead,
    // keeping the points and the ticked axes.
    QVERIFY(!r.w->close());
    QCOMPARE(closing.count(), 1);
    QVERIFY(r.w->isHidden());
    // One point was appended, so the ring's next free position is 1. Zero would mean that closing
    // had emptied it.
    QCOMPARE(r.w->Model().Ring(0).lngNext(), 1);
    QVERIFY(r.w->chkYActive[0]->isChecked());
  }

  // Restore goes back to the state before minimising, here maximised, and not simply to a normal
  // window.
  void restoreBringsBackTheLastState() {
    Rig r;
    r.w->showMaximized();
    r.w->showMinimized();
    r.w->Restore();
    QVERIFY(r.w->windowState() & Qt::WindowMaximized);
    r.w->hide();
    // A hidden window has nothing to restore, and the call is refused with an exception instead of
    // showing it.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, r.w->Restore());
  }

  // ---- Axis rows and their events ----

  void loadListChoosesAnEntryPerAxis() {
    // Axis n takes entry n of the list. The events read: axis, text, list index.
    Rig r;
    r.List();
    QCOMPARE(r.log, (QStringList{"New 0 Forward Power 0", "New 1 Reflected Power 1", "New 2 RF On 2",
                                 "New 3 Temperature 3", "New 4 Voltage 4"}));
    QCOMPARE(r.w->cboYs[2]->currentText(), QStringLiteral("RF On"));
    // The tooltip repeats the chosen text.
    QCOMPARE(r.w->cboYs[2]->toolTip(), QStringLiteral("RF On"));
    QCOMPARE(r.w->cboYs[0]->count(), 6);
    // A second list: the ticked axes leave first.
    r.Tick(0);
    r.Tick(3);
    r.log.clear();
    r.List();
    QCOMPARE(r.log.mid(0, 2), (QStringList{"Deactivated 0 0", "Deactivated 3 3"}));
    // Two Deactivated events and five New events make seven. The order matters to an owner, which
    // hears that an axis has left before it hears of the new item.
    QCOMPARE(r.log.size(), 7);
    QVERIFY(r.log[2].startsWith("New 0"));
    // Loading a list leaves the axes unticked, so data flows again only after a new tick.
    QVERIFY(!r.w->chkYActive[0]->isChecked());
  }

  void firstTickRestartsTheClockAndEnablesSaveAndPrint() {
    Rig r;
    r.List();
    r.log.clear();
    QSignalSpy save(r.w.get(), &frmStripChart::SaveGraphAsEnabledChange);
    // Loading may already have started the stopwatch, so starts are counted from here.
    const int starts = r.watch->starts;
    r.Tick(2);
    // The fields are axis, text, list index and the boolean flag, which is 1 for "RF On".
    QCOMPARE(r.log, QStringList{"Activated 2 RF On 2 1"});
    QCOMPARE(r.watch->starts, starts + 1);
    QVERIFY(r.C().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(r.C().isButtonEnabled("savegraphas"));
    QVERIFY(r.C().isEnabled("mnuFilePrintGraph"));
    QVERIFY(save.count() >= 1);
    // A second tick does not restart the clock.
    r.Tick(0);
    // Restarting here would put new points of the running axis at times before its older ones.
    QCOMPARE(r.watch->starts, starts + 1);
    // The last untick disables Save and Print and clears the axes.
    r.Append(0, 2, 1);
    // Axis 2 is still ticked at this point, so it is the untick on the next line that leaves the
    // chart without an active axis.
    r.Tick(0, false);
    r.Tick(2, false);
    QCOMPARE(r.log.last(), QStringLiteral("Deactivated 2 2"));
    QVERIFY(!r.C().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(!r.C().isEnabled("mnuFilePrintGraph"));
    QVERIFY(r.w->Model().Ring(0).IsEmpty());
    // With no active axis left, the newest time goes back to zero along with the points.
    QCOMPARE(r.w->Model().sngNewestTime(), 0.f);
  }

  // The File entries follow the model's enable events, each change told
  // to the owner once; the entries keep their keys and toolbar button.
  void fileEntriesFollowTheAxes() {
    Rig r;
    r.List();
    clsStripChartModel& model = r.w->Model();
    // The model is driven directly, past the check boxes, to show that the entries follow its
    // events and not the window's controls. The spies are attached after this tick, so their
    // counts start at zero.
    model.SetAxisTicked(0, true);
    QSignalSpy save(r.w.get(), &frmStripChart::SaveGraphAsEnabledChange);
    QSignalSpy print(r.w.get(), &frmStripChart::PrintGraphEnabledChange);
    QVERIFY(r.C().isEnabled("mnuFileSaveGraphAs"));  // axis 0 is ticked
    model.SetAxisTicked(0, false);
    QCOMPARE(save.size(), 1);
    QCOMPARE(print.size(), 1);
    QVERIFY(!r.C().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(!r.C().isButtonEnabled("savegraphas"));
    QVERIFY(!r.C().isEnabled("mnuFilePrintGraph"));
    model.SetAxisTicked(1, true);
    QCOMPARE(save.size(), 2);
    QCOMPARE(print.size(), 2);
    QVERIFY(r.C().isEnabled("mnuFileSaveGraphAs") && r.C().isButtonEnabled("savegraphas"));
    QVERIFY(r.C().isEnabled("mnuFilePrintGraph"));
    // The event is raised by hand without a change of axes. Print alone reacts, and Save keeps its
    // state, so the two entries are shown to be independent.
    emit model.PrintGraphEnabledChange(false);  // Print follows the model's word alone
    QCOMPARE(print.size(), 3);
    QVERIFY(!r.C().isEnabled("mnuFilePrintGraph"));
    QVERIFY(r.C().isEnabled("mnuFileSaveGraphAs"));
    // Switching an entry on and off must not cost it its shortcut.
    QCOMPARE(r.C().Action("mnuFileSaveGraphAs")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    QCOMPARE(r.C().Action("mnuFilePrintGraph")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  }

  // The window unloading while its data file is written stops the save:
  // the wait window closes, the chosen file keeps what it held, and the
  // debug log says so.
  void unloadDuringASaveKeepsTheOldFile() {
    // The save's timer runs on the real clock here: the rig's test clock
    // would not move while the wait window is up.
    struct {
      clsScriptedDialogService boxes;
      clsTestStopwatch* watch = nullptr;
      std::unique_ptr<frmStripChart> w;
    } r;
    modSettings::DeleteSetting(Rig::Section());
    r.w = std::make_unique<frmStripChart>(MakeTestStopwatch(r.watch));
    r.w->setWinRegistrySection(Rig::Section());
    r.w->Load();
    r.w->LoadList(Items, IsBoolean, QList<bool>(Items.size(), false));
    r.w->chkYActive[0]->setChecked(true);
    // The points give the save enough rows to be still at work when the first slice ends.
    for (int i = 0; i < 500; ++i) {
      r.watch->reading = 0.1 * i;
      r.w->AppendSinglePoint(0, float(i));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.csv"));
    {
      // The chosen file exists beforehand, so that a save that wrote to it directly would be
      // caught by the comparison at the end.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    clsChartFileCommands& files = r.w->FileCommands();
    // One step per slice stretches the save over many slices. The hook then runs while rows are
    // still to be written.
    files.SetStepsPerSlice(1);
    // Unloads the window from inside the save's own loop, the situation this test is about.
    files.SetSliceHook([&] { r.w->Unload(); });
    // The scripted dialog service hands out this path in place of a real file dialog, so the call
    // below does not wait for a user.
    r.boxes.fileAnswers << path;
    r.w->mnuFileSaveGraphAs_Click();
    // The save ended with the slice in which the window unloaded; a second slice would mean that
    // it went on.
    QCOMPARE(files.Slices(), 1);
    QVERIFY(!files.Saving());
    QVERIFY(!files.frmSaveFileWait->isVisible());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old\r\n"));
    // The user is closing the window, so the stopped save is reported in the debug log only and
    // raises no message box.
    QVERIFY(r.boxes.boxes.isEmpty());
    QVERIFY(r.w->ErrorLog().GetErrorLog().contains(
        QStringLiteral("frmStripChart: WriteGraphToCsvTxt - the window closed during the save; ") + path));
  }

  // An exit while Save As waits (in its file dialog or its wait window)
  // unloads and deletes the window from inside that loop: the command
  // started from the menu or the toolbar ends without touching the window,
  // its command surface or the save again, and the old file stays.
  void exitDuringASaveStartedByTheUser_data() {
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("menu entry, in the wait") << false << false;
    QTest::newRow("toolbar button, in the wait") << true << false;
    QTest::newRow("menu entry, in the file dialog") << false << true;
    QTest::newRow("toolbar button, in the file dialog") << true << true;
  }
  void exitDuringASaveStartedByTheUser() {
    QFETCH(bool, button);
    QFETCH(bool, inDialog);
    // The real clock: a test clock would not move while the wait is up.
    clsScriptedDialogService boxes;
    clsTestStopwatch* watch = nullptr;
    std::unique_ptr<frmStripChart> w = LoadedOnTheRealClock(watch);
    for (int i = 0; i < 500; ++i) {
      watch->reading = 0.1 * i;
      w->AppendSinglePoint(0, float(i));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.csv"));
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    // A QPointer becomes null when its widget is destroyed, which lets the test check afterwards
    // that the window is really gone.
    QPointer<QWidget> window = w.get();
    int releases = 0;
    // Does what an exiting program does: unload first, then delete. The counter proves that it
    // ran, since the other checks would partly hold for a save that never started.
    const auto exit = [&] {
      ++releases;
      w->Unload();
      w.reset();  // last: the hook goes with the window
    };
    // whileShown runs while the scripted file dialog is up, so there the window is gone before the
    // chosen path comes back. The slice hook runs later, once writing has begun.
    if (inDialog) {
      boxes.whileShown = exit;
    } else {
      w->FileCommands().SetStepsPerSlice(1);
      w->FileCommands().SetSliceHook(exit);
    }
    boxes.fileAnswers << path;
    // The toolbar button and the menu entry are separate actions, each with its own way to the
    // command, so both are tried.
    QAction* start = button ? w->Commands().Button(QStringLiteral("savegraphas"))
                            : w->Commands().Action(QStringLiteral("mnuFileSaveGraphAs"));
    QVERIFY(start);
    // The action belongs to the window and is deleted during its own trigger. The pointer is not
    // to be used after this line.
    start->trigger();
    QCOMPARE(releases, 1);
    QVERIFY(window.isNull());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old\r\n"));
    // The old file is also the only one in the folder: an abandoned save leaves no partly written
    // file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.csv")});
    QVERIFY(boxes.boxes.isEmpty());
  }

  // The same exit while the print dialog of Print (menu entry) is up: the
  // dialog's answer prints nothing and no box shows.
  void exitDuringPrintStartedByTheUser() {
    clsScriptedDialogService boxes;
    clsTestStopwatch* watch = nullptr;
    std::unique_ptr<frmStripChart> w = LoadedOnTheRealClock(watch);
    w->AppendSinglePoint(0, 1.0f);
    QPointer<QWidget> window = w.get();
    // Counts how often printing gets as far as the hook that runs just before it.
    int printed = 0;
    w->FileCommands().SetBeforePrint([&](QPrinter&) { ++printed; });
    // Takes the place of the real print dialog. It deletes the window and then answers "accepted",
    // so the command has to notice by itself that its window is gone before it uses the answer.
    w->FileCommands().SetPrintDialog([&](QWidget*, QPrinter&, const QString&, int&) {
      w->Unload();
      w.reset();
      return true;  // accepted as the window went
    });
    QAction* print = w->Commands().Action(QStringLiteral("mnuFilePrintGraph"));
    QVERIFY(print && print->isEnabled());
    print->trigger();
    QVERIFY(window.isNull());
    QCOMPARE(printed, 0);
    QVERIFY(boxes.boxes.isEmpty());
    // A wait cursor set for the command has to be taken back on this path too, since it applies to
    // the whole program.
    QVERIFY(!QApplication::overrideCursor());
  }

  // A window lower than the graph it keeps (the options panel shown)
  // cuts the graph off: once drawn, the chart asks for no more repaints.
  void aGraphCutOffByTheWindowStopsRepainting() {
    Rig r;
    r.List();
    r.Tick(0);
    // These are pixels. The height is too small for the panel and the graph together, so part of
    // the graph lies outside the window.
    r.w->resize(900, 380);
    r.Show();
    clsPlotCanvas* graph = r.w->Graph();
    // The first drawing has to be finished before points are added, so the wait is for the state
    // and not for a fixed time.
    QTRY_VERIFY(!graph->RepaintPending());
    QVERIFY(graph->visibleRegion() != QRegion(graph->rect()));  // cut off
    for (int i = 0; i < 20; ++i) r.Append(0, 0.5 * i, float(i % 7));
    // The replot ticks on the test clock.
    for (int k = 0; k < 1000 && r.w->Model().Planner().Armed(); ++k) r.clock.Advance(1);
    // The loop above is bounded, so a replot that never ends fails here instead of hanging the
    // test.
    QVERIFY(!r.w->Model().Planner().Armed());
    int paints = 0;
    // Counts paint events on their way to the graph. Returning false lets each event through, so
    // the drawing itself is not changed by being watched.
    struct Counter : QObject {
      int& n;
      explicit Counter(int& count) : n(count) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
      }
    } counter(paints);
    // Lets the repaint caused by the new points take place first. The counter goes in only after
    // that, so it sees none of the expected painting.
    r.clock.Advance(clsPlotCanvas::RepaintIntervalMs);
    QTRY_VERIFY(!graph->RepaintPending());
    graph->installEventFilter(&counter);
    // Ten intervals pass with the event queue emptied after each. A graph that kept asking because
    // a part of it is never painted would show up as paints here.
    for (int i = 0; i < 10; ++i) {
      r.clock.Advance(clsPlotCanvas::RepaintIntervalMs);
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    QCOMPARE(paints, 0);
    QVERIFY(!graph->RepaintPending());
  }

  void duplicateTickIsRefused() {
    Rig r;
    r.List();
    // The refusal moves the focus back to the axis box, and a widget has focus only in an active
    // window.
    r.Show();
    r.Tick(0);
    // Choosing an item raises a New event, which is why the log is cleared after this line.
    r.w->cboYs[1]->setCurrentIndex(0);  // Y2 shows Forward Power too
    r.log.clear();
    r.Tick(1);
    QCOMPARE(r.boxes.boxes.size(), 1);
    QCOMPARE(r.boxes.boxes[0].title, QStringLiteral("Strip Chart Duplicate Axis Error - Tessaline"));
    QCOMPARE(r.boxes.boxes[0].text,
             QStringLiteral("The same value can not be selected twice on the strip chart. Please select a different "
                            "Y-axis."));
    QCOMPARE(r.boxes.boxes[0].icon, IDialogService::Icon::Warning);
    // The box was ticked by the caller and is taken back by the refusal. Box and model must agree,
    // or the row would look active without receiving points.
    QVERIFY(!r.w->chkYActive[1]->isChecked());
    QVERIFY(!r.w->Model().Axis(1).chkYActive);
    // The owner hears nothing of a refused tick, neither an Activated event nor a Deactivated one.
    QVERIFY(r.log.isEmpty());
    QVERIFY(r.w->cboYs[1]->hasFocus());
  }

  // What an owner drives without the window's controls: the Active box and
  // the time-axis option, with the events and refusals of the clicks.
  void ownerSetsAnAxisActive_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<bool>("sameItemOnY1");  // Y1 is ticked first with the axis's item
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("boxes");
    QTest::newRow("Y3 on") << 2 << false << true << QStringList{"Activated 2 RF On 2 1"} << 0;
    QTest::newRow("Y5 on") << 4 << false << true << QStringList{"Activated 4 Voltage 4 0"} << 0;
    // Y2 is given the item Y1 already shows, so the call is refused just like a click: one box and
    // no event.
    QTest::newRow("Y2 on showing Y1's item") << 1 << true << true << QStringList{} << 1;
    // Setting the state an axis already has raises neither an event nor a box.
    QTest::newRow("Y4 off when off") << 3 << false << false << QStringList{} << 0;
  }
  void ownerSetsAnAxisActive() {
    QFETCH(int, axis);
    QFETCH(bool, sameItemOnY1);
    QFETCH(bool, active);
    QFETCH(QStringList, events);
    QFETCH(int, boxes);
    Rig r;
    r.List();
    if (sameItemOnY1) {
      r.w->SetYAxisActive(0, true);
      // Entry 0 is the item of Y1, and choosing it here sets up the duplicate.
      r.w->cboYs[size_t(axis)]->setCurrentIndex(0);
    }
    r.log.clear();
    r.w->SetYAxisActive(axis, active);
    QCOMPARE(r.log, events);
    QCOMPARE(int(r.boxes.boxes.size()), boxes);
    // The axis ends up active only when that was asked for and the item was free.
    const bool on = active && !sameItemOnY1;
    QCOMPARE(r.w->YAxisActive(axis), on);
    QCOMPARE(r.w->chkYActive[size_t(axis)]->isChecked(), on);
    QCOMPARE(r.w->Model().Axis(axis).chkYActive, on);
    // In the duplicate row Y1 is still active, so Save stays enabled although the axis under test
    // was refused.
    QCOMPARE(r.C().isEnabled("mnuFileSaveGraphAs"), on || sameItemOnY1);
    // The rest switches the axis off again, which only makes sense for the rows that switched it
    // on.
    if (!on) return;
    r.log.clear();
    r.w->SetYAxisActive(axis, false);
    // The same number fills both places, because List gave each axis the entry with its own index.
    QCOMPARE(r.log, QStringList{QStringLiteral("Deactivated %1 %1").arg(axis)});
    QVERIFY(!r.w->YAxisActive(axis));
    // Setting an axis that does not exist throws, since the order cannot be carried out. Asking
    // about one just answers false.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.w->SetYAxisActive(frmStripChart::AxisCount, true));
    QVERIFY(!r.w->YAxisActive(-1));
  }

  void ownerChoosesTheTimeAxisOption() {
    Rig r;
    r.List();
    r.Tick(0);
    r.w->ChooseTimeAxisOption(0);
    QCOMPARE(r.w->ScrollingType(), 0);
    QVERIFY(r.w->optScrolling[0]->isChecked());
    // Data beyond the fixed axis's end: Scrolling jumps to the newest point.
    r.Append(0, 1, 5);
    r.Append(0, 35, 6);
    // A fixed axis does not follow the data: the point at 35 lies beyond the end, which stays at
    // 20.
    QCOMPARE(r.w->Model().sngXEnd, 20.f);
    r.w->ChooseTimeAxisOption(1);
    QCOMPARE(r.w->ScrollingType(), 1);
    QVERIFY(r.w->optScrolling[1]->isChecked() && !r.w->optScrolling[0]->isChecked());
    QVERIFY2(r.w->Model().sngXEnd >= 35.f, qPrintable(QString::number(r.w->Model().sngXEnd)));
    // The option already chosen is left alone: the axis is not moved again.
    r.w->Model().sngXOrigin = 0.f;
    r.w->Model().sngXEnd = 20.f;
    r.w->ChooseTimeAxisOption(1);
    QCOMPARE(r.w->Model().sngXEnd, 20.f);
    r.w->ChooseTimeAxisOption(0);
    QCOMPARE(r.w->ScrollingType(), 0);
    // An unknown option is refused before the current one is touched.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.w->ChooseTimeAxisOption(2));
    QCOMPARE(r.w->ScrollingType(), 0);
  }

  // Duplicates are found by text and not by list index: entries 0 and 1 are different items but
  // read the same, so the second tick is refused.
  void identicalTextsOfTwoItemsAreDuplicates() {
    Rig r;
    r.w->LoadList({"Power", "Power", ""}, {false, false, false}, {false, false, false});
    r.Tick(0);
    r.Tick(1);
    QCOMPARE(r.boxes.boxes.size(), 1);
    QVERIFY(!r.w->chkYActive[1]->isChecked());
  }

  void choosingAnotherItemOnATickedAxis() {
    Rig r;
    r.List();
    r.Tick(1);
    r.log.clear();
    // A new item ends the old recording: the axis leaves with its old index 1, is unticked, and
    // then reports the new item with index 5. It has to be ticked again to go on.
    r.w->cboYs[1]->setCurrentText("Current");
    QCOMPARE(r.log, (QStringList{"Deactivated 1 1", "New 1 Current 5"}));
    QVERIFY(!r.w->chkYActive[1]->isChecked());
    QCOMPARE(r.w->Model().Axis(1).intYListIndex, 5);
  }

  void booleanAxisLabelsAndNoDialog() {
    Rig r;
    r.List();
    r.Tick(2);  // "RF On" is boolean
    // A boolean axis labels only the top and bottom rows, since the rows between them would stand
    // for no value.
    for (int row = 0; row < 5; ++row) QCOMPARE(!r.w->lblY[2][size_t(row)]->isHidden(), row == 0 || row == 4);
    QCOMPARE(r.w->lblY[2][0]->text(), QStringLiteral("True"));
    QCOMPARE(r.w->lblY[2][4]->text(), QStringLiteral("False"));
    QCOMPARE(r.w->lblY[2][0]->toolTip(), QStringLiteral("RF On"));
    // A boolean axis gets a range of its own here, not the 0 to 1 of a numeric one.
    QCOMPARE(r.w->Model().Axis(2).sngYOrigin, 0.09f);
    r.w->ShowYAxisRange(2);  // returns at once: no dialog for a boolean axis
    QVERIFY(!r.w->YAxisRangeDialog(2)->isVisible());
  }

  void numericAxisDialogCaption() {
    Rig r;
    r.List();
    QString caption;
    // ShowYAxisRange does not return until the dialog is closed. The timer is set beforehand and
    // fires inside the dialog's loop, where it reads the title and cancels.
    QTimer::singleShot(0, [&] {
      caption = r.w->YAxisRangeDialog(1)->windowTitle();
      r.w->YAxisRangeDialog(1)->cmdCancel_Click();
    });
    r.w->ShowYAxisRange(1);
    // The title counts axes from 1, so the dialog of axis 1 says Y2.
    QCOMPARE(caption, QStringLiteral("Set Y2-Axis Range (Reflected Power) - Tessaline - Norvane Devices, Inc."));
  }

  void threeActiveAxesStackCentredOnEachRow() {
    Rig r;
    r.Show();
    r.List();
    // Axes 0, 3 and 4 leave a gap in the numbering, which shows whether the stack is built from
    // active axes only.
    r.Tick(0);
    r.Tick(3);
    r.Tick(4);
    frmStripChart& w = *r.w;
    const int h = w.lblY[0][0]->height();
    for (int row = 0; row < 5; ++row) {
      for (int axis : {1, 2}) QVERIFY(w.lblY[size_t(axis)][size_t(row)]->isHidden());
      QLabel* a = w.lblY[0][size_t(row)];
      QLabel* b = w.lblY[3][size_t(row)];
      QLabel* c = w.lblY[4][size_t(row)];
      QVERIFY(!a->isHidden() && !b->isHidden() && !c->isHidden());
      QCOMPARE(b->y() - a->y(), h);  // no gap where Y2 and Y3 are inactive
      QCOMPARE(c->y() - b->y(), h);
      const double line = Tw(w.Graph()->y()) + row * w.DownSpacing();
      // The middle of the stack lies halfway between the top of the first label and the bottom of
      // the last, which is its top plus h. One pixel is allowed for rounding.
      QVERIFY(qAbs(Px(line) - (a->y() + c->y() + h) / 2.0) <= 1.0);
      QCOMPARE(a->x(), Px(100));
    }
    // Row 0 is the top of the graph and shows the end of the range; row 4 shows the origin.
    QCOMPARE(w.lblY[0][0]->text(), QStringLiteral("1.000"));
    QCOMPARE(w.lblY[0][4]->text(), QStringLiteral("0"));
    // Values below 1 are written with an exponent that is a multiple of three, so the middle of 0
    // to 1 reads 500.000e-3.
    QCOMPARE(w.lblY[0][2]->text(), QStringLiteral("500.000e-3"));
  }

  // ---- Range dialogs ----

  void useOnAllSetsFiveRangesAndAutoFitOff() {
    Rig r;
    r.List();
    // The dialog of axis 2 is used so that the change has to reach axes on both sides of it.
    frmAxisRange* d = r.w->YAxisRangeDialog(2);
    d->txtOrigin->setText("-5");
    d->txtEndPoint->setText("5");
    d->chkUseOnAllAxes->setChecked(true);
    d->cmdApply_Click();
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(r.w->Model().Axis(i).sngYOrigin, -5.f);
      QCOMPARE(r.w->Model().Axis(i).sngYEnd, 5.f);
      // Auto-fit goes off with a range set by hand, because the next point would otherwise replace
      // that range.
      QVERIFY(!r.w->Model().Axis(i).boolYAutoFit);
      QCOMPARE(r.w->AutoFitImageKey(i), QStringLiteral("RedUp"));
      // The other dialogs take over the range as well, so opening one of them later starts from
      // what its axis really shows.
      QCOMPARE(r.w->YAxisRangeDialog(i)->Origin(), -5.f);
    }
  }

  // Two nearly equal ends would leave almost nothing to divide by when values are scaled, so the
  // end is moved to at least 0.00001 above the origin.
  void singleAxisRangeIsWidenedToTheMinimum() {
    Rig r;
    frmAxisRange* d = r.w->YAxisRangeDialog(0);
    d->Range(2.0f, 2.000001f);
    r.w->YAxisRangeApplied(0);
    QCOMPARE(r.w->Model().Axis(0).sngYEnd, 2.0f + 0.00001f);
    // The box for all axes was not ticked, so the neighbouring axis keeps both its range and its
    // auto-fit.
    QCOMPARE(r.w->Model().Axis(1).sngYEnd, 1.f);
    QVERIFY(r.w->Model().Axis(1).boolYAutoFit);
  }

  void timeRange_data() {
    QTest::addColumn<float>("origin");
    QTest::addColumn<float>("end");
    QTest::addColumn<int>("mode");
    QTest::addColumn<float>("expectedEnd");
    // The newest point is at 30. A range that ends at 10 cannot show it and makes the axis fixed,
    // while one that ends at 40 lets it scroll.
    QTest::newRow("ends before the newest point") << 0.f << 10.f << 0 << 10.f;
    QTest::newRow("ends after it") << 0.f << 40.f << 1 << 40.f;
    // The width of 0.004 is below the smallest allowed, 0.01, so the end becomes 35 + 0.01. It
    // still lies after the newest point, hence scrolling.
    QTest::newRow("narrow") << 35.f << 35.004f << 1 << 35.01f;
  }
  void timeRange() {
    QFETCH(float, origin);
    QFETCH(float, end);
    QFETCH(int, mode);
    QFETCH(float, expectedEnd);
    Rig r;
    r.List();
    r.Tick(0);
    r.Append(0, 30, 1);
    r.w->XAxisRangeDialog()->Range(origin, end);
    r.w->ApplyXAxisRange();
    QCOMPARE(r.w->ScrollingType(), mode);
    QCOMPARE(r.w->Model().sngXOrigin, origin);
    QCOMPARE(r.w->Model().sngXEnd, expectedEnd);
  }

  void setTimeAndScrollingPastTheNewestPoint() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Append(0, 30, 1);
    r.w->setScrollingType(0);
    // The dialog's range is 10 wide and ends before the newest point at 30. Scrolling keeps the
    // width and moves the start to that point, which gives 30 to 40.
    r.w->XAxisRangeDialog()->Range(0, 10);
    r.w->mnuViewSetTimeScrolling_Click();
    QCOMPARE(r.w->ScrollingType(), 1);
    QCOMPARE(r.w->Model().sngXOrigin, 30.f);
    QCOMPARE(r.w->Model().sngXEnd, 40.f);
  }

  void setTimeScrollingAndAutoFit() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Append(0, 1, 3);
    // Auto-fit is on by default and is switched off first, so that the command can be seen to
    // switch it on.
    for (int i = 0; i < 5; ++i) r.w->Model().Axis(i).boolYAutoFit = false;
    r.C().Run("mnuPopupSetTimeScrollingAutoFit");
    for (int i = 0; i < 5; ++i) {
      QVERIFY(r.w->Model().Axis(i).boolYAutoFit);
      // The fit is also marked as not started, so that it begins anew and does not carry on from
      // the earlier extremes.
      QVERIFY(!r.w->Model().Axis(i).boolFitStarted);
    }
    QCOMPARE(r.w->Model().sngXEnd, 20.f);
  }

  // ---- Mouse ----

  void leftClickSelectsFixedAndChangesNoRange() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Show();
    const QPoint mid = r.w->Graph()->rect().center();
    // Press and release fall on the same point, so no area is selected. The click still fixes the
    // time axis, which keeps the picture still for the user, but leaves the ranges alone.
    QTest::mouseClick(r.w->Graph(), Qt::LeftButton, {}, mid);
    QCOMPARE(r.w->ScrollingType(), 0);
    QCOMPARE(r.w->Model().sngXOrigin, 0.f);
    QCOMPARE(r.w->Model().sngXEnd, 20.f);
    QCOMPARE(r.w->Model().Axis(0).sngYEnd, 1.f);
    QVERIFY(!r.w->Model().ZoomDrag().Active());
    // Whether the readout is filled depends on a mouse move having been delivered, so both
    // outcomes are accepted.
    QVERIFY(r.w->lblXCoordinate->text().isEmpty() || r.w->lblXCoordinate->text().startsWith("Time: "));
  }

  void dragZoomsIn() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Show();
    // The handlers take fractions of the graph, with y counted from the bottom. The drag runs from
    // right to left, so the ends also have to be put in order.
    r.w->picGraph_MouseDown(Qt::LeftButton, 0.75, 0.8);
    r.w->picGraph_MouseMove(0.25, 0.2);
    QVERIFY(r.w->Graph()->ZoomBoxVisible());
    // 0.2 of the range 0 to 1 is 0.2, written 200.000e-3; a quarter of the 20 seconds is 5.
    QCOMPARE(r.w->lblYCoordinate[0]->text(), QStringLiteral("Y1: 200.000e-3"));
    QCOMPARE(r.w->lblXCoordinate->text(), QStringLiteral("Time: 5.000"));
    QVERIFY(r.w->lblYCoordinate[1]->text().isEmpty());  // inactive: left alone
    r.w->picGraph_MouseUp(Qt::LeftButton, 0.25, 0.2);
    // The drag from 0.75 to 0.25 of 20 seconds selects 15 to 5, which becomes the range 5 to 15.
    QCOMPARE(r.w->Model().sngXOrigin, 5.f);
    QCOMPARE(r.w->Model().sngXEnd, 15.f);
    // A zoomed axis loses its auto-fit, or the next point would undo the zoom.
    QVERIFY(!r.w->Model().Axis(0).boolYAutoFit);
    QVERIFY(!r.w->Graph()->ZoomBoxVisible());
    QCOMPARE(r.w->lblXTime[0]->text(), QStringLiteral("5.000"));
  }

  void pressOnAnImageAndReleaseOutside() {
    Rig r;
    r.Show();
    QLabel* img = r.w->imgYAutoFit[1];
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(5, 5));
    // AutoFitImageKey gives the picture for the state, and the imageKey property the one on
    // display. While the button is down only the display changes.
    QCOMPARE(r.w->AutoFitImageKey(1), QStringLiteral("GreenUp"));
    QCOMPARE(img->property("imageKey").toString(), QStringLiteral("GreenDown"));
    // Three pixels beyond the right edge is outside the picture, so the press is abandoned: the
    // display goes back and auto-fit stays on.
    QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(img->width() + 3, 5));
    QVERIFY(r.w->Model().Axis(1).boolYAutoFit);
    QCOMPARE(img->property("imageKey").toString(), QStringLiteral("GreenUp"));
    QTest::mousePress(img, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!r.w->Model().Axis(1).boolYAutoFit);
    QCOMPARE(img->property("imageKey").toString(), QStringLiteral("RedUp"));
    QLabel* lines = r.w->imgYDrawLines[1];
    QTest::mousePress(lines, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(lines, Qt::LeftButton, {}, QPoint(5, 5));
    // The two pictures of an axis act separately: this click switches the lines off and leaves
    // auto-fit as the earlier click set it.
    QVERIFY(!r.w->Model().Axis(1).boolYDrawLines);
    QVERIFY(r.w->Model().Axis(1).boolYAutoFit == false);
  }

  void rightClickOpensThePopupAfterTheDoubleClickTime() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Show();
    QMenu* popup = r.C().Menu("mnuPopup");
    const int wait = r.w->GraphRightClicks().DoubleClickTime();
    // A single right click cannot be told from the first half of a double click, so the menu waits
    // until the double-click time is over. The two checks below stand one millisecond before and
    // at that limit.
    r.w->picGraph_MouseUp(Qt::RightButton, 0.5, 0.5);
    r.clock.Advance(wait - 1);
    QVERIFY(!popup->isVisible());
    r.clock.Advance(1);
    QVERIFY(popup->isVisible());
    // An open popup takes mouse and keyboard input, so it is closed before the test ends.
    popup->hide();
  }

  void rightDoubleClickAutoFitsAndOpensNoMenu() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Append(0, 1, 10);
    r.Append(0, 2, 20);
    r.Show();
    QMenu* popup = r.C().Menu("mnuPopup");
    // Two releases 10 ms apart make a double click. The 5 seconds that follow are to show that the
    // waiting menu was dropped and not just delayed.
    r.w->picGraph_MouseUp(Qt::RightButton, 0.5, 0.5);
    r.clock.Advance(10);
    r.w->picGraph_MouseUp(Qt::RightButton, 0.5, 0.5);
    r.clock.Advance(5000);
    QVERIFY(!popup->isVisible());
    // The double click fits the range once, with continuous auto-fit left off. The new end lies
    // above the largest value, 20, so the highest point is not on the edge.
    QVERIFY(!r.w->Model().Axis(0).boolYAutoFit);
    QVERIFY(r.w->Model().Axis(0).sngYEnd > 20.f);
  }

  void colourChooserColoursTheAxis() {
    Rig r;
    QCOMPARE(r.w->ColorChooser(1)->Color(), 16776960u);
    // A colour chosen in the dialog goes to the model and to both sets of labels, the one in the
    // options panel and the one beside the graph.
    r.w->ColorChooser(1)->setColor(0x0000FF00);
    QCOMPARE(r.w->Model().Axis(1).clrYColor, 0x0000FF00u);
    QCOMPARE(r.w->lblYs[1]->palette().color(QPalette::WindowText), QColor(Qt::green));
    QCOMPARE(r.w->lblY[1][3]->palette().color(QPalette::WindowText), QColor(Qt::green));
    QCOMPARE(r.w->Model().Axis(0).clrYColor, 255u);
  }

  void colourSchemeWhite() {
    Rig r;
    r.w->optBackgroundColor[1]->setChecked(true);
    QCOMPARE(r.w->BackgroundChoice(), 1);
    QCOMPARE(r.w->Graph()->BackColour(), 0xFFFFFFu);
    // The scheme colours the panel and its plain texts. A label that carries an axis colour is
    // left out, since that colour links it to its curve.
    QCOMPARE(r.w->fmeOptions->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(r.w->lblYChoices->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(r.w->lblYs[0]->palette().color(QPalette::WindowText), QColor(Qt::red));  // the axis colour stays
    QCOMPARE(r.w->DrawLinesImageKey(0), QStringLiteral("GreenUpWhiteBackground"));
  }

  // ---- Menus and toolbar ----

  void menuCaptionsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    const char* rows[][3] = {
        {"mnuFileSaveGraphAs", "&Save Strip Chart As...", "Ctrl+H"},
        {"mnuFilePrintGraph", "&Print Strip Chart...", "Ctrl+P"},
        {"mnuFileClose", "&Close", ""},
        {"mnuEditCopy", "&Copy", "Ctrl+C"},
        {"mnuEditPaste", "&Paste", "Ctrl+V"},
        {"mnuViewShowOptions", "&Show Options", "F8"},
        {"mnuViewHideOptions", "&Hide Options", "Shift+F8"},
        {"mnuViewSetTimeScrollingAutoFit", "S&et Time, Scrolling, and Auto-Fit", "F2"},
        {"mnuViewSetTimeScrolling", "Set T&ime and Scrolling", "Shift+F2"},
        {"mnuViewScrolling", "Scrolling &Time Axis", "F3"},
        {"mnuViewFixed", "&Fixed Time Axis", "Shift+F3"},
        {"mnuViewClearAllAxes", "&Clear All Axes", "F4"},
        {"mnuViewAutoFitAll", "&Auto-Fit All Axes", "Ctrl+A"},
        {"mnuViewResetYAxisAutoFitRanges", "&Reset Y-Axis Auto-Fit Ranges", "Ctrl+R"},
        {"mnuWorkStationTerminal", "Show &Terminal", "Ctrl+J"},
        {"mnuWorkStationArvelle", "Show Ar&velle Work Station", "Ctrl+I"},
        {"mnuWorkStationPyrance", "Show &RF Work Station", "Ctrl+W"},
        {"mnuWorkStationVexa", "Show &VEXA Work Station", "Ctrl+G"},
        {"mnuWorkStationZephrel", "Show &Zephrel Work Station", "Ctrl+U"},
        {"mnuTerminalPortOpen", "&Open Port", "F5"},
        {"mnuTerminalPortClose", "C&lose Port", "Shift+F5"},
        {"mnuTerminalPortType", "Port T&ype", ""},
        {"mnuTerminalPortNumber", "&Port Number", ""},
        {"mnuTerminalPortBaudRate", "&Baud Rate", ""},
        {"mnuTerminalPortSettings", "Port &Settings...", "F6"},
        {"mnuTerminalPortTypeCycleNext", "&Cycle to Next Port Type", "F12"},
        {"mnuVexaPortOpen", "&Open Port", "F7"},
        {"mnuVexaPortClose", "C&lose Port", "Shift+F7"},
        {"mnuVexaPortSettings", "Port &Settings...", "Shift+F6"},
        {"mnuVexaPortTypeCycleNext", "&Cycle to Next Port Type", "Shift+F12"},
        {"mnuZephrelPortOpen", "&Open Port", ""},
        {"mnuZephrelPortClose", "C&lose Port", ""},
        {"mnuHelpShowDebugLog", "Show &Debug Log", "F9"},
        {"mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9"},
        {"mnuHelpAbout", "&About Tessaline", ""},
        {"mnuPopupClearGraph", "&Clear All Axes", ""},
    };
    // The entry's name is also the row's tag, so a failure names the menu entry directly.
    for (const auto& row : rows) QTest::newRow(row[0]) << row[0] << row[1] << row[2];
  }
  void menuCaptionsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    // Nothing is loaded, because the menus are built by the constructor.
    Rig r(false);
    QAction* a = r.C().Action(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    // An empty text gives an empty key sequence, which is what an entry without a shortcut has.
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
  }

  void menuBarOrderAndPortItems() {
    Rig r(false);
    QStringList bar;
    for (QAction* a : r.C().MenuBar()->actions()) bar << a->text();
    QCOMPARE(bar, (QStringList{"&File", "&Edit", "&View", "&Work Station", "Te&rminal Port", "&VEXA Port",
                               "&Zephrel Port", "&Help"}));
    QCOMPARE(r.C().Action("mnuVexaPortNumberValue", 3)->shortcut(), QKeySequence("Ctrl+Shift+F3"));
    QCOMPARE(r.C().Action("mnuTerminalPortNumberValue", 9)->shortcut(), QKeySequence("Ctrl+F9"));
    // There is a number key for ports 1 to 9 only in this menu, so port 10 has no shortcut.
    QCOMPARE(r.C().Action("mnuTerminalPortNumberValue", 10)->shortcut(), QKeySequence());
    // Type 2, sharing the terminal's port, makes no sense for the terminal itself, so its menu has
    // no such entry and Action returns null.
    QVERIFY(!r.C().Action("mnuTerminalPortTypeValue", 2));
    QCOMPARE(r.C().Action("mnuVexaPortTypeValue", 2)->text(),
             QStringLiteral("&Use the Terminal Port for VEXA Communications"));
    QCOMPARE(r.C().Menu("mnuPopup")->title(), QStringLiteral("Popup Menu"));
  }

  void toolbarTips() {
    Rig r(false);
    // A tip is the caption, four spaces and the shortcut, or just the caption where there is no
    // shortcut. "-" stands for a separator, which takes up a position of its own.
    const QStringList tips{"Show Terminal    Ctrl+J",
                           "Show Arvelle Work Station    Ctrl+I",
                           "Show RF Work Station    Ctrl+W",
                           "Show VEXA Work Station    Ctrl+G",
                           "Show Zephrel Work Station    Ctrl+U",
                           "-",
                           "Open Terminal Port    F5",
                           "Close Terminal Port    Shift+F5",
                           "Terminal Port Settings...    F6",
                           "-",
                           "Open VEXA Port    F7",
                           "Close VEXA Port    Shift+F7",
                           "VEXA Port Settings...    Shift+F6",
                           "-",
                           "Open Zephrel Port",
                           "Close Zephrel Port",
                           "-",
                           "Save Strip Chart As...    Ctrl+H",
                           "-",
                           "Clear All Axes    F4",
                           "-",
                           "Show Options    F8",
                           "Hide Options    Shift+F8"};
    const QStringList keys{"showterminal", "showarvelleworkstation", "showpyranceworkstation", "showvexaworkstation",
                           "showzephrelworkstation", "", "terminalportopen", "terminalportclose",
                           "terminalportsettings", "", "vexaportopen", "vexaportclose", "vexaportsettings", "",
                           "zephrelportopen", "zephrelportclose", "", "savegraphas", "", "clearallaxes", "",
                           "optionsshow", "optionshide"};
    QCOMPARE(r.C().ButtonCount(), 23);
    // Button positions count from 1 while the lists count from 0, hence p - 1.
    for (int p = 1; p <= 23; ++p) {
      QAction* b = r.C().ButtonAt(p);
      if (tips[p - 1] == "-") {
        QVERIFY2(b->isSeparator(), qPrintable(QString::number(p)));
      } else {
        QCOMPARE(b->toolTip().toLatin1(), tips[p - 1].toLatin1());
        QCOMPARE(b->objectName(), keys[p - 1]);
      }
    }
  }

  void buttonsRunTheirEntries_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("event");
    QTest::newRow("1") << 1 << int(E::ShowTerminal);
    QTest::newRow("2") << 2 << int(E::ShowArvelleWorkStation);
    QTest::newRow("3") << 3 << int(E::ShowPyranceWorkStation);
    QTest::newRow("4") << 4 << int(E::ShowVexaWorkStation);
    QTest::newRow("5") << 5 << int(E::ShowZephrelWorkStation);
    // Positions 7, 11 and 15 open different ports but raise the same event. This test checks the
    // kind of event and not which port it is for.
    QTest::newRow("7") << 7 << int(E::OpenPort);
    QTest::newRow("8") << 8 << int(E::ClosePort);
    QTest::newRow("9") << 9 << int(E::ShowPortSettings);
    QTest::newRow("11") << 11 << int(E::OpenPort);
    QTest::newRow("12") << 12 << int(E::ClosePort);
    QTest::newRow("13") << 13 << int(E::ShowPortSettings);
    QTest::newRow("15") << 15 << int(E::OpenPort);
    QTest::newRow("16") << 16 << int(E::ClosePort);
  }
  void buttonsRunTheirEntries() {
    QFETCH(int, position);
    QFETCH(int, event);
    Rig r;
    QSignalSpy raised(&r.w->Events(), &clsChildWindowEvents::Raised);
    // The button is looked up by position and clicked by its key, so the two ways of naming a
    // button are tested against each other.
    QVERIFY(r.C().ButtonClick(r.C().ButtonAt(position)->objectName()));
    QCOMPARE(raised.count(), 1);
    QCOMPARE(raised[0][0].value<ChildWindowEvent>(), ChildWindowEvent(event));
  }

  void portItemValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("argument");
    // The argument is the value behind an entry and not its position: entry 9 of the baud rates
    // sends 76800.
    QTest::newRow("Baud 76800") << "mnuTerminalPortBaudRateValue" << 9 << int(E::SetBaudRate) << 76800;
    QTest::newRow("Port 16") << "mnuVexaPortNumberValue" << 16 << int(E::SetPortNumber) << 16;
    QTest::newRow("TCP/IP Client") << "mnuTerminalPortTypeValue" << 1 << int(E::SetPortType) << 1;
    QTest::newRow("use the terminal port") << "mnuVexaPortTypeValue" << 2 << int(E::SetPortType) << 2;
    // An index of -1 asks for a plain entry that is not part of a numbered group. The command
    // needs no value and sends 0.
    QTest::newRow("cycle") << "mnuVexaPortTypeCycleNext" << -1 << int(E::CyclePortType) << 0;
  }
  void portItemValues() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, event);
    QFETCH(int, argument);
    Rig r;
    QSignalSpy raised(&r.w->Events(), &clsChildWindowEvents::Raised);
    r.C().Action(name, index)->trigger();
    QCOMPARE(raised.count(), 1);
    QCOMPARE(raised[0][0].value<ChildWindowEvent>(), ChildWindowEvent(event));
    QCOMPARE(raised[0][1].toInt(), argument);
  }

  void hidingAButtonByPosition() {
    Rig r;
    r.C().HideToolbarButton(2);
    // The button's own flag is read from its action, so the window need not be shown.
    QVERIFY(!r.C().Button("showarvelleworkstation")->isVisible());
    QVERIFY(r.C().Button("showterminal")->isVisible());
    // Hiding a toolbar button leaves the menu entry of the same command in place, so the command
    // can still be reached.
    QVERIFY(r.C().Action("mnuWorkStationArvelle")->isVisible());
    // An unknown key is answered with false and raises no error.
    QVERIFY(!r.C().ButtonClick("unknownkey"));
  }

  void portCaptions() {
    Rig r;
    clsScriptedDialogService boxes;
    frmDualPortSettings ports;
    ports.Load();
    // With a TCP/IP connection the entries for port number and baud rate have no use, so they are
    // expected to be disabled below.
    ports.setPortType(1, frmDualPortSettings::TcpIpClientType);
    r.w->SetVexaPortStatus(ports, "VEXA Strip Chart");
    QCOMPARE(r.w->windowTitle(), QStringLiteral("VEXA Strip Chart - Tessaline - Norvane Devices, Inc."));
    QVERIFY(!r.C().isEnabled("mnuVexaPortNumber"));
    QVERIFY(!r.C().isEnabled("mnuVexaPortBaudRate"));
    QVERIFY(r.C().isEnabled("mnuVexaPortOpen"));
    // The port has not been opened, so opening is offered and closing is not.
    QVERIFY(r.C().isButtonEnabled("vexaportopen"));
    QVERIFY(!r.C().isButtonEnabled("vexaportclose"));
    QVERIFY(r.C().isChecked("mnuVexaPortTypeValue", 1));
  }

  void clearAllAxes_data() {
    QTest::addColumn<float>("span");
    QTest::addColumn<bool>("active");
    QTest::addColumn<float>("end");
    // Clearing keeps the width of the time range and moves its start to 0, but not below a width
    // of 0.01: 3 to 3.005 becomes 0 to 0.01, and 3 to 18 becomes 0 to 15.
    QTest::newRow("0.005 s, no axis") << 0.005f << false << 0.01f;
    QTest::newRow("0.005 s, an axis") << 0.005f << true << 0.01f;
    QTest::newRow("15 s") << 15.f << true << 15.f;
  }
  void clearAllAxes() {
    QFETCH(float, span);
    QFETCH(bool, active);
    QFETCH(float, end);
    Rig r;
    r.List();
    if (active) {
      r.Tick(0);
      r.Append(0, 1, 2);
    }
    r.w->Model().sngXOrigin = 3;
    r.w->Model().sngXEnd = 3 + span;
    const int starts = r.watch->starts;
    r.C().Run("mnuViewClearAllAxes");
    QCOMPARE(r.w->Model().sngXOrigin, 0.f);
    // 3 + 0.005 - 3 is not exactly 0.005 in floats, so the end is compared with a small tolerance.
    QVERIFY(qAbs(r.w->Model().sngXEnd - end) < 1e-5f);
    // The stopwatch restarts only while an axis is recording.
    QCOMPARE(r.watch->starts, starts + (active ? 1 : 0));
    QVERIFY(r.w->Model().Ring(0).IsEmpty());
  }

  void resetAutoFitRangesRedrawsNothing() {
    Rig r;
    r.List();
    r.Tick(0);
    r.Append(0, 1, 50);
    // The range is noted after the point has been fitted. The reset forgets the fit's progress
    // only, and the range on screen stays until it is fitted again.
    const float end = r.w->Model().Axis(0).sngYEnd;
    r.C().Run("mnuViewResetYAxisAutoFitRanges");
    QVERIFY(!r.w->Model().Axis(0).boolFitStarted);
    QCOMPARE(r.w->Model().Axis(0).sngYEnd, end);
  }

  void helpUsesTheGivenLog() {
    Rig r;
    auto log = std::make_shared<clsErrorLog>();
    // The owner's log takes the place of the window's own, so the Help entry has to clear this
    // object.
    r.w->setErrorLogObj(log);
    log->LogError("a line");
    QSignalSpy cleared(log.get(), &clsErrorLog::Cleared);
    r.C().Run("mnuHelpClearDebugLog");
    QCOMPARE(cleared.count(), 1);
  }

  // ---- Pictures ----

  // The window with a fixed data set on both colour schemes, on a real X
  // server: the whole window against its golden picture within a small
  // tolerance (fonts), the graph area pixel for pixel. Set
  // TESSALINE_UPDATE_GOLDEN=1 to write new golden pictures.
  void screenshotsMatchTheGoldenPictures_data() {
    QTest::addColumn<int>("scheme");
    QTest::newRow("black") << 0;
    QTest::newRow("white") << 1;
  }
  void screenshotsMatchTheGoldenPictures() {
    QFETCH(int, scheme);
    // Other platforms draw fonts and frames differently, and the stored pictures would not match
    // there.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("pictures are compared on a real X server");
    // Looked up here but checked only after the graph has been compared, since that comparison
    // does not need the tool.
    const QString compare = QStandardPaths::findExecutable("compare");
    Rig r;
    frmStripChart& w = *r.w;
    w.setWindowTitle("VEXA Strip Chart - Tessaline - Norvane Devices, Inc.");
    w.resize(Px(15270), Px(10935));
    w.optBackgroundColor[size_t(scheme)]->setChecked(true);
    r.List();
    // Auto-fit is off so that the data cannot move the ranges. The flags are set straight in the
    // model, so the pictures have to be refreshed by the call that follows.
    for (int i = 0; i < 5; ++i) w.Model().Axis(i).boolYAutoFit = false;
    w.Model().ShowAutoFitImages();
    w.YAxisRangeDialog(0)->Range(-1.5f, 1.5f);
    w.YAxisRangeApplied(0);
    w.YAxisRangeDialog(1)->Range(0, 100);
    w.YAxisRangeApplied(1);
    r.Tick(0);
    r.Tick(1);
    r.Tick(2);
    for (int k = 0; k < 400; ++k) {
      // 400 points at 0.045 s end at 17.955 s, inside the 20 second range, so the time axis does
      // not scroll.
      const double t = k * 0.045;
      // One reading serves all three points of a round, so they share the same time.
      r.watch->reading = t;
      w.AppendSinglePoint(0, float(std::sin(t)));
      w.AppendSinglePoint(1, float(50 + 40 * std::cos(t * 0.7)));
      // The value changes every 60 points, or 2.7 seconds, starting with true.
      w.AppendBooleanPoint(2, (k / 60) % 2 == 0);
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Model().Replot();
    // The replot ticks on the project clock, which is the rig's.
    for (int tick = 0; tick < 1000 && w.Graph()->ReplotTimerActive(); ++tick) r.clock.Advance(1);
    // Grabbing the window during a replot would catch a half-drawn graph. The bounded loop makes a
    // replot that never finishes fail here.
    QVERIFY(!w.Graph()->ReplotTimerActive());
    // The drawn curves reach the screen with the next repaint, which waits for this interval on
    // the test clock.
    r.clock.Advance(clsPlotCanvas::RepaintIntervalMs);
    QCoreApplication::processEvents();

    const QString tag = scheme == 0 ? QStringLiteral("black") : QStringLiteral("white");
    const QString data = qEnvironmentVariable("TESSALINE_SOURCE_DIR") + "/tests/charts/data/";
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    QDir().mkpath(out);
    // Both sides are brought to the same pixel format without transparency, so that only colours
    // are compared.
    const QImage window = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage graph = w.Graph()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString windowName = "strip_window_" + tag + ".png", graphName = "strip_graph_" + tag + ".png";
    // The pictures are saved before any comparison, so they are there to look at when the test
    // fails.
    QVERIFY(window.save(out + "/" + windowName));
    QVERIFY(graph.save(out + "/" + graphName));
    // The test goes on after writing and compares with the pictures just written, so an update run
    // does not detect differences in the graph.
    if (qEnvironmentVariableIsSet("TESSALINE_UPDATE_GOLDEN")) {
      QVERIFY(window.save(data + windowName));
      QVERIFY(graph.save(data + graphName));
    }
    const QImage goldenGraph = QImage(data + graphName).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!goldenGraph.isNull(), qPrintable(data + graphName));
    QCOMPARE(graph.size(), goldenGraph.size());
    // The graph area holds no text that depends on fonts, so it has to match exactly.
    QVERIFY(graph == goldenGraph);

    if (compare.isEmpty()) QSKIP("ImageMagick's compare is not installed");
    QProcess p;
    // AE counts the pixels that differ, and the fuzz setting ignores colour differences of up to
    // 10 percent. The third file receives a picture of the differences.
    p.start(compare, {"-metric", "AE", "-fuzz", "10%", data + windowName, out + "/" + windowName,
                      out + "/diff_" + windowName});
    QVERIFY(p.waitForFinished(60000));
    // The tool writes the count to standard error. Its exit code is not checked, because it also
    // reports a mere difference between the pictures that way.
    const QByteArray metric = p.readAllStandardError().trimmed();
    bool ok = false;
    // Only the first word is read, as further figures may follow the count. If the tool failed,
    // that word is no number and its message is shown by the next check.
    const double differing = metric.split(' ').value(0).toDouble(&ok);
    QVERIFY2(ok, metric.constData());
    // Fonts may differ a little from machine to machine; the layout may not.
    QVERIFY2(differing <= 0.01 * window.width() * window.height(), metric.constData());
  }

  // ---- Activation ----

  void activatedOnlyFromAnotherWindow() {
    Rig r;
    QWidget other;
    other.resize(200, 100);
    // The other window is shown first, so that the chart's activation is a change between two
    // windows of the program.
    other.show();
    QSignalSpy activated(&r.w->Events(), &clsChildWindowEvents::Activated);
    r.Show();
    QCOMPARE(activated.count(), 1);
    // The chart's own dialog comes and goes: no second event.
    QDialog own(r.w.get());
    own.show();
    own.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&own));
    own.hide();
    r.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.w.get()));
    // The chart did lose and regain the active state, but to its own dialog, so the owner is not
    // told.
    QCOMPARE(activated.count(), 1);
    // Another window of the program, then back: one more.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    r.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.w.get()));
    QCOMPARE(activated.count(), 2);
  }
};

// Supplies main with a QApplication, which widgets need. The include after it brings in the
// generated Qt code, needed because the class is declared in a source file and not in a header.
QTEST_MAIN(tst_frmStripChart)
#include "tst_frmStripChart.moc"
