/*
 * Installs a zip package on a controller: it unpacks the zip locally, stops the running
 * application over telnet, then sends the folders by FTP. SoftwareDownload collects the file,
 * address and login into members, arms a timer and shows the wait window; the timer's tick does
 * the work from those members. The steps in the tick run in strict order, and each starts only
 * when the one before it succeeded. Progress from every step goes to the wait window through
 * Status, and every message goes through ShowBox by number.
 */
#include "downloads/clsPyranceDownload.h"

#include "common/clsXTimer.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "downloads/clsSecretEntry.h"
#include "downloads/clsSecretsFile.h"
#include "downloads/modPyranceDownload.h"
#include "downloads/modUnzip.h"
#include "io/clsTelnetPort.h"
#include "io/frmIpAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {
using Icon = IDialogService::Icon;

// T is emptied by deleting it whole; a link in its place is removed as a
// link, so nothing it points to is touched.
void RecreateFolder(const QString& strFolder) {
  // The link test has to come first, because isDir follows a link and would also be true for a
  // link to a folder. It also catches a link whose target is gone, for which exists is false.
  const QFileInfo fi(strFolder);
  if (fi.isSymLink() || (fi.exists() && !fi.isDir())) QFile::remove(strFolder);
  else if (fi.isDir())
    QDir(strFolder).removeRecursively();
  // The result is not looked at here; the caller checks that the folder exists and is empty.
  QDir().mkdir(strFolder);
}
}  // namespace

int clsPyranceDownload::StoredPort(const QString& key) { return modPyranceDownload::Settings().Read().value(key).Int(); }

// The two ports and the timer are children of this object, while the wait window and the address
// prompt have no parent and must be deleted by the destructor. The timer starts disabled, so
// nothing runs until SoftwareDownload arms it.
clsPyranceDownload::clsPyranceDownload(QObject* parent) : QObject(parent) {
  objFtp = new clsFtpPort(this);
  objFtp->setErrorLogObj(m_log.Shared());
  connect(objFtp, &clsFtpPort::StatusChange, this, &clsPyranceDownload::objFtp_StatusChange);
  m_telnet = new clsTelnetPort(this);
  m_telnet->setErrorLogObj(m_log.Shared());
  objSendTimer = new clsXTimer(this);
  objSendTimer->setInterval(1);
  objSendTimer->setEnabled(false);
  connect(objSendTimer, &clsXTimer::Tick, this, &clsPyranceDownload::objSendTimer_Tick);
  frmPleaseWait = new frmWaitCancel();
  connect(frmPleaseWait, &frmWaitCancel::Canceled, this, &clsPyranceDownload::frmPleaseWait_Canceled);
  m_ipPrompt = new frmIpAddress();
}

// The ports go before the wait window because the FTP port's status signal ends in Status, which
// writes to that window. Deleting a child here also takes it off this object's child list, so Qt
// does not delete it a second time.
clsPyranceDownload::~clsPyranceDownload() {
  m_abort = true;
  delete objFtp;
  objFtp = nullptr;
  delete m_telnet;
  m_telnet = nullptr;
  objSendTimer->setEnabled(false);
  delete m_ipPrompt;
  delete frmPleaseWait;
}

// Both ports were given the log that was current at construction, so a new one has to be handed on
// to each of them. It is taken back from m_log because the argument has been moved from by then.
void clsPyranceDownload::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(std::move(objNewErrorLog));
  objFtp->setErrorLogObj(m_log.Shared());
  m_telnet->setErrorLogObj(m_log.Shared());
}

void clsPyranceDownload::setTelnetConnectTimeoutMs(int lngMs) { m_telnet->setConnectTimeoutMs(lngMs); }
void clsPyranceDownload::setFtpLimits(const clsFtpPort::Limits& limits) { objFtp->setLimits(limits); }

void clsPyranceDownload::Status(const QString& strText) { frmPleaseWait->setStatus(strText); }

// Each check returns before the timer is armed, so giving up at any prompt leaves no work pending.
// The file, address, user name and password stay in members because the tick reads them after this
// method has handed over.
void clsPyranceDownload::SoftwareDownload() {
  try {
    const auto chosen = modMain::ShowOpenDialog(
        m_dialog, QStringLiteral("Open - Download Pyrance System Controller Software - ") + modProgram::ProgramTitle,
        QStringLiteral("Pyrance Sys Ctrl Software Zip Files (*.zip)|*.zip|All Files (*.*)|*.*"));
    if (chosen != modMain::DialogResult::Chosen) return;

    m_ipPrompt->setWinRegistrySection(modPyranceDownload::SettingsSection);
    m_ipPrompt->exec();
    if (m_ipPrompt->WindowCanceled()) return;
    m_address = m_ipPrompt->IpAddress();
    // The address becomes the telnet host and the FTP host that the login
    // goes to: anything that could change where it goes stops here.
    if (!modPyranceDownload::IsValidUnitAddress(m_address)) {
      ShowBox(8);
      return;
    }
    const clsSecretsFile secrets;
    m_user = secrets.Get(modPyranceDownload::SettingsSection, UserNameKey, DefaultUserName);
    // The default name does not rule out an empty one, so this is tested separately, and the box
    // names the file to correct.
    if (m_user.isEmpty()) {
      ShowBox(9, secrets.Path());
      return;
    }
    // The name is one line of the telnet login and the FTP USER command: a
    // line end or other control character in it would send more than the
    // name, and a character outside ASCII goes out as different bytes on
    // the two (one Latin-1 byte or none on telnet, UTF-8 on FTP).
    if (const QString unsendable = clsSecretEntry::UnsendableText(m_user, true); !unsendable.isEmpty()) {
      Log(QStringLiteral("SoftwareDownload - ") + UserNameKey + QStringLiteral(" in the secrets file ") + unsendable +
          QStringLiteral("; nothing was sent"));
      ShowBox(10, secrets.Path(), unsendable);
      return;
    }
    // The password is stored, or asked for now and kept only once the
    // controller took it.
    m_password = std::make_unique<clsSecretEntry>(
        clsSecretEntry::Spec{modPyranceDownload::SettingsSection, PasswordKey, QStringLiteral("Controller Password"),
                             QStringLiteral("ten letters and digits"),
                             QStringLiteral("Download System Controller Software"),
                             &modPyranceDownload::IsValidControllerPassword, true},
        secrets.Path());
    // Any result other than Ready ends the download here without a box from this class.
    if (m_password->Obtain(nullptr, [this](const QString& t) { Log(QStringLiteral("SoftwareDownload - ") + t); }) !=
        clsSecretEntry::Result::Ready)
      return;

    // A cancel during an earlier run leaves the flag set, so it is cleared before the timer is
    // armed.
    m_abort = false;
    objSendTimer->setEnabled(true);
    frmPleaseWait->setShowStatusEllipsis(true);
    frmPleaseWait->setStatus(QStringLiteral("Starting System Controller Software Download"));
    frmPleaseWait->setWindowTitle(modProgram::Caption(QStringLiteral("Download System Controller Software")));
    frmPleaseWait->Show(true);
    frmPleaseWait->setShowStatusEllipsis(false);
  } catch (const std::exception& e) {
    Log(QStringLiteral("SoftwareDownload - ") + QString::fromLocal8Bit(e.what()));
    // The timer may already be armed when the exception comes; stopping it keeps the tick from
    // starting a download after the window was closed.
    objSendTimer->setEnabled(false);
    frmPleaseWait->CloseWindow();
  }
}

// Does one whole download and reports it. A std::exception from any step is caught inside, so the
// wait window is closed at the end in that case too.
void clsPyranceDownload::objSendTimer_Tick() {
  // Switched off first, so one arming gives one run even if a box or a wait further down lets
  // events through.
  objSendTimer->setEnabled(false);
  // Both flags live outside the try block so that the handler can still tell whether the FTP port
  // was put to use.
  bool folderAttempted = false;
  bool allSent = true;
  try {
    const QString temp = modPyranceDownload::TempFolder(modMain::GetDataFolder());
    Status(QStringLiteral("Creating Local Directory: ") + (temp.isEmpty() ? modPyranceDownload::TempFolderName : temp));
    // Without a data folder nothing is deleted or created: the current
    // directory is the package's own folder and may hold a user's folder of
    // that name.
    if (!temp.isEmpty()) RecreateFolder(temp);
    // A folder that could not be emptied would send an earlier package's
    // files with this one: it counts as not created.
    if (temp.isEmpty() || !QFileInfo(temp).isDir() || !QDir(temp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
      ShowBox(1, temp.isEmpty() ? modPyranceDownload::TempFolderName : temp);
    } else {
      Status(QStringLiteral("Unzipping The File To Download"));
      if (!modUnzip::UnzipToFolder(m_dialog.FileName, temp, m_log)) {
        ShowBox(2);
      } else {
        Status(QStringLiteral("Killing The System Controller Application"));
        // The skill object lasts for this step only, but works on the long-lived telnet port,
        // which keeps the limits set through setTelnetConnectTimeoutMs.
        clsTelnetSkill skill(*m_telnet, m_log, m_abort);
        skill.setLimits(m_telnetLimits);
        skill.setLogin(m_user, m_password->Value());
        skill.setStatusSink([this](const QString& s) { Status(s); });
        if (!skill.SkillMonitorApp(m_address,
                                   StoredPort(modPyranceDownload::TelnetPortKey))) {
          ShowBox(3, skill.FailureCause());
        } else {
          // The skill has logged in with this password by now, which is the proof needed before it
          // is kept; after a failed skill this is skipped.
          m_password->Accepted(frmPleaseWait,
                               [this](const QString& t) { Log(QStringLiteral("objSendTimer_Tick - ") + t); });
          objFtp->Setup(m_address, m_user, m_password->Value());
          objFtp->setRemotePort(StoredPort(modPyranceDownload::FtpPortKey));
          for (const auto& row : modPyranceDownload::FolderTable()) {
            // The first failed folder ends the sending: if the second of three rows fails, the
            // third is not tried. A folder the package lacks leaves allSent true, so the loop goes
            // on to the next row.
            if (!allSent) break;
            SendDirectory(modPyranceDownload::LocalFolder(temp, row), row.remote, folderAttempted, allSent);
          }
          if (folderAttempted) objFtp->ClosePort();
          // The two flags tell the outcomes apart: false and true means that no listed folder was
          // in the package, true and true that every folder found was sent, true and false that
          // one failed.
          ShowBox(modPyranceDownload::UploadBox(folderAttempted, allSent));
        }
      }
    }
  } catch (const std::exception& e) {
    if (folderAttempted) objFtp->ClosePort();
    ShowBox(7, QString::fromLocal8Bit(e.what()));
  }
  frmPleaseWait->CloseWindow();
}

// Returns 1 for sent, 0 for a folder that is not there and -1 for a failure. The flags add up over
// the calls: this method only ever sets boolFolderAttempted to true and boolAllSent to false, so
// the caller must initialise them before the first row.
int clsPyranceDownload::SendDirectory(const QString& strLocalDirectory, const QString& strRemoteDirectory,
                                      bool& boolFolderAttempted, bool& boolAllSent) {
  if (!QFileInfo(strLocalDirectory).isDir()) {
    Log(QStringLiteral("SendDirectory - ") + strLocalDirectory + QStringLiteral(" Does Not Exist"));
    return 0;
  }
  Status(QStringLiteral("Sending Directory: ") + strLocalDirectory);
  // Set before the transfer, so the port is closed afterwards even when the transfer fails or
  // throws.
  boolFolderAttempted = true;
  if (objFtp->SendDirectory(strLocalDirectory, strRemoteDirectory)) {
    Log(QStringLiteral("SendDirectory - Success: ") + strLocalDirectory);
    return 1;
  }
  boolAllSent = false;
  Log(QStringLiteral("SendDirectory - Error: ") + strLocalDirectory);
  return -1;
}

// Signals both transports, since the cancel may come during the telnet step or the FTP step. The
// window is not closed here; the tick does that once the interrupted step has returned.
void clsPyranceDownload::frmPleaseWait_Canceled() {
  Status(QStringLiteral("Canceling The Download, Please Wait"));
  m_abort = true;
  objFtp->Cancel();
}

void clsPyranceDownload::objFtp_StatusChange(const QString& strStatus) { Status(strStatus); }

// The meaning of strDetail depends on the box: a folder for 1, the telnet cause for 3, the
// exception text for 7 and the path of the secrets file for 9 and 10. Only box 10 reads strFault.
// Boxes 2 and 8 take the file name and the address from members, so those must still hold the
// values of the current run.
void clsPyranceDownload::ShowBox(int intBox, const QString& strDetail, const QString& strFault) {
  // These endings begin with two blanks because they are appended straight after a full stop.
  const QString exits = QStringLiteral("  The download will exit unsuccessfully.");
  const QString details = QStringLiteral("  Please check the debug log for details.");
  Icon icon = Icon::Warning;
  QString title;
  QString text;
  switch (intBox) {
    case 1:
      title = QStringLiteral("Unzip Folder Does Not Exist");
      text = QStringLiteral("The folder that the unzip is trying to extract to could not be created: ") + strDetail +
             QStringLiteral(".") + exits;
      break;
    case 2:
      // The dialog service has no box without an icon; a failure warns.
      title = QStringLiteral("Error Unzipping Download File");
      text = QStringLiteral("There was an error unzipping the file to download: ") + m_dialog.FileName +
             QStringLiteral(".") + exits + details;
      break;
    case 3:
      title = QStringLiteral("Error During Telnet Skill");
      // The cause the debug log has, in one line after the box's own text.
      text = QStringLiteral("There was an error during the telnet skill operation to stop the MonitorApp application, "
                            "so it can be overwritten.") +
             exits + details + (strDetail.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + strDetail);
      break;
    case 4:
      title = QStringLiteral("Invalid System Controller Zip File");
      text = QStringLiteral("None of the expected download directories exist in the zip file.  Please check that the "
                            "zip file is correct and is a Pyrance system controller software package.") +
             exits;
      break;
    case 5:
      title = QStringLiteral("Error Downloading Directory");
      text = QStringLiteral("There was an error sending the directory to the unit.") + exits + details;
      break;
    case 6:
      icon = Icon::Information;
      title = QStringLiteral("Download System Controller Software Success");
      text = QStringLiteral("The system controller software download completed successfully.  Please AC cycle the unit.");
      break;
    case 7:
      title = QStringLiteral("Error Downloading Sys Ctrl Software");
      text = QStringLiteral("There was an error downloading the system controller software.") + exits + details +
             QStringLiteral("\r\n\r\n0: ") + strDetail;
      break;
    case 8:
      title = QStringLiteral("Invalid IP Address");
      text = QStringLiteral("The IP address must be an IPv4 address (such as 192.168.1.20) or a host name, without "
                            "blanks, \"@\", \"/\", \"?\" or \"#\": \"") +
             m_address + QStringLiteral("\".  Nothing was sent to the unit.") + exits;
      break;
    case 9:
      title = QStringLiteral("System Controller Login Not Set");
      text = QStringLiteral("The system controller's user name is empty.  Enter it as \"") + UserNameKey +
             QStringLiteral("\" in section [") + modPyranceDownload::SettingsSection + QStringLiteral("] of ") +
             strDetail + QStringLiteral(", or remove that line to use \"") + DefaultUserName +
             QStringLiteral("\".  Nothing was sent to the unit.") + exits;
      break;
    // The fault is worded as the rest of a sentence whose subject is the stored name, so it
    // follows the path directly. SoftwareDownload uses the same words in its log line.
    case 10:
      title = QStringLiteral("Invalid System Controller User Name");
      text = QStringLiteral("The system controller's user name stored as \"") + UserNameKey +
             QStringLiteral("\" in section [") + modPyranceDownload::SettingsSection + QStringLiteral("] of ") +
             strDetail + QLatin1Char(' ') + (strFault.isEmpty() ? clsSecretEntry::ControlCharacterText() : strFault) +
             QStringLiteral(".  Please correct it, or remove that line to use \"") + DefaultUserName +
             QStringLiteral("\".  Nothing was sent to the unit.") + exits;
      break;
  }
  // The icon is still the initial warning here except for box 6, the success message.
  modDialogs::Service().MessageBox(nullptr, icon, modProgram::BoxTitle(title), text);
}
