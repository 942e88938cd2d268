#include "vexastation/modVexaStationSettings.h"

#include "common/clsSettingsReader.h"
#include "common/modNumeric.h"
#include "common/modSettings.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace modVexaStationSettings {
namespace {

std::optional<double> StoredNumber(const QString& key) { return clsSettingsReader(Section).StoredNumber(key); }

void Save(const QString& key, const QString& value) { modSettings::SaveSetting(Section, key, value); }

QString StickyKey(const char* side, int i) { return QStringLiteral("StickyWindow") + QLatin1String(side) + QString::number(i); }

}  // namespace

const std::array<ChildKeys, ChildCount>& ChildPositionKeys() {
  static const auto keys = std::to_array<ChildKeys>({
      {QStringLiteral("PyranceLeft"), QStringLiteral("PyranceTop"), 2100},
      {QStringLiteral("StripChartLeft"), QStringLiteral("StripChartTop"), 600},
      {QStringLiteral("ScatterPlotLeft"), QStringLiteral("ScatterPlotTop"), 900},
      {QStringLiteral("PulseEdgePlotLeft"), QStringLiteral("PulseEdgePlotTop"), 1200},
      {QStringLiteral("SmithChartLeft"), QStringLiteral("SmithChartTop"), 1500},
      {QStringLiteral("ScopeLeft"), QStringLiteral("ScopeTop"), 1800},
      {QStringLiteral("DataLoggingLeft"), QStringLiteral("DataLoggingTop"), 300},
  });
  static_assert(std::tuple_size_v<std::remove_const_t<decltype(keys)>> == ChildCount, "one pair of keys per child");
  return keys;
}

QString NumberText(double v) { return QLocale::c().toString(v, 'g', 12); }
QString BooleanText(bool b) { return clsSettingsReader::BooleanText(b); }

double ReadNumber(const QString& key, double def) { return StoredNumber(key).value_or(def); }

int ReadWholeNumber(const QString& key, int def, int lo, int hi) {
  return int(clsSettingsReader(Section).Whole(key, def, lo, hi));
}

bool ReadBoolean(const QString& key, bool def) { return clsSettingsReader(Section).Boolean(key, def); }

Point RestoreWindowPosition(const QString& leftKey, const QString& topKey, double defLeft, double defTop,
                            const Screen& s) {
  Point p{ReadNumber(leftKey, defLeft), ReadNumber(topKey, defTop)};
  // The far edges are the start plus the extent: a screen left of or above
  // the primary has a negative start and still counts.
  if (p.Left < s.Left || p.Left + MinimumOnScreen > s.Left + s.Width) p.Left = defLeft;
  if (p.Top < s.Top || p.Top + MinimumOnScreen > s.Top + s.Height) p.Top = defTop;
  return p;
}

Loaded Read() {
  Loaded l;
  const clsSettingsReader r(Section);
  l.Width = r.WindowSide(QStringLiteral("FormWidth"), MinimumStoredSize, DefaultWidth);
  l.Height = r.WindowSide(QStringLiteral("FormHeight"), MinimumStoredSize, DefaultHeight);
  l.WindowState = ReadWholeNumber(QStringLiteral("WindowState"), StateNormal, StateNormal, StateMaximized);
  if (l.WindowState == StateMinimized) l.WindowState = StateNormal;
  l.LastTab = ReadWholeNumber(QStringLiteral("LastTab"), 1, 0, 3);
  l.ControlVisible = ReadBoolean(QStringLiteral("ControlVisible"), true);
  l.AutoInterfaceEnable = ReadWholeNumber(QStringLiteral("AutoInterfaceEnable"), 1, 0, 2);
  for (int i = 0; i < ChildCount; ++i) {
    l.StickLeft.at(i) = ReadBoolean(StickyKey("Left", i), false);
    l.StickRight.at(i) = ReadBoolean(StickyKey("Right", i), false);
  }
  return l;
}

void WriteGeometry(const Unloading& u) {
  if (u.WindowState == StateMinimized) return;
  Save(QStringLiteral("FormLeft"), NumberText(u.Left));
  Save(QStringLiteral("FormTop"), NumberText(u.Top));
  if (u.WindowState != StateMaximized) {
    if (u.Width > MinimumStoredSize) Save(QStringLiteral("FormWidth"), NumberText(u.Width));
    if (u.Height > MinimumStoredSize) Save(QStringLiteral("FormHeight"), NumberText(u.Height));
  }
  Save(QStringLiteral("WindowState"), QString::number(u.WindowState));
}

void WriteViewState(const Unloading& u) {
  Save(QStringLiteral("ControlVisible"), BooleanText(u.ControlVisible));
  Save(QStringLiteral("AutoInterfaceEnable"), QString::number(u.AutoInterfaceEnable));
  Save(QStringLiteral("LastTab"), QString::number(u.LastTab));
}

void WriteChildPositions(const Unloading& u) {
  const auto& keys = ChildPositionKeys();
  for (int i = 0; i < ChildCount; ++i) {
    Save(keys.at(i).Left, NumberText(u.Children.at(i).Left));
    Save(keys.at(i).Top, NumberText(u.Children.at(i).Top));
  }
}

void WriteStickyKeys(const Unloading& u) {
  for (int i = 0; i < ChildCount; ++i) {
    Save(StickyKey("Left", i), BooleanText(u.StickLeft.at(i)));
    Save(StickyKey("Right", i), BooleanText(u.StickRight.at(i)));
  }
}

}  // namespace modVexaStationSettings
