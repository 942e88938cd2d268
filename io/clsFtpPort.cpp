/*
 * Sends the files of a folder one after another through libcurl, while a nested event loop keeps
 * the program responsive. SendDirectory checks the target and all names, then for each file calls
 * StartPut and waits. Socket notifiers and the timer lead to SocketActivity, which lets libcurl
 * work and then collects finished transfers; FinishTransfer records the result and ends the wait.
 * m_easy marks the transfer under way, and m_cancel stops the folder both on a user's Cancel and
 * on a failed file. Handlers run during the wait may destroy the object, which m_alive makes
 * detectable.
 */
#include "io/clsFtpPort.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QUrl>
#include <mutex>

namespace {
void GlobalInit() {
  static std::once_flag once;
  // libcurl's global setup runs once per process, however many objects are made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A name as it may appear in a log line: control characters shown as <NN>.
QString Printable(const QString& s) {
  QString out;
  for (QChar c : s) {
    // A tab becomes <09> and a line feed <0a>, so a name cannot break a log line in two.
    if (c.category() == QChar::Other_Control)
      out += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

// A host is a dotted name or an address; anything else could change the URL.
bool IsHostName(const QString& host) {
  // Addresses are accepted first because the colons of an IPv6 address would fail the pattern
  // below.
  if (!QHostAddress(host).isNull()) return true;
  // Each label has 1 to 63 characters (1 + 61 + 1) and neither starts nor ends with a hyphen.
  static const QRegularExpression name(
      QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
  return host.size() <= 253 && name.match(host).hasMatch();
}

bool HasControlCharacter(const QString& s) {
  for (QChar c : s)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}
}  // namespace

clsFtpPort::clsFtpPort(QObject* parent) : QObject(parent) {
  GlobalInit();
  m_curlTimer.setSingleShot(true);
  // CURL_SOCKET_TIMEOUT tells libcurl that its deadline passed, without naming a socket.
  connect(&m_curlTimer, &QTimer::timeout, this, [this] { SocketActivity(CURL_SOCKET_TIMEOUT, 0); });
}

// The flag is cleared first and the wait ended, so a SendDirectory still on the stack returns
// without touching members. Notifiers go after the multi handle, whose cleanup may still call
// WatchSocket.
clsFtpPort::~clsFtpPort() {
  *m_alive = false;
  m_cancel = true;
  if (m_wait) m_wait->quit();
  AbortTransfer();
  if (m_multi) curl_multi_cleanup(m_multi);
  m_multi = nullptr;
  DropNotifiers();
}

void clsFtpPort::Setup(const QString& strRemoteHost, const QString& strUserName, const QString& strPassword) {
  m_host = strRemoteHost;
  m_user = strUserName;
  m_password = strPassword;
}

bool clsFtpPort::IsSafeFileName(const QString& strName) {
  if (strName.isEmpty()) return false;
  if (strName.contains(QLatin1Char('/')) || strName.contains(QLatin1Char('\\'))) return false;
  // Refuses ".." anywhere in the name, so "a..b" is turned down as well.
  if (strName.contains(QStringLiteral(".."))) return false;
  return !HasControlCharacter(strName);
}

// Each segment is encoded by itself, so only the real separators stay as "/". Folder "/up" with "a
// b.txt" first gives "/up/a%20b.txt" and then "/%2Fup/a%20b.txt"; folder "up" gives
// "/up/a%20b.txt", relative to the login folder.
QByteArray clsFtpPort::RemoteUrlPath(const QString& strRemoteDirectory, const QString& strName) {
  const QStringList segments = (strRemoteDirectory + QLatin1Char('/') + strName).split(QLatin1Char('/'));
  QByteArray path;
  for (int i = 0; i < segments.size(); ++i) {
    if (i > 0) path += '/';
    path += QUrl::toPercentEncoding(segments[i]);
  }
  // In an FTP URL the first "/" only separates host and path; an absolute
  // server path needs its leading "/" encoded.
  if (path.startsWith('/')) path = "/%2F" + path.mid(1);
  else
    path = '/' + path;
  return path;
}

QString clsFtpPort::Masked(QString strText) const {
  // The password goes first: with user "abc" and password "abc77", masking the user first would
  // leave "77" of the password readable.
  if (!m_password.isEmpty()) strText.replace(m_password, QStringLiteral("********"));
  if (!m_user.isEmpty()) strText.replace(m_user, QStringLiteral("********"));
  return strText;
}

bool clsFtpPort::SendDirectory(const QString& strLocalDirectory, const QString& strRemoteDirectory) {
  // This copy of the pointer outlives the object, so the flag can still be read after a handler
  // has destroyed it.
  const std::shared_ptr<bool> alive = m_alive;
  if (m_sending) {
    LogError(QStringLiteral("SendDirectory - An upload is already running"));
    return false;
  }
  m_sending = true;
  // A Cancel made before this call has no effect on it.
  m_cancel = false;
  QString strError;
  QFileInfo stopped;  // the file at which a cancel or an error stopped the folder
  bool failed = false;

  QDir dir(strLocalDirectory);
  QUrl hostUrl;
  hostUrl.setScheme(QStringLiteral("ftp"));
  hostUrl.setHost(m_host, QUrl::StrictMode);
  hostUrl.setPort(m_remotePort);
  QFileInfoList files;
  if (!IsHostName(m_host) || !hostUrl.isValid() || m_remotePort <= 0 || m_remotePort > 65535) {
    strError = QStringLiteral("Invalid remote host or port");
  } else if (HasControlCharacter(strRemoteDirectory)) {
    strError = QStringLiteral("Remote folder holds a control character: ") + Printable(strRemoteDirectory);
  } else if (strLocalDirectory.isEmpty() || !dir.exists()) {
    strError = QStringLiteral("Local folder not found: ") + strLocalDirectory;
  } else {
    // Hidden files are included and subfolders are not. The list is taken once, so files added
    // later are not sent; an empty folder returns true with nothing sent.
    files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // Refused before anything is sent, so no folder is left half uploaded
    // because of a name.
    for (const QFileInfo& f : files) {
      if (!IsSafeFileName(f.fileName())) {
        strError = QStringLiteral("File name refused (path separator, \"..\" or control character): ") +
                   Printable(f.fileName());
        break;
      }
    }
  }
  // Holds scheme, host and port without a path, so the result of RemoteUrlPath, which starts with
  // "/", can be appended directly.
  const QByteArray base = hostUrl.toEncoded();
  if (!strError.isEmpty()) failed = true;

  for (int i = 0; !failed && i < files.size(); ++i) {
    const QFileInfo& f = files[i];
    const QString localPath = f.absoluteFilePath();
    emit StatusChange(QStringLiteral("Sending File: ") + f.fileName());
    if (!*alive) return false;
    LogError(QStringLiteral("SendDirectory - File: ") + localPath);
    // A StatusChange handler may have called Cancel, in which case this file is not started.
    if (!m_cancel) {
      if (!StartPut(localPath, base + RemoteUrlPath(strRemoteDirectory, f.fileName()), strError)) {
        failed = true;
        break;
      }
      // FinishTransfer and Cancel both clear m_easy before they quit the loop, so the condition
      // ends the wait; a quit for another reason only starts a new round.
      while (m_easy && !m_cancel) {
        QEventLoop loop;
        m_wait = &loop;
        loop.exec();
        if (!*alive) return false;
        m_wait = nullptr;
      }
    }
    // Also reached when FinishTransfer reported a failed file, since that sets m_cancel too; the
    // abort then finds no transfer left to end.
    if (m_cancel) {
      AbortTransfer();
      LogError(QStringLiteral("SendDirectory - Send Canceled"));
      stopped = f;
      break;
    }
  }

  m_sending = false;
  if (failed) {
    LogError(QStringLiteral("SendDirectory - ") + strError);
    ClosePort();
    return false;
  }
  if (!m_cancel) return true;
  LogError(QStringLiteral("SendDirectory - Canceled - Local File Path: ") + stopped.absoluteFilePath() +
           QStringLiteral(", Remote File Path: ") + strRemoteDirectory + QLatin1Char('/') + stopped.fileName());
  return false;
}

// Sets m_easy only on success. Each failure fills strError, and whatever was opened or created for
// this file is released again.
bool clsFtpPort::StartPut(const QString& strLocalPath, const QByteArray& url, QString& strError) {
  m_file.setFileName(strLocalPath);
  if (!m_file.open(QIODevice::ReadOnly)) {
    strError = QStringLiteral("Cannot read ") + strLocalPath + QStringLiteral(": ") + m_file.errorString();
    return false;
  }
  EnsureMulti();
  CURL* easy = curl_easy_init();
  if (!m_multi || !easy) {
    if (easy) curl_easy_cleanup(easy);
    m_file.close();
    strError = QStringLiteral("The FTP transfer could not be created");
    return false;
  }
  m_errorBuffer[0] = 0;
  m_transferFailed = false;
  // No verbose or debug output: it would carry the login.
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(easy, CURLOPT_URL, url.constData());
  curl_easy_setopt(easy, CURLOPT_USERNAME, m_user.toUtf8().constData());
  // libcurl copies string options, so these temporary byte arrays need to last only for the call.
  curl_easy_setopt(easy, CURLOPT_PASSWORD, m_password.toUtf8().constData());
  // One STOR of the whole path, as the remote folder + "/" + name is meant.
  curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_file.size()));
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, &clsFtpPort::ReadCallback);
  curl_easy_setopt(easy, CURLOPT_READDATA, this);
  // The error buffer is not copied: libcurl writes into it during the transfer, so it must outlive
  // the handle and is a member.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(m_limits.connectSeconds));
  curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_limits.responseSeconds));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, long(m_limits.lowSpeedBytesPerSec));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(m_limits.lowSpeedSeconds));
  // Adding the handle makes libcurl ask for a timeout, which starts m_curlTimer; the transfer
  // itself first moves in the event loop SendDirectory enters next.
  if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    m_file.close();
    strError = QStringLiteral("The FTP transfer could not be started");
    return false;
  }
  m_easy = easy;
  LogState(5, 0, QString());
  return true;
}

// May be called with nothing running. The easy handle must leave the multi handle before it is
// freed.
void clsFtpPort::AbortTransfer() {
  if (m_easy) {
    CURL* easy = m_easy;
    m_easy = nullptr;
    if (m_multi) curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);
  }
  m_file.close();
}

void clsFtpPort::FinishTransfer(CURLcode code) {
  long response = 0;
  // Response code and message are fetched before ClosePort, which frees m_easy.
  curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &response);
  const QString info = QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code));
  // Every file gets a connection of its own: libcurl does not always ask to
  // watch a control connection it takes from its cache again, and such a
  // transfer would then wait for its response time-out.
  ClosePort();
  // A completed STOR ends with 226 or 250; any other end is a failure, even
  // one libcurl let pass.
  if (code == CURLE_OK && response >= 200 && response < 300) {
    LogState(12, response, info);
  } else {
    LogState(11, response, info);
    m_cancel = true;
  }
  if (m_wait) m_wait->quit();
}

void clsFtpPort::LogState(int intState, long lngResponseCode, const QString& strInfo) {
  // Entries 0 and 11 are null and must not reach QLatin1String: 11 is handled first, and 0 falls
  // outside the range check.
  static const char* const names[] = {nullptr,         "icResolvingHost",  "icHostResolved",
                                      "icConnecting",  "icConnected",      "icRequesting",
                                      "icRequestSent", "icReceivingResponse", "icResponseReceived",
                                      "icDisconnecting", "icDisconnected", nullptr,
                                      "icResponseCompleted"};
  const QString tail =
      QStringLiteral("Response Code: %1, Response Info: %2").arg(lngResponseCode).arg(Masked(strInfo));
  QString line;
  if (intState == 11)
    line = QStringLiteral("inetFtp_StateChanged - Error, ") + tail;
  else if (intState >= 1 && intState <= 12)
    line = QStringLiteral("inetFtp_StateChanged - %1: %2, ").arg(QLatin1String(names[intState])).arg(intState) + tail;
  else
    line = QStringLiteral("inetFtp_StateChanged - State: %1, ").arg(intState) + tail;
  LogError(line);
}

// The flag is set before the loop quits, so SendDirectory sees the cancel as soon as its wait
// returns.
void clsFtpPort::Cancel() {
  m_cancel = true;
  AbortTransfer();
  if (m_wait) m_wait->quit();
}

void clsFtpPort::ClosePort() {
  AbortTransfer();
  if (m_multi) {
    // The member is cleared before the cleanup, so SocketActivity and ReadMessages find no handle
    // in use. Notifiers and timer follow, because the cleanup may still call back and change them.
    CURLM* multi = m_multi;
    m_multi = nullptr;
    curl_multi_cleanup(multi);
  }
  DropNotifiers();
  m_curlTimer.stop();
}

// ClosePort runs after every finished file, so the next file gets a new multi handle with its
// callbacks set again.
void clsFtpPort::EnsureMulti() {
  if (m_multi) return;
  m_multi = curl_multi_init();
  if (!m_multi) return;
  curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &clsFtpPort::SocketCallback);
  curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &clsFtpPort::TimerCallback);
  curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
}

int clsFtpPort::SocketCallback(CURL*, curl_socket_t s, int what, void* userp, void*) {
  static_cast<clsFtpPort*>(userp)->WatchSocket(s, what);
  return 0;
}

// Keeps the single deadline libcurl wants: -1 clears it, 0 fires at the next pass of the loop, and
// a new value replaces the pending one.
int clsFtpPort::TimerCallback(CURLM*, long timeoutMs, void* userp) {
  auto* self = static_cast<clsFtpPort*>(userp);
  // Never act from inside libcurl: a due timeout runs from the event loop.
  if (timeoutMs < 0)
    self->m_curlTimer.stop();
  else
    self->m_curlTimer.start(int(timeoutMs));
  return 0;
}

size_t clsFtpPort::ReadCallback(char* buffer, size_t size, size_t count, void* userp) {
  auto* self = static_cast<clsFtpPort*>(userp);
  const qint64 n = self->m_file.read(buffer, qint64(size * count));
  // A count of 0 at the end of the file tells libcurl the upload data is complete; a read error
  // aborts the transfer.
  return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

void clsFtpPort::WatchSocket(curl_socket_t s, int what) {
  if (what == CURL_POLL_REMOVE) {
    auto it = m_sockets.find(s);
    if (it == m_sockets.end()) return;
    DropNotifier(it->read);
    DropNotifier(it->write);
    m_sockets.erase(it);
    return;
  }
  Notifiers& n = m_sockets[s];
  // A notifier is created when its direction is first wanted and afterwards only switched on or
  // off. CURL_POLL_IN followed by CURL_POLL_OUT leaves the read notifier disabled and the write
  // one enabled.
  auto watch = [this, s](QSocketNotifier*& notifier, QSocketNotifier::Type type, int flag, bool wanted) {
    if (wanted && !notifier) {
      notifier = new QSocketNotifier(qintptr(s), type, this);
      connect(notifier, &QSocketNotifier::activated, this, [this, s, flag] { SocketActivity(s, flag); });
    }
    if (notifier) notifier->setEnabled(wanted);
  };
  watch(n.read, QSocketNotifier::Read, CURL_CSELECT_IN, (what & CURL_POLL_IN) != 0);
  watch(n.write, QSocketNotifier::Write, CURL_CSELECT_OUT, (what & CURL_POLL_OUT) != 0);
}

void clsFtpPort::SocketActivity(curl_socket_t s, int flags) {
  if (!m_multi) return;
  int running = 0;
  curl_multi_socket_action(m_multi, s, flags, &running);
  // Results are collected after libcurl has returned, because FinishTransfer frees the multi
  // handle, which must not happen inside one of its callbacks.
  ReadMessages();
}

void clsFtpPort::ReadMessages() {
  int left = 0;
  // FinishTransfer clears m_multi through ClosePort, which ends this loop before the freed handle
  // is asked again.
  while (m_multi) {
    CURLMsg* msg = curl_multi_info_read(m_multi, &left);
    if (!msg) break;
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_easy) FinishTransfer(msg->data.result);
  }
}

void clsFtpPort::DropNotifiers() {
  // Later, not now: this may run inside one of these notifiers' signals.
  for (Notifiers& n : m_sockets) {
    DropNotifier(n.read);
    DropNotifier(n.write);
  }
  m_sockets.clear();
}

void clsFtpPort::DropNotifier(QSocketNotifier*& n) {
  if (!n) return;
  // Disabled and disconnected at once, so no activation reaches SocketActivity before the event
  // loop deletes it.
  n->setEnabled(false);
  n->disconnect();
  n->deleteLater();
  n = nullptr;
}
