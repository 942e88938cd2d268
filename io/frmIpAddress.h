#pragma once
// The unit IP prompt: asks for a unit's IP address, offers the one last
// entered under the same settings section and remembers the new one there
// (key "IpAddress"). The address is not checked: any text, an empty one
// too, is saved and handed to the owner.
//
// Use: create it once with its owner, then for each use
//   dlg.setWinRegistrySection("MySection");   // "IpAddress" until set
//   dlg.exec();
//   if (!dlg.WindowCanceled()) use(dlg.IpAddress());
// OK (Enter) saves the text and leaves with WindowCanceled() false; Cancel,
// Esc and the close box leave with it true and save nothing.
#include "common/clsSmallDialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmIpAddress : public clsSmallDialog {
  Q_OBJECT
 public:
  explicit frmIpAddress(QWidget* parent = nullptr);

  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  QString WinRegistrySection() const { return m_section; }
  bool WindowCanceled() const { return m_canceled; }
  // The text of txtIpAddress, as typed.
  QString IpAddress() const;
  QLineEdit* IpAddressBox() const { return txtIpAddress; }

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void CloseBoxPressed() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* e) override;

 private:
  // The remembered address of the current section into the box.
  void LoadAddress();

  QLabel* lblInstructions = nullptr;
  QLabel* lblIpAddress = nullptr;
  QLineEdit* txtIpAddress = nullptr;
  QFrame* lneCloseSeperator = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QString m_section = QStringLiteral("IpAddress");
  bool m_canceled = false;
};
