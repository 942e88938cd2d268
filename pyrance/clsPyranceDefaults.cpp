/*
 * Puts a last-sent value back into the entry controls whose Tag is its command index, with control
 * events off meanwhile. ControlTextDefault asks TableRow first, which converts the value to the
 * unit and format its row prescribes. Only when no row's control carries the index does Scan walk
 * the registry and write the value, unscaled, to the bound entry controls. Conversions report
 * failure by their return value, and the failure ends up in the log through Fail, not as an
 * exception.
 */
#include "pyrance/clsPyranceDefaults.h"

#include "common/clsSettingsReader.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "pyrance/clsPyrancePanel.h"
#include "pyrance/modPyranceValueAdjust.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

enum class Write {
  ArcScale,      // tenths shown as the scale, "0.00"
  Whole,         // rounded to a 32-bit integer, halves to even
  AllSetpoints,  // the same whole number into the five Power setpoint boxes
  DutyFactor,    // "0.000", only strictly between 0 and 1
  Thousandth,    // divided by 1000
  Thousandfold,  // times 1000
  Unscaled,
  ComboBoolean,
};

// The first listed element whose Tag equals the put index is the one written; the elements after
// it are not looked at.
struct Row {
  const char* array;
  std::initializer_list<int> indices;  // tested in this order
  Write write;
};

// The order decides which single row handles a put.
const Row kRows[] = {
    {"txtControlArc", {7}, Write::ArcScale},
    {"txtControl", {40, 41, 42, 43}, Write::Whole},
    {"txtControl", {99}, Write::AllSetpoints},
    {"txtControl", {44, 45, 46}, Write::DutyFactor},
    {"txtControl", {82, 83, 84, 85}, Write::Thousandth},
    {"txtControl", {48, 49, 50, 51}, Write::Thousandth},
    {"txtControl", {52, 53, 54, 55, 56, 57, 58, 59}, Write::Thousandth},
    {"txtControl", {88}, Write::Thousandth},
    {"txtControl", {91}, Write::Thousandfold},
    {"txtControl", {89, 90}, Write::Thousandth},
    {"cboControl", {92}, Write::ComboBoolean},
    {"cboControl", {105, 106, 107, 108}, Write::ComboBoolean},
    {"txtControl", {94}, Write::Whole},
    {"txtControl", {109, 110, 111, 112}, Write::Thousandth},
    {"txtControl", {96}, Write::Unscaled},
};

bool IsSingle(const QVariant& v) { return v.typeId() == QMetaType::Float; }

// A scaled number as plain text: a single keeps single precision, as the
// unit's single values do; anything else is computed in double.
bool Scaled(const QVariant& v, double by, bool divide, QString& text) {
  // Both operands are floats here, so the quotient or product is rounded once, to single
  // precision, before it becomes text. A product beyond the single range turns infinite and is
  // refused.
  if (IsSingle(v)) {
    const float f = v.value<float>();
    const float r = divide ? f / float(by) : f * float(by);
    if (!std::isfinite(r)) return false;
    text = modNumericText::SingleText(r);
    return true;
  }
  double d = 0;
  if (!clsPyranceDefaults::ToDouble(v, d)) return false;
  const double r = divide ? d / by : d * by;
  if (!std::isfinite(r)) return false;
  text = modPyranceValueAdjust::DoubleText(r);
  return true;
}

}  // namespace

QString clsPyranceDefaults::ValueText(const QVariant& v) {
  switch (v.typeId()) {
    // QVariant's own text for a Boolean is in lower case, so the two words are spelled out.
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float: return modNumericText::SingleText(v.value<float>());
    case QMetaType::Double: return modPyranceValueAdjust::DoubleText(v.toDouble());
    default: return v.toString();
  }
}

// On failure the output keeps the caller's value.
bool clsPyranceDefaults::ToBoolean(const QVariant& v, bool& out) {
  if (v.typeId() == QMetaType::Bool) {
    out = v.toBool();
    return true;
  }
  // Text is decided by ReadBoolean alone: a string it refuses is not tried as a number afterwards.
  if (v.typeId() == QMetaType::QString) return ReadBoolean(v.toString(), out);
  double d = 0;
  if (!ToDouble(v, d)) return false;
  out = d != 0;
  return true;
}

bool clsPyranceDefaults::ReadBoolean(const QString& text, bool& value) {
  const auto b = clsSettingsReader::ToBoolean(text);
  if (b) value = *b;
  return b.has_value();
}

bool clsPyranceDefaults::ToDouble(const QVariant& v, double& out) {
  switch (v.typeId()) {
    case QMetaType::Bool: out = v.toBool() ? -1 : 0; return true;  // the platform's True is -1
    case QMetaType::QString: return modNumericText::ParseNumber(v.toString(), out);
    default: break;
  }
  if (!v.isValid() || !v.canConvert<double>()) return false;
  bool ok = false;
  out = v.toDouble(&ok);
  // NaN and infinity count as no number. The output may already hold the refused value, so callers
  // must look at the result first.
  return ok && std::isfinite(out);
}

// A Tag that is no number gives -1. ControlTextDefault lets no negative index through, so such a
// control never matches.
int clsPyranceDefaults::TagOf(int id) const {
  int v = -1;
  return m_panel.Controls().TagNumber(id, v) ? v : -1;
}

void clsPyranceDefaults::Fail(int index, const QVariant& v, const QString& error) {
  m_panel.LogError(QStringLiteral("ControlTextDefault"), QStringLiteral("Command Index: ") + QString::number(index) +
                                                              QStringLiteral(" Data: ") + ValueText(v) +
                                                              QStringLiteral(" - ") + error);
}

bool clsPyranceDefaults::SetComboBoolean(const QVariant& vntData, int comboId, QString* error) {
  bool b = false;
  if (!ToBoolean(vntData, b)) {
    if (error) *error = QStringLiteral("Type mismatch");
    return false;
  }
  if (!m_panel.Controls().SetListIndex(comboId, b ? 1 : 0)) {
    if (error) *error = QStringLiteral("Invalid property value");
    return false;
  }
  return true;
}

bool clsPyranceDefaults::ComboBooleanText(const QVariant& vntData, int comboId, QString& text) const {
  bool b = false;
  if (!ToBoolean(vntData, b)) return false;
  const QStringList& items = m_panel.Controls().At(comboId).items;
  const int position = b ? 1 : 0;
  // A combo with a single item can show False but not True, which needs position 1.
  if (position >= items.size()) return false;
  text = items.at(position);
  return true;
}

bool clsPyranceDefaults::TableRow(int index, const QVariant& v) {
  clsPyranceControls& c = m_panel.Controls();
  for (const Row& row : kRows) {
    for (int i : row.indices) {
      const int id = m_panel.Id(QString::fromLatin1(row.array), i);
      // One match ends the whole search, so a later row or element with the same Tag is not
      // reached.
      if (TagOf(id) != index) continue;
      QString text, error = QStringLiteral("Type mismatch");
      double d = 0;
      bool ok = true;
      switch (row.write) {
        case Write::ArcScale:
          ok = ToDouble(v, d) && std::isfinite(d / 10);
          // A value of 25 tenths becomes 2.5 and is shown as "2.50".
          if (ok) text = QString::number(double(float(d / 10)), 'f', 2);
          break;
        case Write::Whole:
        case Write::AllSetpoints: {
          // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. No result means that the
          // value was no number or did not fit in 32 bits.
          const auto w = ToDouble(v, d) ? modNumeric::RoundHalfEven(d, std::numeric_limits<int32_t>::min(),
                                                                    std::numeric_limits<int32_t>::max())
                                        : std::nullopt;
          ok = w.has_value();
          // Converting a second time tells the two causes apart: a value that does convert must
          // have failed on its range.
          if (!ok && ToDouble(v, d)) error = QStringLiteral("Overflow");
          if (ok) text = QString::number(*w);
          break;
        }
        // A value outside the open range leaves the box's earlier text. Returning true for it also
        // keeps Scan from writing the raw value there.
        case Write::DutyFactor:
          ok = ToDouble(v, d);
          // The end mark 1.5 and the edges are not duty factors to show.
          if (ok && !(d > 0 && d < 1)) return true;
          if (ok) text = QString::number(d, 'f', 3);
          break;
        case Write::Thousandth: ok = Scaled(v, 1000, true, text); break;
        case Write::Thousandfold: ok = Scaled(v, 1000, false, text); break;
        case Write::Unscaled: text = ValueText(v); break;
        // The combo is set right here, so no text is produced and the SetText below is skipped for
        // this rule.
        case Write::ComboBoolean: ok = SetComboBoolean(v, id, &error); break;
      }
      if (!ok) {
        // A failed row still counts as handled. Returning false would send the same value to Scan,
        // which would write it without the row's unit or format.
        Fail(index, v, error);
        return true;
      }
      if (row.write == Write::AllSetpoints) {
        // Only the Tag of box 99 is tested, yet boxes 99 to 103 all receive the text.
        for (int s = 99; s <= 103; ++s) c.SetText(m_panel.Id(QStringLiteral("txtControl"), s), text);
      } else if (row.write != Write::ComboBoolean) {
        c.SetText(id, text);
      }
      return true;
    }
  }
  return false;
}

// Unlike TableRow, this does not stop at the first match: an index bound to two boxes and a combo
// fills all three, and a failure in one does not hold back the others.
void clsPyranceDefaults::Scan(int index, const QVariant& v) {
  clsPyranceControls& c = m_panel.Controls();
  for (int id = 0; id < c.Count(); ++id) {
    const PyranceControl& ctl = c.At(id);
    if (!ctl.IsEntry() || TagOf(id) != index) continue;
    if (ctl.kind == PyranceControlKind::TextBox) {
      if (IsSingle(v)) {
        const float f = v.value<float>();
        if (!std::isfinite(f)) {
          Fail(index, v, QStringLiteral("Overflow"));
          continue;
        }
        c.SetText(id, modMain::FormatEngineering(double(f)));
      } else {
        c.SetText(id, ValueText(v));
      }
      continue;
    }
    double d = 0;
    // For a combo the value is a list position, rounded to even on a half: 1.5 selects position 2.
    const auto position = ToDouble(v, d) ? modNumeric::RoundHalfEven(d, -1, std::numeric_limits<int32_t>::max())
                                         : std::nullopt;
    // A position that was worked out but refused by the combo is logged differently from a value
    // that gave no position.
    if (!position || !c.SetListIndex(id, int(*position)))
      Fail(index, v, position ? QStringLiteral("Invalid property value") : QStringLiteral("Type mismatch"));
  }
}

void clsPyranceDefaults::ControlTextDefault(int intCommandIndex, const QVariant& vntData) {
  // The flag is set to true at the end whatever it was before, so a caller that had switched
  // events off must switch them off again.
  m_panel.boolControlEventsEnabled = false;
  if (intCommandIndex >= 0 && !TableRow(intCommandIndex, vntData)) Scan(intCommandIndex, vntData);
  m_panel.boolControlEventsEnabled = true;
}
