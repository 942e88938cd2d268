#pragma once
// What the VEXA work station's engine site (clsVexaStationSite) needs of
// the station window: its status bars, lamps, bound controls, read-back
// rows, fault and warning panels, collection lists, the put panel's few
// calls, the commands it shows children with, and the wait window. The
// window implements it; a test gives the site a fake.
#include "vexastation/core/IVexaConnectionSite.h"
#include "vexastation/core/IVexaReadBackSite.h"
#include "vexastation/core/clsVexaCollectionList.h"
#include "vexastation/core/clsVexaPutCommands.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class frmWaitCancel;

class IVexaStationView {
 public:
  virtual ~IVexaStationView() = default;

  // ---- Status bars and lamps ----
  virtual void SetVexaStatusText(const QString& strStatus) = 0;
  virtual void SetUnitStatusText(int intPanel, const QString& strText) = 0;
  virtual void PaintLamp(VexaLamp l, quint32 lngColor) = 0;
  virtual void EnableLampLabel(VexaLamp l) = 0;

  // ---- The controls the engine binds by name ----
  virtual void SetControlEnabled(VexaControl c, bool boolEnabled) = 0;
  virtual bool ControlEnabled(VexaControl c) const = 0;
  virtual void SetControlTag(VexaControl c, const QString& strTag) = 0;
  virtual void SetFaultsWarningsTabsEnabled(bool boolFaults, bool boolWarnings) = 0;
  // The Show entry, its button and the clearing entry of child intIndex.
  virtual void SetChildCommandsEnabled(int intIndex, bool boolEnabled) = 0;

  // ---- Read-back rows, fault and warning panels ----
  virtual void ClearReadBackRows() = 0;
  virtual void SetReadBackRows(const QVector<VexaReadBackRow>& rows) = 0;
  virtual void SetReadBackRowText(int intRow, const QString& strText) = 0;
  virtual std::optional<QString> ReadBackRowText(int intRow) const = 0;
  virtual void ResetRowScrollBars() = 0;
  virtual void ShowFaults(const QStringList& texts) = 0;
  virtual void ShowWarnings(const QStringList& texts) = 0;

  // ---- Collection lists ----
  virtual void FillCollectionLists(const QList<VexaCollectionEntry>& all,
                                   const QList<VexaFilteredEntry>& filtered) = 0;
  virtual QString FilterCollectionListText() const = 0;

  // ---- The put panel ----
  virtual int PutListIndex() const = 0;
  virtual void SetControlPanelBackColor(quint32 lngColor) = 0;
  virtual void LoadPutCommandInfo() = 0;
  virtual void txtFilter_Change() = 0;
  virtual QList<PutCommandLastSent> LastSentPuts() const = 0;
  // Auto Interface Enable ticked and Interface Enable enabled.
  virtual bool AutoInterfaceEnableReady() const = 0;
  virtual void PressInterfaceEnable() = 0;
  virtual void PressInterfaceDisable() = 0;

  // ---- The window ----
  // The station window is shown; it or one of its children is active.
  virtual bool StationShown() const = 0;
  virtual bool StationActive() const = 0;
  virtual bool SmithChartTestOn() const = 0;
  // Child intIndex's Show command (shown, docked, and reprogrammed when
  // its items were held back).
  virtual void RunShowCommand(int intIndex) = 0;
  virtual void ShowWarningBox(const QString& strTitle, const QString& strText) = 0;
  // The modal disconnect wait; null before the load and after the unload.
  virtual frmWaitCancel* DisconnectWait() const = 0;
};
