#pragma once
// The rules of the system-controller package download that need no window,
// socket or file: where the temporary folder goes, the folder table, the
// address check, the prompt matcher and which box ends an upload.
#include "common/clsSettingsTable.h"

#include <QList>
#include <QString>

namespace modPyranceDownload {
inline const QString SettingsSection = QStringLiteral("PyranceSystemControllerDownload");
inline const QString TempFolderName = QStringLiteral("PyranceDownloadTemp");
// Settings of that section that tests (or an unusual network) may set;
// the unit itself always listens on the defaults.
inline const QString TelnetPortKey = QStringLiteral("TelnetPort");
inline const QString FtpPortKey = QStringLiteral("FtpPort");
inline constexpr int DefaultTelnetPort = 23;
inline constexpr int DefaultFtpPort = 21;
// Those two keys: TCP ports from 1 to 65535.
clsSettingsTable Settings();

struct FolderRow {
  QString local;   // below the temporary folder, "\ffs\bin" style
  QString remote;  // on the controller
};
// The seven rows, in the order they are sent.
const QList<FolderRow>& FolderTable();
// A row's local folder as a path of this system: T followed by the row's
// text with its backslashes turned into "/".
QString LocalFolder(const QString& strTempFolder, const FolderRow& row);

// The temporary folder T: the data folder (ending in a separator) followed
// by "PyranceDownloadTemp". Empty when there is no data folder or it is not
// an absolute path: the download then stops, it never falls back to the
// current directory.
QString TempFolder(const QString& strDataFolder);

// An IPv4 address in dotted form or a host name (letters, digits, "-" and
// "." labels); nothing that could carry a user, a path, a query, a
// fragment, a port, blanks or control characters.
bool IsValidUnitAddress(const QString& strAddress);
// The controller's password: ten ASCII letters and digits.
bool IsValidControllerPassword(const QString& strPassword);

// What TelnetFind looks for in the text collected so far: both texts when
// the second is not empty, else the first; exact and case-sensitive,
// anywhere and in either order.
bool PromptFound(const QString& strCollected, const QString& strFind1, const QString& strFind2);

// The box that ends an upload once the rows are done: 4 when no row's
// folder existed, 6 when every attempted row was sent, else 5.
int UploadBox(bool boolFolderAttempted, bool boolAllSent);

// strText with every non-empty secret replaced by "********".
QString Masked(QString strText, const QStringList& secrets);
// The last lngCount characters of strText, every run of characters that
// belongs to a secret (found in the whole of strText, so also one that
// begins before the cut) shown as "********".
QString MaskedTail(const QString& strText, const QStringList& secrets, qsizetype lngCount);
}  // namespace modPyranceDownload
