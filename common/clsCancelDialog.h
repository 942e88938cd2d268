#pragma once
// Base of the modal wait windows: a "Cancel" button that Esc presses while
// it is enabled, a close box that never closes but acts as Cancel, and a
// status bar whose first panel shows the status line.
//
// Cancel (button, Esc, close box) disables the button, then raises
// Canceled; the window stays up until the owner calls CloseWindow. The
// close box raises Canceled on every use, even with the button greyed.
// Only Unload() (or destruction) really closes the window.
#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;

class clsCancelDialog : public QDialog {
  Q_OBJECT
 public:
  explicit clsCancelDialog(QWidget* parent = nullptr);

  // The status line as shown (panel 1 of the status bar).
  QString StatusLine() const;
  bool StatusBold() const;
  bool CancelEnabled() const;
  // Shows the window; modal shows return once CloseWindow hides it.
  void Show(bool modal = true);
  // Closes the window for good (not the close box).
  void Unload();

 signals:
  void Canceled();

 public slots:
  void cmdCancel_Click();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;
  void setStatusLine(const QString& text);
  void setStatusBold(bool bold);
  void enableCancel();

  QPushButton* cmdCancel = nullptr;
  QWidget* picTabIndex0 = nullptr;
  QStatusBar* sbrStatus = nullptr;
  QLabel* sbrPanel1 = nullptr;

 private:
  bool m_unloading = false;
};
