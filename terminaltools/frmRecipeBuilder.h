#pragma once
// The recipe builder window: builds a recipe step by step, reorders and
// deletes steps, sends single steps, opens and saves recipe files, runs the
// recipe and turns it into a recipe macro button. A thin view over the
// recipe model and the runner; the window sees every key before its
// controls. The user's close only hides it; Unload ends it.
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "terminaltools/clsRecipeModel.h"
#include "terminaltools/clsRecipeRunner.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class IIOChannel;
class IMacroButtons;
class Panelry;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QStatusBar;

// The step list: starts its own row drags and takes only those as drops; a
// right-button press leaves the selection alone, its release asks for the
// context menu.
class clsRecipeStepList : public QListWidget {
  Q_OBJECT
 public:
  static inline const QString RowMimeType = QStringLiteral("application/x-tessaline-recipe-row");
  explicit clsRecipeStepList(QWidget* parent = nullptr);

  // The row under y (pixels in the viewport), lowered to the last row below
  // it; -1 for an empty list.
  int ListIndexFromY(int y) const;
  // Remembers the selected row as the drag source and gives the drag's data.
  QMimeData* BeginRowDrag();
  // True when data is a row drag that began in this list.
  bool IsOwnRowDrag(const QMimeData* data) const;

 signals:
  void RowDropped(int source, int target);
  void ContextMenuRequested(const QPoint& globalPos);

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int m_dragSource = -1;
  QString m_token;  // tells this list's drags from any other
};

class frmRecipeBuilder : public QWidget {
  Q_OBJECT
 public:
  explicit frmRecipeBuilder(QWidget* parent = nullptr);
  ~frmRecipeBuilder() override;

  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> objNewMacroButtons);
  void setIOChannelObj(IIOChannel* objNewIOChannel);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  bool Halt() const { return m_runner.Halt(); }
  void setHalt(bool boolHalt) { m_runner.setHalt(boolHalt); }
  // The per-user data folder of the numbered recipe files; the program's
  // unless set.
  void setDataFolderProvider(std::function<QString()> provider) { m_dataFolder = std::move(provider); }
  // The Arvelle work station's builder hides its two macro-button commands.
  void setMacroButtonCommandsVisible(bool boolVisible);

  bool RecipeOpen(const QString& strFileName, bool boolQuiet, bool boolAskAppend);
  bool RecipeSave(const QString& strFileName, bool boolQuiet);
  // Ends the window for good: the run stops without RecipeStopped.
  void Unload();

  clsRecipeModel& Model() { return m_model; }
  clsRecipeRunner& Runner() { return m_runner; }
  QString Status() const { return m_runner.Status(); }
  QMenu* ContextMenu() const { return mnuRecipeContext; }

  void UpdateRecipeButtons();
  void MoveStep(int from, int to);
  void MoveSelectedStep(int to);
  // Sets the context menu's entries for the current state.
  void UpdateContextMenu();
  // The byte text of the byte box: a list entry's byte as two upper-case
  // hex digits, else the typed text.
  QString ByteText() const;

  QLabel* lblInstructions = nullptr;
  QLabel* lblAddText = nullptr;
  QLineEdit* txtAddText = nullptr;
  QCheckBox* chkAddTextAppendCarriageReturn = nullptr;
  QPushButton* cmdAddText = nullptr;
  QLabel* lblAddDelay = nullptr;
  QLineEdit* txtAddDelay = nullptr;
  QLabel* lblAddDelayInstructions = nullptr;
  QPushButton* cmdAddDelay = nullptr;
  QLabel* lblAddByte = nullptr;
  QComboBox* cboAddByte = nullptr;
  QPushButton* cmdAddByte = nullptr;
  Panelry* fmeRecipe = nullptr;
  QCheckBox* chkRecipeLoop = nullptr;
  QComboBox* cmbRecipeLoopStep = nullptr;
  clsRecipeStepList* lstRecipe = nullptr;
  QPushButton* cmdRecipeSelectedItemMoveTop = nullptr;
  QPushButton* cmdRecipeSelectedItemMoveUp = nullptr;
  QPushButton* cmdRecipeSelectedItemMoveDown = nullptr;
  QPushButton* cmdRecipeSelectedItemMoveBottom = nullptr;
  QPushButton* cmdRecipeRun = nullptr;
  QPushButton* cmdRecipeStop = nullptr;
  QPushButton* cmdRecipeSelectedItemSend = nullptr;
  QPushButton* cmdRecipeSelectedItemDelete = nullptr;
  QPushButton* cmdRecipeDelete = nullptr;
  QPushButton* cmdRecipeOpen = nullptr;
  QPushButton* cmdRecipeSaveAs = nullptr;
  QPushButton* cmdRecipeAddMacroButton = nullptr;
  QPushButton* cmdRecipeReplaceMacroButton = nullptr;
  QPushButton* cmdClose = nullptr;
  QStatusBar* sbrStatus = nullptr;
  QLabel* sbrPanel1 = nullptr;
  QMenu* mnuRecipeContext = nullptr;
  QAction* mnuRecipeContextSendSelectedItem = nullptr;
  QAction* mnuRecipeContextDeleteSelectedItem = nullptr;
  QAction* mnuRecipeContextSendRecipe = nullptr;

 public slots:
  void cmdAddText_Click();
  void cmdAddDelay_Click();
  void cmdAddByte_Click();
  void cmdRecipeSelectedItemMoveTop_Click();
  void cmdRecipeSelectedItemMoveUp_Click();
  void cmdRecipeSelectedItemMoveDown_Click();
  void cmdRecipeSelectedItemMoveBottom_Click();
  void cmdRecipeSelectedItemDelete_Click();
  void cmdRecipeDelete_Click();
  void cmdRecipeSelectedItemSend_Click();
  void cmdRecipeRun_Click();
  void cmdRecipeStop_Click();
  void cmdRecipeOpen_Click();
  void cmdRecipeSaveAs_Click();
  void cmdRecipeAddMacroButton_Click();
  void cmdRecipeReplaceMacroButton_Click();
  void cmdClose_Click();

 signals:
  void Activated();
  void RecipeStarting();
  void RecipeStopped();
  void RecipeLooped();
  void RecipeButtonsUpdated();
  void RecipeStatusUpdated(const QString& strRecipeStatus);
  void MacroButtonAdded();
  void MacroButtonReplaced(qint32 lngIndex);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  enum class AddKind { Text, Delay, Byte };
  // Runs an add command; false when its text was refused.
  bool AddStep(AddKind kind);
  QWidget* EntryOf(AddKind kind) const;
  void SelectEntry(AddKind kind);
  bool HandleKey(QObject* watched, QKeyEvent* k);
  void SyncRows(int first);
  void SyncLoopEntries();
  void OnListSelection();
  // Writes the recipe into the numbered file of a button place; false (with
  // its box) when it was not written.
  bool SaveNumberedRecipe(qint32 lngIndex);
  void Log(const QString& strLine);

  clsRecipeModel m_model;
  clsRecipeRunner m_runner{&m_model};
  std::shared_ptr<IMacroButtons> m_macros;
  clsErrorLogRef m_log;
  std::function<QString()> m_dataFolder;
  modMain::DialogState cdlFiles;
  bool m_syncing = false;
  bool m_activating = false;
  bool m_unloading = false;
};
