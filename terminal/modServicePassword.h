#pragma once
// The service password that unlocks the advanced options. Only a salted
// hash of it is kept, in the settings store (section "ServicePassword",
// keys "Salt" and "Hash", both hexadecimal, and "Iterations", decimal):
// Hash = PBKDF2-HMAC-SHA-256 of the password's UTF-8 bytes with the salt
// and that many iterations, 32 bytes; slow on purpose, so that trying all
// 10^8 passwords against a copy of the store takes years, not seconds.
// A store without "Iterations" holds the earlier form, SHA-256 of the
// salt's bytes followed by the password's UTF-8 bytes: it still unlocks,
// and the first right entry stores the password again in today's form.
// With no hash stored, no entry unlocks. A salt, hash or count that does
// not read as SetServicePassword writes them (32 and 64 hexadecimal
// digits, a whole number from 1) counts as damaged: reported and taken as
// no password set, so a new one is chosen as on a new install. The store
// is readable by its user only; the lock is no protection against someone
// who can edit it.
#include "common/modDialogs.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace modServicePassword {
inline const QString Section = QStringLiteral("ServicePassword");
// PBKDF2 iterations of a hash stored now: about 0.1 s for one check on the
// machines the program runs on.
constexpr int HashIterations = 50000;
// Stores a new random salt and the hash of strPassword.
void SetServicePassword(const QString& strPassword);
void ClearServicePassword();
// What the settings store holds: nothing, a salt and hash as written here,
// or something else.
enum class Stored { None, Set, Damaged };
Stored StoredState();
// True only for Stored::Set.
bool IsSet();
// Why a damaged store is damaged ("the hash is not 64 hexadecimal digits"),
// for the debug log; empty when it is not damaged.
QString DamageOf();
// The box that tells the user the stored password is damaged and taken as
// not set.
void ReportDamaged(QWidget* parent);
// True when strPassword is the service password (whole text, case-sensitive).
bool Check(const QString& strPassword);
// The earlier form: SHA-256 of the salt and the password.
QByteArray HashOf(const QByteArray& bytSalt, const QString& strPassword);
// Today's form: PBKDF2-HMAC-SHA-256, lngIterations iterations, 32 bytes.
QByteArray HashOf(const QByteArray& bytSalt, const QString& strPassword, int lngIterations);
// The stored iteration count: 0 when none is stored (the earlier form),
// -1 when it does not read as a whole number from 1.
int StoredIterations();
// Eight decimal digits, the form every service password has.
bool IsValidServicePassword(const QString& strPassword);

// The prompt that unlocks the advanced options, with its save box.
IDialogService::SecretPrompt UnlockPrompt();

// Asks for a new service password and then for it again, both masked, and
// stores its hash only when the first is eight digits and the second the
// same; otherwise a box says why and nothing changes. boolSave returns the
// first prompt's save box, offered with strSaveText (none when empty).
enum class NewPassword { Set, Canceled, Refused };
NewPassword AskNewServicePassword(QWidget* parent, const QString& strSaveText, bool& boolSave);
}  // namespace modServicePassword
