#include "scope/core/netDownload.h"

#include "common/clsXTimer.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <chrono>
#include <limits>

namespace {
// The system's millisecond tick count as a signed 32-bit number: it turns
// negative after some 24.9 days, as the read names always have.
qint32 TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<qint32>(static_cast<quint32>(ms.count()));
}

// A jar that keeps nothing and hands out nothing: the unit's pages need no
// cookie, and a peer that sets new ones with each reply would otherwise
// grow every later request and the process with them.
class NoCookies final : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

int Product(int timeouts, int ms) {
  const qint64 p = qint64(timeouts) * ms;
  return int(std::min<qint64>(p, std::numeric_limits<int>::max()));
}
}  // namespace

netDownload::netDownload(QObject* parent) : QObject(parent) {
  m_nam = new QNetworkAccessManager(this);
  m_nam->setCookieJar(new NoCookies(m_nam));
  m_timeout = new clsXTimer(this);
  m_deadline = new clsXTimer(this);
  m_rate = new clsXTimer(this);
  connect(m_timeout, &clsXTimer::Tick, this, &netDownload::TimedOut);
  connect(m_deadline, &clsXTimer::Tick, this, &netDownload::PastDeadline);
  connect(m_rate, &clsXTimer::Tick, this, &netDownload::RateCheck);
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
  // A redirect would come through a reply of Qt's own, outside the buffer
  // limit below: it is not followed, and fails the read with its status.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // The last read's bytes go with the new read, so that a capture is never
  // held beside the next one.
  m_bytes = QByteArray();
  m_body = QByteArray();
  m_peakHeld = 0;
  m_rateMark = 0;
  m_readLimits = m_limits;
  QNetworkReply* reply = m_nam->get(request);
  m_reply = reply;
  // The body moves into m_body as it comes, so the reply itself holds
  // little; what arrives faster waits in the network.
  reply->setReadBufferSize(ReplyBufferBytes);
  connect(reply, &QNetworkReply::readyRead, this, [this, reply] { Arrived(reply); });
  connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
    if (reply != m_reply || Redirected(reply)) return;
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_readLimits.MaxBytes) {
      Abandon(TooLargeErrorNumber, QStringLiteral("The reply announces %1 bytes, more than the %2 a read may take")
                                       .arg(announced)
                                       .arg(m_readLimits.MaxBytes));
      return;
    }
    // One block for the whole body: growing it piece by piece could hold
    // the old and the new block at once.
    if (known && announced > 0 && m_body.isEmpty()) m_body.reserve(announced);
  });
  m_timeout->setInterval(m_timeoutMs);
  m_timeout->setEnabled(true);
  if (m_readLimits.WholeReadTimeouts > 0) {
    m_deadline->setInterval(Product(m_readLimits.WholeReadTimeouts, m_timeoutMs));
    m_deadline->setEnabled(true);
  }
}

bool netDownload::Redirected(QNetworkReply* reply) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 300 || status > 399) return false;
  const QUrl to = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  Abandon(RedirectErrorNumber, QStringLiteral("HTTP %1: the reply sends the read to \"%2\", which is not followed")
                                   .arg(status)
                                   .arg(to.toString(QUrl::FullyEncoded).left(200)));
  return true;
}

void netDownload::Arrived(QNetworkReply* reply) {
  if (reply != m_reply) return;
  const qint64 waiting = reply->bytesAvailable();
  // The time-out counts the silence since the last byte.
  if (waiting > 0) {
    m_timeout->setEnabled(false);
    m_timeout->setEnabled(true);
    if (m_readLimits.MinBytesPerSecond > 0 && !m_rate->Enabled()) {
      m_rateMark = m_body.size();
      m_rate->setInterval(m_timeoutMs);
      m_rate->setEnabled(true);
    }
  }
  // What the reply holds counts before the check: a piece that breaks the
  // limit was held all the same.
  m_peakHeld = std::max(m_peakHeld, qint64(m_body.capacity()) + waiting);
  const qint64 need = qint64(m_body.size()) + waiting;
  const qint64 maxBytes = m_readLimits.MaxBytes;
  if (need > maxBytes) {
    Abandon(TooLargeErrorNumber, QStringLiteral("The reply is longer than the %1 bytes a read may take").arg(maxBytes));
    return;
  }
  // Without an announced length the block grows in steps that never pass
  // the limit, so the block itself stays within it.
  if (need > m_body.capacity()) m_body.reserve(std::min(maxBytes, std::max(need, 2 * qint64(m_body.capacity()))));
  m_peakHeld = std::max(m_peakHeld, qint64(m_body.capacity()) + waiting);
  // Read straight into the block: no piece is held a second time on the way.
  const qsizetype at = m_body.size();
  m_body.resize(at + waiting);
  const qint64 got = reply->read(m_body.data() + at, waiting);
  m_body.resize(at + std::max<qint64>(got, 0));
}

void netDownload::StopPending() {
  m_reply = nullptr;
  m_timeout->setEnabled(false);
  m_deadline->setEnabled(false);
  m_rate->setEnabled(false);
  m_pendingName.clear();
}

void netDownload::Abandon(int number, const QString& description) {
  QNetworkReply* r = m_reply;
  StopPending();
  m_body = QByteArray();
  if (r) r->abort();  // its finished() finds it is no longer the pending reply
  Fail("AsyncReadComplete - ", number, description);
}

void netDownload::DownloadCancel() {
  // The cancelled read will never complete as far as the owner is told, so
  // it is no longer pending.
  QNetworkReply* r = m_reply;
  StopPending();
  m_body = QByteArray();
  if (r) r->abort();  // its finished() finds it is no longer the pending reply
}

void netDownload::TimedOut() {
  if (!m_reply) return;
  Abandon(TimeoutErrorNumber, QStringLiteral("Nothing arrived for %1 ms").arg(m_timeoutMs));
}

void netDownload::PastDeadline() {
  if (!m_reply) return;
  Abandon(TimeoutErrorNumber, QStringLiteral("The read did not end within %1 ms (%2 bytes arrived)")
                                  .arg(m_deadline->Interval())
                                  .arg(m_body.size()));
}

void netDownload::RateCheck() {
  if (!m_reply) return;
  const qint64 got = m_body.size() - m_rateMark;
  const qint64 need = m_readLimits.MinBytesPerSecond * m_rate->Interval() / 1000;
  if (got < need) {
    Abandon(TimeoutErrorNumber, QStringLiteral("%1 bytes arrived in %2 ms, below the %3 bytes a second a read must keep")
                                    .arg(got)
                                    .arg(m_rate->Interval())
                                    .arg(m_readLimits.MinBytesPerSecond));
    return;
  }
  m_rateMark = m_body.size();
}

void netDownload::Finished(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != m_reply) return;  // cancelled, replaced, timed out or too long
  if (reply->error() != QNetworkReply::NoError) {
    StopPending();
    m_body = QByteArray();
    Fail("AsyncReadComplete - ", int(reply->error()), reply->errorString());
    return;
  }
  if (Redirected(reply)) return;
  Arrived(reply);  // the rest of the body; one too long fails here
  if (reply != m_reply) return;
  StopPending();
  m_bytes = std::move(m_body);
  m_body = QByteArray();
  emit DownloadSuccess(m_bytes);
}
