#pragma once
// The password prompt: a masked entry the caller reads after a modal show.
// It never judges the entry. Create a fresh one for each use:
//   frmPassword p(owner);
//   p.setShowSavePassword(false);   // optional: hides the save box
//   p.exec();
//   if (!p.Canceled() && p.Password() == ...) { if (p.SavePassword()) ... }
// OK (Enter) leaves with Canceled() false; Cancel, Esc and the close box
// leave with Canceled() true. Nothing typed is stored or logged.
#include "common/clsSmallDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPassword : public clsSmallDialog {
  Q_OBJECT
 public:
  explicit frmPassword(QWidget* parent = nullptr);

  QString Password() const;
  bool Canceled() const { return m_canceled; }
  // True only when the save box is ticked and enabled.
  bool SavePassword() const;
  // False hides and disables the save box and shrinks the window.
  void setShowSavePassword(bool boolShowSavePassword);
  // The same masked prompt asking for something else (a new password, a
  // key, a login): its caption, instruction, entry label and save box
  // text. An empty saveText hides the save box.
  void setPromptTexts(const QString& title, const QString& instructions, const QString& label,
                      const QString& saveText);

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void CloseBoxPressed() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* e) override;

 private:
  QLabel* lblInstructions = nullptr;
  QLabel* lblPassword = nullptr;
  QLineEdit* txtPassword = nullptr;
  QCheckBox* chkSavePassword = nullptr;
  QFrame* lneCloseSeparator = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  bool m_canceled = false;
};
