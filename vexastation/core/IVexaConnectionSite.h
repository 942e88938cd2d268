#pragma once
// What the VEXA connection engine needs of the window it runs in. The
// station window implements it; tests implement it with a recorder. Every
// member has a harmless default, so a site overrides what it shows.
//
// The modal wait is the one member with a duty: ShowDisconnectWait shows
// the disconnect wait window modally and returns only after
// CloseDisconnectWait has been called (from a timer tick or event served
// meanwhile by a nested event loop).
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The unit-facing controls the engine enables, disables or tags.
enum class VexaControl {
  cmdControlInterfaceEnable,
  cmdControlInterfaceDisable,
  cmdControlRfOn,
  cmdControlRfOff,
  chkAutoInterfaceEnable,
  fmeInterfaceEnable,  // Panelry frame
  fmeRfOnOff,          // Panelry frame
  mnuControlInterfaceEnable,  // mnuControl(0) "Interface &Enable"
  mnuControlInterfaceDisable, // mnuControl(1) "&Interface Disable"
  mnuControlRfOn,             // mnuControl(2) "RF O&n"
  mnuControlRfOff,            // mnuControl(3) "RF O&ff"
  mnuControlAutoInterfaceEnable,
  mnuFileSaveVexaGetPutTable,
  mnuFileSaveVexaFaultWarningTable,
  lstCollectionListFiltered,
  lstPutList,
  cmdSend,
  lblInstructions,  // every label of the array
  lblReadBack,      // every label of the array
  txtReadBack,      // every text box of the array
  lblFault,
  lblWarning,
  lblStatusRfOn,
  lblStatusFault,
  lblStatusWarning,
  lblStatusInterfaceHasControl,
  tabFaults,    // tab 2 of tabData
  tabWarnings,  // tab 3 of tabData
};

enum class VexaLamp { shpStatusRfOn, shpStatusFault, shpStatusWarning, shpStatusInterfaceHasControl };

// One entry of the filtered collection list as the user sees it.
struct VexaFilteredEntry {
  QString Description;
  int ItemData = 0;  // index of the same description in the full list
  bool Checked = false;
};

class IVexaConnectionSite {
 public:
  virtual ~IVexaConnectionSite() = default;

  // The three status sinks: panel 1 of sbrVexaStatus and the Pyrance
  // station's SetConnectionStatus (the engine raises the third itself).
  virtual void SetVexaStatusText(const QString& /*strStatus*/) {}
  virtual void SetPyranceConnectionStatus(const QString& /*strStatus*/) {}
  // Panel 1 (serial number) or 2 (software) of sbrUnitStatus, copied into
  // the same panel of the Pyrance station's second status bar.
  virtual void SetUnitStatusText(int /*intPanel*/, const QString& /*strText*/) {}

  // The disconnect wait window frmDisconnectCancel: shown modally with the
  // caption, the status and its moving ellipsis; its Cancel (and close
  // box) calls the engine's frmDisconnectCancel_Canceled.
  virtual void ShowDisconnectWait(const QString& /*strCaption*/, const QString& /*strStatus*/) {}
  virtual void CloseDisconnectWait() {}

  virtual void SetControlEnabled(VexaControl /*c*/, bool /*boolEnabled*/) {}
  virtual bool ControlEnabled(VexaControl /*c*/) const { return false; }
  virtual void SetControlTag(VexaControl /*c*/, const QString& /*strTag*/) {}
  virtual void SetLampFillColor(VexaLamp /*l*/, quint32 /*lngColor*/) {}
  // The fault and warning panels with these texts (none: "No Faults
  // Exist", "No Warnings Exist").
  virtual void ShowFaults(const QStringList& /*texts*/) {}
  virtual void ShowWarnings(const QStringList& /*texts*/) {}
  virtual quint32 LampFillColor(VexaLamp /*l*/) const { return 0x02885400; }
  // Back colour of every txtControl and cboControl box.
  virtual void SetControlPanelBackColor(quint32 /*lngColor*/) {}
  // lstPutList.ListIndex: -1 when nothing is selected.
  virtual int PutListIndex() const { return -1; }

  // Hides read-back row 0 and unloads the rows from 1 up.
  virtual void ClearReadBackRows() {}
  // The filtered collection list box, refilled whole; tick changes made
  // by this call are ignored by the engine.
  virtual void SetCollectionListFiltered(const QList<VexaFilteredEntry>& /*entries*/) {}
  // The text of txtFilterCollectionList.
  virtual QString FilterCollectionListText() const { return {}; }

  // Neighbours: the scope, the Pyrance station, data logging.
  virtual void ScopeStop() {}
  virtual void ScopeDisconnect() {}
  virtual void ScopePutSingleFinished(qint16 /*intVexaCommandIndex*/) {}
  // The same with the put's outcome, which the scope needs to end a run
  // whose arm, trigger, stop or setup put failed.
  virtual void ScopePutSingleFinished(qint16 intVexaCommandIndex, bool /*boolSuccess*/) {
    ScopePutSingleFinished(intVexaCommandIndex);
  }
  // The unit's put table is known: the scope binds its controls to it.
  virtual void ScopeProgramGetList() {}
  virtual void PyranceDisconnect() {}
  virtual void PyrancePutSingleFinished(bool /*boolSuccess*/, qint16 /*intVexaCommandIndex*/) {}
  virtual void StopDataLogging() {}

  // The station (or one of its child windows) is the active window.
  virtual bool StationActive() const { return false; }

  // Work of the station's other half, called at the points the connection
  // sequence names.
  virtual void RebuildStatusTab() {}
  virtual void LoadPutCommandInfo() {}
  virtual void txtFilter_Change() {}
  virtual void tmrReadBacks_Timer() {}
  virtual void tmrListsPerSecond_Timer() {}
  virtual void AutomaticInterfaceEnable() {}
  virtual void PressInterfaceDisable() {}
};
