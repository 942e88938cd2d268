#pragma once
// The add-macro-button dialog: adds a text button, or a recipe button whose
// recipe is copied from a file of the user's choice into the button's
// numbered recipe file. Modeless; the user's close only hides it.
#include "common/clsErrorLog.h"
#include "common/modMain.h"

#include <QWidget>
#include <functional>
#include <memory>

class IMacroButtons;
class Panelry;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAddMacroButton : public QWidget {
  Q_OBJECT
 public:
  explicit frmAddMacroButton(QWidget* parent = nullptr);
  ~frmAddMacroButton() override;

  void setMacroButtonsObj(std::shared_ptr<IMacroButtons> objNewMacroButtons);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  // The per-user data folder of the numbered recipe files; the program's
  // unless set.
  void setDataFolderProvider(std::function<QString()> provider) { m_dataFolder = std::move(provider); }
  // The recipe template the private builder checks files against; the
  // shipped one unless set.
  void setRecipeTemplateFileName(const QString& strFileName) { m_recipeTemplate = strFileName; }

  void Form_Load();
  // Ends the window for good and releases the list and the log.
  void Unload();

  QLabel* lblInstructions = nullptr;
  Panelry* fmeAddText = nullptr;
  QLabel* lblAddText = nullptr;
  QLineEdit* txtAddText = nullptr;
  QCheckBox* chkAddTextAppendCr = nullptr;
  QPushButton* cmdAddText = nullptr;
  Panelry* fmeAddRecipe = nullptr;
  QLabel* lblAddRecipeCaption = nullptr;
  QLineEdit* txtAddRecipeCaption = nullptr;
  QLabel* lblAddRecipeFileName = nullptr;
  QLineEdit* txtAddRecipeFileName = nullptr;
  QPushButton* cmdAddRecipeBrowse = nullptr;
  QPushButton* cmdAddRecipe = nullptr;
  QPushButton* cmdClose = nullptr;

 public slots:
  void cmdAddText_Click();
  void cmdAddRecipe_Click();
  void cmdAddRecipeBrowse_Click();
  void cmdClose_Click();

 signals:
  void ButtonAdded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool HandleKey(QObject* watched, QKeyEvent* k);
  // Copies the chosen recipe into the next numbered file; false when the
  // file could not be read as a recipe or not be written.
  bool CopyRecipe(QString& strNumberedName);
  void RecipeFileErrorBox();

  std::shared_ptr<IMacroButtons> m_macros;
  clsErrorLogRef m_log;
  std::function<QString()> m_dataFolder;
  QString m_recipeTemplate;
  modMain::DialogState cdlFiles;
  bool m_unloading = false;
};
