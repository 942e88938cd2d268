#include "pulsesmith/clsSmithChartSettings.h"

#include "common/modNumeric.h"
#include "common/modSettings.h"
#include "pulsesmith/modSmithLayout.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

std::optional<double> Number(const QString& s) {
  bool ok = false;
  const double v = QLocale::c().toDouble(s.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Whole numbers as the store's readers always took them: rounded, halves
// to even, and within the item's range.
std::optional<qint64> Whole(const QString& s, qint64 lo, qint64 hi) {
  const auto v = Number(s);
  if (!v) return std::nullopt;
  const auto r = modNumeric::RoundHalfEven(*v, lo, hi);
  if (!r) return std::nullopt;
  return qint64(*r);
}

std::optional<bool> Flag(const QString& s) {
  const QString t = s.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (const auto v = Number(t)) return *v != 0.0;
  return std::nullopt;
}

QString FlagText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

QString SmithChartSettings::Key(const char* word, int channel) {
  return QString::fromLatin1(word) + QString::number(channel);
}

void SmithChartSettings::Load(const QString& section) {
  auto get = [&](const QString& key) { return modSettings::GetSetting(section, key); };
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    // Only plain colours: a system-colour index has no meaning for a pen.
    if (const auto c = Whole(get(Key("Color", n)), 0, 0xFFFFFF)) Color[i] = uint32_t(*c);
    if (const auto a = Whole(get(Key("Active", n)), 0, 1)) Active[i] = *a == 1;
    // Range-checked here too: a negative length would read slots never
    // stored, a huge one overflow the count.
    if (const auto t = Whole(get(Key("TailLength", n)), std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max()))
      TailLength[i] = modSmithLayout::ClampTailLength(*t);
    if (const auto d = Flag(get(Key("DrawLines", n)))) DrawLines[i] = *d;
  }
  if (const auto b = Whole(get(QStringLiteral("BackgroundColor")), std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max()))
    BackgroundColor = *b == 1 ? 1 : 0;
  if (const auto o = Flag(get(QStringLiteral("OptionsVisible")))) OptionsVisible = *o;
  if (const auto h = Whole(get(QStringLiteral("HideMouseHoverLocations")), 0, 1)) HideMouseHoverLocations = *h == 1;
  // Sizes it would not write, or beyond a few screens, give the initial ones.
  if (const auto fh = Number(get(QStringLiteral("FormHeight"))))
    FormHeight = float(modNumeric::StoredWindowSide(*fh, SizeThreshold, InitialFormHeight));
  if (const auto fw = Number(get(QStringLiteral("FormWidth"))))
    FormWidth = float(modNumeric::StoredWindowSide(*fw, SizeThreshold, InitialFormWidth));
}

void SmithChartSettings::Save(const QString& section, bool normalState) const {
  auto put = [&](const QString& key, const QString& value) { modSettings::SaveSetting(section, key, value); };
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    put(Key("Active", n), Active[i] ? QStringLiteral("1") : QStringLiteral("0"));
    put(Key("Color", n), QString::number(Color[i]));
    put(Key("TailLength", n), QString::number(TailLength[i]));
    put(Key("DrawLines", n), FlagText(DrawLines[i]));
  }
  put(QStringLiteral("OptionsVisible"), FlagText(OptionsVisible));
  put(QStringLiteral("BackgroundColor"), QString::number(BackgroundColor));
  put(QStringLiteral("HideMouseHoverLocations"), HideMouseHoverLocations ? QStringLiteral("1") : QStringLiteral("0"));
  if (!normalState) return;
  if (FormHeight > SizeThreshold) put(QStringLiteral("FormHeight"), QLocale::c().toString(double(FormHeight), 'g', 7));
  if (FormWidth > SizeThreshold) put(QStringLiteral("FormWidth"), QLocale::c().toString(double(FormWidth), 'g', 7));
}
