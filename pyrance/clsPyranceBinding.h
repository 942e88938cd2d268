#pragma once
// The binding of the Pyrance panel to the connected unit's commands. The
// panel knows no command numbers: each time the VEXA work station programs
// its get list, AddItems looks every control's command up by its exact
// description and writes the index into the control's Tag ("-1" when the
// unit lacks it), enabling exactly the bound controls; read-backs are
// registered in the get list and appended to the owner's list model.
// Connect and Disconnect switch the bound panel on and off.
//
// The panel's rows are data (operation, descriptions, controls), run by one
// engine for every section. Each statement of a row runs on its own: one
// that fails writes "frmPyranceWorkStation: AddItems - " and the reason to
// the debug log and the next one runs, so nothing escapes AddItems.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class clsPyrancePanel;
class clsVexaParser;
struct clsVexaListModel;

class clsPyranceBinding {
 public:
  // The value label of a read-back the full get list left out.
  static inline const QString NotReadText = QStringLiteral("Not Read");
  // Its tool tip: why, and the unit's name for the value, as the station's
  // Collection List shows it.
  static QString NotReadToolTip(const QString& strDescription, int intMaxGetListSize);

  // What a binding step could not do; its text is the log line's detail.
  struct Failure : std::runtime_error {
    explicit Failure(const QString& what) : std::runtime_error(what.toStdString()) {}
  };

  enum class Op {
    AddItem,               // keys: caption label, value label or "", lamp or ""
    AddItemFallback,       // the same, each next name tried while the caption's Tag is below 0
    Button,                // keys: button
    ButtonPair,            // keys: two buttons
    ButtonPairFrame,       // keys: two buttons, frame
    ButtonTriple,          // keys: three buttons
    ButtonQuadFrame,       // keys: four buttons, frame
    TextBox,               // keys: text box, caption label
    Control,               // keys: text box or combo box, caption label
    TextBoxSteps,          // keys: text box, caption label, fast-down, slow-down, slow-up, fast-up
    TextBoxStepsFallback,  // the same: each next name while the box's Tag is below 0, then the enabling
    StateControls,         // names: the base; keys: four entry controls, caption label
    PulseStateControls,    // the same, states 3 and 4 also by the number of pulse states
    EnableIfAnyBound,      // keys: the control to enable, then the controls whose binding decides
  };

  struct Row {
    Op op;
    QStringList names;  // descriptions: a fallback chain, or the base of a per-state row
    QStringList keys;   // controls by key, "txtControl(7)"
  };

  // What every step of one run reads: the parser (its command table answers
  // the look-ups, its get list takes the read-backs) and the list model.
  struct Context {
    clsVexaParser& parser;
    int intGetListIndex;
    clsVexaListModel& listModel;
  };

  explicit clsPyranceBinding(clsPyrancePanel& panel) : m_panel(panel) {}

  void AddItems(clsVexaParser& objVexaParser, int intGetListIndex, clsVexaListModel& objListModel,
                bool boolPulsingCapable, bool boolArcDetectionCapable, bool boolMatchCapable,
                int intFrequencyTuningAlgorithm);
  void Connect();
  void Disconnect();

  // ---- The binding operations (controls by registry id, -1 for none) ----
  void AddItem(const Context& ctx, const QString& strDescription, int caption, int value, int lamp);
  void BindPutButton(const Context& ctx, const QString& strDescription, int button);
  void BindPutButtonPair(const Context& ctx, const QString& strDescription, int first, int second);
  void BindPutButtonPairFrame(const Context& ctx, const QString& strDescription, int first, int second, int frame);
  void BindPutButtonTriple(const Context& ctx, const QString& strDescription, int first, int second, int third);
  void BindPutButtonQuad(const Context& ctx, const QString& strDescription, int first, int second, int third,
                         int fourth);
  void BindPutButtonQuadFrame(const Context& ctx, const QString& strDescription, int first, int second, int third,
                              int fourth, int frame);
  void BindPutTextBoxSteps(const Context& ctx, const QString& strDescription, int box, int caption,
                           const int steps[4]);
  void EnablePutTextBoxSteps(int box, int caption, const int steps[4]);
  void BindPutTextBox(const Context& ctx, const QString& strDescription, int box, int caption);
  void BindPutControl(const Context& ctx, const QString& strDescription, int control, int caption);
  void BindPutStateControls(const Context& ctx, const QString& strBase, const int controls[4], int caption);
  void BindPutPulseStateControls(const Context& ctx, const QString& strBase, const int controls[4], int caption);

  // One row, statement by statement; rows in order.
  void RunRow(const Context& ctx, const Row& row);
  void RunRows(const Context& ctx, const std::vector<Row>& rows);

  // The put index of a description: the first exact match, -1 for none.
  // A put table never loaded (the unit gave none) fails.
  static int PutIndex(const Context& ctx, const QString& strDescription);
  static int GetIndex(const Context& ctx, const QString& strDescription);

  // The rows of each section, in binding order.
  static const std::vector<Row>& PowerRows();
  static const std::vector<Row>& FrequencyMultiStateRows();
  static const std::vector<Row>& FrequencySingleStateRows();
  static const std::vector<Row>& PulsingMultiStateRows();
  static const std::vector<Row>& PulsingSingleStateRows();
  static const std::vector<Row>& ArcRows();
  static const std::vector<Row>& MatchRows();
  // The status-panel values, by the element counts of the panel's arrays.
  std::vector<Row> StatusPanelRows() const;

 private:
  // Runs one statement; a failure is logged and swallowed. False when it failed.
  template <class F>
  bool Guard(F&& statement);
  int Resolve(const QString& key) const;  // -1 for "", fails for a key the window lacks
  int TagValue(int id) const;             // fails when the Tag is not a number
  bool Bound(int id) const { return TagValue(id) >= 0; }
  void GiveColorTimer(const QString& tag);
  void SetPutTag(const Context& ctx, const QString& strDescription, int id);
  void BindStates(const Context& ctx, const QString& strBase, const int controls[4], int caption, bool pulse);
  void FrequencySection(const Context& ctx);
  void PulsingSection(const Context& ctx);
  void CapabilitySection(const Context& ctx, int tab, bool capable, const std::vector<Row>& rows);
  // The end of a running RF on-time countdown or cycle test: RF off, sent
  // while the RF Off button still holds its index.
  void EndRfOnTime();

  clsPyrancePanel& m_panel;
  // The read-backs a full get list left out in the running AddItems.
  QStringList m_leftOut;
};
