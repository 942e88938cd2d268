#pragma once
// An in-memory IIOChannel for engine tests. Everything sent is recorded;
// Feed() appends bytes to the receive buffer as if the unit had sent them.
// An optional OnSend hook lets a test play the unit: it sees every write
// and may Feed() an answer at once.
#include <QByteArray>
#include <QList>
#include <functional>
#include <utility>

#include "io/IIOChannel.h"

class FakeChannel : public IIOChannel {
 public:
  explicit FakeChannel(bool open = true) : m_open(open) {}

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_log.Set(std::move(objNewErrorLog)); }
  qint32 Port() const override { return m_port; }
  void setPort(qint32 lngNewPortNumber) override { m_port = lngNewPortNumber; }
  QString Settings() const override { return m_settings; }
  void setSettings(const QString& s) override { m_settings = s; }
  bool PortOpen() const override { return m_open; }
  bool ReportsArrivals() const override { return reportsArrivals; }
  // Records what a reader asked; holds nothing.
  bool HoldArrivals(int bytes, int maxMs) override {
    holds.append({bytes, maxMs});
    return false;
  }
  void setPortOpen(bool boolOpen) override { m_open = boolOpen; }

  bool SendByte(quint8 b) override { return SendBytes(QByteArray(1, char(b))); }
  bool SendBytes(const QByteArray& bytes) override {
    if (!m_open || bytes.isEmpty()) return false;
    writes.append(bytes);
    sent.append(bytes);
    if (OnSend) OnSend(bytes);
    return true;
  }
  bool SendString(const QString& s) override { return SendBytes(s.toLatin1()); }
  bool ReadByte(quint8& b) override {
    ++readCalls;
    if (rx.isEmpty()) return false;
    b = quint8(rx.front());
    rx.remove(0, 1);
    return true;
  }
  bool ReadBytes(QByteArray& bytes) override {
    ++readCalls;
    if (rx.isEmpty()) return false;
    bytes = rx;
    rx.clear();
    ++bulkReads;
    return true;
  }
  bool ReadString(QString& s) override {
    if (rx.isEmpty()) return false;
    s = QString::fromLatin1(rx);
    rx.clear();
    return true;
  }
  void ClearReceiveBuffers() override {
    if (!rx.isEmpty()) {
      m_log.LogError(QStringLiteral("FakeChannel: ClearReceiveBuffers - Byte Count Cleared: ") +
                     QString::number(rx.size()));
      cleared += rx.size();
    }
    rx.clear();
  }

  void Feed(const QByteArray& bytes) {
    rx.append(bytes);
    emit DataAvailable();
  }
  void Feed(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes) b.append(char(v));
    Feed(b);
  }
  // Forgets what was sent so far.
  void ClearSent() {
    sent.clear();
    writes.clear();
  }

  QByteArray rx;
  QByteArray sent;
  QList<QByteArray> writes;
  bool reportsArrivals = false;  // as a serial or TCP channel does
  int cleared = 0;
  int bulkReads = 0;
  int readCalls = 0;  // ReadByte and ReadBytes calls, empty ones included
  QList<std::pair<int, int>> holds;  // HoldArrivals(bytes, maxMs) calls
  std::function<void(const QByteArray&)> OnSend;

 private:
  bool m_open;
  qint32 m_port = 1;
  QString m_settings;
  clsErrorLogRef m_log;
};

inline QByteArray Hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
