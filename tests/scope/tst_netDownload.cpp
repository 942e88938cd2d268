// The URL downloader against real HTTP servers on 127.0.0.1 (the simulated
// unit's scope pages, with its error and hang switches): the body of a
// page, HTTP errors and a refused connection as failed completions, the
// time-out, an empty URL, a start that replaces a pending read (whose late
// end raises nothing), a cancel with nothing pending, the ceiling on the
// body and the time-out that counts silence; on the test clock, a page's
// whole-read deadline and a capture's lowest rate; no cookie kept, no
// redirect followed, and the peak held counted with the piece that broke
// the limit.
#include "common/modClock.h"
#include "scope/core/clsScopeAcquisition.h"
#include "scope/core/clsSbfReader.h"
#include "scope/core/netDownload.h"
#include "tests/support/PeerProcess.h"

#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// A unit with its scope's HTTP server; the URL of its status page.
QUrl StartUnit(PeerProcess& unit, const QStringList& faults = {}) {
  QStringList args{"--tcp", "--http"};
  for (const QString& f : faults) args << "--http-fault" << f;
  const QString first = unit.startPython(QStringLiteral("vexa_unit.py"), args);
  if (!first.startsWith(QLatin1String("HTTP "))) return {};
  return QUrl(QStringLiteral("http://127.0.0.1:%1/scope.xml").arg(first.mid(5).toInt()));
}

// An HTTP peer on 127.0.0.1 whose answers the test writes: each request is
// kept whole, Answer runs once its headers are in (with the request's
// number from 1), and the newest request's socket stays at hand.
class ScriptedPeer : public QObject {
 public:
  QList<QByteArray> requests;
  QPointer<QTcpSocket> socket;
  std::function<void(QTcpSocket*, int)> Answer;

  ScriptedPeer() {
    if (!m_server.listen(QHostAddress::LocalHost, 0)) qWarning("ScriptedPeer: listen failed");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = m_server.nextPendingConnection()) {
        auto* got = new QByteArray;
        connect(s, &QObject::destroyed, this, [got] { delete got; });
        connect(s, &QTcpSocket::readyRead, this, [this, s, got] {
          *got += s->readAll();
          if (!got->contains("\r\n\r\n")) return;
          requests << *got;
          got->clear();
          socket = s;
          if (Answer) Answer(s, int(requests.size()));
        });
      }
    });
  }
  QUrl Url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path));
  }

 private:
  QTcpServer m_server;
};

// What the reply itself may hold beside the downloader's block. Qt's
// read-buffer size is a soft limit: the piece it is reading from the
// socket when the buffer fills still goes in (a few KiB over, more on a
// busy machine whose reads come late), so the bound is the buffer and one
// more of its size, far below a second copy of any body.
constexpr qint64 ReplyBufferWithSlack = 2 * netDownload::ReplyBufferBytes;
}  // namespace

class tst_netDownload : public QObject {
  Q_OBJECT

 private slots:
  void successGivesTheBody() {
    PeerProcess unit;
    const QUrl url = StartUnit(unit);
    QVERIFY(url.isValid());
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(url.toString());
    QVERIFY(!net.PendingReadName().isEmpty());
    QVERIFY(ok.wait(20000));
    QCOMPARE(fail.count(), 0);
    const QByteArray body = ok.at(0).at(0).toByteArray();
    QVERIFY2(body.contains("<STATUS>Scope State Is: Idle"), body.constData());
    QCOMPARE(net.ReceivedBytes(), body);
    QVERIFY(net.PendingReadName().isEmpty());
  }

  void failedReadsEndAsAsyncReadComplete_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("number");
    QTest::newRow("404") << "404" << int(QNetworkReply::ContentNotFoundError);
    QTest::newRow("500") << "500" << int(QNetworkReply::InternalServerError);
    QTest::newRow("refused") << "" << int(QNetworkReply::ConnectionRefusedError);
  }
  void failedReadsEndAsAsyncReadComplete() {
    QFETCH(QString, fault);
    QFETCH(int, number);
    PeerProcess unit;
    QUrl url;
    if (fault.isEmpty()) {
      // A port that was just free and is closed again refuses.
      QTcpServer s;
      QVERIFY(s.listen(QHostAddress::LocalHost, 0));
      url = QUrl(QStringLiteral("http://127.0.0.1:%1/scope.xml").arg(s.serverPort()));
    } else {
      url = StartUnit(unit, {fault});
      QVERIFY(url.isValid());
    }
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(url);
    QVERIFY(fail.wait(20000));
    QCOMPARE(ok.count(), 0);
    const QString text = fail.at(0).at(0).toString();
    QVERIFY2(text.startsWith(QStringLiteral("netDownload: AsyncReadComplete - %1: ").arg(number)), qPrintable(text));
    QVERIFY(net.PendingReadName().isEmpty());
  }

  void aHangingServerTimesOut() {
    PeerProcess unit;
    const QUrl url = StartUnit(unit, {"hang"});
    QVERIFY(url.isValid());
    netDownload net;
    net.setTimeoutMs(300);
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(url);
    QVERIFY(fail.wait(20000));
    QCOMPARE(ok.count(), 0);
    QCOMPARE(fail.count(), 1);
    QVERIFY(fail.at(0).at(0).toString().startsWith(
        QStringLiteral("netDownload: AsyncReadComplete - %1: ").arg(netDownload::TimeoutErrorNumber)));
    QVERIFY(net.PendingReadName().isEmpty());
    // Nothing else arrives for the aborted reply.
    QTest::qWait(50);
    QCOMPARE(fail.count(), 1);
  }

  // A body past the ceiling ends the read as it passes it: the downloader
  // never holds more than the ceiling and one reply buffer.
  void aBodyPastTheCeilingFails_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("endless, no length") << "flood";
    QTest::newRow("announced as 1 GiB") << "flood-length";
  }
  void aBodyPastTheCeilingFails() {
    QFETCH(QString, fault);
    PeerProcess unit;
    const QUrl url = StartUnit(unit, {fault});
    QVERIFY(url.isValid());
    netDownload net;
    QCOMPARE(net.MaxBytes(), clsSbfReader::MaxFileBytes);
    const qint64 cap = 2 * 1024 * 1024;
    net.setMaxBytes(cap);
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(url);
    QVERIFY(fail.wait(20000));
    QCOMPARE(ok.count(), 0);
    const QString text = fail.at(0).at(0).toString();
    QVERIFY2(text.startsWith(QStringLiteral("netDownload: AsyncReadComplete - %1: ").arg(netDownload::TooLargeErrorNumber)),
             qPrintable(text));
    QVERIFY2(text.contains(QString::number(cap)), qPrintable(text));
    QVERIFY2(net.PeakBytesHeld() <= cap + ReplyBufferWithSlack, qPrintable(QString::number(net.PeakBytesHeld())));
    QVERIFY(net.PendingReadName().isEmpty());
    QVERIFY(net.ReceivedBytes().isEmpty());
    // The aborted reply raises nothing more.
    QTest::qWait(100);
    QCOMPARE(ok.count() + fail.count(), 1);
  }

  // The request asks for the body as it is stored (no compression, which
  // Qt would unpack under a limit of its own); the body arrives whole, the
  // receiver shares the downloader's one block, and the next read drops it.
  void asksForTheBodyAsSentAndKeepsOneCopy() {
    QByteArray body(8 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < body.size(); ++i) body[i] = char((i * 7919) >> 3);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QByteArray request;
    connect(&server, &QTcpServer::newConnection, this, [&] {
      QTcpSocket* s = server.nextPendingConnection();
      connect(s, &QTcpSocket::readyRead, s, [&, s] {
        request += s->readAll();
        if (!request.contains("\r\n\r\n")) return;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
        s->write(body);
        s->disconnectFromHost();
      });
    });
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(QUrl(QStringLiteral("http://127.0.0.1:%1/cap001.sbf").arg(server.serverPort())));
    QVERIFY(ok.wait(60000));
    QCOMPARE(fail.count(), 0);
    QVERIFY2(request.toLower().contains("\r\naccept-encoding: identity\r\n"), request.constData());
    const QByteArray got = ok.at(0).at(0).toByteArray();
    QVERIFY(got == body);
    QCOMPARE(got.constData(), net.ReceivedBytes().constData());
    qInfo("peak held for a %lld-byte capture: %lld bytes (body and reply buffer)", qint64(body.size()),
          net.PeakBytesHeld());
    // The body once and the reply's buffer: a second copy would be 8 MiB more.
    QVERIFY2(net.PeakBytesHeld() <= body.size() + ReplyBufferWithSlack, qPrintable(QString::number(net.PeakBytesHeld())));
    net.DownloadStart(QUrl(QStringLiteral("http://127.0.0.1:%1/cap002.sbf").arg(server.serverPort())));
    QVERIFY(net.ReceivedBytes().isEmpty());
    net.DownloadCancel();
  }

  // The time-out counts silence, not the whole transfer: a body that
  // trickles in for longer than the time-out, never pausing that long,
  // arrives whole; one that stops half-way fails after the time-out.
  void theTimeOutCountsSilence_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("arrives");
    QTest::newRow("trickles for 2.4 s, 0.1 s pauses") << "trickle" << true;
    QTest::newRow("stalls half-way") << "stall" << false;
  }
  void theTimeOutCountsSilence() {
    QFETCH(QString, fault);
    QFETCH(bool, arrives);
    PeerProcess unit;
    const QUrl url = StartUnit(unit, {fault});
    QVERIFY(url.isValid());
    netDownload net;
    net.setTimeoutMs(800);
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(url);
    QTRY_VERIFY_WITH_TIMEOUT(ok.count() + fail.count() > 0, 20000);
    if (arrives) {
      QCOMPARE(fail.count(), 0);
      const QByteArray body = ok.at(0).at(0).toByteArray();
      QVERIFY(body.size() >= 64 * 1024);
      QVERIFY(body.startsWith("<html><body><STATUS>Scope State Is: Idle"));
    } else {
      QCOMPARE(ok.count(), 0);
      QVERIFY(fail.at(0).at(0).toString().startsWith(
          QStringLiteral("netDownload: AsyncReadComplete - %1: ").arg(netDownload::TimeoutErrorNumber)));
    }
    QVERIFY(net.PendingReadName().isEmpty());
  }

  // On the test clock, a body the peer sends piece by piece while the
  // clock moves stepMs after each piece: the status page ends at its
  // deadline of three time-outs however it trickles; a capture ends when
  // it falls below its lowest rate, and one that keeps that rate arrives
  // whole, long past a page's deadline.
  void aSlowReadEndsByItsLimits_data() {
    QTest::addColumn<bool>("page");
    QTest::addColumn<int>("pieceBytes");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("failsAtPiece");  // 0: the body arrives
    QTest::addColumn<QString>("reason");
    // The deadline of 30 s falls with the 15th step of 2 s.
    QTest::newRow("a page, a byte each 2 s") << true << 1 << 200 << 2000 << 15 << "The read did not end within 30000 ms";
    QTest::newRow("a page, 3 pieces in 6 s") << true << 100 << 3 << 2000 << 0 << "";
    // The first period of 10 s after the first byte brings 5 bytes.
    QTest::newRow("a capture, a byte each 2 s")
        << false << 1 << 200 << 2000 << 5 << "5 bytes arrived in 10000 ms, below the 8192 bytes a second";
    QTest::newRow("a capture, 16 KiB a second for a minute") << false << 16384 << 60 << 1000 << 0 << "";
    QTest::newRow("a capture, 4 KiB a second")
        << false << 4096 << 60 << 1000 << 10 << "40960 bytes arrived in 10000 ms, below the 8192 bytes a second";
  }
  void aSlowReadEndsByItsLimits() {
    QFETCH(bool, page);
    QFETCH(int, pieceBytes);
    QFETCH(int, pieces);
    QFETCH(int, stepMs);
    QFETCH(int, failsAtPiece);
    QFETCH(QString, reason);
    clsTestClock clock;
    ScriptedPeer peer;
    const QByteArray body(qsizetype(pieceBytes) * pieces, 'x');
    peer.Answer = [&](QTcpSocket* s, int) {
      s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n");
    };
    netDownload net;
    QCOMPARE(net.TimeoutMs(), 10000);
    net.setReadLimits(page ? clsScopeAcquisition::StatusPageLimits : clsScopeAcquisition::CaptureLimits);
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(peer.Url(page ? "scope.xml" : "cap001.sbf"));
    QTRY_VERIFY_WITH_TIMEOUT(peer.socket, 20000);
    int piece = 0;
    while (piece < pieces && ok.isEmpty() && fail.isEmpty()) {
      peer.socket->write(body.mid(qsizetype(piece) * pieceBytes, pieceBytes));
      ++piece;
      const qint64 sent = qint64(piece) * pieceBytes;
      QTRY_VERIFY_WITH_TIMEOUT(net.BytesReceived() == sent || !ok.isEmpty() || !fail.isEmpty(), 20000);
      QVERIFY2(fail.isEmpty(), qPrintable(fail.value(0).value(0).toString()));
      if (ok.isEmpty()) clock.Advance(stepMs);
    }
    if (failsAtPiece == 0) {
      QCOMPARE(fail.count(), 0);
      QCOMPARE(ok.count(), 1);
      QCOMPARE(ok.at(0).at(0).toByteArray(), body);
      return;
    }
    QCOMPARE(ok.count(), 0);
    QCOMPARE(fail.count(), 1);
    QCOMPARE(piece, failsAtPiece);
    const QString text = fail.at(0).at(0).toString();
    QVERIFY2(text.startsWith(QStringLiteral("netDownload: AsyncReadComplete - %1: %2")
                                 .arg(netDownload::TimeoutErrorNumber)
                                 .arg(reason)),
             qPrintable(text));
    QVERIFY(net.PendingReadName().isEmpty());
    QCOMPARE(net.BytesReceived(), 0);
  }

  // Each reply sets a new cookie; none goes back, and none is kept.
  void noCookieIsKeptOrSent() {
    ScriptedPeer peer;
    peer.Answer = [](QTcpSocket* s, int n) {
      s->write("HTTP/1.1 200 OK\r\nSet-Cookie: visit" + QByteArray::number(n) + "=" + QByteArray(64, 'c') +
               "; Path=/\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
      s->disconnectFromHost();
    };
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    for (int i = 1; i <= 20; ++i) {
      net.DownloadStart(peer.Url("scope.xml"));
      QTRY_VERIFY_WITH_TIMEOUT(ok.count() + fail.count() == i, 20000);
    }
    QCOMPARE(fail.count(), 0);
    QCOMPARE(peer.requests.size(), 20);
    for (const QByteArray& r : peer.requests) QVERIFY2(!r.toLower().contains("\r\ncookie:"), r.constData());
  }

  // A redirect, to a body without end, fails the read with its status at
  // once: nothing of the target is read, under a page's limits or a
  // capture's.
  void aRedirectIsNotFollowed_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("path");
    QTest::newRow("the status page") << "redirect" << "scope.xml";
    QTest::newRow("a capture") << "capture-redirect" << "cap001.sbf";
  }
  void aRedirectIsNotFollowed() {
    QFETCH(QString, fault);
    QFETCH(QString, path);
    PeerProcess unit;
    const QUrl page = StartUnit(unit, {fault});
    QVERIFY(page.isValid());
    const bool capture = path != QLatin1String("scope.xml");
    netDownload net;
    net.setReadLimits(capture ? clsScopeAcquisition::CaptureLimits : clsScopeAcquisition::StatusPageLimits);
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(page.resolved(QUrl(path)));
    QVERIFY(fail.wait(20000));
    QCOMPARE(ok.count(), 0);
    const QString text = fail.at(0).at(0).toString();
    QVERIFY2(text.startsWith(QStringLiteral("netDownload: AsyncReadComplete - %1: HTTP 302: ")
                                 .arg(netDownload::RedirectErrorNumber)),
             qPrintable(text));
    QVERIFY2(text.contains("/moved/" + path), qPrintable(text));
    QVERIFY(net.PeakBytesHeld() <= netDownload::ReplyBufferBytes);
    QVERIFY(net.PendingReadName().isEmpty());
    // The page was a redirect, not a capture: the read ends there.
    QTest::qWait(100);
    QCOMPARE(ok.count() + fail.count(), 1);
  }

  // A piece that breaks the limit was held all the same: the peak says so.
  void thePeakCountsThePieceThatBreaksTheLimit() {
    ScriptedPeer peer;
    peer.Answer = [](QTcpSocket* s, int) {
      s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n" + QByteArray(16384, 'x'));
    };
    netDownload net;
    const qint64 cap = 100;
    net.setMaxBytes(cap);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(peer.Url("cap001.sbf"));
    QVERIFY(fail.wait(20000));
    QVERIFY2(fail.at(0).at(0).toString().startsWith(
                 QStringLiteral("netDownload: AsyncReadComplete - %1: ").arg(netDownload::TooLargeErrorNumber)),
             qPrintable(fail.at(0).at(0).toString()));
    QVERIFY2(net.PeakBytesHeld() > cap, qPrintable(QString::number(net.PeakBytesHeld())));
    QVERIFY(net.PeakBytesHeld() <= cap + netDownload::ReplyBufferBytes);
  }

  void emptyUrlDoesNothing() {
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(QString());
    net.DownloadStart(QUrl());
    QVERIFY(net.PendingReadName().isEmpty());
    QCOMPARE(ok.count() + fail.count(), 0);
  }

  void anUnusableUrlFailsAtTheStart() {
    netDownload net;
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(QStringLiteral("ftp://127.0.0.1/x"));
    QCOMPARE(fail.count(), 1);
    QVERIFY(fail.at(0).at(0).toString().startsWith(QStringLiteral("netDownload: DownloadStart - ")));
    QVERIFY(net.PendingReadName().isEmpty());
  }

  void aNewStartCancelsThePendingReadWhichRaisesNothing() {
    PeerProcess hanging, good;
    const QUrl slow = StartUnit(hanging, {"hang"});
    const QUrl fast = StartUnit(good);
    QVERIFY(slow.isValid() && fast.isValid());
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(slow);
    net.DownloadStart(fast);
    QVERIFY(ok.wait(20000));
    QCOMPARE(fail.count(), 0);
    QCOMPARE(ok.count(), 1);
    QVERIFY(ok.at(0).at(0).toByteArray().contains("<STATUS>"));
    // Ending the hanging peer closes the cancelled connection: still nothing.
    hanging.stop();
    QTest::qWait(100);
    QCOMPARE(ok.count() + fail.count(), 1);
  }

  void cancelWithNothingPendingRaisesNothing() {
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadCancel();
    QCOMPARE(ok.count() + fail.count(), 0);
  }

  void cancelEndsAPendingRead() {
    PeerProcess unit;
    const QUrl url = StartUnit(unit);
    netDownload net;
    QSignalSpy ok(&net, &netDownload::DownloadSuccess);
    QSignalSpy fail(&net, &netDownload::DownloadFail);
    net.DownloadStart(url);
    net.DownloadCancel();
    QVERIFY(net.PendingReadName().isEmpty());
    QTest::qWait(200);
    QCOMPARE(ok.count() + fail.count(), 0);
  }
};

QTEST_GUILESS_MAIN(tst_netDownload)
#include "tst_netDownload.moc"
