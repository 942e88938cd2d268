#pragma once
// The program's About window: name, slogan, version, maker, credit and
// notices, and optionally a panel describing the unit a work station is
// connected to. Shown modally; Close, Esc and the close box hide it.
#include <QDialog>

class Panelry;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  void setShowRefreshButton(bool boolShowRefreshButton);
  // Fills the Arvelle panel and shows it (layout 1).
  void setArvelleProductInfo(const QString& strProductInfo);
  void ArvelleProductInfoUnknown();
  // Fills the VEXA panel and shows it (layout 2).
  void setVexaProductInfo(const QString& strProductInfo);
  void VexaProductInfoUnknown();
  // 1 shows the Arvelle panel, 2 the VEXA panel, anything else neither.
  void ArrangeLayout(int layout);

 signals:
  void Refresh();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void cmdClose_Click();
  void cmdRefresh_Click();

 private:
  void Form_Load();

  Panelry* fmeArvelleProductInfo;
  QPlainTextEdit* txtArvelleProductInfo;
  Panelry* fmeVexaProductInfo;
  QPlainTextEdit* txtVexaProductInfo;
  Panelry* fmeTitle;
  QLabel* picTSIcon;
  QLabel* lblTitle;
  QLabel* lblTitle2;
  QLabel* lblVersion;
  QLabel* lblAuthor;
  QLabel* picNorvaneLogo;
  QLabel* lblCopyRight;
  QLabel* lblCopyRightEndYear;
  QLabel* lblCompany;
  QLabel* lblChangeAgreement;
  QFrame* lneCloseSeparator;
  QPushButton* cmdClose;
  QPushButton* cmdRefresh;
};
