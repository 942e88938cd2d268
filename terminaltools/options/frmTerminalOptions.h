/*
 * Reads and writes take different paths here. The getters ask the model, most of them through a(),
 * which hands out its applied set, so they need neither the window nor its controls. The setters
 * and the tab and show calls go through the window instead, which works on the same model through
 * a pointer. Values changed by a setter therefore reach the getters through the model and not
 * through a copy kept in this class.
 */
#pragma once
// The terminal options dialog as the terminal window sees it: the options
// model (clsTerminalOptions) and its window. Every get returns an applied
// value; the three lets set their control and then validate, save and
// apply the whole set as the Apply button does.
//
// Use: create it, set the section and the debug log, Load() it (which
// raises Apply once), show it modally from the Options commands.
#include "terminal/ITerminalOptionsDialog.h"
#include "terminaltools/clsTerminalOptions.h"

#include <memory>

// A forward declaration is enough for the pointer members, and it is why the destructor is
// declared here but defined in the .cpp.
class clsTerminalOptionsWindow;

class frmTerminalOptions : public ITerminalOptionsDialog {
  Q_OBJECT
 public:
  frmTerminalOptions();
  ~frmTerminalOptions() override;

  void setWinRegistrySection(const QString& strWinRegSection) { m_model.setWinRegistrySection(strWinRegSection); }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_model.setErrorLogObj(std::move(objNewErrorLog)); }
  clsTerminalOptions& Model() { return m_model; }
  // The pointer stays owned by this object: don't delete it or keep it longer than the dialog.
  clsTerminalOptionsWindow* OptionsWindow() const { return m_window.get(); }

  QWidget* Window() override;
  void Load() override;
  void Unload() override;
  void ShowModal() override;
  void SelectDataDisplayTab();
  void SelectDataTransmissionTab();
  void SelectColorsAndSizesTab() override;

  bool AsciiPrintModesEnabled() const override { return m_model.AsciiPrintModesEnabled(); }
  qint32 TerminalCharacterPrintMode() const override { return m_model.TerminalCharacterPrintMode(); }
  qint32 HistoryCharacterPrintMode() const override { return m_model.HistoryCharacterPrintMode(); }
  bool CarriageReturnPrintLineFeed() const override { return a().carriageReturnLineFeed; }
  bool AsciiPrintLineFeed() const override { return a().printLineFeed; }
  quint8 AsciiPrintLineFeedByte() const override { return m_model.AsciiPrintLineFeedByte(); }
  qint32 LineHeaderMode() const override { return m_model.LineHeaderMode(); }
  bool PrintDateStamp() const { return a().dateStamp; }
  bool PrintTimeStamp() const { return a().timeStamp; }
  bool PrintTimerTick() const override { return a().timerTick; }

  void setTerminalCharacterPrintMode(qint32 cpmPrintMode) override;
  void setHistoryCharacterPrintMode(qint32 cpmPrintMode) override;
  qint32 TerminalFontSize() const override { return a().fontSize; }
  void setTerminalFontSize(qint32 intFontSize) override;
  uint32_t BackgroundColor() const override { return a().backColor; }
  uint32_t FontColor() const override { return a().fontColor; }
  qint32 TransmitDelayBytes() const override { return a().delayBytes; }
  qint32 TransmitDelayMsec() const override { return a().delayMsec; }
  bool SendLineFeeds() const override { return a().sendLineFeeds; }
  float VexaProtocolTimeout() const override { return a().timeout; }
  bool ProgramPyranceWorkStationOnVisible() const override { return a().programPyrance; }
  bool ProgramPulseEdgePlotOnVisible() const override { return a().programPulseEdge; }
  bool ProgramSmithChartOnVisible() const override { return a().programSmith; }

  // The nine start-up getters differ only in the enumerator they pass. Those enumerators are
  // positions in the applied set's startup array, so the enum and the array must keep the same
  // order.
  bool StartupWindowTerminal() const override { return s(clsTerminalOptions::Terminal); }
  bool StartupWindowRfWorkStation() const override { return s(clsTerminalOptions::RfWorkStation); }
  bool StartupWindowVexaWorkStation() const override { return s(clsTerminalOptions::VexaWorkStation); }
  bool StartupWindowVexaStripChart() const override { return s(clsTerminalOptions::VexaStripChart); }
  bool StartupWindowVexaScatterPlot() const override { return s(clsTerminalOptions::VexaScatterPlot); }
  bool StartupWindowVexaPulseEdgePlot() const override { return s(clsTerminalOptions::VexaPulseEdgePlot); }
  bool StartupWindowVexaSmithChart() const override { return s(clsTerminalOptions::VexaSmithChart); }
  bool StartupWindowVexaScope() const override { return s(clsTerminalOptions::VexaScope); }
  bool StartupWindowVexaDataLogging() const override { return s(clsTerminalOptions::VexaDataLogging); }

 private:
  // Gives a reference into the model, not a copy, so a getter built on it reads the set as it is
  // at the moment of the call.
  const clsTerminalOptions::AppliedSet& a() const { return m_model.AppliedValues(); }
  // Pass only the start-up enumerators: the index isn't checked, and the cast would turn -1 into a
  // huge position.
  bool s(int i) const { return a().startup[size_t(i)]; }

  // Must stay declared before m_window. Members are built in this order, and the window's
  // constructor is given the model's address; they are destroyed in reverse, so the window goes
  // while its model still exists.
  clsTerminalOptions m_model;
  std::unique_ptr<clsTerminalOptionsWindow> m_window;
};
