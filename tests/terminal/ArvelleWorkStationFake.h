#pragma once
// An Arvelle work station for the terminal's tests: a window, and a
// connection that follows Connect and Disconnect at once. Connecting sends
// ESC on the terminal channel and clears its receive buffers, as the real
// station does before its status poll.
#include "terminal/IArvelleWorkStation.h"

#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "tests/fakes/clsFakeWindow.h"

#include <QApplication>
#include <QPointer>
#include <memory>
#include <optional>

class clsArvelleWorkStationFake : public IArvelleWorkStation {
 public:
  clsArvelleWorkStationFake() : m_window(std::make_unique<clsFakeWindow>(QStringLiteral("Arvelle Work Station"))) {
    connect(m_window.get(), &clsFakeWindow::Activated, this, &IArvelleWorkStation::Activated);
  }

  QWidget* Window() override { return m_window.get(); }
  void Load() override {
    m_loadedWithLog = m_log != nullptr;
    m_loaded = true;
  }
  void Unload() override { m_loaded = false; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_log = std::move(objNewErrorLog); }
  void setIOChannelObj(IIOChannel* objNewIOChannel) override { m_channel = objNewIOChannel; }
  bool ActiveForm() const override {
    if (m_activeOverride) return *m_activeOverride;
    return QApplication::activeWindow() == m_window.get();
  }
  void Connect() override {
    ++m_connectCalls;
    if (m_connected) return;
    if (m_channel) {
      m_channel->SendByte(27);
      m_channel->ClearReceiveBuffers();
    }
    m_connected = true;
  }
  void Disconnect() override {
    ++m_disconnectCalls;
    m_connected = false;
  }
  void SetTerminalPortStatus(frmDualPortSettings* ps) override {
    if (ps) m_portStatus = ps->PortStatusString(frmDualPortSettings::TerminalPortIndex);
  }

  bool Loaded() const { return m_loaded; }
  // Whether the debug log was there when it loaded.
  bool LoadedWithLog() const { return m_loadedWithLog; }
  ErrorLogPtr Log() const { return m_log; }
  bool Connected() const { return m_connected; }
  IIOChannel* IOChannel() const { return m_channel; }
  int ConnectCalls() const { return m_connectCalls; }
  int DisconnectCalls() const { return m_disconnectCalls; }
  QString PortStatus() const { return m_portStatus; }
  void setActiveOverride(std::optional<bool> b) { m_activeOverride = b; }

 private:
  std::unique_ptr<clsFakeWindow> m_window;
  ErrorLogPtr m_log;
  QPointer<IIOChannel> m_channel;
  std::optional<bool> m_activeOverride;
  bool m_loaded = false;
  bool m_loadedWithLog = false;
  bool m_connected = false;
  int m_connectCalls = 0;
  int m_disconnectCalls = 0;
  QString m_portStatus;
};
