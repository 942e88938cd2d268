#pragma once
// Shared by the recipe runner and builder tests: a channel that records
// each write with the test clock's time, and can refuse or throw.
#include "common/modClock.h"
#include "io/IIOChannel.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <stdexcept>

class clsRecipeTestChannel : public IIOChannel {
 public:
  bool open = true;
  bool refuse = false;  // open, but every write fails
  bool fail = false;    // every write throws
  QByteArray sent;
  QList<QByteArray> writes;
  QList<int64_t> writeNs;  // monotonic time of each write

  void setErrorLogObj(ErrorLogPtr) override {}
  qint32 Port() const override { return 1; }
  void setPort(qint32) override {}
  QString Settings() const override { return {}; }
  void setSettings(const QString&) override {}
  bool PortOpen() const override { return open; }
  void setPortOpen(bool b) override { open = b; }
  bool SendByte(quint8 b) override { return Write(QByteArray(1, char(b))); }
  bool SendBytes(const QByteArray& b) override { return Write(b); }
  bool SendString(const QString& s) override { return Write(s.toLatin1()); }
  bool ReadByte(quint8&) override { return false; }
  bool ReadBytes(QByteArray&) override { return false; }
  bool ReadString(QString&) override { return false; }
  void ClearReceiveBuffers() override {}

 private:
  bool Write(const QByteArray& b) {
    if (fail) throw std::runtime_error("the channel broke");
    if (!open || refuse) return false;
    sent += b;
    writes << b;
    writeNs << modClock::Clock().MonotonicNs();
    return true;
  }
};
