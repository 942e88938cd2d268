#include "common/modDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
IDialogService* g_service = nullptr;

clsWidgetDialogService& RealService() {
  static clsWidgetDialogService s;
  return s;
}
}  // namespace

namespace modDialogs {
IDialogService& Service() { return g_service ? *g_service : RealService(); }
void SetService(IDialogService* service) { g_service = service; }

QString ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    QString pat = parts[i + 1];
    pat.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    pat.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt takes its patterns from the parentheses of the description.
    const int open = desc.indexOf(QLatin1Char('('));
    if (open >= 0) desc = desc.left(open).trimmed();
    out << desc + QStringLiteral(" (") + pat + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}
}  // namespace modDialogs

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
  QMessageBox box(qi, title, text, sb, parent);
  switch (box.exec()) {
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

clsScriptedDialogService::clsScriptedDialogService() : m_previous(g_service) { g_service = this; }

clsScriptedDialogService::~clsScriptedDialogService() {
  if (g_service == this) g_service = m_previous;
}

IDialogService::Result clsScriptedDialogService::MessageBox(QWidget*, Icon icon, const QString& title,
                                                            const QString& text, Buttons) {
  boxes.append(Box{icon, title, text});
  return boxAnswers.isEmpty() ? Result::Ok : boxAnswers.takeFirst();
}

QString clsScriptedDialogService::GetOpenFileName(QWidget*, const QString& title, const QString& filter,
                                                  const QString&) {
  dialogTitles << title;
  dialogFilters << filter;
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString clsScriptedDialogService::GetSaveFileName(QWidget*, const QString& title, const QString& filter,
                                                  const QString&) {
  dialogTitles << title;
  dialogFilters << filter;
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString clsScriptedDialogService::BrowseForFolder(QWidget*, const QString& title) {
  dialogTitles << title;
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}
