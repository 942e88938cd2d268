/*
 * Stores the chart's options as text settings and brings them back. Settings builds a table of
 * keys, bounds and initial values, and both Load and Save run through that table. Load starts from
 * whatever the struct already holds and overwrites just the items the read returns. Save gathers
 * its texts first and hands them over in a single write.
 */
#include "pulsesmith/clsSmithChartSettings.h"

#include "common/clsSettingsReader.h"
#include "common/modNumeric.h"
#include "pulsesmith/modSmithLayout.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {
constexpr auto FlagText = &clsSettingsReader::BooleanText;
}  // namespace

// Channels count from 0 in the keys, so "Color" and 2 give "Color2".
QString SmithChartSettings::Key(const char* word, int channel) {
  return QString::fromLatin1(word) + QString::number(channel);
}

clsSettingsTable SmithChartSettings::Settings(const QString& section) {
  using R = SettingsRow;
  constexpr int64_t Lo32 = std::numeric_limits<qint32>::min(), Hi32 = std::numeric_limits<qint32>::max();
  // A default-constructed struct supplies the initial values, so a default changed in the header
  // changes here too.
  const SmithChartSettings d;
  // A value that does not read keeps the item as it was. In the order the
  // unload writes them.
  std::vector<SettingsRow> rows;
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    rows.push_back(R::Whole(Key("Active", n), d.Active[i] ? 1 : 0, 0, 1).KeepingOnFault());
    // Only plain colours: a system-colour index has no meaning for a pen.
    rows.push_back(R::Whole(Key("Color", n), d.Color[i], 0, 0xFFFFFF).KeepingOnFault());
    rows.push_back(R::Whole(Key("TailLength", n), d.TailLength[i], Lo32, Hi32).KeepingOnFault());
    // Active is kept as the whole number 0 or 1, but DrawLines as a Boolean text. Save has to use
    // the matching form for each.
    rows.push_back(R::Boolean(Key("DrawLines", n), d.DrawLines[i]).KeepingOnFault());
  }
  rows.push_back(R::Boolean(QStringLiteral("OptionsVisible"), d.OptionsVisible).KeepingOnFault());
  rows.push_back(R::Whole(QStringLiteral("BackgroundColor"), d.BackgroundColor, Lo32, Hi32).KeepingOnFault());
  rows.push_back(
      R::Whole(QStringLiteral("HideMouseHoverLocations"), d.HideMouseHoverLocations ? 1 : 0, 0, 1).KeepingOnFault());
  rows.push_back(R::Number(QStringLiteral("FormHeight"), d.FormHeight).KeepingOnFault());
  rows.push_back(R::Number(QStringLiteral("FormWidth"), d.FormWidth).KeepingOnFault());
  return clsSettingsTable(section, std::move(rows));
}

void SmithChartSettings::Load(const QString& section) {
  const clsSettingsTable::Values v = Settings(section).Read();
  // A key absent from the values leaves its field untouched, so loading into a used struct keeps
  // that item's current state.
  const auto read = [&v](const QString& key, auto&& apply) {
    if (const auto it = v.constFind(key); it != v.constEnd()) apply(it->number);
  };
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    // The conversion relies on the row's bounds of 0 to 0xFFFFFF, since turning a negative double
    // into uint32_t is undefined.
    read(Key("Color", n), [&](double c) { Color[i] = uint32_t(c); });
    read(Key("Active", n), [&](double a) { Active[i] = a == 1; });
    // Range-checked here too: a negative length would read slots never
    // stored, a huge one overflow the count.
    read(Key("TailLength", n), [&](double t) { TailLength[i] = modSmithLayout::ClampTailLength(int64_t(t)); });
    read(Key("DrawLines", n), [&](double d) { DrawLines[i] = d != 0; });
  }
  // The row admits the whole 32-bit range, so the choice is narrowed here: 1 stays 1, while 0, 7
  // and -1 all become 0.
  read(QStringLiteral("BackgroundColor"), [&](double b) { BackgroundColor = b == 1 ? 1 : 0; });
  read(QStringLiteral("OptionsVisible"), [&](double o) { OptionsVisible = o != 0; });
  read(QStringLiteral("HideMouseHoverLocations"), [&](double h) { HideMouseHoverLocations = h == 1; });
  // Sizes it would not write, or beyond a few screens, give the initial ones.
  read(QStringLiteral("FormHeight"),
       [&](double h) { FormHeight = float(modNumeric::StoredWindowSide(h, SizeThreshold, InitialFormHeight)); });
  read(QStringLiteral("FormWidth"),
       [&](double w) { FormWidth = float(modNumeric::StoredWindowSide(w, SizeThreshold, InitialFormWidth)); });
}

void SmithChartSettings::Save(const QString& section, bool normalState) const {
  QHash<QString, QString> texts;
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    texts.insert(Key("Active", n), Active[i] ? QStringLiteral("1") : QStringLiteral("0"));
    texts.insert(Key("Color", n), QString::number(Color[i]));
    texts.insert(Key("TailLength", n), QString::number(TailLength[i]));
    texts.insert(Key("DrawLines", n), FlagText(DrawLines[i]));
  }
  texts.insert(QStringLiteral("OptionsVisible"), FlagText(OptionsVisible));
  texts.insert(QStringLiteral("BackgroundColor"), QString::number(BackgroundColor));
  texts.insert(QStringLiteral("HideMouseHoverLocations"),
               HideMouseHoverLocations ? QStringLiteral("1") : QStringLiteral("0"));
  // The comparison is strict: 3000 is left out and 3001 is written. A size left out has no entry
  // in texts at all. The C locale keeps "." as the decimal point, and seven digits suit a float,
  // so 11130 is written as "11130".
  if (normalState && FormHeight > SizeThreshold)
    texts.insert(QStringLiteral("FormHeight"), QLocale::c().toString(double(FormHeight), 'g', 7));
  if (normalState && FormWidth > SizeThreshold)
    texts.insert(QStringLiteral("FormWidth"), QLocale::c().toString(double(FormWidth), 'g', 7));
  // Load looks its values up by these same strings, so a key renamed here must be renamed in
  // Settings and Load too.
  Settings(section).Write(texts);
}
