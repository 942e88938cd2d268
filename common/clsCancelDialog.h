#pragma once
// Base of the modal wait windows: a "Cancel" button that Esc presses while
// it is enabled, a close box that never closes but acts as Cancel, and a
// status bar whose first panel shows the status line.
//
// Cancel (button, Esc, close box) disables the button, then raises
// Canceled; the window stays up until the owner calls CloseWindow. The
// close box raises Canceled on every use, even with the button greyed.
#include "common/clsSmallDialog.h"

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;

class clsCancelDialog : public clsSmallDialog {
  Q_OBJECT
 public:
  explicit clsCancelDialog(QWidget* parent = nullptr);

  // The status line as shown (panel 1 of the status bar).
  QString StatusLine() const;
  bool StatusBold() const;
  bool CancelEnabled() const;
  // Shows the window; modal shows return once CloseWindow hides it.
  void Show(bool modal = true);
  // Lets Cancel be pressed again: for an owner that took a Cancel only as a
  // shorter wait and goes on.
  void enableCancel();

 signals:
  void Canceled();

 public slots:
  void cmdCancel_Click();

 protected:
  void CloseBoxPressed() override { cmdCancel_Click(); }
  void CancelKeyPressed() override;
  void setStatusLine(const QString& text);
  void setStatusBold(bool bold);
  // Client size, the width of the "Please wait" text, the separator's
  // height, where Cancel and the focus holder go; all in twips.
  void PlaceControls(int clientWidth, int clientHeight, int labelWidth, int lineY, int cancelLeft, int cancelTop,
                     const QRect& focusHolder);

  QLabel* lblPleaseWait = nullptr;
  QFrame* lneOKCancelSeperator = nullptr;
  QPushButton* cmdCancel = nullptr;
  QWidget* picTabIndex0 = nullptr;
  QStatusBar* sbrStatus = nullptr;
  QLabel* sbrPanel1 = nullptr;
};
