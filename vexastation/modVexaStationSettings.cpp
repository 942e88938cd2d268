/*
 * Turns the station's stored texts into checked start values and its closing state back into
 * texts. Settings builds the table of keys that Read and the four Write functions go through, so a
 * key's name has to match between its row there, its reader and its writer. Window positions take
 * another path: RestoreWindowPosition reads one pair of keys through ReadNumber and checks it
 * against the screen, which is why Loaded holds no positions.
 */
#include "vexastation/modVexaStationSettings.h"

#include "common/clsSettingsReader.h"
#include "common/modNumeric.h"

#include <QLocale>

namespace modVexaStationSettings {
namespace {

// The child index is part of the stored name, as in StickyWindowLeft2 for the scatter plot.
// Renumbering modVexaChildren::Index would hand stored flags to other children.
QString StickyKey(const char* side, int i) { return QStringLiteral("StickyWindow") + QLatin1String(side) + QString::number(i); }

}  // namespace

clsSettingsTable Settings() {
  using R = SettingsRow;
  std::vector<SettingsRow> rows{
      R::Number(QStringLiteral("FormLeft"), 0),
      R::Number(QStringLiteral("FormTop"), 0),
      R::Number(QStringLiteral("FormWidth"), DefaultWidth),
      R::Number(QStringLiteral("FormHeight"), DefaultHeight),
      R::Whole(QStringLiteral("WindowState"), StateNormal, StateNormal, StateMaximized),
      R::Boolean(QStringLiteral("ControlVisible"), true),
      R::Whole(QStringLiteral("AutoInterfaceEnable"), 1, 0, 2),
      R::Whole(QStringLiteral("LastTab"), 1, 0, 3),
  };
  for (const ChildKeys& k : ChildPositionKeys()) {
    rows.push_back(R::Number(k.Left, k.Default));
    rows.push_back(R::Number(k.Top, k.Default));
  }
  for (int i = 0; i < ChildCount; ++i) {
    rows.push_back(R::Boolean(StickyKey("Left", i), false));
    rows.push_back(R::Boolean(StickyKey("Right", i), false));
  }
  return clsSettingsTable(Section, std::move(rows));
}

// WriteChildPositions pairs these rows with Unloading::Children by index, so their order must
// follow modVexaChildren::Index. The assertion below catches a missing row but not two swapped
// ones. The array is built on the first call and the reference stays valid afterwards.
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

// The C locale keeps the decimal point a "." whatever the user's language, and 'g' drops trailing
// zeros, so 9750.0 is stored as 9750.
QString NumberText(double v) { return QLocale::c().toString(v, 'g', 12); }
QString BooleanText(bool b) { return clsSettingsReader::BooleanText(b); }

double ReadNumber(const QString& key, double def) {
  // The row is made on the spot from the caller's default, so the default listed in Settings plays
  // no part here.
  return clsSettingsTable::Read(clsSettingsReader(Section), SettingsRow::Number(key, def))->number;
}

Point RestoreWindowPosition(const QString& leftKey, const QString& topKey, double defLeft, double defTop,
                            const Screen& s) {
  // With a screen from -15000 and 30000 wide the far edge is 15000: a left of 13800 stays, since
  // 13800 + 1200 just reaches it, and 13801 takes the default. The default itself is not checked
  // against the screen.
  Point p{ReadNumber(leftKey, defLeft), ReadNumber(topKey, defTop)};
  // The far edges are the start plus the extent: a screen left of or above
  // the primary has a negative start and still counts.
  if (p.Left < s.Left || p.Left + MinimumOnScreen > s.Left + s.Width) p.Left = defLeft;
  if (p.Top < s.Top || p.Top + MinimumOnScreen > s.Top + s.Height) p.Top = defTop;
  return p;
}

Loaded Read() {
  const clsSettingsTable::Values v = Settings().Read();
  const auto number = [&v](const QString& key) { return v.value(key).number; };
  Loaded l;
  l.Width = modNumeric::StoredWindowSide(number(QStringLiteral("FormWidth")), MinimumStoredSize, DefaultWidth);
  l.Height = modNumeric::StoredWindowSide(number(QStringLiteral("FormHeight")), MinimumStoredSize, DefaultHeight);
  l.WindowState = int(number(QStringLiteral("WindowState")));
  // The table's range of 0 to 2 lets a stored 1 through, so it has to be caught here.
  if (l.WindowState == StateMinimized) l.WindowState = StateNormal;
  l.LastTab = int(number(QStringLiteral("LastTab")));
  l.ControlVisible = v.value(QStringLiteral("ControlVisible")).Boolean();
  l.AutoInterfaceEnable = int(number(QStringLiteral("AutoInterfaceEnable")));
  for (int i = 0; i < ChildCount; ++i) {
    l.StickLeft.at(i) = v.value(StickyKey("Left", i)).Boolean();
    l.StickRight.at(i) = v.value(StickyKey("Right", i)).Boolean();
  }
  return l;
}

void WriteGeometry(const Unloading& u) {
  if (u.WindowState == StateMinimized) return;
  QHash<QString, QString> texts{{QStringLiteral("FormLeft"), NumberText(u.Left)},
                                {QStringLiteral("FormTop"), NumberText(u.Top)},
                                {QStringLiteral("WindowState"), QString::number(u.WindowState)}};
  if (u.WindowState != StateMaximized) {
    // Width and height are judged separately, so one can be stored while the other keeps its
    // earlier value; exactly 3000 is not written.
    if (u.Width > MinimumStoredSize) texts.insert(QStringLiteral("FormWidth"), NumberText(u.Width));
    if (u.Height > MinimumStoredSize) texts.insert(QStringLiteral("FormHeight"), NumberText(u.Height));
  }
  Settings().Write(texts);
}

void WriteViewState(const Unloading& u) {
  Settings().Write({{QStringLiteral("ControlVisible"), BooleanText(u.ControlVisible)},
                    {QStringLiteral("AutoInterfaceEnable"), QString::number(u.AutoInterfaceEnable)},
                    {QStringLiteral("LastTab"), QString::number(u.LastTab)}});
}

void WriteChildPositions(const Unloading& u) {
  const auto& keys = ChildPositionKeys();
  QHash<QString, QString> texts;
  for (int i = 0; i < ChildCount; ++i) {
    texts.insert(keys.at(i).Left, NumberText(u.Children.at(i).Left));
    texts.insert(keys.at(i).Top, NumberText(u.Children.at(i).Top));
  }
  Settings().Write(texts);
}

void WriteStickyKeys(const Unloading& u) {
  QHash<QString, QString> texts;
  // False is written as well as True, so that a child released in this session does not come back
  // stuck from an older entry.
  for (int i = 0; i < ChildCount; ++i) {
    texts.insert(StickyKey("Left", i), BooleanText(u.StickLeft.at(i)));
    texts.insert(StickyKey("Right", i), BooleanText(u.StickRight.at(i)));
  }
  Settings().Write(texts);
}

}  // namespace modVexaStationSettings
