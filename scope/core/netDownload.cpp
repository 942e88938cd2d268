#include "scope/core/netDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <chrono>

namespace {
// The system's millisecond tick count as a signed 32-bit number: it turns
// negative after some 24.9 days, as the read names always have.
qint32 TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<qint32>(static_cast<quint32>(ms.count()));
}
}  // namespace

netDownload::netDownload(QObject* parent) : QObject(parent) {
  m_nam = new QNetworkAccessManager(this);
  m_timeout = new QTimer(this);
  m_timeout->setSingleShot(true);
  connect(m_timeout, &QTimer::timeout, this, &netDownload::TimedOut);
  connect(m_nam, &QNetworkAccessManager::finished, this, &netDownload::Finished);
}

netDownload::~netDownload() {
  // A reply still running dies with the manager and raises nothing.
  if (m_reply) {
    QNetworkReply* r = m_reply;
    m_reply = nullptr;
    r->abort();
  }
}

void netDownload::Fail(const char* operation, int number, const QString& description) {
  emit DownloadFail(QStringLiteral("netDownload: ") + QLatin1String(operation) + QString::number(number) +
                    QStringLiteral(": ") + description);
}

void netDownload::DownloadStart(const QString& strUrl, int ardMode) {
  if (strUrl.isEmpty()) return;
  DownloadStart(QUrl(strUrl, QUrl::StrictMode), ardMode);
}

void netDownload::DownloadStart(const QUrl& url, int ardMode) {
  if (url.isEmpty()) return;
  if (!m_pendingName.isEmpty() || m_reply) DownloadCancel();
  m_pendingName = QString::number(TickCount());
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    m_pendingName.clear();
    Fail("DownloadStart - ", QNetworkReply::ProtocolUnknownError,
         QStringLiteral("Invalid URL: ") + url.toString(QUrl::FullyEncoded));
    return;
  }
  QNetworkRequest request(url);
  if (ardMode & ReadResynchronize)
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  m_reply = m_nam->get(request);
  m_timeout->start(m_timeoutMs);
}

void netDownload::DownloadCancel() {
  m_timeout->stop();
  // The cancelled read will never complete as far as the owner is told, so
  // it is no longer pending.
  m_pendingName.clear();
  if (!m_reply) return;
  QNetworkReply* r = m_reply;
  m_reply = nullptr;
  r->abort();  // its finished() finds it is no longer the pending reply
}

void netDownload::TimedOut() {
  if (!m_reply) return;
  QNetworkReply* r = m_reply;
  m_reply = nullptr;
  m_pendingName.clear();
  r->abort();
  Fail("AsyncReadComplete - ", TimeoutErrorNumber,
       QStringLiteral("No answer within %1 ms").arg(m_timeoutMs));
}

void netDownload::Finished(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != m_reply) return;  // cancelled, replaced or timed out
  m_reply = nullptr;
  m_timeout->stop();
  m_pendingName.clear();
  if (reply->error() != QNetworkReply::NoError) {
    Fail("AsyncReadComplete - ", int(reply->error()), reply->errorString());
    return;
  }
  m_bytes = reply->readAll();
  emit DownloadSuccess(m_bytes);
}
