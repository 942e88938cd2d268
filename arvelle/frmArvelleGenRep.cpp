/*
 * Runs a unit report from a modal dialog: it takes a serial number, a service key and an MCS file,
 * starts the run object, and shows and saves the text that comes back. The dialog is also the
 * run's host and site, so the run's commands pass through it to a QCL host of its own, while that
 * host reports finished commands straight to the run. RunGenRep stays in the wait window's exec
 * while the run works. The channel has to be set before the dialog is shown, because the controls
 * are enabled from the port's state at that moment.
 */
#include "arvelle/frmArvelleGenRep.h"

#include "arvelle/modArvelleGenRep.h"
#include "common/modClock.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "framectl/Panelry.h"
#include "framectl/modFrames.h"
#include "protocols/clsQclHost.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <exception>

namespace {
using Icon = IDialogService::Icon;
const QString Section = QStringLiteral("ArvelleGenRep");

void Warn(QWidget* parent, const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(parent, Icon::Warning, title + modProgram::ProgramTitle, text);
}

// A QPushButton in a QDialog is an auto-default button unless told otherwise, and Enter would then
// press it. Enter belongs to the serial number box here, which eventFilter handles.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& r) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setGeometry(r);
  return b;
}
}  // namespace

frmArvelleGenRep::frmArvelleGenRep(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      objQclHost(std::make_unique<clsQclHost>()),
      m_run(std::make_unique<clsArvelleGenRepRun>(static_cast<IArvelleCommandHost*>(this),
                                                     static_cast<IArvelleGenRepSite*>(this))) {
  setObjectName(QStringLiteral("frmArvelleGenRep"));
  setModal(true);
  setWindowTitle(modProgram::Caption(QStringLiteral("Arvelle Gen Rep")));
  modLook::ApplyDialogLook(this);
  // At 15 twips to the pixel the client area is 520 by 511 pixels, so the controls 504 wide at x =
  // 8 leave 8 pixels on either side.
  modLook::FixClientTwips(this, 7800, 7665);
  // The log is shared with the host and the run from the start; a log set
  // later replaces it in all three.
  setErrorLogObj(m_log.Shared());
  // Replies go from the host to the run directly; only the run's requests pass through this
  // dialog.
  connect(objQclHost.get(), &clsQclHost::CommandFinished, m_run.get(),
          &clsArvelleGenRepRun::objQclHost_CommandFinished);
  // The key is confirmed only once the run signals that it was taken. m_key is null until a first
  // run has passed the serial number check.
  connect(m_run.get(), &clsArvelleGenRepRun::ServiceKeyTaken, this, [this] {
    if (m_key) m_key->Accepted(this, [this](const QString& t) { Log(QStringLiteral("ServiceKeyTaken - ") + t); });
  });

  lblInstructions = new QLabel(QStringLiteral("Please enter the unit serial number before running Gen Rep."), this);
  lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
  lblInstructions->setGeometry(8, 8, 504, 18);
  lblUnitSerialNumber = new QLabel(QStringLiteral("Unit Serial Number:"), this);
  lblUnitSerialNumber->setObjectName(QStringLiteral("lblUnitSerialNumber"));
  lblUnitSerialNumber->setGeometry(8, 36, 110, 20);
  txtUnitSerialNumber = new QLineEdit(this);
  txtUnitSerialNumber->setObjectName(QStringLiteral("txtUnitSerialNumber"));
  txtUnitSerialNumber->setFont(QFont(QStringLiteral("MS Sans Serif"), 9.75));
  txtUnitSerialNumber->setGeometry(120, 34, 200, 24);
  txtUnitSerialNumber->installEventFilter(this);
  cmdRunGenRep = MakeButton(this, "cmdRunGenRep", QStringLiteral("Run Gen Rep..."), QRect(332, 32, 180, 28));

  fmeGenRepReport = new Panelry(this, QStringLiteral("fmeGenRepReport"));
  modFrames::ApplyStandardLook(fmeGenRepReport);
  fmeGenRepReport->setCaption(QStringLiteral("Gen Rep Report"));
  fmeGenRepReport->setGeometry(8, 70, 504, 392);
  txtGenRepReport = new QPlainTextEdit(fmeGenRepReport);
  txtGenRepReport->setObjectName(QStringLiteral("txtGenRepReport"));
  txtGenRepReport->setReadOnly(true);
  txtGenRepReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtGenRepReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtGenRepReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtGenRepReport->setFont(QFont(QStringLiteral("Courier New"), 9.75));
  QPalette p = txtGenRepReport->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  txtGenRepReport->setPalette(p);
  txtGenRepReport->setGeometry(8, 22, 488, 326);
  cmdSaveReportAs =
      MakeButton(fmeGenRepReport, "cmdSaveReportAs", QStringLiteral("Save Gen Rep Report As..."), QRect(8, 354, 220, 28));
  cmdClose = MakeButton(this, "cmdClose", QStringLiteral("Close"), QRect(412, 474, 100, 28));

  connect(cmdRunGenRep, &QPushButton::clicked, this, &frmArvelleGenRep::cmdRunGenRep_Click);
  connect(cmdSaveReportAs, &QPushButton::clicked, this, &frmArvelleGenRep::cmdSaveReportAs_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmArvelleGenRep::cmdClose_Click);

  // The dialog is the Qt parent of the wait window and deletes it. The run must exist by now,
  // because Canceled is wired to it.
  frmPleaseWait = new frmWaitCancel(this);
  connect(frmPleaseWait, &frmWaitCancel::Canceled, m_run.get(), &clsArvelleGenRepRun::Cancel);
}

// Timers stop first and the host's command is then ended without CommandFinished, so no step of
// the run starts during teardown. Members are destroyed in reverse order of declaration, which
// takes m_run before objQclHost.
frmArvelleGenRep::~frmArvelleGenRep() {
  m_run->StopTimers();
  objQclHost->StopCommand(false);
  // The run goes first: the host's last events must not reach it.
  disconnect(objQclHost.get(), nullptr, m_run.get(), nullptr);
}

// The channel is not owned: the QPointer turns null when it is destroyed, and showEvent then
// treats the port as closed. A change while the dialog is visible does not switch the controls.
void frmArvelleGenRep::setIOChannelObj(IIOChannel* objNewIOChannel) {
  m_channel = objNewIOChannel;
  objQclHost->setIOChannelObj(objNewIOChannel);
}

void frmArvelleGenRep::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(objNewErrorLog);
  objQclHost->setErrorLogObj(objNewErrorLog);
  m_run->setErrorLogObj(objNewErrorLog);
}

// The port is tested at each show. With no channel or a closed port everything but Close is
// disabled, so the modal dialog can still be left.
void frmArvelleGenRep::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  const bool open = m_channel && m_channel->PortOpen();
  for (QWidget* w : std::initializer_list<QWidget*>{lblInstructions, lblUnitSerialNumber, txtUnitSerialNumber,
                                                    txtGenRepReport, cmdRunGenRep, cmdSaveReportAs})
    w->setEnabled(open);
  fmeGenRepReport->setEnabled(open);
  cmdClose->setEnabled(true);
}

// The close box only hides the dialog, as Close and reject do, so the report and the serial number
// are still there at the next show. Hiding also ends a running exec.
void frmArvelleGenRep::closeEvent(QCloseEvent* e) {
  e->ignore();
  cmdClose_Click();
}

// Enter is swallowed after starting the run, so the dialog does not handle it as well. FocusIn
// passes on to the box after the text is selected.
bool frmArvelleGenRep::eventFilter(QObject* watched, QEvent* e) {
  if (watched == txtUnitSerialNumber) {
    if (e->type() == QEvent::FocusIn) {
      modMain::SelectAllInTextBox(this, txtUnitSerialNumber);
    } else if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        cmdRunGenRep_Click();
        return true;
      }
      if (k->key() == Qt::Key_A && k->modifiers() == Qt::ControlModifier) {
        modMain::SelectAllActiveControl();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

void frmArvelleGenRep::cmdClose_Click() { hide(); }

void frmArvelleGenRep::cmdRunGenRep_Click() {
  // A slot never lets a failure escape: it would end the program.
  try {
    RunGenRep();
  } catch (const std::exception& e) {
    // The run is cancelled before the box opens, because the box says that it has been stopped.
    m_run->Cancel();
    Warn(this, QStringLiteral("Arvelle Gen Rep Error - "),
         QStringLiteral("There was an error while running Gen Rep.  Gen Rep has been stopped.\r\n\r\n") +
             clsArvelleGenRepRun::NumberedFailure(e));
    Log(QStringLiteral("cmdRunGenRep_Click - ") + QString::fromLocal8Bit(e.what()));
    frmPleaseWait->CloseWindow();
  }
}

// Checks run in the order serial number, key and file, and each one that fails returns before
// anything is started. The run goes on from events while exec holds this method, so it has to be
// started before exec.
void frmArvelleGenRep::RunGenRep() {
  if (txtUnitSerialNumber->text().isEmpty()) {
    Warn(this, QStringLiteral("Gen Rep - Invalid Unit Serial Number - "),
         QStringLiteral("The unit serial number is invalid.  Please enter a unit serial number before running Gen "
                        "Rep."));
    modMain::SelectAllInTextBox(this, txtUnitSerialNumber);
    return;
  }
  // The key is the user's own, never built in: stored, or asked for now.
  m_key = std::make_unique<clsSecretEntry>(
      ServiceKeySpec(modArvelleGenRep::ServiceKeyName, QStringLiteral("Service Key"), QStringLiteral("Gen Rep")),
      m_secretsPath);
  if (m_key->Obtain(this, [this](const QString& t) { Log(QStringLiteral("cmdRunGenRep_Click - ") + t); }) !=
      clsSecretEntry::Result::Ready)
    return;
  if (!GetMcsFileName()) return;
  m_run->Start(cdlMcsFile.FileName, modArvelleGenRep::KeyCommand(m_key->Value()));
  frmPleaseWait->setShowStatusEllipsis(true);
  frmPleaseWait->setWindowTitle(modProgram::Caption(QStringLiteral("Arvelle Gen Rep")));
  frmPleaseWait->setStatus(QStringLiteral("Running Gen Rep"));
  frmPleaseWait->exec();
  frmPleaseWait->setShowStatusEllipsis(false);
}

clsSecretEntry::Spec frmArvelleGenRep::ServiceKeySpec(const QString& keyName, const QString& name,
                                                     const QString& owner) {
  return {modArvelleGenRep::SecretsSection, keyName, name, QStringLiteral("three letters"), owner,
          &modArvelleGenRep::IsValidServiceKey};
}

bool frmArvelleGenRep::GetMcsFileName() {
  // A failure here ends the run before it starts: logged, no box.
  try {
    const QString dir = modSettings::GetSetting(Section, QStringLiteral("MCSFileDirectory"), QDir::currentPath());
    // The trailing slash leaves the name part empty, so the dialog gets a directory only: a stored
    // D:/Units becomes D:/Units/.
    cdlMcsFile.FileName = dir + QLatin1Char('/');
    const auto r = modMain::ShowOpenDialog(
        cdlMcsFile, QStringLiteral("Open MCS File To Gen Rep - ") + modProgram::ProgramTitle,
        QStringLiteral("MCS Files (*.mcs)|*.mcs|All Files (*.*)|*.*"), this);
    if (r != modMain::DialogResult::Chosen) return false;
    // What is stored is the process's current directory after the dialog, not a path cut from the
    // chosen file's name. A cancelled dialog leaves the stored one alone.
    modSettings::SaveSetting(Section, QStringLiteral("MCSFileDirectory"), QDir::currentPath());
    return true;
  } catch (const std::exception& e) {
    Log(QStringLiteral("GetMcsFileName - ") + QString::fromLocal8Bit(e.what()));
    return false;
  }
}

// Serves both the Save button and the run, which calls it through OfferSave. The directory is
// remembered as soon as a file is chosen, even when writing it then fails.
void frmArvelleGenRep::cmdSaveReportAs_Click() {
  const QString dir = modSettings::GetSetting(Section, QStringLiteral("ReportFileDirectory"), QDir::currentPath());
  // The typed serial number cannot move the file elsewhere.
  cdlReportFile.FileName = dir + QStringLiteral("/Gen Rep Report - ") +
                           modArvelleGenRep::FileNamePart(txtUnitSerialNumber->text());
  const auto r = modMain::ShowSaveDialog(cdlReportFile,
                                         QStringLiteral("Save Gen Rep Report As - ") + modProgram::ProgramTitle,
                                         QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"), true, this);
  if (r != modMain::DialogResult::Chosen) return;
  modSettings::SaveSetting(Section, QStringLiteral("ReportFileDirectory"), QDir::currentPath());
  // The file is written from m_reportText, since the text in the box has lost its CR LF, and one
  // more CR LF is added at the end.
  if (!modMain::WriteWholeFile(cdlReportFile.FileName, m_reportText + QStringLiteral("\r\n")))
    Log(QStringLiteral("cmdSaveReportAs_Click - the report could not be written to ") + cdlReportFile.FileName);
}

bool frmArvelleGenRep::SendCommand(const QString& strCommand, bool boolAppendCr) {
  return objQclHost->SendCommand(strCommand, boolAppendCr);
}

void frmArvelleGenRep::StopCommand(bool boolRaiseCommandFinished) { objQclHost->StopCommand(boolRaiseCommandFinished); }

void frmArvelleGenRep::SetWaitStatus(const QString& strStatus) { frmPleaseWait->setStatus(strStatus); }

void frmArvelleGenRep::CloseWaitWindow() { frmPleaseWait->CloseWindow(); }

// The serial number is read here, not at the start of the run, and the report's time is that of
// building it.
void frmArvelleGenRep::ReportReady(const QStringList& mcsFileData, const QString& unitRamData,
                                   const QString& unitRevisions) {
  const modArvelleGenRep::Report r =
      modArvelleGenRep::BuildReport(txtUnitSerialNumber->text(), unitRevisions,
                                    modMain::GeneralDate(modClock::Clock().Now()), mcsFileData,
                                    modArvelleGenRep::ParseDump(unitRamData));
  // Kept apart from the box because cmdSaveReportAs_Click writes this copy; it has to be set
  // before the run offers to save.
  m_reportText = r.Text;
  // The box shows the lines; the file gets the report's own CR LF.
  txtGenRepReport->setPlainText(QString(r.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
