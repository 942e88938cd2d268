#include "terminal/modServicePassword.h"

#include "common/modSettings.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace modServicePassword {
namespace {
const QString SaltKey = QStringLiteral("Salt");
const QString HashKey = QStringLiteral("Hash");
constexpr int SaltBytes = 16;
}  // namespace

QByteArray HashOf(const QByteArray& salt, const QString& password) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(salt);
  h.addData(password.toUtf8());
  return h.result();
}

void SetServicePassword(const QString& password) {
  QByteArray salt(SaltBytes, Qt::Uninitialized);
  for (char& c : salt) c = char(QRandomGenerator::system()->bounded(256));
  modSettings::SaveSetting(Section, SaltKey, QString::fromLatin1(salt.toHex()));
  modSettings::SaveSetting(Section, HashKey, QString::fromLatin1(HashOf(salt, password).toHex()));
}

void ClearServicePassword() { modSettings::DeleteSetting(Section); }

bool IsSet() { return !modSettings::GetSetting(Section, HashKey).isEmpty(); }

bool Check(const QString& password) {
  const QByteArray salt = QByteArray::fromHex(modSettings::GetSetting(Section, SaltKey).toLatin1());
  const QByteArray stored = QByteArray::fromHex(modSettings::GetSetting(Section, HashKey).toLatin1());
  if (stored.size() != 32) return false;
  const QByteArray given = HashOf(salt, password);
  // Compare every byte, so the time taken says nothing about the entry.
  unsigned char diff = 0;
  for (int i = 0; i < stored.size(); ++i) diff |= (unsigned char)(stored[i] ^ given[i]);
  return diff == 0;
}
}  // namespace modServicePassword
