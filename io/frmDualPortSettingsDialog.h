#pragma once
// The Port Settings window over the two-port model (frmDualPortSettings):
// one tab per port with the port type, the six serial lists, the remote
// host and TCP port, Open Port and Close Port, then OK, Cancel and Apply
// and the two status lines.
//
// The model keeps every value; the controls only show it. Each edit is
// written into the model's edited record at once, and every change the
// model reports (EditedChanged, StatusChanged, TabChanged) is drawn back
// into the controls, so model and window never disagree.
//
// Use: create the model, hand it the debug log, Load it, then create this
// window over it (once, kept until exit; destroy it before the model):
//   frmDualPortSettingsDialog dlg(&model, owner);
//   model.ShowTerminalPortTab();   // or ShowVexaPortTab()
//   dlg.exec();                    // OK and Cancel hide it, ending exec()
// The close box and Esc act as Cancel; the window is hidden, never closed.
#include "common/clsSmallDialog.h"

#include <QPointer>
#include <array>

class frmDualPortSettings;
class Panelry;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

class frmDualPortSettingsDialog : public clsSmallDialog {
  Q_OBJECT
 public:
  explicit frmDualPortSettingsDialog(frmDualPortSettings* model, QWidget* parent = nullptr);

  frmDualPortSettings* Model() const { return m_model; }

  // The list texts and the codes they stand for. Parity is listed None,
  // Even, Odd, Mark while its codes run None 0, Odd 1, Even 2, Mark 3.
  static int ParityCode(const QString& text);
  static QString ParityText(int code);
  static int StopBitsCode(const QString& text);
  static QString StopBitsText(int code);
  static int FlowControlCode(const QString& text);
  static QString FlowControlText(int code);
  // What the dialog shows beside a serial port number: the device it opens.
  static QString DeviceText(int lngPortNumber);

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdApply_Click();
  void cmdOpenPort_Click(int index);
  void cmdClosePort_Click(int index);

 protected:
  void CloseBoxPressed() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PortTab {
    QWidget* picTab = nullptr;
    Panelry* fmePortType = nullptr;
    std::array<QRadioButton*, 3> optPortType{};  // [2] only on the VEXA tab
    Panelry* fmeCommPort = nullptr;
    QComboBox* cboCommPortNumber = nullptr;
    QLabel* lblCommPortDevice = nullptr;
    QComboBox* cboBaudRate = nullptr;
    QComboBox* cboParity = nullptr;
    QComboBox* cboDataBits = nullptr;
    QComboBox* cboStopBits = nullptr;
    QComboBox* cboFlowControl = nullptr;
    Panelry* fmeTCPIP = nullptr;
    QComboBox* cboIpAddress = nullptr;
    QLineEdit* txtTcpPort = nullptr;
    QLabel* lblInstructions = nullptr;
    QPushButton* cmdOpenPort = nullptr;
    QPushButton* cmdClosePort = nullptr;
  };

  void BuildTab(int port);
  QComboBox* AddList(int port, QWidget* frame, int row, const QString& label, const QStringList& items);
  // Controls -> edited record of one port (after any edit).
  void ControlsEdited(int port);
  // Model -> controls.
  void ShowEdited();
  void ShowStatus();
  void ShowTab(int intTab);
  void FocusTcpPortBox(int port);
  static void SelectText(QComboBox* box, const QString& text);

  QPointer<frmDualPortSettings> m_model;
  QTabWidget* tabPort = nullptr;
  std::array<PortTab, 2> m_tabs;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdApply = nullptr;
  std::array<QStatusBar*, 2> sbrPortStatus{};
  std::array<QLabel*, 2> m_statusText{};
  bool m_showing = false;  // drawing the model into the controls: not an edit
};
