/*
 * Works as a small state machine around one connection flag and an embedded command host. The log,
 * the channel and the retry timeout are kept here for reading back and also passed to the host, so
 * both work with the same objects. Connect and Disconnect switch the flag, and RunVexaHost ticks
 * the host only while it is set. The call counters go up before the state is looked at, so a test
 * can tell a call without effect from one that did not come. Two windows share the Activated and
 * Closing signals.
 */
#pragma once
// A VEXA work station for the terminal's tests: a window, and a connection
// state that follows Connect, Disconnect and InterfaceDisable at once, so
// the terminal's hand-over can be used and watched. It holds a
// real VEXA command host on the VEXA channel: the VEXA port's data event
// runs one step of it while the station is connected.
#include "terminal/IVexaWorkStation.h"

#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "protocols/clsVexaHost.h"
#include "tests/fakes/clsFakeWindow.h"

#include <QApplication>
#include <QPointer>
#include <memory>
#include <optional>

class clsVexaWorkStationFake : public IVexaWorkStation {
 public:
  clsVexaWorkStationFake();
  ~clsVexaWorkStationFake() override;

  QWidget* Window() override;
  // Notes whether a log was present at this moment; setting one afterwards does not change what
  // LoadedWithLog answers, so setErrorLogObj has to come first to be seen.
  void Load() override {
    m_loadedWithLog = m_log != nullptr;
    m_loaded = true;
  }
  // Clears the loaded flag alone: the connection, the channel and the LoadedWithLog answer stay as
  // they were.
  void Unload() override { m_loaded = false; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  void setIOChannelObj(IIOChannel* objNewIOChannel) override;
  void setVexaProtocolTimeout(float sngTimeout) override {
    m_timeout = sngTimeout;
    objVexaHost.setRetryTimeout(sngTimeout);
  }
  void setProgramPyranceWorkStationOnVisible(bool b) override { ProgramPyranceOnVisible = b; }
  void setProgramPulseEdgePlotOnVisible(bool b) override { ProgramPulseEdgeOnVisible = b; }
  void setProgramSmithChartOnVisible(bool b) override { ProgramSmithOnVisible = b; }
  void setStartupWindowVexaPulseEdgePlot(bool b) override { StartupPulseEdge = b; }
  void setStartupWindowVexaSmithChart(bool b) override { StartupSmith = b; }
  void setShowAdvancedOptions(bool boolShowAdvanced) override { m_advanced = boolShowAdvanced; }
  bool ActiveForm() const override;
  void Connect(frmDualPortSettings* objPortSettings) override;
  void Disconnect() override;
  void InterfaceDisable() override;
  void RunVexaHost() override;
  void SetVexaPortStatus(frmDualPortSettings* objPortSettings) override;
  void Restore() override;
  void Moved() override { ++m_moves; }
  void mnuWorkStationPyrance_Click() override;
  void mnuToolsStripChart_Click() override { ++m_toolShows; }
  void mnuToolsScatterPlot_Click() override { ++m_toolShows; }
  void mnuToolsScope_Click() override { ++m_toolShows; }
  void mnuToolsDataLogging_Click() override { ++m_toolShows; }

  // ---- What a user (or a test) can see of it ----
  // The get-list choices and start-up flags last handed over, kept until
  // the real station uses them.
  bool ProgramPyranceOnVisible = false;
  bool ProgramPulseEdgeOnVisible = false;
  bool ProgramSmithOnVisible = false;
  bool StartupPulseEdge = false;
  bool StartupSmith = false;
  bool Loaded() const { return m_loaded; }
  bool LoadedWithLog() const { return m_loadedWithLog; }
  ErrorLogPtr Log() const { return m_log; }
  bool Connected() const { return m_connected; }
  bool InterfaceEnabled() const { return m_interfaceEnabled; }
  bool AutoEnable() const { return m_autoEnable; }
  // Read by the next Connect; the interface's present state does not change here.
  void setAutoEnable(bool b) { m_autoEnable = b; }
  IIOChannel* IOChannel() const { return m_channel; }
  float VexaProtocolTimeout() const { return m_timeout; }
  bool AdvancedOptionsShown() const { return m_advanced; }
  int ConnectCalls() const { return m_connectCalls; }
  int DisconnectCalls() const { return m_disconnectCalls; }
  int InterfaceDisableCalls() const { return m_disableCalls; }
  int HostRuns() const { return m_hostRuns; }
  // The steps that RunVexaHost ran on the host (only while connected).
  int HostSteps() const { return m_hostSteps; }
  clsVexaHost& VexaHost() { return objVexaHost; }
  int Moves() const { return m_moves; }
  int ToolShows() const { return m_toolShows; }
  QString PortStatus() const { return m_portStatus; }
  // Fixes what ActiveForm answers (nothing: the real active window).
  void setActiveOverride(std::optional<bool> b) { m_activeOverride = b; }

 private:
  std::unique_ptr<clsFakeWindow> m_window;
  // Window() does not return this one: mnuWorkStationPyrance_Click shows it, and it counts as the
  // station's own in ActiveForm.
  std::unique_ptr<clsFakeWindow> m_rfWindow;
  ErrorLogPtr m_log;
  // Turns null by itself when the channel is destroyed, which the null check in
  // mnuWorkStationPyrance_Click relies on.
  QPointer<IIOChannel> m_channel;
  std::optional<bool> m_activeOverride;
  // Reported until setVexaProtocolTimeout is called; this starting value is not passed to the
  // host.
  float m_timeout = 5.0f;
  bool m_loaded = false;
  bool m_loadedWithLog = false;
  bool m_advanced = false;
  bool m_connected = false;
  bool m_interfaceEnabled = false;
  bool m_autoEnable = true;
  int m_connectCalls = 0;
  int m_disconnectCalls = 0;
  int m_disableCalls = 0;
  int m_hostRuns = 0;
  int m_hostSteps = 0;
  clsVexaHost objVexaHost;
  int m_moves = 0;
  int m_toolShows = 0;
  QString m_portStatus;
};

// ---- Definitions ----
inline clsVexaWorkStationFake::clsVexaWorkStationFake()
    : m_window(std::make_unique<clsFakeWindow>(QStringLiteral("VEXA Work Station"))),
      m_rfWindow(std::make_unique<clsFakeWindow>(QStringLiteral("RF Work Station"))) {
  connect(m_window.get(), &clsFakeWindow::Activated, this, &IVexaWorkStation::Activated);
  connect(m_rfWindow.get(), &clsFakeWindow::Activated, this, &IVexaWorkStation::Activated);
  // Closing goes out only when the other window is hidden, so with both open the first to close
  // emits nothing. A window that was not yet shown counts as hidden, so closing the main window
  // alone is enough.
  connect(m_window.get(), &clsFakeWindow::Closing, this, [this] {
    if (m_rfWindow->isHidden()) emit Closing();
  });
  connect(m_rfWindow.get(), &clsFakeWindow::Closing, this, [this] {
    if (m_window->isHidden()) emit Closing();
  });
}

inline clsVexaWorkStationFake::~clsVexaWorkStationFake() = default;

inline QWidget* clsVexaWorkStationFake::Window() { return m_window.get(); }

inline void clsVexaWorkStationFake::setErrorLogObj(ErrorLogPtr log) {
  // Copied here first, because the move on the next line leaves the parameter empty.
  m_log = log;
  objVexaHost.setErrorLogObj(std::move(log));
}

inline void clsVexaWorkStationFake::setIOChannelObj(IIOChannel* ch) {
  m_channel = ch;
  objVexaHost.setIOChannelObj(ch);
}

// Three calls with the station connected for just one of them give HostRuns 3 and HostSteps 1.
inline void clsVexaWorkStationFake::RunVexaHost() {
  ++m_hostRuns;
  if (!m_connected) return;
  ++m_hostSteps;
  objVexaHost.objVexaTimer_Tick();
}

inline bool clsVexaWorkStationFake::ActiveForm() const {
  // A set override wins even when it holds false; the test is for a value being there, not for
  // what it says.
  if (m_activeOverride) return *m_activeOverride;
  QWidget* a = QApplication::activeWindow();
  return a && (a == m_window.get() || a == m_rfWindow.get());
}

// The port settings are not used. The first call connects, and the interface follows the
// auto-enable flag. A repeated call sends no status; it can only switch the interface back on, for
// instance after InterfaceDisable, and needs both auto-enable and an active station window for
// that.
inline void clsVexaWorkStationFake::Connect(frmDualPortSettings*) {
  ++m_connectCalls;
  if (!m_connected) {
    m_connected = true;
    m_interfaceEnabled = m_autoEnable;
    emit UpdateConnectionStatus(QStringLiteral("Connected"));
  } else if (ActiveForm() && m_autoEnable) {
    m_interfaceEnabled = true;
  }
}

// A call while not connected is counted but emits nothing. The flags are cleared before the
// signal, so a directly connected slot already reads Connected() as false.
inline void clsVexaWorkStationFake::Disconnect() {
  ++m_disconnectCalls;
  if (!m_connected) return;
  m_connected = false;
  m_interfaceEnabled = false;
  emit UpdateConnectionStatus(QStringLiteral("Disconnected"));
}

// Leaves the connection up, so RunVexaHost goes on stepping the host.
inline void clsVexaWorkStationFake::InterfaceDisable() {
  ++m_disableCalls;
  m_interfaceEnabled = false;
}

// Takes a copy of the status text at the time of the call; a null model keeps the previous text.
inline void clsVexaWorkStationFake::SetVexaPortStatus(frmDualPortSettings* ps) {
  if (ps) m_portStatus = ps->PortStatusString(frmDualPortSettings::VexaPortIndex);
}

inline void clsVexaWorkStationFake::Restore() {
  // Removes only the minimized bit, so a window that was maximized before comes back maximized.
  m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
  m_window->raise();
  m_window->activateWindow();
}

inline void clsVexaWorkStationFake::mnuWorkStationPyrance_Click() {
  // A missing channel counts as a closed port. The request goes out before the window is shown,
  // and the window appears whether or not the port opens.
  if (!m_channel || !m_channel->PortOpen()) emit OpenPort();
  m_rfWindow->show();
  m_rfWindow->raise();
  m_rfWindow->activateWindow();
}
