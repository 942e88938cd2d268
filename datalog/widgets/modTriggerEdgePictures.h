#pragma once
// The six pictures of the trigger-edge selector, drawn by the program: a
// waveform crossed by the high and the low threshold line, with the bands
// of the chosen edge lit. Keys "wave" (no edge), "waveabove",
// "wavebelow", "waveabovebelow", "wavebetween", and "disabledwave" (no
// usable edge, greyed).
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace modTriggerEdgePictures {
const QStringList& Keys();
// The picture of size pixels, the high line highY and the low line lowY
// pixels below its top; an unknown key gives a null picture.
QPixmap Picture(const QString& key, QSize size, int highY, int lowY);
}  // namespace modTriggerEdgePictures
