#include "scope/clsSbfParser.h"

#include "charts/widgets/clsChartFileCommands.h"
#include "common/clsWholeFileTarget.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "scope/core/clsScopeCsvExport.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>

namespace {

const QString OpenFilter = QStringLiteral("Scope Files (*.sbf)|*.sbf|All Files (*.*)|*.*");
const QString SaveFilter = QStringLiteral(
    "Scope Files (*.sbf)|*.sbf|Comma Separated Value (*.csv)|*.csv|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*");

void Warn(const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning, modProgram::BoxTitle(title), text);
}

// Where the name part's last "." stands in path (its extension follows
// it), -1 when the name has none.
qsizetype ExtensionDot(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > slash ? dot : -1;
}

// The CSV command's texts: its wait window, log lines and box.
ChartFileTexts CsvTexts() {
  ChartFileTexts t = ChartFileTexts::CsvOnly(
      QStringLiteral("clsSbfParser"), QStringLiteral("tmrSaveFile_Tick"), QStringLiteral("Save Scope As .CSV Error"),
      QStringLiteral("There was an error saving the scope data to the .csv file.\r\n\r\n"));
  t.boolWaitTitleCompany = false;
  return t;
}

}  // namespace

clsSbfParser::clsSbfParser(QObject* parent) : clsSbfReader(parent) {
  // No window: the wait window and the boxes stand on their own.
  m_csv = std::make_unique<clsChartFileCommands>(
      CsvTexts(),
      [this](const QString& path, bool) -> std::unique_ptr<IChartExportJob> {
        return std::make_unique<clsScopeCsvExport>(*this, path);
      },
      nullptr);
}

clsSbfParser::~clsSbfParser() { m_csv->StopSave(); }

void clsSbfParser::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_csv->SetErrorLogObj(objNewErrorLog);
  clsSbfReader::setErrorLogObj(std::move(objNewErrorLog));
}

frmWaitCancel* clsSbfParser::SaveFileWait() const { return m_csv->frmSaveFileWait; }

int32_t clsSbfParser::OpenFile(modMain::DialogState& cdlFiles) {
  // An exit while the dialog is up may release the scope window with this
  // object and the dialog state: it returns 0 and touches neither.
  const auto r =
      modMain::ShowOpenDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Open Scope File")), OpenFilter, this);
  // A cancel (or a choice without a name) leaves the capture on screen as
  // it is: its name, Success and channels must keep describing it.
  if (r != modMain::DialogResult::Chosen) return 0;
  return ReadFile(cdlFiles.FileName) ? 1 : -1;
}

void clsSbfParser::SaveFile(modMain::DialogState& cdlFiles, QWidget* frmForm, QPixmap& picCapture) {
  {
    // Taken before any dialog shows: the bitmap is the window as it was.
    frmCapture capture;
    picCapture = capture.CaptureForm(frmForm);
  }
  cdlFiles.FileName = QFileInfo(FileName()).fileName();
  const auto r = modMain::ShowSaveDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Save Scope File As")),
                                         SaveFilter, false, this);
  if (r != modMain::DialogResult::Chosen) return;
  const QString chosen = cdlFiles.FileName;
  const qsizetype dot = ExtensionDot(chosen);
  const QString ext = dot < 0 ? QString() : chosen.mid(dot + 1);
  // The CSV save waits in its window, where an exit may release the scope
  // window with this object and the dialog state: nothing of them is
  // touched after that.
  const QPointer<clsSbfParser> alive(this);
  if (ext.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
    m_csv->WriteGraphToCsvTxt(chosen, true);
  else if (ext.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
    SaveToBmp(chosen, picCapture);
  else
    SaveToSbf(chosen);
  if (!alive) return;
  // The next dialog on this window starts from the name without extension.
  if (dot >= 0) cdlFiles.FileName = chosen.left(dot);
}

bool clsSbfParser::SavingToCsv() const { return m_csv->Saving(); }

void clsSbfParser::SaveToSbf(const QString& target) {
  if (!FileExists()) {
    Warn(QStringLiteral("Scope File Does Not Exist"),
         QStringLiteral("There was an error saving the scope file because it does not exist ") + FileName() +
             QStringLiteral("."));
    return;
  }
  // Saving the file onto itself is already done; copying would first
  // have to empty it.
  const QFileInfo source(FileName());
  const QFileInfo dest(target);
  if (dest.exists() && source.canonicalFilePath() == dest.canonicalFilePath()) return;

  QString fault;
  QFile in(FileName());
  clsWholeFileTarget out(target, clsWholeFileTarget::Devices::WrittenInPlace);
  if (!in.open(QIODevice::ReadOnly)) {
    fault = clsWholeFileTarget::FaultText(in);
  } else if (!out.Open()) {
    fault = out.Fault();
  } else {
    QByteArray chunk;
    while (fault.isEmpty() && !in.atEnd()) {
      chunk = in.read(1 << 20);
      if (in.error() != QFileDevice::NoError) fault = clsWholeFileTarget::FaultText(in);
      else if (out.Device().write(chunk) != chunk.size()) fault = out.Fault();
    }
    if (!fault.isEmpty()) out.Discard();
    else if (!out.Commit()) fault = out.Fault();
  }
  if (fault.isEmpty()) return;
  LogError(QStringLiteral("SaveToSbf - ") + fault);
  Warn(QStringLiteral("Error Saving Scope File"), QStringLiteral("There was an error saving the scope file.\r\n\r\n") + fault);
}

void clsSbfParser::SaveToBmp(const QString& target, const QPixmap& picture) {
  QString fault;
  clsWholeFileTarget out(target, clsWholeFileTarget::Devices::WrittenInPlace);
  if (picture.isNull()) {
    fault = QStringLiteral("there is no picture of the window");
  } else if (!out.Open()) {
    fault = out.Fault();
  } else {
    QImageWriter writer(&out.Device(), "bmp");
    if (!writer.write(picture.toImage())) {
      fault = writer.errorString();
      out.Discard();
    } else if (!out.Commit()) {
      fault = out.Fault();
    }
  }
  if (fault.isEmpty()) return;
  LogError(QStringLiteral("SaveToBmp - ") + fault);
  Warn(QStringLiteral("Save Scope As .BMP Error"),
       QStringLiteral("There was an error saving the picture to the .bmp file.\r\n\r\n") + fault);
}
