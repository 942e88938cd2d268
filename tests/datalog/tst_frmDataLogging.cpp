// The data logging window over the real options model and window, with
// scripted boxes: the trigger, sampling and state texts, the question
// before an apply while logging, the Trigger Type menu, the close box, the
// unload, the menu table with its events and shortcuts, the port-status
// setters, the control places, and the window as a VEXA station child.
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "common/modLook.h"
#include "datalog/widgets/clsVexaDataLoggingChild.h"
#include "datalog/widgets/frmDataLogging.h"
#include "datalog/widgets/frmDataLoggingOptionsDialog.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"
#include "tests/support/PtyPair.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using W = frmDataLogging;
using O = frmDataLoggingOptions;
using E = ChildWindowEvent;

namespace {
// Cases share this section, so stored options can carry over from one to the next. That is why the
// rig sets the options its tests depend on anew.
const QString kSection = QStringLiteral("VexaDataLogging");

// A loaded window with three items: a number that can trigger, a Boolean
// that can trigger and a number that cannot, logging into a fresh folder.
struct Rig {
  // The rig hands this to nothing, yet the tests read the window's boxes from it. It is declared
  // ahead of the window so that it exists before it and is destroyed after it.
  clsScriptedDialogService boxes;
  QTemporaryDir dir;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  W w;
  std::unique_ptr<QSignalSpy> states;

  explicit Rig(QVector<bool> checked = {true, true, true}) {
    w.setErrorLogObj(log);
    w.setWinRegistrySection(kSection);
    // The spy is made before Form_Load so that the state event raised during the load is caught as
    // well.
    states = std::make_unique<QSignalSpy>(&w, &W::LoggingStateChanged);
    w.Form_Load();
    // The four lists run in parallel, one element per item: description, whether it is Boolean,
    // whether it can trigger, and whether it is ticked.
    w.LoadList({"Forward Power", "RF On", "Volts"}, {false, true, false}, {true, true, false}, checked);
    O& o = w.Options();
    // Folder, naming, sampling rate and trigger type are set explicitly, so that the stored
    // options of an earlier case do not decide them. The log files go to the temporary folder,
    // which is removed with the rig.
    o.SelectFolder(dir.path());
    o.SelectFileNaming(0);
    o.SelectSamplingRate(0);
    o.SelectTriggerType(0);
    o.ApplyOptions(false);
  }
  // Some tests unload the window themselves, so Form_Unload has to bear a second call here.
  ~Rig() { w.Form_Unload(); }
  QString Text(const QString& name) const { return w.findChild<QLineEdit*>(name)->text(); }
  // The threshold trigger on "Forward Power" at or above 10, set in the
  // options' controls but not applied.
  void ThresholdReady() {
    O& o = w.Options();
    o.SelectTriggerType(1);
    o.SelectTriggerDescription(0);
    // A click on the band moves through the edges; the stored set-up of an
    // earlier case may have left one chosen.
    for (int i = 0; i < 4 && o.W().TriggerEdge != 1; ++i) o.TriggerEdgesBand(O::Band::Above);
    // A failing QCOMPARE returns from this helper only. The test that called it is marked as
    // failed but runs on.
    QCOMPARE(o.W().TriggerEdge, 1);
    o.setText(O::Text::HighThreshold, QStringLiteral("10"));
  }
  bool LogLineEndsWith(const QString& tail) const { return log->GetErrorLog().contains(tail); }
};
}  // namespace

// The tests fall into two kinds. Those for the trigger, sampling and state texts call static
// functions with tables of facts and need no window. Most others build a Rig, change the real
// options or run menu commands, and then compare the window's boxes, buttons, ticks and state
// events.
class tst_frmDataLogging : public QObject {
  Q_OBJECT
 private slots:
  // ---- Texts as tables ----
  void triggerText_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("isBoolean");
    QTest::addColumn<bool>("booleanThreshold");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("manual") << 0 << 2 << false << true << 0 << "Manual" << "";
    // With nothing ticked the hint takes the place of the word "Manual", since a manual start
    // would have nothing to log.
    QTest::newRow("manual, nothing ticked")
        << 0 << 0 << false << true << 1 << "No Items Chosen To Data Log - Click The <Options...> Button" << "";
    // For a Boolean item the edge plays no part: edge 0 is accepted here, while for a number it
    // gives "?" and a log line.
    QTest::newRow("Boolean True") << 1 << 1 << true << true << 0 << "P = True" << "";
    QTest::newRow("Boolean False") << 1 << 1 << true << false << 3 << "P = False" << "";
    QTest::newRow("edge 1") << 1 << 1 << false << true << 1 << "P >= 9.5" << "";
    QTest::newRow("edge 2") << 1 << 1 << false << true << 2 << "P <= -1.25" << "";
    // Edge 3 means outside the band and edge 4 inside it. The limits themselves belong to the
    // range in both cases.
    QTest::newRow("edge 3") << 1 << 1 << false << true << 3 << "P, <= -1.25 Or >= 9.5" << "";
    QTest::newRow("edge 4") << 1 << 1 << false << true << 4 << "P, >= -1.25 And <= 9.5" << "";
    QTest::newRow("edge 0") << 1 << 1 << false << true << 0 << "?" << "SetTriggerText - Trigger Edge Is Set To None";
    QTest::newRow("edge 7") << 1 << 1 << false << true << 7 << "?" << "SetTriggerText - Unknown Trigger Edge: 7";
    QTest::newRow("type 2") << 2 << 1 << false << true << 1 << "?" << "SetTriggerText - Unknown Trigger Type: 2";
  }
  void triggerText() {
    QFETCH(int, type);
    QFETCH(int, checked);
    QFETCH(bool, isBoolean);
    QFETCH(bool, booleanThreshold);
    QFETCH(int, edge);
    QFETCH(QString, text);
    QFETCH(QString, logLine);
    W::TriggerFacts f;
    f.Type = type;
    f.CheckedCount = checked;
    f.IsBoolean = isBoolean;
    f.BooleanThreshold = booleanThreshold;
    f.Description = QStringLiteral("P");
    f.Edge = edge;
    f.High = QStringLiteral("9.5");  // as entered, not reformatted
    f.Low = QStringLiteral("-1.25");
    // The variable starts with a leftover text, so the rows without a log line prove that
    // TriggerText empties it and does not merely leave it alone.
    QString line = QStringLiteral("stale");
    QCOMPARE(W::TriggerText(f, line), text);
    QCOMPARE(line, logLine);
  }

  void samplingRateText_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("0") << 0 << "As Fast As Possible" << "";
    // The period is taken as text and shown as entered: 0.50 keeps its final zero.
    QTest::newRow("1") << 1 << "Periodic: Every 0.50 sec" << "";
    QTest::newRow("3") << 3 << "?" << "SetSamplingRateText - Unknown Sampling Rate: 3";
  }
  void samplingRateText() {
    QFETCH(int, rate);
    QFETCH(QString, text);
    QFETCH(QString, logLine);
    QString line;
    QCOMPARE(W::SamplingRateText(rate, QStringLiteral("0.50"), line), text);
    QCOMPARE(line, logLine);
  }

  void stateText_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Logging Stopped";
    QTest::newRow("1") << 1 << "Logging: Log_3.csv";
    QTest::newRow("2") << 2 << "Logging Armed";
    QTest::newRow("3") << 3 << "Logging Post-Trigger: Log_3.csv";
    // The texts for 1 and 3 carry the file name and those for 0 and 2 do not. A value outside 0 to
    // 3, on either side, gives the error text.
    QTest::newRow("4") << 4 << "Logging Error";
    QTest::newRow("-1") << -1 << "Logging Error";
  }
  void stateText() {
    QFETCH(int, state);
    QFETCH(QString, text);
    QCOMPARE(W::StateText(state, QStringLiteral("Log_3.csv")), text);
  }

  // ---- The window over the real options ----
  void loadHandsTheSectionAndLogOverAndStops() {
    Rig r;
    QCOMPARE(r.w.Options().WinRegistrySection(), kSection);
    QVERIFY(r.w.Options().IsLoaded());
    QVERIFY(r.w.OptionsDialog());
    QCOMPARE(r.w.LoggingState(), dlStopped);
    QVERIFY(!r.states->isEmpty());
    // The first event caught is the stopped state from the load, so an owner learns the state
    // without having to ask for it.
    QCOMPARE(r.states->first().at(0).toInt(), int(dlStopped));
    QCOMPARE(r.w.StatusPictureKey(), QStringLiteral("notlogging"));
    QVERIFY(r.w.Commands().isChecked("mnuTriggerTypeManual"));
    QVERIFY(!r.w.Commands().isChecked("mnuTriggerTypeThreshold"));
    // No file is open yet, so there is no size to show, and the name box shows a pattern in place
    // of the number, which is settled at the start.
    QCOMPARE(r.Text("txtFileSize"), QStringLiteral("N/A"));
    QVERIFY(r.Text("txtFileName").endsWith(QStringLiteral("<Auto#>.csv")));
  }

  void loadListGivesOneItemPerElement() {
    Rig r;
    QCOMPARE(r.w.Options().ListCount(), 3);
    QCOMPARE(r.w.Options().ItemDescription(2), QStringLiteral("Volts"));
    QCOMPARE(r.w.Options().ListCheckedCount(), 3);
    // A second LoadList replaces the items instead of adding to them: the count is 2 and not 5.
    r.w.LoadList({"A", "B"}, {false, false}, {true, true}, {false, true});
    QCOMPARE(r.w.Options().ListCount(), 2);
    QCOMPARE(r.w.Options().ListCheckedCount(), 1);
  }

  void appliedTextsAndButtons() {
    Rig r({false, false, false});
    QCOMPARE(r.Text("txtTrigger"), QStringLiteral("No Items Chosen To Data Log - Click The <Options...> Button"));
    QVERIFY(!r.w.cmdStartLogging->isEnabled());
    QVERIFY(!r.w.Commands().isEnabled("mnuFileStartDataLogging"));
    QVERIFY(!r.w.cmdStopLogging->isEnabled());
    QCOMPARE(r.Text("txtSamplingRate"), QStringLiteral("As Fast As Possible"));
    QSignalSpy changed(&r.w, &W::OptionsChanged);
    // A tick takes effect at once, without ApplyOptions: the signal comes once, and the trigger
    // text and the start button follow it.
    r.w.Options().setItemChecked(0, true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(r.Text("txtTrigger"), QStringLiteral("Manual"));
    QVERIFY(r.w.cmdStartLogging->isEnabled());
    // Periodic sampling with the period as entered.
    r.w.Options().SelectSamplingRate(1);
    r.w.Options().setText(O::Text::SamplingPeriod, QStringLiteral("2.50"));
    QVERIFY(r.w.Options().ApplyOptions(false));
    QCOMPARE(r.Text("txtSamplingRate"), QStringLiteral("Periodic: Every 2.50 sec"));
    // A threshold on a number, then on the Boolean.
    r.ThresholdReady();
    QVERIFY(r.w.Options().ApplyOptions(false));
    QCOMPARE(r.Text("txtTrigger"), QStringLiteral("Forward Power >= 10"));
    QVERIFY(r.w.Commands().isChecked("mnuTriggerTypeThreshold"));
    QVERIFY(!r.w.Commands().isChecked("mnuTriggerTypeManual"));
    // Applying a valid threshold trigger arms the engine by itself; no start command is needed.
    QCOMPARE(r.w.LoggingState(), dlArmed);
    QCOMPARE(r.w.ToString(), QStringLiteral("Logging Armed"));
    // The descriptions offered are the ticked items that can trigger.
    r.w.Options().setItemChecked(1, true);
    // The index counts the descriptions on offer, not the items of the list. With the first two
    // items ticked, 1 is "RF On".
    r.w.Options().SelectTriggerDescription(1);
    r.w.Options().SelectBooleanThreshold(1);
    QVERIFY(r.w.Options().ApplyOptions(false));
    QCOMPARE(r.Text("txtTrigger"), QStringLiteral("RF On = False"));
  }

  void thresholdItemDisabledWhileTheSetUpIsInvalid() {
    Rig r;
    // No description chosen and no threshold: not a valid set-up.
    r.w.Options().SelectTriggerDescription(-1);
    r.w.Options().setText(O::Text::HighThreshold, QString());
    // The apply succeeds in spite of the incomplete threshold, because the trigger type is manual.
    // The gap shows up just in the disabled menu item.
    QVERIFY(r.w.Options().ApplyOptions(false));
    QVERIFY(!r.w.Options().IsThresholdTriggerValid(true));
    QVERIFY(!r.w.Commands().isEnabled("mnuTriggerTypeThreshold"));
    r.ThresholdReady();
    // Going back to manual keeps the threshold that was entered, so the set-up stays valid and the
    // menu item can be chosen.
    r.w.Options().SelectTriggerType(0);
    QVERIFY(r.w.Options().ApplyOptions(false));
    QVERIFY(r.w.Commands().isEnabled("mnuTriggerTypeThreshold"));
    QVERIFY(r.boxes.boxes.isEmpty());  // asked quietly
  }

  void startStopAndTheFileNameWithoutItsFolder() {
    Rig r;
    r.w.cmdStartLogging->click();
    QCOMPARE(r.w.LoggingState(), dlLogging);
    QVERIFY(!r.w.cmdStartLogging->isEnabled());
    QVERIFY(r.w.cmdStopLogging->isEnabled());
    QCOMPARE(r.w.StatusPictureKey(), QStringLiteral("logging"));
    QCOMPARE(r.states->last().at(0).toInt(), int(dlLogging));
    // The engine reports the full path, while the window's text shows the bare name.
    const QString name = QFileInfo(r.w.Engine().LogFileName()).fileName();
    QVERIFY(!name.isEmpty());
    QCOMPARE(r.w.ToString(), QStringLiteral("Logging: ") + name);
    QVERIFY(!r.w.ToString().contains(QLatin1Char('/')));
    QVERIFY(QFileInfo::exists(r.dir.filePath(name)));
    r.w.cmdStopLogging->click();
    QCOMPARE(r.w.LoggingState(), dlStopped);
    QCOMPARE(r.w.ToString(), QStringLiteral("Logging Stopped"));
    QCOMPARE(r.states->last().at(0).toInt(), int(dlStopped));
  }

  void rollOverShowsTheNewNameToTheOwner() {
    Rig r({true, false, false});
    r.w.Options().setText(O::Text::MaxFileSize, QStringLiteral("1"));
    r.w.Options().SelectMaxFileSizeReached(1);  // a new file
    QVERIFY(r.w.Options().ApplyOptions(false));
    // What an owner's status bar shows at each state event.
    QStringList shown;
    // The text is read inside the signal handler, so the window must already know the new file
    // name when it raises the event. Reading it after the loop would not show a name that came too
    // late.
    connect(&r.w, &W::LoggingStateChanged, this, [&](int) { shown << r.w.ToString(); });
    r.w.cmdStartLogging->click();
    // One entry comes from the start and two from roll-overs. The bound of 400 values ends the
    // loop if the roll-overs fail to come.
    for (int i = 0; i < 400 && shown.size() < 3; ++i) r.w.LogSingleValue(0, float(i));
    QVERIFY(shown.size() >= 3);
    QVERIFY(r.boxes.boxes.isEmpty());
    QCOMPARE(r.w.LoggingState(), dlLogging);
    QVERIFY(shown[1] != shown[0]);
    QVERIFY(shown[2] != shown[1]);
    QCOMPARE(shown.last(), QStringLiteral("Logging: ") + QFileInfo(r.w.Engine().LogFileName()).fileName());
    // The number of files in the folder equals the number of events, so a roll-over raises one
    // event, neither more nor fewer.
    QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files).size(), shown.size());
  }

  void postTriggerState() {
    Rig r;
    r.ThresholdReady();
    QVERIFY(r.w.Options().ApplyOptions(false));
    QCOMPARE(r.w.LoggingState(), dlArmed);
    r.w.LogSingleValue(0, 20.0f);
    QCOMPARE(r.w.LoggingState(), dlLogging);
    // The value 1 is below the threshold of 10, so the trigger condition has ended. The engine
    // goes over to the post-trigger state instead of stopping at once.
    r.w.LogSingleValue(0, 1.0f);
    QCOMPARE(r.w.LoggingState(), dlPostTrigger);
    QCOMPARE(r.w.StatusPictureKey(), QStringLiteral("posttriggerlogging"));
    QCOMPARE(r.w.ToString(), QStringLiteral("Logging Post-Trigger: ") + QFileInfo(r.w.Engine().LogFileName()).fileName());
  }

  void thresholdWhileLoggingAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("thresholdTicked");
    QTest::newRow("Cancel keeps logging") << int(IDialogService::Result::Cancel) << int(dlLogging) << false;
    QTest::newRow("OK stops and arms") << int(IDialogService::Result::Ok) << int(dlArmed) << true;
  }
  void thresholdWhileLoggingAsks() {
    QFETCH(int, answer);
    QFETCH(int, state);
    QFETCH(bool, thresholdTicked);
    Rig r;
    // A valid threshold set-up, applied while the manual trigger stays.
    r.ThresholdReady();
    // The threshold is complete but not in force, so the menu command alone causes the change that
    // raises the question.
    r.w.Options().SelectTriggerType(0);
    QVERIFY(r.w.Options().ApplyOptions(false));
    r.w.cmdStartLogging->click();
    QCOMPARE(r.w.LoggingState(), dlLogging);
    // The answer must be queued before the command runs, as the box is answered during the call.
    r.boxes.boxAnswers << IDialogService::Result(answer);
    r.w.Commands().Run("mnuTriggerTypeThreshold");
    QCOMPARE(r.boxes.boxes.size(), 1);
    QCOMPARE(r.boxes.boxes[0].title, modProgram::BoxTitle("Options Changed - Turn Off Data Logging?"));
    QCOMPARE(r.boxes.boxes[0].icon, IDialogService::Icon::Question);
    QVERIFY(r.boxes.boxes[0].text.startsWith("The data logging options have changed, but data logging is currently on."));
    QCOMPARE(int(r.w.LoggingState()), state);
    QCOMPARE(r.w.Commands().isChecked("mnuTriggerTypeThreshold"), thresholdTicked);
    // After Cancel the tick is back on the manual item, so the menu agrees with the options still
    // in force.
    QCOMPARE(r.w.Commands().isChecked("mnuTriggerTypeManual"), !thresholdTicked);
  }

  void noQuestionWhileStopped() {
    Rig r;
    r.ThresholdReady();
    r.w.Options().SelectTriggerType(0);
    QVERIFY(r.w.Options().ApplyOptions(false));
    r.w.Commands().Run("mnuTriggerTypeThreshold");
    QVERIFY(r.boxes.boxes.isEmpty());
    QCOMPARE(r.w.LoggingState(), dlArmed);
    r.w.Commands().Run("mnuTriggerTypeManual");
    QVERIFY(r.boxes.boxes.isEmpty());  // armed is not logging
    QCOMPARE(r.w.LoggingState(), dlStopped);
  }

  void closeBoxHidesAndLoggingGoesOn() {
    Rig r;
    r.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.w));
    r.w.cmdStartLogging->click();
    // close() returns false because the window refuses the close event and hides itself instead.
    // The engine keeps its file open, and the next show brings back the same window.
    QVERIFY(r.w.close() == false);
    QVERIFY(r.w.isHidden());
    QCOMPARE(r.w.LoggingState(), dlLogging);
    QVERIFY(r.w.Engine().FileOpen());
    r.w.show();
    r.w.Commands().Run("mnuFileClose");
    QVERIFY(r.w.isHidden());
    QCOMPARE(r.w.LoggingState(), dlLogging);
  }

  void unloadClosesTheFileWithoutAnEvent() {
    Rig r;
    r.w.cmdStartLogging->click();
    QVERIFY(r.w.Engine().FileOpen());
    // The count is taken after the start, so an event raised by the unload would show as a
    // difference.
    const int before = r.states->count();
    r.w.Form_Unload();
    QCOMPARE(r.states->count(), before);
    QVERIFY(!r.w.Engine().FileOpen());
    QCOMPARE(r.w.LoggingState(), dlStopped);
    QVERIFY(!r.w.OptionsDialog());
  }

  void raisesNoClosing() {
    Rig r;
    // Neither the close box nor the unload may raise Closing, so an owner that listens for it does
    // not take a hidden window for a closed one.
    QSignalSpy closing(r.w.Events(), &clsChildWindowEvents::Closing);
    r.w.show();
    r.w.close();
    r.w.Form_Unload();
    QCOMPARE(closing.count(), 0);
  }

  void valueBoxesAreReadOnlyAndSelectOnFocus() {
    Rig r;
    r.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.w));
    r.w.activateWindow();
    for (const char* n : {"txtFileName", "txtFileSize", "txtTrigger", "txtSamplingRate", "txtTimeUntilSample"}) {
      auto* box = r.w.findChild<QLineEdit*>(n);
      QVERIFY(box->isReadOnly());
    }
    auto* box = r.w.findChild<QLineEdit*>("txtTrigger");
    // QLineEdit selects its text by itself on focus by Tab but not by mouse. The mouse reason
    // therefore proves that the window does the selecting.
    box->setFocus(Qt::MouseFocusReason);
    // The comparison is retried while events are processed, since the focus change and the
    // selection may not be finished when setFocus returns.
    QTRY_COMPARE(box->selectedText(), box->text());
  }

  // ---- The menus ----
  void commandTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("event");  // -1: a command of the window
    QTest::addColumn<int>("argument");
    // An index of -1 stands for a command that is not part of a menu array. The row is named after
    // the command and its index, so a failure points to the menu item.
    const auto row = [](const QString& n, int i, const QString& key, int ev, int arg) {
      QTest::newRow(qPrintable(clsCommandSurface::ArrayName(n, i))) << n << i << key << ev << arg;
    };
    row("mnuFileStartDataLogging", -1, "Ctrl+S", -1, 0);
    row("mnuFileStopDataLogging", -1, "Ctrl+L", -1, 0);
    row("mnuFileClose", -1, "", -1, 0);
    row("mnuEditCopy", -1, "Ctrl+C", -1, 0);
    row("mnuEditSelectAll", -1, "Ctrl+A", -1, 0);
    row("mnuTriggerTypeManual", -1, "Ctrl+M", -1, 0);
    row("mnuTriggerTypeThreshold", -1, "Ctrl+T", -1, 0);
    row("mnuToolsOptions", -1, "Ctrl+O", -1, 0);
    row("mnuHelpShowDebugLog", -1, "F9", -1, 0);
    row("mnuHelpClearDebugLog", -1, "Shift+F9", -1, 0);
    row("mnuHelpAbout", -1, "", -1, 0);
    row("mnuWorkStationTerminal", -1, "Ctrl+J", int(E::ShowTerminal), 0);
    row("mnuWorkStationArvelle", -1, "Ctrl+I", int(E::ShowArvelleWorkStation), 0);
    row("mnuWorkStationPyrance", -1, "Ctrl+W", int(E::ShowPyranceWorkStation), 0);
    row("mnuWorkStationVexa", -1, "Ctrl+G", int(E::ShowVexaWorkStation), 0);
    row("mnuWorkStationZephrel", -1, "Ctrl+U", int(E::ShowZephrelWorkStation), 0);
    // The position in this list is the menu index, whereas the event carries the rate itself:
    // index 5 raises SetBaudRate with 9600.
    static const int rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 76800, 115200, 230400};
    struct Port {
      const char* menu;
      const char* open;
      const char* close;
      const char* settings;
      const char* cycle;
      const char* number;  // modifier of the F keys of ports 1 to 9
      int types;
    };
    // The two port menus have the same build and differ in their keys and in the number of port
    // types, so one loop makes the rows for both.
    for (const Port& p : {Port{"mnuTerminalPort", "F5", "Shift+F5", "F6", "F12", "Ctrl+", 2},
                          Port{"mnuVexaPort", "F7", "Shift+F7", "Shift+F6", "Shift+F12", "Ctrl+Shift+", 3}}) {
      const QString m = QLatin1String(p.menu);
      row(m + "Open", -1, p.open, int(E::OpenPort), 0);
      row(m + "Close", -1, p.close, int(E::ClosePort), 0);
      row(m + "Settings", -1, p.settings, int(E::ShowPortSettings), 0);
      row(m + "TypeCycleNext", -1, p.cycle, int(E::CyclePortType), 0);
      for (int t = 0; t < p.types; ++t) row(m + "TypeValue", t, "", int(E::SetPortType), t);
      // Port numbers serve as menu indexes directly, so this array starts at 1. Ports 1 to 9 have
      // a function key, such as Ctrl+F5 for terminal port 5, and ports 10 to 16 have none.
      for (int n = 1; n <= 16; ++n)
        row(m + "NumberValue", n, n <= 9 ? QLatin1String(p.number) + "F" + QString::number(n) : QString(),
            int(E::SetPortNumber), n);
      for (int b = 0; b < 12; ++b) row(m + "BaudRateValue", b, "", int(E::SetBaudRate), rates[b]);
    }
    row("mnuZephrelPortOpen", -1, "", int(E::OpenPort), 0);
    row("mnuZephrelPortClose", -1, "", int(E::ClosePort), 0);
  }
  void commandTable() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, shortcut);
    QFETCH(int, event);
    QFETCH(int, argument);
    Rig r;
    QAction* a = r.w.Commands().Action(name, index);
    QVERIFY(a);
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    // The window's own commands are checked for presence and shortcut here but not run, because
    // they raise no event to compare.
    if (event < 0) return;
    QSignalSpy raised(r.w.Events(), &clsChildWindowEvents::Raised);
    QVERIFY(r.w.Commands().Run(name, index));
    // Exactly one event must come from a command; a second one would make the owner act twice, for
    // example cycle two port types on.
    QCOMPARE(raised.count(), 1);
    QCOMPARE(raised[0].at(0).value<ChildWindowEvent>(), ChildWindowEvent(event));
    QCOMPARE(raised[0].at(1).toInt(), argument);
  }

  void menusInOrderWithTheirCaptions() {
    Rig r;
    QStringList captions;
    for (QAction* a : r.w.menuBar()->actions()) captions << a->text();
    QCOMPARE(captions, (QStringList{"&File", "&Edit", "Trigger T&ype", "&Work Station", "&Tools", "Te&rminal Port",
                                    "&VEXA Port", "&Zephrel Port", "&Help"}));
  }

  void windowCommandsRun() {
    Rig r;
    r.w.show();
    r.w.Commands().Run("mnuFileStartDataLogging");
    QCOMPARE(r.w.LoggingState(), dlLogging);
    r.w.Commands().Run("mnuFileStopDataLogging");
    QCOMPARE(r.w.LoggingState(), dlStopped);
    // An entry is written first, so that the empty log afterwards is the work of the clear
    // command.
    r.log->LogError("x");
    r.w.Commands().Run("mnuHelpClearDebugLog");
    QVERIFY(r.log->GetErrorLog().isEmpty());
  }

  // ---- Port status ----
  void portStatusSetters() {
    Rig r;
    // A pseudo-terminal stands in for the serial port, so the port can really be opened without a
    // device. Port number 1 is led to it by the override.
    PtyPair pty;
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(1, pty.slavePath());
    frmDualPortSettings ports;
    ports.Load();
    ports.setPortType(0, frmDualPortSettings::SerialPortType);
    // The second port borrows the terminal's port and has no device of its own. Opening port 0
    // below therefore changes the status shown for the VEXA port too.
    ports.setPortType(1, frmDualPortSettings::UseTerminalPortType);
    ports.setSerialPortNumber(0, 1);
    ports.setBaudRate(0, 9600);
    const QString caption = modProgram::Caption("VEXA Data Logging");
    r.w.SetVexaPortStatus(ports, "VEXA Data Logging");
    QCOMPARE(r.w.windowTitle(), caption);
    QVERIFY(r.w.Commands().isEnabled("mnuVexaPortOpen"));
    QVERIFY(!r.w.Commands().isEnabled("mnuVexaPortClose"));
    QVERIFY(r.w.Commands().isChecked("mnuVexaPortTypeValue", 2));
    QVERIFY(!r.w.Commands().isChecked("mnuVexaPortTypeValue", 0));
    ports.setPortOpen(0, true);
    QVERIFY(ports.PortOpen(0));
    // The window does not follow the port settings by itself: title, ticks and enabled items
    // change when the setter is called with the new status.
    r.w.SetVexaPortStatus(ports, "VEXA Data Logging");
    QCOMPARE(r.w.windowTitle(), ports.ShortPortStatusString(1) + " - " + caption);
    QVERIFY(r.w.windowTitle().startsWith("Port 1 at 9600 - "));
    QVERIFY(!r.w.Commands().isEnabled("mnuVexaPortOpen"));
    QVERIFY(r.w.Commands().isEnabled("mnuVexaPortClose"));
    QVERIFY(r.w.Commands().isChecked("mnuVexaPortNumberValue", 1));
    // The baud rate menu is counted from 0, and 9600 is the sixth rate, hence index 5. The port
    // number menu in the line before uses the number itself.
    QVERIFY(r.w.Commands().isChecked("mnuVexaPortBaudRateValue", 5));
    r.w.SetTerminalPortStatus(ports, "Arvelle Data Logging");
    QVERIFY(r.w.Commands().isChecked("mnuTerminalPortTypeValue", 0));
    QVERIFY(r.w.Commands().isEnabled("mnuTerminalPortClose"));
    QCOMPARE(r.w.windowTitle(), ports.ShortPortStatusString(0) + " - " + modProgram::Caption("Arvelle Data Logging"));
    ports.setPortOpen(0, false);
    r.w.SetTerminalPortStatus(ports, "Arvelle Data Logging");
    // With the port closed, the status part and its dash disappear and the plain caption is left.
    QCOMPARE(r.w.windowTitle(), modProgram::Caption("Arvelle Data Logging"));
    QVERIFY(r.w.Commands().isEnabled("mnuTerminalPortOpen"));
    // The override outlives this test's objects, so it is cleared to keep port 1 from leading
    // later cases to a pseudo-terminal that is gone.
    modSerialDevices::SetDeviceOverride(1, QString());
  }

  // ---- Geometry ----
  void controlPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    const auto row = [](const char* n, int l, int t, int w, int h) { QTest::newRow(n) << QString(n) << QRect(l, t, w, h); };
    row("cmdStartLogging", 120, 120, 2055, 375);
    row("cmdStopLogging", 2280, 120, 2055, 375);
    row("cmdOptions", 4440, 120, 1575, 375);
    row("imgStatus", 6480, 120, 2145, 390);
    row("txtFileName", 2880, 720, 5775, 375);
    row("txtFileSize", 2880, 1200, 5775, 375);
    row("txtTrigger", 2880, 1680, 5775, 375);
    row("txtSamplingRate", 2880, 2160, 5775, 375);
    row("txtTimeUntilSample", 2880, 2640, 5775, 375);
    row("cmdClose", 7080, 3240, 1335, 375);
  }
  void controlPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Rig r;
    auto* c = r.w.findChild<QWidget*>(name);
    QVERIFY(c);
    // The places are listed in twips and converted by the same function that the layout uses, so
    // the table holds whatever pixel scale is in force.
    QCOMPARE(c->geometry(), modLook::Twips(twips.x(), twips.y(), twips.width(), twips.height()));
  }

  void statusPicturesOfEachState() {
    for (const QString& key : W::StatusPictureKeys()) {
      const QPixmap p = W::StatusPicture(key);
      // The pictures have the size of imgStatus in the table of places, 2145 by 390 twips, so they
      // fill the control without scaling in every state.
      QCOMPARE(p.size(), modLook::Twips(0, 0, 2145, 390).size());
    }
    QVERIFY(W::StatusPicture("nosuchkey").isNull());
  }

  // A picture of the window in each state, for review.
  void screenshotOfEachState() {
    Rig r;
    r.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.w));
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT", QDir::tempPath()) + "/datalog";
    QDir().mkpath(out);
    const auto shoot = [&](const char* name) {
      // Pending events are handled before the grab, so the picture shows the state just set.
      QCoreApplication::processEvents();
      QVERIFY(r.w.grab().save(out + "/frmDataLogging-" + name + ".png"));
    };
    shoot("stopped");
    r.w.cmdStartLogging->click();
    shoot("logging");
    r.w.cmdStopLogging->click();
    r.ThresholdReady();
    QVERIFY(r.w.Options().ApplyOptions(false));
    shoot("armed");
    r.w.LogSingleValue(0, 20.0f);
    // The value 20 fires the trigger and 1 ends its condition, which takes the engine through
    // logging into the post-trigger state.
    r.w.LogSingleValue(0, 1.0f);
    QCOMPARE(r.w.LoggingState(), dlPostTrigger);
    shoot("posttrigger");
  }

  // ---- As the VEXA station's child ----
  void asVexaStationChild() {
    clsScriptedDialogService boxes;
    clsVexaDataLoggingChild child;
    // The calls go through the interface that a station uses, while child gives the test a view of
    // the window behind it.
    IVexaChildWindow& c = child;
    auto log = std::make_shared<clsErrorLog>();
    // The log and the section are set before Load, because the load passes them on to the options.
    c.setErrorLogObj(log);
    c.setWinRegistrySection(kSection);
    c.Load();
    QCOMPARE(child.Logging()->Options().WinRegistrySection(), kSection);
    QVERIFY(child.Logging()->IsLoaded());
    c.setCaption(modProgram::Caption("VEXA Data Logging"));
    QCOMPARE(c.Window()->windowTitle(), modProgram::Caption("VEXA Data Logging"));
    for (const char* m : {"mnuTerminalPort", "mnuZephrelPort", "mnuWorkStationArvelle", "mnuWorkStationZephrel"})
      c.setMenuVisible(m, false);
    QVERIFY(!child.Logging()->Commands().isVisible("mnuTerminalPort"));
    QVERIFY(!child.Logging()->Commands().isVisible("mnuWorkStationZephrel"));
    QVERIFY(child.Logging()->Commands().isVisible("mnuVexaPort"));
    // An unknown menu name must do no harm, as the caller names menus by plain text.
    c.setMenuVisible("mnuNoSuchMenu", false);  // ignored
    // The spy listens to the signal made for this one event, not to the general Raised, so it
    // shows that a menu command reaches both ways of listening.
    QSignalSpy shows(c.Events(), &clsChildWindowEvents::ShowVexaWorkStation);
    child.Logging()->Commands().Run("mnuWorkStationVexa");
    QCOMPARE(shows.count(), 1);
    c.Unload();
    // Unload clears the loaded state but keeps the window object, so Logging() can still be asked
    // afterwards.
    QVERIFY(!child.Logging()->IsLoaded());
  }
};

// Real widgets are shown here, so the test needs the full application object and a display
// platform, unlike a test built with the guiless main.
QTEST_MAIN(tst_frmDataLogging)
#include "tst_frmDataLogging.moc"
