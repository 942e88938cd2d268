#pragma once
// A Zephrel work station for the terminal's tests: a window, and a record
// of what the terminal window asked of it (its load with or without the
// shared log, the port-open commands).
#include "terminal/IZephrelWorkStation.h"
#include "tests/fakes/clsFakeWindow.h"

#include <memory>

class clsZephrelWorkStationFake : public IZephrelWorkStation {
 public:
  clsZephrelWorkStationFake() : m_window(std::make_unique<clsFakeWindow>(QStringLiteral("Zephrel Work Station"))) {}

  QWidget* Window() override { return m_window.get(); }
  void Load() override {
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
  std::unique_ptr<clsFakeWindow> m_window;
  ErrorLogPtr m_log;
  bool m_loaded = false;
  bool m_loadedWithLog = false;
  int m_portOpens = 0;
};
