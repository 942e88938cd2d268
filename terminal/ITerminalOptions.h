#pragma once
// The terminal options the screen engine reads, at each use, from whoever
// holds them (the options dialog in the program, a plain value set in
// tests). The print-mode reads give 0 while AsciiPrintModesEnabled is off.
#include <QtGlobal>

class ITerminalOptions {
 public:
  virtual ~ITerminalOptions() = default;
  virtual bool AsciiPrintModesEnabled() const = 0;
  // 0 normal, 1 hexadecimal, 2 decimal.
  virtual qint32 TerminalCharacterPrintMode() const = 0;
  virtual qint32 HistoryCharacterPrintMode() const = 0;
  virtual bool CarriageReturnPrintLineFeed() const = 0;
  virtual bool AsciiPrintLineFeed() const = 0;
  virtual quint8 AsciiPrintLineFeedByte() const = 0;
  // 0 none, 1 date, 2 time, 3 tick, 4 date+time, 5 date+tick, 6 time+tick,
  // 7 all three.
  virtual qint32 LineHeaderMode() const = 0;
};
