#include "pulsesmith/clsSmithChartSettings.h"

#include "common/clsSettingsReader.h"
#include "common/modNumeric.h"
#include "common/modSettings.h"
#include "pulsesmith/modSmithLayout.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
constexpr auto FlagText = &clsSettingsReader::BooleanText;
}  // namespace

QString SmithChartSettings::Key(const char* word, int channel) {
  return QString::fromLatin1(word) + QString::number(channel);
}

void SmithChartSettings::Load(const QString& section) {
  const clsSettingsReader r(section);
  constexpr qint64 Lo32 = std::numeric_limits<qint32>::min(), Hi32 = std::numeric_limits<qint32>::max();
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    // Only plain colours: a system-colour index has no meaning for a pen.
    if (const auto c = r.StoredColour(Key("Color", n))) Color[i] = *c;
    if (const auto a = r.StoredWhole(Key("Active", n), 0, 1)) Active[i] = *a == 1;
    // Range-checked here too: a negative length would read slots never
    // stored, a huge one overflow the count.
    if (const auto t = r.StoredWhole(Key("TailLength", n), Lo32, Hi32)) TailLength[i] = modSmithLayout::ClampTailLength(*t);
    if (const auto d = r.StoredBoolean(Key("DrawLines", n))) DrawLines[i] = *d;
  }
  if (const auto b = r.StoredWhole(QStringLiteral("BackgroundColor"), Lo32, Hi32)) BackgroundColor = *b == 1 ? 1 : 0;
  if (const auto o = r.StoredBoolean(QStringLiteral("OptionsVisible"))) OptionsVisible = *o;
  if (const auto h = r.StoredWhole(QStringLiteral("HideMouseHoverLocations"), 0, 1)) HideMouseHoverLocations = *h == 1;
  // Sizes it would not write, or beyond a few screens, give the initial ones.
  if (const auto fh = r.StoredNumber(QStringLiteral("FormHeight")))
    FormHeight = float(modNumeric::StoredWindowSide(*fh, SizeThreshold, InitialFormHeight));
  if (const auto fw = r.StoredNumber(QStringLiteral("FormWidth")))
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
