/*
 * Shows a value read back from the unit on the labels and lamps bound to its index. The
 * constructor builds the ordered slot table and resolves its control names to ids, keeping m_slots
 * and m_resolved parallel. DisplayData turns an index into a slot through a hash that IndexSlots
 * rebuilds whenever the Tags have changed, and Show then applies the slot's rule. The conversion
 * helpers throw on a value they can't use, and DisplayData catches and logs it, so a bad value
 * costs one log entry and does not reach the caller.
 */
#include "pyrance/clsPyranceDisplay.h"

#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "protocols/Variant.h"
#include "pyrance/clsPyranceDefaults.h"
#include "pyrance/clsPyrancePanel.h"
#include "pyrance/modPyranceValueAdjust.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using Rule = clsPyranceDisplay::Rule;
using Slot = clsPyranceDisplay::Slot;
using namespace modPyranceColors;

// Its message becomes the tail of the log line in DisplayData. Because the helpers throw while
// converting, before the rule writes, the label keeps its previous text.
struct Failure : std::runtime_error {
  explicit Failure(const char* what) : std::runtime_error(what) {}
};

// Builds a registry key such as lblStatus(7). The spelling has to match what FindKey expects,
// since the constructor looks the slots up by it.
QString K(const char* array, int index) {
  return QString::fromLatin1(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

double Number(const QVariant& v) {
  // Null is tested before the conversion so that it gets its own message and is not reported as a
  // type mismatch.
  if (IsNull(v)) throw Failure("Invalid use of Null");
  double d = 0;
  if (!clsPyranceDefaults::ToDouble(v, d)) throw Failure("Type mismatch");
  return d;
}

// W: a 32-bit whole number, halves to even.
qint32 Whole(double d) {
  // Halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2; a result outside 32 bits is
  // refused, not cut off.
  const auto w = modNumeric::RoundHalfEven(d, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
  if (!w) throw Failure("Overflow");
  return qint32(*w);
}
qint32 Whole(const QVariant& v) { return Whole(Number(v)); }

float Single(double d) {
  // The range is tested on the double, because converting a finite double too large for a float is
  // undefined in C++.
  if (std::fabs(d) > double(std::numeric_limits<float>::max())) throw Failure("Overflow");
  return float(d);
}
float Single(const QVariant& v) { return Single(Number(v)); }

bool Truth(const QVariant& v) {
  if (IsNull(v)) throw Failure("Invalid use of Null");
  bool b = false;
  if (!clsPyranceDefaults::ToBoolean(v, b)) throw Failure("Type mismatch");
  return b;
}

// T: the value's own text.
QString Text(const QVariant& v) {
  if (IsNull(v)) throw Failure("Invalid use of Null");
  return clsPyranceDefaults::ValueText(v);
}

// A single stays a single through the scaling by 1000, as the platform's
// arithmetic keeps it; any other number is scaled as a double.
QString ScaledText(const QVariant& v, bool divide) {
  // The float constants keep the arithmetic in single precision; a plain 1000.0 would widen it to
  // double. Other types go through Number, so a null fails there.
  if (v.typeId() == QMetaType::Float) {
    const float f = v.value<float>();
    return modNumericText::SingleText(divide ? f / 1000.0f : f * 1000.0f);
  }
  const double d = Number(v);
  return modPyranceValueAdjust::DoubleText(divide ? d / 1000.0 : d * 1000.0);
}

QString Fixed(float f, int decimals) { return QString::number(double(f), 'f', decimals); }

// The table of slots, in lookup order.
std::vector<Slot> BuildSlots(const clsPyranceControls& r) {
  // The helpers below append to v, and the order of the calls is the lookup order. Moving a call
  // changes which slot wins when two key controls carry the same Tag.
  std::vector<Slot> v;
  const auto lamp = [&v](QString key, std::initializer_list<int> lamps, uint32_t color) {
    Slot s{std::move(key), Rule::Lamp, {}};
    for (int i : lamps) s.targets << K("shpStatus", i);
    s.color = color;
    v.push_back(s);
  };
  const auto value = [&v](int i, Rule rule) { v.push_back(Slot{K("lblStatus", i), rule, {K("lblStatusValue", i)}}); };
  // A per-state value label is its own key.
  const auto states = [&v](int k, Rule rule) {
    // Four consecutive labels become four slots, each label being both key and target: a start of
    // 39 covers 39 to 42.
    for (int n = 0; n < 4; ++n) v.push_back(Slot{K("lblStatusValue", k + n), rule, {K("lblStatusValue", k + n)}});
  };
  const auto self = [&v](int i, Rule rule, const QString& selector = {}) {
    Slot s{K("lblStatusValue", i), rule, {K("lblStatusValue", i)}};
    s.selector = selector;
    v.push_back(s);
  };
  // Element 0 of a caption family is the key; every value element is written.
  const auto family = [&v, &r](const char* stem, Rule rule) {
    const QByteArray caption = QByteArray("lblStatus") + stem;
    Slot s{K(caption.constData(), 0), rule, {}};
    const QString values = QString::fromLatin1(caption + "Value");
    // The size of the family is found by asking the registry for element after element. The first
    // index it lacks ends the list, so the elements must be numbered from 0 without a gap.
    for (int i = 0; r.Find(values, i) >= 0; ++i) s.targets << K(values.toLatin1().constData(), i);
    v.push_back(s);
  };
  const auto pair = [&v](const char* caption, const char* value, int i, Rule rule) {
    v.push_back(Slot{K(caption, i), rule, {K(value, i)}});
  };

  // Status lamps and single values: slots 1 to 25.
  lamp(K("lblStatus", 0), {0}, Cyan);
  lamp(K("lblStatus", 1), {1}, Green);
  lamp(K("lblStatus", 2), {2}, Yellow);
  lamp(K("lblStatus", 3), {3}, Yellow);
  lamp(K("lblStatus", 6), {6}, Yellow);
  value(7, Rule::Text);
  // One key feeds two labels here, so both show the same text from a single read-back.
  v.push_back(Slot{K("lblStatus", 8), Rule::Text, {K("lblStatusValue", 8), K("lblStatusValue", 96)}});
  value(9, Rule::Whole);
  value(10, Rule::Whole);
  value(11, Rule::PulseRate);
  value(37, Rule::Whole);
  value(12, Rule::Fixed2);
  value(13, Rule::Fixed2);
  value(14, Rule::Whole);
  for (int i : {15, 16, 17, 18}) lamp(K("lblStatus", i), {i}, Green);
  // A single key lights five lamps together, as does the next slot.
  lamp(K("lblStatus", 19), {19, 20, 21, 22, 23}, Green);
  lamp(K("lblStatus", 24), {24, 25, 26, 27, 28}, Green);
  value(29, Rule::Whole);
  value(30, Rule::LevelingMode);
  value(31, Rule::Fixed3);
  // The target list is empty because the rule addresses its lamps by fixed index in Show.
  v.push_back(Slot{K("lblStatus", 32), Rule::PulseModeLamps, {}});
  lamp(K("lblStatus", 36), {36}, Green);
  // Multi-state values: slots 26 to 62.
  states(39, Rule::Whole);
  states(43, Rule::DutyFactor);
  // The mark lands on the last slot just added, label 46. The state count is therefore worked out
  // only when that label's value arrives, not after each of the four.
  v.back().stateCount = true;
  states(47, Rule::Whole);
  states(51, Rule::Whole);
  states(55, Rule::Whole);
  states(59, Rule::FrequencyState);
  // Reaches back to the four slots that the call above appended, so nothing may be inserted
  // between the two lines. Label 59 copies to 98, 60 to 99, and so on up to 62 and 101.
  for (int n = 0; n < 4; ++n) v[v.size() - 4 + size_t(n)].copy = K("lblStatusValue", 98 + n);
  states(80, Rule::PerThousandText);
  states(63, Rule::LevelingMode);
  states(67, Rule::Fixed3);
  v.push_back(Slot{K("lblStatus", 72), Rule::AftModeLamps, {}});
  // Frequency tuning values: slots 63 to 88.
  self(84, Rule::ListText, K("cboControl", 86));
  self(85, Rule::ListText, K("cboControl", 87));
  states(102, Rule::PerThousandText);
  self(86, Rule::PerThousandText);
  self(89, Rule::ThousandText);
  self(87, Rule::PerThousandText);
  self(88, Rule::PerThousandText);
  self(90, Rule::BooleanText, K("cboControl", 92));
  self(92, Rule::Whole);
  self(93, Rule::ListText, K("cboControl", 95));
  self(94, Rule::Text);
  for (int n = 0; n < 4; ++n) self(106 + n, Rule::BooleanText, K("cboControl", 105 + n));
  states(110, Rule::PerThousandText);
  states(114, Rule::Text);
  // Label families and the single-state frequency page: slots 89 to 105.
  family("ActiveSetpoint", Rule::Whole);
  family("Forward", Rule::Whole);
  family("Reflected", Rule::Whole);
  family("Delivered", Rule::Whole);
  family("GammaMagnitude", Rule::Fixed2);
  family("GammaPhase", Rule::Fixed2);
  lamp(QStringLiteral("lblStatusAftCapable"), {}, Green);
  // The lamp helper can only name indexed lamps, so this unindexed one is added to the finished
  // slot.
  v.back().targets << QStringLiteral("shpStatusAftCapable");
  lamp(QStringLiteral("lblStatusServoAftCapable"), {}, Green);
  v.back().targets << QStringLiteral("shpStatusServoAftCapable");
  // Both keys have both labels as targets, so whichever key's Tag matches, the two labels stay
  // alike.
  for (int key : {0, 6})
    v.push_back(Slot{K("lblStatusFrequency", key), Rule::Whole,
                     {K("lblStatusFrequencyValue", 0), K("lblStatusFrequencyValue", 6)}});
  for (int i = 1; i <= 3; ++i) pair("lblStatusFrequency", "lblStatusFrequencyValue", i, Rule::Text);
  pair("lblStatusFrequency", "lblStatusFrequencyValue", 4, Rule::Engineering);
  pair("lblStatusFrequency", "lblStatusFrequencyValue", 5, Rule::Engineering);
  family("AftMode", Rule::Text);
  v.push_back(Slot{QStringLiteral("lblStatusAftBand"), Rule::Text, {QStringLiteral("lblStatusAftBandValue")}});
  // Arc management: slots 106 to 113.
  for (int i = 0; i <= 7; ++i)
    pair("lblStatusArc", "lblStatusArcValue", i,
         i == 4 ? Rule::ArcMonitorMode : i == 7 ? Rule::ArcScale : Rule::Text);
  // Matching network: slots 114 to 121.
  for (int i : {0, 1, 2, 5, 6, 8}) pair("lblStatusMatch", "lblStatusMatchValue", i, Rule::Text);
  pair("lblStatusMatch", "lblStatusMatchValue", 7, Rule::MatchTuneMode);
  pair("lblStatusMatch", "lblStatusMatchValue", 9, Rule::MatchDftMode);
  return v;
}

}  // namespace

clsPyranceDisplay::clsPyranceDisplay(clsPyrancePanel& panel) : m_panel(panel) {
  const clsPyranceControls& r = m_panel.Controls();
  // The registry must already hold its controls, since the families are sized by what it contains.
  m_slots = BuildSlots(r);
  // The controls never move in the registry: their ids are looked up once.
  for (const Slot& s : m_slots) {
    Resolved x;
    x.key = r.FindKey(s.key);
    // A slot without its key control could never be matched to a Tag, so the program ends at
    // start-up and names the control.
    if (x.key < 0) qFatal("frmPyranceWorkStation: no control %s", qPrintable(s.key));
    for (const QString& t : s.targets) x.targets.push_back(r.FindKey(t));
    if (!s.selector.isEmpty()) x.selector = r.FindKey(s.selector);
    if (!s.copy.isEmpty()) x.copy = r.FindKey(s.copy);
    m_resolved.push_back(x);
  }
}

QVariant clsPyranceDisplay::ToQVariant(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Boolean: return QVariant(v.toBool());
    case Variant::Kind::Long: return QVariant(int(v.toLong()));
    // The type stays QMetaType::Float, which ValueText and ScaledText test in order to keep to
    // single precision.
    case Variant::Kind::Single: return QVariant::fromValue(v.toSingle());
    case Variant::Kind::Double: return QVariant(v.toDouble());
    case Variant::Kind::String: return QVariant(v.toString());
    // The invalid QVariant is what IsNull recognises, so these kinds fail with the message for
    // Null.
    default: return QVariant();
  }
}

void clsPyranceDisplay::SetStatusShapeColor(bool boolOn, int lamp, uint32_t lngColor) {
  m_panel.Controls().SetFillColor(lamp, boolOn ? lngColor : LampOff);
}

void clsPyranceDisplay::DisplayData(qint16 intVexaCommandIndex, const QVariant& vntData) {
  const clsPyranceControls& r = m_panel.Controls();
  // "-1" marks an unbound slot: no read-back index is below 0, and none
  // may light the first unbound slot.
  if (intVexaCommandIndex < 0) return;
  try {
    // Tags can be bound anew at run time. Comparing revisions avoids reading every slot's Tag
    // again for each value shown.
    if (m_indexedRevision != r.TagRevision()) IndexSlots();
    const int i = m_slotOfTag.value(intVexaCommandIndex, -1);
    if (i >= 0) {
      Show(m_slots[size_t(i)], m_resolved[size_t(i)], vntData);
      return;
    }
    // Reached only when the index has no slot. If indexing stopped at a bad Tag, the slot might
    // lie behind it, so this is reported; if all the Tags were readable, the value is simply not
    // shown.
    if (m_unreadableTag) throw Failure(m_unreadableTag);
  } catch (const std::exception& e) {
    m_panel.LogError(QStringLiteral("DisplayData"),
                     QStringLiteral("Command Index: ") + QString::number(intVexaCommandIndex) + QStringLiteral(", Data: ") +
                         (IsNull(vntData) ? QString() : clsPyranceDefaults::ValueText(vntData)) + QStringLiteral(" - ") +
                         QString::fromStdString(e.what()));
  }
}

void clsPyranceDisplay::IndexSlots() {
  const clsPyranceControls& r = m_panel.Controls();
  m_slotOfTag.clear();
  m_unreadableTag = nullptr;
  for (size_t i = 0; i < m_slots.size(); ++i) {
    int tag = 0;
    if (!r.TagNumber(m_resolved[i].key, tag)) {
      m_unreadableTag = "Type mismatch";
      // Slots behind the bad Tag stay out of the hash, while those in front of it go on working.
      break;
    }
    if (tag < std::numeric_limits<qint16>::min() || tag > std::numeric_limits<qint16>::max()) {
      m_unreadableTag = "Overflow";
      break;
    }
    // The first slot keeps the index: if slots 3 and 40 both carry Tag 12, a value for 12 goes to
    // slot 3.
    if (!m_slotOfTag.contains(tag)) m_slotOfTag.insert(tag, int(i));
  }
  // Recorded after a bad Tag too, so the table is not scanned again until some Tag changes.
  m_indexedRevision = r.TagRevision();
}

void clsPyranceDisplay::Show(const Slot& s, const Resolved& r, const QVariant& v) {
  clsPyranceControls& c = m_panel.Controls();
  const auto write = [&](const QString& text) {
    for (int t : r.targets) c.SetText(t, text);
  };
  switch (s.rule) {
    case Rule::Lamp: {
      // Converted once before the loop, so that a bad value fails before the first lamp has
      // changed.
      const bool on = Truth(v);
      for (int t : r.targets) SetStatusShapeColor(on, t, s.color);
      break;
    }
    case Rule::Whole: write(QString::number(Whole(v))); break;
    case Rule::Text: write(Text(v)); break;
    case Rule::Fixed2: write(Fixed(Single(v), 2)); break;
    case Rule::Fixed3: write(Fixed(Single(v), 3)); break;
    case Rule::PerThousandText: write(ScaledText(v, true)); break;
    case Rule::ThousandText: write(ScaledText(v, false)); break;
    case Rule::PulseRate:
      // The test for 0 protects the division below. It uses the rounded value, so a period of 0.3
      // is shown as 0 and not as a frequency.
      if (!m_panel.boolPulsingPeriodGet || Whole(v) == 0) {
        write(QString::number(Whole(v)));
      } else {
        // A period in microseconds, shown as a frequency in hertz.
        write(QString::number(Whole(double(1000000.0f / Single(v)))));
      }
      break;
    case Rule::LevelingMode: LevelingModeToString(Whole(v), r.targets.at(0)); break;
    case Rule::PulseModeLamps: {
      const double mode = Number(v);
      // Exactly one of the three is true. The value is not rounded first, so whatever is neither 0
      // nor 1, such as 2 or 1.5, counts as slave.
      const bool cw = mode == 0, master = !cw && mode == 1, slave = !cw && !master;
      for (int i : {33, 75}) SetStatusShapeColor(cw, m_panel.Id(QStringLiteral("shpStatus"), i), Green);
      // Lamps 32 and 74 stand for pulsing as such, and so light together with either the master or
      // the slave pair.
      for (int i : {32, 74}) SetStatusShapeColor(!cw, m_panel.Id(QStringLiteral("shpStatus"), i), Green);
      for (int i : {34, 76}) SetStatusShapeColor(master, m_panel.Id(QStringLiteral("shpStatus"), i), Green);
      for (int i : {35, 77}) SetStatusShapeColor(slave, m_panel.Id(QStringLiteral("shpStatus"), i), Green);
      break;
    }
    case Rule::AftModeLamps: {
      // A mode other than 0 or 1 turns all four lamps off.
      const double mode = Number(v);
      SetStatusShapeColor(mode == 0, m_panel.Id(QStringLiteral("shpStatus"), 73), Green);
      SetStatusShapeColor(mode == 1, m_panel.Id(QStringLiteral("shpStatus"), 72), Green);
      SetStatusShapeColor(mode == 0, m_panel.Id(QStringLiteral("shpStatus"), 79), Green);
      SetStatusShapeColor(mode == 1, m_panel.Id(QStringLiteral("shpStatus"), 78), Green);
      break;
    }
    case Rule::ListText: {
      const qint32 position = Whole(v);
      // The position has to fit in 16 bits, so 40000 is an error, while 7 in a list of four
      // entries is shown as "? - 7".
      if (position < std::numeric_limits<qint16>::min() || position > std::numeric_limits<qint16>::max())
        throw Failure("Overflow");
      const QStringList& items = c.At(r.selector).items;
      // A position the selector does not list shows the number itself.
      write(position >= 0 && position < items.size() ? items.at(position) : QStringLiteral("? - ") + Text(v));
      break;
    }
    case Rule::BooleanText: {
      QString text;
      if (IsNull(v)) throw Failure("Invalid use of Null");
      // Also false when the combo has no item at the position, which is then logged with the same
      // message.
      if (!m_panel.Defaults().ComboBooleanText(v, r.selector, text)) throw Failure("Type mismatch");
      write(text);
      break;
    }
    case Rule::Engineering: write(modMain::FormatEngineering(Number(v))); break;
    case Rule::ArcMonitorMode:
      write(Truth(v) ? QStringLiteral("Monitor Only") : QStringLiteral("Mitigate"));
      break;
    // A reading of 15 tenths is shown as "1.50".
    case Rule::ArcScale: write(Fixed(Single(v) / 10.0f, 2)); break;
    case Rule::MatchTuneMode: {
      const qint32 mode = Whole(v);
      write(mode == 0 ? QStringLiteral("Manual") : mode == 1 ? QStringLiteral("Auto") : QStringLiteral("? - ") + Text(v));
      break;
    }
    case Rule::MatchDftMode: {
      static const char* const names[4] = {"DFT Only", "DFT + C1", "C1 + C2", "DFT+C1+C2"};
      const qint32 mode = Whole(v);
      // The name is picked by the rounded value, but an unknown mode is shown with the value's own
      // text, so that the reading isn't altered.
      write(mode >= 0 && mode <= 3 ? QString::fromLatin1(names[mode]) : QStringLiteral("? - ") + Text(v));
      break;
    }
    case Rule::DutyFactor:
      write(Fixed(Single(v), 3));
      // Must follow the write above, because SetStateCount reads the labels' text back, this one
      // included.
      if (s.stateCount) SetStateCount();
      break;
    case Rule::FrequencyState: {
      // Divided first and rounded afterwards: 13560500 becomes 13560.5 and is shown as 13560, the
      // even neighbour.
      const QString text = QString::number(Whole(Number(v) / 1000.0));
      write(text);
      if (r.copy >= 0) c.SetText(r.copy, text);
      break;
    }
  }
}

void clsPyranceDisplay::LevelingModeToString(qint32 mode, int label) {
  clsPyranceControls& c = m_panel.Controls();
  if (mode == 0) {
    c.SetText(label, QStringLiteral("Forward"));
  } else if (mode == 1) {
    c.SetText(label, QStringLiteral("Load"));
  } else {
    // Logged here and not thrown, so that the number still reaches the label.
    m_panel.LogError(QStringLiteral("LevelingModeToString"),
                     QStringLiteral("Unknown Leveling Mode: ") + QString::number(mode));
    c.SetText(label, QString::number(mode));
  }
}

void clsPyranceDisplay::SetStateCount() {
  // The number of states before the first whose duty factor reads 1.0;
  // none or one state is CW. Only the labels needed are read.
  static const char* const counts[4] = {"CW", "CW", "2", "3"};
  clsPyranceControls& c = m_panel.Controls();
  QString result = QStringLiteral("4");
  for (int n = 0; n < 4; ++n) {
    double d = 0;
    // Works on the displayed text, which has three decimals: a duty factor of 0.9996 was written
    // as "1.000" and so ends the count. Texts of 0.250, 0.500 and 1.000 stop at n = 2 and give
    // "2"; if none of the four reads 1, the result stays "4".
    if (!modNumericText::ParseNumber(c.At(m_panel.Id(QStringLiteral("lblStatusValue"), 43 + n)).text, d))
      throw Failure("Type mismatch");
    if (float(d) == 1.0f) {
      result = QString::fromLatin1(counts[n]);
      break;
    }
  }
  c.SetText(m_panel.Id(QStringLiteral("lblStatusValue"), 71), result);
}
