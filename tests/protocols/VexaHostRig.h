#pragma once
// Test fixture for the command host: a test clock, a fake channel, the host
// and a record of every Finished signal. ScriptUnit() makes the channel
// answer each request frame like a well-behaved unit.
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

#include "common/clsErrorLog.h"
#include "common/modClock.h"
#include "protocols/clsVexaHost.h"
#include "protocols/modVexa.h"
#include "tests/protocols/FakeChannel.h"

struct HostEvent {
  int kind;  // 1 get-single, 2 get-list, 3 put-single, 4 put-list
  bool ok;
  qint16 index;
  qint16 width;
  QByteArray data;
};

inline QByteArray ReplyFrame(const QByteArray& data) {
  return QByteArray(1, char(modVexa::SOT)) + modVexa::StuffWithChecksum(data) + QByteArray(1, char(modVexa::EOT));
}

struct HostRig {
  clsTestClock clock;
  FakeChannel ch;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  std::unique_ptr<clsVexaHost> host = std::make_unique<clsVexaHost>();
  QList<HostEvent> events;
  std::function<void(const HostEvent&)> onEvent;

  HostRig() {
    host->setIOChannelObj(&ch);
    host->setErrorLogObj(log);
    auto rec = [this](HostEvent e) {
      events.append(e);
      if (onEvent) onEvent(e);
    };
    QObject::connect(host.get(), &clsVexaHost::GetSingleFinished,
                     [rec](bool ok, qint16 i, qint16 w, const QByteArray& d) { rec({1, ok, i, w, d}); });
    QObject::connect(host.get(), &clsVexaHost::GetListFinished,
                     [rec](bool ok, qint16 i, qint16 w, const QByteArray& d) { rec({2, ok, i, w, d}); });
    QObject::connect(host.get(), &clsVexaHost::PutSingleFinished, [rec](bool ok, qint16 i) { rec({3, ok, i, 0, {}}); });
    QObject::connect(host.get(), &clsVexaHost::PutListFinished, [rec](bool ok, qint16 i) { rec({4, ok, i, 0, {}}); });
  }

  // The channel reports its arrivals, as a real serial or TCP channel does:
  // the host steps on them and waits for its time-outs without polling.
  void ReportArrivals() {
    ch.reportsArrivals = true;
    host->setIOChannelObj(&ch);
  }
  bool Logged(const QString& text) const { return log->GetErrorLog().contains(text); }
  int LogCount(const QString& text) const { return log->GetErrorLog().count(text); }
  int FramesSent() const {
    int n = 0;
    for (const QByteArray& w : ch.writes)
      if (w.size() > 1 && quint8(w[0]) == modVexa::SOT) ++n;
    return n;
  }
  int ByteSent(quint8 b) const {
    int n = 0;
    for (const QByteArray& w : ch.writes)
      if (w.size() == 1 && quint8(w[0]) == b) ++n;
    return n;
  }

  // A unit that answers every request: a get with `width(index)` bytes made
  // from the index, a put with ACK, a NACK with NACK.
  std::function<int(int code, int index)> width = [](int, int) { return 2; };
  QList<QByteArray> requests;
  static QByteArray ValueFor(int code, int index, int w) {
    QByteArray d;
    for (int k = 0; k < w; ++k) d.append(char((index * 7 + k * 31 + code) & 0xFF));
    return d;
  }
  void ScriptUnit() {
    ch.OnSend = [this](const QByteArray& bytes) {
      if (bytes.size() == 1 && quint8(bytes[0]) == modVexa::NACK) {
        ch.rx.append(char(modVexa::NACK));
        return;
      }
      QByteArray p;
      if (!modVexa::DecodeFrame(bytes, p) || p.isEmpty()) return;
      requests.append(p);
      const int code = quint8(p[0]);
      const int index = (code == modVexa::CodeGetSingle || code == modVexa::CodePutSingle)
                            ? modVexa::Bytes16ToLong(p.mid(1, 2), true)
                            : quint8(p[1]);
      if (code == modVexa::CodeGetSingle || code == modVexa::CodeGetList)
        ch.rx.append(ReplyFrame(ValueFor(code, index, width(code, index))));
      else
        ch.rx.append(char(modVexa::ACK));
    };
  }
};
