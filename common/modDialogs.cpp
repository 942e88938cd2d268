/*
 * Settles which dialog service answers the program and supplies two of them. Service() reads two
 * file-wide pointers at each call, so installing or removing a service takes effect at the next
 * call. The scripted service works through the same pointer: it puts itself in when built, records
 * what it is asked, and puts its predecessor back when destroyed.
 */
#include "common/modDialogs.h"

#include <QtGlobal>

namespace {
// Neither pointer owns its object: whoever sets one keeps the service alive until the pointer is
// changed.
IDialogService* g_service = nullptr;
IDialogService* g_default = nullptr;

// Where no window can be shown: nothing is lost silently, nothing is agreed
// to that nobody saw.
class clsNoWindowDialogService : public IDialogService {
 public:
  Result MessageBox(QWidget*, Icon, const QString& title, const QString& text, Buttons buttons) override {
    qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    return modDialogs::SafeAnswer(buttons);
  }
  QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
  QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
  QString BrowseForFolder(QWidget*, const QString&) override { return QString(); }
  SecretReply PromptSecret(QWidget*, const SecretPrompt& prompt) override {
    qWarning("%s: no window to ask in; cancelled", qUtf8Printable(prompt.title));
    // A default reply already has canceled set, no text and save off.
    return SecretReply{};
  }
};
}  // namespace

namespace modDialogs {
IDialogService& Service() {
  static clsNoWindowDialogService none;
  if (g_service) return *g_service;
  return g_default ? *g_default : none;
}
void SetService(IDialogService* service) { g_service = service; }
void SetDefaultService(IDialogService* service) { g_default = service; }

IDialogService::Result SafeAnswer(IDialogService::Buttons buttons) {
  switch (buttons) {
    case IDialogService::Buttons::Ok: return IDialogService::Result::Ok;
    case IDialogService::Buttons::YesNo: return IDialogService::Result::No;
    default: return IDialogService::Result::Cancel;
  }
}

QString ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Description and pattern are taken in pairs; a last part without a partner is dropped, so
  // "A|*.a|B" yields only "A (*.a)" and an empty filter yields nothing.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    QString pat = parts[i + 1];
    pat.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    pat.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt takes its patterns from the parentheses of the description.
    const int open = desc.indexOf(QLatin1Char('('));
    // The old parentheses are cut and rebuilt from the pattern: "Text (old)|*.txt;*.csv" becomes
    // "Text (*.txt *.csv)".
    if (open >= 0) desc = desc.left(open).trimmed();
    out << desc + QStringLiteral(" (") + pat + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}
}  // namespace modDialogs

clsScriptedDialogService::clsScriptedDialogService() : m_previous(g_service) { g_service = this; }

clsScriptedDialogService::~clsScriptedDialogService() {
  // A service installed later stays in place. Nested scripted services must end in reverse order,
  // because each puts back the pointer it kept.
  if (g_service == this) g_service = m_previous;
}

IDialogService::Result clsScriptedDialogService::MessageBox(QWidget*, Icon icon, const QString& title,
                                                            const QString& text, Buttons) {
  boxes.append(Box{icon, title, text});
  // The box is recorded before the hook and the answer taken after it, so the hook can read the
  // box and still queue its answer.
  if (whileShown) whileShown();
  return boxAnswers.isEmpty() ? Result::Ok : boxAnswers.takeFirst();
}

QString clsScriptedDialogService::GetOpenFileName(QWidget*, const QString& title, const QString& filter,
                                                  const QString&) {
  dialogTitles << title;
  dialogFilters << filter;
  if (whileShown) whileShown();
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString clsScriptedDialogService::GetSaveFileName(QWidget*, const QString& title, const QString& filter,
                                                  const QString&) {
  dialogTitles << title;
  dialogFilters << filter;
  if (whileShown) whileShown();
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString clsScriptedDialogService::BrowseForFolder(QWidget*, const QString& title) {
  // Only the title is recorded here, so after a folder dialog the indexes of dialogTitles and
  // dialogFilters no longer match.
  dialogTitles << title;
  if (whileShown) whileShown();
  return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

IDialogService::SecretReply clsScriptedDialogService::PromptSecret(QWidget*, const SecretPrompt& prompt) {
  secretPrompts.append(prompt);
  if (whileShown) whileShown();
  if (secretReplies.isEmpty()) return SecretReply{};
  SecretReply r = secretReplies.takeFirst();
  // Keeps the promise of SecretReply even when a test queued save as true. Such a reply must also
  // clear canceled itself, as it starts out true.
  if (prompt.saveText.isEmpty()) r.save = false;
  return r;
}
