#pragma once
// A unit value whose type is known only from the command table. The get
// conversions produce Empty (a reserved entry), Null (a failed conversion),
// Boolean, Long, Single, String and arrays of Long or Single; callers may
// hand the put conversions any of these, a Double, or an array of values.
//
// The To...() conversions follow one set of rules for every caller: whole
// numbers round halves to even, text reads as a number in the C locale,
// True counts as 1, Empty as 0 (or "" or False), Null and arrays convert
// to nothing but an array.
#include <QList>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

class Variant {
 public:
  enum class Kind { Empty, Null, Boolean, Long, Single, Double, String, LongArray, SingleArray, Array };

  Variant() = default;
  Variant(bool b) : m_v(b) {}
  Variant(qint32 l) : m_v(l) {}
  Variant(float s) : m_v(s) {}
  Variant(double d) : m_v(d) {}
  Variant(const QString& s) : m_v(s) {}
  Variant(const char* s) : m_v(QString::fromLatin1(s)) {}
  Variant(const QList<qint32>& a) : m_v(a) {}
  Variant(const QList<float>& a) : m_v(a) {}
  Variant(const std::vector<Variant>& a) : m_v(a) {}
  static Variant MakeNull();

  Kind kind() const { return static_cast<Kind>(m_v.index()); }
  bool IsEmpty() const { return kind() == Kind::Empty; }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsArray() const;

  // The stored value when it has that kind, else a default.
  bool toBool() const;
  qint32 toLong() const;
  float toSingle() const;
  double toDouble() const;
  QString toString() const;
  QList<qint32> toLongArray() const;
  QList<float> toSingleArray() const;

  // Conversions by the rules above; nothing when the value does not convert.
  std::optional<bool> ToBoolean() const;
  std::optional<double> ToNumber() const;
  // Rounded halves to even; nothing outside [lo, hi].
  std::optional<qint64> ToWhole(qint64 lo, qint64 hi) const;
  std::optional<float> ToSingle() const;
  std::optional<QString> ToText() const;
  // The elements of an array kind, each as a Variant.
  std::optional<std::vector<Variant>> Elements() const;

  // Same kind and same value (arrays element by element).
  bool operator==(const Variant& other) const;
  bool operator!=(const Variant& other) const { return !(*this == other); }
  // "Long(5)", "Single[1, 2]" and the like, for logs and test output.
  QString Describe() const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const { return true; }
  };
  std::variant<std::monostate, NullTag, bool, qint32, float, double, QString, QList<qint32>, QList<float>,
               std::vector<Variant>>
      m_v;
};
