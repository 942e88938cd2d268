#pragma once
// The look every small dialog of the program shares: the dark blue
// background, white Arial labels, the green separator line, and placement
// in twips (15 twips per pixel).
#include <QFont>
#include <QRect>
#include <cstdint>

class QWidget;
class QFrame;

namespace modLook {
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
