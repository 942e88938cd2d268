/*
 * Describes the stored settings as one table of rows, each with a key and a default. Settings
 * builds that table anew on each call, and Store writes through it, so reading and writing share
 * one list of keys. Value looks a key up in what was read and throws when it has no entry. The
 * other functions supply defaults or check and shape single texts.
 */
#include "scope/core/modScopeSettings.h"

#include "common/clsSettingsReader.h"
#include "scope/core/clsScopeAcquisition.h"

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

clsSettingsTable Settings(const QString& section) {
  using R = SettingsRow;
  const auto number = [](const char* key, double def) { return R::Number(QLatin1String(key), def).KeepingOnFault(); };
  const auto whole = [](const char* key, int32_t def) {
    return R::Whole(QLatin1String(key), def, INT32_MIN, INT32_MAX).KeepingOnFault();
  };
  const auto text = [](const char* key, const char* def) { return R::Text(QLatin1String(key), QLatin1String(def)); };
  // In the order the unload stores them.
  std::vector<SettingsRow> rows{
      R::Boolean(QStringLiteral("OptionsVisible"), true).KeepingOnFault(),
      text("PointSize", "4"),
      whole("BackgroundColor", 0),
      whole("Zoom", DefaultZoom),
      whole("NumberOfGraphs", 1),
      text("TriggerSource", "Want RF On"),
      text("TriggerBoolean", "True"),
      text("TriggerCompare", ">"),
      text("TriggerValue", "0"),
      text("SamplesPerSecond", "1000000"),
      whole("UseMaxSamplesPerSecond", 1),
      text("NumberOfPoints", "10000"),
      whole("XCursorsVisible", 0),
      whole("YCursorsVisible", 0),
      whole("DrawLines", 1),
  };
  // Keys go in graph by graph: RainbowY_0, RedY_0, RainbowY_1 and so on.
  for (int g = 0; g < 3; ++g) {
    rows.push_back(R::Text(RainbowKey(g), DefaultRainbowY(g)));
    rows.push_back(R::Text(RedKey(g), DefaultRedY(g)));
  }
  rows.push_back(number("FormHeight", DefaultFormHeight));
  rows.push_back(number("FormWidth", DefaultFormWidth));
  rows.push_back(R::Whole(QLatin1String(HttpPortKey), clsScopeAcquisition::DefaultHttpPort, 1, 65535).KeepingOnFault());
  return clsSettingsTable(section, std::move(rows));
}

const SettingsValue& Value(const clsSettingsTable::Values& values, const QString& key) {
  // The result refers into values, so it must not outlive that container.
  const auto it = values.constFind(key);
  if (it == values.constEnd()) throw ConversionError("Type mismatch: \"" + key.toStdString() + "\"");
  return *it;
}

bool IsNumeric(const QString& text) { return clsSettingsReader::ToNumber(text).has_value(); }

QString NumericOr(const QString& text, const QString& fallback) { return IsNumeric(text) ? text : fallback; }

QString StoredSize(double twips) {
  // Written as a negation so that NaN, which fails every comparison, also gives "4000" and never
  // reaches llround. 4000.6 passes and gives "4001".
  if (!(twips > MinStoredSize)) return QStringLiteral("4000");
  return QString::number(std::llround(twips));
}

void Store(const QString& section, const KeyValues& pairs) {
  QHash<QString, QString> texts;
  // A key given twice keeps its last text. The hash drops the order of the pairs, so the stored
  // order can come only from the table's rows.
  for (const auto& kv : pairs) texts.insert(kv.first, kv.second);
  Settings(section).Write(texts);
}

}  // namespace modScopeSettings
