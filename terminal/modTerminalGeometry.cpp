#include "terminal/modTerminalGeometry.h"

#include "common/modNumeric.h"
#include "common/modSettings.h"

#include <QLocale>
#include <cmath>

namespace modTerminalGeometry {

std::optional<float> ReadNumber(const QString& key, const QString& def) {
  bool ok = false;
  const double v = QLocale::c().toDouble(modSettings::GetSetting(Section, key, def).trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return static_cast<float>(v);
}

QString NumberText(float v) { return QLocale::c().toString(double(v), 'g', 9); }

int InstanceCount(bool other) {
  const QString key = QStringLiteral("AppInstanceCount");
  int count = 0;
  if (other) {
    bool ok = false;
    const double v = QLocale::c().toDouble(modSettings::GetSetting(Section, key, QStringLiteral("1")).trimmed(), &ok);
    if (ok) {
      if (const auto r = modNumeric::RoundHalfEven(v, 0, 1 << 20)) count = int(*r);
    }
  }
  modSettings::SaveSetting(Section, key, QString::number(count + 1));
  return count;
}

float CorrectCoordinate(float v, float edge, float extent, bool valid) {
  // The far edge is the start plus the extent, so monitors left of or above
  // the primary (negative start) count as screen too.
  if (!valid || v < edge || v + MinimumOnScreen > edge + extent) return DefaultPosition;
  return v;
}

StartGeometry ReadStartGeometry(int count, const ScreenRect& s, float w0, float h0) {
  StartGeometry g;
  const float off = float(count) * InstanceOffset;
  const auto left = ReadNumber(QStringLiteral("WindowLeft"), NumberText(DefaultPosition));
  const auto top = ReadNumber(QStringLiteral("WindowTop"), NumberText(DefaultPosition));
  g.Left = CorrectCoordinate(left ? *left + off : 0.0f, s.X, s.W, s.Valid);
  g.Top = CorrectCoordinate(top ? *top + off : 0.0f, s.Y, s.H, s.Valid);
  // A size out of range gives the initial one; only one that is not a
  // number leaves the window where it is.
  const auto side = [](std::optional<float> v, float initial) -> std::optional<float> {
    if (!v) return std::nullopt;
    return float(modNumeric::StoredWindowSide(double(*v), MinimumStoredSize, double(initial)));
  };
  g.Width = side(ReadNumber(QStringLiteral("WindowWidth"), NumberText(w0)), w0);
  g.Height = side(ReadNumber(QStringLiteral("WindowHeight"), NumberText(h0)), h0);
  bool ok = false;
  const double st = QLocale::c().toDouble(
      modSettings::GetSetting(Section, QStringLiteral("WindowState"), QStringLiteral("0")).trimmed(), &ok);
  if (ok && (st == double(StateNormal) || st == double(StateMaximized))) g.WindowState = int(st);
  return g;
}

void SaveGeometry(int state, float left, float top, float width, float height) {
  if (state == StateMinimized) return;
  modSettings::SaveSetting(Section, QStringLiteral("WindowLeft"), NumberText(left));
  modSettings::SaveSetting(Section, QStringLiteral("WindowTop"), NumberText(top));
  if (state != StateMaximized) {
    modSettings::SaveSetting(Section, QStringLiteral("WindowWidth"), NumberText(width));
    modSettings::SaveSetting(Section, QStringLiteral("WindowHeight"), NumberText(height));
  }
  modSettings::SaveSetting(Section, QStringLiteral("WindowState"), QString::number(state));
}

void SaveHistory(bool open, float height) {
  modSettings::SaveSetting(Section, QStringLiteral("HistoryOpen"), open ? QStringLiteral("True") : QStringLiteral("False"));
  modSettings::SaveSetting(Section, QStringLiteral("HistoryHeight"), NumberText(height));
}

}  // namespace modTerminalGeometry
