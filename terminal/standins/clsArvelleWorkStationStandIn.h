#pragma once
// Stands in for the Arvelle work station until it is built: connecting
// sends ESC on the terminal channel and clears its receive buffers, as the
// station does before its status poll.
#include "terminal/IArvelleWorkStation.h"

#include "io/IIOChannel.h"

#include <QPointer>
#include <memory>
#include <optional>

class clsStandInWindow;

class clsArvelleWorkStationStandIn : public IArvelleWorkStation {
  Q_OBJECT
 public:
  clsArvelleWorkStationStandIn();
  ~clsArvelleWorkStationStandIn() override;

  QWidget* Window() override;
  void Load() override { m_loadedWithLog = m_log != nullptr; m_loaded = true; }
  void Unload() override { m_loaded = false; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_log = std::move(objNewErrorLog); }
  void setIOChannelObj(IIOChannel* objNewIOChannel) override { m_channel = objNewIOChannel; }
  bool ActiveForm() const override;
  void Connect() override;
  void Disconnect() override;
  void SetTerminalPortStatus(frmDualPortSettings* objPortSettings) override;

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
  std::unique_ptr<clsStandInWindow> m_window;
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
