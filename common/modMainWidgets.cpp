// The helpers of modMain that work on widgets and screens.
#include "common/modColor.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modToolbarPictures.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// The text box or combo box that has the focus, if any.
struct ActiveControl {
  // At most one of the four pointers is set. All stay null when nothing has the focus or the
  // focused widget is of another kind, and the callers then change nothing.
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
  // A combo box settles the case, so the text box casts are tried only when there is none.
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

// An empty text still clears the clipboard, so copying with nothing selected loses what was there
// before.
void PutOnClipboard(const QString& text) {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  cb->setText(text);
}

// Joins the rectangles of the screens, starting from a null one that adds nothing. Two 1920 x 1080
// screens side by side give 3840 x 1080; if the second lies to the left of the first, left() is
// -1920.
QRect VirtualScreen() {
  QRect r;
  for (QScreen* s : QGuiApplication::screens()) r = r.united(s->geometry());
  return r;
}

}  // namespace

namespace modMain {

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

// The result follows the event filter convention: true stops the event, and only handleKey can ask
// for that.
bool FilterTextEntryEvent(QEvent* event, const std::function<bool(QKeyEvent*)>& handleKey,
                          const std::function<QLineEdit*()>& boxOf) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      auto* k = static_cast<QKeyEvent*>(event);
      // Accepting the override makes Qt deliver Ctrl+A as a key press, which then reaches
      // handleKey, instead of firing a shortcut bound to it. The keypad bit is ignored, but
      // Ctrl+Shift+A does not match.
      if (k->key() == Qt::Key_A && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) event->accept();
      return false;
    }
    case QEvent::KeyPress: return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      if (QLineEdit* box = boxOf()) box->selectAll();
      return false;
    default: return false;
  }
}

// The text is copied before it is removed, as removal ends the selection. A read-only box keeps
// its text but still fills the clipboard; a combo box is left alone.
void CutActiveControl() {
  const ActiveControl a = FocusedControl();
  if (a.line) {
    PutOnClipboard(a.line->selectedText());
    if (!a.line->isReadOnly()) a.line->del();
  } else if (a.rich) {
    // The fragment's plain text has ordinary newlines, where the cursor's selectedText() would
    // give paragraph separators (U+2029).
    PutOnClipboard(a.rich->textCursor().selection().toPlainText());
    if (!a.rich->isReadOnly()) a.rich->textCursor().removeSelectedText();
  } else if (a.plain) {
    PutOnClipboard(a.plain->textCursor().selection().toPlainText());
    if (!a.plain->isReadOnly()) a.plain->textCursor().removeSelectedText();
  }
}

// A combo box gives its whole current text, whatever part is selected in its edit field.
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

// In a text box the pasted text replaces the selection or goes in at the cursor; in a combo box it
// replaces the whole text.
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

bool HasIconResource(const QString& name) {
  return !name.isEmpty() && QFile::exists(QStringLiteral(":/icons/") + name + QStringLiteral(".png"));
}

void SetWindowIcon(QWidget* window, const QString& name, bool small, bool large, bool owner) {
  if (!window) return;
  // The terminal and the work stations show their toolbar pictures; the
  // other names (and those, without the icon theme) their own images.
  const QIcon picture = modToolbarPictures::WindowIcon(name);
  QPixmap image;
  if (picture.isNull()) {
    if (!HasIconResource(name)) return;
    image = QPixmap(QStringLiteral(":/icons/") + name + QStringLiteral(".png"));
  }
  // The ratio of 1.0 asks for side device pixels, whatever the screen's scaling. An image keeps
  // its proportions: 64 x 32 becomes 32 x 16 for a side of 32.
  auto sized = [&](int side) {
    return picture.isNull() ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : picture.pixmap(QSize(side, side), 1.0);
  };
  QIcon icon;
  if (large) icon.addPixmap(sized(32));
  if (small) icon.addPixmap(sized(16));
  // With neither size asked for, the icon is empty, and setting it would take away the one the
  // window has.
  if (icon.isNull()) return;
  if (owner) {
    // window() stops at a dialog, so the climb goes on through the parents to the outermost
    // window.
    QWidget* top = window->window();
    while (top->parentWidget()) top = top->parentWidget()->window();
    if (top != window) top->setWindowIcon(icon);
  }
  window->setWindowIcon(icon);
}

// Each call measures the screens anew. A width of 1920 pixels gives 28800 twips; left and top can
// be negative.
float GetVirtualScreenLeft() { return float(VirtualScreen().left() * modNumeric::TwipsPerPixel); }
float GetVirtualScreenTop() { return float(VirtualScreen().top() * modNumeric::TwipsPerPixel); }
float GetVirtualScreenWidth() { return float(VirtualScreen().width() * modNumeric::TwipsPerPixel); }
float GetVirtualScreenHeight() { return float(VirtualScreen().height() * modNumeric::TwipsPerPixel); }

void SetProgressBarColor(QProgressBar* bar, uint32_t color) {
  if (!bar) return;
  QPalette pal = bar->palette();
  pal.setColor(QPalette::Highlight, modColor::ToQColor(color));
  bar->setPalette(pal);
}

void SetProgressBackColor(QProgressBar* bar, uint32_t color) {
  if (!bar) return;
  QPalette pal = bar->palette();
  // Styles differ in which of these roles they paint behind the bar, so both get the colour.
  pal.setColor(QPalette::Base, modColor::ToQColor(color));
  pal.setColor(QPalette::Window, modColor::ToQColor(color));
  bar->setPalette(pal);
}

}  // namespace modMain
