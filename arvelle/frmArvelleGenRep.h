#pragma once
// The unit report tool's window, shown modally from the station: the serial
// number, the run (its own QCL host on the station's channel, the wait
// window while it lasts), the report and its Save box. The window lives as
// long as the station; Close hides it.
#include "arvelle/IArvellePollSite.h"
#include "arvelle/clsArvelleGenRepRun.h"
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "downloads/clsSecretEntry.h"
#include "io/IIOChannel.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Panelry;
class clsQclHost;
class frmWaitCancel;

class frmArvelleGenRep : public QDialog, private IArvelleCommandHost, private IArvelleGenRepSite {
  Q_OBJECT
 public:
  explicit frmArvelleGenRep(QWidget* parent = nullptr);
  ~frmArvelleGenRep() override;

  void setIOChannelObj(IIOChannel* objNewIOChannel);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  IIOChannel* IOChannel() const { return m_channel; }
  // The secrets file holding the service key; the per-user one by default.
  void setSecretsPath(const QString& strPath) { m_secretsPath = strPath; }
  // A three-letter service key of section "ArvelleService" (keyName
  // there), asked for by the command `owner` when not stored; shared with
  // the station's FPGA download.
  static clsSecretEntry::Spec ServiceKeySpec(const QString& keyName, const QString& name, const QString& owner);

  clsArvelleGenRepRun& Run() const { return *m_run; }
  clsQclHost& QclHost() const { return *objQclHost; }
  frmWaitCancel& PleaseWait() const { return *frmPleaseWait; }
  const QString& ReportText() const { return m_reportText; }

  QLabel* lblInstructions = nullptr;
  QLabel* lblUnitSerialNumber = nullptr;
  QLineEdit* txtUnitSerialNumber = nullptr;
  QPushButton* cmdRunGenRep = nullptr;
  Panelry* fmeGenRepReport = nullptr;
  QPlainTextEdit* txtGenRepReport = nullptr;
  QPushButton* cmdSaveReportAs = nullptr;
  QPushButton* cmdClose = nullptr;

 public slots:
  void cmdRunGenRep_Click();
  void cmdSaveReportAs_Click();
  void cmdClose_Click();
  void reject() override { cmdClose_Click(); }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The run behind Run Gen Rep; its failures reach the button's guard.
  void RunGenRep();
  bool GetMcsFileName();
  void Log(const QString& text) { m_log.LogError(QStringLiteral("frmArvelleGenRep: ") + text); }

  // IArvelleCommandHost: the tool's own QCL host.
  bool SendCommand(const QString& strCommand, bool boolAppendCr) override;
  void StopCommand(bool boolRaiseCommandFinished) override;
  // IArvelleGenRepSite
  void SetWaitStatus(const QString& strStatus) override;
  void CloseWaitWindow() override;
  void ReportReady(const QStringList& mcsFileData, const QString& unitRamData, const QString& unitRevisions) override;
  void OfferSave() override { cmdSaveReportAs_Click(); }

  QPointer<IIOChannel> m_channel;
  clsErrorLogRef m_log;
  std::unique_ptr<clsQclHost> objQclHost;
  std::unique_ptr<clsArvelleGenRepRun> m_run;
  frmWaitCancel* frmPleaseWait = nullptr;
  modMain::DialogState cdlMcsFile;
  modMain::DialogState cdlReportFile;
  QString m_secretsPath;
  std::unique_ptr<clsSecretEntry> m_key;  // the key of the run under way
  QString m_reportText;  // what the report box shows, with its CR LF
};
