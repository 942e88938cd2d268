/*
 * Holds one secret text from the moment it is found until the unit's answer decides whether it is
 * written to the file. Obtain looks in the secrets file first and falls back to the prompt; text
 * from either source passes UnsendableText before the owner's isValid check. Obtain leaves its
 * outcome in m_value, m_entered and m_save, and Accepted later reads these three, so Accepted has
 * an effect only after an Obtain that returned Ready from the prompt.
 */
#include "downloads/clsSecretEntry.h"

#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "downloads/clsSecretsFile.h"

// The path goes through a temporary clsSecretsFile so that m_path holds the real file name even
// when the default is used. The boxes can then name the file, and Obtain and Accepted open the
// same one.
clsSecretEntry::clsSecretEntry(Spec spec, QString strSecretsPath)
    : m_spec(std::move(spec)), m_path(clsSecretsFile(std::move(strSecretsPath)).Path()) {}

// Looks at UTF-16 units below 0x20 only: "ab\r" is caught, while DEL (0x7F) is not and is left to
// IsPrintableAscii.
bool clsSecretEntry::HasControlCharacter(const QString& strText) {
  for (const QChar c : strText)
    if (c.unicode() < 0x20) return true;
  return false;
}

// Worded as the middle of a sentence, without capital or full stop, because callers put the name
// before it and more text after it.
QString clsSecretEntry::ControlCharacterText() {
  return QStringLiteral("holds a control character (such as CR, LF, TAB or NUL)");
}

// An empty text passes, since no character fails. "é" (0xE9) and DEL (0x7F) both lie above 0x7E
// and fail.
bool clsSecretEntry::IsPrintableAscii(const QString& strText) {
  for (const QChar c : strText)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}

QString clsSecretEntry::NotAsciiText() {
  return QStringLiteral("holds a character outside printable ASCII (such as DEL, an accented or a Cyrillic letter)");
}

// The control character test comes first, so a text with both a TAB and an "é" is reported for the
// TAB. Callers take an empty result as "can be sent".
QString clsSecretEntry::UnsendableText(const QString& strText, bool boolAsciiOnly) {
  if (HasControlCharacter(strText)) return ControlCharacterText();
  if (boolAsciiOnly && !IsPrintableAscii(strText)) return NotAsciiText();
  return QString();
}

clsSecretEntry::Result clsSecretEntry::Obtain(QWidget* parent, const LogSink& log) {
  // A second call must not keep the value or the save request of an earlier one, whichever way it
  // returns.
  m_value.clear();
  m_entered = false;
  m_save = false;
  IDialogService& dialogs = modDialogs::Service();
  const QString lower = m_spec.name.toLower();
  const QString title = modProgram::BoxTitle(m_spec.owner + QStringLiteral(" - Invalid ") + m_spec.name);
  // Get gives an empty text when the file or key is absent, and also when the file cannot be made
  // private. Each of these leads to the prompt, as does a key stored with no text.
  const QString stored = clsSecretsFile(m_path).Get(m_spec.section, m_spec.key);
  if (!stored.isEmpty()) {
    // The file is the user's, but its text must not become some other
    // command to the unit.
    const QString unsendable = UnsendableText(stored, m_spec.printableAsciiOnly);
    if (!unsendable.isEmpty() || !m_spec.isValid(stored)) {
      // With the form "eight digits" and a stored "12345", the fault reads "is not eight digits".
      const QString fault = !unsendable.isEmpty() ? unsendable : QStringLiteral("is not ") + m_spec.form;
      log(m_spec.name + QStringLiteral(" in the secrets file ") + fault + QStringLiteral(" (\"") + m_spec.key +
          QStringLiteral("\" in section [") + m_spec.section + QStringLiteral("]); nothing was sent"));
      dialogs.MessageBox(parent, IDialogService::Icon::Warning, title,
                         QStringLiteral("The ") + lower + QStringLiteral(" stored as \"") + m_spec.key +
                             QStringLiteral("\" in section [") + m_spec.section + QStringLiteral("] of ") + m_path +
                             QLatin1Char(' ') + fault +
                             QStringLiteral(".  Nothing was sent to the unit.  Please correct it or remove it (the "
                                            "program then asks for it) and try again."));
      // A bad stored value does not fall through to the prompt: it would be found again on the
      // next run, so the user has to change the file.
      return Result::Refused;
    }
    m_value = stored;
    // m_entered stays false here, so Accepted will not write back a value that is already in the
    // file.
    return Result::Ready;
  }
  // Only an entry with an unsendable character goes round again; a cancel, a wrong form and a good
  // entry each leave the loop.
  for (;;) {
    const IDialogService::SecretReply reply = dialogs.PromptSecret(
        parent, {modProgram::Caption(m_spec.owner + QStringLiteral(" - Enter ") + m_spec.name),
                 QStringLiteral("Please enter the ") + lower + QStringLiteral(" (") + m_spec.form + QStringLiteral(")."),
                 m_spec.name + QLatin1Char(':'), QStringLiteral("Save")});
    if (reply.canceled) {
      log(m_spec.name + QStringLiteral(" prompt cancelled; nothing was sent"));
      return Result::Canceled;
    }
    // A pasted line end or tab is a slip of the hand: the entry is asked
    // for again.
    if (const QString unsendable = UnsendableText(reply.text, m_spec.printableAsciiOnly); !unsendable.isEmpty()) {
      log(m_spec.name + QStringLiteral(" entered ") + unsendable + QStringLiteral("; nothing was sent, asked again"));
      dialogs.MessageBox(parent, IDialogService::Icon::Warning, title,
                         QStringLiteral("The ") + lower + QStringLiteral(" entered ") + unsendable +
                             QStringLiteral(".  Nothing was sent to the unit and nothing was saved.  Please enter it "
                                            "again."));
      continue;
    }
    if (!m_spec.isValid(reply.text)) {
      log(m_spec.name + QStringLiteral(" entered is not ") + m_spec.form + QStringLiteral("; nothing was sent"));
      dialogs.MessageBox(parent, IDialogService::Icon::Warning, title,
                         QStringLiteral("The ") + lower + QStringLiteral(" must be ") + m_spec.form +
                             QStringLiteral(".  Nothing was sent to the unit and nothing was saved."));
      return Result::Refused;
    }
    m_value = reply.text;
    m_entered = true;
    m_save = reply.save;
    return Result::Ready;
  }
}

// Call this only after the unit took the value; calling it earlier would store a refused entry,
// which later runs would then use without asking.
void clsSecretEntry::Accepted(QWidget* parent, const LogSink& log) {
  if (!m_entered || !m_save) return;
  // Cleared before the write, so a second call neither writes again nor repeats the box after a
  // failure.
  m_save = false;
  clsSecretsFile file(m_path);
  if (file.Save(m_spec.section, m_spec.key, m_value)) return;
  // The old file stays as it was; the cause names a step, never the value.
  const QString cause = file.LastError();
  log(m_spec.name + QStringLiteral(" could not be saved in ") + m_path + QStringLiteral(": ") + cause);
  modDialogs::Service().MessageBox(parent, IDialogService::Icon::Warning,
                                   modProgram::BoxTitle(m_spec.owner + QStringLiteral(" - ") + m_spec.name +
                                                        QStringLiteral(" Not Saved")),
                                   QStringLiteral("The ") + m_spec.name.toLower() + QStringLiteral(" could not be saved in ") + m_path +
                                       QStringLiteral(": ") + cause +
                                       QStringLiteral(".  It will be asked for again next time."));
}
