/*
 * Implements a tagged value on top of std::variant, where the index of the active alternative is
 * the Kind; the enum and the variant's type list must therefore stay in the same order. The
 * lower-case accessors look only for their own exact alternative, while the capitalised
 * conversions branch on the kind. ToBoolean, ToWhole and ToSingle rely on ToNumber for what counts
 * as a number, so a change there reaches all three. A conversion that fails returns nullopt.
 */
#include "protocols/Variant.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

#include "common/modNumeric.h"

// A default Variant is Empty, so the tag has to be assigned to make it Null.
Variant Variant::MakeNull() {
  Variant v;
  v.m_v = NullTag{};
  return v;
}

bool Variant::IsArray() const {
  const Kind k = kind();
  return k == Kind::LongArray || k == Kind::SingleArray || k == Kind::Array;
}

// No conversion takes place: a Long 1 gives false here but true from ToBoolean(). The other
// lower-case accessors work the same way.
bool Variant::toBool() const {
  const bool* p = std::get_if<bool>(&m_v);
  return p ? *p : false;
}

qint32 Variant::toLong() const {
  const qint32* p = std::get_if<qint32>(&m_v);
  return p ? *p : 0;
}

float Variant::toSingle() const {
  const float* p = std::get_if<float>(&m_v);
  return p ? *p : 0.0f;
}

double Variant::toDouble() const {
  const double* p = std::get_if<double>(&m_v);
  return p ? *p : 0.0;
}

QString Variant::toString() const {
  const QString* p = std::get_if<QString>(&m_v);
  return p ? *p : QString();
}

QList<qint32> Variant::toLongArray() const {
  const QList<qint32>* p = std::get_if<QList<qint32>>(&m_v);
  return p ? *p : QList<qint32>();
}

QList<float> Variant::toSingleArray() const {
  const QList<float>* p = std::get_if<QList<float>>(&m_v);
  return p ? *p : QList<float>();
}

std::optional<bool> Variant::ToBoolean() const {
  switch (kind()) {
    case Kind::Empty:
      return false;
    case Kind::Boolean:
      return toBool();
    case Kind::String: {
      const QString t = toString().trimmed();
      if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
      if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
      break;
    }
    default:
      break;
  }
  // Other text is tried as a number: "-2" gives true, "0.0" false, and "yes" nothing.
  const std::optional<double> n = ToNumber();
  if (!n) return std::nullopt;
  return *n != 0.0;
}

std::optional<double> Variant::ToNumber() const {
  switch (kind()) {
    case Kind::Empty:
      return 0.0;
    case Kind::Boolean:
      return toBool() ? 1.0 : 0.0;
    case Kind::Long:
      return static_cast<double>(toLong());
    case Kind::Single:
      if (!std::isfinite(toSingle())) return std::nullopt;
      return static_cast<double>(toSingle());
    case Kind::Double:
      if (!std::isfinite(toDouble())) return std::nullopt;
      return toDouble();
    case Kind::String: {
      bool ok = false;
      const double d = toString().trimmed().toDouble(&ok);  // C locale, no grouping
      if (!ok || !std::isfinite(d)) return std::nullopt;
      return d;
    }
    default:
      return std::nullopt;
  }
}

// Every kind goes through Double, which holds each Long exactly. Text works too: "2.5" gives 2 and
// "3.5" gives 4 when the bounds allow it.
std::optional<qint64> Variant::ToWhole(qint64 lo, qint64 hi) const {
  const std::optional<double> n = ToNumber();
  if (!n) return std::nullopt;
  const std::optional<int64_t> r = modNumeric::RoundHalfEven(*n, lo, hi);
  if (!r) return std::nullopt;
  return static_cast<qint64>(*r);
}

std::optional<float> Variant::ToSingle() const {
  if (kind() == Kind::Single) {
    if (!std::isfinite(toSingle())) return std::nullopt;
    return toSingle();
  }
  const std::optional<double> n = ToNumber();
  if (!n) return std::nullopt;
  // Narrowing can lose digits without failing: Long 16777217 comes out as 16777216.
  const float f = static_cast<float>(*n);
  // A value beyond the Single range is an overflow, not an infinity.
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

static QString NumberText(double d, int shortestFor) {
  // Shortest text that reads back as the same Single or Double.
  if (shortestFor == 4) return QString::number(static_cast<float>(d), 'g', QLocale::FloatingPointShortest);
  return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Unlike ToNumber, this does not reject infinities or NaN; they come out as text such as "inf" and
// "nan".
std::optional<QString> Variant::ToText() const {
  switch (kind()) {
    case Kind::Empty:
      return QString();
    case Kind::Boolean:
      return toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Long:
      return QString::number(toLong());
    case Kind::Single:
      return NumberText(toSingle(), 4);
    case Kind::Double:
      return NumberText(toDouble(), 8);
    case Kind::String:
      return toString();
    default:
      return std::nullopt;
  }
}

// An empty array gives an empty vector, while a value that is no array gives nullopt, so callers
// can tell the two apart. Elements of the Array kind may themselves be arrays or Null.
std::optional<std::vector<Variant>> Variant::Elements() const {
  std::vector<Variant> out;
  switch (kind()) {
    case Kind::LongArray:
      for (qint32 v : toLongArray()) out.emplace_back(v);
      return out;
    case Kind::SingleArray:
      for (float v : toSingleArray()) out.emplace_back(v);
      return out;
    case Kind::Array:
      return std::get<std::vector<Variant>>(m_v);
    default:
      return std::nullopt;
  }
}

// The alternatives are compared before the values, so Long 1 and Double 1.0 differ. A Single or
// Double NaN is not equal even to itself.
bool Variant::operator==(const Variant& other) const { return m_v == other.m_v; }

QString Variant::Describe() const {
  auto list = [](const std::vector<Variant>& items) {
    QStringList parts;
    // Elements that have a text appear without their kind; Null and nested arrays have none and
    // fall back to their own description, as in "Array[5, Null]".
    for (const Variant& v : items) parts << v.ToText().value_or(v.Describe());
    return parts.join(QStringLiteral(", "));
  };
  switch (kind()) {
    case Kind::Empty:
      return QStringLiteral("Empty");
    case Kind::Null:
      return QStringLiteral("Null");
    case Kind::Boolean:
      // Dereferencing relies on ToText returning a value for this kind, as it does for Long,
      // Single and Double below; *Elements() relies on the same for the array kinds.
      return QStringLiteral("Boolean(%1)").arg(*ToText());
    case Kind::Long:
      return QStringLiteral("Long(%1)").arg(*ToText());
    case Kind::Single:
      return QStringLiteral("Single(%1)").arg(*ToText());
    case Kind::Double:
      return QStringLiteral("Double(%1)").arg(*ToText());
    case Kind::String:
      return QStringLiteral("String(\"%1\")").arg(toString());
    case Kind::LongArray:
      return QStringLiteral("Long[%1]").arg(list(*Elements()));
    case Kind::SingleArray:
      return QStringLiteral("Single[%1]").arg(list(*Elements()));
    case Kind::Array:
      return QStringLiteral("Array[%1]").arg(list(*Elements()));
  }
  return QString();
}
