/*
 * Shows a text copy of an error log in a window that is hidden rather than closed. ForLog ties one
 * window to each log through a small helper object that is a child of the log, so the window lives
 * until the log is destroyed. The text is filled in by ShowLog and by Refresh; entries logged in
 * between do not appear by themselves. Clear and Refresh leave the window as signals, which ForLog
 * connects to the log. Keys reach HandleKey through the event filter before the focused control
 * can act on them.
 */
#include "common/frmErrorLog.h"

#include "common/clsErrorLog.h"
#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocumentFragment>

using modNumeric::PixelsToTwips;
using modNumeric::TwipsToPixels;

// CustomizeWindowHint turns off the default title bar set, so only the hints listed apply and
// there are no minimise or maximise buttons. Qt::Window keeps it a top-level window even when it
// has a parent.
frmErrorLog::frmErrorLog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Debug Log")));
  modLook::ApplyDialogLook(this);
  txtMessage = new QPlainTextEdit(this);
  txtMessage->setReadOnly(true);
  txtMessage->setFont(modLook::Arial(8.25));
  txtMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtMessage->setPalette(QPalette());
  auto button = [this](const QString& text, void (frmErrorLog::*slot)()) {
    auto* b = new QPushButton(text, this);
    b->setFont(modLook::Arial(9.75));
    b->setAutoDefault(false);
    b->resize(TwipsToPixels(1335), TwipsToPixels(375));
    connect(b, &QPushButton::clicked, this, slot);
    b->installEventFilter(this);
    return b;
  };
  cmdSelectAll = button(QStringLiteral("Select All"), &frmErrorLog::cmdSelectAll_Click);
  cmdCopy = button(QStringLiteral("Copy"), &frmErrorLog::cmdCopy_Click);
  cmdSaveAs = button(QStringLiteral("Save As..."), &frmErrorLog::cmdSaveAs_Click);
  cmdClear = button(QStringLiteral("Clear"), &frmErrorLog::cmdClear_Click);
  cmdRefresh = button(QStringLiteral("Refresh"), &frmErrorLog::cmdRefresh_Click);
  cmdClose = button(QStringLiteral("Close"), &frmErrorLog::cmdClose_Click);
  lneCloseSeperator = modLook::MakeSeparator(this);
  // The window sees keys before its controls.
  txtMessage->installEventFilter(this);
  txtMessage->viewport()->installEventFilter(this);
  modMain::SetWindowIcon(this, QStringLiteral("TS_DEBUG"), false, true, false);
  resize(TwipsToPixels(10695), TwipsToPixels(5175));
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = rect();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  // Qt holds back the resize event of a hidden window until it is shown, so the controls are
  // placed here once by hand.
  LayoutControls();
}

namespace {
// The key by which ForLog finds the helper again. The helper class has no Q_OBJECT, so it cannot
// be searched for by type; the static_cast there relies on no other direct child of the log
// bearing this name.
const char* const kViewName = "frmErrorLogView";

// A child of the log that holds its window and destroys it with the log.
class clsErrorLogView : public QObject {
 public:
  explicit clsErrorLogView(clsErrorLog& log) : QObject(&log) { setObjectName(QLatin1String(kViewName)); }
  // The window is created without a parent, so this is what frees it. The QPointer reads null if
  // the window has already gone, and deleting null does nothing.
  ~clsErrorLogView() override { delete window.data(); }
  QPointer<frmErrorLog> window;
};
}  // namespace

// Widgets need a QApplication, so a program with only a QCoreApplication gets nullptr and callers
// must check for it. The helper and the window are tested separately: if the window was destroyed
// on its own, the existing helper receives a new one.
frmErrorLog* frmErrorLog::ForLog(clsErrorLog& log) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  auto* view = static_cast<clsErrorLogView*>(
      log.findChild<QObject*>(QLatin1String(kViewName), Qt::FindDirectChildrenOnly));
  if (!view) view = new clsErrorLogView(log);
  if (!view->window) {
    auto* w = new frmErrorLog();
    view->window = w;
    // With the log as context object the connection ends when either the log or the window is
    // destroyed, so the captured reference and pointer are not used after that.
    connect(w, &frmErrorLog::ClearClick, &log, [&log, w] {
      log.ClearErrorLog();
      w->setMessage(QString());
    });
    connect(w, &frmErrorLog::RefreshClick, &log, [&log, w] { w->setMessage(log.GetErrorLog()); });
  }
  return view->window;
}

void frmErrorLog::ShowLog(clsErrorLog& log) {
  frmErrorLog* w = ForLog(log);
  if (!w) return;
  // Qt stacks override cursors, so this needs exactly one matching restore; a return added in
  // between would leave the wait pointer on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  w->setMessage(log.GetErrorLog());
  w->show();
  w->raise();
  QApplication::restoreOverrideCursor();
}

void frmErrorLog::setMessage(const QString& strMessage) { txtMessage->setPlainText(strMessage); }

QString frmErrorLog::Message() const { return txtMessage->toPlainText(); }

// CR LF is folded to LF first; otherwise its CR would turn into a second line end. "a\r\nb\rc"
// becomes "a\nb\nc" and then "a\r\nb\r\nc". A last line without an end does not gain one.
QString frmErrorLog::MessageForSaving() const {
  QString text = txtMessage->toPlainText();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void frmErrorLog::cmdSelectAll_Click() { txtMessage->selectAll(); }

void frmErrorLog::cmdCopy_Click() {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  // Goes through the document fragment because selectedText would return Unicode paragraph
  // separators in place of line feeds. With nothing selected, the clipboard is left without its
  // former content.
  cb->setText(txtMessage->textCursor().selection().toPlainText());
}

void frmErrorLog::cmdSaveAs_Click() {
  const auto r = modMain::ShowSaveDialog(cdlFiles, modProgram::BoxTitle(QStringLiteral("Save Debug Log As")),
                                         QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"), false, this);
  // A cancel ends the command silently; gone with the window, nothing of it is touched.
  if (r == modMain::DialogResult::Canceled || r == modMain::DialogResult::Gone) return;
  if (r == modMain::DialogResult::NoFileName) {
    // The dialog came back with a folder, not a file: say so rather than
    // leave the user thinking the log was saved.
    modDialogs::Service().MessageBox(this, IDialogService::Icon::Warning,
                                     modProgram::BoxTitle(QStringLiteral("Error Saving Text File")),
                                     QStringLiteral("There was an error saving the text file.\r\n\r\n0: No file name was chosen."));
    return;
  }
  // Writes what the window shows now, not a fresh reading of the log.
  modMain::WriteWholeFile(cdlFiles.FileName, MessageForSaving());
}

void frmErrorLog::cmdClear_Click() { emit ClearClick(); }
void frmErrorLog::cmdRefresh_Click() { emit RefreshClick(); }
void frmErrorLog::cmdClose_Click() { hide(); }

bool frmErrorLog::HandleKey(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    cmdClose_Click();
    return true;
  }
  // Ctrl alone: Ctrl+Shift+S and Ctrl+Alt+S do nothing.
  if (e->modifiers() != Qt::ControlModifier) return false;
  switch (e->key()) {
    case Qt::Key_A: cmdSelectAll_Click(); return true;
    case Qt::Key_C: cmdCopy_Click(); return true;
    case Qt::Key_S: cmdSaveAs_Click(); return true;
    case Qt::Key_L: cmdClear_Click(); return true;
    case Qt::Key_R: cmdRefresh_Click(); return true;
    default: return false;
  }
}

bool frmErrorLog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Must name the same letters as HandleKey; a shortcut added there belongs here too.
    const bool ours = k->key() == Qt::Key_Escape ||
                      (k->modifiers() == Qt::ControlModifier &&
                       (k->key() == Qt::Key_A || k->key() == Qt::Key_C || k->key() == Qt::Key_S ||
                        k->key() == Qt::Key_L || k->key() == Qt::Key_R));
    if (event->type() == QEvent::ShortcutOverride) {
      // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
      // triggering a shortcut with the same keys. The command itself runs only on that KeyPress,
      // so it is not carried out twice.
      if (ours) event->accept();
      return false;
    }
    if (HandleKey(k)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void frmErrorLog::keyPressEvent(QKeyEvent* e) {
  if (!HandleKey(e)) QWidget::keyPressEvent(e);
}

void frmErrorLog::closeEvent(QCloseEvent* e) {
  // The close box only hides; the log keeps its window.
  e->ignore();
  hide();
}

// Uses every control, so all of them must exist before the first resize event arrives.
void frmErrorLog::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutControls();
}

// Works in twips and places the buttons from right to left. At a width of 10695, Close starts at
// 10695 - 1470 = 9225 and each further button 1440 to the left (1335 wide plus a gap of 105),
// which puts Select All at 2025.
void frmErrorLog::LayoutControls() {
  const int W = PixelsToTwips(width());
  const int H = PixelsToTwips(height());
  const int top = H - 495;
  int left = W - 1470;
  for (QPushButton* b : {cmdClose, cmdRefresh, cmdClear, cmdSaveAs, cmdCopy, cmdSelectAll}) {
    b->move(TwipsToPixels(left), TwipsToPixels(top));
    left -= 1440;
  }
  // The position is given in twips but the length in pixels, hence width() and not W.
  modLook::PlaceSeparator(lneCloseSeperator, H - 615, width());
  // A window too small for the text area leaves it where it was.
  if (W - 240 > 0 && H - 840 > 0) modLook::PlaceTwips(txtMessage, 120, 120, W - 240, H - 840);
}
