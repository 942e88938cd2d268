#pragma once
// Base of the program's small dialogs (wait windows, password prompt,
// colour chooser): the dialog look, a title bar with only a close box, a
// close box that never closes but runs the dialog's own cancel action, and
// Esc pressing the cancel button. Only Unload() (or destruction) closes the
// window for real; hiding it ends a modal show.
#include <QDialog>

class clsSmallDialog : public QDialog {
  Q_OBJECT
 public:
  explicit clsSmallDialog(QWidget* parent = nullptr);
  // Closes the window for good (not the close box).
  void Unload();

 protected:
  // The close box or the system menu's Close.
  virtual void CloseBoxPressed() = 0;
  // Esc; by default the same as the close box.
  virtual void CancelKeyPressed() { CloseBoxPressed(); }

  void reject() override;
  // For a window's key filter: Ctrl alone with A selects the whole text of
  // the focused text or combo box, and the key goes no further. True when
  // the filter must swallow the event.
  static bool SelectAllOnCtrlA(QEvent* event);
  void closeEvent(QCloseEvent* e) override;

 private:
  bool m_unloading = false;
};
