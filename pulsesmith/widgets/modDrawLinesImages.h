#pragma once
// The Smith chart's eight draw-lines pictures, 32 × 18 pixels, drawn at
// run time: an oval lamp button, green (lines drawn) or red (not), raised
// ("Up": grey rim along its upper and right edges, a lighter one along its
// lower left) or pressed ("Down": one pixel lower, no upper rim), on a
// black or white ground.
#include <QPixmap>
#include <QString>

namespace modDrawLinesImages {
// Keys as "GreenUpBlackBackground", "RedDownWhiteBackground".
QString Key(bool boolDrawLines, bool boolDown, bool boolWhite);
// The picture of a key; a null picture for an unknown key.
QPixmap Image(const QString& key);
}  // namespace modDrawLinesImages
