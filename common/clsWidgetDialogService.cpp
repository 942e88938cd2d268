// The widget side of the dialogs and wait services, and the defaults every
// program with windows starts with: the real dialogs, the wait pointer and
// the debug log's window.
#include "common/clsErrorLog.h"
#include "common/frmErrorLog.h"
#include "common/frmPassword.h"
#include "common/modDialogs.h"
#include "common/modWait.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <vector>

namespace {
// The hourglass, when there is a screen to show it on.
class clsWaitPointer : public IWaitIndicator {
 public:
  void BeginWait() override {
    const bool shown = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    m_shown.push_back(shown);
    if (shown) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  void EndWait() override {
    if (m_shown.empty()) return;
    const bool shown = m_shown.back();
    m_shown.pop_back();
    if (shown && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
  }

 private:
  std::vector<bool> m_shown;
};

bool InstallDefaults() {
  static clsWidgetDialogService dialogs;
  static clsWaitPointer pointer;
  modDialogs::SetDefaultService(&dialogs);
  modWait::SetDefaultIndicator(&pointer);
  clsErrorLog::SetViewer(&frmErrorLog::ShowLog);
  return true;
}
const bool g_installed = InstallDefaults();
}  // namespace

// Named by the widgets library's link options, so this file, and with it the
// defaults above, is part of every program that links the library.
extern "C" const bool* tessaline_widget_services() { return &g_installed; }

IDialogService::Result clsWidgetDialogService::MessageBox(QWidget* parent, Icon icon, const QString& title,
                                                          const QString& text, Buttons buttons) {
  QMessageBox::Icon qi = QMessageBox::Information;
  switch (icon) {
    case Icon::Information: qi = QMessageBox::Information; break;
    case Icon::Warning: qi = QMessageBox::Warning; break;
    case Icon::Critical: qi = QMessageBox::Critical; break;
    case Icon::Question: qi = QMessageBox::Question; break;
  }
  QMessageBox::StandardButtons sb = QMessageBox::Ok;
  switch (buttons) {
    case Buttons::Ok: sb = QMessageBox::Ok; break;
    case Buttons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
  }
  // On the heap: an exit during the box may unload the parent, which then
  // deletes the box with its other children.
  QPointer<QMessageBox> box = new QMessageBox(qi, title, text, sb, parent);
  const int answer = box->exec();
  const bool clicked = box && box->clickedButton();
  delete box.data();
  // Dismissed without a button (the program is asked to end): nobody agreed.
  if (!clicked) return modDialogs::SafeAnswer(buttons);
  switch (answer) {
    case QMessageBox::Cancel: return Result::Cancel;
    case QMessageBox::Yes: return Result::Yes;
    case QMessageBox::No: return Result::No;
    case QMessageBox::Retry: return Result::Retry;
    default: return Result::Ok;
  }
}

QString clsWidgetDialogService::GetOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                                const QString& startPath) {
  return QFileDialog::getOpenFileName(parent, title, startPath, modDialogs::ToQtFilter(filter));
}

QString clsWidgetDialogService::GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                                const QString& startPath) {
  return QFileDialog::getSaveFileName(parent, title, startPath, modDialogs::ToQtFilter(filter));
}

QString clsWidgetDialogService::BrowseForFolder(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
}


IDialogService::SecretReply clsWidgetDialogService::PromptSecret(QWidget* parent, const SecretPrompt& prompt) {
  // On the heap for the same reason as the box: the parent may go first.
  QPointer<frmPassword> p = new frmPassword(parent);
  p->setPromptTexts(prompt.title, prompt.instructions, prompt.label, prompt.saveText);
  p->exec();
  SecretReply r;
  if (!p) return r;  // canceled with its parent
  r.canceled = p->Canceled();
  if (!r.canceled) r.text = p->Password();
  r.save = !r.canceled && p->SavePassword();
  delete p.data();
  return r;
}
