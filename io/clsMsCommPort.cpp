#include "io/clsMsCommPort.h"

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modSettings.h"
#include "io/modSerialDevices.h"

#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
const QString kSection = QStringLiteral("MsCommPortSettings");
const QString kHandleKey = QStringLiteral("PortHandle");

bool ToInt(const QString& s, qint64 lo, qint64 hi, qint64& out) {
  bool ok = false;
  const qint64 v = s.trimmed().toLongLong(&ok);
  if (!ok || v < lo || v > hi) return false;
  out = v;
  return true;
}
}  // namespace

clsMsCommPort::clsMsCommPort(QObject* parent) : clsChannelBase(QStringLiteral("clsMsCommPort: "), parent) {
  m_port = new QSerialPort(this);
  connect(m_port, &QSerialPort::errorOccurred, this,
          [this](QSerialPort::SerialPortError e) { comPort_ErrorOccurred(int(e)); });
  tmrOpenPortAfterError = new clsXTimer(this);
  tmrOpenPortAfterError->setInterval(ReopenDelayMs);
  connect(tmrOpenPortAfterError, &clsXTimer::Tick, this, &clsMsCommPort::tmrOpenPortAfterError_Tick);
  tmrHold = new clsXTimer(this);
  connect(tmrHold, &clsXTimer::Tick, this, &clsMsCommPort::tmrHold_Tick);
  // The handle an earlier run may have recorded is never acted on: it
  // belonged to another process.
  SetSettings();
}

clsMsCommPort::~clsMsCommPort() {
  tmrOpenPortAfterError->setEnabled(false);
  tmrHold->setEnabled(false);
  m_port->blockSignals(true);
  if (m_port->isOpen()) m_port->close();
  CloseDescriptor();
  modSettings::SaveSetting(kSection, kHandleKey, QStringLiteral("-1"));
}

QString clsMsCommPort::DevicePath() const { return modSerialDevices::DevicePath(m_portNumber); }

bool clsMsCommPort::PortOpen() const { return m_port->isOpen(); }

QString clsMsCommPort::SystemError(int lngErrno) { return QString::fromLocal8Bit(std::strerror(lngErrno)); }

bool clsMsCommPort::ReopenPending() const { return tmrOpenPortAfterError->Enabled(); }

void clsMsCommPort::setPort(qint32 lngNewPortNumber) {
  if (lngNewPortNumber == m_portNumber) return;
  ClosePort();
  if (lngNewPortNumber < 1 || lngNewPortNumber > std::numeric_limits<qint16>::max()) {
    LogLine(QStringLiteral("Port - Invalid Port Number: ") + QString::number(lngNewPortNumber));
    return;
  }
  m_portNumber = lngNewPortNumber;
  emit PortSettingsChanged();
}

QString clsMsCommPort::Settings() const {
  return QStringLiteral("%1,%2,%3,%4,%5").arg(m_baudRate).arg(m_parity).arg(m_dataBits).arg(m_stopBits).arg(m_flowControl);
}

void clsMsCommPort::setSettings(const QString& strNewSettings) {
  const QStringList f = strNewSettings.isEmpty() ? QStringList() : strNewSettings.split(QLatin1Char(','));
  if (f.size() != 5) {
    LogLine(QStringLiteral("Settings - Incorrect UBound On Split - UBound: ") + QString::number(f.size() - 1) +
            QStringLiteral(", Settings String: ") + strNewSettings);
    return;
  }
  constexpr qint64 s16lo = std::numeric_limits<qint16>::min(), s16hi = std::numeric_limits<qint16>::max();
  qint64 v[5];
  bool ok = ToInt(f[0], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), v[0]);
  for (int i = 1; i < 5 && ok; ++i) ok = ToInt(f[i], s16lo, s16hi, v[i]);
  if (!ok) {
    LogLine(QStringLiteral("Settings - Field Is Not A Whole Number - Settings String: ") + strNewSettings);
    return;
  }
  if (v[0] == m_baudRate && v[1] == m_parity && v[2] == m_dataBits && v[3] == m_stopBits && v[4] == m_flowControl)
    return;
  ClosePort();
  m_baudRate = qint32(v[0]);
  m_parity = qint16(v[1]);
  m_dataBits = qint16(v[2]);
  m_stopBits = qint16(v[3]);
  m_flowControl = qint16(v[4]);
  SetSettings();
}

void clsMsCommPort::SetSettings() {
  if (m_parity < 0 || m_parity > 3) m_parity = 0;
  if (m_stopBits < 0 || m_stopBits > 2) m_stopBits = 0;
  static const char* const kParity[] = {"N", "O", "E", "M"};
  static const char* const kStop[] = {"1", "1.5", "2"};
  const QString text = QStringLiteral("%1,%2,%3,%4")
                           .arg(m_baudRate)
                           .arg(QLatin1String(kParity[m_parity]))
                           .arg(m_dataBits)
                           .arg(QLatin1String(kStop[m_stopBits]));
  // The port takes the line settings whole or not at all.
  QString failure;
  if (m_baudRate <= 0)
    failure = QStringLiteral("Invalid baud rate: ") + QString::number(m_baudRate);
  else if (m_dataBits < 5 || m_dataBits > 8)
    failure = QStringLiteral("Invalid data bits: ") + QString::number(m_dataBits);
#ifndef Q_OS_WIN
  else if (m_stopBits == 1)
    failure = QStringLiteral("1.5 stop bits are not supported on this system");
#endif
  if (!failure.isEmpty()) {
    LogLine(QStringLiteral("SetSettings - ") + failure + QStringLiteral(" (") + text + QStringLiteral(")"));
    return;
  }
  static const QSerialPort::Parity kQtParity[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                  QSerialPort::EvenParity, QSerialPort::MarkParity};
  static const QSerialPort::StopBits kQtStop[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                  QSerialPort::TwoStop};
  bool ok = m_port->setBaudRate(m_baudRate) && m_port->setParity(kQtParity[m_parity]) &&
            m_port->setDataBits(QSerialPort::DataBits(m_dataBits)) && m_port->setStopBits(kQtStop[m_stopBits]);
  if (!ok) {
    LogLine(QStringLiteral("SetSettings - ") + m_port->errorString());
    return;
  }
  m_lineSettings = text;
  if (m_flowControl < 0 || m_flowControl > 2) m_flowControl = 0;
  static const QSerialPort::FlowControl kQtFlow[] = {QSerialPort::NoFlowControl, QSerialPort::SoftwareControl,
                                                     QSerialPort::HardwareControl};
  if (!m_port->setFlowControl(kQtFlow[m_flowControl])) {
    LogLine(QStringLiteral("SetSettings - ") + m_port->errorString());
    return;
  }
  m_handshaking = m_flowControl;
  emit PortSettingsChanged();
}

// The channel reads the device and sends to it through a descriptor of its
// own, so that it decides when the device is read (a hold) and a send to an
// idle device is written at once. It opens it before the port, which makes
// the device exclusive once it has it. The port opens the device for
// writing only: it sets the line up, locks the device and keeps what the
// device cannot take at once. Opened for writing only it leaves the
// receiver off, which the channel turns on.
void clsMsCommPort::OpenPort() {
  if (m_port->isOpen()) return;
  const QString path = DevicePath();
  if (path.isEmpty()) {
    LogLine(QStringLiteral("OpenPort - No device is assigned to port number ") + QString::number(m_portNumber));
    return;
  }
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    LogLine(QStringLiteral("OpenPort - ") + path + QStringLiteral(": ") + SystemError(errno));
    return;
  }
  m_port->setPortName(path);
  if (!m_port->open(QIODevice::WriteOnly)) {
    ::close(fd);
    LogLine(QStringLiteral("OpenPort - ") + m_port->errorString());
    return;
  }
  if (!m_port->isOpen()) {
    ::close(fd);
    LogLine(QStringLiteral("Open Port - Port Didn't Open!"));
    return;
  }
  termios line{};
  if (::tcgetattr(fd, &line) != 0 || ((line.c_cflag |= CREAD), ::tcsetattr(fd, TCSANOW, &line)) != 0) {
    const int err = errno;
    m_port->close();
    ::close(fd);
    LogLine(QStringLiteral("OpenPort - the receiver could not be turned on: ") + SystemError(err));
    return;
  }
  m_fd = fd;
  m_reader = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
  connect(m_reader, &QSocketNotifier::activated, this, [this] { comPort_OnComm(2); });
  // What the device queued while no one had it open, and what the last
  // session left unread, belong to no new session.
  m_port->clear(QSerialPort::Input);
  ClearReceiveBuffers();
  m_outpaced = false;  // another device, or the same one set up afresh
  m_pacedHolds = 0;
  modSettings::SaveSetting(kSection, kHandleKey, QString::number(qint64(m_port->handle())));
  emit PortOpened();
}

void clsMsCommPort::CloseDescriptor() {
  if (m_reader) {
    m_reader->setEnabled(false);
    delete m_reader;
    m_reader = nullptr;
  }
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

void clsMsCommPort::ClosePort() {
  // Any close ends a pending reopen: only a line error's own close may be
  // followed by one (LineError enables the timer after this).
  tmrOpenPortAfterError->setEnabled(false);
  // A hold ends here, its notifier back on: the closing event's handlers
  // (the VEXA station's disconnect) still wait for answers on this port.
  EndHold();
  if (m_port->isOpen() && !m_closing) {
    m_closing = true;
    emit PortClosing();
    m_port->close();
    CloseDescriptor();
    m_closing = false;
    emit PortClosed();
  }
  modSettings::SaveSetting(kSection, kHandleKey, QStringLiteral("-1"));
}

void clsMsCommPort::CloseForOverflow() { ClosePort(); }

bool clsMsCommPort::WriteToPort(const QByteArray& bytBytes, const QString& strOperation) {
  // With nothing queued in the port the bytes go to the device directly,
  // on the channel's own descriptor: the port's own write arms a write
  // notifier for every send, and arming and disarming it wake the event
  // loop twice more. What the full device does not take is queued in the
  // port, and so is all that follows until the queue is empty, for the port
  // to write when the device has room (a write the full device refused
  // would count as a failure); a failing device is left to the port, which
  // reports it.
  if (m_fd < 0 || bytBytes.size() > SendQueueLimit()) return WriteToDevice(m_port, bytBytes, strOperation);
  if (m_port->bytesToWrite() > 0) return WriteToDevice(m_port, bytBytes, strOperation, false);
  qsizetype done = 0;
  while (done < bytBytes.size()) {
    const ssize_t n = ::write(m_fd, bytBytes.constData() + done, size_t(bytBytes.size() - done));
    if (n > 0)
      done += n;
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  return done == bytBytes.size() || WriteToDevice(m_port, bytBytes.mid(done), strOperation, false);
}

void clsMsCommPort::LineError(int lngEventCode, const char* szText) {
  LogLine(QStringLiteral("comPort_OnComm Error - ") + QString::number(lngEventCode) + QStringLiteral(", ") +
          QLatin1String(szText));
  ClosePort();
  tmrOpenPortAfterError->setEnabled(true);
}

void clsMsCommPort::HandlerFailed(const QString& strDescription) {
  LogLine(QStringLiteral("comPort_OnComm - ") + strDescription);
  ClosePort();
}

void clsMsCommPort::comPort_OnComm(int lngEventCode) {
  switch (lngEventCode) {
    case 2: ReadDevice(); return;
    case 1001: LineError(lngEventCode, "Break signal received"); return;
    case 1004: LineError(lngEventCode, "Framing error"); return;
    case 1006:
      LogLine(QStringLiteral("comPort_OnComm Error - 1006, Port overrun"));
      return;
    case 1008: LineError(lngEventCode, "Receive buffer overflow"); return;
    case 1009: LineError(lngEventCode, "Parity error"); return;
    case 1010:
      LogLine(QStringLiteral("comPort_OnComm Error - 1010, Transmit buffer full"));
      return;
    case 1011:
      LineError(lngEventCode, "Unexpected error retrieving Device Control Block (DCB) for the port");
      return;
    case 1: case 3: case 4: case 5: case 6: case 7:
      LogLine(QStringLiteral("comPort_OnComm Event - ") + QString::number(lngEventCode));
      return;
    default: LineError(lngEventCode, "Unknown OnComm Event"); return;
  }
}

void clsMsCommPort::comPort_ErrorOccurred(int lngError) {
  // Open and write failures are reported by the calls themselves.
  switch (QSerialPort::SerialPortError(lngError)) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::UnknownError:
      if (m_port->isOpen() && !m_closing) HandlerFailed(m_port->errorString());
      return;
    default:
      return;
  }
}

// Reads what the device holds, in one piece for the buffer. A device that
// was hung up (a USB adapter pulled, the other end of a pty closed) reads
// as empty or fails, and no longer answers for its byte count: the port
// closes without a reopen.
void clsMsCommPort::ReadDevice() {
  if (m_fd < 0) return;
  QByteArray bytes;
  int failure = 0;
  for (int round = 0; round < MaxReadRounds; ++round) {
    const qsizetype at = bytes.size();
    bytes.resize(at + ReceiveBufferSize);
    const ssize_t n = ::read(m_fd, bytes.data() + at, size_t(ReceiveBufferSize));
    bytes.resize(at + std::max<qsizetype>(0, qsizetype(n)));
    if (n == ReceiveBufferSize) continue;  // there may be more
    if (n < 0 && errno == EINTR) {
      --round;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) failure = errno;
    break;
  }
  if (bytes.isEmpty()) {
    int waiting = 0;
    if (failure == 0 && ::ioctl(m_fd, FIONREAD, &waiting) == 0) return;  // nothing came after all
    if (failure == 0) failure = errno;
    if (!m_closing) HandlerFailed(QStringLiteral("the device can not be read: ") + SystemError(failure));
    return;
  }
  if (AppendReceived(bytes)) emit DataAvailable();
}

int clsMsCommPort::BytesWaiting() const {
  int n = 0;
  return m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &n) == 0 ? n : -1;
}

bool clsMsCommPort::HoldArrivals(int bytes, int maxMs) {
  EndHold();
  // Fewer bytes than that are not worth a hold, and could not be judged half way.
  if (bytes < MinHoldBytes || maxMs <= 0 || m_outpaced || !m_port->isOpen() || m_baudRate <= 0) return false;
  // A start bit, the data bits, a parity bit and the stop bits a byte.
  const double bitsPerByte = 1.0 + m_dataBits + (m_parity != 0 ? 1.0 : 0.0) +
                             (m_stopBits == 2 ? 2.0 : m_stopBits == 1 ? 1.5 : 1.0);
  const double lineMs = double(bytes) * bitsPerByte * 1000.0 / double(m_baudRate);
  // Rounded down: the hold never outlasts the time the bytes need. Under
  // 2 ms there is no room to look half way.
  const int ms = int(std::min<double>(double(maxMs), lineMs));
  if (ms < 2) return false;
  if (!m_reader || !m_reader->isEnabled() || BytesWaiting() != 0) return false;
  m_reader->setEnabled(false);
  m_held = bytes;
  m_holdMs = ms;
  m_holdLineMs = lineMs;
  m_holdStartNs = modClock::Clock().MonotonicNs();
  // Once a few holds found the line at its pace, it is not looked at half way any more.
  m_holdProbed = m_pacedHolds >= PacedHoldsToTrust;
  tmrHold->setInterval(m_holdProbed ? ms : ms / 2);
  tmrHold->setEnabled(true);
  return true;
}

void clsMsCommPort::tmrHold_Tick() {
  if (m_held <= 0) return;
  if (!m_holdProbed) {
    // Half way: all the bytes in, more than the line can have carried since
    // the hold began (give or take a UART's buffer), means the device does
    // not run at the baud rate (a pty, a USB device), and holding would
    // only delay them. A look that comes late cannot find that; it counts
    // as a hold at the line's pace.
    m_holdProbed = true;
    const double elapsedMs = double(modClock::Clock().MonotonicNs() - m_holdStartNs) / 1e6;
    const double carried = elapsedMs / m_holdLineMs * double(m_held) + double(BurstBytes);
    const int waiting = BytesWaiting();
    if (waiting >= m_held && double(waiting) > carried) {
      m_outpaced = true;
      EndHold();
      return;
    }
    if (double(waiting) <= carried) ++m_pacedHolds;
    tmrHold->setEnabled(false);
    tmrHold->setInterval(std::max(1, m_holdMs - m_holdMs / 2));
    tmrHold->setEnabled(true);
    return;
  }
  EndHold();
}

void clsMsCommPort::EndHold() {
  if (m_held <= 0) return;
  tmrHold->setEnabled(false);
  m_held = 0;
  if (m_reader) m_reader->setEnabled(true);
  // What came is read and reported now rather than on the next pass of the
  // loop (a hold usually ends with bytes waiting: no count is asked first).
  ReadDevice();
}

void clsMsCommPort::tmrOpenPortAfterError_Tick() {
  tmrOpenPortAfterError->setEnabled(false);
  OpenPort();
}
