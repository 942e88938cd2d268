#pragma once
// The texts and small decisions of the terminal window that depend only on
// state: its caption, the history caption bar, the receive-buffer panel,
// the print-mode and port-type cycles, and the View and port menu item
// captions. Pure functions, tested without a window.
#include <QList>
#include <QString>
#include <QStringList>

namespace modTerminalView {

// " - Build Steady... Run Steady - " between the title and the company.
QString Slogan();
// Open: "<short status> - Tessaline - Build Steady... Run Steady - Norvane
// Devices, Inc."; closed: the same without the status and its " - ".
QString TerminalCaption(bool boolPortOpen, const QString& strShortPortStatus);

// " History" + the print-mode text + " - Not Updating (History Has Focus)"
// while the history pane has the focus.
QString HistoryLabelCaption(int lngHistoryPrintMode, bool boolHistoryHasFocus);
// " - Character Print Mode: Normal" etc.; "" for a mode other than 0..2.
QString PrintModeText(int lngPrintMode);

// "Receive Buffer Size: " + n; after received characters were dropped
// (until the next Clear Receive Buffer) " - Dropped: " + their count.
QString ReceiveBufferPanelText(qint64 lngPendingLength, qint64 lngDropped = 0);

// Cycle to Next Print Mode: 0 when the Decimal ASCII item is checked,
// otherwise the current mode + 1.
int NextPrintMode(bool boolDecimalChecked, int lngCurrentMode);
// Cycle to Next Port Type. Terminal port: type 1 when item 0 (serial) is
// ticked, else 0. VEXA port: 1 after serial, 2 after TCP, else 0.
int NextTerminalPortType(bool boolSerialTicked);
int NextVexaPortType(bool boolSerialTicked, bool boolTcpTicked);

// The View menu's print-mode items ("&Normal", "&Hexadecimal ASCII",
// "&Decimal ASCII") and the font sizes with their captions.
QStringList PrintModeItemCaptions();
const QList<int>& FontSizes();
QString FontSizeCaption(int size);

// A caret in the screen engine's text as a position in a text box holding
// that text: the box keeps a CR LF pair (and a lone CR) as one line break.
qint32 PanePosition(const QString& strText, qint32 lngCaret);

}  // namespace modTerminalView
