// The VEXA work station window with stand-in children, offscreen: the load
// order and what each child is given, the log handed on after the load,
// close and Esc, the Closing rule, activation relays, the unload order, the
// settings at load and exit, the control view and the docking of children.
#include "VexaStationFixture.h"

#include "common/clsChildWindowEvents.h"
#include "common/modNumeric.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/clsVexaParser.h"
#include "terminal/clsPanelStatusBar.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace {
// Ends each expected caption: a row holds its own prefix and the station must append this text, so
// "VEXA Scope - " becomes "VEXA Scope - Tessaline - Norvane Devices, Inc.".
const QString kTail = QStringLiteral("Tessaline - Norvane Devices, Inc.");
// Journal names in child index order, 0 to 6. The load order test walks this list and the log test
// uses it to name a failing index, so it has to stay in step with the indexes Child() takes.
const QStringList kNames{"Pyrance", "StripChart", "ScatterPlot", "PulseEdgePlot", "SmithChart", "Scope", "DataLogging"};
// Settings and layout work in twips, Qt in pixels. At 15 twips to the pixel the default width of
// 9750 becomes 650.
int Px(double twips) { return modNumeric::TwipsToPixels(twips); }

// A chart whose load fails.
class clsFailingChart : public clsFakeVexaChild<IVexaStripChartWindow> {
 public:
  using clsFakeVexaChild::clsFakeVexaChild;
  // Throws without calling the fake's own Load, so the station has to go on to this child's
  // remaining steps and to the later children by itself.
  void Load() override { throw std::runtime_error("chart load failed"); }
};
}  // namespace

// Each test builds its own VexaStationFixture, drives the station through its interface or
// controls, and reads the outcome from the widgets, the fake children's records, the shared
// journal, the error log or the stored settings. Settings are read while the fixture is being
// built, so a test that needs stored values saves them first.
class tst_frmVexaWorkStation : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this before each test function and each data row. Unload writes settings, so
  // without the clearing one test's exit values would be the next one's starting values.
  void init() { VexaStationFixture::ClearSection(); }

  // Where a child has a section it comes before Load, and the caption comes last. What differs is
  // the place of the error log: after Load for Pyrance and the four charts, before it for the
  // scope and data logging.
  void eachChildIsGivenItsStepsInOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("Pyrance: no section, no caption") << "Pyrance" << QStringList{"Load", "setErrorLogObj"};
    // The four charts share one order of calls, so a row varies just the section and the caption
    // prefix.
    for (const auto& [name, section, caption] : std::vector<std::tuple<QString, QString, QString>>{
             {"StripChart", "VexaStripChart", "VEXA Strip Chart - "},
             {"ScatterPlot", "VexaScatterPlot", "VEXA Scatter Plot - "},
             {"PulseEdgePlot", "VexaPulseEdgePlot", "VEXA Pulse Edge Plot - "},
             {"SmithChart", "VexaSmithChart", "VEXA Smith Chart - "}}) {
      QTest::newRow(qPrintable(name)) << name
                                      << QStringList{"setWinRegistrySection " + section, "Load", "setErrorLogObj",
                                                     "setCaption " + caption + kTail};
    }
    QTest::newRow("Scope: the log before its load")
        << "Scope" << QStringList{"setWinRegistrySection VexaScope", "setErrorLogObj", "Load", "setCaption VEXA Scope - " + kTail};
    QTest::newRow("DataLogging: the log first, then its section")
        << "DataLogging"
        << QStringList{"setErrorLogObj", "setWinRegistrySection VexaDataLogging", "Load",
                       "setCaption VEXA Data Logging - " + kTail};
  }
  // The whole list is compared, so a repeated or reordered call fails as surely as a lost one.
  void eachChildIsGivenItsStepsInOrder() {
    QFETCH(QString, name);
    VexaStationFixture f;
    QFETCH(QStringList, calls);
    QCOMPARE(f.Calls(name), calls);
  }

  // Compares where each child's first journal entry stands; later entries may interleave freely.
  void childrenLoadInIndexOrder() {
    VexaStationFixture f;
    int last = -1;
    for (const QString& n : kNames) {
      int first = -1;
      // The dot ends the name, so a child whose name merely begins the same way is not matched.
      for (int k = 0; k < f.Journal->size() && first < 0; ++k)
        if (f.Journal->at(k).startsWith(n + QLatin1Char('.'))) first = k;
      // A child missing from the journal keeps first at -1, which can't exceed last, so this check
      // catches absence as well as wrong order.
      QVERIFY2(first > last, qPrintable(n));
      last = first;
    }
    // None of them is shown.
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i) QVERIFY(f.Station->Child(i)->Window()->isHidden());
  }

  // Rows give the child index, the menus to be hidden by name and the toolbar buttons to be hidden
  // by index. An empty list means that nothing may be hidden.
  void hiddenMenusAndButtons_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QList<int>>("buttons");
    const QStringList four{"mnuTerminalPort", "mnuZephrelPort", "mnuWorkStationArvelle", "mnuWorkStationZephrel"};
    QTest::newRow("Pyrance") << 0 << QStringList{} << QList<int>{};
    // These nine buttons are the count aFailingLoadStepLeavesNothingMissing expects of the strip
    // chart when its load fails.
    QTest::newRow("strip chart") << 1 << four << QList<int>{2, 5, 6, 7, 8, 9, 14, 15, 16};
    QTest::newRow("scatter plot") << 2 << four << QList<int>{4, 10, 11, 12};
    QTest::newRow("pulse-edge plot") << 3 << four << QList<int>{4, 10, 11, 12};
    QTest::newRow("Smith chart: no Arvelle item")
        << 4 << QStringList{"mnuTerminalPort", "mnuZephrelPort", "mnuWorkStationZephrel"} << QList<int>{4, 10, 11, 12};
    QTest::newRow("scope") << 5 << QStringList{} << QList<int>{};
    QTest::newRow("data logging: no toolbar") << 6 << four << QList<int>{};
  }
  void hiddenMenusAndButtons() {
    QFETCH(int, index);
    QFETCH(QStringList, menus);
    QFETCH(QList<int>, buttons);
    VexaStationFixture f;
    const ChildRecord r = Record(f.Station->Child(index));
    // Compared as sets, so the order in which the station hides things does not matter, while one
    // item too many or too few does.
    QCOMPARE(r.HiddenMenus, QSet<QString>(menus.begin(), menus.end()));
    QCOMPARE(r.HiddenButtons, QSet<int>(buttons.begin(), buttons.end()));
  }

  // A child whose load fails: the station still creates, loads and places
  // every later child and reaches the end of its own load.
  void aFailingLoadStepLeavesNothingMissing() {
    auto journal = std::make_shared<QStringList>();
    clsVexaStationChildren c = FakeChildren(journal);
    c.CreateStripChart = [journal]() -> std::unique_ptr<IVexaStripChartWindow> {
      return std::make_unique<clsFailingChart>(QStringLiteral("StripChart"), journal);
    };
    VexaStationFixture f(true, std::move(c));
    QVERIFY(f.Log->GetErrorLog().contains("Step Skipped"));
    QVERIFY(f.Log->GetErrorLog().contains("chart load failed"));
    // Caption and hidden buttons belong to steps other than Load, so finding them here shows that
    // the exception cost the strip chart that one step and no more.
    const ChildRecord strip = Record(f.Station->Child(1));
    QCOMPARE(strip.Caption, "VEXA Strip Chart - " + kTail);
    QCOMPARE(strip.HiddenButtons.size(), 9);
    // Starts at 2 because child 1 is the one whose Load throws; the children after it must still
    // have been loaded.
    for (int i = 2; i < frmVexaWorkStation::ChildCount; ++i) QVERIFY(Record(f.Station->Child(i)).Loaded);
    // These three checks look at the station itself rather than its children: the cancel window,
    // the connect state and the connect timer must exist as after an undisturbed load.
    QVERIFY(f.Station->frmDisconnectCancel());
    QCOMPARE(f.Station->ConnectState(), 26);
    QVERIFY(f.Station->Controls().tmrConnect);
  }

  // The skipped step's line names the function and the line the step was
  // written on (in the child host, which runs a child's load steps), not
  // those of the station's step runner.
  void aFailingStepNamesTheLineItWasWrittenOn() {
    auto journal = std::make_shared<QStringList>();
    clsVexaStationChildren c = FakeChildren(journal);
    c.CreateStripChart = [journal]() -> std::unique_ptr<IVexaStripChartWindow> {
      return std::make_unique<clsFailingChart>(QStringLiteral("StripChart"), journal);
    };
    VexaStationFixture f(true, std::move(c));
    // The first group captures the line number, and the pattern runs to the closing CR LF so that
    // the message must end right after the exception's text.
    const QRegularExpression skipped(
        QStringLiteral("frmVexaWorkStation: LoadChild - Step Skipped \\(Line (\\d+)\\): chart load failed\r\n"));
    const QString log = f.Log->GetErrorLog();
    // Exactly one match: the failure is logged once, not again by an outer step.
    QCOMPARE(log.count(skipped), 1);
    const int line = skipped.match(log).captured(1).toInt();
    // The source tree is found through the environment variable. Unset, it leaves a path starting
    // at "/vexastation", and where that can't be opened the next check fails and prints the path
    // tried.
    QFile source(qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/vexastation/clsVexaChildHost.cpp"));
    QVERIFY2(source.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(source.fileName()));
    const QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
    // The logged number counts from 1 and the list from 0. The range check comes first so that a
    // bad number fails here instead of indexing outside the list.
    QVERIFY(line >= 1 && line <= lines.size());
    // Matches the text of the step in clsVexaChildHost.cpp, so rewording that step there means
    // changing this string too.
    QVERIFY2(lines[line - 1].contains(QStringLiteral("Step([&] { c->Load(); });")), qPrintable(lines[line - 1]));
  }

  // The twelve are the seven children, compared by pointer, and the five protocol objects, which
  // are made to write a line each and are then recognised by their marks in the new log.
  void errorLogSetAfterLoadReachesAllTwelve() {
    VexaStationFixture f;
    auto later = std::make_shared<clsErrorLog>();
    f.Station->AsWorkStation().setErrorLogObj(later);
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i)
      QVERIFY2(Record(f.Station->Child(i)).Log == later, qPrintable(kNames.at(i)));
    // The five protocol objects write their next lines into it.
    f.Station->objVexaHost()->GetList(7, 4);
    // From here on the calls get an empty array, single bytes and an unknown item name. No device
    // is needed: this input is enough to make each object write to its log.
    f.Station->Connection()->VexaHostLoader().Download(QByteArray());
    f.Station->CommandTable()->LoadGetPutTables(QByteArray("\x01", 1));
    f.Station->Connection()->FaultWarningTable()->LoadFaultWarningTables(QByteArray("\x01", 1));
    f.Station->Parser()->GetSingle(*f.Station->objVexaHost(), QStringLiteral("No Such Item"));
    const QString text = later->GetErrorLog();
    for (const char* mark : {"clsVexaHost: GetList", "clsVexaLoader: Download", "LoadGetPutTables",
                             "Load Fault Warning Tables", "clsVexaParser: GetSingle"})
      QVERIFY2(text.contains(QLatin1String(mark)), mark);
    // The new log takes the place of the old one. If both were written to, the parser's line would
    // turn up here as well.
    QVERIFY(!f.Log->GetErrorLog().contains("clsVexaParser: GetSingle"));
  }

  // Form_QueryUnload answers whether the unload may go on. For the user's close, passed as true,
  // it hides the window and answers false, so the station stays loaded.
  void closeBoxAndEscHide() {
    VexaStationFixture f;
    QWidget* w = f.Station->AsWorkStation().Window();
    w->show();
    QVERIFY(!f.Station->Form_QueryUnload(true));
    QVERIFY(w->isHidden());
    QVERIFY(f.Station->Form_QueryUnload(false));  // an unload from code proceeds
    w->show();
    QTest::keyClick(f.Station->Controls().txtFilterCollectionList, Qt::Key_Escape);
    QVERIFY(w->isHidden());
    w->show();
    // The key goes to a combo box on another panel, not to the window, so Esc has to be caught
    // whichever control has the focus.
    QTest::keyClick(f.Station->PutPanel().cboControl.at(0), Qt::Key_Escape);
    QVERIFY(w->isHidden());
    // A row added after the load sees Esc too.
    w->show();
    // The parent page owns the new field, so it needs no delete. Handling set up just once for the
    // controls present at load would miss it.
    auto* row = new QLineEdit(f.Station->Controls().picTab.at(1));
    QTest::keyClick(row, Qt::Key_Escape);
    QVERIFY(w->isHidden());
    w->show();
    // Other keys must pass through untouched: the window stays up and the letter reaches the
    // field.
    QTest::keyClick(f.Station->Controls().txtFilterCollectionList, Qt::Key_A);
    QVERIFY(w->isVisible());
    QCOMPARE(f.Station->Controls().txtFilterCollectionList->text(), QStringLiteral("a"));
  }

  // closings is the count right after the station closes; what follows in the test is the same for
  // both rows.
  void closingRule_data() {
    QTest::addColumn<bool>("pyranceVisible");
    QTest::addColumn<int>("closings");
    QTest::newRow("Pyrance hidden: both are closed") << false << 1;
    QTest::newRow("Pyrance visible: not yet") << true << 0;
  }
  // Closing means that neither the station nor Pyrance is showing any more, and it comes from
  // whichever of the two goes last. With Pyrance hidden the station's close emits it; with Pyrance
  // visible it waits for Pyrance's own close.
  void closingRule() {
    QFETCH(bool, pyranceVisible);
    VexaStationFixture f;
    QSignalSpy closing(f.Station.get(), &IVexaWorkStation::Closing);
    f.Station->AsWorkStation().Window()->show();
    f.Station->frmPyrance()->Window()->setVisible(pyranceVisible);
    f.Station->mnuFileClose_Click();
    QVERIFY(f.Station->AsWorkStation().Window()->isHidden());
    QFETCH(int, closings);
    QCOMPARE(closing.count(), closings);
    // Pyrance closes now, while the station is hidden.
    closing.clear();
    // Hidden first, then the event, as in a real close. The two together must give one signal, not
    // one each.
    f.Station->frmPyrance()->Window()->hide();
    f.Station->frmPyrance()->Events()->Raise(ChildWindowEvent::Closing);
    QCOMPARE(closing.count(), 1);
    // And while the station is shown, Pyrance's close is not the end.
    f.Station->AsWorkStation().Window()->show();
    f.Station->frmPyrance()->Events()->Raise(ChildWindowEvent::Closing);
    QCOMPARE(closing.count(), 1);
  }

  // The count is checked after every raise, so a child connected twice is caught at its own index
  // and not hidden in a total. Seven children and the station's own activation make 8.
  void everyActivationIsRelayed() {
    VexaStationFixture f;
    QSignalSpy activated(f.Station.get(), &IVexaWorkStation::Activated);
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i) {
      f.Station->Child(i)->Events()->Raise(ChildWindowEvent::Activated);
      QCOMPARE(activated.count(), i + 1);
    }
    f.Station->Form_Activate();
    QCOMPARE(activated.count(), 8);
    // Other requests of the children are not relayed here.
    f.Station->Child(1)->Events()->Raise(ChildWindowEvent::OpenPort);
    QCOMPARE(activated.count(), 8);
  }

  void unloadOrder() {
    VexaStationFixture f;
    // Drops what the load wrote, leaving just the calls made by Unload.
    f.Journal->clear();
    f.Station->AsWorkStation().Unload();
    QStringList unloads;
    // Entries read "Name.Unload"; chopping the 7 characters of ".Unload" leaves the name.
    for (const QString& e : *f.Journal)
      if (e.endsWith(".Unload")) unloads << e.chopped(7);
    // Not the index order: data logging, index 6, goes before the Smith chart and the scope,
    // indexes 4 and 5.
    QCOMPARE(unloads, (QStringList{"Pyrance", "StripChart", "ScatterPlot", "PulseEdgePlot", "DataLogging",
                                   "SmithChart", "Scope"}));
    // After an unload these accessors return null, so code that runs later has to check them
    // before use.
    QVERIFY(!f.Station->objVexaHost());
    QVERIFY(!f.Station->Parser());
    QVERIFY(!f.Station->frmDisconnectCancel());
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i) QVERIFY(!f.Station->Child(i));
    // Settings are stored as text, lengths in twips and flags as "True" or "False". The width is
    // still the default: 9750 twips are 650 pixels and convert back without loss.
    QCOMPARE(VexaStationFixture::Stored("FormWidth"), QStringLiteral("9750"));
    QCOMPARE(VexaStationFixture::Stored("LastTab"), QStringLiteral("1"));
    QCOMPARE(VexaStationFixture::Stored("StickyWindowRight6"), QStringLiteral("False"));
    QCOMPARE(VexaStationFixture::Stored("DataLoggingLeft"), QStringLiteral("300"));
    f.Station->AsWorkStation().Unload();  // a second unload does nothing
  }

  // Relies on init having cleared the section, so each value here is the station's own default.
  void emptySectionOpensWithTheDefaults() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    QWidget* w = s.AsWorkStation().Window();
    QCOMPARE(w->pos(), QPoint(0, 0));
    QCOMPARE(w->size(), QSize(Px(9750), Px(10830)));
    // Masked to these two flags because windowState can also carry others, such as the active
    // flag, which say nothing about the restored state.
    QCOMPARE(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowNoState);
    QCOMPARE(s.Controls().tabDataTabs->currentIndex(), 1);
    QVERIFY(s.Controls().mnuViewHideControl->isEnabled());
    QVERIFY(!s.Controls().mnuViewShowControl->isEnabled());
    QCOMPARE(s.PutPanel().chkAutoInterfaceEnable->checkState(), Qt::Checked);
    QVERIFY(!s.Controls().tabDataTabs->isTabEnabled(2));
    QVERIFY(!s.Controls().tabDataTabs->isTabEnabled(3));
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i) {
      QVERIFY(!s.Controls().mnuWindowStickLeft.at(i)->isChecked());
      QVERIFY(!s.Controls().mnuWindowStickRight.at(i)->isChecked());
    }
    // One value per child index, used for both left and top. Put in order they run from 300 to
    // 2100 in steps of 300, so the windows cascade 20 pixels apart, from data logging down to
    // Pyrance.
    const double defaults[] = {2100, 600, 900, 1200, 1500, 1800, 300};
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i)
      QCOMPARE(s.Child(i)->Window()->pos(), QPoint(Px(defaults[i]), Px(defaults[i])));
    for (QComboBox* c : s.PutPanel().cboControl) QCOMPARE(c->currentText(), QStringLiteral("False"));
    QCOMPARE(s.Controls().sbrVexaStatus->PanelText(1), QStringLiteral("VEXA: Disconnected"));
    QCOMPARE(f.Pyrance()->ConnectionStatus, QStringLiteral("VEXA: Disconnected"));
    QCOMPARE(f.Pyrance()->UnitPanel1, QStringLiteral("Unit Serial Number: ?"));
    QCOMPARE(s.Controls().sbrUnitStatus->PanelText(2), QStringLiteral("Unit Software: ?"));
    // The disconnected picture as a whole: connecting is allowed, while the put list stays
    // disabled.
    QCOMPARE(s.ConnectState(), 26);
    QVERIFY(s.ConnectEnabled());
    QVERIFY(!s.PutPanel().lstPutList->isEnabled());
  }

  // Saves before building the fixture, since the load is what reads the section. The values mix
  // good, out of range and unreadable ones to show that each falls back by itself.
  void storedSettingsAreRestored() {
    const auto store = [](const char* k, const char* v) {
      modSettings::SaveSetting(modVexaStationSettings::Section, QLatin1String(k), QLatin1String(v));
    };
    store("FormLeft", "1500");
    store("FormTop", "40000");  // off screen: the top alone falls back
    store("FormWidth", "12000");
    // The window must not come up minimised from this value, which is checked below.
    store("WindowState", "1");
    store("LastTab", "0");
    store("ControlVisible", "False");
    store("AutoInterfaceEnable", "0");
    // The number at the end of the key is the child index: 5 is the scope, 2 the scatter plot.
    store("StickyWindowLeft5", "True");
    store("StickyWindowRight2", "True");
    store("ScopeLeft", "junk");
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    QCOMPARE(s.AsWorkStation().Window()->pos(), QPoint(100, 0));
    QCOMPARE(s.AsWorkStation().Window()->width(), 800);
    QVERIFY(!s.AsWorkStation().Window()->isMinimized());
    QCOMPARE(s.Controls().tabDataTabs->currentIndex(), 0);
    QVERIFY(s.Controls().mnuViewShowControl->isEnabled());
    QCOMPARE(s.PutPanel().chkAutoInterfaceEnable->checkState(), Qt::Unchecked);
    QVERIFY(s.Controls().mnuWindowStickLeft.at(5)->isChecked());
    QVERIFY(s.Controls().mnuWindowStickRight.at(2)->isChecked());
    // "junk" is no number, so the scope's left takes its default of 1800 twips, 120 pixels, just
    // as its unset top does.
    QCOMPARE(s.Child(5)->Window()->pos(), QPoint(Px(1800), Px(1800)));
    f.Station->AsWorkStation().Unload();
    QCOMPARE(VexaStationFixture::Stored("StickyWindowLeft5"), QStringLiteral("True"));
    QCOMPARE(VexaStationFixture::Stored("ControlVisible"), QStringLiteral("False"));
    QCOMPARE(VexaStationFixture::Stored("LastTab"), QStringLiteral("0"));
  }

  // A minimised window has no useful place or size to save, so those five keys stay unwritten
  // while the rest, such as LastTab, are still stored.
  void minimisedExitWritesNoGeometry() {
    VexaStationFixture f;
    f.Station->AsWorkStation().Window()->showMinimized();
    QVERIFY(f.Station->AsWorkStation().Window()->isMinimized());
    f.Station->AsWorkStation().Unload();
    for (const char* k : {"FormLeft", "FormTop", "FormWidth", "FormHeight", "WindowState"})
      QCOMPARE(VexaStationFixture::Stored(QLatin1String(k)), QStringLiteral("<none>"));
    QCOMPARE(VexaStationFixture::Stored("LastTab"), QStringLiteral("1"));
  }

  void maximisedExitKeepsTheStoredSize() {
    // Stored beforehand so that a width left alone can be told from one overwritten at exit.
    // Saving the maximised width would lose the normal size for the next start.
    modSettings::SaveSetting(modVexaStationSettings::Section, QStringLiteral("FormWidth"), QStringLiteral("11000"));
    VexaStationFixture f;
    f.Station->AsWorkStation().Window()->showMaximized();
    f.Station->AsWorkStation().Unload();
    QCOMPARE(VexaStationFixture::Stored("WindowState"), QStringLiteral("2"));
    QCOMPARE(VexaStationFixture::Stored("FormWidth"), QStringLiteral("11000"));
    QVERIFY(VexaStationFixture::Stored("FormLeft") != QStringLiteral("<none>"));
  }

  // Page 4 is the control view, which appears beside page 1 and goes away with it. Its hide and
  // show buttons follow the same rule, and at most one of them is visible.
  void tabsShowTheirPages() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.AsWorkStation().Window()->show();
    QVERIFY(!s.Controls().picTab.at(1)->isHidden());
    QVERIFY(!s.Controls().picTab.at(4)->isHidden());
    QVERIFY(s.Controls().picTab.at(0)->isHidden());
    s.Controls().tabDataTabs->setCurrentIndex(0);
    QVERIFY(!s.Controls().picTab.at(0)->isHidden());
    QVERIFY(s.Controls().picTab.at(1)->isHidden());
    QVERIFY(s.Controls().picTab.at(4)->isHidden());
    QVERIFY(s.Controls().cmdHideControl->isHidden());
    QVERIFY(s.Controls().cmdShowControl->isHidden());
    s.Controls().tabDataTabs->setCurrentIndex(1);
    QVERIFY(!s.Controls().picTab.at(4)->isHidden());
    QVERIFY(!s.Controls().cmdHideControl->isHidden());
    QVERIFY(s.Controls().cmdShowControl->isHidden());
  }

  void controlViewCommands() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.AsWorkStation().Window()->show();
    const int before = s.AsWorkStation().Window()->width();
    // Taken before the hide, because hiding lays the window out again and the expected width is
    // worked out from where the button stood.
    const double showLeft = s.LastLayout().ShowControl.Left;
    s.mnuViewHideControl_Click();
    QVERIFY(s.Controls().picTab.at(4)->isHidden());
    QVERIFY(!s.Controls().cmdShowControl->isHidden());
    QVERIFY(s.Controls().cmdHideControl->isHidden());
    QCOMPARE(s.AsWorkStation().Window()->width(), Px(showLeft + 255 + 120));
    QVERIFY(s.AsWorkStation().Window()->width() < before);
    // Page 1 takes the whole width less the button.
    QCOMPARE(s.LastLayout().Pages.at(1).Width, s.LastLayout().InnerWidth - 110 - 255 - 80);
    // In pixels, hence the factor 15 below. A width of 400 pixels would be 6000 twips and grow to
    // 2 * 6000 - 515 = 11485; from 675 pixels on the cap of 19710 applies.
    const int narrow = s.AsWorkStation().Window()->width();
    s.mnuViewShowControl_Click();
    QVERIFY(!s.Controls().picTab.at(4)->isHidden());
    QCOMPARE(s.AsWorkStation().Window()->width(), Px(std::min(2.0 * narrow * 15 - 515, 19710.0)));
    // Wide windows stop at 19710 twips.
    s.AsWorkStation().Window()->resize(1200, s.AsWorkStation().Window()->height());
    // The control view is already showing, yet the command sizes the window again: 1200 pixels are
    // 18000 twips, doubled far past the cap, so the width ends at 1314 pixels.
    s.mnuViewShowControl_Click();
    QCOMPARE(s.AsWorkStation().Window()->width(), Px(19710));
    // Maximised, the size stays.
    s.AsWorkStation().Window()->showMaximized();
    const int maxWidth = s.AsWorkStation().Window()->width();
    s.mnuViewHideControl_Click();
    QCOMPARE(s.AsWorkStation().Window()->width(), maxWidth);
  }

  // Left and right exclude each other for one child, and choosing a side already set clears it, so
  // a child may also be stuck to neither.
  void stickMenus() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.mnuWindowStickLeft_Click(1);
    QVERIFY(s.Controls().mnuWindowStickLeft.at(1)->isChecked());
    s.mnuWindowStickRight_Click(1);
    QVERIFY(s.Controls().mnuWindowStickRight.at(1)->isChecked());
    QVERIFY(!s.Controls().mnuWindowStickLeft.at(1)->isChecked());
    s.mnuWindowStickRight_Click(1);
    QVERIFY(!s.Controls().mnuWindowStickRight.at(1)->isChecked());
    // The menu item itself runs the same handler.
    s.Controls().mnuWindowStickLeft.at(3)->trigger();
    // On a checkable QAction trigger() flips the check before the handler runs. A handler that
    // flipped it once more would end where it began, which calling the handler directly would not
    // show.
    QVERIFY(s.Controls().mnuWindowStickLeft.at(3)->isChecked());
    s.Controls().mnuWindowStickRight.at(3)->trigger();
    QVERIFY(!s.Controls().mnuWindowStickLeft.at(3)->isChecked());
    QVERIFY(s.Controls().mnuWindowStickRight.at(3)->isChecked());
    s.Controls().mnuWindowStickRight.at(3)->trigger();
    QVERIFY(!s.Controls().mnuWindowStickRight.at(3)->isChecked());
  }

  void stuckChildrenFollowTheStation() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    QWidget* w = s.AsWorkStation().Window();
    // 600 pixels from the left edge, which leaves room for a column of children on that side.
    w->move(Px(9000), Px(1500));
    w->show();
    s.mnuWindowStickLeft_Click(frmVexaWorkStation::Pyrance);
    s.mnuWindowStickLeft_Click(frmVexaWorkStation::StripChart);
    s.mnuWindowStickRight_Click(frmVexaWorkStation::Scope);
    QWidget* pyrance = s.Child(0)->Window();
    QWidget* strip = s.Child(1)->Window();
    QWidget* scope = s.Child(5)->Window();
    // Kept for comparison: the scope counts as stuck but docking leaves it where it is.
    const QPoint scopeAt = scope->pos();
    s.AsWorkStation().mnuWorkStationPyrance_Click();
    s.AsWorkStation().mnuToolsStripChart_Click();
    s.AsWorkStation().mnuToolsScope_Click();
    QVERIFY(pyrance->isVisible());
    const QRect st = w->frameGeometry();
    // QRect::right() is left + width - 1, so the 1 gives the true outer edge. Pyrance keeps a gap
    // of 70 twips to the station.
    QCOMPARE(pyrance->frameGeometry().right() + 1, st.left() - Px(70));
    QCOMPARE(pyrance->y(), st.top() + Px(70));
    // The strip chart stands flush against the station. Its top is summed in twips and converted
    // once, because 70 twips are 4.67 pixels and two gaps rounded separately could end a pixel
    // off.
    QCOMPARE(strip->frameGeometry().right() + 1, st.left());
    // In twips: the Pyrance top (station top + 70), its height, the gap.
    QCOMPARE(strip->y(), Px(st.top() * 15 + 70 + pyrance->frameGeometry().height() * 15 + 70));
    QCOMPARE(scope->pos(), scopeAt);
    QVERIFY(s.StickyWindow(0));
    QVERIFY(s.StickyWindow(5));
    QVERIFY(!s.StickyWindow(2));
    // The station moves: the column follows.
    w->move(Px(12000), Px(3000));
    // Called directly, so the check does not depend on a move event being delivered first.
    s.AsWorkStation().Moved();
    QCOMPARE(strip->frameGeometry().right() + 1, w->frameGeometry().left());
    QCOMPARE(pyrance->y(), w->frameGeometry().top() + Px(70));
    // With the station hidden no child counts as sticky, though the menu items were not unchecked.
    w->hide();
    for (int i = 0; i < frmVexaWorkStation::ChildCount; ++i) QVERIFY(!s.StickyWindow(i));
  }

  // A null port must leave the state alone, on a repeated call too. The rest needs no connection
  // either: the flags are just held, and the timeout is handed on to the host object.
  void connectWithoutAPortStaysDisconnected() {
    VexaStationFixture f;
    f.Station->AsWorkStation().Connect(nullptr);
    f.Station->AsWorkStation().Connect(nullptr);
    QCOMPARE(f.Station->ConnectState(), 26);
    f.Station->AsWorkStation().setProgramPyranceWorkStationOnVisible(true);
    f.Station->AsWorkStation().setProgramPulseEdgePlotOnVisible(true);
    f.Station->AsWorkStation().setProgramSmithChartOnVisible(true);
    f.Station->AsWorkStation().setStartupWindowVexaPulseEdgePlot(true);
    f.Station->AsWorkStation().setStartupWindowVexaSmithChart(true);
    QVERIFY(f.Station->ProgramPyranceWorkStationOnVisible && f.Station->ProgramPulseEdgePlotOnVisible &&
            f.Station->ProgramSmithChartOnVisible && f.Station->StartupWindowVexaPulseEdgePlot &&
            f.Station->StartupWindowVexaSmithChart);
    f.Station->AsWorkStation().setVexaProtocolTimeout(1.25f);
    QCOMPARE(f.Station->objVexaHost()->RetryTimeout(), 1.25f);
  }

  // Each menu item holds its rate as text in its data. The signal must carry that rate as a
  // number, not the item's index: item 10 sends 115200.
  void baudRateItemsCarryTheirRates() {
    VexaStationFixture f;
    QSignalSpy baud(f.Station.get(), &IVexaWorkStation::SetBaudRate);
    QCOMPARE(f.Station->Controls().mnuVexaPortBaudRateValue.at(0)->data().toString(), QStringLiteral("300"));
    QCOMPARE(f.Station->Controls().mnuVexaPortBaudRateValue.at(11)->data().toString(), QStringLiteral("230400"));
    f.Station->Controls().mnuVexaPortBaudRateValue.at(10)->trigger();
    QCOMPARE(baud.count(), 1);
    QCOMPARE(baud.at(0).at(0).toInt(), 115200);
  }

  // The station on "Status and Control" with the control view shown.
  void screenshotOfStatusAndControl() {
    VexaStationFixture f;
    frmVexaWorkStation& s = *f.Station;
    s.AsWorkStation().Window()->show();
    s.Controls().lblReadBack.at(0)->setText(QStringLiteral("Forward Power"));
    s.Controls().txtReadBack.at(0)->setText(QStringLiteral("0.000"));
    // Waits until the window is really on screen, so the picture is not taken before it has been
    // laid out and painted.
    QVERIFY(QTest::qWaitForWindowExposed(s.AsWorkStation().Window()));
    const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath()) + QStringLiteral("/vexastation");
    // QImage::save does not create directories, so the path has to exist first.
    QDir().mkpath(dir);
    const QImage shot = s.AsWorkStation().Window()->grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(dir + QStringLiteral("/VexaWorkStation_StatusAndControl.png")));
  }
};

// QTEST_MAIN sets up a QApplication, which the widgets need. The include after it is required
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_frmVexaWorkStation)
#include "tst_frmVexaWorkStation.moc"
