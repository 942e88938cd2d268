#pragma once
// What the terminal window needs of the terminal options dialog: the values
// the screen engine reads (ITerminalOptions), the sizes, delays and start-up
// choices, the writes that validate, save and apply (raising Apply), and
// its modal show.
#include "terminal/ITerminalOptions.h"

#include <QObject>
#include <cstdint>

class QWidget;

class ITerminalOptionsDialog : public QObject, public ITerminalOptions {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~ITerminalOptionsDialog() override = default;

  virtual QWidget* Window() = 0;
  // Reads the stored options and raises Apply once.
  virtual void Load() = 0;
  virtual void Unload() = 0;
  // Shows the dialog modally.
  virtual void ShowModal() = 0;
  virtual void SelectColorsAndSizesTab() = 0;

  virtual void setTerminalCharacterPrintMode(qint32 lngMode) = 0;
  virtual void setHistoryCharacterPrintMode(qint32 lngMode) = 0;
  virtual qint32 TerminalFontSize() const = 0;
  virtual void setTerminalFontSize(qint32 lngSize) = 0;
  // 0x00BBGGRR colours.
  virtual uint32_t BackgroundColor() const = 0;
  virtual uint32_t FontColor() const = 0;
  virtual qint32 TransmitDelayBytes() const = 0;
  virtual qint32 TransmitDelayMsec() const = 0;
  virtual bool SendLineFeeds() const = 0;
  virtual float VexaProtocolTimeout() const = 0;

  virtual bool StartupWindowTerminal() const = 0;
  virtual bool StartupWindowRfWorkStation() const = 0;
  virtual bool StartupWindowVexaWorkStation() const = 0;
  virtual bool StartupWindowVexaStripChart() const = 0;
  virtual bool StartupWindowVexaScatterPlot() const = 0;
  virtual bool StartupWindowVexaScope() const = 0;
  virtual bool StartupWindowVexaDataLogging() const = 0;
  // What the apply handler hands on to the VEXA work station and the
  // timer-tick box that the Reset Timer Tick command follows.
  virtual bool PrintTimerTick() const = 0;
  virtual bool ProgramPyranceWorkStationOnVisible() const = 0;
  virtual bool ProgramPulseEdgePlotOnVisible() const = 0;
  virtual bool ProgramSmithChartOnVisible() const = 0;
  virtual bool StartupWindowVexaPulseEdgePlot() const = 0;
  virtual bool StartupWindowVexaSmithChart() const = 0;

 signals:
  void Apply();
  void ResetTimerTick();
};
