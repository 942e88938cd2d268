#pragma once
// The window of the terminal options dialog: three tabs of controls over
// the options model, OK, Cancel and Apply. Every control change enables
// Apply; the model's check rewrites the number boxes and a failed check
// shows its box and puts the focus on its control.
#include "common/clsSmallDialog.h"
#include "terminaltools/clsTerminalOptions.h"

#include <array>

class Panelry;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class frmColorChooser;

class clsTerminalOptionsWindow : public clsSmallDialog {
  Q_OBJECT
 public:
  explicit clsTerminalOptionsWindow(clsTerminalOptions* model, QWidget* parent = nullptr);
  ~clsTerminalOptionsWindow() override;

  // Loads the colour choosers and the model (which applies once), then
  // selects the first tab.
  void Load();
  bool ValidateAndSaveOptions();
  void SelectTab(int i);
  int SelectedTab() const;

  // For the let commands: sets the control as a user would.
  void SelectTerminalMode(int i);
  void SelectHistoryMode(int i);
  void SetFontSizeText(const QString& text);
  bool ResetTimerTickEnabled() const;

 signals:
  void ResetTimerTick();

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdApply_Click();

 protected:
  void CloseBoxPressed() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReportUnsavedStore();
  void Build();
  QWidget* BuildDataDisplay();
  QWidget* BuildDataTransmission();
  QWidget* BuildColors();
  void Changed();
  void ReadControls();
  void DrawControls();
  void Applied();
  void FocusFailure(clsTerminalOptions::Focus f);

  clsTerminalOptions* m_model;
  QTabBar* tabOptions = nullptr;
  std::array<QWidget*, 3> picTab{};
  Panelry* fraTerminalCharPrintMode = nullptr;
  Panelry* fraHistoryCharPrintMode = nullptr;
  std::array<QRadioButton*, 3> optTerminalCharPrintMode{};
  std::array<QRadioButton*, 3> optHistoryCharPrintMode{};
  QCheckBox* chkDisableCharPrintModes = nullptr;
  QCheckBox* chkCarriageReturnPrintLineFeed = nullptr;
  QCheckBox* chkAsciiPrintLineFeed = nullptr;
  QComboBox* cboAsciiPrintLineFeed = nullptr;
  QCheckBox* chkPrintDateStamp = nullptr;
  QCheckBox* chkPrintTimeStamp = nullptr;
  QCheckBox* chkPrintTimerTick = nullptr;
  QPushButton* cmdResetTimerTick = nullptr;
  QLineEdit* txtTransmitDelayMsec = nullptr;
  QLineEdit* txtTransmitDelayBytes = nullptr;
  QCheckBox* chkSendLineFeeds = nullptr;
  QLineEdit* txtVexaProtocolTimeout = nullptr;
  QCheckBox* chkProgramPyranceWorkStationOnVisible = nullptr;
  QCheckBox* chkProgramPulseEdgePlotOnVisible = nullptr;
  QCheckBox* chkProgramSmithChartOnVisible = nullptr;
  QLabel* lblFontColor = nullptr;
  QLabel* lblBackgroundColor = nullptr;
  QComboBox* cmbFontSize = nullptr;
  std::array<QCheckBox*, clsTerminalOptions::StartupCount> chkStartup{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdApply = nullptr;
  frmColorChooser* frmFontColor = nullptr;
  frmColorChooser* frmBackgroundColor = nullptr;
  int m_tab = 0;
  bool m_drawing = false;
};
