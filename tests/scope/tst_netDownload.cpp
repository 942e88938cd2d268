// The URL downloader against real HTTP servers on 127.0.0.1 (the simulated
// unit's scope pages, with its error and hang switches): the body of a
// page, HTTP errors and a refused connection as failed completions, the
// time-out, an empty URL, a start that replaces a pending read (whose late
// end raises nothing), a cancel with nothing pending, the ceiling on the
// body and the time-out that counts silence.
#include "scope/core/clsSbfReader.h"
#include "scope/core/netDownload.h"
#include "tests/support/PeerProcess.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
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
