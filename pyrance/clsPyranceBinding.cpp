/*
 * Ties the controls of the Pyrance panel to the commands a connected unit knows, by writing each
 * command's table index into the control's Tag, with "-1" for none. The bindings are tables of
 * rows; RunRow turns a row's keys into control ids and runs its operation. Get rows end in
 * AddItem, which fills the parser's get list and the list model; put rows end in the BindPut
 * methods, which enable controls by their Tag and hand out colour timers. AddItems runs the tables
 * in a fixed order, since later rows and the mode flags read Tags written earlier. Disconnect
 * undoes the bindings.
 */
#include "pyrance/clsPyranceBinding.h"

#include "common/clsXTimer.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaParser.h"
#include "pyrance/clsPyrancePanel.h"
#include "vexachildren/clsVexaListModel.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace {

using Op = clsPyranceBinding::Op;
using Row = clsPyranceBinding::Row;

const QString kCycleTestItem = QStringLiteral("mnuToolsTestMORLAN129");

// Builds the same form as PyranceControl::Key, which is what FindKey is given: K("cmdControl", 4)
// is "cmdControl(4)". The one-argument form takes a control outside an array, or a key already
// written out in full.
QString K(const char* array, int index) {
  return QString::fromLatin1(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}
QString K(const char* name) { return QString::fromLatin1(name); }

QString Describe(const std::exception& e) { return QString::fromStdString(e.what()); }

// ---- Row makers: the tables below read like the panel's own lists.

Row Get(const QString& name, const QString& caption, const QString& value = {}, const QString& lamp = {}) {
  // The three keys have fixed places: caption, value, lamp. A missing one stays an empty string,
  // which Resolve turns into -1 and AddItem then skips.
  return {Op::AddItem, {name}, {caption, value, lamp}};
}
Row LampItem(int i, const char* name) { return Get(QString::fromUtf8(name), K("lblStatus", i), {}, K("shpStatus", i)); }
// Caption and value label share one index, so ValueItem(7, ...) fills lblStatus(7) and
// lblStatusValue(7). PairItem does the same for arrays with other names.
Row ValueItem(int i, const char* name) { return Get(QString::fromUtf8(name), K("lblStatus", i), K("lblStatusValue", i)); }
Row PairItem(const char* caption, const char* value, int i, const char* name) {
  return Get(QString::fromUtf8(name), K(caption, i), K(value, i));
}
// A per-state read-back: state n is the base with the digit n, on the
// shared caption lblStatus(k) and the value label k + n - 1.
void StateItems(std::vector<Row>& rows, const char* base, int k) {
  // With base "Frequency" and k = 98, "Frequency1" goes to lblStatusValue(98) and "Frequency4" to
  // lblStatusValue(101), all under the caption lblStatus(98). The next free value index is
  // therefore k + 4.
  for (int n = 1; n <= 4; ++n)
    rows.push_back(Get(QString::fromUtf8(base) + QString::number(n), K("lblStatus", k), K("lblStatusValue", k + n - 1)));
}

// Names are the commands to look up, in the order they are tried; keys are the controls, whose
// places each operation in RunRow reads by position.
Row Put(Op op, std::initializer_list<const char*> names, std::initializer_list<QString> keys) {
  Row r{op, {}, keys};
  for (const char* n : names) r.names << QString::fromUtf8(n);
  return r;
}
Row Button(const char* name, const QString& button) { return Put(Op::Button, {name}, {button}); }
// Keys 0 and 1 are the two buttons and key 2 is the frame around them; all three numbers are array
// indexes.
Row PairFrame(const char* name, int first, int second, int frame) {
  return Put(Op::ButtonPairFrame, {name}, {K("cmdControl", first), K("cmdControl", second), K("fmeFrame", frame)});
}
Row Box(Op op, const char* name, int i) { return Put(op, {name}, {K("txtControl", i), K("lblControl", i)}); }
Row Combo(const char* name, int i) { return Put(Op::Control, {name}, {K("cboControl", i), K("lblControl", i)}); }
// A text box with its caption and four step buttons, named by the array's
// stem: "Control" gives txtControl, lblControl, cmdControlFastDown ...
Row Steps(Op op, std::initializer_list<const char*> names, const char* stem, int i) {
  // RunRow relies on this key order: box, caption, then fast down, slow down, slow up and fast up.
  // The stem "ControlArc" with index 2 gives txtControlArc(2), lblControlArc(2),
  // cmdControlArcFastDown(2) and so on.
  const QByteArray s(stem);
  return Put(op, names,
             {K(("txt" + s).constData(), i), K(("lbl" + s).constData(), i), K(("cmd" + s + "FastDown").constData(), i),
              K(("cmd" + s + "SlowDown").constData(), i), K(("cmd" + s + "SlowUp").constData(), i),
              K(("cmd" + s + "FastUp").constData(), i)});
}
Row States(Op op, const char* base, const char* array, int k, int caption) {
  // Four neighbouring elements take states 1 to 4: base "Setpoint" on txtControl from 40 puts
  // "Setpoint1" on txtControl(40) and "Setpoint4" on txtControl(43). The caption is one label for
  // all four.
  return Put(op, {base},
             {K(array, k), K(array, k + 1), K(array, k + 2), K(array, k + 3), K("lblControl", caption)});
}
Row EnableIf(const QString& target, std::initializer_list<QString> sources) {
  // Key 0 is the control or menu item to switch; the keys after it are the controls whose Tags
  // decide.
  Row r{Op::EnableIfAnyBound, {}, {target}};
  for (const QString& s : sources) r.keys << s;
  return r;
}

}  // namespace

// ---------------------------------------------------------------- engine

template <class F>
bool clsPyranceBinding::Guard(F&& statement) {
  // Each statement fails on its own: the error is logged and the caller goes on with the next one,
  // so one missing control does not stop the rest of the panel from being bound. The result tells
  // whether the statement ran to its end.
  try {
    statement();
    return true;
  } catch (const std::exception& e) {
    m_panel.LogError(QStringLiteral("AddItems"), Describe(e));
  }
  return false;
}

// An empty key means the row has no such control and gives -1, while a key that names no control
// is an error. Callers run this inside Guard, so the error ends up in the log.
int clsPyranceBinding::Resolve(const QString& key) const {
  if (key.isEmpty()) return -1;
  const int id = m_panel.Controls().FindKey(key);
  if (id < 0) throw Failure(QStringLiteral("Control Not Found: ") + key);
  return id;
}

// A Tag that is not a number is reported with the control's key rather than taken as unbound, so a
// wrong Tag shows up in the log.
int clsPyranceBinding::TagValue(int id) const {
  int v = 0;
  if (!m_panel.Controls().TagNumber(id, v))
    throw Failure(QStringLiteral("Type Mismatch - Tag \"") + m_panel.Controls().At(id).tag + QStringLiteral("\" Of ") +
                  m_panel.Controls().At(id).Key());
  return v;
}

// A put table with no entries raises a failure, which sets it apart from a command the unit does
// not have: that one gives a negative index, and callers treat it as not bound.
int clsPyranceBinding::PutIndex(const Context& ctx, const QString& strDescription) {
  const clsVexaCommandTable& t = *ctx.parser.CommandTableObj();
  if (t.PutTableSize() == 0) throw Failure(QStringLiteral("Put Table Not Loaded - Command: ") + strDescription);
  return t.SearchPutTableForIndex(strDescription);
}

int clsPyranceBinding::GetIndex(const Context& ctx, const QString& strDescription) {
  return ctx.parser.CommandTableObj()->SearchGetTableForIndex(strDescription);
}

// lngColorTimerCount is both the number of timers handed out and the index of the next one: at 0
// the first control gets timer 0 and the count becomes 1. With none left the failure comes before
// anything changes. Controls take a timer even when their command is missing.
void clsPyranceBinding::GiveColorTimer(const QString& tag) {
  const int n = m_panel.lngColorTimerCount;
  if (n < 0 || n >= m_panel.ColorTimerCount())
    throw Failure(QStringLiteral("Colour Timer Not Loaded: ") + QString::number(n));
  m_panel.SetColorTimerTag(n, tag);
  m_panel.lngColorTimerCount = n + 1;
}

// The index is looked up before the Tag is written, so when the look-up throws, the control keeps
// the Tag it had.
void clsPyranceBinding::SetPutTag(const Context& ctx, const QString& strDescription, int id) {
  m_panel.Controls().SetTag(id, QString::number(PutIndex(ctx, strDescription)));
}

void clsPyranceBinding::RunRows(const Context& ctx, const std::vector<Row>& rows) {
  for (const Row& r : rows) RunRow(ctx, r);
}

void clsPyranceBinding::RunRow(const Context& ctx, const Row& row) {
  // A place the row does not fill reads as an empty string, which Resolve turns into -1. Resolve
  // is called inside the guarded statements, so a missing control costs one step of the table and
  // not the rows that follow.
  const auto key = [&row](int i) { return i < row.keys.size() ? row.keys[i] : QString(); };
  const auto name = [&row](int i) { return i < row.names.size() ? row.names[i] : QString(); };
  // A fallback tries the next name while the first control's Tag is below
  // 0; a test that fails counts as held, so the next name is tried.
  const auto stillUnbound = [&] {
    bool unbound = true;
    Guard([&] { unbound = TagValue(Resolve(key(0))) < 0; });
    return unbound;
  };
  // The step buttons start at key 2, behind the box and its caption, in the order that Steps
  // writes them.
  const auto steps = [&](int ids[4]) {
    for (int i = 0; i < 4; ++i) ids[i] = Resolve(key(2 + i));
  };
  switch (row.op) {
    case Op::AddItem:
      Guard([&] { AddItem(ctx, name(0), Resolve(key(0)), Resolve(key(1)), Resolve(key(2))); });
      break;
    case Op::AddItemFallback:
      // The first name is tried in any case; a later one only while the caption's Tag is still
      // negative. If "Ramp Up Time" is unknown, AddItem leaves "-1" on lblStatus(7) and "RT Ramp
      // Up" is tried; once that binds, "Ramp Up Time (ms)" is skipped.
      for (int n = 0; n < row.names.size(); ++n)
        if (n == 0 || stillUnbound())
          Guard([&] { AddItem(ctx, name(n), Resolve(key(0)), Resolve(key(1)), Resolve(key(2))); });
      break;
    case Op::Button: Guard([&] { BindPutButton(ctx, name(0), Resolve(key(0))); }); break;
    case Op::ButtonPair: Guard([&] { BindPutButtonPair(ctx, name(0), Resolve(key(0)), Resolve(key(1))); }); break;
    case Op::ButtonPairFrame:
      Guard([&] { BindPutButtonPairFrame(ctx, name(0), Resolve(key(0)), Resolve(key(1)), Resolve(key(2))); });
      break;
    case Op::ButtonTriple:
      Guard([&] { BindPutButtonTriple(ctx, name(0), Resolve(key(0)), Resolve(key(1)), Resolve(key(2))); });
      break;
    case Op::ButtonQuadFrame:
      Guard([&] {
        BindPutButtonQuadFrame(ctx, name(0), Resolve(key(0)), Resolve(key(1)), Resolve(key(2)), Resolve(key(3)),
                               Resolve(key(4)));
      });
      break;
    case Op::TextBox: Guard([&] { BindPutTextBox(ctx, name(0), Resolve(key(0)), Resolve(key(1))); }); break;
    case Op::Control: Guard([&] { BindPutControl(ctx, name(0), Resolve(key(0)), Resolve(key(1))); }); break;
    case Op::TextBoxSteps:
      Guard([&] {
        int ids[4];
        steps(ids);
        BindPutTextBoxSteps(ctx, name(0), Resolve(key(0)), Resolve(key(1)), ids);
      });
      break;
    case Op::TextBoxStepsFallback:
      // Only the Tag follows the chain; the enabling and the colour timer
      // come once, after the last name tried.
      for (int n = 0; n < row.names.size(); ++n)
        if (n == 0 || stillUnbound()) Guard([&] { SetPutTag(ctx, name(n), Resolve(key(0))); });
      Guard([&] {
        int ids[4];
        steps(ids);
        EnablePutTextBoxSteps(Resolve(key(0)), Resolve(key(1)), ids);
      });
      break;
    case Op::StateControls:
    case Op::PulseStateControls:
      Guard([&] {
        const int ids[4] = {Resolve(key(0)), Resolve(key(1)), Resolve(key(2)), Resolve(key(3))};
        if (row.op == Op::StateControls)
          BindPutStateControls(ctx, name(0), ids, Resolve(key(4)));
        else
          BindPutPulseStateControls(ctx, name(0), ids, Resolve(key(4)));
      });
      break;
    case Op::EnableIfAnyBound:
      Guard([&] {
        bool any = false;
        // Bound stands before the || so that every source is looked up even after one was found
        // bound, and a missing control is still reported. A failure here leaves the target as it
        // was.
        for (int i = 1; i < row.keys.size(); ++i) any = Bound(Resolve(key(i))) || any;
        const QString target = key(0);
        // Menu items are not in the panel's control list; they are reached by name through the
        // panel, and the "mnu" prefix tells the two apart.
        if (target.startsWith(QLatin1String("mnu"))) {
          if (!m_panel.SetMenuEnabled(target, any)) throw Failure(QStringLiteral("Menu Item Not Found: ") + target);
        } else {
          m_panel.Controls().SetEnabled(Resolve(target), any);
        }
      });
      break;
  }
}

// ---------------------------------------------------------------- operations

void clsPyranceBinding::AddItem(const Context& ctx, const QString& strDescription, int caption, int value, int lamp) {
  // The unit's get table decides first, then the parser's get list. An unknown command shows
  // "N/A", a refused one "?" or the text for a full list, and an accepted one is enabled with an
  // empty value label.
  clsPyranceControls& r = m_panel.Controls();
  // Each step on its own: a failing label write does not keep the lamp
  // from being put out.
  const auto step = [this](auto&& f) {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      m_panel.LogError(QStringLiteral("AddItem"), Describe(e));
    }
    return false;
  };
  // A value label carries a tool tip only while it says why it is not read.
  const auto unbind = [&](const QString& valueText, const QString& toolTip = QString()) {
    // Caption and value both get "-1", so that nothing keeps the command index of an earlier
    // binding. The text left in the value label gives the reason.
    step([&] { r.SetEnabled(caption, false); });
    step([&] { r.SetTag(caption, QStringLiteral("-1")); });
    if (value >= 0) {
      step([&] { r.SetEnabled(value, false); });
      step([&] { r.SetText(value, valueText); });
      step([&] { r.SetToolTip(value, toolTip); });
      step([&] { r.SetTag(value, QStringLiteral("-1")); });
    }
  };
  // The caption and value label carry the same command index. The old text goes, as it may be
  // "N/A" or a value from an earlier binding.
  const auto bind = [&](int index) {
    const QString tag = QString::number(index);
    step([&] { r.SetEnabled(caption, true); });
    step([&] { r.SetTag(caption, tag); });
    if (value >= 0) {
      step([&] { r.SetEnabled(value, true); });
      step([&] { r.SetText(value, QString()); });
      step([&] { r.SetToolTip(value, QString()); });
      step([&] { r.SetTag(value, tag); });
    }
  };

  // Starting at -1 makes a look-up that throws end like an unknown command: the error is logged
  // and the label shows "N/A".
  int index = -1;
  step([&] { index = GetIndex(ctx, strDescription); });
  if (index < 0) {
    unbind(QStringLiteral("N/A"));
  } else {
    qint16 references = 0;
    // A list number the parser cannot read counts as no reference: the
    // add below then refuses it, and the labels show "?".
    const bool known = step([&] { references = ctx.parser.GetListItemReferencesByIndex(ctx.intGetListIndex, qint16(index)); });
    // No reference yet means that this is the first control to show the command, so it needs a new
    // place in the get list and a new item in the list model. Later controls for the same command
    // take the other branch and use no further place.
    if (!known || references == 0) {
      bool added = false;
      step([&] { added = ctx.parser.AddItemToGetListByIndex(ctx.intGetListIndex, qint16(index)); });
      if (added) {
        // The model gets its item only after the parser has accepted the command, so a refused
        // command leaves no item in it.
        step([&] {
          const qint32 type = ctx.parser.CommandTableObj()->GetTableEntryDataType(qint16(index));
          clsVexaListItem item;
          item.intCommandIndex = qint16(index);
          item.intCommandWord = 0;
          item.strCaption = strDescription;
          // Data type 1 sets the boolean flag and type 5 the string flag; a string item is also
          // kept from being a logging trigger.
          item.boolBoolean = type == 1;
          item.boolString = type == 5;
          item.boolStripActive = false;
          item.intStripYAxis = -1;
          item.boolLoggingTrigger = type != 5;
          ctx.listModel.AppendItem(item);
        });
        // This runs even if filling the model failed, because the parser already has the command
        // in its list and will read it.
        bind(index);
      } else {
        // A full list leaves the value unread this connection, and says so.
        bool full = false;
        step([&] {
          // The list number is checked against the range first, as GetListSize is asked about that
          // very list. A number out of range leaves full at false, and the label shows "?".
          const int l = ctx.intGetListIndex;
          full = l >= 0 && l < clsVexaParser::GetListCount && ctx.parser.GetListSize(l) >= ctx.parser.MaxGetListSize();
        });
        if (full)
          unbind(NotReadText, NotReadToolTip(strDescription, ctx.parser.MaxGetListSize()));
        else
          unbind(QStringLiteral("?"));
        // Several pages can show the same command, "Safe State Flag" for example, and each of them
        // is refused in turn. The check keeps the name once in the line that AddItems logs.
        if (full && !m_leftOut.contains(strDescription)) m_leftOut << strDescription;
      }
    } else {
      // One more reference; the list model has the item already.
      step([&] { ctx.parser.AddItemToGetListByIndex(ctx.intGetListIndex, qint16(index)); });
      bind(index);
    }
  }
  // The lamp is put out whatever happened above, so it does not keep the colour of an earlier
  // reading.
  if (lamp >= 0) step([&] { r.SetFillColor(lamp, modPyranceColors::LampOff); });
}

QString clsPyranceBinding::NotReadToolTip(const QString& strDescription, int intMaxGetListSize) {
  // The description is filled in last, because a percent sign followed by a digit in it would
  // otherwise be taken for a place marker by the next arg().
  return QStringLiteral("Not read: the unit's get list is full (Max Get List Size: %1). Its Collection List item is \"%2\".")
      .arg(intMaxGetListSize)
      .arg(strDescription);
}

void clsPyranceBinding::BindPutButton(const Context& ctx, const QString& strDescription, int button) {
  // The Tag has to be written first, as Bound reads it to decide whether the button is enabled.
  SetPutTag(ctx, strDescription, button);
  m_panel.Controls().SetEnabled(button, Bound(button));
}

void clsPyranceBinding::BindPutButtonPair(const Context& ctx, const QString& strDescription, int first, int second) {
  BindPutButton(ctx, strDescription, first);
  clsPyranceControls& r = m_panel.Controls();
  // The second button copies the Tag instead of looking the command up again, so both carry the
  // same index and are enabled or disabled together.
  r.SetTag(second, r.At(first).tag);
  r.SetEnabled(second, Bound(first));
}

void clsPyranceBinding::BindPutButtonPairFrame(const Context& ctx, const QString& strDescription, int first,
                                               int second, int frame) {
  BindPutButtonPair(ctx, strDescription, first, second);
  // The frame only follows the first button's state; it gets no Tag, since it sends nothing
  // itself.
  m_panel.Controls().SetEnabled(frame, Bound(first));
}

void clsPyranceBinding::BindPutButtonTriple(const Context& ctx, const QString& strDescription, int first, int second,
                                            int third) {
  BindPutButtonPair(ctx, strDescription, first, second);
  clsPyranceControls& r = m_panel.Controls();
  r.SetTag(third, r.At(first).tag);
  r.SetEnabled(third, Bound(first));
}

void clsPyranceBinding::BindPutButtonQuad(const Context& ctx, const QString& strDescription, int first, int second,
                                          int third, int fourth) {
  // Each larger group builds on the smaller one: the command is looked up once, for the first
  // button, and the others copy its Tag. If that look-up throws, none of the buttons in the group
  // is changed.
  BindPutButtonTriple(ctx, strDescription, first, second, third);
  clsPyranceControls& r = m_panel.Controls();
  r.SetTag(fourth, r.At(first).tag);
  r.SetEnabled(fourth, Bound(first));
}

void clsPyranceBinding::BindPutButtonQuadFrame(const Context& ctx, const QString& strDescription, int first,
                                               int second, int third, int fourth, int frame) {
  BindPutButtonQuad(ctx, strDescription, first, second, third, fourth);
  m_panel.Controls().SetEnabled(frame, Bound(first));
}

void clsPyranceBinding::BindPutTextBoxSteps(const Context& ctx, const QString& strDescription, int box, int caption,
                                            const int steps[4]) {
  SetPutTag(ctx, strDescription, box);
  // Enabling is a step of its own so that a fallback row can try several names for the Tag first
  // and then enable the box and take a colour timer just once.
  EnablePutTextBoxSteps(box, caption, steps);
}

void clsPyranceBinding::EnablePutTextBoxSteps(int box, int caption, const int steps[4]) {
  clsPyranceControls& r = m_panel.Controls();
  const bool bound = Bound(box);
  r.SetEnabled(box, bound);
  r.SetEnabled(caption, bound);
  // The step buttons keep their own Tag: they act on the box of their index.
  for (int i = 0; i < 4; ++i) r.SetEnabled(steps[i], bound);
  // The timer comes last: if none is left, the failure is logged after the box, caption and step
  // buttons have already been enabled.
  GiveColorTimer(r.At(box).tag);
}

void clsPyranceBinding::BindPutTextBox(const Context& ctx, const QString& strDescription, int box, int caption) {
  BindPutControl(ctx, strDescription, box, caption);
}

void clsPyranceBinding::BindPutControl(const Context& ctx, const QString& strDescription, int control, int caption) {
  clsPyranceControls& r = m_panel.Controls();
  // Text boxes and combo boxes share this path; the control has no step buttons, so only the
  // control and its caption follow the Tag.
  SetPutTag(ctx, strDescription, control);
  const bool bound = Bound(control);
  r.SetEnabled(control, bound);
  r.SetEnabled(caption, bound);
  GiveColorTimer(r.At(control).tag);
}

void clsPyranceBinding::BindPutStateControls(const Context& ctx, const QString& strBase, const int controls[4],
                                             int caption) {
  BindStates(ctx, strBase, controls, caption, false);
}

void clsPyranceBinding::BindPutPulseStateControls(const Context& ctx, const QString& strBase, const int controls[4],
                                                  int caption) {
  BindStates(ctx, strBase, controls, caption, true);
}

void clsPyranceBinding::BindStates(const Context& ctx, const QString& strBase, const int controls[4], int caption,
                                   bool pulse) {
  clsPyranceControls& r = m_panel.Controls();
  // Pulse rows follow the list position of the number of states; for other rows the fixed 3 puts
  // all four states in use. At position 1, "3 States", state 3 is enabled if it is bound and state
  // 4 is not. With nothing chosen, -1, just states 1 and 2 can be enabled.
  const int states = pulse ? m_panel.Control(QStringLiteral("cboNumberOfStates")).listIndex : 3;
  bool any = false;
  for (int n = 1; n <= 4; ++n) {
    const int id = controls[n - 1];
    SetPutTag(ctx, strBase + QString::number(n), id);
    const bool bound = Bound(id);
    // This counts bound states even when they are not in use, so the caption depends on the unit's
    // commands and not on the chosen number of states.
    any = any || bound;
    // State 3 is in use from "3 States" (position 1), state 4 from "4 States".
    const bool inUse = n < 3 || (n == 3 && states > 0) || (n == 4 && states > 1);
    r.SetEnabled(id, bound && inUse);
  }
  r.SetEnabled(caption, any);
  // Each of the four boxes takes a timer, including the ones disabled above, so a state that comes
  // into use later already has one.
  for (int n = 0; n < 4; ++n) GiveColorTimer(r.At(controls[n]).tag);
}

// ---------------------------------------------------------------- AddItems

void clsPyranceBinding::AddItems(clsVexaParser& objVexaParser, int intGetListIndex, clsVexaListModel& objListModel,
                                 bool boolPulsingCapable, bool boolArcDetectionCapable, bool boolMatchCapable,
                                 int intFrequencyTuningAlgorithm) {
  // The tuning algorithm gates nothing; every unit binds by its tables.
  (void)intFrequencyTuningAlgorithm;
  // The context bundles what each row needs from this call: the parser, the number of the get list
  // to fill and the list model.
  const Context ctx{objVexaParser, intGetListIndex, objListModel};
  clsPyranceControls& r = m_panel.Controls();
  // The colour timers and the left-out list start afresh.
  m_panel.lngColorTimerCount = 0;
  m_leftOut.clear();
  // The window-level controls and the Power tab, then the page choice.
  RunRows(ctx, PowerRows());
  // A put command for the second frequency state marks a unit with several states. The flag has to
  // be set here, before FrequencySection, which chooses its page and its rows by it.
  Guard([&] { m_panel.boolMultiStateFrequency = PutIndex(ctx, QStringLiteral("Frequency2")) >= 0; });
  Guard([&] { r.SetEnabled(Resolve(K("cmdControlSendAllFrequencySettings")), m_panel.boolMultiStateFrequency); });
  FrequencySection(ctx);
  // A unit that cannot pulse leaves the tab as it was.
  if (boolPulsingCapable) PulsingSection(ctx);
  // The arc and match tabs open for a unit that has them.
  CapabilitySection(ctx, 3, boolArcDetectionCapable, ArcRows());
  // The numbers 3 and 4 are tab positions. A unit without the feature gets the tab disabled and
  // none of its rows bound.
  CapabilitySection(ctx, 4, boolMatchCapable, MatchRows());
  RunRows(ctx, StatusPanelRows());
  // The Control menu follows the window-level buttons of the same index.
  for (int i = 0; i <= 4; ++i) RunRow(ctx, EnableIf(K("mnuControl", i), {K("cmdControl", i)}));
  // The items come in the panel's order, the status values last: a unit
  // with a short get list leaves those out. One line says which and why.
  if (!m_leftOut.isEmpty())
    m_panel.LogError(QStringLiteral("AddItems"),
                     QStringLiteral("Get List Full, Max Get List Size: %1 - Not Read: %2")
                         .arg(objVexaParser.MaxGetListSize())
                         .arg(m_leftOut.join(QStringLiteral(", "))));
}

void clsPyranceBinding::FrequencySection(const Context& ctx) {
  clsPyranceControls& r = m_panel.Controls();
  // Another tab current: the pages are left alone; selecting the tab later
  // shows the page the flag names.
  const bool multi = m_panel.boolMultiStateFrequency;
  Guard([&] {
    // Tab 1 has two pages that take each other's place: picTab(1) for a single state and picTab(7)
    // for several.
    if (m_panel.CurrentTab() != 1) return;
    r.SetVisible(Resolve(K("picTab", 1)), !multi);
    r.SetVisible(Resolve(K("picTab", 7)), multi);
  });
  // Only the rows of the page in use are run, so the other page takes no places in the get list
  // and no colour timers.
  if (multi) {
    RunRows(ctx, FrequencyMultiStateRows());
  } else {
    RunRows(ctx, FrequencySingleStateRows());
  }
}

void clsPyranceBinding::PulsingSection(const Context& ctx) {
  clsPyranceControls& r = m_panel.Controls();
  // The setpoint row binds on both branches.
  RunRow(ctx, States(Op::PulseStateControls, "Setpoint", "txtControl", 40, 40));
  // txtControl(41) is the box of "Setpoint2", which the row above has just tagged. If it is bound,
  // the unit pulses between several states; this is why that row must run first.
  Guard([&] { m_panel.boolMultiStatePulsing = Bound(Resolve(K("txtControl", 41))); });
  const bool multi = m_panel.boolMultiStatePulsing;
  for (const char* name : {"lblNumberOfStates", "cboNumberOfStates", "lblStatusValue(71)", "cmdControlSendAllPulseSettings"})
    Guard([&] { r.SetEnabled(Resolve(K(name)), multi); });
  Guard([&] {
    // Tab 2 likewise swaps two pages: picTab(2) for a single state and picTab(6) for several.
    if (m_panel.CurrentTab() != 2) return;
    r.SetVisible(Resolve(K("picTab", 2)), !multi);
    r.SetVisible(Resolve(K("picTab", 6)), multi);
  });
  if (multi) {
    RunRows(ctx, PulsingMultiStateRows());
    // Settles the state-3 and state-4 boxes by the number of states.
    Guard([&] { m_panel.cboNumberOfStates_Click(); });
    // What follows belongs to the single-state page; its choice between command names is not
    // needed here.
    return;
  }
  // The pulsing read-back, "Pulsing Enabled" or else "Pulsing Mode". A
  // failing fallback look-up still sets the flag; the row stays unbound.
  int index = -1;
  // This look-up only chooses the name. The row below looks the command up again and does the
  // binding, and the flag records for the panel which of the two names was taken.
  Guard([&] { index = GetIndex(ctx, QStringLiteral("Pulsing Enabled")); });
  if (index < 0) {
    Guard([&] { index = GetIndex(ctx, QStringLiteral("Pulsing Mode")); });
    m_panel.boolPulsingModeGet = true;
  } else {
    m_panel.boolPulsingModeGet = false;
  }
  if (index >= 0)
    RunRow(ctx, LampItem(15, m_panel.boolPulsingModeGet ? "Pulsing Mode" : "Pulsing Enabled"));
  RunRows(ctx, PulsingSingleStateRows());
  // The pulse rate read-back, "Pulsing Frequency" or else the period.
  index = -1;
  Guard([&] { index = GetIndex(ctx, QStringLiteral("Pulsing Frequency")); });
  if (index >= 0) {
    RunRow(ctx, ValueItem(11, "Pulsing Frequency"));
    m_panel.boolPulsingPeriodGet = false;
  } else {
    // This row runs even if the unit has no period either, so that the label then shows "N/A". The
    // flag is therefore read from the caption's Tag afterwards and is true only if the period was
    // really bound.
    RunRow(ctx, ValueItem(11, "Pulsing Period"));
    bool period = false;
    Guard([&] { period = Bound(Resolve(K("lblStatus", 11))); });
    m_panel.boolPulsingPeriodGet = period;
  }
  // The pulsing put, "Pulsing Enable" or else "Pulsing Mode".
  index = -1;
  // The put side makes its own choice, because a unit may offer one name for reading and another
  // for writing; the get and put flags can differ.
  Guard([&] { index = PutIndex(ctx, QStringLiteral("Pulsing Enable")); });
  if (index < 0) {
    Guard([&] { index = PutIndex(ctx, QStringLiteral("Pulsing Mode")); });
    m_panel.boolPulsingModePut = true;
  } else {
    m_panel.boolPulsingModePut = false;
  }
  if (index >= 0) RunRow(ctx, PairFrame(m_panel.boolPulsingModePut ? "Pulsing Mode" : "Pulsing Enable", 15, 16, 7));
  // "Normal Setpoint" has a box on each tab: 99 on Power, 100 on single-state Frequency, 101 here,
  // 102 on Arc and 103 on Match. They carry the same command index, but each box takes a colour
  // timer of its own.
  RunRows(ctx, {Steps(Op::TextBoxSteps, {"Normal Setpoint"}, "Control", 101),
                Steps(Op::TextBoxSteps, {"Pulsing High Time"}, "Control", 9),
                Steps(Op::TextBoxSteps, {"Pulsing Low Time"}, "Control", 10),
                Steps(Op::TextBoxSteps, {"Pulsing Frequency"}, "Control", 11),
                Steps(Op::TextBoxSteps, {"Pulsing Duty Cycle"}, "Control", 12),
                Steps(Op::TextBoxSteps, {"Pulsing Offset Phase"}, "Control", 13),
                Steps(Op::TextBoxSteps, {"Pulsing RF Delay"}, "Control", 14)});
}

void clsPyranceBinding::CapabilitySection(const Context& ctx, int tab, bool capable, const std::vector<Row>& rows) {
  Guard([&] {
    // A tab that is about to be disabled must not stay selected, so the panel moves to tab 0
    // first. If that fails it is logged, and the tab is still disabled by the next statement.
    if (m_panel.CurrentTab() == tab && !capable && !m_panel.SetCurrentTab(0))
      throw Failure(QStringLiteral("Tab 0 Cannot Be Selected"));
  });
  Guard([&] { m_panel.SetTabEnabled(tab, capable); });
  if (capable) RunRows(ctx, rows);
}

// ---------------------------------------------------------------- the rows

const std::vector<Row>& clsPyranceBinding::PowerRows() {
  // The table is built on the first call and shared from then on. That works because it holds just
  // names and keys and nothing about the unit or the connection; ids and indexes are looked up
  // anew on each run.
  static const std::vector<Row> rows = [] {
    std::vector<Row> v;
    // The generator and interface buttons and Clear Faults.
    v.push_back(Put(Op::ButtonPair, {"Gen On|Off"}, {K("cmdControl", 0), K("cmdControl", 1)}));
    v.push_back(Put(Op::ButtonPair, {"Ifc Enable"}, {K("cmdControl", 2), K("cmdControl", 3)}));
    v.push_back(Button("Clear Faults", K("cmdControl", 4)));
    // The status lamps.
    v.push_back(LampItem(1, "Ifc Priority Flag"));
    v.push_back(LampItem(0, "Gen On|Off"));
    v.push_back(LampItem(2, "Fault Flag"));
    v.push_back(LampItem(3, "Warning Flag"));
    v.push_back(LampItem(6, "Interlock Flag"));
    // Controls and frames enabled only when the unit has their commands.
    v.push_back(EnableIf(K("chkControl", 6), {K("cmdControl", 2)}));
    v.push_back(EnableIf(K("mnuControl", 6), {K("cmdControl", 2)}));
    // These rows read Tags that the rows above have written, so they must stay below them. Frame 0
    // opens if the unit can either switch the generator or report its state.
    v.push_back(EnableIf(K("fmeFrame", 0), {K("cmdControl", 0), K("lblStatus", 0)}));
    v.push_back(EnableIf(K("fmeFrame", 1), {K("cmdControl", 2), K("lblStatus", 1)}));
    v.push_back(EnableIf(K("fmeFrame", 2), {K("cmdControl", 4), K("lblStatus", 2), K("lblStatus", 3), K("lblStatus", 6)}));
    // Ramp times (under any of their names), lamps and read-back values.
    Row up = ValueItem(7, "Ramp Up Time");
    // The row starts as a plain value item and is turned into a fallback, with the further names
    // added in the order in which they are to be tried.
    up.op = Op::AddItemFallback;
    up.names << QStringLiteral("RT Ramp Up") << QStringLiteral("Ramp Up Time (ms)");
    v.push_back(up);
    Row down = ValueItem(8, "Ramp Down Time");
    down.op = Op::AddItemFallback;
    down.names << QStringLiteral("RT Ramp Down") << QStringLiteral("Ramp Down Time (ms)");
    v.push_back(down);
    v.push_back(LampItem(24, "Safe State Flag"));
    v.push_back(LampItem(19, "Setpoint Reached"));
    v.push_back(ValueItem(29, "Normal Setpoint"));
    v.push_back(ValueItem(30, "Normal Leveling Mode"));
    v.push_back(ValueItem(31, "SWR"));
    // Step boxes, the two mode frames and the ramp-down value in ms.
    v.push_back(Steps(Op::TextBoxStepsFallback, {"Ramp Up Time", "RT Ramp Up", "Ramp Up Time (ms)"}, "Control", 7));
    v.push_back(
        Steps(Op::TextBoxStepsFallback, {"Ramp Down Time", "RT Ramp Down", "Ramp Down Time (ms)"}, "Control", 8));
    v.push_back(Steps(Op::TextBoxSteps, {"Normal Setpoint"}, "Control", 99));
    v.push_back(PairFrame("Normal Leveling Mode", 17, 18, 5));
    v.push_back(PairFrame("Ctl Closed Loop", 19, 20, 6));
    return v;
  }();
  return rows;
}

const std::vector<Row>& clsPyranceBinding::FrequencyMultiStateRows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> v;
    // Table A.
    v.push_back(PairFrame("Duty Factor1", 76, 77, 18));
    v.push_back(PairFrame("Pulsing Mode", 78, 79, 19));
    v.push_back(PairFrame("AFT Desired Mode", 80, 81, 20));
    // Tags txtControl(82) to txtControl(85) with "Frequency1" to "Frequency4". As a StateControls
    // row it ignores the number of pulse states, so each box depends on its command alone.
    v.push_back(States(Op::StateControls, "Frequency", "txtControl", 82, 82));
    // The put names keep a blank before the state digit.
    v.push_back(States(Op::StateControls, "Frequency Tuning Allowed ", "cboControl", 105, 105));
    v.push_back(States(Op::StateControls, "Pulse Edge Freq Ramp", "txtControl", 48, 48));
    v.push_back(Combo("DFT Frequency When State Enabled", 86));
    v.push_back(Combo("DFT Frequency When State Disable", 87));
    v.push_back(Box(Op::Control, "AFT Start Frequency", 88));
    v.push_back(Box(Op::Control, "AFT Start Delay", 91));
    v.push_back(Box(Op::Control, "AFT Lower Limit Frequency", 89));
    v.push_back(Box(Op::Control, "AFT Upper Limit Frequency", 90));
    v.push_back(Combo("AFT Ignition Fault Enabled", 92));
    v.push_back(Box(Op::Control, "Low Power Tune On Level", 94));
    v.push_back(Combo("Low Power Tune Off Restore Mode", 95));
    v.push_back(Box(Op::Control, "DFT Gain", 96));
    v.push_back(States(Op::StateControls, "Pulse Edge Tune Delay", "txtControl", 109, 109));
    v.push_back(Box(Op::Control, "Ramp Up Time (ms)", 97));
    v.push_back(Box(Op::Control, "Ramp Down Time (ms)", 98));
    // Table B.
    v.push_back(LampItem(78, "AFT Mode"));
    v.push_back(LampItem(79, "AFT Mode"));
    // Four lamps show one command. At most the first of them takes a place in the get list; the
    // others find it there and only add a reference.
    for (int i = 74; i <= 77; ++i) v.push_back(LampItem(i, "Pulsing Mode"));
    StateItems(v, "Manual Frequency", 80);
    // The state values from here on stand in blocks of four: 98 for the frequency, 102 for the
    // ramp, 106 for tuning allowed and 110 for the delay. A block moved by one would write into
    // its neighbour's labels.
    StateItems(v, "Frequency", 98);
    v.push_back(ValueItem(84, "DFT Frequency When State Enabled"));
    v.push_back(ValueItem(85, "DFT Frequency When State Disable"));
    StateItems(v, "Pulse Edge Freq Ramp", 102);
    v.push_back(ValueItem(86, "AFT Start Frequency"));
    v.push_back(ValueItem(89, "AFT Start Delay"));
    v.push_back(ValueItem(87, "AFT Lower Limit Frequency"));
    v.push_back(ValueItem(88, "AFT Upper Limit Frequency"));
    v.push_back(ValueItem(90, "AFT Ignition Fault Enabled"));
    v.push_back(ValueItem(92, "Low Power Tune On Level"));
    v.push_back(ValueItem(93, "Low Power Tune Off Restore Mode"));
    v.push_back(ValueItem(94, "DFT Gain"));
    // The read-back names have no blank before the digit.
    StateItems(v, "Frequency Tuning Allowed", 106);
    StateItems(v, "Pulse Edge Tune Delay", 110);
    v.push_back(ValueItem(96, "Ramp Down Time (ms)"));
    return v;
  }();
  return rows;
}

const std::vector<Row>& clsPyranceBinding::FrequencySingleStateRows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> v;
    // The setpoint and frequency step boxes, and the AFT buttons.
    v.push_back(Steps(Op::TextBoxSteps, {"Normal Setpoint"}, "Control", 100));
    // The stem "ControlFrequency" selects another set of arrays, so index 0 here means
    // txtControlFrequency(0) and not txtControl(0).
    v.push_back(Steps(Op::TextBoxSteps, {"Frequency"}, "ControlFrequency", 0));
    // The limit goes by one of two names depending on the unit. The box and the read-back label
    // further down try them in the same order.
    v.push_back(Steps(Op::TextBoxStepsFallback, {"AFT Frequency Upper Limit", "AFT Upper Limit Frequency"},
                      "ControlFrequency", 1));
    v.push_back(Steps(Op::TextBoxStepsFallback, {"AFT Frequency Lower Limit", "AFT Lower Limit Frequency"},
                      "ControlFrequency", 2));
    v.push_back(Steps(Op::TextBoxSteps, {"AFT Start Frequency"}, "ControlFrequency", 3));
    v.push_back(Steps(Op::TextBoxSteps, {"AFT Start Delay"}, "ControlFrequency", 4));
    v.push_back(Steps(Op::TextBoxSteps, {"AFT Toggle Threshold"}, "ControlFrequency", 5));
    v.push_back(Button("AFT Mode INC", K("cmdControl", 21)));
    v.push_back(Button("AFT Band INC", K("cmdControl", 22)));
    v.push_back(Button("Save AFT Settings", K("cmdControl", 23)));
    // The AFT and Servo-AFT capability lamps.
    v.push_back(Get(QStringLiteral("AFT Capable"), K("lblStatusAftCapable"), {}, K("shpStatusAftCapable")));
    v.push_back(
        Get(QStringLiteral("Servo-AFT Capable"), K("lblStatusServoAftCapable"), {}, K("shpStatusServoAftCapable")));
    v.push_back(LampItem(25, "Safe State Flag"));
    v.push_back(LampItem(20, "Setpoint Reached"));
    v.push_back(PairItem("lblStatusFrequency", "lblStatusFrequencyValue", 0, "Frequency"));
    Row upper = PairItem("lblStatusFrequency", "lblStatusFrequencyValue", 1, "AFT Frequency Upper Limit");
    // Changing the operation is what makes the second name count: a plain AddItem row looks only
    // at the first.
    upper.op = Op::AddItemFallback;
    upper.names << QStringLiteral("AFT Upper Limit Frequency");
    v.push_back(upper);
    Row lower = PairItem("lblStatusFrequency", "lblStatusFrequencyValue", 2, "AFT Frequency Lower Limit");
    lower.op = Op::AddItemFallback;
    lower.names << QStringLiteral("AFT Lower Limit Frequency");
    v.push_back(lower);
    v.push_back(PairItem("lblStatusFrequency", "lblStatusFrequencyValue", 3, "AFT Start Frequency"));
    v.push_back(PairItem("lblStatusFrequency", "lblStatusFrequencyValue", 4, "AFT Start Delay"));
    v.push_back(PairItem("lblStatusFrequency", "lblStatusFrequencyValue", 5, "AFT Toggle Threshold"));
    v.push_back(Get(QStringLiteral("AFT Band Str"), K("lblStatusAftBand"), K("lblStatusAftBandValue")));
    return v;
  }();
  return rows;
}

const std::vector<Row>& clsPyranceBinding::PulsingMultiStateRows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> v;
    // Table A.
    v.push_back(Box(Op::TextBox, "Pulsing Frequency", 39));
    // Being a PulseStateControls row, this one leaves states 3 and 4 disabled while the chosen
    // number of states does not reach them, even if their commands are bound.
    v.push_back(States(Op::PulseStateControls, "Duty Factor", "txtControl", 44, 44));
    v.push_back(States(Op::StateControls, "Leveling Mode", "cboControl", 64, 64));
    v.push_back(States(Op::StateControls, "Pulse Edge Drive Ramp", "txtControl", 52, 52));
    v.push_back(States(Op::StateControls, "Pulse Edge Setpoint Ramp", "txtControl", 56, 56));
    v.push_back(States(Op::StateControls, "Power Setpoint Ramp", "txtControl", 60, 60));
    v.push_back(PairFrame("Duty Factor1", 68, 69, 14));
    v.push_back(PairFrame("Pulsing Mode", 70, 71, 15));
    v.push_back(PairFrame("Desired Rail On|Off", 72, 73, 16));
    v.push_back(PairFrame("AFT Desired Mode", 74, 75, 17));
    // Table B.
    v.push_back(LampItem(72, "AFT Mode"));
    v.push_back(LampItem(73, "AFT Mode"));
    for (int i = 32; i <= 35; ++i) v.push_back(LampItem(i, "Pulsing Mode"));
    v.push_back(LampItem(36, "Rail On|Off"));
    v.push_back(ValueItem(37, "Pulsing Frequency"));
    // Eight blocks of four follow one another from lblStatusValue(39) to lblStatusValue(70):
    // setpoints on 39 to 42, duty factors on 43 to 46 and so on. Index 71 belongs to the number of
    // states, which PulsingSection enables.
    StateItems(v, "Setpoint", 39);
    StateItems(v, "DutyFactor", 43);
    StateItems(v, "Delivered", 47);
    StateItems(v, "Forward", 51);
    StateItems(v, "Reverse", 55);
    StateItems(v, "Frequency", 59);
    StateItems(v, "Leveling Mode", 63);
    StateItems(v, "Reflection Ratio", 67);
    StateItems(v, "Power Setpoint Ramp Up", 114);
    return v;
  }();
  return rows;
}

const std::vector<Row>& clsPyranceBinding::PulsingSingleStateRows() {
  // The lamps and values every pulsing unit has; the pulsing read-back, the
  // pulse rate and the pulsing put choose between two command names and run
  // around these.
  static const std::vector<Row> rows = {LampItem(26, "Safe State Flag"),     LampItem(21, "Setpoint Reached"),
                                        ValueItem(9, "Pulsing High Time"),   ValueItem(10, "Pulsing Low Time"),
                                        ValueItem(12, "Pulsing Duty Cycle"), ValueItem(13, "Pulsing Offset Phase"),
                                        ValueItem(14, "Pulsing RF Delay")};
  return rows;
}

const std::vector<Row>& clsPyranceBinding::ArcRows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> v;
    v.push_back(LampItem(16, "Arc Detection Enabled"));
    v.push_back(LampItem(17, "Arc Auto-Threshold Enabled"));
    v.push_back(LampItem(18, "Arc Auto-Shutdown Fault Enabled"));
    v.push_back(LampItem(27, "Safe State Flag"));
    v.push_back(LampItem(22, "Setpoint Reached"));
    // A name's place in this list is its index in the lblStatusArc arrays, and the step boxes
    // below use the same numbers: "Arc Threshold" is third and so has index 2 in both. Reordering
    // the list would put values under the wrong captions.
    static const char* const arcs[8] = {"Arc Count",          "Last Arcs Energy",
                                        "Arc Threshold",      "Recommended Arc Threshold",
                                        "Arc Monitor Mode",   "Arc Countermeasure Duration",
                                        "Arc Countermeasure RF On Time", "Arc Auto-Threshold Scale Value"};
    for (int i = 0; i < 8; ++i) v.push_back(PairItem("lblStatusArc", "lblStatusArcValue", i, arcs[i]));
    v.push_back(Steps(Op::TextBoxSteps, {"Normal Setpoint"}, "Control", 102));
    v.push_back(Steps(Op::TextBoxSteps, {"Arc Threshold"}, "ControlArc", 2));
    v.push_back(Steps(Op::TextBoxSteps, {"Arc Countermeasure Duration"}, "ControlArc", 5));
    v.push_back(Steps(Op::TextBoxSteps, {"Arc Countermeasure RF On Time"}, "ControlArc", 6));
    v.push_back(Steps(Op::TextBoxSteps, {"Arc Auto-Threshold Scale Value"}, "ControlArc", 7));
    v.push_back(PairFrame("Arc Detection Enabled", 24, 25, 8));
    v.push_back(PairFrame("Arc Auto-Threshold Enabled", 26, 27, 9));
    v.push_back(PairFrame("Arc Auto-Shutdown Fault Enabled", 28, 29, 10));
    // "Monitor Only" is the first of the pair.
    v.push_back(PairFrame("Arc Monitor Mode", 31, 30, 11));
    v.push_back(Button("Save Arc Detection Settings", K("cmdControl", 32)));
    return v;
  }();
  return rows;
}

const std::vector<Row>& clsPyranceBinding::MatchRows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> v;
    // The index is passed by hand because the rows do not follow the order of the array. Row order
    // is also the order in which items ask for a place in the get list, so with a short list the
    // earlier ones are served first.
    const auto match = [&v](int i, const char* name) {
      v.push_back(PairItem("lblStatusMatch", "lblStatusMatchValue", i, name));
    };
    match(7, "Tuning Mode Match1");
    match(0, "C1 Match1");
    match(1, "C2 Match1");
    match(2, "C3 Match1");
    match(5, "DC Bias Match1");
    match(6, "Vpp Match1");
    match(8, "Ipp Match1");
    match(9, "Pulsing DFT Mode");
    v.push_back(LampItem(28, "Safe State Flag"));
    v.push_back(LampItem(23, "Setpoint Reached"));
    // This shows the same command as index 0 on the single-state Frequency page, so when both are
    // bound it adds a reference and takes no second place in the get list.
    v.push_back(PairItem("lblStatusFrequency", "lblStatusFrequencyValue", 6, "Frequency"));
    v.push_back(Steps(Op::TextBoxSteps, {"Normal Setpoint"}, "Control", 103));
    v.push_back(Steps(Op::TextBoxSteps, {"Frequency"}, "ControlFrequency", 6));
    v.push_back(Steps(Op::TextBoxSteps, {"C1 Match1"}, "ControlMatch", 0));
    v.push_back(Steps(Op::TextBoxSteps, {"C2 Match1"}, "ControlMatch", 1));
    v.push_back(Steps(Op::TextBoxSteps, {"C3 Match1"}, "ControlMatch", 2));
    v.push_back(PairFrame("Tuning Mode Match1", 33, 34, 12));
    // The four buttons share the Tag of the first, cmdControl(35), and the fifth key is the frame
    // that is enabled with them.
    v.push_back(Put(Op::ButtonQuadFrame, {"Pulsing DFT Mode"},
                    {K("cmdControl", 35), K("cmdControl", 36), K("cmdControl", 37), K("cmdControl", 38),
                     K("fmeFrame", 13)}));
    // The preset step buttons carry the recall command's index; the preset
    // number box is the argument of recall and store, no put of its own.
    v.push_back(Put(Op::ButtonTriple, {"Tunecraft Recall Preset Match1"},
                    {K("cmdControlMatch", 3), K("cmdControlMatchSlowUp", 3), K("cmdControlMatchSlowDown", 3)}));
    // The box is only switched on or off with the recall button; it gets no command index and no
    // colour timer here.
    v.push_back(EnableIf(K("txtControlMatch", 3), {K("cmdControlMatch", 3)}));
    v.push_back(EnableIf(K("lblControlMatch", 3), {K("cmdControlMatch", 3)}));
    v.push_back(Button("Tunecraft Store Preset Match1", K("cmdControlMatch", 4)));
    return v;
  }();
  return rows;
}

std::vector<Row> clsPyranceBinding::StatusPanelRows() const {
  // The values that stand on several pages, one element per page that
  // shows them: each array is bound over as many elements as it has.
  struct Value {
    const char* stem;
    const char* name;
  };
  static const Value values[] = {{"ActiveSetpoint", "Actual Input Setpoint"},
                                 {"Forward", "Forward Pwr"},
                                 {"Reflected", "Reverse Pwr"},
                                 {"AftMode", "AFT Mode Str"},
                                 {"GammaMagnitude", "|Gamma|"},
                                 {"GammaPhase", "<Gamma"},
                                 {"Delivered", "Delivered Pwr"}};
  // The counts come from the panel's own controls, so this table is built on each call and not
  // kept like the others. Counting stops at the first index that is not found, so the elements of
  // each array must run from 0 without a gap.
  const clsPyranceControls& r = m_panel.Controls();
  int counts[std::size(values)] = {};
  int most = 0;
  for (size_t v = 0; v < std::size(values); ++v) {
    const QString caption = QStringLiteral("lblStatus") + QString::fromLatin1(values[v].stem);
    while (r.Find(caption, counts[v]) >= 0) ++counts[v];
    most = std::max(most, counts[v]);
  }
  std::vector<Row> rows;
  // The outer loop goes over the elements and the inner one over the values, so the first element
  // of each value asks for its place in the get list before any second element does. The later
  // elements of a bound value only add references.
  for (int i = 0; i < most; ++i)
    for (size_t v = 0; v < std::size(values); ++v) {
      // The arrays may differ in length: with five captions of one value and three of another, the
      // second drops out from i = 3 on.
      if (i >= counts[v]) continue;
      const QByteArray caption = QByteArray("lblStatus") + values[v].stem;
      rows.push_back(PairItem(caption.constData(), (caption + "Value").constData(), i, values[v].name));
    }
  return rows;
}

// ---------------------------------------------------------------- Connect, Disconnect

void clsPyranceBinding::EndRfOnTime() {
  // RF left on past the user's limit is worse than one RF off too many.
  if (m_panel.tmrTimer(3)->Enabled()) m_panel.TurnRfOff();
  // The menu item is clicked only while its check mark is on, so that the click ends a running
  // test. ClickMenu returning false means that no handler took it, and the steps below then do its
  // work.
  if (m_panel.MenuChecked(kCycleTestItem) && !m_panel.ClickMenu(kCycleTestItem)) {
    // Without its own handler the test is stopped here as that handler
    // would: check mark off, its timer off, RF off.
    m_panel.SetMenuChecked(kCycleTestItem, false);
    m_panel.tmrTimer(4)->setEnabled(false);
    m_panel.boolCycleTestRfOn = false;
    m_panel.TurnRfOff();
  }
}

void clsPyranceBinding::Connect() {
  clsPyranceControls& r = m_panel.Controls();
  // No row in the tables above names these controls and Disconnect disables them, so they have to
  // be enabled again here.
  for (int id = 0; id < r.Count(); ++id) {
    const QString& a = r.At(id).array;
    if (a == QLatin1String("fmeControlStatus") || a == QLatin1String("lblStatusState") ||
        a == QLatin1String("lblRfOnTime"))
      r.SetEnabled(id, true);
  }
  // A countdown still running at this point means that RF was on under a time limit, so RF is
  // switched off; otherwise only the countdown is reset.
  if (m_panel.tmrTimer(3)->Enabled())
    m_panel.TurnRfOff();
  else
    m_panel.StopRfOnTimeCountdown();
  // These two controls also appear in no table, so they are enabled for every unit, whatever
  // commands it has.
  r.SetEnabled(m_panel.Id(QStringLiteral("txtControl"), 104), true);
  r.SetEnabled(m_panel.Id(QStringLiteral("lblStatusValue"), 97), true);
  m_panel.SetMenuEnabled(kCycleTestItem, true);
  // The cycle test can be started again after connecting, but it does not resume by itself.
  m_panel.SetMenuChecked(kCycleTestItem, false);
}

void clsPyranceBinding::Disconnect() {
  // Before any Tag turns "-1": the RF off of a running countdown or cycle
  // test still carries the bound "Gen On|Off" index.
  EndRfOnTime();
  using Kind = PyranceControlKind;
  clsPyranceControls& r = m_panel.Controls();
  for (int id = 0; id < r.Count(); ++id) {
    // The kind decides what is undone. Value labels lose their text and tool tip and then fall
    // through to the common part; a text box or combo box is disabled but keeps its content.
    switch (r.At(id).kind) {
      case Kind::ValueLabel:
        r.SetText(id, QString());
        r.SetToolTip(id, QString());  // a "Not Read" reason ends with the connection
        [[fallthrough]];
      case Kind::Label:
      case Kind::TextBox:
      case Kind::ComboBox:
      case Kind::CommandButton:
      case Kind::CheckBox:
      case Kind::Frame:
        r.SetEnabled(id, false);
        r.SetTag(id, QStringLiteral("-1"));
        break;
      // A lamp is put out but gets no Tag, as its binding is held by the caption beside it.
      case Kind::Lamp: r.SetFillColor(id, modPyranceColors::LampOff); break;
      // Pages are left alone, so the page on show stays on show after disconnecting.
      case Kind::Page: break;
    }
    // A feedback colour outliving its binding would never be cleared, as
    // its timer looks for the old Tag, and would block the next feedback.
    if (r.At(id).IsEntry()) r.SetBackColor(id, modPyranceColors::WindowColor);
  }
  // The timers are stopped only after the loop has put the entry colours back, so no box is left
  // waiting for a timer to clear it.
  m_panel.DisableColorChangeTimers();
  m_panel.StopRfOnTimeCountdown();
  // These are the Control menu entries that the tables enable again: AddItems covers 0 to 4 and
  // the Power rows cover 6.
  for (int i : {2, 3, 0, 1, 4, 6}) m_panel.SetMenuEnabled(K("mnuControl", i), false);
  m_panel.SetMenuEnabled(kCycleTestItem, false);
}
