#pragma once
// The pictures of every toolbar button and of the work stations' windows,
// from one table: a button key names one picture wherever it stands, so
// "vexaportopen" looks the same on the terminal and on every chart.
//
// Pictures come from the desktop icon theme "breeze" (freedesktop names),
// looked up in the system's icon folders that the program adds itself, so
// they show without a desktop session too. A picture may carry a badge in
// its lower left corner that tells buttons of one kind apart (the port a
// connect button opens, the chart a Save As saves). The work stations and
// the Smith chart, which no theme draws, have SVGs of their own in the
// program's resources (":/icons/tessaline-*.svg").
//
// The disabled look is QIcon's disabled mode, drawn by the style from the
// normal picture. Without the theme (or a picture of it) a button shows a
// drawn tile with a short mark instead; the first time that happens the
// debug log says so, once.
#include "common/clsErrorLog.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace modToolbarPictures {

struct Picture {
  const char* Key;    // the toolbar button's key
  const char* Icon;   // a theme name, or "tessaline-..." of our own
  const char* Badge;  // drawn small in the lower left corner; empty for none
  const char* Mark;   // the tile's mark when no picture can be drawn
};

// Every row, in no particular order; each key once.
const QList<Picture>& Table();
// The row of a key, nullptr for a key of no row.
const Picture* Find(const QString& strKey);

// The theme the pictures come from, and the folders searched for it.
QString ThemeName();
QStringList ThemeSearchPaths();
// Searches other folders from now on (the pictures made so far are made
// again, and a missing theme is noted once more); for tests.
void SetThemeSearchPaths(const QStringList& paths);

// One named picture of the theme or of our own resources; null when it
// cannot be drawn.
QIcon Named(const QString& strName);

// The picture of a toolbar key: its theme picture with its badge, or the
// drawn tile when the theme lacks it. A key of no row gets a tile of its
// first two letters and a warning.
QIcon ButtonIcon(const QString& strKey);
// Whether ButtonIcon(strKey) is a picture, not the fallback tile.
bool HasPicture(const QString& strKey);

// The window icon behind a resource name ("APPICON" the terminal,
// "TS_VEXA", "TS_PYRANCE", "TS_ARVELLE", "TS_ZEPHREL" the work stations);
// null for other names or when the picture cannot be drawn.
QIcon WindowIcon(const QString& strResource);

// Gives a toolbar the system's own colours (as toolbars have on every
// desktop), whatever its window's ground: the theme's pictures are drawn
// for a light ground and stand out on it, and the disabled look is made
// against the same colours.
void UseSystemGround(QWidget* toolbar);

// Where the missing-theme note goes; before one is set it waits and goes
// to the first log set (and to the warning output at once).
void SetErrorLogObj(ErrorLogPtr objErrorLog);

}  // namespace modToolbarPictures
