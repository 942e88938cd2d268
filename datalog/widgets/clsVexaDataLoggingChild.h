#pragma once
// The data logging window as a child of the VEXA work station: the
// station's calls mapped onto the window. The station gives the log, then
// the section, then loads; a caption it sets stands until the next port
// status update; it hides the menus of ports and stations it lacks. The
// window has no toolbar, so button visibility is ignored.
#include "datalog/widgets/frmDataLogging.h"
#include "vexastation/IVexaChildWindow.h"

#include <memory>

class clsVexaDataLoggingChild final : public IVexaChildWindow {
 public:
  clsVexaDataLoggingChild() : m_window(std::make_unique<frmDataLogging>()) {}

  frmDataLogging* Logging() const { return m_window.get(); }

  QWidget* Window() override { return m_window.get(); }
  clsChildWindowEvents* Events() override { return m_window->Events(); }
  void setWinRegistrySection(const QString& strWinRegSection) override {
    m_window->setWinRegistrySection(strWinRegSection);
  }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_window->setErrorLogObj(std::move(objNewErrorLog)); }
  void Load() override { m_window->Form_Load(); }
  void Unload() override { m_window->Form_Unload(); }
  void setCaption(const QString& strCaption) override { m_window->setWindowTitle(strCaption); }
  void setMenuVisible(const QString& strMenuName, bool boolVisible) override {
    m_window->Commands().setVisible(strMenuName, boolVisible);
  }
  void setToolbarButtonVisible(int, bool) override {}

 private:
  std::unique_ptr<frmDataLogging> m_window;
};
