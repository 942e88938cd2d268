/*
 * Turns a password into a salted hash, keeps it as text in one settings section and compares later
 * entries with it. AskNewServicePassword ends in SetServicePassword, whose output StoredState and
 * DamageOf judge. Check starts from that judgement, so a missing or damaged store refuses an entry
 * before anything is hashed. The module keeps no state of its own between calls. A change to the
 * stored form has to be made in SetServicePassword, DamageOf and Check together.
 */
#include "terminal/modServicePassword.h"

#include "common/modProgram.h"
#include "common/modSettings.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace modServicePassword {
namespace {
const QString SaltKey = QStringLiteral("Salt");
const QString HashKey = QStringLiteral("Hash");
const QString IterationsKey = QStringLiteral("Iterations");
// Upper limit for a count read from the store. It fits an int and bounds how long one Check can
// take.
constexpr qint64 MaxIterations = 10000000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
constexpr int PasswordDigits = 8;
const QString Label = QStringLiteral("Password:");

// Adds the closing sentence itself, so callers pass text that ends with a full stop, and call it
// only where nothing has been stored.
void Refuse(QWidget* parent, const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(parent, IDialogService::Icon::Warning, modProgram::BoxTitle(title),
                                   text + QStringLiteral("  The service password was not changed."));
}
}  // namespace

QByteArray HashOf(const QByteArray& salt, const QString& password) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(salt);
  h.addData(password.toUtf8());
  return h.result();
}

QByteArray HashOf(const QByteArray& salt, const QString& password, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, HashBytes);
}

void SetServicePassword(const QString& password) {
  QByteArray salt(SaltBytes, Qt::Uninitialized);
  // Draws from the operating system's generator, a new salt at each call, so the same password
  // stored twice gives different hashes.
  for (char& c : salt) c = char(QRandomGenerator::system()->bounded(256));
  modSettings::SaveSetting(Section, SaltKey, QString::fromLatin1(salt.toHex()));
  // The count must be stored along with the hash: without it Check would take the hash for the
  // earlier form and refuse the right password.
  modSettings::SaveSetting(Section, IterationsKey, QString::number(HashIterations));
  modSettings::SaveSetting(Section, HashKey, QString::fromLatin1(HashOf(salt, password, HashIterations).toHex()));
}

void ClearServicePassword() { modSettings::DeleteSetting(Section); }

namespace {
bool IsHexDigits(const QString& text, int digits) {
  if (text.size() != digits) return false;
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}
}  // namespace

// Checks salt, hash and count in that order and reports the first that fails. A salt without a
// hash, or the reverse, is damage too, because the empty one has 0 digits instead of 32 or 64.
QString DamageOf() {
  const QString salt = modSettings::GetSetting(Section, SaltKey);
  const QString hash = modSettings::GetSetting(Section, HashKey);
  if (salt.isEmpty() && hash.isEmpty()) return {};
  // fromHex skips what is not a digit, so the text itself is checked.
  if (!IsHexDigits(salt, 2 * SaltBytes))
    return QStringLiteral("the salt is not %1 hexadecimal digits (%2 characters)").arg(2 * SaltBytes).arg(salt.size());
  if (!IsHexDigits(hash, 2 * HashBytes))
    return QStringLiteral("the hash is not %1 hexadecimal digits (%2 characters)").arg(2 * HashBytes).arg(hash.size());
  const QString iterations = modSettings::GetSetting(Section, IterationsKey);
  // A null text means no count is stored, which is the earlier form and no damage. A count that is
  // present but empty gives -1 and is damage.
  if (!iterations.isNull() && StoredIterations() <= 0)
    return QStringLiteral("the iteration count is not a whole number from 1 to %1").arg(MaxIterations);
  return {};
}

int StoredIterations() {
  const QString text = modSettings::GetSetting(Section, IterationsKey);
  if (text.isNull()) return 0;
  // Tested by hand because toLongLong also accepts a sign and surrounding spaces: "+50000" gives
  // -1 here, while "050000" still reads as 50000.
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return -1;
  bool ok = false;
  const qint64 n = text.toLongLong(&ok);
  return ok && n >= 1 && n <= MaxIterations ? int(n) : -1;
}

// The count plays no part in None: a count left without salt and hash still means that no password
// is set.
Stored StoredState() {
  if (modSettings::GetSetting(Section, SaltKey).isEmpty() && modSettings::GetSetting(Section, HashKey).isEmpty())
    return Stored::None;
  return DamageOf().isEmpty() ? Stored::Set : Stored::Damaged;
}

bool IsSet() { return StoredState() == Stored::Set; }

void ReportDamaged(QWidget* parent) {
  modDialogs::Service().MessageBox(
      parent, IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("Service Password Damaged")),
      QStringLiteral("The service password stored in section [") + Section + QStringLiteral("] of ") +
          modSettings::FilePath() +
          QStringLiteral(" does not read as this program writes it.  It is treated as not set: please choose a new "
                         "service password."));
}

bool Check(const QString& password) {
  if (!IsSet()) return false;
  const QByteArray salt = QByteArray::fromHex(modSettings::GetSetting(Section, SaltKey).toLatin1());
  const QByteArray stored = QByteArray::fromHex(modSettings::GetSetting(Section, HashKey).toLatin1());
  // The settings were read again after IsSet, so the length is tested once more before the loop
  // relies on it.
  if (stored.size() != HashBytes) return false;
  // Without an iteration count the hash is of the earlier, fast form.
  const int iterations = StoredIterations();
  // IsSet has ruled out -1, so the count is 0 for the earlier form or from 1 to MaxIterations.
  const QByteArray given = iterations > 0 ? HashOf(salt, password, iterations) : HashOf(salt, password);
  // Compare every byte, so the time taken says nothing about the entry.
  unsigned char diff = 0;
  // Both forms of HashOf give 32 bytes, so given has a byte for every index of stored.
  for (int i = 0; i < stored.size(); ++i) diff |= (unsigned char)(stored[i] ^ given[i]);
  // Must come before the password is stored again, or a wrong entry would replace the right one.
  if (diff != 0) return false;
  // The right password of an earlier form: stored again in today's.
  if (iterations != HashIterations) SetServicePassword(password);
  return true;
}
// Accepts the characters 0 to 9 alone, not the digits of other scripts. Check doesn't apply this
// rule; it limits new passwords.
bool IsValidServicePassword(const QString& password) {
  if (password.size() != PasswordDigits) return false;
  for (const QChar c : password)
    if (c < u'0' || c > u'9') return false;
  return true;
}

IDialogService::SecretPrompt UnlockPrompt() {
  return {modProgram::Caption(QStringLiteral("Show Advanced Options - Enter Password")),
          QStringLiteral("Please enter the password  to show the advanced options."), Label,
          QStringLiteral("Save Password (Show Advanced Options By Default)")};
}

NewPassword AskNewServicePassword(QWidget* parent, const QString& saveText, bool& save) {
  // Cleared first, so a canceled or refused entry leaves it false whatever the box said.
  save = false;
  IDialogService& dialogs = modDialogs::Service();
  const IDialogService::SecretReply first = dialogs.PromptSecret(
      parent, {modProgram::Caption(QStringLiteral("Set Service Password - Enter New Password")),
               QStringLiteral("Please enter a new service password of eight digits."), Label, saveText});
  if (first.canceled) return NewPassword::Canceled;
  if (!IsValidServicePassword(first.text)) {
    Refuse(parent, QStringLiteral("Invalid Service Password"),
           QStringLiteral("The service password must be eight decimal digits (0 to 9)."));
    return NewPassword::Refused;
  }
  const IDialogService::SecretReply again = dialogs.PromptSecret(
      parent, {modProgram::Caption(QStringLiteral("Set Service Password - Enter New Password Again")),
               QStringLiteral("Please enter the new service password once more."), Label, QString()});
  if (again.canceled) return NewPassword::Canceled;
  if (again.text != first.text) {
    Refuse(parent, QStringLiteral("Service Passwords Differ"), QStringLiteral("The two entries differ."));
    return NewPassword::Refused;
  }
  // Reached after both entries agree. The hash is stored before save is handed back, so a true
  // save comes only with a password that was set.
  SetServicePassword(first.text);
  save = first.save;
  return NewPassword::Set;
}
}  // namespace modServicePassword
