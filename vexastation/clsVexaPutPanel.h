#pragma once
// The control view's two panels of the VEXA work station: the control
// panel (interface enable, RF on/off, Auto Enable, the "Interface Has
// Control" flash) and the put-command panel (put list, editors, Send, step
// buttons with auto-repeat, the put-command information and last-sent
// files). The rules without widgets are clsVexaPutCommands'; what the
// panels need of the station comes through IVexaPutPanelSite.
#include "common/clsHeldRepeat.h"
#include "protocols/Variant.h"
#include "vexastation/IVexaPutPanelSite.h"
#include "vexastation/core/clsVexaPutCommands.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Panelry;
class clsXTimer;

class clsVexaPutPanel : public QObject {
 public:
  static constexpr int ControlRowCount = 8;

  clsVexaPutPanel(IVexaPutPanelSite& site, QObject* parent);

  // Makes the panels' controls on the control view's page p4, hidden rows
  // and frames placed as at first start (the station lays them out later).
  void Build(QWidget* p4);
  // Captions, tips, handlers and the key and mouse events of the controls.
  void Wire();

  // The station's put routine: flashes "Interface Has Control" when the
  // interface has no control, returns the host's status (2 queued, 1 port
  // not open, 0 queue full, -1 not convertible).
  int SendPutSingle(int intPutIndex, const Variant& vntValue);
  void cmdControlInterfaceEnable_Click();
  void cmdControlInterfaceDisable_Click();
  void cmdControlRfOn_Click();
  void cmdControlRfOff_Click();
  void chkAutoInterfaceEnable_Click();
  void tmrFlashHasControl_Timer();
  void tmrFlashHasControlStop_Timer();
  void tmrControlColorChange_Timer();
  void LoadPutCommandInfo();
  void txtFilter_Change();
  void lstPutList_Click();
  void cmdSend_Click();
  int FindPutCommandInfo(int intPutIndex) const { return PutCommands.FindPutCommandInfo(intPutIndex); }
  void StepControlValue(int intRow, int intLine, bool boolIncrement);
  // intButton: 1 left, 2 right, 4 middle.
  void StartButtonScroll(int intButton, QPushButton* button);
  void tmrButtonScroll_Timer();
  void StopButtonScroll();
  int PanelPutIndex() const;
  void setPanelPutIndex(int intPutIndex);
  // A value the host took: into the last-sent list, and the Pyrance
  // station's box of that command shows it.
  void RecordLastSent(const QString& strDescription, const Variant& vntValue, qint32 lngDataType, qint16 intWords);
  void LoadPutCommandLastSent();
  void SavePutCommandLastSent();

  // The panels' put commands: the information table and the last-sent list.
  clsVexaPutCommands PutCommands;
  // Where "VexaPutCommandInfo.csv" is read from: "System" beside the program.
  QString SystemFolder;
  // The system double-click time in ms (tests give their own).
  std::function<int()> DoubleClickTime;

  // ---- Controls ----
  QLineEdit* txtFilter = nullptr;
  QListWidget* lstPutList = nullptr;
  QPushButton* cmdSend = nullptr;
  std::array<QLabel*, ControlRowCount> lblControl{};
  std::array<QLineEdit*, ControlRowCount> txtControl{};
  std::array<QComboBox*, ControlRowCount> cboControl{};
  std::array<QPushButton*, ControlRowCount> cmdControlDown{};
  std::array<QPushButton*, ControlRowCount> cmdControlUp{};
  Panelry* fmeInterfaceEnable = nullptr;
  Panelry* fmeRfOnOff = nullptr;
  QPushButton* cmdControlInterfaceEnable = nullptr;
  QPushButton* cmdControlInterfaceDisable = nullptr;
  QPushButton* cmdControlRfOn = nullptr;
  QPushButton* cmdControlRfOff = nullptr;
  QCheckBox* chkAutoInterfaceEnable = nullptr;
  clsXTimer* tmrFlashHasControl = nullptr;
  clsXTimer* tmrFlashHasControlStop = nullptr;
  clsXTimer* tmrButtonScroll = nullptr;

 private:
  bool Step(const std::function<void()>& step, const std::source_location& where = std::source_location::current()) {
    return m_site.PanelStep(step, where);
  }
  clsErrorLog& Log() { return m_site.PanelLog(); }
  void ReportSendFailure(const QString& strError);
  void NonNumericBox(QLineEdit* box);

  IVexaPutPanelSite& m_site;
  // The held step button's repeat, on tmrButtonScroll.
  std::unique_ptr<clsHeldRepeat> m_repeat;
  QPointer<QPushButton> m_scrollButton;
};
