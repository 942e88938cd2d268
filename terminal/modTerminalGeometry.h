#pragma once
// Where the terminal window starts and what it saves at exit, in twips, in
// the settings section "TerminalStartup". Pure rules, no widgets: the
// window reads its own position and the screens and hands them in.
#include "common/clsSettingsTable.h"

#include <QString>

namespace modTerminalGeometry {
inline const QString Section = QStringLiteral("TerminalStartup");
inline constexpr float DefaultPosition = 330.0f;   // twips
inline constexpr float InstanceOffset = 330.0f;    // twips per further instance
inline constexpr float MinimumOnScreen = 990.0f;   // twips that must stay on screen
inline constexpr float DefaultWidth = 9270.0f;
inline constexpr float DefaultHeight = 7890.0f;
inline constexpr float DefaultHistoryHeight = 800.0f;
inline constexpr float MinimumStoredSize = 1500.0f;  // a stored side below this gives the initial one
enum WindowStateValue { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };

// The section's keys with their types, bounds and defaults; the stored
// width and height default to the window's initial size.
clsSettingsTable Settings(float fltInitialWidth = DefaultWidth, float fltInitialHeight = DefaultHeight);

// The instance count: 0 with no other instance running ("AppInstanceCount"
// becomes "1"), else the stored count (default 1), which is stored again
// plus 1.
int InstanceCount(bool boolOtherInstanceRunning);

// The virtual screen (all monitors) in twips; valid false when it could not
// be had.
struct ScreenRect {
  float X = 0, Y = 0, W = 0, H = 0;
  bool Valid = true;
};

// A coordinate outside the screen's span on its axis (before its start, or
// with less than 990 twips before its far edge) becomes 330.
float CorrectCoordinate(float fltValue, float fltEdge, float fltExtent, bool boolValid);

struct StartGeometry {
  float Left = DefaultPosition;
  float Top = DefaultPosition;
  float Width = DefaultWidth;
  float Height = DefaultHeight;
  int WindowState = StateNormal;  // never minimised
};
// Reads "WindowLeft", "WindowTop", "WindowWidth", "WindowHeight" and
// "WindowState", adds the instance offset and corrects for the screen.
StartGeometry ReadStartGeometry(int intInstanceCount, const ScreenRect& screen, float fltInitialWidth,
                                float fltInitialHeight);

// Saves the geometry as the exit does: nothing of it while minimised; the
// position and state while maximised; everything while normal.
void SaveGeometry(int intWindowState, float fltLeft, float fltTop, float fltWidth, float fltHeight);
// "HistoryOpen" and "HistoryHeight", whatever the window state.
void SaveHistory(bool boolHistoryOpen, float fltHistoryHeight);
struct History {
  bool Open = false;
  float Height = DefaultHistoryHeight;
};
History ReadHistory();
// "ShowAdvanced": the advanced options shown without asking.
bool ReadShowAdvanced();
void SaveShowAdvanced(bool boolShow);

// A number as the store keeps it ("330", "12.5").
QString NumberText(float fltValue);
}  // namespace modTerminalGeometry
