#include "common/modMain.h"

#include "common/modClock.h"
#include "common/modColor.h"
#include "common/modDialogs.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// The hourglass while a file is read or written, when there is a screen.
class clsWaitCursor {
 public:
  clsWaitCursor() : m_on(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    if (m_on) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~clsWaitCursor() {
    if (m_on) QApplication::restoreOverrideCursor();
  }
  clsWaitCursor(const clsWaitCursor&) = delete;
  clsWaitCursor& operator=(const clsWaitCursor&) = delete;

 private:
  bool m_on;
};

bool g_dataFolderKnown = false;
QString g_dataFolder;

QString ErrorText(const QFileDevice& f) {
  return QString::number(int(f.error())) + QStringLiteral(": ") + f.errorString();
}

bool IsSystemError(const QString& errorText, std::initializer_list<int> codes) {
  for (int code : codes)
    if (errorText.contains(QString::fromLocal8Bit(std::strerror(code)))) return true;
  return false;
}

// Why a file could not be written, in the user's words: from the system's
// error where it says, else from the state of the folder and its disk.
QString WriteFailureReason(const QString& path, const QString& errorText, qint64 bytesNeeded) {
  const QString full = QStringLiteral("The disk is full.");
  const QString locked = QStringLiteral("The folder is not writable.");
  if (IsSystemError(errorText, {ENOSPC, EDQUOT, EFBIG})) return full;
  if (IsSystemError(errorText, {EROFS, EACCES, EPERM})) return locked;
  const QString folder = QFileInfo(path).absolutePath();
  const QStorageInfo disk(folder);
  if (disk.isValid() && disk.isReady()) {
    if (disk.isReadOnly()) return locked;
    if (disk.bytesAvailable() < bytesNeeded) return full;
  }
  const QFileInfo dir(folder);
  if (dir.exists() && !dir.isWritable()) return locked;
  return QString();
}

// Records the choice in the state and makes its folder the current one.
modMain::DialogResult TakeChoice(modMain::DialogState& dlg, const QString& chosen) {
  if (chosen.isEmpty()) return modMain::DialogResult::Canceled;
  const QFileInfo fi(chosen);
  if (fi.fileName().isEmpty()) return modMain::DialogResult::NoFileName;
  dlg.FileName = chosen;
  dlg.FileTitle = fi.fileName();
  QDir::setCurrent(fi.absolutePath());
  return modMain::DialogResult::Chosen;
}

QString StartPath(const modMain::DialogState& dlg) {
  return dlg.FileName.isEmpty() ? QDir::currentPath() : dlg.FileName;
}

// The text box or combo box that has the focus, if any.
struct ActiveControl {
  QLineEdit* line = nullptr;
  QTextEdit* rich = nullptr;
  QPlainTextEdit* plain = nullptr;
  QComboBox* combo = nullptr;
};

ActiveControl FocusedControl() {
  ActiveControl a;
  QWidget* w = QApplication::focusWidget();
  if (!w) return a;
  // An editable combo box's edit field belongs to the combo box.
  if (auto* c = qobject_cast<QComboBox*>(w->parentWidget()); c && qobject_cast<QLineEdit*>(w)) w = c;
  a.combo = qobject_cast<QComboBox*>(w);
  if (!a.combo) {
    a.line = qobject_cast<QLineEdit*>(w);
    a.rich = qobject_cast<QTextEdit*>(w);
    a.plain = qobject_cast<QPlainTextEdit*>(w);
    // The viewport of a text area can hold the focus.
    if (!a.line && !a.rich && !a.plain && w->parentWidget()) {
      a.rich = qobject_cast<QTextEdit*>(w->parentWidget());
      a.plain = qobject_cast<QPlainTextEdit*>(w->parentWidget());
    }
  }
  return a;
}

void PutOnClipboard(const QString& text) {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(text);
}

QRect VirtualScreen() {
  QRect r;
  for (QScreen* s : QGuiApplication::screens()) r = r.united(s->geometry());
  return r;
}

}  // namespace

namespace modMain {

QString GeneralDate(const QDateTime& dt) {
  const QLocale c = QLocale::c();
  const QString date = c.toString(dt.date(), QStringLiteral("M/d/yyyy"));
  const QTime t = dt.time();
  if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return date;
  return date + QLatin1Char(' ') + c.toString(dt.time(), QStringLiteral("h:mm:ss AP"));
}

QString GetDataFolder() {
  if (g_dataFolderKnown) return g_dataFolder;
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return QString();
  const QString folder = QDir(base).filePath(QStringLiteral("Ondrea/Orlimbo"));
  // A folder that cannot be made is no folder: files must not land in
  // whatever directory happens to be current.
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) return QString();
  g_dataFolder = QDir::cleanPath(folder) + QLatin1Char('/');
  g_dataFolderKnown = true;
  return g_dataFolder;
}

QString DataFilePath(const QString& name) {
  const QString folder = GetDataFolder();
  return folder.isEmpty() ? QString() : folder + name;
}

void ResetDataFolderCache() {
  g_dataFolderKnown = false;
  g_dataFolder.clear();
}

DialogResult ShowOpenDialog(DialogState& dlg, const QString& title, const QString& filter) {
  dlg.Title = title;
  dlg.Filter = filter;
  const QString chosen = modDialogs::Service().GetOpenFileName(nullptr, title, filter, StartPath(dlg));
  return TakeChoice(dlg, chosen);
}

DialogResult ShowSaveDialog(DialogState& dlg, const QString& title, const QString& filter, bool boolTruncate) {
  Q_UNUSED(boolTruncate)  // see the header: the whole write replaces the file
  dlg.Title = title;
  dlg.Filter = filter;
  const QString chosen = modDialogs::Service().GetSaveFileName(nullptr, title, filter, StartPath(dlg));
  return TakeChoice(dlg, chosen);
}

bool ReadWholeFile(const QString& path, QString& text, QString* errorText, qint64 maxBytes) {
  clsWaitCursor wait;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    if (errorText) *errorText = ErrorText(f);
    return false;
  }
  const qint64 size = f.size();
  if (maxBytes >= 0 && size > maxBytes) {
    if (errorText)
      *errorText = QString::number(int(QFileDevice::ReadError)) + QStringLiteral(": The file holds ") +
                   QString::number(size) + QStringLiteral(" bytes; at most ") + QString::number(maxBytes) +
                   QStringLiteral(" bytes can be read");
    return false;
  }
  // The text is the one full-size buffer: the bytes pass through a small
  // piece at a time instead of a second copy of the whole file.
  QString out;
  out.reserve(qsizetype(size));
  QByteArray piece(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = f.read(piece.data(), piece.size());
    if (n < 0) {
      if (errorText) *errorText = ErrorText(f);
      return false;
    }
    if (n == 0) break;
    if (maxBytes >= 0 && out.size() + n > maxBytes) {  // grew while being read
      if (errorText)
        *errorText = QString::number(int(QFileDevice::ReadError)) + QStringLiteral(": The file holds more than ") +
                     QString::number(maxBytes) + QStringLiteral(" bytes");
      return false;
    }
    out.append(QLatin1StringView(piece.constData(), qsizetype(n)));
  }
  text = std::move(out);
  return true;
}

bool SaveBytesAtomically(const QString& path, const QByteArray& bytes, QString* errorText) {
  QSaveFile f(path);
  bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  // QSaveFile::commit() can report success after its own buffered flush
  // failed (a full disk, a size limit) and then renames a cut-off file over
  // the old one; flushing first and checking the error keeps the old file.
  ok = ok && f.flush() && f.error() == QFileDevice::NoError;
  if (ok && f.commit()) return true;
  if (errorText) {
    // A failure the device did not name is still a failure with a cause.
    *errorText = f.error() == QFileDevice::NoError
                     ? QString::number(int(QFileDevice::WriteError)) + QStringLiteral(": ") +
                           QString::fromLocal8Bit(std::strerror(errno ? errno : EIO))
                     : ErrorText(f);
  }
  f.cancelWriting();
  return false;
}

bool WriteWholeFile(const QString& path, const QString& text) {
  QString error;
  bool ok;
  {
    clsWaitCursor wait;
    ok = SaveBytesAtomically(path, text.toLatin1(), &error);
  }
  if (ok) return true;
  // The old content is still in place: say why the new one is not.
  const QString reason = WriteFailureReason(path, error, text.size());
  QString message = QStringLiteral("There was an error saving the data to the file.\r\n\r\n");
  if (!reason.isEmpty()) message += reason + QStringLiteral("\r\n\r\n");
  message += error;
  modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning,
                                   modProgram::BoxTitle(QStringLiteral("Save To File Error")), message);
  return false;
}

void SelectAllInTextBox(QWidget* form, QWidget* box) {
  if (!box) return;
  if (!form || form->focusWidget() != box) box->setFocus();
  if (auto* l = qobject_cast<QLineEdit*>(box))
    l->selectAll();
  else if (auto* r = qobject_cast<QTextEdit*>(box))
    r->selectAll();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
    p->selectAll();
}

void SelectAllInComboBox(QWidget* form, QComboBox* box) {
  if (!box) return;
  if (!form || (form->focusWidget() != box && form->focusWidget() != box->lineEdit())) box->setFocus();
  if (box->lineEdit()) box->lineEdit()->selectAll();
}

void CutActiveControl() {
  const ActiveControl a = FocusedControl();
  if (a.line) {
    PutOnClipboard(a.line->selectedText());
    if (!a.line->isReadOnly()) a.line->del();
  } else if (a.rich) {
    PutOnClipboard(a.rich->textCursor().selection().toPlainText());
    if (!a.rich->isReadOnly()) a.rich->textCursor().removeSelectedText();
  } else if (a.plain) {
    PutOnClipboard(a.plain->textCursor().selection().toPlainText());
    if (!a.plain->isReadOnly()) a.plain->textCursor().removeSelectedText();
  }
}

void CopyActiveControl() {
  const ActiveControl a = FocusedControl();
  if (a.line)
    PutOnClipboard(a.line->selectedText());
  else if (a.rich)
    PutOnClipboard(a.rich->textCursor().selection().toPlainText());
  else if (a.plain)
    PutOnClipboard(a.plain->textCursor().selection().toPlainText());
  else if (a.combo)
    PutOnClipboard(a.combo->currentText());
}

void PasteActiveControl() {
  const ActiveControl a = FocusedControl();
  const QString text = QGuiApplication::clipboard()->text();
  if (a.line) {
    if (!a.line->isReadOnly()) a.line->insert(text);
  } else if (a.rich) {
    if (!a.rich->isReadOnly()) a.rich->insertPlainText(text);
  } else if (a.plain) {
    if (!a.plain->isReadOnly()) a.plain->insertPlainText(text);
  } else if (a.combo) {
    // Only an editable combo box takes text; a drop-down list is locked.
    if (a.combo->isEditable() && a.combo->lineEdit() && !a.combo->lineEdit()->isReadOnly())
      a.combo->setEditText(text);
  }
}

void SelectAllActiveControl() {
  const ActiveControl a = FocusedControl();
  if (a.line)
    a.line->selectAll();
  else if (a.rich)
    a.rich->selectAll();
  else if (a.plain)
    a.plain->selectAll();
  else if (a.combo && a.combo->lineEdit())
    a.combo->lineEdit()->selectAll();
}

QString PadLeft(const QString& text, const QString& pad, int width) {
  if (pad.isEmpty() || text.size() >= width) return text;
  return QString(width - text.size(), pad.at(0)) + text;
}

int32_t CountDelimiters(const QString& text, const QString& delimiter) {
  if (delimiter.isEmpty()) return 0;
  int32_t n = 0;
  for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, at + delimiter.size()))
    ++n;
  return n;
}

bool HasIconResource(const QString& name) {
  return !name.isEmpty() && QFile::exists(QStringLiteral(":/icons/") + name + QStringLiteral(".png"));
}

void SetWindowIcon(QWidget* window, const QString& name, bool small, bool large, bool owner) {
  if (!window || !HasIconResource(name)) return;
  const QPixmap image(QStringLiteral(":/icons/") + name + QStringLiteral(".png"));
  QIcon icon;
  if (large) icon.addPixmap(image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  if (small) icon.addPixmap(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  if (icon.isNull()) return;
  if (owner) {
    QWidget* top = window->window();
    while (top->parentWidget()) top = top->parentWidget()->window();
    if (top != window) top->setWindowIcon(icon);
  }
  window->setWindowIcon(icon);
}

float GetVirtualScreenLeft() { return float(VirtualScreen().left() * modNumeric::TwipsPerPixel); }
float GetVirtualScreenTop() { return float(VirtualScreen().top() * modNumeric::TwipsPerPixel); }
float GetVirtualScreenWidth() { return float(VirtualScreen().width() * modNumeric::TwipsPerPixel); }
float GetVirtualScreenHeight() { return float(VirtualScreen().height() * modNumeric::TwipsPerPixel); }

QString BrowseForFolder(QWidget* owner, const QString& title) {
  return modDialogs::Service().BrowseForFolder(owner, title);
}

bool IsWindowsVistaOrLater() { return true; }

void SetProgressBarColor(QProgressBar* bar, uint32_t color) {
  if (!bar) return;
  QPalette pal = bar->palette();
  pal.setColor(QPalette::Highlight, modColor::ToQColor(color));
  bar->setPalette(pal);
}

void SetProgressBackColor(QProgressBar* bar, uint32_t color) {
  if (!bar) return;
  QPalette pal = bar->palette();
  pal.setColor(QPalette::Base, modColor::ToQColor(color));
  pal.setColor(QPalette::Window, modColor::ToQColor(color));
  bar->setPalette(pal);
}

QString MakeFileHeader(const QString& fileKind, const QString& comments) {
  const QString crlf = QStringLiteral("\r\n");
  QString h = QStringLiteral("<HEADER>") + crlf + fileKind + crlf + modProgram::ProgramTitle + QStringLiteral(" V") +
              QString::number(modProgram::VersionMajor) + QLatin1Char('.') +
              QString::number(modProgram::VersionMinor) + QLatin1Char('.') +
              QString::number(modProgram::VersionRevision) + crlf + GeneralDate(modClock::Clock().Now()) + crlf;
  if (!comments.isEmpty()) h += crlf + QStringLiteral("File Comments:") + crlf + comments + crlf;
  return h + QStringLiteral("</HEADER>") + crlf + crlf + QStringLiteral("<DATA>") + crlf;
}

QString FormatEngineering(double x) {
  if (x == 0) return QStringLiteral("0");
  if (!std::isfinite(x)) return QString::number(x);
  const QString sign = x < 0 ? QStringLiteral("-") : QString();
  const double a = std::fabs(x);
  const auto r = modNumeric::RoundHalfEven(std::log(a) / std::log(1000.0), -110, 110);
  int e = r ? int(*r) * 3 : 0;
  long double m = static_cast<long double>(a) / std::pow(10.0L, e);
  // A value that is a power of 1000 but lies a rounding error below it in
  // binary (1e-6 is stored as 9.99...e-7) still shows as 1.000e-6; only a
  // real shortfall lowers the exponent.
  if (m < 1.0L && m > 1.0L - 1e-12L) m = 1.0L;
  if (m < 1.0L) {
    e -= 3;
    m = static_cast<long double>(a) / std::pow(10.0L, e);
  }
  QString text = sign + QString::number(double(m), 'f', 3);
  if (e != 0) text += QStringLiteral("e") + (e > 0 ? QStringLiteral("+") : QString()) + QString::number(e);
  return text;
}

}  // namespace modMain
