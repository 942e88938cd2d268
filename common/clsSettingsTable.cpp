/*
 * Turns rows of key, type, bounds and default into one read loop and one write loop over a
 * settings section. The typed factories keep the default both as a number and as text, so that
 * Read can hand back a matching pair when a stored text fails. Reading goes through
 * clsSettingsReader and AsType; writing goes through a Put callback, by default one that saves
 * with modSettings.
 */
#include "common/clsSettingsTable.h"

#include "common/modSettings.h"

#include <QStringList>
#include <utility>

SettingsRow SettingsRow::Text(QString key, QString def) {
  SettingsRow r;
  r.key = std::move(key);
  r.defText = std::move(def);
  return r;
}

SettingsRow SettingsRow::Number(QString key, double def, SettingsBounds bounds) {
  SettingsRow r;
  r.key = std::move(key);
  r.kind = Kind::Number;
  r.bounds = bounds;
  r.def = def;
  // Needs kind set first, as TextOf chooses by it. The text keeps 9 significant digits:
  // 1234567.8912 becomes "1234567.89" while def holds the full number.
  r.defText = clsSettingsTable::TextOf(r, def);
  return r;
}

SettingsRow SettingsRow::Whole(QString key, int64_t def, int64_t lo, int64_t hi) {
  SettingsRow r;
  r.key = std::move(key);
  r.kind = Kind::Whole;
  // Held as doubles, exact for whole numbers up to 2^53 in magnitude; AsType casts them back.
  r.bounds = {double(lo), double(hi)};
  r.def = double(def);
  r.defText = QString::number(def);
  return r;
}

SettingsRow SettingsRow::Boolean(QString key, bool def) {
  SettingsRow r;
  r.key = std::move(key);
  r.kind = Kind::Boolean;
  r.def = def ? 1 : 0;
  r.defText = clsSettingsReader::BooleanText(def);
  return r;
}

SettingsRow SettingsRow::KeepingOnFault() const {
  SettingsRow r = *this;
  r.keepOnFault = true;
  return r;
}

clsSettingsTable::clsSettingsTable(QString section, std::vector<SettingsRow> rows)
    : m_section(std::move(section)), m_rows(std::move(rows)) {}

const SettingsRow* clsSettingsTable::Row(const QString& key) const {
  for (const SettingsRow& r : m_rows)
    if (r.key == key) return &r;
  return nullptr;
}

namespace {
using Kind = SettingsRow::Kind;

// The stored text as the row's type, nothing when it does not read.
std::optional<double> AsType(const SettingsRow& row, const QString& text) {
  switch (row.kind) {
    case Kind::Number:
      return clsSettingsReader::ToNumber(text, row.bounds);
    case Kind::Whole: {
      const auto v = clsSettingsReader::ToWhole(text, int64_t(row.bounds.lo), int64_t(row.bounds.hi));
      if (!v) return std::nullopt;
      return double(*v);
    }
    case Kind::Boolean: {
      const auto v = clsSettingsReader::ToBoolean(text);
      if (!v) return std::nullopt;
      return *v ? 1.0 : 0.0;
    }
    case Kind::Text:
      break;
  }
  // A text row accepts any text: an engaged 0.0 means it read, where nullopt would mean a fault.
  return 0.0;
}
}  // namespace

std::optional<SettingsValue> clsSettingsTable::Read(const clsSettingsReader& reader, const SettingsRow& row) {
  // An absent key supplies the default's text, which is then parsed like a stored one; a row kept
  // on a fault therefore needs a default within its own bounds to read as anything here.
  const QString text = reader.Text(row.key, row.defText);
  if (const auto v = AsType(row, text)) return SettingsValue{*v, text};
  if (row.keepOnFault) return std::nullopt;
  return SettingsValue{row.def, row.defText};
}

clsSettingsTable::Values clsSettingsTable::Read() const {
  const clsSettingsReader reader(m_section);
  Values out;
  for (const SettingsRow& r : m_rows)
    if (const auto v = Read(reader, r)) out.insert(r.key, *v);
  return out;
}

void clsSettingsTable::Write(const QHash<QString, QString>& texts) const {
  Write(texts, [this](const QString& key, const QString& text) { modSettings::SaveSetting(m_section, key, text); });
}

void clsSettingsTable::Write(const QHash<QString, QString>& texts, const Put& put) const {
  // Starts with every given key and strikes out the declared ones: rows B, A with texts for A, C,
  // B write B, A, then C. The sort is needed because a QHash has no stable order.
  QStringList others = texts.keys();
  for (const SettingsRow& r : m_rows) {
    const auto it = texts.constFind(r.key);
    if (it == texts.constEnd()) continue;
    put(r.key, *it);
    others.removeOne(r.key);
  }
  // A key the table does not declare is still written, never lost.
  others.sort();
  for (const QString& key : others) put(key, texts.value(key));
}

QString clsSettingsTable::TextOf(const SettingsRow& row, double value) {
  switch (row.kind) {
    case Kind::Whole:
      // The cast drops a fraction toward zero: 2.9 gives "2".
      return QString::number(qint64(value));
    case Kind::Boolean:
      return clsSettingsReader::BooleanText(value != 0.0);
    case Kind::Number:
      return QString::number(value, 'g', 9);
    case Kind::Text:
      break;
  }
  return QString();
}
