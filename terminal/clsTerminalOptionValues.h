#pragma once
// A plain set of terminal option values with the stored defaults: what the
// engine reads when no options object was given, and what tests set.
#include "terminal/ITerminalOptions.h"

class clsTerminalOptionValues : public ITerminalOptions {
 public:
  bool boolAsciiPrintModesEnabled = false;
  qint32 lngTerminalCharacterPrintMode = 0;
  qint32 lngHistoryCharacterPrintMode = 0;
  bool boolCarriageReturnPrintLineFeed = false;
  bool boolAsciiPrintLineFeed = true;
  quint8 bytAsciiPrintLineFeedByte = 0x0A;
  qint32 lngLineHeaderMode = 0;

  bool AsciiPrintModesEnabled() const override { return boolAsciiPrintModesEnabled; }
  qint32 TerminalCharacterPrintMode() const override {
    return boolAsciiPrintModesEnabled ? lngTerminalCharacterPrintMode : 0;
  }
  qint32 HistoryCharacterPrintMode() const override {
    return boolAsciiPrintModesEnabled ? lngHistoryCharacterPrintMode : 0;
  }
  bool CarriageReturnPrintLineFeed() const override { return boolCarriageReturnPrintLineFeed; }
  bool AsciiPrintLineFeed() const override { return boolAsciiPrintLineFeed; }
  quint8 AsciiPrintLineFeedByte() const override { return bytAsciiPrintLineFeedByte; }
  qint32 LineHeaderMode() const override { return lngLineHeaderMode; }
};
