#pragma once
// The data logging window as a child of the VEXA work station: the
// station's calls mapped onto the window. The station gives the log, then
// the section, then loads; a caption it sets stands until the next port
// status update; it hides the menus of ports and stations it lacks. The
// window has no toolbar, so button visibility is ignored. The station's
// Start, Stop and Options commands press the window's buttons (a disabled
// one does nothing) and its mirrors read their enabled states.
#include "common/clsChildWindowNotices.h"
#include "datalog/widgets/frmDataLogging.h"
#include "vexachildren/IVexaDataLoggingWindow.h"

#include <QObject>
#include <QPushButton>
#include <memory>

class clsVexaDataLoggingChild final : public IVexaDataLoggingWindow {
 public:
  clsVexaDataLoggingChild() : m_window(std::make_unique<frmDataLogging>()) {
    QObject::connect(m_window.get(), &frmDataLogging::LoggingStateChanged, &m_notices,
                     &clsChildWindowNotices::LoggingStateChanged);
    QObject::connect(m_window.get(), &frmDataLogging::OptionsChanged, &m_notices,
                     &clsChildWindowNotices::OptionsChanged);
  }

  frmDataLogging* Logging() const { return m_window.get(); }

  QWidget* Window() override { return m_window.get(); }
  clsChildWindowEvents* Events() override { return m_window->Events(); }
  clsChildWindowNotices* Notices() override { return &m_notices; }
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

  void RunCommand(VexaChildCommand c) override {
    if (QPushButton* b = Button(c)) b->click();
  }
  bool CommandEnabled(VexaChildCommand c) const override {
    const QPushButton* b = Button(c);
    return b && b->isEnabled();
  }
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) override {
    m_window->SetVexaPortStatus(frmPortSettings, strWindowCaption);
  }
  void Restore() override { m_window->Restore(); }
  QString StatusText() const override { return m_window->ToString(); }

  void LoadList(const QVector<QString>& strDescriptions, const QVector<bool>& boolItemIsBoolean,
                const QVector<bool>& boolItemCanBeTrigger, const QVector<bool>& boolItemChecked) override {
    m_window->LoadList(strDescriptions, boolItemIsBoolean, boolItemCanBeTrigger, boolItemChecked);
  }
  void LogBooleanValue(int lngIndex, bool boolValue) override { m_window->LogBooleanValue(lngIndex, boolValue); }
  void LogSingleValue(int lngIndex, float sngValue) override { m_window->LogSingleValue(lngIndex, sngValue); }
  void LogStringValue(int lngIndex, const QString& strValue) override {
    m_window->LogStringValue(lngIndex, strValue);
  }
  bool ItemChecked(int lngIndex) const override { return m_window->Options().ItemChecked(lngIndex); }
  bool SetItemChecked(int lngIndex, bool boolChecked) override {
    frmDataLoggingOptions& o = m_window->Options();
    if (lngIndex < 0 || lngIndex >= o.ListCount()) return false;
    o.setItemChecked(lngIndex, boolChecked);
    return true;
  }

 private:
  QPushButton* Button(VexaChildCommand c) const {
    switch (c) {
      case VexaChildCommand::StartLogging: return m_window->cmdStartLogging;
      case VexaChildCommand::StopLogging: return m_window->cmdStopLogging;
      case VexaChildCommand::LoggingOptions: return m_window->cmdOptions;
      default: return nullptr;
    }
  }

  // Outlives the window, which may still raise a notice as it goes.
  clsChildWindowNotices m_notices;
  std::unique_ptr<frmDataLogging> m_window;
};
