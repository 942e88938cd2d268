/*
 * Sends a software image to a unit in stages while a progress window is up. Download gets the key
 * and the file, arms a timer and shows the window; the timer's tick runs RunDownload, which passes
 * the key and load command to the QCL host, the image length to the Vexa host and the image itself
 * to the loader. Each stage starts its engine and then pumps events until a finish slot or Cancel
 * sets a flag. The stages share m_finished, m_success and m_canceled, so only one may run at a
 * time. Set the channel and log before a download.
 */
#include "downloads/clsSharcDspDownload.h"

#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "common/modSteps.h"
#include "downloads/clsSecretEntry.h"
#include "downloads/modIntelHex.h"
#include "io/IIOChannel.h"
#include "protocols/clsQclHost.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/modVexa.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

namespace {
using Icon = IDialogService::Icon;
using Buttons = IDialogService::Buttons;
using Result = IDialogService::Result;

const QString BoxEnding = QStringLiteral("Please check the debug log for details.");
}  // namespace

// The variants are static, so the returned reference stays valid and m_variant may keep its
// address after Download has returned.
const clsSharcDspDownload::Variant& clsSharcDspDownload::VariantOf(Target target) {
  static const Variant fpga{QStringLiteral("DownloadPyranceCompensatorFpga"),
                            QStringLiteral("Pyrance Compensator FPGA"),
                            QStringLiteral("mcs"),
                            QStringLiteral("LOD1"),
                            QStringLiteral("Pyrance Compensator FPGA Software (*.mcs)|*.mcs|All Files (*.*)|*.*"),
                            QStringLiteral("Pyrance Compensator FPGA Software")};
  static const Variant dsp{QStringLiteral("DownloadPyranceCompensatorDsp"),
                           QStringLiteral("Pyrance Compensator DSP"),
                           QStringLiteral("ldr"),
                           QStringLiteral("LOD0"),
                           QStringLiteral("Pyrance Compensator DSP Software (*.ldr)|*.ldr|All Files (*.*)|*.*"),
                           QStringLiteral("Pyrance Compensator DSP Software")};
  static const Variant caldrix{QStringLiteral("DownloadCaldrixDsp"),
                               QStringLiteral("Caldrix DSP"),
                               QStringLiteral("ldr"),
                               QString(),
                               QStringLiteral("Caldrix DSP Software (*.ldr)|*.ldr|All Files (*.*)|*.*"),
                               QStringLiteral("Caldrix DSP Software")};
  switch (target) {
    case Target::PyranceCompensatorFpga: return fpga;
    case Target::PyranceCompensatorDsp: return dsp;
    // Leaves the switch for the return below it, which also gives a value outside the enum a
    // result.
    case Target::CaldrixDsp: break;
  }
  return caldrix;
}

// Compares with '0' to '9' rather than using QChar::isDigit, which also accepts digits of other
// scripts. "12345678" passes; "1234567" fails on length and "1234 678" on the blank.
bool clsSharcDspDownload::IsValidUnitKey(const QString& strKey) {
  if (strKey.size() != 8) return false;
  for (QChar c : strKey)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// The hosts, the loader and the timer are children of this object, but the progress window has no
// parent and is deleted in the destructor. The timer stays off until Download arms it.
clsSharcDspDownload::clsSharcDspDownload(QObject* parent) : QObject(parent) {
  objQclHost = new clsQclHost(this);
  connect(objQclHost, &clsQclHost::CommandFinished, this, &clsSharcDspDownload::objQclHost_CommandFinished);
  objVexaHost = new clsVexaHost(this);
  connect(objVexaHost, &clsVexaHost::PutSingleFinished, this, &clsSharcDspDownload::objVexaHost_PutSingleFinished);
  objVexaHostLoader = new clsVexaHostLoader(this);
  connect(objVexaHostLoader, &clsVexaHostLoader::DownloadFinished, this,
          &clsSharcDspDownload::objVexaHostLoader_DownloadFinished);
  tmrDownloadCaldrixDsp = new clsXTimer(this);
  tmrDownloadCaldrixDsp->setInterval(1);
  tmrDownloadCaldrixDsp->setEnabled(false);
  connect(tmrDownloadCaldrixDsp, &clsXTimer::Tick, this, &clsSharcDspDownload::tmrDownloadCaldrixDsp_Tick);
  frmProgress = new frmWaitCancelProgress();
  connect(frmProgress, &frmWaitCancelProgress::Update, this, &clsSharcDspDownload::frmProgress_Update);
  connect(frmProgress, &frmWaitCancelProgress::Canceled, this, &clsSharcDspDownload::frmProgress_Canceled);
}

// Deleting the engines here, rather than leaving them to QObject's child clean-up, ends them while
// this object's own members still exist; the base class destructor runs only after those are gone.
clsSharcDspDownload::~clsSharcDspDownload() {
  // The host and the loader each send the abort byte as they go.
  delete objQclHost;
  delete objVexaHost;
  delete objVexaHostLoader;
  delete frmProgress;
  tmrDownloadCaldrixDsp->setEnabled(false);
}

// All three engines talk over the same channel, so they must be switched together. The channel is
// not deleted here and has to outlive its use by them.
void clsSharcDspDownload::setIOChannelObj(IIOChannel* objNewIOChannel) {
  m_channel = objNewIOChannel;
  objQclHost->setIOChannelObj(objNewIOChannel);
  objVexaHost->setIOChannelObj(objNewIOChannel);
  objVexaHostLoader->setIOChannelObj(objNewIOChannel);
}

// The log is stored first because the engines are given the shared pointer taken back from m_log.
void clsSharcDspDownload::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(std::move(objNewErrorLog));
  objQclHost->setErrorLogObj(m_log.Shared());
  objVexaHost->setErrorLogObj(m_log.Shared());
  objVexaHostLoader->setErrorLogObj(m_log.Shared());
}

void clsSharcDspDownload::DownloadPyranceCompensatorFpga(modMain::DialogState& cdlFiles) {
  Download(Target::PyranceCompensatorFpga, cdlFiles);
}
void clsSharcDspDownload::DownloadPyranceCompensatorDsp(modMain::DialogState& cdlFiles) {
  Download(Target::PyranceCompensatorDsp, cdlFiles);
}
void clsSharcDspDownload::DownloadCaldrixDsp(modMain::DialogState& cdlFiles) {
  Download(Target::CaldrixDsp, cdlFiles);
}

// Reads m_variant, so it may be called only once Download has set it.
QString clsSharcDspDownload::BoxTitle(const QString& words) const {
  return modProgram::BoxTitle(m_variant->product + words);
}

void clsSharcDspDownload::Download(Target target, modMain::DialogState& cdlFiles) {
  // Comes before everything else because each box below, the one for a closed port included, takes
  // its title from the variant.
  m_variant = &VariantOf(target);
  const Variant& v = *m_variant;
  IDialogService& dialogs = modDialogs::Service();
  try {
    if (!m_channel || !m_channel->PortOpen()) {
      dialogs.MessageBox(nullptr, Icon::Warning, BoxTitle(QStringLiteral(" Download Error")),
                         QStringLiteral("The port is not open.  The download will exit unsuccessfully.  Please open "
                                        "the port and try again."));
      return;
    }
    // The key unlocks the unit's loader; it is never built in: stored, or
    // asked for now. A key that is not eight digits could carry other
    // commands to the unit.
    m_key = std::make_unique<clsSecretEntry>(
        clsSecretEntry::Spec{SecretsSection, UnitKeyName, QStringLiteral("Unit Key"), QStringLiteral("eight digits"),
                             v.product + QStringLiteral(" Download"), &IsValidUnitKey},
        m_secretsPath);
    // The entry object is kept in m_key, since RunDownload still needs its value to send and its
    // Accepted call afterwards. On a cancel or refusal Obtain has already logged the reason, so
    // nothing more is said here.
    if (m_key->Obtain(nullptr, [this, &v](const QString& t) { Log(v.method + QStringLiteral(" - ") + t); }) !=
        clsSecretEntry::Result::Ready)
      return;
    if (modMain::ShowOpenDialog(cdlFiles, QStringLiteral("Open - ") + v.software + QStringLiteral(" - ") +
                                              modProgram::ProgramTitle,
                                v.filter) != modMain::DialogResult::Chosen)
      return;
    // Another extension is only a question, not a refusal: for the FPGA, "image.ldr" gives "ldr"
    // instead of "mcs", and the download goes on only after OK.
    if (cdlFiles.FileName.right(3) != v.extension) {
      const QString quoted = QStringLiteral("\".") + v.extension + QStringLiteral("\"");
      const QString text =
          QStringLiteral("The file extension is not ") + quoted + QStringLiteral(". The ") + v.product +
          QStringLiteral(" requires a ") + quoted + QStringLiteral(" file. If the file is not ") +
          QStringLiteral("in the correct format it can brick the compensator. Please make sure the file is correct "
                         "before proceeding. Do you wish to ") +
          QStringLiteral("continue with the code download?") + QStringLiteral("\r\n\r\n") +
          QStringLiteral("OK: Download File With Incorrect File Extension: ") + cdlFiles.FileName +
          QStringLiteral("\r\n") + QStringLiteral("Cancel: Stop The Download");
      if (dialogs.MessageBox(nullptr, Icon::Question, BoxTitle(QStringLiteral(" Download Unknown File Extension")),
                             text, Buttons::OkCancel) != Result::Ok)
        return;
    }
    m_filePath = cdlFiles.FileName;
    // A cancel of an earlier download would otherwise stop this one at its first check.
    m_canceled = false;
    // Armed before the window is shown, so that the tick arrives from the event loop and
    // RunDownload works with the window already up.
    tmrDownloadCaldrixDsp->setEnabled(true);
    frmProgress->setValue(0);
    frmProgress->setShowStatusPercentComplete(true);
    frmProgress->setStatus(QStringLiteral("Downloading: ") + cdlFiles.FileTitle + QStringLiteral(": "));
    frmProgress->setWindowTitle(modProgram::Caption(QStringLiteral("Downloading ") + v.software));
    frmProgress->Show(true);
  } catch (const std::exception& e) {
    const QString what = QString::fromLocal8Bit(e.what());
    Log(v.method + QStringLiteral(" - ") + what);
    dialogs.MessageBox(nullptr, Icon::Warning, BoxTitle(QStringLiteral(" Download Error")),
                       QStringLiteral("There was an error downloading the ") + v.product +
                           QStringLiteral(" software.  The download will exit unsuccessfully.\r\n\r\n0: ") + what);
    // The timer may already be armed when the exception comes; left on, it would start a download
    // after the error box.
    tmrDownloadCaldrixDsp->setEnabled(false);
    frmProgress->CloseWindow();
  }
  // The image is needed only while RunDownload is at work, so its memory is released here.
  m_image.clear();
}

void clsSharcDspDownload::tmrDownloadCaldrixDsp_Tick() {
  // Makes the timer fire once. RunDownload pumps events for as long as it runs, so a timer left on
  // would tick again and start a second download inside the first.
  tmrDownloadCaldrixDsp->setEnabled(false);
  try {
    RunDownload();
  } catch (const std::exception& e) {
    const QString what = QString::fromLocal8Bit(e.what());
    Log(QStringLiteral("tmrDownloadCaldrixDsp_Tick - ") + what);
    modDialogs::Service().MessageBox(
        frmProgress, Icon::Warning, BoxTitle(QStringLiteral(" Download Error")),
        QStringLiteral("There was an error downloading the software.  The download will exit "
                       "unsuccessfully.\r\n\r\n0: ") +
            what);
  }
  // Reached after success, failure, cancel and a caught exception alike, so the window does not
  // stay open after the work has ended.
  frmProgress->CloseWindow();
}

// Every return ends the download; the caller closes the window.
void clsSharcDspDownload::RunDownload() {
  QString error;
  // The file is read before anything goes to the unit, so an unreadable image leaves the unit
  // untouched.
  if (!modIntelHex::ReadImageFile(m_filePath, m_image, error)) {
    Log(QStringLiteral("ReadFromFile - ") + error);
    ErrorBox(Box::Reading);
    return;
  }

  // The next two steps are QCL commands, so the unit is first told to leave Vexa mode and given
  // ModePause to do so.
  objVexaHost->SendExitVexaMode();
  Pause(ModePause);
  // No engine is waiting for an answer yet, so a cancel here has nothing to stop.
  if (m_canceled) return;

  const auto stopQcl = [this] { objQclHost->StopCommand(false); };
  // A unit that refuses the key still gets the load command; only that
  // command's answer decides.
  ClearFlags();
  // The key follows the word directly, as in "KEY12345678". The last argument lets a refusal pass,
  // but a command that could not be started, or a cancel, still ends the download.
  if (!RunStep(objQclHost->SendCommand(QStringLiteral("KEY") + m_key->Value(), true), stopQcl, Box::Qcl, false))
    return;
  // Kept (when Save was ticked) only once the unit took it.
  if (m_success) m_key->Accepted(frmProgress, [this](const QString& t) { Log(QStringLiteral("RunDownload - ") + t); });
  ClearFlags();
  // The load command chooses the target: LOD1 for the compensator's FPGA, LOD0 for its DSP. Here a
  // refusal ends the download with the QCL box.
  if (!RunStep(objQclHost->SendCommand(m_variant->loadCommand, true), stopQcl, Box::Qcl, true)) return;

  objVexaHost->SendEnterVexaMode();
  // A cancel during this pause is noticed by the next RunStep, whose wait ends at once and whose
  // stop step empties the command queue.
  Pause(ModePause);

  ClearFlags();
  frmProgress->setMin(0);
  // The range is the image size in bytes, matching the byte count that frmProgress_Update reads:
  // 5000 sent of 20000 stands at a quarter. It is set before StartUpdate so that updates fall
  // within it.
  frmProgress->setMax(qint32(m_image.size()));
  frmProgress->StartUpdate();
  // The unit is told the image length before any data. PutSingle returns a status, not a bool, and
  // only Queued counts as started; any other result shows the request box at once.
  if (!RunStep(objVexaHost->PutSingle(LengthPutIndex, modVexa::LongToBytes(qint32(m_image.size()))) ==
                   clsVexaHost::Queued,
               [this] { objVexaHost->EmptyCommandQueue(true, false); }, Box::Request, true))
    return;
  ClearFlags();
  // The loader has the channel to itself now: the length request has finished, and RunStep
  // returned true only because it succeeded.
  if (!RunStep(objVexaHostLoader->Download(m_image), [this] { objVexaHostLoader->CancelLoad(false); }, Box::Data,
               true))
    return;
  // Brings the bar to the final count, as the last periodic update may have come before the last
  // bytes went out.
  frmProgress->setValue(objVexaHostLoader->DownloadBytesSent());
  modDialogs::Service().MessageBox(frmProgress, Icon::Information, BoxTitle(QStringLiteral(" Download Success")),
                                   QStringLiteral("The ") + m_variant->product +
                                       QStringLiteral(" software download completed successfully.  Please AC cycle "
                                                      "the unit."));
}

// Each box value names the stage that failed, and the shared ending sends the user to the debug
// log. The window is the parent because it is still open at this point.
void clsSharcDspDownload::ErrorBox(Box box) {
  QString first;
  switch (box) {
    case Box::Reading:
      first = QStringLiteral("There was an error reading the software file: ") + m_filePath +
              QStringLiteral(".  The download will exit unsuccessfully.  ");
      break;
    case Box::Qcl:
      first = QStringLiteral("There was an error setting up the unit via QCL.  The download will exit unsuccessfully.  ");
      break;
    case Box::Request:
      first = QStringLiteral(
          "There was an error sending the download request to the unit.  The download will exit unsuccessfully.  ");
      break;
    case Box::Data:
      first = QStringLiteral(
          "There was an error sending the download data to the unit.  The download will exit unsuccessfully.  ");
      break;
  }
  modDialogs::Service().MessageBox(frmProgress, Icon::Warning, BoxTitle(QStringLiteral(" Download Error")),
                                   first + BoxEnding);
}

// boolStarted is the result of a call made in the argument list, so the engine is already running
// when this body begins. That is why callers use ClearFlags before RunStep: clearing in here would
// wipe out a finish reported during the start, and the wait would miss it.
bool clsSharcDspDownload::RunStep(bool boolStarted, const std::function<void()>& stopStep, Box failBox,
                                  bool boolNeedSuccess) {
  if (!boolStarted) {
    ErrorBox(failBox);
    return false;
  }
  WaitForEngine();
  // Cancel is tested before success, so it wins when both arrived in the same round of events. It
  // stops the engine and shows no error box, since the user asked for it.
  if (m_canceled) {
    stopStep();
    return false;
  }
  // For the key step boolNeedSuccess is false, so an answer of failure still returns true, and the
  // caller looks at m_success itself.
  if (boolNeedSuccess && !m_success) {
    ErrorBox(failBox);
    return false;
  }
  return true;
}

// m_canceled is left alone on purpose: a cancel holds for the rest of the download, not just for
// one stage.
void clsSharcDspDownload::ClearFlags() {
  m_finished = false;
  m_success = false;
}

// Blocks the caller but not the program: the finish signals and the Cancel click are handled
// inside processEvents. There is no time limit here, so an engine has to report failures as a
// finish too.
void clsSharcDspDownload::WaitForEngine() {
  while (!m_finished && !m_canceled) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Tested again so that a finish seen in this round returns at once, without a sleep or a step
    // of the test clock.
    if (m_finished || m_canceled) break;
    // Under a test clock time moves only while something waits for it.
    if (clsTestClock* tc = modClock::TestClock())
      tc->Advance(1);
    else
      QThread::usleep(200);
  }
}

// Events are handled during the delay, so Cancel can be pressed; callers have to check m_canceled
// afterwards.
void clsSharcDspDownload::Pause(double seconds) { m_stopwatch.HardDelayWithEvents(seconds); }

// The window asks for the count through this slot; the loader does not push it. A failure is only
// logged, because a missed update of the bar must not end the download.
void clsSharcDspDownload::frmProgress_Update() {
  try {
    frmProgress->setValue(objVexaHostLoader->DownloadBytesSent());
  } catch (...) {
    Log(QStringLiteral("frmProgress_Update - ") + modSteps::CaughtReason());
  }
}

// Only sets flags. The engine is stopped by RunStep's stop step once the wait loop sees
// m_canceled, which keeps the stopping in one place.
void clsSharcDspDownload::frmProgress_Canceled() {
  m_success = false;
  m_canceled = true;
}

// This and the two finish slots below set the same pair of flags, whichever engine reports.
// m_success is set before m_finished, so the result is in place when the wait ends.
void clsSharcDspDownload::objQclHost_CommandFinished(const QString&, bool boolSuccess, const QString&,
                                                     const QString&) {
  m_success = boolSuccess;
  m_finished = true;
}

void clsSharcDspDownload::objVexaHost_PutSingleFinished(bool boolSuccess, qint16) {
  m_success = boolSuccess;
  m_finished = true;
}

void clsSharcDspDownload::objVexaHostLoader_DownloadFinished(bool boolSuccess) {
  m_success = boolSuccess;
  m_finished = true;
}
