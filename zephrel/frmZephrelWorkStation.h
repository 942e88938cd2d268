#pragma once
// The Zephrel work station: a receive-only UDP channel on a local port the
// user chooses, the decoded sample packets shown in value labels and fed to
// the station's own strip chart, Smith chart and data logging windows, the
// port box with its stored number, the port state in menus, buttons,
// toolbar, status bars and captions, and the relays of the children's
// events. The terminal window creates and loads it once; a user's close
// (close box, File > Close, Esc) only hides it and decoding goes on.
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsErrorLog.h"
#include "terminal/IZephrelWorkStation.h"
#include "zephrel/clsZephrelDataPath.h"

#include <array>
#include <functional>
#include <memory>
#include <source_location>

class Panelry;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class clsUdpClientPort;
class clsStationWindow;
class frmDataLogging;
class frmSmithChartMulti;
class frmStripChart;
class IIOChannel;

class frmZephrelWorkStation : public IZephrelWorkStation, private IZephrelDataSink {
  Q_OBJECT
 public:
  static constexpr int DefaultUdpPortNumber = 11250;
  // Offsets of a child's first showing from this window's corner, in twips.
  static constexpr int DataLoggingOffset = 300;
  static constexpr int StripChartOffset = 600;
  static constexpr int SmithChartOffset = 900;

  frmZephrelWorkStation();
  ~frmZephrelWorkStation() override;

  // ---- What the terminal window uses ----
  QWidget* Window() override;
  void Load() override;
  void Unload() override;
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  // The port-open command: checks the port box, saves the number, sets the
  // channel's port and opens it.
  void mnuZephrelPortOpen_Click() override;

  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  QString WinRegistrySection() const { return m_section; }
  // This window, its strip chart or its data logging window is the active
  // window (not its Smith chart).
  bool ActiveForm() const;
  void SetZephrelPortStatus();

  // ---- Commands ----
  void mnuZephrelPortClose_Click();
  void mnuFileStartDataLogging_Click();
  void mnuFileStopDataLogging_Click();
  void mnuFileSaveStripChartGraphAs_Click();
  void mnuFilePrintStripChartGraph_Click();
  void mnuFileClose_Click();
  void mnuViewStripChartSetTimeScrollingAutoFit_Click();
  void mnuViewStripChartSetTimeScrolling_Click();
  void mnuViewStripChartScrolling_Click();
  void mnuViewStripChartFixed_Click();
  void mnuViewStripChartClearAllAxes_Click();
  void mnuToolsDataLogging_Click();
  void mnuToolsDataLoggingOptions_Click();
  void mnuToolsStripChart_Click();
  void mnuToolsSmithChart_Click();
  void mnuHelpDebugLog_Click();
  void mnuHelpClearDebugLog_Click();
  void mnuHelpAbout_Click();

  // ---- Ticks (the timers call them) ----
  void tmrReceive_Timer();
  void tmrPacketsPerSecond_Timer();

  // ---- Parts for tests and the benchmark ----
  clsUdpClientPort* UdpClientPort() const { return objUdpClientPort.get(); }
  IIOChannel* Channel() const;
  frmStripChart* StripChart() const { return frmStrip.get(); }
  frmSmithChartMulti* SmithChart() const { return frmSmith.get(); }
  frmDataLogging* DataLogging() const { return frmLogging.get(); }
  clsZephrelDataPath& DataPath() { return m_data; }
  clsCommandSurface& Commands() { return m_commands; }
  clsErrorLog& ErrorLog() { return m_log.Get(); }
  QTimer* ReceiveTimer() const { return tmrReceive; }
  QTimer* PacketsPerSecondTimer() const { return tmrPacketsPerSecond; }
  // Panel p (1-based) of status bar b, as shown.
  QString StatusPanelText(int b, int p) const;
  bool IsLoaded() const { return m_loaded && !m_unloaded; }

  // Controls, named as the window's own.
  Panelry* fmeUdpPortSettings = nullptr;
  Panelry* fmeStatus = nullptr;
  QLabel* lblUdpPortNumber = nullptr;
  QLineEdit* txtUdpPort = nullptr;
  QPushButton* cmdOpenPort = nullptr;
  QPushButton* cmdClosePort = nullptr;
  std::array<QLabel*, 2> lblSensor{};
  std::array<QLabel*, 2> lblRealVoltageValue{};
  std::array<QLabel*, 2> lblImaginaryVoltageValue{};
  std::array<QLabel*, 2> lblRealCurrentValue{};
  std::array<QLabel*, 2> lblImaginaryCurrentValue{};
  std::array<QLabel*, 2> lblFrequencyValue{};
  std::array<QLabel*, 2> lblSetpointValue{};
  QLabel* lblStatusValue = nullptr;
  QLabel* lblTimestampValue = nullptr;

 protected:
  // The port box selects its whole text when it gets the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The window, its strip chart or its data logging window was activated.
  void Activated();

 private:
  // IZephrelDataSink
  void AppendChartPoint(int intYAxisIndex, float sngValue) override;
  void LogSingleValue(int lngIndex, float sngValue) override;
  void AppendGammaPoint(qint16 channel, const PolarNumber& gamma) override;
  void ShowRecord(const modZephrelPacket::Record& record) override;
  void ShowReceiveBufferSize(const QString& strText) override;
  void ShowPacketsPerSecond(const QString& strText) override;

  void BuildControls();
  void BuildCommands();
  void LoadStripChart();
  void LoadDataLogging();
  void LoadSmithChart();
  void LoadItemList();
  void RelayChildren();
  void objUdpClientPort_PortOpened();
  void objUdpClientPort_PortClosed();
  void ShowPortClosed();
  void SetLabelsEnabled(bool boolEnabled);
  void ShowChild(QWidget* child, bool& placed, int offsetTwips);
  void ShowThisWindow();
  void frmLogging_LoggingStateChanged();
  void frmStrip_PrintGraphEnabledChange();
  void frmStrip_SaveGraphAsEnabledChange();
  bool Form_KeyPress(int intKeyAscii);
  bool Step(const std::function<void()>& step,
            const std::source_location& where = std::source_location::current());

  clsErrorLogRef m_log;
  QString m_section = QStringLiteral("ZephrelWorkStation");
  std::unique_ptr<clsStationWindow> m_window;
  clsCommandSurface m_commands;
  std::unique_ptr<clsPortStatusMirror> m_ports;
  std::unique_ptr<clsUdpClientPort> objUdpClientPort;
  std::unique_ptr<frmStripChart> frmStrip;
  std::unique_ptr<frmDataLogging> frmLogging;
  std::unique_ptr<frmSmithChartMulti> frmSmith;
  clsZephrelDataPath m_data{*this};
  QTimer* tmrReceive = nullptr;
  QTimer* tmrPacketsPerSecond = nullptr;
  std::array<std::array<QLabel*, 2>, 3> m_panels{};
  std::array<QStatusBar*, 3> sbrStatus{};
  QList<QLabel*> m_captionLabels;
  QList<QLabel*> m_valueLabels;
  bool m_stripPlaced = false;
  bool m_loggingPlaced = false;
  bool m_smithPlaced = false;
  bool m_loaded = false;
  bool m_unloaded = false;
};
