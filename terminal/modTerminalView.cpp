/*
 * Builds the terminal window's display texts and works out its menu cycles and caret positions
 * from the arguments passed in. The window caption joins the slogan to the program's title and
 * company name, and the history caption appends the print-mode text. No function here changes
 * state that a later call depends on.
 */
#include "terminal/modTerminalView.h"

#include "common/modProgram.h"

namespace modTerminalView {

QString Slogan() { return QStringLiteral(" - Build Steady... Run Steady - "); }

QString TerminalCaption(bool boolPortOpen, const QString& strShortPortStatus) {
  const QString tail = modProgram::ProgramTitle + Slogan() + modProgram::CompanyName;
  return boolPortOpen ? strShortPortStatus + QStringLiteral(" - ") + tail : tail;
}

QString PrintModeText(int lngPrintMode) {
  switch (lngPrintMode) {
    case 0:
      return QStringLiteral(" - Character Print Mode: Normal");
    case 1:
      return QStringLiteral(" - Character Print Mode: Hexadecimal ASCII");
    case 2:
      return QStringLiteral(" - Character Print Mode: Decimal ASCII");
    default:
      return {};
  }
}

QString HistoryLabelCaption(int lngHistoryPrintMode, bool boolHistoryHasFocus) {
  QString s = QStringLiteral(" History") + PrintModeText(lngHistoryPrintMode);
  if (boolHistoryHasFocus) s += QStringLiteral(" - Not Updating (History Has Focus)");
  return s;
}

QString ReceiveBufferPanelText(qint64 lngPendingLength, qint64 lngDropped) {
  QString s = QStringLiteral("Receive Buffer Size: ") + QString::number(lngPendingLength);
  if (lngDropped > 0) s += QStringLiteral(" - Dropped: ") + QString::number(lngDropped);
  return s;
}

// The wrap to 0 depends on the tick alone, so the caller must keep it in step with the mode:
// unticked, mode 2 gives 3, for which PrintModeText returns an empty text.
int NextPrintMode(bool boolDecimalChecked, int lngCurrentMode) {
  return boolDecimalChecked ? 0 : lngCurrentMode + 1;
}

int NextTerminalPortType(bool boolSerialTicked) { return boolSerialTicked ? 1 : 0; }

int NextVexaPortType(bool boolSerialTicked, bool boolTcpTicked) {
  if (boolSerialTicked) return 1;
  if (boolTcpTicked) return 2;
  return 0;
}

QStringList PrintModeItemCaptions() {
  return {QStringLiteral("&Normal"), QStringLiteral("&Hexadecimal ASCII"), QStringLiteral("&Decimal ASCII")};
}

const QList<int>& FontSizes() {
  static const QList<int> sizes{6, 7, 8, 9, 10, 12, 14, 20, 24};
  return sizes;
}

QString FontSizeCaption(int size) {
  // The & marks the access key: 10 takes 1, 12 takes 2, 14 takes 4 and 20 takes 0, which leaves 24
  // without one, as both its digits are in use.
  switch (size) {
    case 12:
      return QStringLiteral("1&2");
    case 14:
      return QStringLiteral("1&4");
    case 20:
      return QStringLiteral("2&0");
    case 24:
      return QStringLiteral("24");
    default:
      return QStringLiteral("&") + QString::number(size);
  }
}

qint32 PanePosition(const QString& strText, qint32 lngCaret) {
  // A caret below 0 or past the text is moved to the nearer end.
  const qint32 end = qBound(0, lngCaret, qint32(strText.size()));
  qint32 pos = 0;
  for (qint32 i = 0; i < end; ++i) {
    // In "A\r\nB" a caret of 3 gives 2, while a caret of 2, between CR and LF, gives 1.
    if (strText.at(i) == QLatin1Char('\r') && i + 1 < strText.size() && strText.at(i + 1) == QLatin1Char('\n'))
      continue;  // the pair is one break, counted at its LF
    ++pos;
  }
  return pos;
}

}  // namespace modTerminalView
