/*
 * Carries each file command from its dialog to the finished file or print, and owns the log file
 * while logging runs. StartLogging opens the file, lends it to the screen engine and keeps it.
 * StopLogging, the choice of another log, the destructor or a reported write failure ends it, in
 * each case with the engine told to stop before the file object is destroyed. LoggingChanged goes
 * out once m_logging is settled, so a listener can read the state back at once. Saves get their
 * text through a function that runs only after a name was chosen.
 */
#include "terminal/clsTerminalFileCommands.h"

#include "common/clsPrinter.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "terminal/clsHexToBin.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalLogFile.h"
#include "terminal/clsWidgetPrintDialogService.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QWidget>

namespace {
const QString TextFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

// Built at the first print that has no service set, and kept until the program ends, so the
// reference stays good between calls.
IPrintDialogService& RealPrintDialogs() {
  static clsWidgetPrintDialogService service;
  return service;
}

// Qt stacks override cursors, so each one set needs its own restore; the destructor gives it on
// every way out of the scope, a thrown exception included.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
}  // namespace

clsTerminalFileCommands::clsTerminalFileCommands(QWidget* parentWindow, QObject* parent)
    : QObject(parent), m_parentWindow(parentWindow) {}

// A log still running is closed and named here too, without a LoggingChanged. The engine may
// already be gone, which the QPointer then shows as null.
clsTerminalFileCommands::~clsTerminalFileCommands() { EndLog(); }

void clsTerminalFileCommands::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_errorLog.Set(std::move(objNewErrorLog)); }

void clsTerminalFileCommands::setScreenEngine(clsScreenEngine* objEngine) {
  // The same engine can be handed over again, as a repeated Load of the menu does; without this a
  // second connect would deliver one failure twice.
  if (m_engine) disconnect(m_engine, nullptr, this, nullptr);
  m_engine = objEngine;
  // Queued: the engine reports from inside its receive tick; the box and
  // the clean-up run after the tick.
  if (m_engine)
    connect(m_engine, &clsScreenEngine::TerminalLogFailed, this,
            &clsTerminalFileCommands::objScreenEngine_TerminalLogFailed, Qt::QueuedConnection);
}

void clsTerminalFileCommands::setFileDialogState(modMain::DialogState* objFiles) {
  // Keeps cdlFiles from ever being null, as the commands dereference it unchecked.
  cdlFiles = objFiles ? objFiles : &m_ownFiles;
}

void clsTerminalFileCommands::setPrintDialogService(IPrintDialogService* objService) { m_printDialogs = objService; }

void clsTerminalFileCommands::Warn(const QString& strTitle, const QString& strText) {
  modDialogs::Service().MessageBox(m_parentWindow, IDialogService::Icon::Warning, modProgram::BoxTitle(strTitle),
                                   strText);
}

void clsTerminalFileCommands::LogLine(const QString& strHandler, const QString& strDescription) {
  m_errorLog.LogError(QStringLiteral("frmTerminal: ") + strHandler + QStringLiteral(" - ") + strDescription);
}

// The title outlives its log, so m_logging alone decides. With the title run1.txt the text is:
// Logging Started: "run1.txt".
QString clsTerminalFileCommands::LoggingStatusText() const {
  return m_logging ? QStringLiteral("Logging Started: \"") + m_logTitle + QLatin1Char('"')
                   : QStringLiteral("Logging Stopped");
}

// Logging off, the file closed: a log that was written keeps the chosen
// name; one whose first write failed is removed and the old file stays.
void clsTerminalFileCommands::EndLog() {
  // The engine has only a borrowed pointer to the file, so it must let go before the file is
  // finished and destroyed below.
  m_logging = false;
  if (m_engine) m_engine->StopLog();
  // Lets EndLog run twice: after StopLogging the destructor finds no file here and shows no box.
  if (!m_logFile) return;
  QString error;
  // Asked only of a log that already replaced its target. A failure does not end the work: Finish
  // still runs, so a second box can follow this one.
  if (m_logFile->Replaced() && !m_logFile->WriteHeld()) {
    // The last of the log, held back, found no room.
    const QString why = QStringLiteral("Terminal log write failed, logging stopped: ") + m_logFile->errorString();
    LogLine(QStringLiteral("mnuFileStopLogging"), why);
    Warn(QStringLiteral("Terminal Logging Error"),
         why + QStringLiteral("\r\n\r\nThe log file keeps what was written before the error:\r\n\r\n") +
             m_logFile->TargetPath());
  }
  // The box names both paths, because the log then lies under its part name and not under the
  // chosen one.
  if (!m_logFile->Finish(&error)) {
    LogLine(QStringLiteral("mnuFileStopLogging"), error);
    Warn(QStringLiteral("Error Stopping Terminal Logging"),
         QStringLiteral("The terminal log could not be given its name:\r\n\r\n") + m_logFile->TargetPath() +
             QStringLiteral("\r\n\r\n") + error + QStringLiteral("\r\n\r\nThe log was kept as:\r\n\r\n") +
             m_logFile->PartPath());
  }
  // Comes last, since the messages above read the paths and the error text from this object.
  m_logFile.reset();
}

void clsTerminalFileCommands::StartLogging() {
  const auto chosen =
      modMain::ShowSaveDialog(*cdlFiles, modProgram::BoxTitle(QStringLiteral("Save - Start Terminal Logging")),
                              TextFilter, true, this);
  if (chosen == modMain::DialogResult::Chosen) {
    // The running log ends only once a new name is chosen; a cancelled dialog leaves it going. It
    // is closed before the new file opens, so its own name can be chosen again, and if the opening
    // fails logging stays off.
    EndLog();
    auto file = std::make_unique<clsTerminalLogFile>();
    QString error;
    if (!file->Open(cdlFiles->FileName, &error)) {
      LogLine(QStringLiteral("mnuFileStartLogging"), error);
      Warn(QStringLiteral("Error Starting Terminal Logging"),
           QStringLiteral("There was an error starting the terminal log.\r\n\r\n") + error +
               QStringLiteral("\r\n\r\nAn existing file of that name was left as it was."));
    } else if (!m_engine || !m_engine->StartLog(file.get())) {
      // Reached with no engine, or with one that did not take the file. The local pointer still
      // owns it, so m_logFile stays empty; this case gets a log line but no box.
      file->Discard();
      LogLine(QStringLiteral("mnuFileStartLogging"), QStringLiteral("the log could not be started"));
    } else {
      // Queued: the file reports from its own timer, and the clean-up
      // destroys it.
      clsTerminalLogFile* failing = file.get();
      connect(failing, &clsTerminalLogFile::WriteFailed, this,
              [this, failing](const QString& strError) {
                LogLine(QStringLiteral("WriteLog"), strError);
                // The queued report can arrive after its file was closed and another log begun. It
                // is logged either way, but ends logging only for the file still held; the
                // captured pointer is compared, not followed.
                if (m_logFile.get() == failing) objScreenEngine_TerminalLogFailed(strError);
              },
              Qt::QueuedConnection);
      // The move hands over ownership but leaves the file at its address, so the pointer given to
      // StartLog still holds.
      m_logFile = std::move(file);
      // Copied, because the dialog state is shared and other commands can change it while the log
      // runs.
      m_logTitle = cdlFiles->FileTitle;
      m_logging = true;
    }
  }
  // Sent on every path, a cancelled dialog included, so it does not prove that the state differs.
  emit LoggingChanged();
}

void clsTerminalFileCommands::StopLogging() {
  EndLog();
  emit LoggingChanged();
}

void clsTerminalFileCommands::objScreenEngine_TerminalLogFailed(const QString& strError) {
  // The engine and the file itself can both report a failure; the second report finds no file and
  // ends here, so the user is not told twice.
  if (!m_logFile) return;
  // Both values are taken now because the box is shown after the file object is gone.
  const bool replaced = m_logFile->Replaced();
  const QString target = m_logFile->TargetPath();
  m_logging = false;
  if (m_engine) m_engine->StopLog();
  if (replaced) {
    QString ignored;
    m_logFile->Finish(&ignored);
  } else {
    m_logFile->Discard();
  }
  m_logFile.reset();
  // Announced before the box opens, so the controls show logging as stopped while the user reads
  // it.
  emit LoggingChanged();
  Warn(QStringLiteral("Terminal Logging Error"),
       strError + QStringLiteral("\r\n\r\n") +
           (replaced ? QStringLiteral("The log file keeps what was written before the error:\r\n\r\n") + target
                     : QStringLiteral("Nothing could be written; an existing file was left as it was:\r\n\r\n") +
                           target));
}

void clsTerminalFileCommands::Save(const QString& strTitle, const QString& strHandler, const TextFn& fnText) {
  const auto chosen = modMain::ShowSaveDialog(*cdlFiles, modProgram::BoxTitle(strTitle), TextFilter, false, this);
  // A missing name leaves a log line, a plain cancel does not; neither goes on to call fnText, so
  // no history refresh is spent on them.
  if (chosen == modMain::DialogResult::NoFileName) LogLine(strHandler, QStringLiteral("no file name was chosen"));
  if (chosen != modMain::DialogResult::Chosen) return;
  modMain::WriteWholeFile(cdlFiles->FileName, fnText());  // shows its own box on failure
}

// The text was read before the dialog opened, so output arriving meanwhile is not saved. Capturing
// by reference is enough, as Save calls the function before it returns.
void clsTerminalFileCommands::SaveTerminalAs(const QString& strTerminalText) {
  Save(QStringLiteral("Save Terminal As"), QStringLiteral("mnuFileSaveTerminalAs_Click"),
       [&] { return strTerminalText; });
}

// Handed on uncalled, so the history is fetched after the dialog closes.
void clsTerminalFileCommands::SaveHistoryAs(const TextFn& fnRefreshedHistory) {
  Save(QStringLiteral("Save History As"), QStringLiteral("mnuFileSaveHistoryAs_Click"), fnRefreshedHistory);
}

void clsTerminalFileCommands::SaveSelectedHistoryAs(const QString& strSelectedText) {
  Save(QStringLiteral("Save Selected History As"), QStringLiteral("mnuFileSaveSelectedHistoryAs_Click"),
       [&] { return strSelectedText; });
}

void clsTerminalFileCommands::PrintTerminal(const QString& strTerminalText) {
  // Put back at the end whether or not the dialog was accepted, so a printer picked for this job
  // does not stay the current one.
  const QString remembered = clsPrinter::CurrentPrinterName();
  QPrinter printer;
  clsPrinter::UseCurrentPrinter(printer);
  IPrintDialogService& dialogs = m_printDialogs ? *m_printDialogs : RealPrintDialogs();
  const auto choice = dialogs.ShowPrintDialog(m_parentWindow, printer, QStringLiteral("Print Terminal"), false);
  if (choice.boolAccepted) clsPrinter(printer).PrintText(strTerminalText, choice.lngCopies);
  clsPrinter::SetDefaultPrinter(remembered);
}

void clsTerminalFileCommands::PrintHistory(const QString& strSelectedText, const TextFn& fnRefreshedHistory) {
  const QString remembered = clsPrinter::CurrentPrinterName();
  // Copied before the refresh on the next line, which may change the pane the selection came from.
  const QString selected = strSelectedText;
  // Fetched ahead of the dialog, unlike in SaveHistoryAs: the print shows the history as it was at
  // the command, and the refresh runs even if the user cancels.
  const QString all = fnRefreshedHistory();
  QPrinter printer;
  clsPrinter::UseCurrentPrinter(printer);
  IPrintDialogService& dialogs = m_printDialogs ? *m_printDialogs : RealPrintDialogs();
  const auto choice =
      dialogs.ShowPrintDialog(m_parentWindow, printer, QStringLiteral("Print History"), !selected.isEmpty());
  if (choice.boolAccepted) clsPrinter(printer).PrintText(choice.boolSelection ? selected : all, choice.lngCopies);
  clsPrinter::SetDefaultPrinter(remembered);
}

void clsTerminalFileCommands::HexToBin() {
  const QString handler = QStringLiteral("mnuFileHexToBin_Click");
  const auto hex = modMain::ShowOpenDialog(cdlHexFiles, modProgram::BoxTitle(QStringLiteral("Open - Hex File To Convert")),
                                           QStringLiteral("Hex Files (*.hex)|*.hex|All Files (*.*)|*.*"), this);
  if (hex == modMain::DialogResult::NoFileName) LogLine(handler, QStringLiteral("no hex file name was chosen"));
  if (hex != modMain::DialogResult::Chosen) return;
  const QString hexPath = cdlHexFiles.FileName;
  // The binary file is proposed beside the hex file under its name without
  // the extension; a dot in a folder name is not taken for one.
  const QFileInfo info(hexPath);
  // For /fw.v2/boot.1.hex the file name is boot.1.hex, its last dot is at 6 and the proposal
  // becomes /fw.v2/boot.1. A name without a dot gives -1 and leaves the dialog's earlier name in
  // place.
  const qsizetype dot = info.fileName().lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) cdlBinFiles.FileName = info.absolutePath() + QLatin1Char('/') + info.fileName().left(dot);
  // Two blanks before the dash, as the dialog has always been titled.
  const auto bin = modMain::ShowSaveDialog(cdlBinFiles, modProgram::BoxTitle(QStringLiteral("Save As - Converted Binary File ")),
                                           QStringLiteral("Bin Files (*.bin)|*.bin|All Files (*.*)|*.*"), true, this);
  if (bin == modMain::DialogResult::NoFileName) LogLine(handler, QStringLiteral("no binary file name was chosen"));
  if (bin != modMain::DialogResult::Chosen) return;

  clsHexToBin converter;
  QString error;
  bool ok;
  {
    // The inner scope ends before the error box, so the box does not open under the wait cursor.
    WaitCursor wait;
    ok = converter.ConvertFile(hexPath, cdlBinFiles.FileName, HexToBinFillByte, &error);
  }
  if (ok) return;
  LogLine(handler, error);
  Warn(QStringLiteral("Error Converting Hex To Bin"),
       QStringLiteral("There was an error converting the files.\r\n\r\n") + error);
}
