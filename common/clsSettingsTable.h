#pragma once
// A window's stored settings declared as rows, each a key with its type,
// its bounds and its default, read and written in one loop through the
// shared reader, so that every window takes a stored text the same way.
#include "common/clsSettingsReader.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct SettingsRow {
  enum class Kind { Text, Number, Whole, Boolean };
  QString key;
  Kind kind = Kind::Text;
  SettingsBounds bounds;
  double def = 0;   // the default of a number, whole number or Boolean (0 or 1)
  QString defText;  // the default as its text
  // A stored text that does not read leaves the window's value as it was
  // (the row reads as nothing) instead of giving the default.
  bool keepOnFault = false;

  static SettingsRow Text(QString key, QString def);
  static SettingsRow Number(QString key, double def, SettingsBounds bounds = {});
  static SettingsRow Whole(QString key, int64_t def, int64_t lo, int64_t hi);
  static SettingsRow Boolean(QString key, bool def);
  SettingsRow KeepingOnFault() const;
};

// What a row reads as: the number (a Boolean as 1 or 0) and the text,
// which is the stored text where it reads as the row's type and lies
// within its bounds, else the default's text.
struct SettingsValue {
  double number = 0;
  QString text;
  bool Boolean() const { return number != 0.0; }
  int Int() const { return int(number); }
};

class clsSettingsTable {
 public:
  using Values = QHash<QString, SettingsValue>;

  clsSettingsTable(QString section, std::vector<SettingsRow> rows);
  const QString& Section() const { return m_section; }
  const std::vector<SettingsRow>& Rows() const { return m_rows; }
  const SettingsRow* Row(const QString& key) const;

  // Every row through the reader; a row kept on a fault whose text does
  // not read is left out.
  Values Read() const;
  // One row: an absent key gives the default; a text that does not read as
  // the row's type or lies outside its bounds gives the default too, or
  // nothing for a row kept on a fault.
  static std::optional<SettingsValue> Read(const clsSettingsReader& reader, const SettingsRow& row);

  // Writes the given texts of the table's keys in row order, then any
  // other given keys by name; keys without a text keep what is stored.
  void Write(const QHash<QString, QString>& texts) const;
  // The same through the caller's own write of one key.
  using Put = std::function<void(const QString& key, const QString& text)>;
  void Write(const QHash<QString, QString>& texts, const Put& put) const;
  // The text a row's value is written as: a whole number in digits, a
  // Boolean as "True" or "False", a number in up to 9 significant digits.
  static QString TextOf(const SettingsRow& row, double value);

 private:
  QString m_section;
  std::vector<SettingsRow> m_rows;
};
