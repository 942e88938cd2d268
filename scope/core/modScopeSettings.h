#pragma once
// The scope window's stored settings: keys, defaults, the conversions of
// the load and the order of the unload. Values are texts in the settings
// store; numbers are written and read in the C locale.
#include "common/clsSettingsTable.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace modScopeSettings {

inline constexpr double DefaultFormHeight = 10935;
inline constexpr double DefaultFormWidth = 15270;
inline constexpr int32_t DefaultZoom = 11;
inline constexpr int32_t ZoomSteps = 23;
// A stored size not above this is stored as this.
inline constexpr double MinStoredSize = 4000;

inline const QString DefaultSection = QStringLiteral("Scope");
// Where a test or an unusual network points the scope's HTTP requests;
// never written by the window.
inline constexpr const char* HttpPortKey = "HttpPort";

// The defaults of the channel keys of graph 0, 1 and 2.
QString DefaultRainbowY(int graph);
QString DefaultRedY(int graph);
// "RainbowY_0" .. "RedY_2".
inline QString RainbowKey(int graph) { return QStringLiteral("RainbowY_") + QString::number(graph); }
inline QString RedKey(int graph) { return QStringLiteral("RedY_") + QString::number(graph); }

// What a failed conversion throws; the load logs its text.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The window's keys with their defaults. A stored number that does not
// read, or lies outside a 32-bit whole number where one is asked for,
// fails the load step that applies it (its control keeps what it had).
clsSettingsTable Settings(const QString& section);
// The key's value from a read of that table; ConversionError when its
// stored text did not read.
const SettingsValue& Value(const clsSettingsTable::Values& values, const QString& key);

// A text box's text that must be numeric: the text, or fallback when it is
// not a number.
QString NumericOr(const QString& text, const QString& fallback);
bool IsNumeric(const QString& text);

// A stored "Zoom" outside the table loads as the default.
inline int32_t ValidZoom(int32_t z) { return (z >= 0 && z < ZoomSteps) ? z : DefaultZoom; }

// The size stored for a window height or width in twips: "4000" when it is
// not above 4000, else the whole number of twips.
QString StoredSize(double twips);

using KeyValues = QVector<std::pair<QString, QString>>;
// Writes the pairs of the table's keys in the table's order.
void Store(const QString& section, const KeyValues& pairs);

}  // namespace modScopeSettings
