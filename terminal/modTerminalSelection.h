#pragma once
// The text behind a selection in a pane. The panes hold the screen
// engine's texts with each CR LF pair, and each lone CR or LF, as one line
// break, so a pane's own text differs from what it was given. Saving or
// printing a selection takes the given text instead, byte for byte.
#include <QString>

namespace modTerminalSelection {
// The part of strSource whose characters lie at pane positions from
// lngPaneStart up to, not including, lngPaneEnd (the order of the two does
// not matter). A CR LF pair lies at one position and is taken whole.
QString SourceText(const QString& strSource, qint32 lngPaneStart, qint32 lngPaneEnd);
}  // namespace modTerminalSelection
