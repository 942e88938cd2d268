// The one X-Y plot window over both of its rows, the scatter plot and the
// pulse-edge plot: what both must do alike, row by row.
#include "commands/clsCommandSurface.h"
#include "charts/widgets/clsPlotCanvas.h"
#include "charts/widgets/frmScatterPlot.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "common/modSettings.h"
#include "pulsesmith/widgets/frmPulseEdgePlot.h"

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using E = ChildWindowEvent;

namespace {
// The settings section used by these tests alone, so wiping it before each run leaves other stored
// settings untouched.
const QString Section = QStringLiteral("TestXYPlotRows");

// A loaded window of the row on a clean section, with five items, the
// second one boolean.
struct Win {
  // Both rows are held through a frmScatterPlot pointer, since the pulse-edge window derives from
  // it; the tests can then drive either one with the same code.
  explicit Win(bool pulseEdge, bool list = true) {
    if (pulseEdge)
      w = std::make_unique<frmPulseEdgePlot>();
    else
      w = std::make_unique<frmScatterPlot>();
    // The section is set before Load so that whatever Load reads from the settings comes from the
    // section init() has just cleared.
    w->setWinRegistrySection(Section);
    w->Load();
    w->setErrorLogObj(log);
    // Tests that only use the commands pass list = false and work on a window without items.
    if (list)
      w->LoadList({"Fwd Power", "RF On", "Refl Power", "Temp", "Volts", ""}, {false, true, false, false, false, false},
                  QList<bool>(6, false));
  }
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  std::unique_ptr<frmScatterPlot> w;
};

// The colour is packed with red in the lowest byte, then green, then blue: 0x0000FF is pure red,
// and 0, as the caller passes, is black. One differing pixel ends the scan with false; a picture
// of no size counts as blank.
bool Blank(const QImage& picture, uint32_t back) {
  const QColor b(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, y) != b) return false;
  return true;
}
}  // namespace

class tst_frmXYPlotRows : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls init() before every test function and again before every data row, so no stored
  // setting passes from one window to the next.
  void init() { modSettings::DeleteSetting(Section); }

  // Every port and show entry, and the buttons each row has, raise their
  // child-window event with its argument.
  void commandsRaiseTheirEvents_data() {
    QTest::addColumn<bool>("pulseEdge");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("argument");
    // The whole list is added once per window kind, so each command is proven on both and a new
    // one needs a single line here.
    for (const bool pulseEdge : {false, true}) {
      const char* rowName = pulseEdge ? "pulse-edge" : "scatter";
      // A row gives either a menu name with its index or a button key, never both: an empty key
      // means the menu entry is run. Index -1 stands for an entry without an index.
      const auto row = [&](const char* tag, const char* name, int index, const char* key, E e, int arg) {
        QTest::addRow("%s: %s", rowName, tag) << pulseEdge << QString(name) << index << QString(key) << int(e) << arg;
      };
      // The open entries of all three ports raise the same event with argument 0, so the event
      // does not say which port's menu it came from.
      row("terminal open", "mnuTerminalPortOpen", -1, "", E::OpenPort, 0);
      row("vexa open", "mnuVexaPortOpen", -1, "", E::OpenPort, 0);
      row("zephrel open", "mnuZephrelPortOpen", -1, "", E::OpenPort, 0);
      row("button 6", "", -1, "vexaportopen", E::OpenPort, 0);
      row("button 10", "", -1, "zephrelportopen", E::OpenPort, 0);
      row("terminal close", "mnuTerminalPortClose", -1, "", E::ClosePort, 0);
      row("zephrel close", "mnuZephrelPortClose", -1, "", E::ClosePort, 0);
      row("button 7", "", -1, "vexaportclose", E::ClosePort, 0);
      row("button 11", "", -1, "zephrelportclose", E::ClosePort, 0);
      // For port types and port numbers the menu index itself is the argument.
      row("vexa type 2", "mnuVexaPortTypeValue", 2, "", E::SetPortType, 2);
      row("terminal type 1", "mnuTerminalPortTypeValue", 1, "", E::SetPortType, 1);
      row("port 12", "mnuVexaPortNumberValue", 12, "", E::SetPortNumber, 12);
      // For baud rates the argument is the rate and not the menu index: entry 9 raises SetBaudRate
      // with 76800.
      row("terminal baud 76800", "mnuTerminalPortBaudRateValue", 9, "", E::SetBaudRate, 76800);
      row("vexa baud 76800", "mnuVexaPortBaudRateValue", 9, "", E::SetBaudRate, 76800);
      row("settings", "mnuTerminalPortSettings", -1, "", E::ShowPortSettings, 0);
      row("settings button", "", -1, "vexaportsettings", E::ShowPortSettings, 0);
      row("terminal cycle", "mnuTerminalPortTypeCycleNext", -1, "", E::CyclePortType, 0);
      row("vexa cycle", "mnuVexaPortTypeCycleNext", -1, "", E::CyclePortType, 0);
      row("arvelle", "mnuWorkStationArvelle", -1, "", E::ShowArvelleWorkStation, 0);
      row("button 1", "", -1, "showterminal", E::ShowTerminal, 0);
      row("button 2", "", -1, "showpyranceworkstation", E::ShowPyranceWorkStation, 0);
      row("button 3", "", -1, "showvexaworkstation", E::ShowVexaWorkStation, 0);
      row("button 4", "", -1, "showzephrelworkstation", E::ShowZephrelWorkStation, 0);
    }
  }
  void commandsRaiseTheirEvents() {
    QFETCH(bool, pulseEdge);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(int, event);
    QFETCH(int, argument);
    Win f(pulseEdge, false);
    QSignalSpy raised(f.w->Events(), &clsChildWindowEvents::Raised);
    // Run and ButtonClick report whether the command was found and run, so a misspelt name fails
    // here and not as a missing event below.
    QVERIFY(key.isEmpty() ? f.w->Commands().Run(name, index) : f.w->Commands().ButtonClick(key));
    // Exactly one event is wanted; a command connected twice would give two.
    QCOMPARE(raised.size(), 1);
    QCOMPARE(raised[0][0].value<ChildWindowEvent>(), ChildWindowEvent(event));
    QCOMPARE(raised[0][1].toInt(), argument);
  }

  // The command table of each row: its buttons, the File rows named after
  // the row, the port rows and their keys, every button's description, and
  // the owner's hiding of buttons by position.
  void tableShape_data() {
    QTest::addColumn<bool>("pulseEdge");
    QTest::addColumn<QString>("noun");
    QTest::newRow("scatter") << false << "Scatter Plot";
    QTest::newRow("pulse-edge") << true << "Pulse Edge Plot";
  }
  void tableShape() {
    QFETCH(bool, pulseEdge);
    QFETCH(QString, noun);
    Win f(pulseEdge, false);
    clsCommandSurface& c = f.w->Commands();
    QSignalSpy raised(f.w->Events(), &clsChildWindowEvents::Raised);
    QVERIFY(!c.ButtonClick("nosuchkey"));
    // Keys are case-sensitive: this spelling is refused, although "savegraphas" is a button of the
    // table. A refused key raises no event.
    QVERIFY(!c.ButtonClick("SaveGraphAs"));
    QCOMPARE(raised.size(), 0);
    QCOMPARE(c.ButtonCount(), 18);
    // The terminal port's type menu has no entry 2, although the VEXA port's menu does.
    QVERIFY(!c.Contains("mnuTerminalPortTypeValue", 2));
    QCOMPARE(c.Action("mnuFileSaveGraphAs")->text(), "&Save " + noun + " As...");
    QCOMPARE(c.Action("mnuFileSaveGraphAs")->shortcut(), QKeySequence("Ctrl+H"));
    QCOMPARE(c.Action("mnuFilePrintGraph")->text(), "&Print " + noun + "...");
    QCOMPARE(c.Action("mnuVexaPortNumberValue", 3)->shortcut(), QKeySequence("Ctrl+Shift+F3"));
    // Positions matter as well as keys, because the owner hides buttons by number. Inserting a
    // button ahead of these would shift them and make the owner hide the wrong ones.
    QCOMPARE(c.Button("savegraphas"), c.ButtonAt(13));
    QCOMPARE(c.Button("clearallaxes"), c.ButtonAt(15));
    // The tool tip is the description without the menu's ampersand, then four spaces and the
    // shortcut.
    QCOMPARE(c.Button("savegraphas")->toolTip(), "Save " + noun + " As...    Ctrl+H");
    QCOMPARE(c.Button("vexaportsettings")->toolTip(), QStringLiteral("VEXA Port Settings...    Shift+F6"));
    // Every button's description; the port buttons name the port first.
    const std::pair<const char*, QString> descriptions[] = {
        {"showterminal", "Show Terminal"},
        {"showvexaworkstation", "Show VEXA Work Station"},
        {"vexaportopen", "VEXA Open Port"},
        {"vexaportclose", "VEXA Close Port"},
        {"vexaportsettings", "VEXA Port Settings..."},
        {"zephrelportopen", "Zephrel Open Port"},
        {"zephrelportclose", "Zephrel Close Port"},
        {"savegraphas", "Save " + noun + " As..."},
        {"clearallaxes", "Clear All Axes"},
        {"optionshide", "Hide Options"}};
    for (const auto& [key, text] : descriptions) QCOMPARE(c.Button(key)->text(), text);
    // The owner hides buttons 4, 10, 11 and 12 by position.
    for (int p : {4, 10, 11, 12}) c.HideToolbarButton(p);
    // Buttons hidden by position are looked up by key, which proves that the two ways of naming a
    // button agree. Positions count from 1: number 4 is the Zephrel work station.
    QVERIFY(!c.Button("showzephrelworkstation")->isVisible());
    QVERIFY(!c.Button("zephrelportopen")->isVisible());
    QVERIFY(!c.Button("zephrelportclose")->isVisible());
    // Hiding must touch only the given positions. The key is passed as the failure text, so a
    // failing run names the button.
    for (const char* k : {"showterminal", "showpyranceworkstation", "showvexaworkstation", "vexaportopen",
                          "vexaportclose", "vexaportsettings", "savegraphas", "clearallaxes", "optionsshow",
                          "optionshide"})
      QVERIFY2(c.Button(k)->isVisible(), k);
    // Hide Options from the toolbar hides the panel; Show Options comes back.
    QVERIFY(c.ButtonClick("optionshide"));
    QVERIFY(!f.w->OptionsShown());
    QVERIFY(c.isButtonEnabled("optionsshow"));
    // Clear All Axes from the toolbar empties every series.
    f.w->LoadList({"A", "B", ""}, {false, false, false}, QList<bool>(3, false));
    f.w->AppendPoint(1, 0.001f, 1.0f);
    // The ring has to hold something first, or finding it empty after the click would prove
    // nothing.
    QVERIFY(!f.w->Model().Series(1).ring.IsEmpty());
    QVERIFY(c.ButtonClick("clearallaxes"));
    QVERIFY(f.w->Model().Series(1).ring.IsEmpty());
  }

  // The Visible boxes: Save follows whether any series shows, the last one
  // unticked stops the replot and blanks the picture, the points stay.
  void visibleBoxes_data() {
    QTest::addColumn<bool>("pulseEdge");
    QTest::addColumn<int>("other");
    QTest::addColumn<float>("xScale");
    // The two kinds differ in which second series is used and in the size of x: i % 9 gives at
    // most 8 on the scatter plot and 0.0008 on the pulse-edge plot.
    QTest::newRow("scatter") << false << 2 << 1.0f;
    QTest::newRow("pulse-edge") << true << 3 << 0.0001f;
  }
  void visibleBoxes() {
    QFETCH(bool, pulseEdge);
    QFETCH(int, other);
    QFETCH(float, xScale);
    Win f(pulseEdge);
    frmScatterPlot& w = *f.w;
    // On screen: a window not shown replots only when it is shown.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // This spy is placed before the first box is ticked, so it sees all four changes, two on and
    // two off. The save spy further down starts later and counts only what unticking causes.
    QSignalSpy axis(&w, &frmScatterPlot::AxisChanged);
    w.chkActive[0]->setChecked(true);
    w.chkActive[size_t(other)]->setChecked(true);
    QVERIFY(w.AnySeriesVisible());
    QVERIFY(w.Commands().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(w.Commands().isButtonEnabled("savegraphas"));
    // Each series gets 3000 points that cycle through a few x and y values, so there is plenty to
    // draw while the ranges stay small.
    for (int i = 0; i < 3000; ++i) {
      w.AppendPoint(0, xScale * float(i % 9), float(i % 5));
      w.AppendPoint(other, xScale * float(i % 7), float(i % 3));
    }
    w.Model().ReplotAll();
    // The planner must be armed here, or finding it disarmed at the end would not show that
    // unticking the last box stopped it.
    QVERIFY(w.Model().Planner().Armed());
    QSignalSpy save(&w, &frmScatterPlot::SaveGraphAsEnabledChange);
    // One of two series goes: the other still shows, so Save stays enabled, no change signal is
    // sent and the replot goes on.
    w.chkActive[0]->setChecked(false);
    QVERIFY(w.AnySeriesVisible());
    QVERIFY(w.Commands().isEnabled("mnuFileSaveGraphAs"));
    QCOMPARE(save.size(), 0);
    QVERIFY(w.Model().Planner().Armed());
    w.chkActive[size_t(other)]->setChecked(false);
    QVERIFY(!w.AnySeriesVisible());
    QVERIFY(!w.Commands().isEnabled("mnuFileSaveGraphAs"));
    QVERIFY(!w.Commands().isButtonEnabled("savegraphas"));
    QVERIFY(!w.Model().Planner().Armed());
    // The signal tells of a change of state and not of each box: two boxes were unticked, but Save
    // switched once.
    QCOMPARE(save.size(), 1);
    QCOMPARE(axis.size(), 4);
    // No events are handled between the last untick and this check, so the picture must be blanked
    // at once and not by a later replot.
    QVERIFY(Blank(w.Graph()->BackingImage(), 0));
    // Hiding a series affects only its drawing; ticking the box again has to find all its points.
    QCOMPARE(w.Model().Series(0).ring.Count(), 3000);
    QCOMPARE(w.Model().Series(other).ring.Count(), 3000);
  }

  // Esc on a control and the close box both hide the window and raise
  // Closing; the points stay, and the window stores no size for it.
  void escAndTheCloseBoxHide_data() {
    QTest::addColumn<bool>("pulseEdge");
    QTest::addColumn<float>("x");
    // The x of the single point is scaled to the kind of plot, 0.5 against 0.0005.
    QTest::newRow("scatter") << false << 0.5f;
    QTest::newRow("pulse-edge") << true << 0.0005f;
  }
  void escAndTheCloseBoxHide() {
    QFETCH(bool, pulseEdge);
    QFETCH(float, x);
    Win f(pulseEdge);
    frmScatterPlot& w = *f.w;
    w.chkActive[0]->setChecked(true);
    w.AppendPoint(0, x, 0.5f);
    QSignalSpy closing(w.Events(), &clsChildWindowEvents::Closing);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Esc is sent to a combo box holding the focus and not to the window, so the key has to be
    // caught on its way from a child control. The pulse-edge window is tested with a Y chooser,
    // the scatter plot with an X chooser.
    QComboBox* chooser = pulseEdge ? w.cboYs[0] : w.cboXs[0];
    chooser->setFocus();
    QTest::keyClick(chooser, Qt::Key_Escape);
    QCOMPARE(closing.size(), 1);
    QVERIFY(!w.isVisible());
    w.show();
    // QWidget::close() returns false when the close event is refused. The window hides itself
    // instead of closing, so its points live on and it can be shown again.
    QVERIFY(!w.close());
    QCOMPARE(closing.size(), 2);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.Model().Series(0).ring.Count(), 1);
    QCOMPARE(modSettings::GetSetting(Section, QStringLiteral("FormHeight"), QStringLiteral("<none>")),
             QStringLiteral("<none>"));
  }
};

QTEST_MAIN(tst_frmXYPlotRows)
#include "tst_frmXYPlotRows.moc"
