/*
 * Decodes a unit's space-separated status reply and hands each result to a sink as lamps, label
 * texts, chart items and log strings. UpdateT works through the reply using Fields, which throws
 * ArvelleDecodeError for a missing or unreadable field. Results go out as they are decoded, so
 * after an error the sink keeps the new values delivered before it and the old ones for the rest.
 * ShowStatusUnknown and ClearStatusDisplay reset the display through the same sink, without adding
 * chart or log items.
 */
#include "arvelle/modArvelleStatus.h"

#include "common/modNumericText.h"

#include <cmath>
#include <limits>

namespace modArvelleStatus {
namespace {
const QString NoFaults = QStringLiteral("0000000000000000");
const QString CrLf = QStringLiteral("\r\n");

// The descriptions a failed read gives, as the debug log shows them.
const QString OutOfRange = QStringLiteral("Subscript out of range");
const QString TypeMismatch = QStringLiteral("Type mismatch");

// Splits at every single space, so two spaces in a row produce an empty field and shift the later
// ones. Errors carry the index of the last field present: asking for field 9 of a nine-field reply
// reports 8.
class Fields {
 public:
  explicit Fields(const QString& reply) : m_values(reply.split(u' ')) {}
  int UBound() const { return int(m_values.size()) - 1; }
  const QString& At(int i) const {
    if (i < 0 || i >= m_values.size()) throw ArvelleDecodeError(OutOfRange, UBound());
    return m_values.at(i);
  }
  // A label's text read back as a single-precision number.
  // A number beyond the single range fails as the conversion would, not
  // as an infinity on the charts and in the log.
  float Single(const QString& text) const {
    double v = 0;
    // The comparison is written as a negated "<=" so that a NaN, which fails every comparison, is
    // refused along with numbers that are too large.
    if (!modNumericText::ParseNumber(text, v) || !(std::fabs(v) <= double(std::numeric_limits<float>::max())))
      throw ArvelleDecodeError(TypeMismatch, UBound());
    return float(v);
  }
  // The field's digits as a hexadecimal whole number.
  quint64 Hex(int i) const {
    const QString& f = At(i);
    bool ok = false;
    const quint64 v = f.toULongLong(&ok, 16);
    // An empty or signed field is refused even if the conversion would take it, and a value beyond
    // 64 bits clears ok.
    if (!ok || f.isEmpty() || f.startsWith(u'+') || f.startsWith(u'-') || f.contains(u' '))
      throw ArvelleDecodeError(TypeMismatch, UBound());
    return v;
  }

 private:
  QStringList m_values;
};

// Position p (1-based) of a word; "" beyond its end.
QString CharAt(const QString& word, int p) { return word.mid(p - 1, 1); }

quint32 OnColour(bool on, quint32 colour) { return on ? colour : LampOff; }

// A whole number of microseconds in thousandths, as a plain decimal text.
QString Thousandths(quint64 v) {
  // Three fixed decimals keep the text out of exponent form. 1500 becomes "1.500" and then "1.5";
  // 2000 becomes "2.000", "2." and then "2". Because the point stops the loop, the zeros of a
  // whole number such as 10 survive.
  QString t = QString::number(double(v) / 1000.0, 'f', 3);
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u'.')) t.chop(1);
  return t;
}
}  // namespace

// The last character is kept, so "000000" gives "0" and "000150" gives "150". Empty text comes
// back empty: the size is signed, so size - 1 is -1 and the loop does not start.
QString StripLeadingZeros(const QString& strText) {
  qsizetype n = 0;
  while (n < strText.size() - 1 && strText.at(n) == u'0') ++n;
  return strText.mid(n);
}

QString LevelingModeName(const QString& strTwo) {
  if (strTwo == QLatin1String("00")) return QStringLiteral("Forward");
  if (strTwo == QLatin1String("01")) return QStringLiteral("Load");
  if (strTwo == QLatin1String("10")) return QStringLiteral("Open Loop");
  if (strTwo == QLatin1String("11")) return QStringLiteral("External");
  return QStringLiteral("?");
}

QString InterfaceName(const QString& strField) {
  static const char* const names[] = {"Rapidlane", "WQF", "Analog", "RS-232", "Front Panel", "None"};
  // Only the first six characters are compared, so anything after them in the field is ignored.
  // "000003" gives "RS-232".
  const QString code = strField.left(6);
  for (int i = 0; i < 6; ++i)
    if (code == QStringLiteral("00000%1").arg(i)) return QString::fromLatin1(names[i]);
  return QStringLiteral("?");
}

// Positions count from 1 at the left, so 16 is the last character and "0000000000000001" gives
// "Overheat". A 1 in the first eleven positions adds no line.
QString FaultList(const QString& strFaultWord) {
  static const struct {
    int position;
    const char* name;
  } named[] = {{16, "Overheat"},
               {15, "WQF Link Integrity"},
               {14, "Rapidlane Master Lost"},
               {13, "Rapidlane Link Integrity"},
               {12, "Rapidlane Board Rebooted"}};
  QString list;
  for (const auto& f : named)
    if (CharAt(strFaultWord, f.position) == QLatin1String("1")) list += QString::fromLatin1(f.name) + CrLf;
  return list;
}

// The reply needs at least eleven fields, 0 to 10. Numbers for the chart are read back from the
// label's text, so both show the same value, and the label is set before that conversion can
// throw.
void UpdateT(const QString& strReply, IArvelleStatusSink& sink) {
  const Fields f(strReply);

  const bool rf = f.At(0) == QLatin1String("000001");
  sink.SetLamp(Lamp::RfOn, OnColour(rf, LampGreen));
  sink.AppendBooleanItem(ItemRfOn, rf);

  const QString setpoint = StripLeadingZeros(f.At(1));
  sink.SetValue(Value::Setpoint, setpoint);
  sink.AppendSingleItem(ItemSetpoint, f.Single(setpoint));

  const QString& faultWord = f.At(2);
  // The whole word is compared as text, so anything but exactly sixteen zeros lights the lamp,
  // including a word of another length.
  const bool fault = faultWord != NoFaults;
  sink.SetLamp(Lamp::Fault, OnColour(fault, LampYellow));
  sink.SetFaults(fault ? FaultList(faultWord) : QStringLiteral("No Faults"));
  sink.AppendBooleanItem(ItemFault, fault);
  sink.LogStringValue(ItemFaultVector, faultWord);

  const struct {
    int field;
    Value label;
    int item;
  } powers[] = {{4, Value::Forward, ItemForward},
                {5, Value::Reflected, ItemReflected},
                {6, Value::Delivered, ItemDelivered},
                {7, Value::ControllerOutput, ItemControllerOutput}};
  for (const auto& p : powers) {
    const QString text = StripLeadingZeros(f.At(p.field));
    sink.SetValue(p.label, text);
    sink.AppendSingleItem(p.item, f.Single(text));
  }

  const QString& status = f.At(3);
  // A position beyond the end of the word reads as empty and therefore as off.
  const auto bit = [&](int position) { return CharAt(status, position) == QLatin1String("1"); };
  const bool cex = bit(15);
  sink.SetLamp(Lamp::CexEnabled, OnColour(cex, LampGreen));
  sink.AppendBooleanItem(ItemCexEnabled, cex);
  const bool pulsing = bit(8);
  sink.SetLamp(Lamp::PulsingEnabled, OnColour(pulsing, LampGreen));
  sink.AppendBooleanItem(ItemPulsingEnabled, pulsing);
  const bool interlockOk = bit(9);
  // This lamp is the inverse of its bit: it lights when the interlock is not OK, while the item
  // below records the OK state itself. A status word too short to hold position 9 therefore lights
  // the lamp.
  sink.SetLamp(Lamp::InterlockNotOk, OnColour(!interlockOk, LampYellow));
  sink.AppendBooleanItem(ItemInterlockOk, interlockOk);
  const bool outOfRegulation = bit(13);
  sink.SetLamp(Lamp::OutOfRegulation, OnColour(outOfRegulation, LampYellow));
  sink.AppendBooleanItem(ItemOutOfRegulation, outOfRegulation);
  const bool limiting = bit(12);
  sink.SetLamp(Lamp::PowerLimiting, OnColour(limiting, LampYellow));
  sink.AppendBooleanItem(ItemPowerLimiting, limiting);

  // The two characters are joined as text, not added: "1" and "0" make "10", which is "Open Loop".
  // If either is missing the name is "?".
  const QString leveling = LevelingModeName(CharAt(status, 10) + CharAt(status, 11));
  sink.SetValue(Value::LevelingMode, leveling);
  sink.LogStringValue(ItemLevelingMode, leveling);

  const QString ifc = InterfaceName(f.At(8));
  sink.SetValue(Value::Interface, ifc);
  sink.LogStringValue(ItemInterface, ifc);

  // The field is hexadecimal microseconds: "5DC" is 1500, shown and charted as 1.5.
  const QString high = Thousandths(f.Hex(9));
  sink.SetValue(Value::PulseHighTime, high);
  sink.AppendSingleItem(ItemPulseHighTime, f.Single(high));
  const QString low = Thousandths(f.Hex(10));
  sink.SetValue(Value::PulseLowTime, low);
  sink.AppendSingleItem(ItemPulseLowTime, f.Single(low));
}

namespace {
// The casts rely on the Lamp and Value enums running from 0 without gaps up to their counts.
void FillDisplay(IArvelleStatusSink& sink, const QString& text) {
  for (int l = 0; l < LampCount; ++l) sink.SetLamp(Lamp(l), LampOff);
  for (int v = 0; v < ValueCount; ++v) sink.SetValue(Value(v), text);
  sink.SetFaults(text);
}
}  // namespace

void ShowStatusUnknown(IArvelleStatusSink& sink) { FillDisplay(sink, QStringLiteral("?")); }
void ClearStatusDisplay(IArvelleStatusSink& sink) { FillDisplay(sink, QString()); }

}  // namespace modArvelleStatus
