#include "vexastation/clsVexaStationSite.h"

#include "vexastation/frmVexaWorkStation.h"

#include "common/frmWaitCancel.h"
#include "framectl/Panelry.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

bool clsVexaStationSite::SmithChartTestRandomData() const { return m_s.SmithChartTestRandomData(); }
void clsVexaStationSite::SetVexaStatusText(const QString& strStatus) { m_s.SetVexaStatusText(strStatus); }
void clsVexaStationSite::SetPyranceConnectionStatus(const QString& strStatus) {
  m_s.SetPyranceConnectionStatus(strStatus);
}
void clsVexaStationSite::SetUnitStatusText(int intPanel, const QString& strText) {
  m_s.SetUnitStatusText(intPanel, strText);
}
void clsVexaStationSite::SetLampFillColor(VexaLamp l, quint32 lngColor) { m_s.SetLampFillColor(l, lngColor); }
quint32 clsVexaStationSite::LampFillColor(VexaLamp l) const { return m_s.LampFillColor(l); }
void clsVexaStationSite::SetControlPanelBackColor(quint32 lngColor) { m_s.SetControlPanelBackColor(lngColor); }
void clsVexaStationSite::ClearReadBackRows() { m_s.ClearReadBackRows(); }
void clsVexaStationSite::ScopePutSingleFinished(qint16 intVexaCommandIndex) {
  m_s.ScopePutSingleFinished(intVexaCommandIndex);
}
void clsVexaStationSite::ScopePutSingleFinished(qint16 intVexaCommandIndex, bool boolSuccess) {
  m_s.ScopePutSingleFinished(intVexaCommandIndex, boolSuccess);
}
void clsVexaStationSite::ScopeProgramGetList() { m_s.ScopeProgramGetList(); }
bool clsVexaStationSite::StationActive() const { return m_s.StationActive(); }
void clsVexaStationSite::tmrReadBacks_Timer() { m_s.tmrReadBacks_Timer(); }
void clsVexaStationSite::RebuildStatusTab() { m_s.RebuildStatusTab(); }
void clsVexaStationSite::SetReadBackRows(const QVector<VexaReadBackRow>& rows) { m_s.SetReadBackRows(rows); }
void clsVexaStationSite::ResetRowScrollBars() { m_s.ResetRowScrollBars(); }
void clsVexaStationSite::EnableLampLabel(const QString& strDescription) { m_s.EnableLampLabel(strDescription); }
void clsVexaStationSite::SetPulseEdgePlotCommandsEnabled(bool boolEnabled) {
  m_s.SetPulseEdgePlotCommandsEnabled(boolEnabled);
}
void clsVexaStationSite::SetSmithChartCommandsEnabled(bool boolEnabled) {
  m_s.SetSmithChartCommandsEnabled(boolEnabled);
}
void clsVexaStationSite::SetFaultsWarningsTabsEnabled(bool boolFaults, bool boolWarnings) {
  m_s.SetFaultsWarningsTabsEnabled(boolFaults, boolWarnings);
}
bool clsVexaStationSite::WindowVisible(VexaReadBackWindow w) const { return m_s.WindowVisible(w); }
void clsVexaStationSite::ShowPulseEdgePlot() { m_s.ShowPulseEdgePlot(); }
void clsVexaStationSite::ShowSmithChart() { m_s.ShowSmithChart(); }
void clsVexaStationSite::PyranceAddItems(clsVexaParser& parser, int intGetListIndex, clsVexaListModel& model) {
  m_s.PyranceAddItems(parser, intGetListIndex, model);
}
void clsVexaStationSite::ShowWarningBox(const QString& strTitle, const QString& strText) {
  m_s.ShowWarningBox(strTitle, strText);
}
void clsVexaStationSite::SetReadBackRowText(int intRow, const QString& strText) {
  m_s.SetReadBackRowText(intRow, strText);
}
std::optional<QString> clsVexaStationSite::ReadBackRowText(int intRow) const { return m_s.ReadBackRowText(intRow); }
void clsVexaStationSite::SetStatusLamp(VexaLamp l, quint32 lngColor) { m_s.SetStatusLamp(l, lngColor); }
void clsVexaStationSite::ShowFaults(const QStringList& texts) { m_s.ShowFaults(texts); }
void clsVexaStationSite::ShowWarnings(const QStringList& texts) { m_s.ShowWarnings(texts); }
void clsVexaStationSite::frmScope_SendVexaPutCommand(qint16 intVexaCommandIndex, const Variant& vntData) {
  m_s.frmScope_SendVexaPutCommand(intVexaCommandIndex, vntData);
}
void clsVexaStationSite::frmScope_SendVexaPutCommandDescription(const QString& strVexaDescription,
                                                                const Variant& vntData) {
  m_s.frmScope_SendVexaPutCommandDescription(strVexaDescription, vntData);
}
void clsVexaStationSite::StopDataLogging() { m_s.StopDataLogging(); }
void clsVexaStationSite::PyranceConnect() { m_s.PyranceConnect(); }
void clsVexaStationSite::PyranceDisplayData(qint16 intVexaCommandIndex, const Variant& vntData) {
  m_s.PyranceDisplayData(intVexaCommandIndex, vntData);
}
void clsVexaStationSite::ReplayLastSentPuts(const clsVexaCommandTable& table) { m_s.ReplayLastSentPuts(table); }
void clsVexaStationSite::LoadPutCommandInfo() { m_s.LoadPutCommandInfo(); }
void clsVexaStationSite::txtFilter_Change() { m_s.txtFilter_Change(); }
void clsVexaStationSite::AutoEnableInterface() { m_s.AutoEnableInterface(); }
void clsVexaStationSite::AutomaticInterfaceEnable() { m_s.AutomaticInterfaceEnable(); }
void clsVexaStationSite::PressInterfaceDisable() { m_s.PressInterfaceDisable(); }

// The disconnect wait: a modal window whose own loop keeps serving the
// engine's timer and the channel's events until the engine closes it. A
// disconnect the user asked for in the station holds the whole program; one
// the program starts by itself (the terminal taking the port back, a
// reconnect) holds only the shown station, leaves the keyboard in the
// window that has it and gives the activation back there when it closes.
// A station not shown has no window for its wait to stand over: that wait
// holds the program, as the user's own does.
void clsVexaStationSite::ShowDisconnectWait(const QString& caption, const QString& status) {
  QPointer<frmWaitCancel> w = m_s.m_disconnectCancel;
  if (!w) return;  // without its window the disconnect runs on its own timer
  const bool shown = m_s.Window() && m_s.Window()->isVisible();
  const bool stationActive = m_s.ActiveForm();
  const bool holdsAll = !shown || (stationActive && !(m_s.m_connection && m_s.m_connection->ReconnectFlag()));
  const bool takesFocus = stationActive || !shown;
  const QPointer<QWidget> active = QApplication::activeWindow();
  // Not even the window manager gives it the focus (so none falls back to
  // the station when it closes); its Cancel still takes a click.
  w->setWindowFlag(Qt::WindowDoesNotAcceptFocus, !takesFocus);
  w->setAttribute(Qt::WA_ShowWithoutActivating, !takesFocus);
  w->setWindowModality(holdsAll ? Qt::ApplicationModal : Qt::WindowModal);
  w->setWindowTitle(caption);
  w->setShowStatusEllipsis(true);
  w->setStatus(status);
  ++m_s.m_waitDepth;
  m_s.Step([&] { w->Show(true); });
  --m_s.m_waitDepth;
  if (w) w->setShowStatusEllipsis(false);
  if (!takesFocus && active && active->isVisible() && QApplication::activeWindow() != active)
    active->activateWindow();
}

void clsVexaStationSite::CloseDisconnectWait() {
  if (m_s.m_disconnectCancel) m_s.m_disconnectCancel->CloseWindow();
}

QWidget* clsVexaStationSite::ControlWidget(VexaControl c) const {
  switch (c) {
    case VexaControl::cmdControlInterfaceEnable:
      return m_s.m_panel->cmdControlInterfaceEnable;
    case VexaControl::cmdControlInterfaceDisable:
      return m_s.m_panel->cmdControlInterfaceDisable;
    case VexaControl::cmdControlRfOn:
      return m_s.m_panel->cmdControlRfOn;
    case VexaControl::cmdControlRfOff:
      return m_s.m_panel->cmdControlRfOff;
    case VexaControl::chkAutoInterfaceEnable:
      return m_s.m_panel->chkAutoInterfaceEnable;
    case VexaControl::fmeInterfaceEnable:
      return m_s.m_panel->fmeInterfaceEnable;
    case VexaControl::fmeRfOnOff:
      return m_s.m_panel->fmeRfOnOff;
    case VexaControl::lstCollectionListFiltered: return m_s.lstCollectionListFiltered;
    case VexaControl::lstPutList:
      return m_s.m_panel->lstPutList;
    case VexaControl::cmdSend:
      return m_s.m_panel->cmdSend;
    case VexaControl::lblFault: return m_s.lblFault.value(0);
    case VexaControl::lblWarning: return m_s.lblWarning.value(0);
    case VexaControl::lblStatusRfOn: return m_s.lblStatusRfOn;
    case VexaControl::lblStatusFault: return m_s.lblStatusFault;
    case VexaControl::lblStatusWarning: return m_s.lblStatusWarning;
    case VexaControl::lblStatusInterfaceHasControl: return m_s.lblStatusInterfaceHasControl;
    default: return nullptr;
  }
}

QAction* clsVexaStationSite::ControlAction(VexaControl c) const {
  switch (c) {
    case VexaControl::mnuControlInterfaceEnable: return m_s.mnuControl.at(0);
    case VexaControl::mnuControlInterfaceDisable: return m_s.mnuControl.at(1);
    case VexaControl::mnuControlRfOn: return m_s.mnuControl.at(2);
    case VexaControl::mnuControlRfOff: return m_s.mnuControl.at(3);
    case VexaControl::mnuControlAutoInterfaceEnable: return m_s.mnuControlAutoInterfaceEnable;
    case VexaControl::mnuFileSaveVexaGetPutTable: return m_s.mnuFileSaveVexaGetPutTable;
    case VexaControl::mnuFileSaveVexaFaultWarningTable: return m_s.mnuFileSaveVexaFaultWarningTable;
    default: return nullptr;
  }
}

void clsVexaStationSite::SetControlEnabled(VexaControl c, bool enable) {
  auto all = [enable](const auto& widgets) {
    for (QWidget* w : widgets)
      if (w) w->setEnabled(enable);
  };
  switch (c) {
    case VexaControl::lblInstructions: all(m_s.lblInstructions); return;
    case VexaControl::lblReadBack: all(m_s.lblReadBack); return;
    case VexaControl::txtReadBack: all(m_s.txtReadBack); return;
    case VexaControl::lblFault: all(m_s.lblFault); return;
    case VexaControl::lblWarning: all(m_s.lblWarning); return;
    case VexaControl::tabFaults: m_s.tabDataTabs->setTabEnabled(2, enable); return;
    case VexaControl::tabWarnings: m_s.tabDataTabs->setTabEnabled(3, enable); return;
    default: break;
  }
  if (QAction* a = ControlAction(c)) a->setEnabled(enable);
  if (QWidget* w = ControlWidget(c)) w->setEnabled(enable);
}

// The state of the control itself: a frame or a list switched off keeps
// its children's own flags, as the engine's binding reads them.
bool clsVexaStationSite::ControlEnabled(VexaControl c) const {
  switch (c) {
    case VexaControl::tabFaults: return m_s.tabDataTabs->isTabEnabled(2);
    case VexaControl::tabWarnings: return m_s.tabDataTabs->isTabEnabled(3);
    default: break;
  }
  if (QAction* a = ControlAction(c)) return a->isEnabled();
  if (QWidget* w = ControlWidget(c)) return !w->testAttribute(Qt::WA_ForceDisabled);
  return false;
}

void clsVexaStationSite::SetControlTag(VexaControl c, const QString& tag) {
  if (QWidget* w = ControlWidget(c)) w->setProperty("Tag", tag);
  if (QAction* a = ControlAction(c)) a->setProperty("Tag", tag);
}

int clsVexaStationSite::PutListIndex() const { return m_s.m_panel->lstPutList->currentRow(); }

// Both boxes are refilled whole, with their own tick events held back.
void clsVexaStationSite::SetCollectionListFiltered(const QList<VexaFilteredEntry>& entries) {
  {
    const QSignalBlocker block(m_s.lstCollectionList);
    m_s.lstCollectionList->clear();
    if (m_s.m_connection) {
      for (const clsVexaConnection::CollectionEntry& e : m_s.m_connection->lstCollectionList()) {
        auto* item = new QListWidgetItem(e.Description, m_s.lstCollectionList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.Checked ? Qt::Checked : Qt::Unchecked);
      }
    }
  }
  const QSignalBlocker block(m_s.lstCollectionListFiltered);
  m_s.lstCollectionListFiltered->clear();
  for (const VexaFilteredEntry& e : entries) {
    auto* item = new QListWidgetItem(e.Description, m_s.lstCollectionListFiltered);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(e.Checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, e.ItemData);
  }
}

QString clsVexaStationSite::FilterCollectionListText() const { return m_s.txtFilterCollectionList->text(); }

void clsVexaStationSite::ScopeStop() {
  if (m_s.m_scope) m_s.Step([&] { m_s.m_scope->cmdScopeStop(); });
}
void clsVexaStationSite::ScopeDisconnect() {
  if (m_s.m_scope) m_s.Step([&] { m_s.m_scope->Disconnect(); });
}
void clsVexaStationSite::PyranceDisconnect() {
  if (m_s.m_pyrance) m_s.Step([&] { m_s.m_pyrance->Disconnect(); });
}
void clsVexaStationSite::PyrancePutSingleFinished(bool success, qint16 index) {
  if (m_s.m_pyrance) m_s.Step([&] { m_s.m_pyrance->PutSingleFinished(success, index); });
}

