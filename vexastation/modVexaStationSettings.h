#pragma once
// The settings section "VexaWorkStation": what the VEXA work station reads
// while it loads and writes while it unloads, with the rules for each key.
// Pure rules over the settings store; the window hands in its state.
//
// A stored value that is not a number, lies outside its range or is not a
// Boolean takes the key's default, so loading always reaches its end.
#include "common/clsSettingsTable.h"
#include "vexastation/modVexaChildren.h"

#include <QString>
#include <array>

namespace modVexaStationSettings {

inline const QString Section = QStringLiteral("VexaWorkStation");
inline constexpr int ChildCount = modVexaChildren::Count;
inline constexpr double DefaultWidth = 9750;
inline constexpr double DefaultHeight = 10830;
inline constexpr double MinimumStoredSize = 3000;  // sizes up to this are not written
inline constexpr double MinimumOnScreen = 1200;
enum WindowStateValue { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };

struct ChildKeys {
  QString Left, Top;
  double Default;  // for left and top alike
};
// In child-window index order: Pyrance work station, strip chart, scatter
// plot, pulse-edge plot, Smith chart, scope, data logging.
const std::array<ChildKeys, ChildCount>& ChildPositionKeys();

// Every key of the section with its type, bounds and default.
clsSettingsTable Settings();

// The virtual screen (all monitors), twips.
struct Screen {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

struct Point {
  double Left = 0, Top = 0;
};

// Left and top from their keys, each judged on its own: off the virtual
// screen (before its edge, or with less than 1200 twips of it left) or not
// a number, it takes its default.
Point RestoreWindowPosition(const QString& strLeftKey, const QString& strTopKey, double dblDefaultLeft,
                            double dblDefaultTop, const Screen& screen);

// What loading reads besides the positions.
struct Loaded {
  double Width = DefaultWidth;
  double Height = DefaultHeight;
  int WindowState = StateNormal;  // a stored 1 (minimised) gives normal
  int LastTab = 1;
  bool ControlVisible = true;
  int AutoInterfaceEnable = 1;
  std::array<bool, ChildCount> StickLeft{};
  std::array<bool, ChildCount> StickRight{};
};
Loaded Read();

// What unloading writes, step by step (each may fail on its own).
struct Unloading {
  int WindowState = StateNormal;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool ControlVisible = true;
  int AutoInterfaceEnable = 1;
  int LastTab = 1;
  std::array<Point, ChildCount> Children{};
  std::array<bool, ChildCount> StickLeft{};
  std::array<bool, ChildCount> StickRight{};
};
// Nothing while minimised; left, top and state while maximised (the size
// stored before stays); else also each size that is more than 3000.
void WriteGeometry(const Unloading& u);
void WriteViewState(const Unloading& u);
void WriteChildPositions(const Unloading& u);
void WriteStickyKeys(const Unloading& u);

// The store's text forms: numbers in decimal with ".", Booleans "True" and
// "False"; a Boolean reads back from "True", "False" or a number.
QString NumberText(double dblValue);
QString BooleanText(bool boolValue);
double ReadNumber(const QString& strKey, double dblDefault);

}  // namespace modVexaStationSettings
