/*
 * Gives the terminal window a set of options that a test controls directly. Reads return the
 * public fields, in part through the methods of Values, and the setters store a value and then
 * raise Apply, on which a listener reads the options again. A field written directly raises
 * nothing, so a test has to call Load() or a setter afterwards to make the change known.
 */
#pragma once
// A plain options dialog for the terminal window's tests (the program uses
// frmTerminalOptions): the stored defaults as plain values (public, so a
// test can set them), a load that raises Apply once, and writes that apply
// at once.
#include "terminal/ITerminalOptionsDialog.h"
#include "terminal/clsTerminalOptionValues.h"

#include <memory>

// The declaration is enough here because the destructor that deletes the window is defined in the
// .cpp file.
class clsFakeWindow;

class clsTerminalOptionsFake : public ITerminalOptionsDialog {
  Q_OBJECT
 public:
  clsTerminalOptionsFake();
  ~clsTerminalOptionsFake() override;

  QWidget* Window() override;
  // Reads nothing from storage: the fields keep what they hold, and each call raises Apply once
  // more.
  void Load() override { emit Apply(); }
  void Unload() override {}
  // Returns at once and just counts, so a test is not held up by a modal loop.
  void ShowModal() override { ++ModalShows; }
  void SelectColorsAndSizesTab() override {}

  // These getters ask Values and not a field of this class, so a test sees the same answers as any
  // other user of clsTerminalOptionValues.
  bool AsciiPrintModesEnabled() const override { return Values.AsciiPrintModesEnabled(); }
  qint32 TerminalCharacterPrintMode() const override { return Values.TerminalCharacterPrintMode(); }
  qint32 HistoryCharacterPrintMode() const override { return Values.HistoryCharacterPrintMode(); }
  bool CarriageReturnPrintLineFeed() const override { return Values.CarriageReturnPrintLineFeed(); }
  bool AsciiPrintLineFeed() const override { return Values.AsciiPrintLineFeed(); }
  quint8 AsciiPrintLineFeedByte() const override { return Values.AsciiPrintLineFeedByte(); }
  qint32 LineHeaderMode() const override { return Values.LineHeaderMode(); }

  void setTerminalCharacterPrintMode(qint32 m) override {
    // The value is stored before Apply goes out, because a directly connected slot runs inside the
    // emit and reads it back. Apply is raised even if the value is unchanged, so a slot that calls
    // a setter on every Apply would not come to an end.
    Values.lngTerminalCharacterPrintMode = m;
    emit Apply();
  }
  void setHistoryCharacterPrintMode(qint32 m) override {
    Values.lngHistoryCharacterPrintMode = m;
    emit Apply();
  }
  qint32 TerminalFontSize() const override { return FontSize; }
  void setTerminalFontSize(qint32 s) override {
    // No range is checked; the size is kept as given.
    FontSize = s;
    emit Apply();
  }
  uint32_t BackgroundColor() const override { return BackColor; }
  uint32_t FontColor() const override { return ForeColor; }
  qint32 TransmitDelayBytes() const override { return DelayBytes; }
  qint32 TransmitDelayMsec() const override { return DelayMsec; }
  bool SendLineFeeds() const override { return LineFeeds; }
  float VexaProtocolTimeout() const override { return Timeout; }
  bool StartupWindowTerminal() const override { return StartTerminal; }
  bool StartupWindowRfWorkStation() const override { return StartRf; }
  bool StartupWindowVexaWorkStation() const override { return StartVexa; }
  bool StartupWindowVexaStripChart() const override { return StartStripChart; }
  bool StartupWindowVexaScatterPlot() const override { return StartScatterPlot; }
  bool StartupWindowVexaScope() const override { return StartScope; }
  bool StartupWindowVexaDataLogging() const override { return StartDataLogging; }
  bool PrintTimerTick() const override { return TimerTick; }
  bool ProgramPyranceWorkStationOnVisible() const override { return ProgramPyrance; }
  bool ProgramPulseEdgePlotOnVisible() const override { return ProgramPulseEdge; }
  bool ProgramSmithChartOnVisible() const override { return ProgramSmith; }
  bool StartupWindowVexaPulseEdgePlot() const override { return StartPulseEdge; }
  bool StartupWindowVexaSmithChart() const override { return StartSmith; }

  // Defaults that a test may overwrite before it hands the object over. Among the startup windows
  // just the terminal is on.
  clsTerminalOptionValues Values;
  qint32 FontSize = 8;
  uint32_t BackColor = 0x00000000;
  uint32_t ForeColor = 0x0000FF00;
  qint32 DelayBytes = 8;
  qint32 DelayMsec = 1;
  bool LineFeeds = true;
  float Timeout = 5.0f;
  bool StartTerminal = true;
  bool StartRf = false;
  bool StartVexa = false;
  bool StartStripChart = false;
  bool StartScatterPlot = false;
  bool StartScope = false;
  bool StartDataLogging = false;
  bool TimerTick = false;
  bool ProgramPyrance = false;
  bool ProgramPulseEdge = false;
  bool ProgramSmith = false;
  bool StartPulseEdge = false;
  bool StartSmith = false;
  int ModalShows = 0;

 private:
  // Owned here, so the pointer from Window() is valid as long as this object lives and must not be
  // deleted by the caller.
  std::unique_ptr<clsFakeWindow> m_window;
};
