#pragma once
// The byte-stream channel interface. A channel only buffers: whatever
// arrives is appended to its receive buffer and stays there until a user
// reads or clears it; no read waits. Bytes and text convert as Latin-1
// (one byte = one character, all 256 values survive).
//
// Every channel has one owner that handles its signals; every other user
// holds it only as an IIOChannel lent by that owner and must accept being
// handed another channel whenever a port's type changes.
#include <QByteArray>
#include <QObject>
#include <QString>

#include "common/clsErrorLog.h"

class IIOChannel : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IIOChannel() override = default;

  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual qint32 Port() const = 0;
  // A new value closes an open channel and raises PortSettingsChanged; the
  // channel stays closed. The same value does nothing.
  virtual void setPort(qint32 lngNewPortNumber) = 0;
  virtual QString Settings() const = 0;
  virtual void setSettings(const QString& strNewSettings) = 0;
  virtual bool PortOpen() const = 0;
  // True opens (TCP and telnet return once their connect wait has ended),
  // False closes; the outcome shows in the signals and PortOpen().
  virtual void setPortOpen(bool boolOpen) = 0;

  // Sends return false, sending nothing, when the port is not open.
  virtual bool SendByte(quint8 bytByte) = 0;
  virtual bool SendBytes(const QByteArray& bytBytes) = 0;
  virtual bool SendString(const QString& strString) = 0;
  // Reads return false and leave the argument untouched when nothing is
  // buffered.
  virtual bool ReadByte(quint8& bytByte) = 0;
  virtual bool ReadBytes(QByteArray& bytBytes) = 0;
  virtual bool ReadString(QString& strString) = 0;
  virtual void ClearReceiveBuffers() = 0;
  // Why the last open did not leave the channel open, in the system's words
  // ("Connection refused"); empty when it opened, or when the channel keeps
  // no reason.
  virtual QString OpenFailure() const { return {}; }
  // True when DataAvailable comes for every arrival, so a reader may step
  // on it instead of polling.
  virtual bool ReportsArrivals() const { return false; }
  // A reader that can do nothing with fewer than `bytes` more bytes may say
  // so. A channel on a line that runs at its baud rate may then leave them
  // unread until the line can have carried them (never later, and within
  // maxMs) instead of reporting every piece the line delivers; whatever
  // came by then is reported as usual. 1 or less ends a hold at once. True
  // when the channel holds.
  virtual bool HoldArrivals(int bytes, int maxMs) {
    Q_UNUSED(bytes);
    Q_UNUSED(maxMs);
    return false;
  }

 signals:
  void PortOpened();
  void PortClosing();
  void PortClosed();
  void PortSettingsChanged();
  // Serial and TCP client channels only: new bytes were appended.
  void DataAvailable();
};
