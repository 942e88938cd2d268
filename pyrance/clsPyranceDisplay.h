#pragma once
// The Pyrance panel's read-back display: DisplayData shows one value that
// the VEXA work station read back from the unit. The display slots are one
// table in lookup order; each has a key control whose Tag the binding set
// to the get index it shows, its targets and its display rule. The first
// slot whose Tag equals the index is written and no later one is looked
// at: the order is behaviour. Nothing is sent and nothing is kept.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

class clsPyrancePanel;
class Variant;

class clsPyranceDisplay {
 public:
  enum class Rule {
    Lamp,            // each target lamp on in the slot's colour when the value is true
    Whole,           // W: a 32-bit whole number, halves to even
    Text,            // T: the value's own text
    Fixed2,          // F2: a single, "0.00"
    Fixed3,          // F3: a single, "0.000"
    PerThousandText,   // /1000, then T
    ThousandText,      // x1000, then T
    PulseRate,       // W, or a period in microseconds shown as hertz
    LevelingMode,    // "Forward", "Load" or the number (logged)
    PulseModeLamps,  // the CW, pulse master and pulse slave lamp sets
    AftModeLamps,    // the AFT and Manual lamps of two frames
    ListText,        // the selector's entry at the value's position
    BooleanText,     // the selector's entry for the value as a Boolean
    Engineering,     // modMain::FormatEngineering
    ArcMonitorMode,  // "Monitor Only" or "Mitigate"
    ArcScale,        // tenths as "0.00"
    MatchTuneMode,   // "Manual", "Auto" or "? - " and the value
    MatchDftMode,    // the four DFT modes or "? - " and the value
    DutyFactor,      // F3; the state-4 slot then sets the state count
    FrequencyState,  // /1000, W, copied to the frequency tuning tab's label
  };

  struct Slot {
    Slot(QString k, Rule r, QStringList t = {}) : key(std::move(k)), rule(r), targets(std::move(t)) {}
    QString key;          // the key control
    Rule rule;
    QStringList targets;  // value labels or lamps
    QString selector;     // ListText, BooleanText: the combo box
    uint32_t color = 0;   // Lamp: the on colour
    QString copy;         // FrequencyState: the label that gets the same text
    bool stateCount = false;
  };

  explicit clsPyranceDisplay(clsPyrancePanel& panel);

  void DisplayData(qint16 intVexaCommandIndex, const QVariant& vntData);
  // A lamp on in its colour, else off; the border stays as it is.
  void SetStatusShapeColor(bool boolOn, int lamp, uint32_t lngColor);

  const std::vector<Slot>& Slots() const { return m_slots; }
  // The parser's value as the panel reads it: Null and Empty become a null
  // value, which no rule converts.
  static QVariant ToQVariant(const Variant& v);

 private:
  struct Resolved {
    int key = -1;
    std::vector<int> targets;
    int selector = -1;
    int copy = -1;
  };
  void Show(const Slot& s, const Resolved& r, const QVariant& v);
  void IndexSlots();
  void LevelingModeToString(qint32 mode, int label);
  void SetStateCount();

  clsPyrancePanel& m_panel;
  std::vector<Slot> m_slots;
  std::vector<Resolved> m_resolved;
  // The slot each read-back index lights, worked out from the Tags once for
  // every change of them: the first slot in order whose Tag is the index,
  // among those before the first Tag that is no 16-bit number (which every
  // index not lit before it reaches, and fails on, for the reason kept).
  QHash<int, int> m_slotOfTag;
  const char* m_unreadableTag = nullptr;
  quint64 m_indexedRevision = ~quint64(0);
};
