#pragma once
// The two small prompts of the recipe builder's macro-button commands: the
// caption of a new recipe button, and which button to replace with what
// caption. OK hides the prompt; Cancel, Esc and the close box set Canceled
// and hide it.
#include "common/clsSmallDialog.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class clsRecipeCaptionPrompt : public clsSmallDialog {
  Q_OBJECT
 public:
  bool Canceled() const { return m_canceled; }
  QString ButtonCaption() const;

  QLabel* lblInstructions = nullptr;
  QLabel* lblAddRecipeCaption = nullptr;
  QLineEdit* txtButtonCaption = nullptr;
  QFrame* lneOKCancelSeperator = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  explicit clsRecipeCaptionPrompt(QWidget* parent);
  void CloseBoxPressed() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* e) override;
  // The window sees keys before its controls.
  void FilterChildKeys();

  bool m_canceled = false;
};

class frmAddRecipeMacroButtonCaption : public clsRecipeCaptionPrompt {
  Q_OBJECT
 public:
  explicit frmAddRecipeMacroButtonCaption(QWidget* parent = nullptr);
};

class frmReplaceRecipeMacroButton : public clsRecipeCaptionPrompt {
  Q_OBJECT
 public:
  explicit frmReplaceRecipeMacroButton(QWidget* parent = nullptr);

  QLabel* lblButtonToReplace = nullptr;
  QComboBox* cboButtonToReplace = nullptr;
};
