/*
 * Keeps a connection flag and call counts in place of a real station: Connect primes the channel
 * once per connection, Disconnect allows it again, and the window's activation is passed on as
 * this object's own signal.
 */
#include "terminal/standins/clsArvelleWorkStationStandIn.h"

#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "terminal/standins/clsStandInWindow.h"

#include <QApplication>

clsArvelleWorkStationStandIn::clsArvelleWorkStationStandIn()
    : m_window(std::make_unique<clsStandInWindow>(QStringLiteral("Arvelle Work Station"))) {
  connect(m_window.get(), &clsStandInWindow::Activated, this, &IArvelleWorkStation::Activated);
}

clsArvelleWorkStationStandIn::~clsArvelleWorkStationStandIn() = default;

QWidget* clsArvelleWorkStationStandIn::Window() { return m_window.get(); }

bool clsArvelleWorkStationStandIn::ActiveForm() const {
  // An override wins even when it holds false; only an unset one leaves the decision to Qt.
  if (m_activeOverride) return *m_activeOverride;
  return QApplication::activeWindow() == m_window.get();
}

void clsArvelleWorkStationStandIn::Connect() {
  ++m_connectCalls;
  // A repeated call is counted but sends nothing until Disconnect clears the flag.
  if (m_connected) return;
  if (m_channel) {
    m_channel->SendByte(27);
    m_channel->ClearReceiveBuffers();
  }
  m_connected = true;
}

void clsArvelleWorkStationStandIn::Disconnect() {
  ++m_disconnectCalls;
  m_connected = false;
}

void clsArvelleWorkStationStandIn::SetTerminalPortStatus(frmDualPortSettings* ps) {
  if (ps) m_portStatus = ps->PortStatusString(frmDualPortSettings::TerminalPortIndex);
}
