/*
 * Walks the source once, counting pane positions as it goes, and cuts out the span between two of
 * them.
 */
#include "terminal/modTerminalSelection.h"

namespace modTerminalSelection {

QString SourceText(const QString& strSource, qint32 lngPaneStart, qint32 lngPaneEnd) {
  const qint32 start = qMin(lngPaneStart, lngPaneEnd);
  const qint32 end = qMax(lngPaneStart, lngPaneEnd);
  qsizetype from = -1;
  qsizetype to = strSource.size();
  qint32 pos = 0;  // the pane position of strSource[i]
  for (qsizetype i = 0; i < strSource.size(); ++i) {
    if (pos >= end) {
      to = i;
      break;
    }
    if (from < 0 && pos >= start) from = i;
    const bool pairedCr = strSource.at(i) == QLatin1Char('\r') && i + 1 < strSource.size() &&
                          strSource.at(i + 1) == QLatin1Char('\n');
    // A CR before an LF does not advance pos, so both share one position: in "A\r\nB", positions 1
    // to 2 return "\r\n".
    if (!pairedCr) ++pos;
  }
  if (from < 0) return QString();
  return strSource.mid(from, to - from);
}

}  // namespace modTerminalSelection
