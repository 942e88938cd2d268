/*
 * Computes folder paths, checks addresses and passwords and masks secrets, with no changing state
 * kept between calls. Paths take two steps: TempFolder gives the base folder or an empty string,
 * and LocalFolder appends a row of the folder table to it. The checks only answer yes or no, so
 * acting on a refusal is up to the caller.
 */
#include "downloads/modPyranceDownload.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QRegularExpression>

namespace modPyranceDownload {

clsSettingsTable Settings() {
  return clsSettingsTable(SettingsSection, {SettingsRow::Whole(TelnetPortKey, DefaultTelnetPort, 1, 65535),
                                            SettingsRow::Whole(FtpPortKey, DefaultFtpPort, 1, 65535)});
}

const QList<FolderRow>& FolderTable() {
  static const QList<FolderRow> rows{
      {QStringLiteral("\\ffs\\bin"), QStringLiteral("/mnt/ffs/bin")},
      {QStringLiteral("\\ffs\\cgi"), QStringLiteral("/mnt/ffs/cgi")},
      {QStringLiteral("\\ffs\\etc"), QStringLiteral("/mnt/ffs/etc")},
      {QStringLiteral("\\ffs\\etc\\boa"), QStringLiteral("/mnt/ffs/etc/boa")},
      {QStringLiteral("\\ffs\\lib"), QStringLiteral("/mnt/ffs/lib")},
      {QStringLiteral("\\ffs\\web"), QStringLiteral("/mnt/ffs/web")},
      {QStringLiteral("\\ffs\\web\\images"), QStringLiteral("/mnt/ffs/web/images")},
  };
  return rows;
}

QString LocalFolder(const QString& strTempFolder, const FolderRow& row) {
  // The row's text is copied because replace changes a string in place. It begins with a
  // separator, so "/data/T" and "\ffs\bin" give "/data/T/ffs/bin".
  return strTempFolder + QString(row.local).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString TempFolder(const QString& strDataFolder) {
  if (strDataFolder.isEmpty() || !QDir::isAbsolutePath(strDataFolder)) return {};
  QString base = strDataFolder;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + TempFolderName;
}

bool IsValidControllerPassword(const QString& strPassword) {
  // Unlike $, \z does not match before a final line feed, so ten characters and a line feed are
  // refused.
  static const QRegularExpression form(QStringLiteral("\\A[A-Za-z0-9]{10}\\z"));
  return form.match(strPassword).hasMatch();
}

bool IsValidUnitAddress(const QString& strAddress) {
  if (strAddress.isEmpty() || strAddress.size() > 253) return false;
  static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
  if (dotted.match(strAddress).hasMatch()) {
    const QStringList parts = strAddress.split(QLatin1Char('.'));
    for (const QString& p : parts)
      if (p.toInt() > 255) return false;
    return true;
  }
  // A name made only of digits and dots that is not four numbers would be
  // read as an address in some other form ("127.1"); refuse it.
  static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
  if (numeric.match(strAddress).hasMatch()) return false;
  static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
  QString name = strAddress;
  // One closing dot is dropped, as it would leave an empty last label; "host.." still fails.
  if (name.endsWith(QLatin1Char('.'))) name.chop(1);
  const QStringList labels = name.split(QLatin1Char('.'));
  for (const QString& l : labels)
    if (!label.match(l).hasMatch()) return false;
  return true;
}

bool PromptFound(const QString& strCollected, const QString& strFind1, const QString& strFind2) {
  if (!strCollected.contains(strFind1)) return false;
  return strFind2.isEmpty() || strCollected.contains(strFind2);
}

int UploadBox(bool boolFolderAttempted, bool boolAllSent) {
  // Tested first, so boolAllSent does not count when no folder was attempted.
  if (!boolFolderAttempted) return 4;
  return boolAllSent ? 6 : 5;
}

QString Masked(QString strText, const QStringList& secrets) {
  for (const QString& s : secrets)
    if (!s.isEmpty()) strText.replace(s, QStringLiteral("********"));
  return strText;
}
QString MaskedTail(const QString& strText, const QStringList& secrets, qsizetype lngCount) {
  // Marking the whole text before cutting catches a secret that the cut splits. With the secret
  // "abc", the last 3 characters of "xabcabcy" are "bcy", and they come out as "********y".
  std::vector<bool> hidden(std::size_t(strText.size()), false);
  for (const QString& s : secrets) {
    if (s.isEmpty()) continue;
    // Stepping by one character also finds overlapping matches: "aa" in "aaa" hides all three.
    for (qsizetype i = strText.indexOf(s); i >= 0; i = strText.indexOf(s, i + 1))
      std::fill_n(hidden.begin() + i, s.size(), true);
  }
  QString out;
  bool inSecret = false;
  for (qsizetype i = std::max<qsizetype>(0, strText.size() - lngCount); i < strText.size(); ++i) {
    if (hidden[std::size_t(i)]) {
      if (!inSecret) out += QStringLiteral("********");
      inSecret = true;
    } else {
      inSecret = false;
      out += strText.at(i);
    }
  }
  return out;
}
}  // namespace modPyranceDownload
