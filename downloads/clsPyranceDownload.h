#pragma once
// Installs a software package into a Pyrance unit's system controller: the
// user picks the package (a zip archive) and enters the unit's address; the
// package is unpacked into "PyranceDownloadTemp" in the data folder, a
// telnet login stops the controller's application MonitorApp, seven folders
// of the package go by FTP into the controller's flash file system, and the
// user is asked to AC cycle the unit. All of it runs behind a modal wait
// window with Cancel.
//
// Use: create one object per download, set ErrorLogObj, call
// SoftwareDownload (it returns when the download has ended and its box was
// answered), release it. The controller login (one user name and one
// password for telnet and FTP) lives in the per-user secrets file
// (clsSecretsFile), section "PyranceSystemControllerDownload", keys
// "UserName" ("root" unless set) and "Password"; a password not stored
// there is asked for after the address (clsSecretEntry) and kept only when
// "Save" was ticked and the telnet login with it succeeded. Settings "TelnetPort" and "FtpPort" of the same
// section override 23 and 21.
#include <QObject>
#include <QString>
#include <memory>

#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "downloads/clsTelnetSkill.h"
#include "io/clsFtpPort.h"

class clsSecretEntry;
class clsTelnetPort;
class clsXTimer;
class frmIpAddress;
class frmWaitCancel;

class clsPyranceDownload : public QObject {
  Q_OBJECT
 public:
  inline static const QString UserNameKey = QStringLiteral("UserName");
  inline static const QString PasswordKey = QStringLiteral("Password");
  inline static const QString DefaultUserName = QStringLiteral("root");

  explicit clsPyranceDownload(QObject* parent = nullptr);
  ~clsPyranceDownload() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  void SoftwareDownload();
  // The telnet or FTP port a download connects to: the stored key of that
  // name, or its default.
  static int StoredPort(const QString& strKey);

  // For tests and unusual networks: the telnet waits, the telnet connect
  // time-out and the FTP limits.
  void setTelnetLimits(const clsTelnetSkill::Limits& limits) { m_telnetLimits = limits; }
  void setTelnetConnectTimeoutMs(int lngMs);
  void setFtpLimits(const clsFtpPort::Limits& limits);
  frmWaitCancel* WaitWindow() const { return frmPleaseWait; }
  frmIpAddress* IpPrompt() const { return m_ipPrompt; }

 public slots:
  void objSendTimer_Tick();
  void frmPleaseWait_Canceled();
  void objFtp_StatusChange(const QString& strStatus);

 private:
  // One row of the folder table; 1 sent, 0 folder missing, -1 failed.
  int SendDirectory(const QString& strLocalDirectory, const QString& strRemoteDirectory, bool& boolFolderAttempted,
                    bool& boolAllSent);
  void Status(const QString& strText);
  // strFault: box 10's reason (a control character by default).
  void ShowBox(int intBox, const QString& strDetail = QString(), const QString& strFault = QString());
  void Log(const QString& strText) { m_log.LogError(QStringLiteral("clsPyranceDownload: ") + strText); }

  clsErrorLogRef m_log;
  clsFtpPort* objFtp = nullptr;
  clsTelnetPort* m_telnet = nullptr;
  frmIpAddress* m_ipPrompt = nullptr;
  clsXTimer* objSendTimer = nullptr;
  frmWaitCancel* frmPleaseWait = nullptr;
  modMain::DialogState m_dialog;  // keeps the chosen package for the download
  clsTelnetSkill::Limits m_telnetLimits;
  QString m_address;
  QString m_user;
  std::unique_ptr<clsSecretEntry> m_password;
  bool m_abort = false;
};
