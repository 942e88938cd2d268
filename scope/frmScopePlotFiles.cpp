// The scope window's file cache walk and its File commands: Open, Save As
// Save All Cached Scope Files To and Print Scope.
#include "charts/widgets/modGraphFiles.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "scope/core/modScopeFileCopy.h"
#include "scope/frmScopePlot.h"

#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

void Warn(QWidget* parent, const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(parent, IDialogService::Icon::Warning, modProgram::BoxTitle(title), text);
}

// canonicalFilePath resolves links and relative parts, and is empty for a file that does not
// exist. Without the isEmpty test two missing files would compare as the same file.
bool SameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// The ring reports failure as a non-empty text, which is logged here; callers that ignore the
// result still leave a trace in the debug log.
bool frmScopePlot::AddScopeFileName(const QString& name) {
  const QString error = m_ring.AddScopeFileName(modMain::GetDataFolder(), name);
  if (error.isEmpty()) return true;
  LogError(QStringLiteral("AddScopeFileName"), error);
  return false;
}

// A negative slot returns before the plot timer or a running capture is touched. Otherwise both
// are stopped before the parser reads the cached file.
void frmScopePlot::ShowCachedFile(int32_t slot) {
  if (slot < 0) return;
  tmrPlotScopeData->setEnabled(false);
  // A running capture stops as by its Stop button.
  if (cmdScopeStop->isEnabled()) cmdScopeStop->click();
  objSbfParser->ReadFile(m_ring.FileName(slot));
}

void frmScopePlot::cmdScopePreviousFile_Click() { ShowCachedFile(m_ring.StepPrevious()); }
void frmScopePlot::cmdScopeNextFile_Click() { ShowCachedFile(m_ring.StepNext()); }

void frmScopePlot::mnuFileScopeOpen_Click() {
  // Remembered because only the outcome that reads nothing turns the timer back on; after a read
  // error it stays off.
  const bool wasPlotting = tmrPlotScopeData->Enabled();
  tmrPlotScopeData->setEnabled(false);
  // An exit while the dialog is up may unload this window.
  const QPointer<frmScopePlot> alive(this);
  // The result steers the rest: 0 means nothing was read, a negative value is a read error, and a
  // positive one goes on to show the window and cache the file.
  const int32_t r = objSbfParser->OpenFile(cdlFiles);
  if (!alive) return;
  if (r == 0) {
    // Nothing was read: the graph on screen goes on as it was.
    if (wasPlotting) tmrPlotScopeData->setEnabled(true);
    return;
  }
  if (r < 0) {
    Warn(this, QStringLiteral("Error Reading Scope File"),
         QStringLiteral("There was an error reading the scope file.  Please check the debug log for details."));
    return;
  }
  show();
  const QString folder = modMain::GetDataFolder();
  if (folder.isEmpty()) {
    LogError(QStringLiteral("mnuFileScopeOpen_Click"), QStringLiteral("No Data Folder"));
    return;
  }
  const QString source = cdlFiles.FileName;
  const QString name = QFileInfo(source).fileName();
  // No separator is added, so this relies on the data folder path already ending in one.
  const QString cached = folder + name;
  if (SameFile(source, cached)) {
    // Already in the data folder: no copy onto itself, and one slot only.
    if (!m_ring.FilesOldestFirst().contains(cached)) AddScopeFileName(name);
    return;
  }
  int number = 0;
  const QString error = modScopeFileCopy::ReplaceCopy(source, cached, number);
  if (!error.isEmpty()) LogError(QStringLiteral("mnuFileScopeOpen_Click"), error);
  AddScopeFileName(name);
}

void frmScopePlot::mnuFileScopeSaveAs_Click() { objSbfParser->SaveFile(cdlFiles, this, picCapture); }

void frmScopePlot::mnuFileScopeSaveAll_Click() {
  if (m_ring.ScopeFileCacheEmpty()) {
    Warn(this, QStringLiteral("No Scope Files to Save"), QStringLiteral("There are no scope files in the buffer to save."));
    return;
  }
  // The folder dialog runs its own event loop, so the window may be gone when it returns; alive is
  // tested before any member is used.
  const QPointer<frmScopePlot> alive(this);
  const QString chosen = modDialogs::Service().BrowseForFolder(
      this, QStringLiteral("Please choose the destination folder where would like to save the scope files."));
  if (!alive || chosen.isEmpty()) return;
  // cleanPath drops a trailing slash before one is added: both D:/scope and D:/scope/ become
  // D:/scope/.
  const QString target = QDir::cleanPath(chosen) + QLatin1Char('/');
  for (const QString& file : m_ring.FilesOldestFirst()) {
    const QString copy = target + QFileInfo(file).fileName();
    // Choosing the data folder itself as the destination would otherwise replace a cached file
    // with itself.
    if (SameFile(file, copy)) continue;
    int number = 0;
    const QString error = modScopeFileCopy::ReplaceCopy(file, copy, number);
    if (error.isEmpty()) continue;
    LogError(QStringLiteral("mnuFileScopeSaveAll_Click"), error);
    // The first failure ends the loop, so the user gets one box at most; files copied before it
    // stay in the destination. The error number fills %1 and its text %2.
    Warn(this, QStringLiteral("Save All Scope Files Error"),
         QStringLiteral("There was an error saving the scope files.  Please check the debug log for details.\n\n%1: %2")
             .arg(number)
             .arg(error));
    return;
  }
}

void frmScopePlot::setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

// Only the captions, the dialog from setPrintDialog and the fault logger are set up here;
// PrintWindowPicture does the printing and reports faults through logFault.
void frmScopePlot::mnuFileScopePrint_Click() {
  modGraphFiles::PrintRequest request;
  request.strDialogTitle = QStringLiteral("Print ") + windowTitle() + QStringLiteral(" - ") + modProgram::ProgramTitle;
  request.strErrorHeading = QStringLiteral("Print Scope Error");
  request.strErrorText = QStringLiteral("There was an error printing the scope picture.\n\n");
  request.dialog = m_printDialog;
  request.logFault = [this](const QString& fault) { LogError(QStringLiteral("mnuFileScopePrint_Click"), fault); };
  modGraphFiles::PrintWindowPicture(this, request);
}
