#pragma once
// The serial channel over one QSerialPort that it creates and owns, and a
// descriptor of its own for the same device: the port sets the line up and
// queues what the device cannot take at once; the channel reads the device
// through its own notifier and writes sends to an idle device directly.
//
// Port is the serial port number (COM1 = 1), turned into a device by
// modSerialDevices; Settings is "baud,parity,databits,stopbits,flow" with
// parity 0 none, 1 odd, 2 even, 3 mark; stop bits 0 one, 1 one and a half,
// 2 two; flow 0 none, 1 XOn/XOff, 2 RTS/CTS. A new channel reads back
// "115200,0,8,0,0" on port 1.
//
// A line error (break, framing, parity, receive overflow, an unknown event)
// closes the port and opens it once more 500 ms later. That reopen is
// cancelled by every close that follows (the user's, or a port or settings
// change), so a port that was closed on purpose never reopens by itself.
//
// Qt reports no break, framing or parity errors; comPort_OnComm takes the
// event codes directly, so those reactions are reachable by whoever can
// learn of such an event (and by tests). A device that vanishes while open
// (a USB adapter pulled) closes the port without a reopen.
#include "io/clsChannelBase.h"

class QSerialPort;
class QSocketNotifier;
class clsXTimer;

class clsMsCommPort : public clsChannelBase {
  Q_OBJECT
 public:
  static constexpr int ReopenDelayMs = 500;
  static constexpr int ReceiveBufferSize = 16384;  // read from the device at a time

  explicit clsMsCommPort(QObject* parent = nullptr);
  ~clsMsCommPort() override;

  qint32 Port() const override { return m_portNumber; }
  void setPort(qint32 lngNewPortNumber) override;
  QString Settings() const override;
  // A text without five fields, or with a field that is not a whole number
  // of its width, is logged and changes nothing.
  void setSettings(const QString& strNewSettings) override;
  bool PortOpen() const override;
  bool ReportsArrivals() const override { return true; }
  // Stops reading the device for as long as the line needs to carry the
  // bytes at the port's settings, unless bytes are waiting already. A line
  // found half way to have carried them all already (a pty, a USB device
  // that ignores the baud rate) is read as bytes come until the port is
  // opened again; after a few holds found at the line's pace it is no
  // longer looked at half way.
  bool HoldArrivals(int bytes, int maxMs) override;
  bool Holding() const { return m_held > 0; }

  // The device the current port number means (after any override).
  QString DevicePath() const;
  // What the port was last given: "9600,E,7,2" and the handshaking code.
  QString LineSettings() const { return m_lineSettings; }
  int Handshaking() const { return m_handshaking; }
  bool ReopenPending() const;
  QSerialPort* MsCommObject() const { return m_port; }

 public slots:
  // One event of the port, by its code: 2 bytes received; 1001 break,
  // 1004 framing, 1006 overrun, 1008 receive overflow, 1009 parity,
  // 1010 transmit full, 1011 device control block; 1, 3-7 line events.
  void comPort_OnComm(int lngEventCode);
  void tmrOpenPortAfterError_Tick();

 protected:
  bool WriteToPort(const QByteArray& bytBytes, const QString& strOperation) override;
  void CloseForOverflow() override;
  void OpenPort() override;
  void ClosePort() override;

 private:
  void SetSettings();
  void HandlerFailed(const QString& strDescription);
  void LineError(int lngEventCode, const char* szText);
  void comPort_ErrorOccurred(int lngError);
  void EndHold();
  void tmrHold_Tick();
  void ReadDevice();
  void CloseDescriptor();
  int BytesWaiting() const;  // in the device, not yet read; -1 unknown
  static QString SystemError(int lngErrno);

  QSerialPort* m_port = nullptr;      // opened for writing only: sets the line up, queues sends
  int m_fd = -1;                      // the channel's own descriptor of the device, while open
  QSocketNotifier* m_reader = nullptr;  // reads m_fd; paused by a hold
  static constexpr int MaxReadRounds = 16;
  clsXTimer* tmrOpenPortAfterError = nullptr;
  qint32 m_portNumber = 1;
  qint32 m_baudRate = 115200;
  qint16 m_parity = 0;
  qint16 m_dataBits = 8;
  qint16 m_stopBits = 0;
  qint16 m_flowControl = 0;
  QString m_lineSettings;
  int m_handshaking = 0;
  bool m_closing = false;
  clsXTimer* tmrHold = nullptr;
  int m_held = 0;           // the bytes a hold waits for; 0 none
  int m_holdMs = 0;
  double m_holdLineMs = 0;  // the time the line takes to carry them
  int64_t m_holdStartNs = 0;
  bool m_holdProbed = false;
  static constexpr int PacedHoldsToTrust = 8;
  static constexpr int BurstBytes = 16;     // a UART's buffer: bytes that may come at once
  static constexpr int MinHoldBytes = 2 * BurstBytes + 8;
  int m_pacedHolds = 0;  // holds found half way to be at the line's pace
  bool m_outpaced = false;  // bytes came faster than the baud rate since the port opened
};
