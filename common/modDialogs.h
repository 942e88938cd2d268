#pragma once
// Every message box and file dialog of the program goes through this
// service, so tests can replace it, read each box and answer it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class IDialogService {
 public:
  enum class Icon { Information, Warning, Critical, Question };
  enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
  enum class Result { Ok, Cancel, Yes, No, Retry };

  virtual ~IDialogService() = default;
  virtual Result MessageBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                            Buttons buttons = Buttons::Ok) = 0;
  // Filters come in the "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" form.
  // An empty result means the user cancelled.
  virtual QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& startPath) = 0;
  // The save dialog asks before overwriting and refuses read-only files.
  virtual QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& startPath) = 0;
  virtual QString BrowseForFolder(QWidget* parent, const QString& title) = 0;

  // The masked prompt (the password prompt's window) with its own texts.
  // An empty saveText offers no save box. The entry is the caller's alone:
  // no service logs or keeps it.
  struct SecretPrompt {
    QString title;  // the whole caption
    QString instructions;
    QString label;
    QString saveText;
  };
  struct SecretReply {
    bool canceled = true;
    QString text;
    bool save = false;  // never true when no save box was offered
  };
  virtual SecretReply PromptSecret(QWidget* parent, const SecretPrompt& prompt) = 0;
};

// The real dialogs (QMessageBox, QFileDialog); part of the widgets library,
// which makes it the default of every program with windows.
class clsWidgetDialogService : public IDialogService {
 public:
  Result MessageBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                    Buttons buttons) override;
  QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                          const QString& startPath) override;
  QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                          const QString& startPath) override;
  QString BrowseForFolder(QWidget* parent, const QString& title) override;
  SecretReply PromptSecret(QWidget* parent, const SecretPrompt& prompt) override;
};

// A service for tests: records every box and dialog and answers from
// queues; an empty queue answers Ok (boxes) or cancel (file dialogs and
// masked prompts).
// Installs itself while it lives.
class clsScriptedDialogService : public IDialogService {
 public:
  struct Box {
    Icon icon;
    QString title;
    QString text;
  };
  clsScriptedDialogService();
  ~clsScriptedDialogService() override;

  Result MessageBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                    Buttons buttons) override;
  QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter,
                          const QString& startPath) override;
  QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                          const QString& startPath) override;
  QString BrowseForFolder(QWidget* parent, const QString& title) override;
  SecretReply PromptSecret(QWidget* parent, const SecretPrompt& prompt) override;

  QList<Box> boxes;
  QList<Result> boxAnswers;
  QStringList fileAnswers;     // for open, save and folder dialogs, in order
  QStringList dialogTitles;    // titles of the file dialogs shown
  QStringList dialogFilters;
  QList<SecretPrompt> secretPrompts;  // every masked prompt shown, in order
  QList<SecretReply> secretReplies;   // an empty queue cancels the prompt
  // Runs inside every box, file dialog and prompt before its answer, as
  // the events a real dialog's loop runs (tests: an exit meanwhile).
  std::function<void()> whileShown;

 private:
  IDialogService* m_previous = nullptr;
};

namespace modDialogs {
// The installed service, else the program's default (the real dialogs in a
// program with windows), else one without windows that writes each box as
// a warning and answers it with its safe choice (Ok alone, else Cancel or
// No) and every file dialog and masked prompt with a cancel.
IDialogService& Service();
// nullptr restores the default. The caller keeps ownership.
void SetService(IDialogService* service);
// What a program with windows installs once as its default.
void SetDefaultService(IDialogService* service);
// The answer of a box nobody answered: Ok for a box with Ok alone, No for
// Yes/No, Cancel otherwise.
IDialogService::Result SafeAnswer(IDialogService::Buttons buttons);
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" -> "Text Files (*.txt);;All Files (*)"
QString ToQtFilter(const QString& filter);
}  // namespace modDialogs
