/*
 * Imitates a station with two windows, main and RF, that share one connection state. The log and
 * channel handed in are passed on to objVexaHost, which RunVexaHost ticks only while connected.
 * Connect and Disconnect count each call but signal only a real change of state.
 */
#include "terminal/standins/clsVexaWorkStationStandIn.h"

#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "terminal/standins/clsStandInWindow.h"

#include <QApplication>

clsVexaWorkStationStandIn::clsVexaWorkStationStandIn()
    : m_window(std::make_unique<clsStandInWindow>(QStringLiteral("VEXA Work Station"))),
      m_rfWindow(std::make_unique<clsStandInWindow>(QStringLiteral("RF Work Station"))) {
  connect(m_window.get(), &clsStandInWindow::Activated, this, &IVexaWorkStation::Activated);
  connect(m_rfWindow.get(), &clsStandInWindow::Activated, this, &IVexaWorkStation::Activated);
  connect(m_window.get(), &clsStandInWindow::Closing, this, [this] {
    // The closing window has already hidden itself, so testing the other one is enough: Closing
    // goes out when neither is left showing, and an RF window that was never shown counts as
    // hidden.
    if (m_rfWindow->isHidden()) emit Closing();
  });
  connect(m_rfWindow.get(), &clsStandInWindow::Closing, this, [this] {
    if (m_window->isHidden()) emit Closing();
  });
}

clsVexaWorkStationStandIn::~clsVexaWorkStationStandIn() = default;

QWidget* clsVexaWorkStationStandIn::Window() { return m_window.get(); }

void clsVexaWorkStationStandIn::setErrorLogObj(ErrorLogPtr log) {
  // The copy must come first, because the next line moves from log.
  m_log = log;
  objVexaHost.setErrorLogObj(std::move(log));
}

void clsVexaWorkStationStandIn::setIOChannelObj(IIOChannel* ch) {
  m_channel = ch;
  objVexaHost.setIOChannelObj(ch);
}

void clsVexaWorkStationStandIn::RunVexaHost() {
  ++m_hostRuns;
  // A call while disconnected counts as a run but not as a step, and the host gets no tick.
  if (!m_connected) return;
  ++m_hostSteps;
  objVexaHost.objVexaTimer_Tick();
}

bool clsVexaWorkStationStandIn::ActiveForm() const {
  if (m_activeOverride) return *m_activeOverride;
  QWidget* a = QApplication::activeWindow();
  return a && (a == m_window.get() || a == m_rfWindow.get());
}

void clsVexaWorkStationStandIn::Connect(frmDualPortSettings*) {
  ++m_connectCalls;
  if (!m_connected) {
    m_connected = true;
    m_interfaceEnabled = m_autoEnable;
    // Both flags are set before the signal, so a directly connected slot reads the new state.
    emit UpdateConnectionStatus(QStringLiteral("Connected"));
  } else if (ActiveForm() && m_autoEnable) {
    // A repeated Connect can turn the interface back on after InterfaceDisable, but only while the
    // station counts as active.
    m_interfaceEnabled = true;
  }
}

void clsVexaWorkStationStandIn::Disconnect() {
  ++m_disconnectCalls;
  if (!m_connected) return;
  m_connected = false;
  m_interfaceEnabled = false;
  emit UpdateConnectionStatus(QStringLiteral("Disconnected"));
}

void clsVexaWorkStationStandIn::InterfaceDisable() {
  ++m_disableCalls;
  m_interfaceEnabled = false;
}

void clsVexaWorkStationStandIn::SetVexaPortStatus(frmDualPortSettings* ps) {
  if (ps) m_portStatus = ps->PortStatusString(frmDualPortSettings::VexaPortIndex);
}

void clsVexaWorkStationStandIn::Restore() {
  // Clears the minimised bit alone, so a maximised window comes back maximised.
  m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
  m_window->raise();
  m_window->activateWindow();
}

void clsVexaWorkStationStandIn::mnuWorkStationPyrance_Click() {
  // The port is requested before the RF window appears, and the window is shown whether or not it
  // opens.
  if (!m_channel || !m_channel->PortOpen()) emit OpenPort();
  m_rfWindow->show();
  m_rfWindow->raise();
  m_rfWindow->activateWindow();
}
