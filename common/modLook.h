#pragma once
// The look every small dialog of the program shares: the dark blue
// background, white Arial labels, the green separator line, and placement
// in twips (15 twips per pixel).
#include <QColor>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <optional>

class QWidget;
class QFrame;
class QToolBar;

namespace modLook {
// The program's widget style (clsReadableStyle over the platform's), for
// the application and any test that draws its windows; call it once the
// application object exists.
void InstallProgramStyle();
// A control's ground and, when given, its text colour, as a window gives
// them. The ground goes to the role the control paints its background
// from (buttons, tick boxes and option buttons paint theirs from the button
// colour, the rest from the window colour) and the text to the role its
// caption is drawn in as well as the window text its children inherit.
// Without a text colour the control keeps the one it inherits where that
// reads on the new ground, else takes black or white.
void SetControlColours(QWidget* w, const QColor& back, std::optional<QColor> text = std::nullopt);
// The desktop's own colours for a control and what it holds (menu bars,
// buttons), pinned so that a window's own ground and text never reach it.
void UseSystemColours(QWidget* w);
// Keeps a toolbar's buttons all on the bar: whenever the bar is resized
// or gains buttons, its icons take the largest of 24, 20 and 16 pixels at
// which every button fits, so none goes behind the overflow arrow.
void FitToolbarIcons(QToolBar* bar);
// An entry box's own ground and text while it takes input; a disabled box
// keeps the system's greyed look, so it never looks editable.
void SetEntryColours(QWidget* w, const QColor& base, const QColor& text);
// Arial at a point size such as 9.75 or 8.25 (Liberation Sans stands in).
QFont Arial(double pointSize, bool bold = false);
// Background colour, white foreground text, form font Arial 8.25.
void ApplyDialogLook(QWidget* w, uint32_t backColor = 0x02885400);
// A rectangle given in twips, in pixels.
QRect Twips(int left, int top, int width, int height);
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// A client area of the given size in twips, fixed.
void FixClientTwips(QWidget* w, int width, int height);
// A horizontal separator line two pixels high in the given colour.
QFrame* MakeSeparator(QWidget* parent, uint32_t color = 0x0200BC82);
// Puts the separator at height yTwips across widthPx pixels.
void PlaceSeparator(QFrame* line, int yTwips, int widthPx);
}  // namespace modLook
