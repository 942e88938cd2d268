#pragma once
// The Arvelle station's FPGA image download over QCL, behind the station's
// modal progress window. A 10 ms timer drives it as a state machine: the
// service key ("k" and the first key, the second only when the unit
// refuses the first), "DY" with its exact answer, the image text in
// 5-character chunks 1 ms apart (the terminal's paced sender), and the
// unit's verdict read 1 s after the last chunk. A download that fails on
// our side or is cancelled ends the unit's data mode with the recovery line,
// sent twice.
//
// The station's poll is stopped from the start; every road out of the
// download (success, the unit's failure verdict, the recovery road, a
// failed tick, a cancelled start) resumes it exactly once. The station
// hands the replies of "k" and "D" commands here; a reply that comes after
// the download ended, or after it failed or was cancelled, moves nothing
// on, so a late data-mode answer never starts a send without its window.
//
// Both keys are the user's own settings in the per-user secrets file,
// section "ArvelleService": "ServiceKey" (also the report tool's) and
// "SecondServiceKey"; one that is not stored is asked for when it is needed
// (the first before anything is sent, the second only after the unit
// refused the first) and kept only when "Save" was ticked and the unit took
// it. No key is ever logged or shown.
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "downloads/clsSecretEntry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class IIOChannel;
class clsTextSender;
class clsXTimer;
class IArvelleFpgaSite;
class frmWaitCancelProgress;

class clsArvelleFpgaDownload : public QObject {
  Q_OBJECT
 public:
  static inline const QString SecondServiceKeyName = QStringLiteral("SecondServiceKey");
  static constexpr int ReplyInterval = 10;
  static constexpr int VerdictDelay = 1000;

  clsArvelleFpgaDownload(IArvelleFpgaSite& station, frmWaitCancelProgress& progress,
                         modMain::DialogState& cdlFiles);
  ~clsArvelleFpgaDownload() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }
  // The secrets file holding the keys; the per-user one by default.
  void setSecretsPath(const QString& strPath) { m_secretsPath = strPath; }
  // How long after the last chunk the verdict is read (tests shorten it).
  void setVerdictDelay(int intMs) { m_verdictDelay = intMs; }

  // Tools > "Do&wnload Fpga Software...": returns once the download ended.
  void mnuToolsDownloadFpgaSoftware_Click();
  void tmrDownload_Timer();
  void frmSendProgress_Update();
  void frmSendProgress_Canceled();
  // Reads the chosen file and sends it; false when the download failed.
  bool SendFpgaSoftwareFile();
  void SendFpgaSoftwareText(const QString& strText);

  // The replies the station hands over. True when the download took the
  // reply: the station then leaves its poll stopped.
  bool KeyReply(const QString& strCommand, bool boolSuccess);
  bool DataModeReply(const QString& strUnstrippedData);

  // Unload: ends a running download at once, without a further chunk.
  void Abort();

  bool Running() const { return m_running; }
  int DownloadState() const { return m_state; }
  void setDownloadState(int intState) { m_state = intState; }
  bool DownloadFailed() const { return m_failed; }
  QString DownloadReceived() const { return m_received; }
  qint32 DownloadCharsSent() const { return m_charsSent; }
  clsXTimer& DownloadTimer() const { return *tmrDownload; }

 private:
  void Queue(const QString& strCommand, const QString& strFailureText, const QString& strFailureTitle);
  void ShowStoredFailure();
  void CheckVerdict();
  void ReadDuringSend();
  void SendRecoveryLines();
  // Every road out: the timer off, the window closed, the poll resumed once.
  void End();
  // The key stored as strKeyName, else the user's entry.
  clsSecretEntry::Result ObtainKey(std::unique_ptr<clsSecretEntry>& entry, const QString& strKeyName,
                                   const QString& strName, QWidget* parent);
  static QString KeyCommand(const clsSecretEntry& entry);
  IIOChannel* Channel() const;
  void Log(const QString& text) { m_log.LogError(QStringLiteral("frmArvelleWorkStation: ") + text); }

  IArvelleFpgaSite& m_station;
  frmWaitCancelProgress& frmSendProgress;
  modMain::DialogState& cdlFiles;
  clsErrorLogRef m_log;
  clsXTimer* tmrDownload = nullptr;
  QPointer<clsTextSender> m_sender;
  QString m_secretsPath;
  int m_verdictDelay = VerdictDelay;

  int m_state = 0;
  bool m_failed = false;
  bool m_running = false;
  bool m_pollStopped = false;
  QString m_received;
  qint32 m_charsSent = 0;
  qint32 m_total = 0;
  QString m_firstKeyCommand;
  QString m_secondKeyCommand;
  std::unique_ptr<clsSecretEntry> m_firstKey;
  std::unique_ptr<clsSecretEntry> m_secondKey;
  bool m_secondKeyTried = false;
  QString m_failureText;
  QString m_failureTitle;
};
