/*
 * Fills a clsPyranceControls registry with the controls of the Pyrance window: their kinds, names,
 * captions, starting texts, tool tips and list items, but no widgets. Build() hands one Builder
 * through a function for the window's own frames and then one for each of the eight pages. The
 * Builder keeps a current container and a line number, and stamps both on what it adds, so the
 * order of calls decides where a control lands. A frame is therefore opened while its parent is
 * current, and entered with In() only once its siblings are in place. The eight pages are spread
 * over six tabs, and TabOfPage() and TabCaption() hold that mapping and the tab names.
 */
#include "pyrance/modPyranceLayout.h"

#include "pyrance/clsPyranceControls.h"

namespace {

using K = PyranceControlKind;
using modPyranceColors::LampOff;
using modPyranceColors::White;
using modPyranceColors::WindowColor;

// Adds controls line by line into the current container.
class Builder {
 public:
  // Holds the registry by reference, so the registry must outlive the builder. Window(), Page() or
  // In() comes before the first control; until then the parent is the empty key, which means the
  // window itself.
  explicit Builder(clsPyranceControls& r) : m_r(r) {}

  // Containers: the window itself (""), a page, or a frame. A frame goes
  // on the current line of the container it is opened in.
  void Window() { In(QString()); }
  void Page(int n) {
    PyranceControl c = Make(K::Page, "picTab", n, QString());
    // Make() has stamped the container that was filled last, for example a frame of the page
    // before. A page belongs to the tab control instead, so the parent is replaced.
    c.parent = QStringLiteral("tabFeature");
    c.visible = n == 0;  // the window opens on tab 0
    m_r.Add(c);
    In(c.Key());
  }
  // A frame in the current container, in its own column (on a page) or line.
  QString Frame(const char* array, int index, const char* caption, bool visible = true) {
    // The frame takes the current container and line, but is not entered. Two calls without Line()
    // between them give two frames on one line, as with the Control and Status frames. The
    // returned key is what In() needs later.
    PyranceControl c = Make(K::Frame, array, index, QString::fromUtf8(caption));
    c.visible = visible;
    m_r.Add(c);
    return c.Key();
  }
  // The line number restarts at 0 on each entry and is not remembered per container. Going back
  // into a container that already holds controls would number its new lines from 0 again, so each
  // one is filled in one go, apart from the frames opened in it beforehand.
  void In(const QString& key) {
    m_parent = key;
    m_row = 0;
  }
  // Ends the current line. Nothing else moves to a new one except the helpers below that call
  // Line() themselves; after those an extra call would leave an empty line.
  void Line() { ++m_row; }

  // Does not end the line, so several controls added in a row share a row number. For a text box
  // the text is its starting content, for a label or button its caption. A null tip leaves the
  // tool tip as the control type sets it.
  void Add(K kind, const char* array, int index, const QString& text, const char* tip = nullptr,
           const QStringList& items = {}) {
    PyranceControl c = Make(kind, array, index, text);
    if (tip) c.toolTip = QString::fromUtf8(tip);
    c.items = items;
    m_r.Add(c);
  }
  void Label(const char* array, int index, const char* caption) { Add(K::Label, array, index, QString::fromUtf8(caption)); }
  void Value(const char* array, int index, const char* text = "") { Add(K::ValueLabel, array, index, QString::fromUtf8(text)); }
  void Text(const char* array, int index, const char* text = "0") { Add(K::TextBox, array, index, QString::fromUtf8(text)); }
  void Button(const char* array, int index, const char* caption, const char* tip = nullptr) {
    Add(K::CommandButton, array, index, QString::fromUtf8(caption), tip);
  }
  void Combo(const char* array, int index, const QStringList& items, const char* tip = nullptr) {
    Add(K::ComboBox, array, index, QString(), tip, items);
  }

  // A lamp with its caption label: shpStatus(i) beside lblStatus(i).
  void Lamp(int i, const char* caption) { LampNamed("shpStatus", "lblStatus", i, caption); }
  // An index of -1 is passed for a lamp that stands alone under its name, such as
  // shpStatusAftCapable. The caption sits in a label of its own because the lamp's own text is
  // empty.
  void LampNamed(const char* shape, const char* label, int i, const char* caption) {
    Add(K::Lamp, shape, i, QString());
    Label(label, i, caption);
    Line();
  }
  // A read-back line: caption label and value label of one array pair.
  void ReadBack(const char* caption, const char* value, int i, const char* text) {
    // The caption and its value carry the same index in two arrays, so code that knows the index
    // of one can reach the other. Lamps also take their captions from lblStatus, so a lamp and a
    // read-back line must not use the same lblStatus index.
    Label(caption, i, text);
    Value(value, i);
    Line();
  }
  void StatusValue(int i, const char* text) { ReadBack("lblStatus", "lblStatusValue", i, text); }
  // A per-state read-back line: caption lblStatus(k), values k to k+3.
  void StateReadBack(int k, const char* text) {
    // Only the first index gets a caption, while the values take four. StateReadBack(39, ...) uses
    // lblStatus(39) and lblStatusValue(39) to (42), so the next free value index is 43.
    Label("lblStatus", k, text);
    for (int n = 0; n < 4; ++n) Value("lblStatusValue", k + n);
    Line();
  }
  // A per-state entry line: caption lblControl(k), four boxes k to k+3.
  void StateEntry(int k, const char* text, const char* first = "0", const char* others = "0") {
    // The four boxes stand for states 1 to 4 and take the indexes k to k+3, so blocks must start
    // at least four apart. The first box can start with another text than the other three: with k
    // = 44, "0.5" and "0", box 44 holds 0.5 and boxes 45 to 47 hold 0.
    Label("lblControl", k, text);
    for (int n = 0; n < 4; ++n) Text("txtControl", k + n, n == 0 ? first : others);
    Line();
  }
  void StateCombos(int k, const char* text, const QStringList& items, const char* tip = nullptr) {
    // The caption comes from lblControl, the same array the text boxes use for theirs, although
    // the combos are in cboControl. A combo block must therefore not start at an index whose
    // lblControl caption is already taken by a text box line.
    Label("lblControl", k, text);
    for (int n = 0; n < 4; ++n) Combo("cboControl", k + n, items, tip);
    Line();
  }
  // An entry line with its four step buttons, named by the array's stem:
  // stem "Control" gives lblControl, txtControl, cmdControlFastDown ...
  void Stepped(const char* stem, int i, const char* caption, const char* text = "0",
               const char* tips[4] = nullptr) {
    // The stem is joined to fixed prefixes and suffixes: "ControlMatch" with index 0 gives
    // lblControlMatch(0), txtControlMatch(0) and cmdControlMatchFastDown(0) to
    // cmdControlMatchFastUp(0). The byte arrays made here are temporaries that last until the end
    // of each call, which is long enough because Make() turns the name into a QString.
    const QString s = QString::fromLatin1(stem);
    Label(("lbl" + s).toLatin1().constData(), i, caption);
    Text(("txt" + s).toLatin1().constData(), i, text);
    // The order is big step down, small step down, small step up, big step up. The marks below and
    // the tips given by a caller follow the same order, so a change here must be made in all
    // three.
    static const char* const kinds[4] = {"FastDown", "SlowDown", "SlowUp", "FastUp"};
    static const char* const marks[4] = {"<<", "<", ">", ">>"};
    for (int n = 0; n < 4; ++n)
      Button(("cmd" + s + kinds[n]).toLatin1().constData(), i, marks[n], tips ? tips[n] : nullptr);
    Line();
  }
  // The status-panel line of one element: caption "lblStatusX", value "lblStatusXValue".
  void Panel(const char* name, int i, const char* caption) {
    // The name "Forward" with index 3 gives lblStatusForward(3) and lblStatusForwardValue(3). The
    // index counts the uses of that quantity over the pages and is not the page number.
    const QByteArray base = QByteArray("lblStatus") + name;
    ReadBack(base.constData(), (base + "Value").constData(), i, caption);
  }

 private:
  // Fills in a control without registering it, so that the caller can still change its parent,
  // visibility, tool tip or items before handing it to the registry. Array names are plain
  // Latin-1, while captions arrive already decoded from UTF-8.
  PyranceControl Make(K kind, const char* array, int index, const QString& text) const {
    PyranceControl c;
    c.kind = kind;
    c.array = QString::fromLatin1(array);
    c.index = index;
    c.text = text;
    c.parent = m_parent;
    c.row = m_row;
    if (c.IsEntry()) c.backColor = WindowColor;
    // A new lamp starts in the off colour with a thin white border, so a lamp looks off until
    // something colours it.
    if (kind == K::Lamp) {
      c.fillColor = LampOff;
      c.borderColor = White;
      c.borderWidth = 1;
    }
    return c;
  }

  // The registry being filled; it is not owned.
  clsPyranceControls& m_r;
  // Key of the container that new controls are placed in; empty for the window itself.
  QString m_parent;
  // Line within the current container, counted from 0.
  int m_row = 0;
};

// The position in a list is the combo's list index: Forward is 0 and Load is 1, and in the list
// below No is 0 and Yes is 1. Reordering the items would change what an index means to code that
// works with list indexes.
const QStringList kForwardLoad = {"Forward", "Load"};
const QStringList kNoYes = {"No", "Yes"};

void WindowFrames(Builder& b) {
  b.Window();
  const QString rf = b.Frame("fmeFrame", 0, "RF On / Off");
  b.Line();
  const QString ifc = b.Frame("fmeFrame", 1, "Interface Enable");
  b.Line();
  const QString rail = b.Frame("fmeFrame", 16, "Rail On / Off");
  b.Line();
  const QString alarms = b.Frame("fmeFrame", 2, "Alarms");

  b.In(rf);
  b.Button("cmdControl", 0, "RF On");
  b.Button("cmdControl", 1, "RF Off");
  b.Line();
  b.Lamp(0, "RF On");

  b.In(ifc);
  b.Button("cmdControl", 2, "Enable");
  b.Button("cmdControl", 3, "Disable");
  b.Line();
  b.Add(K::CheckBox, "chkControl", 6, QStringLiteral("Auto"));
  b.Line();
  b.Lamp(1, "Has Control");

  b.In(rail);
  b.Button("cmdControl", 72, "Rail On", "Turn the rail on");
  b.Button("cmdControl", 73, "Rail Off", "Turn the rail off");
  b.Line();
  b.Lamp(36, "Rail On");

  b.In(alarms);
  b.Button("cmdControl", 4, "Fault Reset");
  b.Line();
  b.Lamp(2, "Fault");
  b.Lamp(3, "Warning");
  b.Lamp(6, "Interlock Not OK");
}

void PowerPage(Builder& b) {
  b.Page(0);
  const QString control = b.Frame("fmeControlStatus", 0, "Control");
  const QString status = b.Frame("fmeControlStatus", 1, "Status");

  b.In(control);
  // The setpoint box is repeated on pages 0 to 4 with an index of its own on each: 99 here, then
  // 100, 101, 102 and 103. Code that handles the setpoint has to deal with all of these boxes.
  b.Stepped("Control", 99, "Setpoint (W):");
  b.Stepped("Control", 7, "Ramp Up Time (msec):");
  b.Stepped("Control", 8, "Ramp Down Time (msec):");
  const QString leveling = b.Frame("fmeFrame", 5, "Power Leveling Mode");
  b.Line();
  // Shown only with the advanced options.
  const QString loop = b.Frame("fmeFrame", 6, "Control Loop Mode", false);
  b.In(leveling);
  b.Button("cmdControl", 17, "Forward Leveling");
  b.Button("cmdControl", 18, "Load Leveling");
  b.In(loop);
  b.Button("cmdControl", 19, "Closed Loop");
  b.Button("cmdControl", 20, "Open Loop");

  b.In(status);
  // This lamp and the next one are repeated on pages 0 to 4. "Safe To Turn RF On" uses the indexes
  // 24 to 28 and "Setpoint Reached" 19 to 23, in page order.
  b.Lamp(24, "Safe To Turn RF On");
  b.Lamp(19, "Setpoint Reached");
  b.Panel("ActiveSetpoint", 0, "Active Setpoint (W):");
  b.StatusValue(29, "Desired Setpoint (W):");
  b.Panel("Forward", 0, "Forward Power (W):");
  b.Panel("Reflected", 0, "Reflected Power (W):");
  b.Panel("Delivered", 0, "Delivered Power (W):");
  b.Panel("GammaMagnitude", 0, "Gamma Magnitude:");
  // The two escaped bytes are the UTF-8 form of the degree sign. Captions are decoded as UTF-8 for
  // this reason; read as Latin-1 they would show two characters instead of one.
  b.Panel("GammaPhase", 0, "Gamma Phase ( \xc2\xb0 ):");
  b.StatusValue(31, "Standing Wave Ratio:");
  b.StatusValue(30, "Power Leveling Mode:");
  b.StatusValue(7, "Ramp Up Time (msec):");
  b.StatusValue(8, "Ramp Down Time (msec):");
}

void FrequencySinglePage(Builder& b) {
  b.Page(1);
  const QString control = b.Frame("fmeControlStatus", 2, "Control");
  const QString status = b.Frame("fmeControlStatus", 3, "Status");

  b.In(control);
  // The setpoint belongs to the "Control" array and the lines below it to "ControlFrequency",
  // whose indexes start again at 0. Index 6 of that array is on the matching network page.
  b.Stepped("Control", 100, "Setpoint (W):");
  b.Stepped("ControlFrequency", 0, "Frequency (Hz):");
  b.Stepped("ControlFrequency", 1, "AFT Frequency Upper Limit (Hz):");
  b.Stepped("ControlFrequency", 2, "AFT Frequency Lower Limit (Hz):");
  b.Stepped("ControlFrequency", 3, "AFT Start Frequency (Hz):");
  b.Stepped("ControlFrequency", 4, "AFT Start Delay (sec):", "0.05");
  b.Stepped("ControlFrequency", 5, "AFT Toggle Threshold (RR):", "0.05");
  b.Button("cmdControl", 21, "Cycle to Next AFT Mode");
  b.Button("cmdControl", 22, "Cycle to Next AFT Band");
  b.Button("cmdControl", 23, "Save AFT Settings ");

  b.In(status);
  // These two lamps have no index and stand outside the shpStatus array, so code has to look them
  // up by name alone.
  b.LampNamed("shpStatusAftCapable", "lblStatusAftCapable", -1, "AFT Capable");
  b.LampNamed("shpStatusServoAftCapable", "lblStatusServoAftCapable", -1, "DFT Capable");
  b.Lamp(25, "Safe To Turn RF On");
  b.Lamp(20, "Setpoint Reached");
  b.Panel("ActiveSetpoint", 1, "Active Setpoint (W):");
  b.Panel("Forward", 1, "Forward Power (W):");
  b.Panel("Reflected", 1, "Reflected Power (W):");
  b.Panel("AftMode", 0, "AFT Mode:");
  b.ReadBack("lblStatusFrequency", "lblStatusFrequencyValue", 0, "Frequency (Hz):");
  b.ReadBack("lblStatusFrequency", "lblStatusFrequencyValue", 1, "AFT Frequency Upper Limit (Hz):");
  b.ReadBack("lblStatusFrequency", "lblStatusFrequencyValue", 2, "AFT Frequency Lower Limit (Hz):");
  b.ReadBack("lblStatusFrequency", "lblStatusFrequencyValue", 3, "AFT Start Frequency (Hz):");
  b.ReadBack("lblStatusFrequency", "lblStatusFrequencyValue", 4, "AFT Start Delay (sec):");
  b.ReadBack("lblStatusFrequency", "lblStatusFrequencyValue", 5, "AFT Toggle Threshold (RR):");
  b.ReadBack("lblStatusAftBand", "lblStatusAftBandValue", -1, "AFT Band:");
}

void PulsingSinglePage(Builder& b) {
  b.Page(2);
  const QString control = b.Frame("fmeControlStatus", 4, "Control");
  const QString status = b.Frame("fmeControlStatus", 5, "Status");

  b.In(control);
  const QString enable = b.Frame("fmeFrame", 7, "Pulsing Enable");
  b.Line();
  b.Stepped("Control", 101, "Setpoint (W):");
  b.Stepped("Control", 9, "Pulse High Time (usec):", "500");
  b.Stepped("Control", 10, "Pulse Low Time (usec):", "500");
  b.Stepped("Control", 11, "Pulse Frequency (Hz):", "1000");
  b.Stepped("Control", 12, "Pulse Duty Cycle (%):", "50.00");
  b.Stepped("Control", 13, "Pulse Offset Phase ( \xc2\xb0 ):", "0.00");
  b.Stepped("Control", 14, "Pulse RF Delay (usec):");
  b.In(enable);
  b.Button("cmdControl", 15, "Pulsing Enable");
  b.Button("cmdControl", 16, "Pulsing Disable");

  b.In(status);
  b.Lamp(15, "Pulsing Enabled");
  b.Lamp(26, "Safe To Turn RF On");
  b.Lamp(21, "Setpoint Reached");
  b.Panel("ActiveSetpoint", 2, "Active Setpoint (W):");
  b.Panel("Forward", 2, "Forward Power (W):");
  b.Panel("Reflected", 2, "Reflected Power (W):");
  b.Panel("GammaMagnitude", 1, "Gamma Magnitude:");
  b.Panel("GammaPhase", 1, "Gamma Phase ( \xc2\xb0 ):");
  b.StatusValue(9, "Pulse High Time (usec):");
  b.StatusValue(10, "Pulse Low Time (usec):");
  b.StatusValue(11, "Pulse Frequency (Hz):");
  b.StatusValue(12, "Pulse Duty Cycle (%):");
  b.StatusValue(13, "Pulse Offset Phase ( \xc2\xb0 ):");
  b.StatusValue(14, "Pulse RF Delay (usec):");
}

void ArcPage(Builder& b) {
  b.Page(3);
  const QString control = b.Frame("fmeControlStatus", 6, "Control");
  const QString status = b.Frame("fmeControlStatus", 7, "Status");

  b.In(control);
  b.Stepped("Control", 102, "Setpoint (W):");
  // The entry indexes 2, 5, 6 and 7 match the read-back lines with the same numbers further down.
  // The numbers left out have no entry box: 0, 1 and 3 are only shown, and 4, the monitor mode, is
  // set with the two buttons in its frame.
  b.Stepped("ControlArc", 2, "Arc Threshold:", "99999999");
  b.Stepped("ControlArc", 5, "Arc Mitigation Duration (usec):", "3800");
  b.Stepped("ControlArc", 6, "Arc Mitigation RF On Time (usec):", "500");
  b.Stepped("ControlArc", 7, "Arc Auto-Threshold Scale:", "1.5");
  const QString detect = b.Frame("fmeFrame", 8, "Arc Detection Enable");
  const QString threshold = b.Frame("fmeFrame", 9, "Arc Auto-Threshold Enable");
  b.Line();
  const QString shutdown = b.Frame("fmeFrame", 10, "Arc Auto-Shutdown Enable");
  const QString monitor = b.Frame("fmeFrame", 11, "Arc Monitor Mode");
  b.Line();
  b.Button("cmdControl", 32, "Save Arc Settings ");
  b.In(detect);
  b.Button("cmdControl", 24, "Enable");
  b.Button("cmdControl", 25, "Disable");
  b.In(threshold);
  b.Button("cmdControl", 26, "Enable");
  b.Button("cmdControl", 27, "Disable");
  b.In(shutdown);
  b.Button("cmdControl", 28, "Enable");
  b.Button("cmdControl", 29, "Disable");
  b.In(monitor);
  b.Button("cmdControl", 30, "Mitigate");
  b.Button("cmdControl", 31, "Monitor Only");

  b.In(status);
  b.Lamp(16, "Arc Detection Enabled");
  b.Lamp(17, "Arc Auto-Threshold Enabled");
  b.Lamp(18, "Arc Auto-Shutdown Enabled");
  b.Lamp(27, "Safe To Turn RF On");
  b.Lamp(22, "Setpoint Reached");
  b.Panel("ActiveSetpoint", 3, "Active Setpoint (W):");
  static const char* const arcs[8] = {"Arc Count:",
                                      "Last Arcs Energy:",
                                      "Arc Threshold:",
                                      "Recommended Arc Threshold:",
                                      "Arc Monitor Mode:",
                                      "Arc Mitigation Duration (usec):",
                                      "Arc Mitigation RF On Time (usec):",
                                      "Arc Auto-Threshold Scale:"};
  // The place in the table is the array index, so a caption inserted in the middle would shift the
  // lines after it onto other values.
  for (int i = 0; i < 8; ++i) b.ReadBack("lblStatusArc", "lblStatusArcValue", i, arcs[i]);
}

void MatchPage(Builder& b) {
  b.Page(4);
  const QString control = b.Frame("fmeControlStatus", 8, "Control");
  const QString status = b.Frame("fmeControlStatus", 9, "Status");

  b.In(control);
  b.Stepped("Control", 103, "Setpoint (W):");
  b.Stepped("ControlFrequency", 6, "Frequency (Hz):");
  static const char* const caps[3] = {"Shunt", "Series", "Auxiliary"};
  static const char* const captions[3] = {"Shunt Cap Position (0-999):", "Series Cap Position (0-999):",
                                          "Auxiliary Cap Position (0-999):"};
  static QByteArray tipText[3][4];
  for (int i = 0; i < 3; ++i) {
    // The texts of one capacitor are complete before the pointers to them are collected, since
    // assigning to a byte array afterwards could leave its pointer dangling. Their order is that
    // of the step buttons: minus 50, minus 1, plus 1, plus 50.
    const QByteArray name = QByteArray(caps[i]) + " Cap Position";
    tipText[i][0] = "Subtract 50 from the " + name + " and send it to the match.";
    tipText[i][1] = "Subtract 1 from the " + name + " and send it to the match.";
    tipText[i][2] = "Add 1 to the " + name + " and send it to the match.";
    tipText[i][3] = "Add 50 to the " + name + " and send it to the match.";
    const char* tips[4] = {tipText[i][0].constData(), tipText[i][1].constData(), tipText[i][2].constData(),
                           tipText[i][3].constData()};
    b.Stepped("ControlMatch", i, captions[i], "0", tips);
  }
  // Built by hand instead of with Stepped(), because the preset number has only the two
  // single-step buttons and shares its line with Recall and Store.
  b.Label("lblControlMatch", 3, "Cap Preset Number:");
  b.Text("txtControlMatch", 3);
  b.Button("cmdControlMatchSlowDown", 3, "<", "Subtract 1 from the Cap Preset Number.");
  b.Button("cmdControlMatchSlowUp", 3, ">", "Add 1 to the Cap Preset Number.");
  b.Button("cmdControlMatch", 3, "Recall",
           "Recall the previously stored Cap Positions for the Cap Preset Number on the match.");
  b.Button("cmdControlMatch", 4, "Store", "Store the current Cap Positions at the Cap Preset Number on the match.");
  b.Line();
  const QString tune = b.Frame("fmeFrame", 12, "Match Tune Mode");
  b.Line();
  const QString dft = b.Frame("fmeFrame", 13, "Match DFT Mode");
  b.In(tune);
  b.Button("cmdControl", 33, "Manual Tuning");
  b.Button("cmdControl", 34, "Auto Tuning");
  b.In(dft);
  b.Button("cmdControl", 35, "DFT Only");
  b.Button("cmdControl", 36, "DFT + C1");
  b.Button("cmdControl", 37, "C1 + C2");
  b.Button("cmdControl", 38, "DFT + C1 + C2");

  b.In(status);
  b.Lamp(28, "Safe To Turn RF On");
  b.Lamp(23, "Setpoint Reached");
  // The active setpoint has index 4 here but forward and reflected power have 3, because the arc
  // page shows the setpoint and not those two powers.
  b.Panel("ActiveSetpoint", 4, "Active Setpoint (W):");
  b.Panel("Forward", 3, "Forward Power (W):");
  b.Panel("Reflected", 3, "Reflected Power (W):");
  b.Panel("AftMode", 1, "AFT Mode:");
  b.ReadBack("lblStatusFrequency", "lblStatusFrequencyValue", 6, "Frequency (Hz):");
  // The lines are shown in this order, with the tune mode first, while each keeps its array index.
  // Indexes 3 and 4 have null captions and are left out of the list; an index added here needs a
  // caption in the table.
  const int order[8] = {7, 0, 1, 2, 5, 6, 8, 9};
  static const char* const matches[10] = {"Shunt Cap Position (0-999):",
                                          "Series Cap Position (0-999):",
                                          "Auxiliary Cap Position (0-999):",
                                          nullptr,
                                          nullptr,
                                          "DC Bias (V):",
                                          "Peak-to-Peak Voltage (Vpp):",
                                          "Match Tune Mode:",
                                          "Peak-to-Peak Current (Ipp):",
                                          "Match DFT Mode:"};
  for (int i : order) b.ReadBack("lblStatusMatch", "lblStatusMatchValue", i, matches[i]);
}

void FaultsPage(Builder& b) {
  b.Page(5);
  const QString faults = b.Frame("fmeFrame", 3, "Faults");
  const QString warnings = b.Frame("fmeFrame", 4, "Warnings");
  b.In(faults);
  // The empty text is given on purpose, as Text() would otherwise start the box with "0".
  b.Text("txtStatus", 4, "");
  b.In(warnings);
  b.Text("txtStatus", 5, "");
}

void PulsingMultiPage(Builder& b) {
  b.Page(6);
  const QString setup = b.Frame("fmeControlStatus", 10, "Pulsing or CW Setup");
  const QString ramps = b.Frame("fmeControlStatus", 12, "Ramp Setup");
  b.Line();
  const QString power = b.Frame("fmeControlStatus", 11, "Power Status");
  const QString onTime = b.Frame("fmeControlStatus", 14, "RF On Time");
  b.Line();
  const QString enable = b.Frame("fmeFrame", 14, "Pulsing Enable");
  const QString master = b.Frame("fmeFrame", 15, "Pulsing Master / Slave");
  const QString tuning = b.Frame("fmeFrame", 17, "Frequency Tuning Mode");
  // Sits on the page itself, on the same line as the three mode frames, so it has to be added
  // before the first In() below.
  b.Button("cmdControlSendAllPulseSettings", -1, "Send All Pulse and Ramp Settings",
           "Puts the unit into pulse mode and sends all settings including the setpoint, duty factors, ramp "
           "times, and leveling modes.");

  b.In(setup);
  b.Label("lblNumberOfStates", -1, "Number of Pulse States:");
  b.Combo("cboNumberOfStates", -1, {"2 States", "3 States", "4 States"},
          "Sets the number of configurable pulse states. Click the Pulse Mode button to send and activate the "
          "pulse settings, including the setpoints, pulse frequency, and pulse duty factors.");
  // The value stands directly behind the combo and has no caption of its own, which is why
  // StatusValue() is not used.
  b.Value("lblStatusValue", 71);
  b.Line();
  static const char* const heads[4] = {"CW / State 1", "State 2", "State 3", "State 4"};
  for (int n = 0; n < 4; ++n) b.Label("lblControlState", n, heads[n]);
  b.Line();
  b.Label("lblControl", 39, "Pulse Frequency (Hz):");
  b.Text("txtControl", 39, "1000");
  b.Line();
  b.StateEntry(40, "Setpoint (W):");
  // Only state 1 starts with a duty factor, 0.5 in box 44; boxes 45 to 47 start at 0.
  b.StateEntry(44, "Pulse Duty Factor:", "0.5", "0");
  // The combos have the indexes 64 to 67, but their read-back below has 63 to 66. Entry and
  // read-back numbers differ on this page, so one cannot be used to look up the other.
  b.StateCombos(64, "Power Leveling Mode:", kForwardLoad);
  b.StatusValue(37, "Pulse Frequency (Hz):");
  b.StateReadBack(39, "Setpoint (W):");
  b.StateReadBack(43, "Pulse Duty Factor:");
  b.StateReadBack(63, "Power Leveling Mode:");

  b.In(ramps);
  b.StateEntry(52, "Drive Edge Ramp Time (usec):");
  b.StateEntry(56, "Setpoint Edge Ramp Time (usec):");
  b.StateEntry(60, "Pulse Power Ramp Time (msec):");
  b.StateReadBack(114, "Pulse Power Ramp Time (msec):");
  b.Label("lblControl", 97, "CW Power Ramp Up Time (msec):");
  b.Text("txtControl", 97);
  b.Line();
  b.Label("lblControl", 98, "CW Power Ramp Down Time (msec):");
  b.Text("txtControl", 98);
  b.Line();
  b.Label("lblStatus", 95, "CW Ramp Up Time (msec):");
  b.Line();
  b.StatusValue(96, "Down Time:");

  b.In(power);
  for (int n = 0; n < 4; ++n) b.Label("lblStatusState", n, heads[n]);
  b.Line();
  b.StateReadBack(47, "Delivered Power (W):");
  b.StateReadBack(51, "Forward Power (W):");
  b.StateReadBack(55, "Reflected Power (W):");
  b.StateReadBack(59, "Frequency (kHz):");
  b.StateReadBack(67, "Reflection Ratio:");

  b.In(onTime);
  b.Label("lblRfOnTime", 0, "RF On Time (sec):");
  b.Text("txtControl", 104);
  b.Line();
  b.Label("lblRfOnTime", 1, "0 = Infinity (Manual Off)");
  b.Line();
  b.Label("lblRfOnTime", 2, "RF On Time Left (sec):");
  // Starts as "N/A" instead of empty, so the line reads sensibly before a countdown has written to
  // it.
  b.Value("lblStatusValue", 97, "N/A");

  b.In(enable);
  b.Button("cmdControl", 68, "Pulse Mode", "Set the unit to pulse mode");
  b.Button("cmdControl", 69, "CW Mode", "Set the unit to continuous wave (CW) mode (not pulsing)");
  b.Line();
  // The mode buttons and lamps appear again on page 7 with other indexes: buttons 68 to 71, 74 and
  // 75 here are 76 to 81 there, and lamps 32 to 35, 72 and 73 are 74 to 79. A control has one
  // parent, so each page needs its own set.
  b.Lamp(32, "Pulse Mode");
  b.Lamp(33, "CW Mode");
  b.In(master);
  b.Button("cmdControl", 70, "Pulse Master", "Set a unit that is in pulse mode to the pulse master");
  b.Button("cmdControl", 71, "Pulse Slave", "Set a unit that is in pulse mode to a pulse slave");
  b.Line();
  b.Lamp(34, "Pulse Master");
  b.Lamp(35, "Pulse Slave");
  b.In(tuning);
  b.Button("cmdControl", 74, "Auto", "Set the unit to auto frequency tuning");
  b.Button("cmdControl", 75, "Manual", "Set the unit to manual frequency settings (don't auto tune)");
  b.Line();
  b.Lamp(72, "AFT");
  b.Lamp(73, "Manual");
}

void FrequencyMultiPage(Builder& b) {
  b.Page(7);
  const QString states = b.Frame("fmeControlStatus", 13, "Frequency State Setup");
  b.Line();
  const QString band = b.Frame("fmeControlStatus", 15, "Frequency Band Setup");
  b.Line();
  const QString enable = b.Frame("fmeFrame", 18, "Pulsing Enable");
  const QString master = b.Frame("fmeFrame", 19, "Pulsing Master / Slave");
  const QString tuning = b.Frame("fmeFrame", 20, "Frequency Tuning Mode");
  b.Button("cmdControlSendAllFrequencySettings", -1, "Send All Frequency State Settings",
           "Sends all of the frequency state settings including the manual frequency, tuning allowed, "
           "frequency ramp time, and pulse edge tune delay.");

  b.In(states);
  static const char* const heads[4] = {"CW / State 1", "State 2", "State 3", "State 4"};
  // Starts at 8 because lblStatusState(0) to (3) are the headings of the power status frame on
  // page 6.
  for (int n = 0; n < 4; ++n) b.Label("lblStatusState", 8 + n, heads[n]);
  b.Line();
  b.StateEntry(82, "Manual Frequency (kHz):");
  b.StateCombos(105, "Tuning Allowed:", kNoYes, "Sets if frequency tuning is allowed for this state.");
  b.StateEntry(48, "Frequency Ramp Time (usec):");
  b.StateEntry(109, "Pulse Edge Tune Delay (usec):");
  b.StateReadBack(80, "Manual Frequency (kHz):");
  b.StateReadBack(98, "Frequency (kHz):");
  b.StateReadBack(102, "Frequency Ramp Time (usec):");
  b.StateReadBack(106, "Tuning Allowed:");
  b.StateReadBack(110, "Pulse Edge Tune Delay (usec):");

  b.In(band);
  // In this frame a read-back index is the entry index minus 2: entry 86 is read back in 84, and
  // entry 96 in 94. Each line holds the entry on the left and its read-back after it.
  b.Label("lblControl", 86, "Tuning Allowed Restore Mode:");
  b.Combo("cboControl", 86, {"Carry Over", "Start Frequency", "Manual Frequency", "Restore Frequency"},
          "Sets which frequency is restored to on a pulse edge that tuning is allowed.");
  b.Label("lblStatus", 84, "Tuning Allowed Restore Mode:");
  b.Value("lblStatusValue", 84);
  b.Line();
  b.Label("lblControl", 87, "Tuning Not Allowed Restore Mode:");
  b.Combo("cboControl", 87, {"Carry Over", "Start Frequency", "Manual Frequency"},
          "Sets which frequency is restored to on a pulse edge that tuning is not allowed.");
  b.Label("lblStatus", 85, "Tuning Not Allowed Restore Mode:");
  b.Value("lblStatusValue", 85);
  b.Line();
  struct Pair {
    int put;
    const char* putCaption;
    const char* text;
    int get;
    const char* getCaption;
  };
  // Listed in display order, so the tune delay, entry 91, comes before the minimum and maximum
  // frequency, 89 and 90. Both indexes are written out in each row, and the rule of 2 apart still
  // holds.
  static const Pair boxes[] = {
      {88, "Start Frequency (kHz):", "0", 86, "Start Frequency (kHz):"},
      {91, "RF On Tune Delay (msec):", "0", 89, "RF On Start Delay (msec):"},
      {89, "Minimum Frequency (kHz):", "0", 87, "Minimum Frequency (kHz):"},
      {90, "Maximum Frequency (kHz):", "0", 88, "Maximum Frequency (kHz):"},
  };
  for (const Pair& p : boxes) {
    b.Label("lblControl", p.put, p.putCaption);
    b.Text("txtControl", p.put, p.text);
    b.Label("lblStatus", p.get, p.getCaption);
    b.Value("lblStatusValue", p.get);
    b.Line();
  }
  b.Label("lblControl", 92, "No Ignition Detection Enabled:");
  b.Combo("cboControl", 92, {"Disabled", "Enabled"});
  b.Label("lblStatus", 90, "No Ignition Detection Enabled:");
  b.Value("lblStatusValue", 90);
  b.Line();
  b.Label("lblControl", 93, "Halt On End Stops:");
  b.Combo("cboControl", 93, kNoYes);
  b.Label("lblStatus", 91, "Halt On End Stops:");
  b.Value("lblStatusValue", 91);
  b.Line();
  b.Label("lblControl", 94, "Low Power Tune On Level (W):");
  b.Text("txtControl", 94);
  b.Label("lblStatus", 92, "Low Power Tune On Level (W):");
  b.Value("lblStatusValue", 92);
  b.Line();
  b.Label("lblControl", 95, "Low Power Tune Off Restore Mode:");
  // Start Frequency is item 0 here, whereas combos 86 and 87 have Carry Over at 0 and Start
  // Frequency at 1. The lists cannot be merged without changing what a list index means.
  b.Combo("cboControl", 95, {"Start Frequency", "Carry Over"});
  b.Label("lblStatus", 93, "Low Power Tune Off Restore Mode:");
  b.Value("lblStatusValue", 93);
  b.Line();
  b.Label("lblControl", 96, "DFT Gain:");
  // Starts at a negative number, in line with the read-back caption, which says the gain must be
  // negative.
  b.Text("txtControl", 96, "-650");
  b.Label("lblStatus", 94, "DFT Gain (must be negative):");
  b.Value("lblStatusValue", 94);

  b.In(enable);
  b.Button("cmdControl", 76, "Pulse Mode");
  b.Button("cmdControl", 77, "CW Mode");
  b.Line();
  b.Lamp(74, "Pulse Mode");
  b.Lamp(75, "CW Mode");
  b.In(master);
  b.Button("cmdControl", 78, "Pulse Master");
  b.Button("cmdControl", 79, "Pulse Slave");
  b.Line();
  b.Lamp(76, "Pulse Master");
  b.Lamp(77, "Pulse Slave");
  b.In(tuning);
  b.Button("cmdControl", 80, "Auto");
  b.Button("cmdControl", 81, "Manual");
  b.Line();
  b.Lamp(78, "Auto");
  b.Lamp(79, "Manual");
}

}  // namespace

namespace modPyranceLayout {

// Pages 6 and 7 are second pages of the pulsing and frequency tabs, so page 6 gives tab 2 and page
// 7 gives tab 1, the same tabs as pages 2 and 1. Other numbers come back unchanged and unchecked,
// so 9 gives 9.
int TabOfPage(int page) {
  if (page == 6) return 2;
  if (page == 7) return 1;
  return page;
}

// Returns an empty string for a tab outside the range, not a null pointer, so the result can be
// used as text without a check. The strings are static and must not be freed.
const char* TabCaption(int tab) {
  static const char* const captions[TabCount] = {"Power",          "Frequency Tuning", "Pulsing and CW",
                                                 "Arc Management", "Matching Network", "Faults / Warnings"};
  return tab >= 0 && tab < TabCount ? captions[tab] : "";
}

// Adds the whole set without clearing the registry first, so it is meant to run once on an empty
// one. Each function called here begins with Window() or Page(), which resets the container and
// line left by the one before.
void Build(clsPyranceControls& controls) {
  Builder b(controls);
  WindowFrames(b);
  PowerPage(b);
  FrequencySinglePage(b);
  PulsingSinglePage(b);
  ArcPage(b);
  MatchPage(b);
  FaultsPage(b);
  PulsingMultiPage(b);
  FrequencyMultiPage(b);
}

}  // namespace modPyranceLayout
