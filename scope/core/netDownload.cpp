#include "scope/core/netDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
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
  // The body as sent: the length limit then counts the bytes that are
  // held, and no compressed reply meets Qt's own limit on unpacking.
  request.setRawHeader("Accept-Encoding", "identity");
  // The last read's bytes go with the new read, so that a capture is never
  // held beside the next one.
  m_bytes = QByteArray();
  m_body = QByteArray();
  m_peakHeld = 0;
  QNetworkReply* reply = m_nam->get(request);
  m_reply = reply;
  // The body moves into m_body as it comes, so the reply itself holds
  // little; what arrives faster waits in the network.
  reply->setReadBufferSize(ReplyBufferBytes);
  connect(reply, &QNetworkReply::readyRead, this, [this, reply] { Arrived(reply); });
  connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
    if (reply != m_reply) return;
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_maxBytes) {
      Abandon(TooLargeErrorNumber, QStringLiteral("The reply announces %1 bytes, more than the %2 a read may take")
                                       .arg(announced)
                                       .arg(m_maxBytes));
      return;
    }
    // One block for the whole body: growing it piece by piece could hold
    // the old and the new block at once.
    if (known && announced > 0 && m_body.isEmpty()) m_body.reserve(announced);
  });
  m_timeout->start(m_timeoutMs);
}

void netDownload::Arrived(QNetworkReply* reply) {
  if (reply != m_reply) return;
  // The time-out counts the silence since the last byte.
  m_timeout->start(m_timeoutMs);
  const qint64 waiting = reply->bytesAvailable();
  const qint64 need = qint64(m_body.size()) + waiting;
  if (need > m_maxBytes) {
    Abandon(TooLargeErrorNumber,
            QStringLiteral("The reply is longer than the %1 bytes a read may take").arg(m_maxBytes));
    return;
  }
  // Without an announced length the block grows in steps that never pass
  // the limit, so the block itself stays within it.
  if (need > m_body.capacity()) m_body.reserve(std::min(m_maxBytes, std::max(need, 2 * qint64(m_body.capacity()))));
  m_peakHeld = std::max(m_peakHeld, qint64(m_body.capacity()) + waiting);
  // Read straight into the block: no piece is held a second time on the way.
  const qsizetype at = m_body.size();
  m_body.resize(at + waiting);
  const qint64 got = reply->read(m_body.data() + at, waiting);
  m_body.resize(at + std::max<qint64>(got, 0));
}

void netDownload::Abandon(int number, const QString& description) {
  QNetworkReply* r = m_reply;
  m_reply = nullptr;
  m_timeout->stop();
  m_pendingName.clear();
  m_body = QByteArray();
  if (r) r->abort();  // its finished() finds it is no longer the pending reply
  Fail("AsyncReadComplete - ", number, description);
}

void netDownload::DownloadCancel() {
  m_timeout->stop();
  // The cancelled read will never complete as far as the owner is told, so
  // it is no longer pending.
  m_pendingName.clear();
  m_body = QByteArray();
  if (!m_reply) return;
  QNetworkReply* r = m_reply;
  m_reply = nullptr;
  r->abort();  // its finished() finds it is no longer the pending reply
}

void netDownload::TimedOut() {
  if (!m_reply) return;
  Abandon(TimeoutErrorNumber, QStringLiteral("Nothing arrived for %1 ms").arg(m_timeoutMs));
}

void netDownload::Finished(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != m_reply) return;  // cancelled, replaced, timed out or too long
  if (reply->error() != QNetworkReply::NoError) {
    m_reply = nullptr;
    m_timeout->stop();
    m_pendingName.clear();
    m_body = QByteArray();
    Fail("AsyncReadComplete - ", int(reply->error()), reply->errorString());
    return;
  }
  Arrived(reply);  // the rest of the body; one too long fails here
  if (reply != m_reply) return;
  m_reply = nullptr;
  m_timeout->stop();
  m_pendingName.clear();
  m_bytes = std::move(m_body);
  m_body = QByteArray();
  emit DownloadSuccess(m_bytes);
}
