/*
 * Reads the settings of one section as typed values and falls back to the caller's defaults when a
 * text does not convert or is out of bounds. Each Stored method fetches the text and passes it to
 * a static converter that gives nullopt on failure; Number, Whole, Boolean and Colour then put the
 * default in its place. Whole numbers and colours go through ToNumber, so they share its parsing.
 */
#include "common/clsSettingsReader.h"

#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "common/modSettings.h"

std::optional<double> clsSettingsReader::ToNumber(const QString& text, Bounds b) {
  double v = 0;
  if (!modNumericText::ParseNumber(text, v)) return std::nullopt;
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // as well.
  if (!(v >= b.lo && v <= b.hi)) return std::nullopt;
  return v;
}

std::optional<int64_t> clsSettingsReader::ToWhole(const QString& text, int64_t lo, int64_t hi) {
  const auto v = ToNumber(text);
  if (!v) return std::nullopt;
  const auto r = modNumeric::RoundHalfEven(*v, lo, hi);
  if (!r) return std::nullopt;
  return int64_t(*r);
}

std::optional<bool> clsSettingsReader::ToBoolean(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  // Text that is neither word may still be a number: zero reads as false, another accepted number
  // as true.
  if (const auto v = ToNumber(t)) return *v != 0.0;
  return std::nullopt;
}

std::optional<uint32_t> clsSettingsReader::ToColour(const QString& text) {
  const auto v = ToWhole(text, 0, 0xFFFFFF);
  if (!v) return std::nullopt;
  return uint32_t(*v);
}

QString clsSettingsReader::Text(const QString& key, const QString& def) const {
  return modSettings::GetSetting(m_section, key, def);
}

std::optional<double> clsSettingsReader::StoredNumber(const QString& key, Bounds b) const {
  return ToNumber(Text(key), b);
}

double clsSettingsReader::Number(const QString& key, double def, Bounds b) const {
  return StoredNumber(key, b).value_or(def);
}

std::optional<int64_t> clsSettingsReader::StoredWhole(const QString& key, int64_t lo, int64_t hi) const {
  return ToWhole(Text(key), lo, hi);
}

int64_t clsSettingsReader::Whole(const QString& key, int64_t def, int64_t lo, int64_t hi) const {
  return StoredWhole(key, lo, hi).value_or(def);
}

std::optional<bool> clsSettingsReader::StoredBoolean(const QString& key) const { return ToBoolean(Text(key)); }

bool clsSettingsReader::Boolean(const QString& key, bool def) const { return StoredBoolean(key).value_or(def); }

std::optional<uint32_t> clsSettingsReader::StoredColour(const QString& key) const { return ToColour(Text(key)); }

uint32_t clsSettingsReader::Colour(const QString& key, uint32_t def) const { return StoredColour(key).value_or(def); }

std::pair<double, double> clsSettingsReader::Range(const QString& originKey, const QString& endKey, double defOrigin,
                                                   double defEnd, Bounds b) const {
  return ToRange(StoredNumber(originKey, b), StoredNumber(endKey, b), defOrigin, defEnd);
}

std::pair<double, double> clsSettingsReader::ToRange(std::optional<double> o, std::optional<double> e,
                                                     double defOrigin, double defEnd) {
  // The end must lie strictly above the origin: 2 and 5 are kept, but 5 and 5, or 7 and 5, fall
  // through to both defaults.
  if (o && e && *e > *o) return {*o, *e};
  // A missing or unreadable end alone keeps a readable origin that still
  // lies below the default end, and the other way round.
  if (o && !e && defEnd > *o) return {*o, defEnd};
  // With defaults 0 and 10, a lone end of 4 gives 0 to 4, while a lone end of -3 gives 0 to 10.
  if (e && !o && *e > defOrigin) return {defOrigin, *e};
  return {defOrigin, defEnd};
}

double clsSettingsReader::WindowSide(const QString& key, double minimumTwips, double defaultTwips) const {
  // A missing or unreadable side is passed on as nullopt, leaving the fallback to
  // StoredWindowSide.
  return modNumeric::StoredWindowSide(StoredNumber(key), minimumTwips, defaultTwips);
}
