#pragma once
// Typed reads of one section of the settings store, with one rule for what
// a stored text means:
// - a number is an optionally signed decimal with "." as the point and an
//   optional exponent, blanks around it allowed, finite;
// - a whole number is such a number rounded halves to even;
// - a Boolean is "True" or "False" in any case, or a number (0 is False,
//   any other True: "1" and "-1" are both True);
// - a colour is a whole number from 0 to 0xFFFFFF (0x00BBGGRR);
// - a range is an origin and an end that are both numbers, the end above
//   the origin.
// An absent key, an empty text, a text that does not read as its type or a
// value outside the caller's range gives the caller's default.
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

// The bounds a value must lie within (both included).
struct SettingsBounds {
  double lo = -std::numeric_limits<double>::max();
  double hi = std::numeric_limits<double>::max();
};

class clsSettingsReader {
 public:
  using Bounds = SettingsBounds;

  explicit clsSettingsReader(QString section) : m_section(std::move(section)) {}
  const QString& Section() const { return m_section; }

  // The stored text, or `def` when the key is absent.
  QString Text(const QString& key, const QString& def = QString()) const;
  double Number(const QString& key, double def, Bounds b = {}) const;
  std::optional<double> StoredNumber(const QString& key, Bounds b = {}) const;
  int64_t Whole(const QString& key, int64_t def, int64_t lo, int64_t hi) const;
  std::optional<int64_t> StoredWhole(const QString& key, int64_t lo, int64_t hi) const;
  bool Boolean(const QString& key, bool def) const;
  std::optional<bool> StoredBoolean(const QString& key) const;
  uint32_t Colour(const QString& key, uint32_t def) const;
  std::optional<uint32_t> StoredColour(const QString& key) const;
  // Both ends kept only as a pair whose end lies above its origin.
  std::pair<double, double> Range(const QString& originKey, const QString& endKey, double defOrigin, double defEnd,
                                  Bounds b = {}) const;
  // A stored window side in twips: from `minimumTwips` up to a few screens.
  double WindowSide(const QString& key, double minimumTwips, double defaultTwips) const;

  // The rules on a text alone.
  static std::optional<double> ToNumber(const QString& text, Bounds b = {});
  static std::optional<int64_t> ToWhole(const QString& text, int64_t lo, int64_t hi);
  static std::optional<bool> ToBoolean(const QString& text);
  static std::optional<uint32_t> ToColour(const QString& text);
  // The range of two read ends (nothing where a text did not read).
  static std::pair<double, double> ToRange(std::optional<double> origin, std::optional<double> end, double defOrigin,
                                           double defEnd);
  // What a Boolean is written as.
  static QString BooleanText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

 private:
  QString m_section;
};
