#pragma once
// The Data Logging Options window over the options model
// (frmDataLoggingOptions): five tabs (logging list, triggers, sampling,
// file name and place, file options), then OK, Cancel and Apply.
//
// The model keeps every value. Each control's value-changed signal hands
// the change to the model's reaction, so a value set from code reacts as a
// user's edit does; every change the model reports is drawn back into the
// controls.
//
// Use: create the model, hand it its section and the debug log, Load it,
// then create this window over it once and keep it (destroy it before the
// model); the owner shows it modally. OK (when the apply succeeds) and
// Cancel hide it; the close box and Esc act as Cancel.
#include "common/clsSmallDialog.h"
#include "datalog/frmDataLoggingOptions.h"

#include <QPointer>
#include <array>

class clsTriggerEdgePicture;
class Panelry;
class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;

class frmDataLoggingOptionsDialog : public clsSmallDialog {
  Q_OBJECT
 public:
  explicit frmDataLoggingOptionsDialog(frmDataLoggingOptions* model, QWidget* parent = nullptr);
  ~frmDataLoggingOptionsDialog() override;

  frmDataLoggingOptions* Model() const { return m_model; }
  // The band limits of the trigger-edge picture, pixels below its top:
  // the Y of the high and of the low arrow.
  int HighBandLimit() const { return m_highBandLimit; }
  int LowBandLimit() const { return m_lowBandLimit; }

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdApply_Click();

 protected:
  void CloseBoxPressed() override { cmdCancel_Click(); }
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLoggingListTab(QWidget* page);
  void BuildTriggersTab(QWidget* page);
  void BuildSamplingTab(QWidget* page);
  void BuildFileNameTab(QWidget* page);
  void BuildFileOptionsTab(QWidget* page);
  QWidget* AddPage(int index, const QString& caption);
  QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                   int height = 285);
  QLineEdit* AddText(QWidget* parent, const QString& name, int box, int left, int top, int width);
  QRadioButton* AddOption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                          void (frmDataLoggingOptions::*react)(int), int code);
  QCheckBox* AddCheck(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                      void (frmDataLoggingOptions::*react)(int));
  QComboBox* AddList(QWidget* parent, const QString& name, const QStringList& items, int left, int top, int width,
                     void (frmDataLoggingOptions::*react)(int));

  // Model -> controls.
  void ShowWorking();
  // The folder view's model lives only while the window shows: a hidden
  // window watches no folder.
  void AttachFolders();
  void DetachFolders();
  void ShowFolders();
  void ShowTab(int intTab);
  void FocusControl(const QString& name);
  void RefreshDrives();
  void picTriggerEdges_MouseUp(QPoint pos);
  void picTriggerEdges_KeyPress(int key);
  void lstLoggingList_MouseUp(QPoint pos, Qt::MouseButton button);

  QPointer<frmDataLoggingOptions> m_model;
  bool m_showing = false;  // drawing the model into the controls: not an edit
  int m_highBandLimit = 0;
  int m_lowBandLimit = 0;

  QTabWidget* tabLoggingPreferences = nullptr;
  std::array<QWidget*, 5> picTab{};
  // Logging List
  QListWidget* lstLoggingList = nullptr;
  QCheckBox* chkLogDate = nullptr;
  QCheckBox* chkLogTime = nullptr;
  QCheckBox* chkLogRelativeTime = nullptr;
  QPushButton* cmdLoggingListOpen = nullptr;
  QPushButton* cmdLoggingListSaveAs = nullptr;
  QMenu* mnuPopupList = nullptr;
  QAction* mnuPopupListSelectAll = nullptr;
  QAction* mnuPopupListUnselectAll = nullptr;
  // Triggers
  Panelry* fmeTriggerType = nullptr;
  std::array<QRadioButton*, 2> optTriggerType{};
  Panelry* fmeThresholdTriggerOptions = nullptr;
  QLabel* lblTriggerDescription = nullptr;
  QComboBox* cboTriggerDescription = nullptr;
  QLabel* lblBooleanTriggerThreshold = nullptr;
  QComboBox* cboBooleanTriggerThreshold = nullptr;
  QLabel* lblTriggerDelay = nullptr;
  QLineEdit* txtTriggerDelay = nullptr;
  QLabel* lblTriggerDelayNote = nullptr;
  QCheckBox* chkPreTriggerEnabled = nullptr;
  QLineEdit* txtPreTriggerSize = nullptr;
  QLabel* lblPreTrigger = nullptr;
  QCheckBox* chkPostTriggerEnabled = nullptr;
  QLineEdit* txtPostTriggerSize = nullptr;
  QLabel* lblPostTrigger = nullptr;
  QLabel* lblGraphInstructions = nullptr;
  clsTriggerEdgePicture* picTriggerEdges = nullptr;
  QFrame* lneHighArrow = nullptr;
  QFrame* lneLowArrow = nullptr;
  QLabel* lblHighThreshold = nullptr;
  QLineEdit* txtHighThreshold = nullptr;
  QLabel* lblLowThreshold = nullptr;
  QLineEdit* txtLowThreshold = nullptr;
  // Sampling Rates
  std::array<QRadioButton*, 2> optSamplingRate{};
  QLabel* lblSamplingPeriod = nullptr;
  QLineEdit* txtSamplingPeriod = nullptr;
  QLabel* lblSamplingPeriodNotes = nullptr;
  // File Name and Save Location
  Panelry* fmeFileName = nullptr;
  QLineEdit* txtFileName = nullptr;
  QComboBox* cboFileExtension = nullptr;
  std::array<QRadioButton*, 2> optFileNaming{};
  Panelry* fmeSaveLocation = nullptr;
  QComboBox* drvFileDrive = nullptr;
  QTreeView* dirFileDirectory = nullptr;
  QFileSystemModel* m_folders = nullptr;
  // File Options
  Panelry* fmeFileCreation = nullptr;
  std::array<QRadioButton*, 2> optFileCreation{};
  Panelry* fmeAppendHeader = nullptr;
  std::array<QRadioButton*, 2> optAppendHeader{};
  Panelry* fmeMaxFileSize = nullptr;
  std::array<QRadioButton*, 2> optMaxFileSizeReached{};
  QLineEdit* txtMaxFileSize = nullptr;
  QLineEdit* txtHeaderComments = nullptr;
  QLabel* lblColumnSeparator = nullptr;
  QComboBox* cboColumnSeparator = nullptr;
  QLabel* lblColumnSeparatorNote = nullptr;
  // Buttons
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdApply = nullptr;
  std::array<QLineEdit*, 9> m_texts{};  // by frmDataLoggingOptions::Text
};
