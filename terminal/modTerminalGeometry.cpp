/*
 * Keeps the terminal window's place, size, state, history pane and advanced-options flag in one
 * settings section. Reads and writes both go through the table that Settings builds, so a key's
 * default and bounds are stated once. At start-up the number from InstanceCount is the count that
 * ReadStartGeometry uses to shift the window. The save functions write just their own keys.
 */
#include "terminal/modTerminalGeometry.h"

#include "common/modNumeric.h"

#include <QLocale>
#include <limits>

namespace modTerminalGeometry {

// Every key of the section; the stored side defaults are the window's
// initial size, which only the start-up read knows.
clsSettingsTable Settings(float initialWidth, float initialHeight) {
  // The bounds are those of a float, because the numbers are cast to float after reading and a
  // larger double has no defined result there.
  const SettingsBounds single{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  using R = SettingsRow;
  return clsSettingsTable(Section,
                          {
                              R::Whole(QStringLiteral("AppInstanceCount"), 1, 0, 1 << 20),
                              R::Number(QStringLiteral("WindowLeft"), DefaultPosition, single),
                              R::Number(QStringLiteral("WindowTop"), DefaultPosition, single),
                              R::Number(QStringLiteral("WindowWidth"), initialWidth, single),
                              R::Number(QStringLiteral("WindowHeight"), initialHeight, single),
                              R::Whole(QStringLiteral("WindowState"), StateNormal, StateNormal, StateMaximized),
                              R::Boolean(QStringLiteral("HistoryOpen"), false),
                              R::Number(QStringLiteral("HistoryHeight"), DefaultHistoryHeight, single),
                              R::Boolean(QStringLiteral("ShowAdvanced"), false),
                          });
}

// Nine significant digits bring any finite float back unchanged, and the C locale writes a decimal
// point whatever the user's language.
QString NumberText(float v) { return QLocale::c().toString(double(v), 'g', 9); }

// Returns this window's number and stores the next. With other false it starts over: it returns 0
// and stores 1. Two further calls with other true return 1 and 2, leaving 3 stored.
int InstanceCount(bool other) {
  const QString key = QStringLiteral("AppInstanceCount");
  const clsSettingsTable table = Settings();
  const int count = other ? table.Read().value(key).Int() : 0;
  table.Write({{key, QString::number(count + 1)}});
  return count;
}

// Judges one axis at a time, so a bad left doesn't discard a good top. With edge 0 and extent 1000
// the largest value kept is 1000 less MinimumOnScreen.
float CorrectCoordinate(float v, float edge, float extent, bool valid) {
  // The far edge is the start plus the extent, so monitors left of or above
  // the primary (negative start) count as screen too.
  if (!valid || v < edge || v + MinimumOnScreen > edge + extent) return DefaultPosition;
  return v;
}

StartGeometry ReadStartGeometry(int count, const ScreenRect& s, float w0, float h0) {
  const clsSettingsTable::Values v = Settings(w0, h0).Read();
  const auto number = [&v](const char* key) { return float(v.value(QLatin1String(key)).number); };
  StartGeometry g;
  const float off = float(count) * InstanceOffset;
  // The shift is added before the check, so a window shifted off the screen falls back to
  // DefaultPosition.
  g.Left = CorrectCoordinate(number("WindowLeft") + off, s.X, s.W, s.Valid);
  g.Top = CorrectCoordinate(number("WindowTop") + off, s.Y, s.H, s.Valid);
  // A size out of range gives the initial one.
  g.Width = float(modNumeric::StoredWindowSide(double(number("WindowWidth")), MinimumStoredSize, double(w0)));
  g.Height = float(modNumeric::StoredWindowSide(double(number("WindowHeight")), MinimumStoredSize, double(h0)));
  const int state = v.value(QStringLiteral("WindowState")).Int();
  // A stored minimized state opens as normal, so the window doesn't start out of sight.
  g.WindowState = state == StateMinimized ? StateNormal : state;
  return g;
}

void SaveGeometry(int state, float left, float top, float width, float height) {
  // A minimized window has no useful place or size, so what was saved before stays.
  if (state == StateMinimized) return;
  QHash<QString, QString> texts{{QStringLiteral("WindowLeft"), NumberText(left)},
                                {QStringLiteral("WindowTop"), NumberText(top)},
                                {QStringLiteral("WindowState"), QString::number(state)}};
  // A maximized window's sides are not the size to go back to, so they are left out and the last
  // normal size stays stored.
  if (state != StateMaximized) {
    texts.insert(QStringLiteral("WindowWidth"), NumberText(width));
    texts.insert(QStringLiteral("WindowHeight"), NumberText(height));
  }
  Settings().Write(texts);
}

void SaveHistory(bool open, float height) {
  Settings().Write({{QStringLiteral("HistoryOpen"), clsSettingsReader::BooleanText(open)},
                    {QStringLiteral("HistoryHeight"), NumberText(height)}});
}

History ReadHistory() {
  const clsSettingsTable::Values v = Settings().Read();
  return {v.value(QStringLiteral("HistoryOpen")).Boolean(), float(v.value(QStringLiteral("HistoryHeight")).number)};
}

bool ReadShowAdvanced() { return Settings().Read().value(QStringLiteral("ShowAdvanced")).Boolean(); }

void SaveShowAdvanced(bool show) {
  Settings().Write({{QStringLiteral("ShowAdvanced"), clsSettingsReader::BooleanText(show)}});
}

}  // namespace modTerminalGeometry
