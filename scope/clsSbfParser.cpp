#include "scope/clsSbfParser.h"

#include "common/clsXTimer.h"
#include "common/frmCapture.h"
#include "common/frmWaitCancel.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>

namespace {

const QString OpenFilter = QStringLiteral("Scope Files (*.sbf)|*.sbf|All Files (*.*)|*.*");
const QString SaveFilter = QStringLiteral(
    "Scope Files (*.sbf)|*.sbf|Comma Separated Value (*.csv)|*.csv|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*");

void Warn(const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning, modProgram::BoxTitle(title), text);
}

QString FaultText(const QFileDevice& f) { return QString::number(int(f.error())) + QStringLiteral(": ") + f.errorString(); }

// Where an export lands. A regular file (or a new one) is written beside
// and renamed over the old one only once complete, so a failure keeps the
// old file; a device or pipe is written in place, as renaming over it
// would replace the node itself.
class clsExportTarget {
 public:
  explicit clsExportTarget(const QString& path) {
    const QFileInfo fi(path);
    if (fi.exists() && !fi.isFile()) {
      m_file = std::make_unique<QFile>(path);
    } else {
      auto save = std::make_unique<QSaveFile>(path);
      save->setDirectWriteFallback(false);
      m_save = save.get();
      m_file = std::move(save);
    }
  }
  QFileDevice& Device() { return *m_file; }
  bool Open() {
    return m_file->open(m_save ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Truncate);
  }
  // Makes what was written the file's content. QSaveFile's own commit can
  // succeed after a failed buffered flush, so the flush is checked first.
  bool Commit() {
    const bool flushed = m_file->flush() && m_file->error() == QFileDevice::NoError;
    if (!m_save) {
      m_file->close();
      return flushed && m_file->error() == QFileDevice::NoError;
    }
    if (!flushed) {
      m_save->cancelWriting();
      m_save->commit();
      return false;
    }
    return m_save->commit();
  }
  // Gives up: the old file stays (a device keeps what it took).
  void Discard() {
    if (m_save) {
      m_save->cancelWriting();
      m_save->commit();
    } else {
      m_file->close();
    }
  }
  QString Fault() const { return FaultText(*m_file); }

 private:
  std::unique_ptr<QFileDevice> m_file;
  QSaveFile* m_save = nullptr;
};

// The text after the last "." of the name part, "" when it has none; and
// the path without that extension.
qsizetype ExtensionDot(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > slash ? dot : -1;
}

}  // namespace

clsSbfParser::clsSbfParser(QObject* parent) : clsSbfReader(parent) {
  tmrSaveFile = new clsXTimer(this);
  tmrSaveFile->setInterval(TickIntervalMs);
  connect(tmrSaveFile, &clsXTimer::Tick, this, &clsSbfParser::tmrSaveFile_Tick);
  frmSaveFileWait = std::make_unique<frmWaitCancel>();
  connect(frmSaveFileWait.get(), &frmWaitCancel::Canceled, this, &clsSbfParser::frmSaveFileWait_Canceled);
  m_csvYield = [] { QCoreApplication::processEvents(); };
}

clsSbfParser::~clsSbfParser() {
  tmrSaveFile->setEnabled(false);
  frmSaveFileWait->CloseWindow();
}

int32_t clsSbfParser::OpenFile(modMain::DialogState& cdlFiles) {
  const auto r = modMain::ShowOpenDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Open Scope File")), OpenFilter);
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
                                         SaveFilter, false);
  if (r != modMain::DialogResult::Chosen) return;
  const QString chosen = cdlFiles.FileName;
  const qsizetype dot = ExtensionDot(chosen);
  const QString ext = dot < 0 ? QString() : chosen.mid(dot + 1);
  // The CSV save waits in its window, where an exit may release the scope
  // window with this object and the dialog state: nothing of them is
  // touched after that.
  const QPointer<clsSbfParser> alive(this);
  if (ext.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
    SaveToCsv(chosen);
  else if (ext.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
    SaveToBmp(chosen, picCapture);
  else
    SaveToSbf(chosen);
  if (!alive) return;
  // The next dialog on this window starts from the name without extension.
  if (dot >= 0) cdlFiles.FileName = chosen.left(dot);
}

bool clsSbfParser::SavingToCsv() const { return frmSaveFileWait->isVisible(); }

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
  clsExportTarget out(target);
  if (!in.open(QIODevice::ReadOnly)) {
    fault = FaultText(in);
  } else if (!out.Open()) {
    fault = out.Fault();
  } else {
    QByteArray chunk;
    while (fault.isEmpty() && !in.atEnd()) {
      chunk = in.read(1 << 20);
      if (in.error() != QFileDevice::NoError) fault = FaultText(in);
      else if (out.Device().write(chunk) != chunk.size()) fault = out.Fault();
    }
    if (!fault.isEmpty()) out.Discard();
    else if (!out.Commit()) fault = out.Fault();
  }
  if (fault.isEmpty()) return;
  LogError(QStringLiteral("SaveToSbf - ") + fault);
  Warn(QStringLiteral("Error Saving Scope File"), QStringLiteral("There was an error saving the scope file.\r\n\r\n") + fault);
}

void clsSbfParser::SaveToCsv(const QString& target) {
  CancelSave = false;
  tmrSaveFile->setEnabled(true);
  CsvFileName = target;
  const QString name = QFileInfo(target).fileName();
  frmSaveFileWait->setStatus(QStringLiteral("Saving To File: ") + name);
  frmSaveFileWait->setWindowTitle(QStringLiteral("Save To File - ") + name + QStringLiteral(" - ") +
                                  modProgram::ProgramTitle);
  // Returns once the tick has closed the window.
  frmSaveFileWait->Show(true);
}

void clsSbfParser::tmrSaveFile_Tick() {
  tmrSaveFile->setEnabled(false);
  const int32_t points = Points();
  QString fault;
  clsExportTarget out(CsvFileName);
  if (!out.Open()) {
    fault = out.Fault();
  } else {
    QString writeFault;
    // The yield runs events, among them an exit that releases this object:
    // the writing then stops and the chosen file stays as it was.
    const QPointer<clsSbfParser> alive(this);
    const std::function<void()> yield = m_csvYield;
    const CsvResult r = WriteCsv(
        out.Device(),
        [&](int32_t i) {
          if (yield) yield();
          if (!alive) return false;
          frmSaveFileWait->setStatus(QStringLiteral("Saving To File: Record %1 of %2").arg(i + 1).arg(points));
          return !CancelSave;
        },
        &writeFault);
    if (!alive) {
      out.Discard();
      return;
    }
    if (r == CsvResult::Failed) {
      out.Discard();
      fault = writeFault.isEmpty() ? out.Fault() : writeFault;
    } else if (!out.Commit()) {  // a cancel keeps the rows written so far
      fault = out.Fault();
    }
  }
  if (!fault.isEmpty()) {
    LogError(QStringLiteral("tmrSaveFile_Tick - ") + fault);
    Warn(QStringLiteral("Save Scope As .CSV Error"),
         QStringLiteral("There was an error saving the scope data to the .csv file.\r\n\r\n") + fault);
  }
  frmSaveFileWait->CloseWindow();
}

void clsSbfParser::frmSaveFileWait_Canceled() {
  frmSaveFileWait->setStatus(QStringLiteral("Canceling The Save, Please Wait"));
  CancelSave = true;
}

void clsSbfParser::SaveToBmp(const QString& target, const QPixmap& picture) {
  QString fault;
  clsExportTarget out(target);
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
