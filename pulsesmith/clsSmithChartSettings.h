#pragma once
// The Smith chart window's stored settings: what the load reads and the
// unload writes, under one settings section ("VexaSmithChart",
// "ZephrelSmithChart", "SmithChartMulti" until an owner sets one). A value
// that does not convert keeps that item's initial state; a stored tail
// length is kept within 0..3000, a background index other than 0 or 1
// reads as black.
#include "common/clsSettingsTable.h"
#include "common/modDefaultPalette.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct SmithChartSettings {
  static constexpr float InitialFormHeight = 11130.0f;  // twips
  static constexpr float InitialFormWidth = 10560.0f;
  static constexpr float SizeThreshold = 3000.0f;       // not written at or below

  std::array<uint32_t, 4> Color = modDefaultPalette::First<4>();
  std::array<bool, 4> Active{true, true, true, true};
  std::array<qint32, 4> TailLength{30, 30, 30, 30};
  std::array<bool, 4> DrawLines{true, true, true, true};
  int BackgroundColor = 0;
  bool OptionsVisible = true;
  bool HideMouseHoverLocations = false;
  float FormHeight = InitialFormHeight;
  float FormWidth = InitialFormWidth;

  static QString Key(const char* word, int channel);
  // The section's keys, their types, bounds and initial values.
  static clsSettingsTable Settings(const QString& section);
  void Load(const QString& section);
  // The size is written only for a window in the normal state, each
  // dimension only when it is more than 3000 twips.
  void Save(const QString& section, bool normalState) const;
};
