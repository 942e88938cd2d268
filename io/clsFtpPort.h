#pragma once
// Uploads every file of one local folder into one folder of an FTP server,
// one file at a time, and reports each file through StatusChange.
//
// SendDirectory returns only when the folder is done, cancelled or failed,
// but it waits in a nested event loop: the transfer runs on libcurl's multi
// interface, driven by socket notifiers and a timer, so windows, timers and
// a wait window's Cancel (which calls Cancel()) keep working meanwhile.
//
// Credentials are given to Setup by the caller, who stores them; this class
// keeps them only in memory and never writes them to a log line.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <curl/curl.h>
#include <memory>

#include "common/clsErrorLog.h"

class QEventLoop;
class QSocketNotifier;

class clsFtpPort : public QObject {
  Q_OBJECT
 public:
  // Limits that end a stalled transfer instead of waiting for ever.
  struct Limits {
    int connectSeconds = 30;      // TCP connect, control and data
    int responseSeconds = 30;     // each reply of the server
    int lowSpeedBytesPerSec = 1;  // slower than this ...
    int lowSpeedSeconds = 60;     // ... for this long aborts the file
  };

  explicit clsFtpPort(QObject* parent = nullptr);
  ~clsFtpPort() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }
  // Stores host, user name and password for the next transfers; connects
  // nothing.
  void Setup(const QString& strRemoteHost, const QString& strUserName, const QString& strPassword);
  // The server's control port; 21 unless set.
  void setRemotePort(int intPort) { m_remotePort = intPort; }
  void setLimits(const Limits& limits) { m_limits = limits; }

  // True when every file lying directly in the local folder was stored as
  // strRemoteDirectory + "/" + its name. False after a Cancel, a file the
  // server refused or that timed out (logged as an error, then as
  // cancelled), or a failure of the call (logged; the connection is closed).
  bool SendDirectory(const QString& strLocalDirectory, const QString& strRemoteDirectory);
  // Stops a running SendDirectory at the file under way.
  void Cancel();
  // Ends whatever is running and closes the connection to the server.
  void ClosePort();
  // True while a file transfer is under way.
  bool Executing() const { return m_easy != nullptr; }

  // A local file name may become a remote path segment only when it holds
  // no path separator, no ".." and no control character.
  static bool IsSafeFileName(const QString& strName);
  // The URL path (percent-encoded segments) of remote folder + "/" + name.
  // A folder that starts with "/" stays absolute on the server.
  static QByteArray RemoteUrlPath(const QString& strRemoteDirectory, const QString& strName);

 signals:
  void StatusChange(const QString& strStatus);

 private:
  struct Notifiers {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
  };

  bool StartPut(const QString& strLocalPath, const QByteArray& url, QString& strError);
  void AbortTransfer();
  void FinishTransfer(CURLcode code);
  void LogState(int intState, long lngResponseCode, const QString& strInfo);
  void LogError(const QString& strText) { m_log.LogError(QStringLiteral("clsFtpPort: ") + strText); }
  QString Masked(QString strText) const;

  // libcurl multi plumbing
  static int SocketCallback(CURL* easy, curl_socket_t s, int what, void* userp, void* socketp);
  static int TimerCallback(CURLM* multi, long timeoutMs, void* userp);
  static size_t ReadCallback(char* buffer, size_t size, size_t count, void* userp);
  void WatchSocket(curl_socket_t s, int what);
  void SocketActivity(curl_socket_t s, int flags);
  void ReadMessages();
  void EnsureMulti();
  void DropNotifiers();
  static void DropNotifier(QSocketNotifier*& n);

  clsErrorLogRef m_log;
  QString m_host;
  QString m_user;
  QString m_password;
  int m_remotePort = 21;
  Limits m_limits;

  bool m_cancel = false;
  bool m_sending = false;
  bool m_transferFailed = false;
  CURLM* m_multi = nullptr;
  CURL* m_easy = nullptr;  // the transfer under way
  QFile m_file;
  char m_errorBuffer[CURL_ERROR_SIZE] = {};
  QTimer m_curlTimer;
  QHash<curl_socket_t, Notifiers> m_sockets;
  QEventLoop* m_wait = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
