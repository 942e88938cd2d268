#include "scope/core/modScopeSettings.h"

#include "common/clsSettingsReader.h"
#include "common/modNumeric.h"
#include "common/modSettings.h"

#include <cmath>

namespace modScopeSettings {

QString DefaultRainbowY(int graph) {
  switch (graph) {
    case 0: return QStringLiteral("Delivered Power");
    case 1: return QStringLiteral("Reverse Power");
    default: return QStringLiteral("Frequency");
  }
}

QString DefaultRedY(int graph) {
  return graph == 0 ? QStringLiteral("Forward Power") : QStringLiteral("Choose Y-axis");
}

QString ReadText(const QString& section, const QString& key, const QString& defaultValue) {
  return clsSettingsReader(section).Text(key, defaultValue);
}

bool IsNumeric(const QString& text) { return clsSettingsReader::ToNumber(text).has_value(); }

// A stored text that does not read as its type fails the load step that
// reads it (its control keeps what it had).
double ReadNumber(const QString& section, const QString& key, double defaultValue) {
  const auto v = clsSettingsReader::ToNumber(ReadText(section, key, QString::number(defaultValue, 'g', 17)));
  if (!v) throw ConversionError("Type mismatch: \"" + key.toStdString() + "\"");
  return *v;
}

int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) {
  const double v = ReadNumber(section, key, defaultValue);
  const auto r = modNumeric::RoundHalfEven(v, INT32_MIN, INT32_MAX);
  if (!r) throw ConversionError("Overflow: \"" + key.toStdString() + "\"");
  return int32_t(*r);
}

bool ReadBool(const QString& section, const QString& key, bool defaultValue) {
  const auto v = clsSettingsReader::ToBoolean(ReadText(section, key, clsSettingsReader::BooleanText(defaultValue)));
  if (!v) throw ConversionError("Type mismatch: \"" + key.toStdString() + "\"");
  return *v;
}

QString NumericOr(const QString& text, const QString& fallback) { return IsNumeric(text) ? text : fallback; }

QString StoredSize(double twips) {
  if (!(twips > MinStoredSize)) return QStringLiteral("4000");
  return QString::number(std::llround(twips));
}

void Store(const QString& section, const KeyValues& pairs) {
  for (const auto& kv : pairs) modSettings::SaveSetting(section, kv.first, kv.second);
}

}  // namespace modScopeSettings
