#pragma once
// The scope window as the VEXA work station drives it: the station's
// calls map onto frmScopePlot's own load, unload and caption, the window
// raises its events through its own family, its Open and Save As changes
// through the notices, and its put events go to the owner the station
// sets. The station's File menu runs the window's four File commands and
// mirrors their items. The station places, shows and stores the window
// itself.
#include "common/clsChildWindowNotices.h"
#include "scope/frmScopePlot.h"
#include "vexachildren/IVexaScopeWindow.h"

#include <memory>

class clsVexaScopeWindow : public IVexaScopeWindow {
 public:
  clsVexaScopeWindow();
  ~clsVexaScopeWindow() override;

  QWidget* Window() override;
  clsChildWindowEvents* Events() override;
  clsChildWindowNotices* Notices() override { return &m_notices; }
  // ScopeOpen, ScopeSaveAs, ScopeSaveAll and ScopePrint run the window's
  // File commands (a failing one is logged by the window's command
  // surface); the other commands do nothing.
  void RunCommand(VexaChildCommand c) override;
  // The enabled state of the command's File menu item.
  bool CommandEnabled(VexaChildCommand c) const override;
  void Restore() override;
  void setWinRegistrySection(const QString& strWinRegSection) override;
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  void Load() override;
  void Unload() override;
  void setCaption(const QString& strCaption) override;
  void setMenuVisible(const QString& strMenuName, bool boolVisible) override;
  void setToolbarButtonVisible(int intButtonIndex, bool boolVisible) override;
  void Disconnect() override;
  void PutSingleFinished(qint16 intVexaCommandIndex) override;
  void PutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess) override;
  void cmdScopeStop() override;
  void ProgramGetList(const clsVexaCommandTable& objVexaGetPutTable) override;
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) override;
  void setOwner(IVexaScopeOwner* objOwner) override { m_owner = objOwner; }

  frmScopePlot* Form() const { return m_form.get(); }
  qint16 LastPutFinished() const { return m_lastPut; }

 private:
  // The File menu item a command runs; empty for commands the scope lacks.
  static QString ItemOf(VexaChildCommand c);

  clsChildWindowNotices m_notices;
  std::unique_ptr<frmScopePlot> m_form;
  IVexaScopeOwner* m_owner = nullptr;
  qint16 m_lastPut = -1;
};
