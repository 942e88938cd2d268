/*
 * Records what is done to it: whether it is loaded, whether a log was present at loading, and how
 * often the port-open click arrived, for a caller to read back.
 */
#pragma once
// Stands in for the Zephrel work station until it is built.
#include "terminal/IZephrelWorkStation.h"

#include <memory>

class clsStandInWindow;

class clsZephrelWorkStationStandIn : public IZephrelWorkStation {
  Q_OBJECT
 public:
  clsZephrelWorkStationStandIn();
  ~clsZephrelWorkStationStandIn() override;

  QWidget* Window() override;
  void Load() override {
    // Sampled at load time: a log set afterwards leaves this false until the next Load, and Unload
    // does not reset it.
    m_loadedWithLog = m_log != nullptr;
    m_loaded = true;
  }
  void Unload() override { m_loaded = false; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_log = std::move(objNewErrorLog); }
  void mnuZephrelPortOpen_Click() override { ++m_portOpens; }

  bool Loaded() const { return m_loaded; }
  bool LoadedWithLog() const { return m_loadedWithLog; }
  ErrorLogPtr Log() const { return m_log; }
  int PortOpens() const { return m_portOpens; }

 private:
  std::unique_ptr<clsStandInWindow> m_window;
  ErrorLogPtr m_log;
  bool m_loaded = false;
  bool m_loadedWithLog = false;
  int m_portOpens = 0;
};
