#pragma once
// The service password that unlocks the advanced options. Only a salted
// hash of it is kept, in the settings store (section "ServicePassword",
// keys "Salt" and "Hash", both hexadecimal): Hash = SHA-256 of the salt's
// bytes followed by the password's UTF-8 bytes. With no hash stored, no
// entry unlocks. A salt or hash that does not read as SetServicePassword
// writes them (32 and 64 hexadecimal digits) counts as damaged: reported
// and taken as no password set, so a new one is chosen as on a new install. The lock keeps casual users out of the service menus; it
// is no protection against someone who can edit the settings store.
#include "common/modDialogs.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace modServicePassword {
inline const QString Section = QStringLiteral("ServicePassword");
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
QByteArray HashOf(const QByteArray& bytSalt, const QString& strPassword);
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
