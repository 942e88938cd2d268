// The binding of the Pyrance panel to a unit's commands, against the real
// command table loaded from the images that the simulated unit
// (tests/peers/vexa_unit.py) makes of two fixture units, a multi-state and
// a single-state one, and variants of them made here: names removed,
// renamed, changed in case or by a trailing blank, a get list made full.
// Also Connect and Disconnect with the recording owner.
#include "PyranceUnitBench.h"
#include "tests/support/LogRepeats.h"

using namespace PyranceUnitBench;
using namespace modPyranceColors;

// Binds the panel to real command tables and checks what each control carries afterwards: its Tag,
// which is the command index or "-1" when unbound, its enabling, text and lamp colour. Most cases
// are rows of edgeCases_data, run by edgeCases through one text notation; the golden dumps hold
// the complete result for the two fixture units. The remaining tests cover what a single row
// cannot show: timer numbering over repeated binds, the list model, page switching, failing steps,
// and the order of steps in Connect and Disconnect.
class tst_clsPyranceBinding : public QObject {
  Q_OBJECT

 private slots:
  // One case per edge case of the binding: the unit (and its edits), the
  // set-up before binding, the capabilities, and what must hold after.
  void edgeCases_data() {
    QTest::addColumn<QString>("unit");
    // Edits change the unit's tables before they are loaded: "-put:Name" removes an entry,
    // "get:Old=>New" renames one, and "puts:none" leaves the put table unloaded.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("setup");  // "tab=n", "states=n", "maxList=n"
    QTest::addColumn<QString>("caps");       // pulsing, arc, match as "111"
    // Each entry reads control.property=value. Tags are written as <get:Name> or <put:Name>
    // because the two tables number their commands separately and differently for each unit.
    // "logs=0" means that the binding wrote no line of its own, and "log~" looks for a text in the
    // log.
    QTest::addColumn<QStringList>("expect");
    const QString M = QStringLiteral("multistate"), S = QStringLiteral("singlestate");

    // ---- Power tab and window-level controls
    QTest::newRow("ramp read-back falls back, put independently")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"lblStatus(7).tag=<get:RT Ramp Up>", "lblStatusValue(7).tag=<get:RT Ramp Up>",
                       "lblStatusValue(7).enabled=1", "lblStatusValue(7).text=",
                       "txtControl(7).tag=<put:Ramp Up Time (ms)>", "txtControl(7).enabled=1",
                       "cmdControlFastUp(7).enabled=1", "cmdControlFastUp(7).tag=-1",
                       "lblStatus(8).tag=<get:Ramp Down Time>", "txtControl(8).tag=<put:Ramp Down Time (ms)>",
                       "logs=0"};
    // The two directions are resolved apart, and so are get and put. This unit reads "Ramp Up
    // Time" but writes "RT Ramp Up", and for the ramp down it is the other way round, so a form
    // found once must not be assumed for the rest.
    QTest::newRow("single-state unit: first get form, second put form")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"lblStatusValue(7).tag=<get:Ramp Up Time>", "txtControl(7).tag=<put:RT Ramp Up>",
                       "lblStatusValue(8).tag=<get:RT Ramp Down>", "txtControl(8).tag=<put:Ramp Down Time>"};
    // Removing the one form this unit offers leaves the fallback with nothing to find. A command
    // the unit does not have is an ordinary case: the row shows N/A, caption, box and buttons are
    // disabled, and nothing is logged.
    QTest::newRow("none of the three ramp names")
        << M << QStringList{"-get:RT Ramp Up", "-put:Ramp Up Time (ms)"} << QStringList() << "111"
        << QStringList{"lblStatusValue(7).text=N/A", "lblStatusValue(7).enabled=0", "lblStatus(7).enabled=0",
                       "lblStatus(7).tag=-1", "txtControl(7).tag=-1", "txtControl(7).enabled=0",
                       "lblControl(7).enabled=0", "cmdControlSlowDown(7).enabled=0", "logs=0"};
    // Names are compared exactly, including case and trailing blanks. Only the put of "Gen On|Off"
    // is renamed here, so the buttons and menu items go off while the frame stays enabled through
    // the read-back, which is still found.
    QTest::newRow("case and trailing blank differ: not found")
        << M << QStringList{"put:Gen On|Off=>Gen On|off", "get:Normal Setpoint=>Normal Setpoint "} << QStringList()
        << "111"
        << QStringList{"cmdControl(0).tag=-1", "cmdControl(1).tag=-1", "cmdControl(0).enabled=0",
                       "menu.mnuControl(0)=0", "menu.mnuControl(1)=0", "fmeFrame(0).enabled=1",
                       "lblStatusValue(29).text=N/A"};
    QTest::newRow("Gen On|Off put and get bound apart")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"cmdControl(0).tag=<put:Gen On|Off>", "cmdControl(1).tag=<put:Gen On|Off>",
                       "lblStatus(0).tag=<get:Gen On|Off>", "shpStatus(0).fill=&H02885400", "fmeFrame(0).enabled=1",
                       "menu.mnuControl(0)=1", "menu.mnuControl(1)=1"};
    // The RF frame is enabled when either the put or the read-back exists. This row takes away the
    // put alone, the next one both, and only then is the frame disabled.
    QTest::newRow("RF frame by the read-back alone")
        << M << QStringList{"-put:Gen On|Off"} << QStringList() << "111"
        << QStringList{"cmdControl(0).enabled=0", "cmdControl(1).enabled=0", "fmeFrame(0).enabled=1"};
    QTest::newRow("RF frame without put and read-back")
        << M << QStringList{"-put:Gen On|Off", "-get:Gen On|Off"} << QStringList() << "111"
        << QStringList{"fmeFrame(0).enabled=0", "lblStatus(0).tag=-1"};
    // The put governs the buttons, the Auto box and menu items 2, 3 and 6, but not the lamp's
    // caption or the frame, which the remaining read-back keeps enabled.
    QTest::newRow("no Ifc Enable: Auto box and menu item off")
        << M << QStringList{"-put:Ifc Enable"} << QStringList() << "111"
        << QStringList{"chkControl(6).enabled=0", "menu.mnuControl(6)=0", "menu.mnuControl(2)=0",
                       "menu.mnuControl(3)=0", "lblStatus(1).enabled=1", "fmeFrame(1).enabled=1"};
    QTest::newRow("Ifc Enable: Auto box and menu item on")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"chkControl(6).enabled=1", "menu.mnuControl(6)=1", "cmdControl(3).tag=<put:Ifc Enable>"};
    // Three of the frame's commands are gone and one remaining read-back is enough to keep the
    // frame enabled, although its button and menu item are off.
    QTest::newRow("alarm frame by one read-back")
        << M << QStringList{"-put:Clear Faults", "-get:Fault Flag", "-get:Warning Flag"} << QStringList() << "111"
        << QStringList{"fmeFrame(2).enabled=1", "menu.mnuControl(4)=0", "cmdControl(4).enabled=0"};
    // Several labels may show one command. The list model takes it once, while the parser counts a
    // reference for each label: three labels for Safe State Flag give listed=1 and refs=3. Listing
    // it three times would use up places in the unit's limited get list.
    QTest::newRow("safe state and setpoint reached once in the list")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"listed.Safe State Flag=1", "listed.Setpoint Reached=1", "refs.Safe State Flag=3",
                       "refs.Setpoint Reached=3", "lblStatus(24).tag=<get:Safe State Flag>",
                       "lblStatus(27).tag=<get:Safe State Flag>", "lblStatus(28).tag=<get:Safe State Flag>",
                       "lblStatus(19).tag=<get:Setpoint Reached>", "lblStatus(22).tag=<get:Setpoint Reached>",
                       "lblStatus(23).tag=<get:Setpoint Reached>"};
    // The single-state page adds labels 25 and 26 to the three of the row above, so the references
    // rise from 3 to 5 and the item is still listed once.
    QTest::newRow("single-state page registers them once more")
        << S << QStringList() << QStringList() << "111"
        << QStringList{"listed.Safe State Flag=1", "refs.Safe State Flag=5", "lblStatus(25).tag=<get:Safe State Flag>",
                       "lblStatus(26).tag=<get:Safe State Flag>", "lblStatus(20).tag=<get:Setpoint Reached>",
                       "lblStatus(21).tag=<get:Setpoint Reached>"};

    // ---- Frequency Tuning tab
    QTest::newRow("Frequency2: multi-state page, timers 3 to 30")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"flag.multiFrequency=1", "cmdControlSendAllFrequencySettings.enabled=1",
                       "txtControl(82).tag=<put:Frequency1>", "txtControl(85).tag=<put:Frequency4>",
                       "txtControlFrequency(0).tag=-1", "lblStatusFrequency(1).tag=-1"};
    // The presence of "Frequency2" in the tables chooses the page. The page that is not chosen
    // keeps its Tags at "-1", so here txtControl(82) stays unbound and txtControlFrequency(0)
    // takes the put.
    QTest::newRow("Frequency1 without Frequency2: single-state page")
        << S << QStringList() << QStringList() << "111"
        << QStringList{"flag.multiFrequency=0", "cmdControlSendAllFrequencySettings.enabled=0", "txtControl(82).tag=-1",
                       "txtControlFrequency(0).tag=<put:Frequency>", "txtControlFrequency(0).enabled=1"};
    // Each state is bound for itself, so two missing states do not disturb the other two. Captions
    // and values are numbered apart: lblStatus(80) belongs to a missing state, while
    // lblStatusValue(80) belongs to one that is present.
    QTest::newRow("states 1 and 2 only")
        << M
        << QStringList{"-put:Frequency3", "-put:Frequency4", "-get:Manual Frequency3", "-get:Manual Frequency4"}
        << QStringList() << "111"
        << QStringList{"txtControl(84).tag=-1", "txtControl(84).enabled=0", "txtControl(85).tag=-1",
                       "txtControl(85).enabled=0", "lblControl(82).enabled=1", "txtControl(83).enabled=1",
                       "lblStatusValue(82).text=N/A", "lblStatusValue(83).text=N/A", "lblStatus(80).tag=-1",
                       "lblStatus(80).enabled=0", "lblStatusValue(80).enabled=1",
                       "lblStatusValue(81).tag=<get:Manual Frequency2>"};
    // The put is named "Frequency Tuning Allowed 1" and the read-back "Frequency Tuning Allowed1".
    // The spellings are not interchangeable, and the control numbers differ by one as well: box
    // 105 goes with value 106.
    QTest::newRow("tuning allowed: blank in the put, none in the read-back")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"cboControl(105).tag=<put:Frequency Tuning Allowed 1>",
                       "cboControl(108).tag=<put:Frequency Tuning Allowed 4>",
                       "lblStatusValue(106).tag=<get:Frequency Tuning Allowed1>",
                       "lblStatusValue(109).tag=<get:Frequency Tuning Allowed4>", "lblControl(105).enabled=1"};
    // The spelling that serves the read-back must not be accepted for the put. The box and its
    // caption go off, and the read-back row is bound as before.
    QTest::newRow("tuning allowed put without its blank")
        << M
        << QStringList{"put:Frequency Tuning Allowed 1=>Frequency Tuning Allowed1",
                       "put:Frequency Tuning Allowed 2=>Frequency Tuning Allowed2",
                       "put:Frequency Tuning Allowed 3=>Frequency Tuning Allowed3",
                       "put:Frequency Tuning Allowed 4=>Frequency Tuning Allowed4"}
        << QStringList() << "111"
        << QStringList{"cboControl(105).tag=-1", "cboControl(105).enabled=0", "lblControl(105).enabled=0",
                       "lblStatusValue(106).tag=<get:Frequency Tuning Allowed1>", "lblStatus(106).enabled=1"};
    QTest::newRow("DFT Frequency When State Disable, 32 characters")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"cboControl(87).tag=<put:DFT Frequency When State Disable>",
                       "lblStatusValue(85).tag=<get:DFT Frequency When State Disable>"};
    // The name loses its last character, 31 instead of 32, in both tables. A lookup that compared
    // only a leading part would still find it.
    QTest::newRow("a shorter name is not found")
        << M
        << QStringList{"put:DFT Frequency When State Disable=>DFT Frequency When State Disabl",
                       "get:DFT Frequency When State Disable=>DFT Frequency When State Disabl"}
        << QStringList() << "111"
        << QStringList{"cboControl(87).tag=-1", "lblStatusValue(85).text=N/A"};
    // The limits come as "AFT Upper Limit Frequency" or as "AFT Frequency Upper Limit". This unit
    // mixes the forms between upper and lower and between get and put, so each of the four lookups
    // has to try both.
    QTest::newRow("AFT limits in either form")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"txtControlFrequency(1).tag=<put:AFT Upper Limit Frequency>",
                       "txtControlFrequency(2).tag=<put:AFT Frequency Lower Limit>",
                       "cmdControlFrequencyFastUp(1).enabled=1", "lblControlFrequency(2).enabled=1",
                       "lblStatusFrequency(1).tag=<get:AFT Frequency Upper Limit>",
                       "lblStatusFrequencyValue(2).tag=<get:AFT Lower Limit Frequency>", "logs=0"};
    // With neither form present, the four step buttons of each limit have to go off together with
    // the box and its caption; a button left enabled would change a box that has no command.
    QTest::newRow("AFT limits in neither form")
        << S
        << QStringList{"-put:AFT Upper Limit Frequency", "-put:AFT Frequency Lower Limit",
                       "-get:AFT Frequency Upper Limit", "-get:AFT Lower Limit Frequency"}
        << QStringList() << "101"
        << QStringList{"txtControlFrequency(1).enabled=0", "txtControlFrequency(2).enabled=0",
                       "lblControlFrequency(1).enabled=0", "lblControlFrequency(2).enabled=0",
                       "cmdControlFrequencyFastDown(1).enabled=0", "cmdControlFrequencySlowDown(1).enabled=0",
                       "cmdControlFrequencySlowUp(1).enabled=0", "cmdControlFrequencyFastUp(1).enabled=0",
                       "cmdControlFrequencyFastDown(2).enabled=0", "cmdControlFrequencySlowDown(2).enabled=0",
                       "cmdControlFrequencySlowUp(2).enabled=0", "cmdControlFrequencyFastUp(2).enabled=0",
                       "lblStatusFrequencyValue(1).text=N/A", "lblStatusFrequencyValue(2).text=N/A"};
    QTest::newRow("Halt On End Stops never bound")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"cboControl(93).tag=-1", "cboControl(93).enabled=0", "lblStatus(91).tag=-1",
                       "lblStatusValue(91).tag=-1"};
    // Boxes 97 and 98 belong to the multi-state page, where they take colour timers 29 and 30. A
    // single-state unit does not reach those rows, and its controls stay as Disconnect left them.
    QTest::newRow("single-state unit: CW ramps stay unbound")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"txtControl(97).tag=-1", "txtControl(98).tag=-1", "lblStatus(96).tag=-1",
                       "lblStatusValue(96).enabled=0"};
    // Two lamps on different tabs read the same command. The reference counts, 4 and 8, also take
    // in the other controls that show it, while the list holds each item once.
    QTest::newRow("AFT Mode and Pulsing Mode lamps share one item each")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"listed.AFT Mode=1", "refs.AFT Mode=4", "listed.Pulsing Mode=1", "refs.Pulsing Mode=8",
                       "lblStatus(72).tag=<get:AFT Mode>", "lblStatus(79).tag=<get:AFT Mode>",
                       "lblStatus(32).tag=<get:Pulsing Mode>", "lblStatus(77).tag=<get:Pulsing Mode>"};

    // ---- Pulsing and CW tab
    QTest::newRow("not pulsing capable: the tab is not touched")
        << S << QStringList() << QStringList() << "001"
        << QStringList{"flag.multiPulsing=1", "txtControl(40).tag=-1", "txtControl(101).tag=-1",
                       "fmeFrame(16).enabled=0", "lblStatus(15).tag=-1", "flag.modeGet=0", "flag.periodGet=0",
                       "tab(2)=1", "timers=15"};
    // "Setpoint2" decides this page as "Frequency2" decides the other. The single-state box 101
    // stays unbound, and the state count controls are enabled because there are states to count.
    QTest::newRow("Setpoint2: multi-state pulsing")
        << M << QStringList() << QStringList{"states=2"} << "111"
        << QStringList{"flag.multiPulsing=1", "lblNumberOfStates.enabled=1", "cboNumberOfStates.enabled=1",
                       "lblStatusValue(71).enabled=1", "cmdControlSendAllPulseSettings.enabled=1",
                       "txtControl(39).tag=<put:Pulsing Frequency>", "fmeFrame(16).enabled=1",
                       "cmdControl(73).tag=<put:Desired Rail On|Off>", "lblStatus(36).tag=<get:Rail On|Off>",
                       "cmdControl(68).tag=<put:Duty Factor1>", "txtControl(101).tag=-1", "timers=66"};
    // The multi-state setpoint boxes are bound even though the single-state page is chosen, and
    // they take their timers too. Without arc detection the count is 3 + 7 + 4 + 7 + 5 = 26:
    // Power, Frequency Tuning, setpoints, the rest of the pulsing tab, and match.
    QTest::newRow("no Setpoint2: single-state pulsing, setpoints still bound")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"flag.multiPulsing=0", "lblNumberOfStates.enabled=0", "cboNumberOfStates.enabled=0",
                       "lblStatusValue(71).enabled=0", "cmdControlSendAllPulseSettings.enabled=0",
                       "txtControl(40).tag=<put:Setpoint1>", "txtControl(40).enabled=1", "txtControl(41).tag=-1",
                       "lblControl(40).enabled=1", "txtControl(101).tag=<put:Normal Setpoint>",
                       "fmeFrame(16).enabled=0", "timers=26"};
    // The value is a list index, so 0 means two states. Boxes of states 3 and 4 are disabled yet
    // keep their Tags, so that a higher count can enable them without binding again. With two
    // states the duty factor of state 2, box 45, is disabled too.
    QTest::newRow("2 States at binding")
        << M << QStringList() << QStringList{"states=0"} << "111"
        << QStringList{"txtControl(42).enabled=0", "txtControl(43).enabled=0", "txtControl(46).enabled=0",
                       "txtControl(47).enabled=0", "txtControl(42).tag=<put:Setpoint3>", "txtControl(45).enabled=0",
                       "txtControl(44).enabled=1", "txtControl(41).enabled=1",
                       "lblControlState(2).enabled=0", "lblControlState(3).enabled=0"};
    QTest::newRow("3 States at binding")
        << M << QStringList() << QStringList{"states=1"} << "111"
        << QStringList{"txtControl(42).enabled=1", "txtControl(43).enabled=0", "txtControl(45).enabled=1",
                       "txtControl(46).enabled=0", "txtControl(47).enabled=0", "lblControlState(2).enabled=1",
                       "lblControlState(3).enabled=0"};
    // With three states, box 45 can be edited and box 46, the duty factor of the last state in
    // use, cannot.
    QTest::newRow("4 States at binding")
        << M << QStringList() << QStringList{"states=2"} << "111"
        << QStringList{"txtControl(42).enabled=1", "txtControl(43).enabled=1", "txtControl(46).enabled=1",
                       "txtControl(47).enabled=1", "lblControlState(3).enabled=1"};
    // The state count alone does not enable a box: with four states chosen, a missing "Setpoint4"
    // still leaves box 43 disabled and unbound. The read-back of state 3 is not affected.
    QTest::newRow("4 States, unit without Setpoint4")
        << M << QStringList{"-put:Setpoint4", "-get:Setpoint4"} << QStringList{"states=2"} << "111"
        << QStringList{"txtControl(43).enabled=0", "txtControl(43).tag=-1", "lblStatusValue(42).text=N/A",
                       "lblStatusValue(41).enabled=1", "lblStatusValue(41).tag=<get:Setpoint3>",
                       "lblStatus(39).enabled=0", "lblStatus(39).tag=-1"};
    // The read-backs are named "DutyFactor1" without a blank, the puts "Duty Factor1" with one.
    // Giving the read-backs the spelling of the puts makes all four show N/A, while the puts stay
    // bound.
    QTest::newRow("duty factor read-backs named with a blank")
        << M
        << QStringList{"get:DutyFactor1=>Duty Factor1", "get:DutyFactor2=>Duty Factor2", "get:DutyFactor3=>Duty Factor3",
                       "get:DutyFactor4=>Duty Factor4"}
        << QStringList() << "111"
        << QStringList{"lblStatusValue(43).text=N/A", "lblStatusValue(44).text=N/A", "lblStatusValue(45).text=N/A",
                       "lblStatusValue(46).text=N/A", "txtControl(44).tag=<put:Duty Factor1>"};
    // The flag records which of the two read-backs feeds the lamp: set for "Pulsing Mode", clear
    // for "Pulsing Enabled".
    QTest::newRow("Pulsing Mode read-back instead of Pulsing Enabled")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"flag.modeGet=1", "lblStatus(15).tag=<get:Pulsing Mode>", "lblStatus(15).enabled=1"};
    // The flag is set here although "Pulsing Mode" is missing as well. It therefore means that
    // "Pulsing Enabled" was not found, and must not be read as proof that the lamp is bound.
    QTest::newRow("neither pulsing read-back: the lamp row is not touched")
        << S << QStringList{"-get:Pulsing Mode"} << QStringList() << "101"
        << QStringList{"flag.modeGet=1", "lblStatus(15).tag=-1", "lblStatus(15).enabled=0"};
    QTest::newRow("Pulsing Enabled read-back")
        << S << QStringList{"get:Pulsing Mode=>Pulsing Enabled"} << QStringList() << "101"
        << QStringList{"flag.modeGet=0", "lblStatus(15).tag=<get:Pulsing Enabled>"};
    // The unit reports a period while the box sends a frequency, so read-back and entry of this
    // row hold different quantities. The flag keeps that known after the binding.
    QTest::newRow("Pulsing Period sets its flag")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"flag.periodGet=1", "lblStatus(11).tag=<get:Pulsing Period>",
                       "lblStatusValue(11).tag=<get:Pulsing Period>", "txtControl(11).tag=<put:Pulsing Frequency>",
                       "txtControl(11).enabled=1"};
    // The flag follows the read-back alone: with the frequency put gone it is still set, and only
    // the entry box goes off.
    QTest::newRow("period read-back, no frequency put")
        << S << QStringList{"-put:Pulsing Frequency"} << QStringList() << "101"
        << QStringList{"flag.periodGet=1", "txtControl(11).enabled=0", "txtControl(11).tag=-1"};
    QTest::newRow("neither pulse rate read-back")
        << S << QStringList{"-get:Pulsing Period"} << QStringList() << "101"
        << QStringList{"flag.periodGet=0", "lblStatusValue(11).text=N/A", "lblStatus(11).enabled=0"};
    // Both buttons send whichever put the unit has, and the flag is set when that is "Pulsing
    // Mode" and not "Pulsing Enable".
    QTest::newRow("Pulsing Mode as the put")
        << S << QStringList{"put:Pulsing Enable=>Pulsing Mode"} << QStringList() << "101"
        << QStringList{"flag.modePut=1", "cmdControl(15).tag=<put:Pulsing Mode>",
                       "cmdControl(16).tag=<put:Pulsing Mode>", "fmeFrame(7).enabled=1"};
    QTest::newRow("Pulsing Enable as the put")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"flag.modePut=0", "cmdControl(15).tag=<put:Pulsing Enable>", "cmdControl(16).enabled=1"};
    // As with the read-back flag, modePut is set when "Pulsing Enable" is absent, even if there is
    // no other put to use. The buttons and their frame keep the unbound state they had.
    QTest::newRow("neither pulsing put: the buttons are not touched")
        << S << QStringList{"-put:Pulsing Enable"} << QStringList() << "101"
        << QStringList{"flag.modePut=1", "cmdControl(15).tag=-1", "fmeFrame(7).enabled=0"};

    // ---- Arc Management, Matching Network, status panel, menu
    QTest::newRow("no arc detection while its tab is current")
        << S << QStringList() << QStringList{"tab=3"} << "101"
        << QStringList{"currentTab=0", "tab(3)=0", "lblStatus(16).tag=-1", "txtControlArc(2).tag=-1",
                       "picTab(0).visible=1", "picTab(3).visible=0"};
    QTest::newRow("arc detection: tab enabled and bound")
        << M << QStringList() << QStringList{"tab=3"} << "111"
        << QStringList{"currentTab=3", "tab(3)=1", "lblStatus(16).tag=<get:Arc Detection Enabled>",
                       "lblStatus(18).tag=<get:Arc Auto-Shutdown Fault Enabled>",
                       "txtControlArc(7).tag=<put:Arc Auto-Threshold Scale Value>",
                       "cmdControl(32).tag=<put:Save Arc Detection Settings>"};
    // A tab that the unit does not support cannot stay current: the panel goes back to tab 0, and
    // none of the match rows are bound.
    QTest::newRow("no matching network while its tab is current")
        << M << QStringList() << QStringList{"tab=4"} << "110"
        << QStringList{"currentTab=0", "tab(4)=0", "lblStatusMatch(7).tag=-1", "txtControlMatch(0).tag=-1"};
    QTest::newRow("match without recall of presets")
        << S << QStringList() << QStringList() << "101"
        << QStringList{"tab(4)=1", "cmdControlMatch(3).enabled=0", "cmdControlMatchSlowUp(3).enabled=0",
                       "cmdControlMatchSlowDown(3).enabled=0", "txtControlMatch(3).enabled=0",
                       "lblControlMatch(3).enabled=0", "cmdControlMatch(4).enabled=1",
                       "cmdControlMatch(4).tag=<put:Tunecraft Store Preset Match1>", "txtControlMatch(3).tag=-1"};
    // The preset is recalled by the up and down buttons, which carry the put. The box between them
    // is enabled but keeps the Tag "-1", so looking for boxes by this put does not find it.
    QTest::newRow("match with recall of presets")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"cmdControlMatchSlowUp(3).tag=<put:Tunecraft Recall Preset Match1>",
                       "cmdControlMatchSlowDown(3).tag=<put:Tunecraft Recall Preset Match1>",
                       "txtControlMatch(3).enabled=1", "lblControlMatch(3).enabled=1", "txtControlMatch(3).tag=-1"};
    QTest::newRow("Arc Monitor Mode: Monitor Only first")
        << M << QStringList() << QStringList() << "111"
        << QStringList{"cmdControl(31).tag=<put:Arc Monitor Mode>", "cmdControl(30).tag=<put:Arc Monitor Mode>",
                       "fmeFrame(11).enabled=1"};
    // Match is switched off so that its rows add nothing to these counts. "Delivered Pwr" is shown
    // in one place and has one reference, "Actual Input Setpoint" in five.
    QTest::newRow("Actual Input Setpoint once, five labels")
        << M << QStringList() << QStringList() << "110"
        << QStringList{"listed.Actual Input Setpoint=1", "refs.Actual Input Setpoint=5",
                       "lblStatusActiveSetpointValue(0).tag=<get:Actual Input Setpoint>",
                       "lblStatusActiveSetpointValue(3).tag=<get:Actual Input Setpoint>",
                       "lblStatusActiveSetpointValue(4).tag=<get:Actual Input Setpoint>",
                       "lblStatusActiveSetpoint(4).enabled=1", "listed.Delivered Pwr=1", "refs.Delivered Pwr=1",
                       "refs.|Gamma|=2", "refs.<Gamma=2", "refs.AFT Mode Str=2", "refs.Reverse Pwr=4"};
    QTest::newRow("no Forward Pwr: four times N/A")
        << M << QStringList{"-get:Forward Pwr"} << QStringList() << "111"
        << QStringList{"lblStatusForwardValue(0).text=N/A", "lblStatusForwardValue(1).text=N/A",
                       "lblStatusForwardValue(2).text=N/A", "lblStatusForwardValue(3).text=N/A"};
    // The put and the read-back have the same name but are looked up in separate tables, so losing
    // one leaves the other bound.
    QTest::newRow("match without the Frequency read-back")
        << M << QStringList{"-get:Frequency"} << QStringList() << "111"
        << QStringList{"lblStatusFrequencyValue(6).text=N/A", "txtControlFrequency(6).tag=<put:Frequency>",
                       "txtControlFrequency(6).enabled=1"};
    QTest::newRow("no Clear Faults: Fault Reset menu item off")
        << M << QStringList{"-put:Clear Faults"} << QStringList() << "111"
        << QStringList{"menu.mnuControl(4)=0", "lblStatus(2).enabled=1"};

    // ---- Failures
    QTest::newRow("a put table never loaded: logged, the get side binds")
        << M << QStringList{"puts:none"} << QStringList() << "111"
        << QStringList{"log~frmPyranceWorkStation: AddItems - Put Table Not Loaded - Command: Gen On|Off",
                       "log~AddItems - Put Table Not Loaded - Command: Frequency2",
                       "log~AddItems - Put Table Not Loaded - Command: Ramp Up Time (ms)",
                       "cmdControl(0).tag=-1", "lblStatus(0).tag=<get:Gen On|Off>", "lblStatus(0).enabled=1",
                       "lblStatusValue(7).tag=<get:RT Ramp Up>", "txtControl(7).enabled=0",
                       "lblStatusActiveSetpointValue(4).tag=<get:Actual Input Setpoint>"};
    // The one place in the list is taken by "Unit Status" before the binding starts. For a command
    // with two forms the last form tried decides the text: refused and then absent ends as N/A,
    // absent and then refused as Not Read. The puts need no place in the list and are bound as
    // usual. "Unit Status" is not in the model, since the panel did not add it.
    QTest::newRow("a full get list shows the value is not read")
        << S << QStringList() << QStringList{"maxList=1"} << "101"
        << QStringList{"lblStatusValue(29).text=Not Read", "lblStatusValue(29).tag=-1",
                       "lblStatusValue(29).toolTip=Not read: the unit's get list is full (Max Get List Size: 1). Its Collection "
                       "List item is \"Normal Setpoint\".",
                       "lblStatus(29).enabled=0",
                       // The first form refused ("?"), the second absent: its "N/A" stands.
                       "log~Max Get List Size Reached: 1 - Command: AFT Frequency Upper Limit",
                       "lblStatusFrequencyValue(1).text=N/A",
                       // The first form absent, the second refused.
                       "log~Max Get List Size Reached: 1 - Command: AFT Lower Limit Frequency",
                       "lblStatusFrequencyValue(2).text=Not Read", "lblStatusFrequency(2).tag=-1",
                       "lblStatusFrequencyValue(2).toolTip=Not read: the unit's get list is full (Max Get List "
                       "Size: 1). Its Collection List item is \"AFT Lower Limit Frequency\".",
                       "lblStatusValue(7).text=N/A", "listed.Unit Status=0",
                       "txtControl(7).tag=<put:RT Ramp Up>",
                       "log~frmPyranceWorkStation: AddItems - Get List Full, Max Get List Size: 1 - Not Read: ",
                       "logs=1"};
  }

  // The single-state unit with a get list of 40 items, as the station
  // leaves it for the panel: its lamps, the fault and warning vectors and
  // the gamma pair first. The panel's status values come last and find the
  // list full: each shows that it is not read, and one line names them all.
  void shortGetListLeavesTheStatusValuesOut() {
    Bench b(QStringLiteral("singlestate"));
    b.parser.setMaxGetListSize(40);
    // These eight items are in the list before the panel binds, which leaves 32 of the 40 places.
    // Where the panel asks for one of them again, it gains a reference and takes no further place.
    for (const char* d : {"Gen On|Off", "Fault Flag", "Warning Flag", "Ifc Priority Flag", "Fault Vector",
                          "Warning Vector", "|Gamma|", "<Gamma"})
      QVERIFY(b.parser.AddItemToGetList(0, QLatin1String(d)));
    b.bind(true, false, true);
    QStringList summary;
    for (const QString& l : b.lines)
      if (l.contains(QLatin1String("AddItems - Get List Full"))) summary << l;
    // However many items are refused, the binding writes one line at its end, so that a short list
    // does not flood the log.
    QCOMPARE(summary.size(), 1);
    // The names come in the order in which the binding met them, each once, even where several
    // labels show the same item, as with the setpoint's five.
    QVERIFY2(summary.first().endsWith(QLatin1String(
                 ", frmPyranceWorkStation: AddItems - Get List Full, Max Get List Size: 40 - Not Read: Actual Input "
                 "Setpoint, Forward Pwr, Reverse Pwr, AFT Mode Str, Delivered Pwr")),
             qPrintable(summary.first()));
    // Each value's tool tip says why, by the unit's own name for it.
    const std::pair<const char*, const char*> values[] = {{"lblStatusActiveSetpointValue(0)", "Actual Input Setpoint"},
                                                          {"lblStatusForwardValue(0)", "Forward Pwr"},
                                                          {"lblStatusReflectedValue(0)", "Reverse Pwr"},
                                                          {"lblStatusDeliveredValue(0)", "Delivered Pwr"}};
    for (const auto& [v, item] : values) {
      QCOMPARE(b.c(QLatin1String(v)).text, clsPyranceBinding::NotReadText);
      QCOMPARE(b.c(QLatin1String(v)).tag, QStringLiteral("-1"));
      QCOMPARE(b.c(QLatin1String(v)).toolTip,
               QStringLiteral("Not read: the unit's get list is full (Max Get List Size: 40). Its Collection List item is \"%1\".")
                   .arg(QLatin1String(item)));
    }
    // The next connection with room reads them, and the reason goes.
    b.parser.setMaxGetListSize(120);
    b.bind(true, false, true);
    // Bound but not yet received is an empty text, unlike N/A for an absent item and Not Read for
    // a refused one. The tool tip of the first run has to be cleared along with it.
    QCOMPARE(b.c(QStringLiteral("lblStatusReflectedValue(0)")).text, QString());
    QCOMPARE(b.c(QStringLiteral("lblStatusReflectedValue(0)")).toolTip, QString());
  }

  // The order is part of the test: edits go into the tables when the bench is built, the set-up
  // acts on the unbound panel, then the binding runs once and the expectations are checked one by
  // one.
  void edgeCases() {
    QFETCH(QString, unit);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, setup);
    QFETCH(QString, caps);
    QFETCH(QStringList, expect);
    Bench b(unit, edits);
    for (const QString& s : setup) {
      const int v = s.section(QLatin1Char('='), 1).toInt();
      if (s.startsWith(QLatin1String("tab="))) {
        // Tabs 3 and 4 depend on the unit's capabilities, so they are enabled by hand before one
        // is made current. That puts the panel in the state left by a unit that had them.
        if (v >= 3) b.panel().SetTabEnabled(v, true);
        QVERIFY(b.panel().SetCurrentTab(v));
      } else if (s.startsWith(QLatin1String("states="))) {
        // Takes a list index and not a count: "states=2" selects 4 States.
        QVERIFY(b.r().SetListIndex(b.panel().Id(QStringLiteral("cboNumberOfStates")), v));
      } else if (s.startsWith(QLatin1String("maxList="))) {
        b.parser.setMaxGetListSize(v);
        // The list is full before the panel adds anything.
        QVERIFY(b.parser.AddItemToGetList(0, QStringLiteral("Unit Status")));
      }
    }
    // Each character is one capability: "101" binds pulsing and match without arc.
    b.bind(caps[0] == '1', caps[1] == '1', caps[2] == '1');
    for (const QString& e : expect) {
      Check(b, e);
      // Check can only leave itself when it fails; without this the loop would go on and report
      // later expectations as well.
      if (QTest::currentTestFailed()) return;
    }
  }

  // The whole binding of each fixture unit, checked once against the
  // panel's description and kept: any change shows up here.
  void goldenDump_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("caps");
    QTest::newRow("multistate") << "multistate" << "111";
    QTest::newRow("singlestate") << "singlestate" << "101";
  }
  void goldenDump() {
    QFETCH(QString, unit);
    QFETCH(QString, caps);
    Bench b(unit);
    b.bind(caps[0] == '1', caps[1] == '1', caps[2] == '1');
    const QByteArray actual = Dump(b).toUtf8();
    const QString name = QStringLiteral("binding_%1.txt").arg(unit);
    // The reference file is found through the environment. If the variable is unset,
    // qEnvironmentVariable gives an empty string and the path starts at /tests.
    const QByteArray expected =
        ReadFile(qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/tests/pyrance/data/") + name);
    // On a difference the new dump is written under the same file name to the output folder, where
    // it can be compared with the kept one. The test still fails on the comparison below.
    if (actual != expected) {
      QFile out(qEnvironmentVariable("TESSALINE_TEST_OUTPUT") + QLatin1Char('/') + name);
      if (out.open(QIODevice::WriteOnly)) out.write(actual);
    }
    QCOMPARE(actual, expected);
  }

  // Colour timers as the panel counts them: 0 to 2 on the Power tab, 3 to
  // 30 (multi-state) or 3 to 9 (single-state) on the Frequency Tuning tab,
  // then 4 and 21 or 4 and 7 on the Pulsing and CW tab, 5 arc, 5 match.
  void colorTimerNumbers_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("timers");  // number=key of the box whose Tag it takes
    QTest::addColumn<int>("count");
    // The count follows from the ranges: 3 + 28 + 4 + 21 + 5 + 5 = 66. The listed numbers lie
    // mostly at the edges of the ranges, so a row added or removed on one tab shows up as a shift
    // in the tabs after it.
    QTest::newRow("multistate") << "multistate"
                                << QStringList{"0=txtControl(7)",    "1=txtControl(8)",     "2=txtControl(99)",
                                               "3=txtControl(82)",   "6=txtControl(85)",    "7=cboControl(105)",
                                               "11=txtControl(48)",  "15=cboControl(86)",   "24=txtControl(96)",
                                               "25=txtControl(109)", "29=txtControl(97)",   "30=txtControl(98)",
                                               "31=txtControl(40)",  "34=txtControl(43)",   "35=txtControl(39)",
                                               "36=txtControl(44)",  "55=txtControl(63)",   "56=txtControl(102)",
                                               "60=txtControlArc(7)", "61=txtControl(103)", "65=txtControlMatch(2)"}
                                << 66;
    // Here it is 3 + 7 + 4 + 7 + 5 + 5 = 31. The test binds with all capabilities on, so the five
    // arc timers are counted although the unit's own set-up leaves arc out.
    QTest::newRow("singlestate") << "singlestate"
                                 << QStringList{"0=txtControl(7)",         "2=txtControl(99)", "3=txtControl(100)",
                                                "4=txtControlFrequency(0)", "9=txtControlFrequency(5)",
                                                "10=txtControl(40)",       "13=txtControl(43)", "14=txtControl(101)",
                                                "20=txtControl(14)",       "21=txtControl(102)", "26=txtControl(103)",
                                                "30=txtControlMatch(2)"}
                                 << 31;
  }
  void colorTimerNumbers() {
    QFETCH(QString, unit);
    QFETCH(QStringList, timers);
    QFETCH(int, count);
    Bench b(unit);
    QStringList first;
    // The second run shows that binding starts again at timer 0. If the count went on from the
    // first run, it would end at 132 instead of 66.
    for (int run = 0; run < 2; ++run) {
      b.bind(true, true, true);
      QCOMPARE(b.panel().lngColorTimerCount, count);
      QStringList tags;
      for (int i = 0; i < count; ++i) tags << b.panel().ColorTimerTag(i);
      if (run == 0) first = tags;
      QCOMPARE(tags, first);
      for (const QString& t : timers) {
        // "24=txtControl(96)" splits into timer 24 and the box whose Tag that timer must carry.
        const int n = t.section(QLatin1Char('='), 0, 0).toInt();
        QCOMPARE(b.panel().ColorTimerTag(n), b.c(t.section(QLatin1Char('='), 1)).tag);
      }
    }
  }

  // An entry box whose put is missing still takes its colour timer, with
  // the Tag "-1".
  void unboundBoxTakesTimer() {
    // Timer 2 belongs to txtControl(99), which sends "Normal Setpoint". If a box without its put
    // were skipped, the timers of all later boxes would move down by one; so it takes its number
    // with the Tag "-1" and the total stays 66.
    Bench b(QStringLiteral("multistate"), {QStringLiteral("-put:Normal Setpoint")});
    b.bind();
    QCOMPARE(b.panel().ColorTimerTag(2), QStringLiteral("-1"));
    QCOMPARE(b.panel().lngColorTimerCount, 66);
  }

  // The list model takes exactly the panel's new read-backs, in binding
  // order, each once, with the specified values; an item the owner's list
  // holds already is not appended again.
  void listModelRows() {
    Bench b;
    // Stands for an item that the owner of the list asked for before the panel was bound.
    const qint16 owned = b.table->SearchGetTableForIndex(QStringLiteral("Fault Flag"));
    QVERIFY(b.parser.AddItemToGetListByIndex(0, owned));
    b.bind();
    QStringList expectedOrder;
    // Leaves out what the binding would not append: names the unit lacks, the item already held,
    // and names met before.
    const auto note = [&](const QString& name) {
      const qint16 i = b.table->SearchGetTableForIndex(name);
      if (i >= 0 && i != owned && !expectedOrder.contains(name)) expectedOrder << name;
    };
    // Only the first two groups of rows are walked, so the order is compared for the beginning of
    // the model; the items of the later tabs are checked one by one further down.
    for (const auto* rows : {&clsPyranceBinding::PowerRows(), &clsPyranceBinding::FrequencyMultiStateRows()})
      for (const auto& r : *rows)
        if (r.op == clsPyranceBinding::Op::AddItem) note(r.names[0]);
        else if (r.op == clsPyranceBinding::Op::AddItemFallback)
          for (const QString& n : r.names)
            if (b.table->SearchGetTableForIndex(n) >= 0) {
              // Of several forms only the first one present is read, hence the break.
              note(n);
              break;
            }
    QStringList actual;
    for (int i = 0; i < b.model.Count(); ++i) actual << b.model.Item(i).strCaption;
    QCOMPARE(actual.mid(0, expectedOrder.size()), expectedOrder);
    QCOMPARE(b.listCount(QStringLiteral("Fault Flag")), 0);
    // One reference comes from the owner's call above and one from the panel's lamp. The item is
    // shared without appearing in the panel's own model.
    QCOMPARE(b.parser.GetListItemReferencesByIndex(0, owned), qint16(2));
    QSet<QString> seen;
    for (int i = 0; i < b.model.Count(); ++i) {
      const clsVexaListItem it = b.model.Item(i);
      QVERIFY2(!seen.contains(it.strCaption), qPrintable(it.strCaption));
      seen.insert(it.strCaption);
      QCOMPARE(it.intCommandIndex, b.table->SearchGetTableForIndex(it.strCaption));
      // Type 1 is treated as boolean and type 5 as string. The type sets the flags of the model's
      // item, and strings are the one type that gets no logging trigger.
      const qint32 type = b.table->GetTableEntryDataType(it.intCommandIndex);
      QCOMPARE(it.intCommandWord, qint16(0));
      QCOMPARE(it.boolBoolean, type == 1);
      QCOMPARE(it.boolString, type == 5);
      QCOMPARE(it.boolStripActive, false);
      QCOMPARE(it.intStripYAxis, qint16(-1));
      QCOMPARE(it.boolLoggingTrigger, type != 5);
      QCOMPARE(b.parser.GetListItemReferencesByIndex(0, it.intCommandIndex) > 0, true);
    }
    QVERIFY(seen.contains(QStringLiteral("AFT Mode Str")));
    // The status panel is bound after the tabs, and its delivered power comes last. With a short
    // list these are therefore the first values to go without a place.
    QCOMPARE(b.model.Item(b.model.Count() - 1).strCaption, QStringLiteral("Delivered Pwr"));
    // A second run appends nothing and raises every reference by the same.
    const int n = b.model.Count();
    b.bind();
    QCOMPARE(b.model.Count(), n);
  }

  // AddItem against a get list of the parser's default size: the 121st
  // item is refused ("?", unbound, lamp off, nothing appended), an item
  // the list holds already only gains a reference.
  void addItemOnFullList() {
    Bench b;
    QCOMPARE(b.parser.MaxGetListSize(), 120);
    // Indices 0 to 119 fill the list to its last place.
    for (qint16 i = 0; i < 120; ++i) QVERIFY(b.parser.AddItemToGetListByIndex(0, i));
    const clsPyranceBinding::Context ctx{b.parser, 0, b.model};
    clsPyranceBinding& bind = b.panel().Binding();
    const int caption = b.panel().Id(QStringLiteral("lblStatus"), 31);
    const int value = b.panel().Id(QStringLiteral("lblStatusValue"), 31);
    const int lamp = b.panel().Id(QStringLiteral("shpStatus"), 0);
    // A colour other than the resting one, so that the check below sees the lamp being switched
    // off and not merely left alone.
    b.r().SetFillColor(lamp, Cyan);
    // The last table entry is used as the 121st item. This needs a table of more than 120 entries;
    // with fewer, the item would already be in the list and would not be refused.
    const QString last = b.table->GetTableEntryDescription(qint16(b.table->GetTableSize() - 1));
    bind.AddItem(ctx, last, caption, value, lamp);
    QCOMPARE(b.c(QStringLiteral("lblStatusValue(31)")).text, clsPyranceBinding::NotReadText);
    QCOMPARE(b.c(QStringLiteral("lblStatus(31)")).tag, QStringLiteral("-1"));
    QVERIFY(!b.c(QStringLiteral("lblStatus(31)")).enabled);
    QCOMPARE(b.c(QStringLiteral("shpStatus(0)")).fillColor, LampOff);
    QCOMPARE(b.model.Count(), 0);
    QVERIFY(b.lines.last().contains(QLatin1String("Max Get List Size Reached: 120")));
    const QString held = b.table->GetTableEntryDescription(5);
    // Index 5 is among the 120 already listed, so a full list does not matter: the label is bound,
    // the text cleared and the reference count goes from 1 to 2. The -1 stands for a row without a
    // lamp.
    bind.AddItem(ctx, held, caption, value, -1);
    QCOMPARE(b.c(QStringLiteral("lblStatus(31)")).tag, QStringLiteral("5"));
    QCOMPARE(b.c(QStringLiteral("lblStatusValue(31)")).text, QString());
    QCOMPARE(b.parser.GetListItemReferencesByIndex(0, 5), qint16(2));
    QCOMPARE(b.model.Count(), 0);
    QVERIFY(b.bindingLines().isEmpty());
  }

  // The page choice with its tab current and not current.
  void pageChoice() {
    {
      // Power tab current: neither Frequency Tuning page changes; the tab,
      // once selected, shows the page the unit chose.
      Bench b;
      QVERIFY(b.panel().SetCurrentTab(0));
      // Set against what the unit will choose, so that page 7 appearing later proves that the
      // binding changed the flag. Pages 1 and 7 are the single-state and multi-state pages of this
      // tab.
      b.panel().boolMultiStateFrequency = false;
      b.bind();
      // While another tab is shown, the binding may only record the choice. Showing a page now
      // would put it on top of the Power tab.
      QCOMPARE(b.panel().PageVisible(1), false);
      QCOMPARE(b.panel().PageVisible(7), false);
      QVERIFY(b.panel().SetCurrentTab(1));
      QCOMPARE(b.panel().PageVisible(7), true);
      QCOMPARE(b.panel().PageVisible(1), false);
    }
    {
      // Frequency Tuning tab current: a multi-state unit after a
      // single-state one switches the page at once.
      Bench single(QStringLiteral("singlestate"));
      QVERIFY(single.panel().SetCurrentTab(1));
      single.bind();
      QCOMPARE(single.panel().PageVisible(1), true);
      QCOMPARE(single.panel().PageVisible(7), false);
      Bench multi;
      multi.panel().boolMultiStateFrequency = false;
      QVERIFY(multi.panel().SetCurrentTab(1));
      // Confirms the starting point: the single-state page is on view before the binding replaces
      // it.
      QCOMPARE(multi.panel().PageVisible(1), true);
      multi.bind();
      QCOMPARE(multi.panel().PageVisible(1), false);
      QCOMPARE(multi.panel().PageVisible(7), true);
    }
    {
      // Pulsing and CW tab current and not current.
      Bench b(QStringLiteral("singlestate"));
      QVERIFY(b.panel().SetCurrentTab(2));
      // On this tab page 6 is the multi-state page and page 2 the single-state one. An unbound
      // panel begins with page 6, so the single-state unit has to switch it.
      QCOMPARE(b.panel().PageVisible(6), true);
      b.bind(true, false, true);
      QCOMPARE(b.panel().PageVisible(2), true);
      QCOMPARE(b.panel().PageVisible(6), false);
      Bench m;
      // Again the opposite of the unit's choice, this time with the tab out of view, so neither
      // page may show until the tab is selected.
      m.panel().boolMultiStatePulsing = false;
      QVERIFY(m.panel().SetCurrentTab(0));
      m.bind();
      QCOMPARE(m.panel().PageVisible(2), false);
      QCOMPARE(m.panel().PageVisible(6), false);
      QVERIFY(m.panel().SetCurrentTab(2));
      QCOMPARE(m.panel().PageVisible(6), true);
    }
  }

  // A multi-state binding after a single-state one keeps the single-state
  // page's flags; the tuning algorithm changes nothing.
  void flagsAndAlgorithm() {
    Bench b(QStringLiteral("singlestate"));
    b.bind(true, false, true);
    // These are the values that the single-state rows leave behind; the rest of the test depends
    // on them differing from each other.
    QVERIFY(b.panel().boolPulsingModeGet && b.panel().boolPulsingPeriodGet && !b.panel().boolPulsingModePut);
    // The multi-state unit's tables on the same panel.
    Bench m;
    // Moving a panel to another unit takes all of these steps. List entries are indices into the
    // old table, so the lists must be emptied, and the bench's own table pointer is what its name
    // lookups use.
    b.parser.setCommandTableObj(m.table);
    b.parser.EmptyAllGetLists();
    b.table = m.table;
    b.panel().Binding().Disconnect();
    b.bind();
    QVERIFY(b.panel().boolMultiStatePulsing);
    // The multi-state rows do not assign these three flags, so they still describe the earlier
    // unit. They may be relied on only while boolMultiStatePulsing is false.
    QVERIFY(b.panel().boolPulsingModeGet && b.panel().boolPulsingPeriodGet && !b.panel().boolPulsingModePut);

    // The last argument is the tuning algorithm; two panels bound with 0 and 7 must give the same
    // dump.
    Bench x, y;
    x.bind(true, true, true, 0);
    y.bind(true, true, true, 7);
    QCOMPARE(Dump(x), Dump(y));
  }

  // What cannot be bound is a logged failing step, never a read past the
  // registry or the timers; the rest binds.
  void failingSteps() {
    {
      // A control the window lacks.
      Bench b;
      const clsPyranceBinding::Context ctx{b.parser, 0, b.model};
      // The row names one control that exists and one that does not. The first must stay at "-1",
      // so a row has to find all its controls before it changes any of them.
      b.panel().Binding().RunRow(ctx, {clsPyranceBinding::Op::ButtonPair,
                                       {QStringLiteral("Gen On|Off")},
                                       {QStringLiteral("cmdControl(0)"), QStringLiteral("cmdControl(999)")}});
      QCOMPARE(b.bindingLines().size(), 1);
      QVERIFY(b.bindingLines()[0].endsWith(QLatin1String("frmPyranceWorkStation: AddItems - Control Not Found: cmdControl(999)")));
      QCOMPARE(b.c(QStringLiteral("cmdControl(0)")).tag, QStringLiteral("-1"));
    }
    {
      // A Tag that is not a number: the fallback test counts as held, the
      // enabling that reads it fails; the next rows bind.
      Bench b(QStringLiteral("multistate"), {QStringLiteral("puts:none")});
      // The put table is unloaded so that nothing overwrites this Tag during the binding; the
      // enabling then meets "abc" where it expects a number.
      b.r().SetTag(b.panel().Id(QStringLiteral("txtControl"), 7), QStringLiteral("abc"));
      b.bind();
      const QStringList l = b.bindingLines();
      int mismatch = 0;
      for (const QString& s : l) mismatch += s.contains(QLatin1String("AddItems - Type Mismatch - Tag \"abc\" Of txtControl(7)"));
      // Two fallback tests and the enabling.
      QCOMPARE(mismatch, 3);
      // This row comes after the failing ones, so its Tag shows that a failed step ends only
      // itself.
      QCOMPARE(b.c(QStringLiteral("lblStatus(31)")).tag, b.get(QStringLiteral("SWR")));
      // The box's colour timer was not handed out: the next box took it.
      QCOMPARE(b.panel().ColorTimerTag(0), QStringLiteral("-1"));
    }
    {
      // Colour timers beyond those loaded: before the load there is one.
      UnloadedPanel u;
      clsPyrancePanel& panel = u.panel;
      QJsonObject t = Fixture(QStringLiteral("multistate"));
      clsVexaParser parser;
      parser.setCommandTableObj(LoadTable(t));
      clsVexaListModel model;
      panel.Binding().Disconnect();
      panel.Binding().AddItems(parser, 0, model, true, true, true, 0);
      // Only timer 0 exists. The first box takes it and the count becomes 1; each later box asks
      // for timer 1, fails and leaves the count where it is, so the same message repeats and the
      // count stays at 1.
      QCOMPARE(panel.lngColorTimerCount, 1);
      int beyond = 0;
      // The log writes the repeated line once and counts the copies.
      for (const QString& s : ExpandLogRepeats(u.log->GetErrorLog().split(QStringLiteral("\r\n"))))
        beyond += s.contains(QLatin1String("AddItems - Colour Timer Not Loaded: 1"));
      QVERIFY(beyond > 10);
      // The read-backs do not need timers and are bound in spite of the failures.
      QCOMPARE(panel.Control(QStringLiteral("lblStatus"), 0).tag,
               QString::number(parser.CommandTableObj()->SearchGetTableForIndex(QStringLiteral("Gen On|Off"))));
    }
    {
      // A get list outside 0 to 2: every read-back shows "?", logged by the
      // parser; the puts still bind.
      Bench b;
      const clsPyranceBinding::Context ctx{b.parser, 3, b.model};
      b.panel().Binding().AddItem(ctx, QStringLiteral("SWR"), b.panel().Id(QStringLiteral("lblStatus"), 31),
                                  b.panel().Id(QStringLiteral("lblStatusValue"), 31), -1);
      // A refusal for another reason than a full list shows "?", so that Not Read keeps its one
      // meaning.
      QCOMPARE(b.c(QStringLiteral("lblStatusValue(31)")).text, QStringLiteral("?"));
      QCOMPARE(b.model.Count(), 0);
    }
  }

  // Disconnect leaves everything disabled and unbound; Connect enables the
  // frames and boxes it owns.
  void disconnectAndConnect() {
    Bench b;
    b.bind();
    // A text and a lamp colour as left by a running unit, to make sure that Disconnect clears them
    // and does not just find them at rest.
    b.r().SetText(b.panel().Id(QStringLiteral("lblStatusValue"), 29), QStringLiteral("250"));
    b.r().SetFillColor(b.panel().Id(QStringLiteral("shpStatus"), 1), Green);
    b.panel().Binding().Disconnect();
    // Walks the complete registry, so a control added later is covered without a change here.
    // Pages are passed over because showing them is a matter of the current tab, and lamps are
    // checked by colour only.
    for (int id = 0; id < b.r().Count(); ++id) {
      const PyranceControl& c = b.r().At(id);
      if (c.kind == PyranceControlKind::Page) continue;
      if (c.kind == PyranceControlKind::Lamp) {
        QVERIFY2(c.fillColor == LampOff, qPrintable(c.Key()));
        continue;
      }
      QVERIFY2(!c.enabled, qPrintable(c.Key()));
      QVERIFY2(c.tag == QLatin1String("-1"), qPrintable(c.Key()));
      if (c.kind == PyranceControlKind::ValueLabel && c.Key() != QLatin1String("lblStatusValue(97)"))
        QVERIFY2(c.text.isEmpty(), qPrintable(c.Key()));
    }
    // Borderless labels keep their captions.
    QCOMPARE(b.c(QStringLiteral("lblStatus(29)")).text, QStringLiteral("Desired Setpoint (W):"));
    // The RF on-time value rests at N/A and not empty, which is why the loop above excepts it.
    QCOMPARE(b.c(QStringLiteral("lblStatusValue(97)")).text, QStringLiteral("N/A"));
    for (int i : {0, 1, 2, 3, 4, 6}) QVERIFY(!b.panel().MenuEnabled(QStringLiteral("mnuControl(%1)").arg(i)));
    QVERIFY(!b.panel().MenuEnabled(QStringLiteral("mnuToolsTestMORLAN129")));
    // With no countdown and no cycle test running, disconnecting must not send anything to the
    // unit.
    QVERIFY(b.p.vexa.puts.empty());

    b.panel().Binding().Connect();
    for (int id = 0; id < b.r().Count(); ++id) {
      const PyranceControl& c = b.r().At(id);
      if (c.array == QLatin1String("fmeControlStatus") || c.array == QLatin1String("lblStatusState") ||
          c.array == QLatin1String("lblRfOnTime"))
        QVERIFY2(c.enabled, qPrintable(c.Key()));
    }
    QVERIFY(b.c(QStringLiteral("txtControl(104)")).enabled);
    QVERIFY(b.c(QStringLiteral("lblStatusValue(97)")).enabled);
    // Box 40 belongs to a command and is enabled by the binding, not by Connect. Before the unit's
    // tables are known there is nothing it could send.
    QVERIFY(!b.c(QStringLiteral("txtControl(40)")).enabled);
    QVERIFY(b.panel().MenuEnabled(QStringLiteral("mnuToolsTestMORLAN129")));
    // The cycle test's menu item becomes available but is not ticked, so connecting does not start
    // the test.
    QVERIFY(!b.panel().MenuChecked(QStringLiteral("mnuToolsTestMORLAN129")));
    QVERIFY(b.p.vexa.puts.empty());
  }

  // Disconnect or Connect during an RF on-time countdown ends it with RF
  // off, sent with the bound "Gen On|Off" index, not "-1".
  void countdownEndsWithRfOff_data() {
    QTest::addColumn<bool>("disconnect");
    QTest::newRow("Disconnect") << true;
    QTest::newRow("Connect") << false;
  }
  void countdownEndsWithRfOff() {
    QFETCH(bool, disconnect);
    Bench b;
    b.bind();
    b.panel().Binding().Connect();
    // An on-time has to be in box 104 before the countdown can be started; timer 3 then runs it.
    b.r().SetText(b.panel().Id(QStringLiteral("txtControl"), 104), QStringLiteral("2.5"));
    b.panel().StartRfOnTimeCountdown();
    QVERIFY(b.panel().tmrTimer(3)->Enabled());
    if (disconnect)
      b.panel().Binding().Disconnect();
    else
      b.panel().Binding().Connect();
    QCOMPARE(b.p.vexa.puts.size(), size_t(1));
    // The RF off command takes its index from a Tag that Disconnect is about to set to "-1", so
    // the countdown has to be ended first. In the other order the put would go out with index -1.
    QCOMPARE(b.p.vexa.puts[0].index, b.put(QStringLiteral("Gen On|Off")).toInt());
    QCOMPARE(b.p.vexa.puts[0].value, QVariant(false));
    QCOMPARE(b.p.vexa.puts[0].save, true);
    QVERIFY(!b.panel().tmrTimer(3)->Enabled());
    QCOMPARE(b.c(QStringLiteral("lblStatusValue(97)")).text, QStringLiteral("N/A"));
    // No countdown: nothing is sent.
    b.p.vexa.puts.clear();
    // The countdown is over, so neither call may send RF off a second time.
    b.panel().Binding().Disconnect();
    b.panel().Binding().Connect();
    QVERIFY(b.p.vexa.puts.empty());
  }

  // A running cycle test is stopped by its menu item's handler before the
  // Tags turn "-1", and before the item is disabled.
  void disconnectStopsCycleTest() {
    Bench b;
    b.bind();
    b.panel().Binding().Connect();
    const QString item = QStringLiteral("mnuToolsTestMORLAN129");
    QString tagSeen;
    bool enabledSeen = false;
    // Records what the handler finds at the moment it is called and then unticks the item. The
    // handler needs the Tag still bound in order to switch RF off, and its menu item still
    // enabled.
    b.panel().SetMenuClickHandler(item, [&] {
      tagSeen = b.c(QStringLiteral("cmdControl(1)")).tag;
      enabledSeen = b.panel().MenuEnabled(item);
      b.panel().SetMenuChecked(item, false);
    });
    b.panel().SetMenuChecked(item, true);
    b.panel().Binding().Disconnect();
    QCOMPARE(tagSeen, b.put(QStringLiteral("Gen On|Off")));
    QVERIFY(enabledSeen);
    QVERIFY(!b.panel().MenuEnabled(item));
    // Without a handler the test is stopped here: its timer, RF off.
    Bench c;
    c.bind();
    c.panel().Binding().Connect();
    c.panel().SetMenuChecked(item, true);
    // Timer 4 drives the cycle test. It is started by hand here, because ticking the item without
    // a handler does not do so.
    c.panel().tmrTimer(4)->setEnabled(true);
    c.panel().Binding().Disconnect();
    QVERIFY(!c.panel().MenuChecked(item));
    QVERIFY(!c.panel().tmrTimer(4)->Enabled());
    // Exactly one put is expected: stopping the test must switch RF off, and the rest of
    // Disconnect must not repeat it.
    QCOMPARE(c.p.vexa.puts.size(), size_t(1));
    QCOMPARE(c.p.vexa.puts[0].index, c.put(QStringLiteral("Gen On|Off")).toInt());
  }
};

QTEST_MAIN(tst_clsPyranceBinding)
#include "tst_clsPyranceBinding.moc"
