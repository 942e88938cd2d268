/*
 * Holds the settings and channels of two ports, 0 the terminal and 1 the VEXA port, and decides
 * which channel each one uses. Load creates a serial and a TCP channel for both ports, and Relay
 * turns their signals into terminal and VEXA signals. Changes go into m_edited; ApplySettings
 * checks both ports, then CommitSettings carries the changes into m_applied, the channels and the
 * saved settings. Port 1 may share port 0's channel, and port 0's signals then go out under both
 * names. Nothing can be applied or opened before Load or after Unload.
 */
#include "io/frmDualPortSettings.h"

#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "common/modProgram.h"
#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
enum Relayed { Opened, Closing, Closed, SettingsChanged, DataArrived };

const QString kLogPrefix = QStringLiteral("frmDualPortSettings: ");
}  // namespace

const QList<int>& frmDualPortSettings::BaudRates() {
  static const QList<int> rates{300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 76800, 115200, 230400};
  return rates;
}

clsSettingsTable frmDualPortSettings::PortSettings(int p, const QString& section) {
  // The port index ends the key, so PortType for port 1 is PortType1. LoadPort and SavePort look
  // the rows up through Key, which must build the same text.
  const auto key = [p](const char* name) { return QString::fromLatin1(name) + QString::number(p); };
  using R = SettingsRow;
  return clsSettingsTable(section, {
                                       R::Whole(key("PortType"), 0, 0, p == 0 ? 1 : 2),
                                       R::Whole(key("CommPortNumber"), 1, FirstSerialPortNumber, LastSerialPortNumber),
                                       R::Whole(key("CommBaudRate"), 115200, 1, INT_MAX),
                                       R::Whole(key("CommParity"), 0, 0, 3),
                                       R::Whole(key("CommDataBits"), 8, 5, 8),
                                       R::Whole(key("CommStopBits"), 0, 0, 2),
                                       R::Whole(key("CommFlowControl"), 0, 0, 2),
                                       R::Whole(key("TcpPortNumber"), 11235, 1, 65535),
                                       R::Text(key("TcpRemoteHostIp"), QString()),
                                   });
}

frmDualPortSettings::frmDualPortSettings(QObject* parent) : QObject(parent) {}

frmDualPortSettings::~frmDualPortSettings() { Unload(); }

void frmDualPortSettings::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(std::move(objNewErrorLog));
  // Before Load there are no channels to tell; Load hands them the log kept in m_log.
  if (!m_loaded) return;
  for (int p = 0; p < 2; ++p) {
    m_serial[p]->setErrorLogObj(m_log.Shared());
    m_tcp[p]->setErrorLogObj(m_log.Shared());
  }
}

void frmDualPortSettings::ConnectChannel(IIOChannel* ch, int port, bool serial) {
  connect(ch, &IIOChannel::PortOpened, this, [this, port] { Relay(port, Opened); });
  connect(ch, &IIOChannel::PortClosing, this, [this, port] { Relay(port, Closing); });
  connect(ch, &IIOChannel::PortClosed, this, [this, port] { Relay(port, Closed); });
  connect(ch, &IIOChannel::PortSettingsChanged, this, [this, port] { Relay(port, SettingsChanged); });
  // Only port 1's own channels raise the data signals. Data on port 0's channels is not announced
  // here, even while port 1 shares them.
  if (port == 1) {
    connect(ch, &IIOChannel::DataAvailable, this, [this, serial] {
      if (serial)
        emit VexaCommPortDataAvailable();
      else
        emit VexaTcpClientDataAvailable();
    });
  }
}

void frmDualPortSettings::Relay(int port, int what) {
  // The status is brought up to date before the signals below, so their handlers read the new text
  // and not the old.
  if (what == Opened || what == Closed) UpdatePortStatus();
  // When port 1 shares port 0's channel, one event on that channel is an event of both ports and
  // is sent out twice, the terminal signal first.
  const bool twin = port == 0 && m_loaded && VexaIOIsTerminalIO();
  switch (what) {
    case Opened:
      if (port == 0) emit TerminalPortOpened();
      if (port == 1 || twin) emit VexaPortOpened();
      break;
    case Closing:
      if (port == 0) emit TerminalPortClosing();
      if (port == 1 || twin) emit VexaPortClosing();
      break;
    case Closed:
      if (port == 0) emit TerminalPortClosed();
      if (port == 1 || twin) emit VexaPortClosed();
      break;
    case SettingsChanged:
      if (port == 0) emit TerminalPortSettingsChanged();
      if (port == 1 || twin) emit VexaPortSettingsChanged();
      break;
    default:
      break;
  }
}

void frmDualPortSettings::Load() {
  // m_serial[0] is set long before m_loaded, so a handler of EditedChanged that calls Load again
  // during loading is turned away here.
  if (m_loaded || m_serial[0]) return;
  m_section = SettingsSection();
  ShowPortTab(0);
  for (int p = 0; p < 2; ++p) {
    m_serial[p] = new clsMsCommPort(this);
    m_tcp[p] = new clsTcpClientPort(this);
    ConnectChannel(m_serial[p], p, true);
    ConnectChannel(m_tcp[p], p, false);
    m_serial[p]->setErrorLogObj(m_log.Shared());
    m_tcp[p]->setErrorLogObj(m_log.Shared());
  }
  // The list comes before the ports: LoadIpList puts its first entry in both edited hosts, and
  // LoadPort then replaces them with the saved ones. The other order would lose the saved hosts.
  LoadIpList();
  LoadPort(0);
  LoadPort(1);
  // Set only now, so that AddIpToList did not write the list file while the ports were being
  // loaded, and ApplySettings refused any change meanwhile.
  m_loaded = true;
  m_applyEnabled = false;
  UpdatePortStatus();
  emit EditedChanged();
  // No channel has been opened yet; these signals give the owner the starting state of both ports.
  emit TerminalPortClosed();
  emit TerminalPortTypeChanged();
  emit TerminalPortSettingsChanged();
  emit VexaPortClosed();
  emit VexaPortTypeChanged();
  emit VexaPortSettingsChanged();
}

void frmDualPortSettings::LoadPort(int p) {
  EditedRecord& e = m_edited[p];
  const clsSettingsTable::Values v = PortSettings(p, m_section).Read();
  const auto whole = [&](const char* name) { return v.value(Key(name, p)).Int(); };
  e.PortType = whole("PortType");
  e.SerialPortNumber = whole("CommPortNumber");
  e.BaudRate = whole("CommBaudRate");
  // A saved rate that is a number but not in the list, such as 14400, falls back to 115200.
  if (!BaudRates().contains(e.BaudRate)) e.BaudRate = 115200;
  e.Parity = whole("CommParity");
  e.DataBits = whole("CommDataBits");
  e.StopBits = whole("CommStopBits");
  e.FlowControl = whole("CommFlowControl");
  e.TcpPortText = QString::number(whole("TcpPortNumber"));
  e.RemoteHost = v.value(Key("TcpRemoteHostIp", p)).text;
  AddIpToList(p, e.RemoteHost);
  PortRecord& a = m_applied[p];
  // Edited and applied records share the PortValues part; the TCP port differs, being text as
  // typed in the one and a number in the other.
  static_cast<PortValues&>(a) = e;
  a.TcpPortNumber = e.TcpPortText.toInt();
  m_serial[p]->setPort(a.SerialPortNumber);
  m_serial[p]->setSettings(SerialSettingsText(a));
  m_tcp[p]->setPort(a.TcpPortNumber);
  m_tcp[p]->setSettings(a.RemoteHost);
}

void frmDualPortSettings::Unload() {
  // Also covers a second call and an object that was never loaded, so the destructor can call this
  // in any case.
  if (!m_serial[0]) return;
  SaveIpList();
  m_loaded = false;
  for (int p = 0; p < 2; ++p) {
    // Disconnected before the delete, so a channel that signals while it is destroyed does not
    // reach Relay, which would look at channels already gone.
    m_serial[p]->disconnect(this);
    m_tcp[p]->disconnect(this);
    delete m_serial[p];
    delete m_tcp[p];
    m_serial[p] = nullptr;
    m_tcp[p] = nullptr;
  }
}

QString frmDualPortSettings::SerialSettingsText(const PortRecord& r) const {
  return QStringLiteral("%1,%2,%3,%4,%5").arg(r.BaudRate).arg(r.Parity).arg(r.DataBits).arg(r.StopBits).arg(r.FlowControl);
}

IIOChannel* frmDualPortSettings::TerminalIOChannelObj() const {
  if (!m_serial[0]) return nullptr;
  return m_applied[0].PortType != SerialPortType ? static_cast<IIOChannel*>(m_tcp[0]) : m_serial[0];
}

IIOChannel* frmDualPortSettings::VexaIOChannelObj() const {
  if (!m_serial[1]) return nullptr;
  switch (m_applied[1].PortType) {
    case SerialPortType: return m_serial[1];
    case TcpIpClientType: return m_tcp[1];
    // The remaining type means that port 1 has no channel of its own in use and takes whichever
    // one the terminal uses.
    default: return TerminalIOChannelObj();
  }
}

// r must have gone through Resolve. A port 1 set to share the terminal is not of serial type, so
// its raw index would pick port 1's TCP channel here.
IIOChannel* frmDualPortSettings::ChannelInUse(int r) const {
  if (!m_serial[r]) return nullptr;
  return m_applied[r].PortType != SerialPortType ? static_cast<IIOChannel*>(m_tcp[r]) : m_serial[r];
}

bool frmDualPortSettings::PortOpen(int piPortIndex) const {
  IIOChannel* ch = ChannelInUse(Resolve(piPortIndex));
  return ch && ch->PortOpen();
}

int frmDualPortSettings::PortType(int piPortIndex) const { return m_applied[Resolve(piPortIndex)].PortType; }
int frmDualPortSettings::SerialPortNumber(int piPortIndex) const {
  return m_applied[Resolve(piPortIndex)].SerialPortNumber;
}
int frmDualPortSettings::BaudRate(int piPortIndex) const { return m_applied[Resolve(piPortIndex)].BaudRate; }
int frmDualPortSettings::FlowControl(int piPortIndex) const { return m_applied[Resolve(piPortIndex)].FlowControl; }

void frmDualPortSettings::setPortType(int piPortIndex, int ptPortType) {
  const int p = Clamp(piPortIndex);
  // An index that Clamp would change is refused rather than redirected. Type 2 is accepted for
  // port 1 only, the same limits as in PortSettings.
  if (piPortIndex != p || ptPortType < 0 || ptPortType > (p == 0 ? 1 : 2)) return;
  const EditedRecord before = m_edited[p];
  SelectPortType(p, ptPortType);
  // The apply checks both ports, so bad TCP text on the other port can refuse this change too; the
  // edited record then goes back to what it was.
  if (!ApplySettings(false)) {
    m_edited[p] = before;
    emit EditedChanged();
  }
}

void frmDualPortSettings::TcpIpHost(int piPortIndex, const QString& strHost, qint32 lngPortNumber) {
  // For a port 1 that shares the terminal this is port 0, whose host and port are then the ones
  // that change.
  const int r = Resolve(piPortIndex);
  if (m_applied[r].PortType != TcpIpClientType) return;
  const EditedRecord before = m_edited[r];
  m_edited[r].RemoteHost = strHost;
  m_edited[r].TcpPortText = QString::number(lngPortNumber);
  // Applied quietly: a refused value, such as port 70000, shows no message box and the earlier
  // edits come back.
  if (!ApplySettings(true)) {
    m_edited[r] = before;
    emit EditedChanged();
  }
}

void frmDualPortSettings::setSerialPortNumber(int piPortIndex, int lngPortNumber) {
  const int r = Resolve(piPortIndex);
  if (m_applied[r].PortType != SerialPortType) return;
  if (lngPortNumber < FirstSerialPortNumber || lngPortNumber > LastSerialPortNumber) return;
  m_edited[r].SerialPortNumber = lngPortNumber;
  // This commits every pending edit of both ports, not the new number alone.
  ApplySettings(false);
}

void frmDualPortSettings::setBaudRate(int piPortIndex, int lngBaudRate) {
  const int r = Resolve(piPortIndex);
  if (m_applied[r].PortType != SerialPortType || !BaudRates().contains(lngBaudRate)) return;
  m_edited[r].BaudRate = lngBaudRate;
  ApplySettings(false);
}

void frmDualPortSettings::setFlowControl(int piPortIndex, int cfcFlowControl) {
  const int r = Resolve(piPortIndex);
  if (m_applied[r].PortType != SerialPortType) return;
  // Unlike a bad port number or baud rate, a value outside 0 to 2 is not refused but taken as no
  // flow control.
  m_edited[r].FlowControl = (cfcFlowControl >= 0 && cfcFlowControl <= 2) ? cfcFlowControl : FlowControlNone;
  ApplySettings(false);
}

void frmDualPortSettings::setEdited(int piPortIndex, const EditedRecord& rec) {
  // Only the edited record changes; the channels and the saved settings keep their values until
  // ApplySettings.
  m_edited[Clamp(piPortIndex)] = rec;
  m_applyEnabled = true;
}

void frmDualPortSettings::SelectPortType(int piPortIndex, int ptPortType) {
  const int p = Clamp(piPortIndex);
  m_edited[p].PortType = ptPortType;
  m_applyEnabled = true;
  emit EditedChanged();
}

void frmDualPortSettings::ShowPortTab(int intTab) {
  m_tab = Clamp(intTab);
  emit TabChanged(m_tab);
}

void frmDualPortSettings::RestoreEdited() {
  for (int p = 0; p < 2; ++p) {
    // Copies the shared part only, so the TCP port has to be turned back into text separately.
    static_cast<PortValues&>(m_edited[p]) = m_applied[p];
    m_edited[p].TcpPortText = QString::number(m_applied[p].TcpPortNumber);
  }
  emit EditedChanged();
}

bool frmDualPortSettings::CheckTcpPort(int p, bool boolQuiet) {
  const QString text = m_edited[p].TcpPortText.trimmed();
  // A number: optionally signed, with an optional fraction and exponent.
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  // Five digits at most, so toInt cannot overflow. For example, abc is not numeric; 80.5, 1e3, -5
  // and 70000 are numeric but out of range; +80 passes.
  static const QRegularExpression whole(QStringLiteral("^\\+?\\d{1,5}$"));
  QString title, message;
  if (!number.match(text).hasMatch()) {
    title = QStringLiteral("TCP Port Number Is Not Numeric");
    message = QStringLiteral(
        "The TCP port number is not a numeric value.  The TCP port number must be a number to open the port.  "
        "Please enter a new port number.");
  } else if (!whole.match(text).hasMatch() || text.toInt() < 1 || text.toInt() > 65535) {
    // Port numbers are whole numbers from 1 to 65535: anything else would be
    // saved and then connect somewhere the user did not ask for.
    title = QStringLiteral("TCP Port Number Is Out Of Range");
    message = QStringLiteral(
        "The TCP port number must be a whole number from 1 to 65535.  Please enter a new port number.");
  } else {
    return true;
  }
  // A quiet check reports only through its result; otherwise the focus request follows once the
  // message box has been closed.
  if (!boolQuiet) {
    modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning, modProgram::BoxTitle(title), message);
    emit FocusTcpPortBox(p);
  }
  return false;
}

bool frmDualPortSettings::ApplySettings(bool boolQuiet) {
  if (!m_loaded) return false;
  // Both ports are checked before anything is recorded or committed, so a
  // refusal leaves neither port half-applied.
  for (int p = 0; p < 2; ++p)
    if (TcpControlsEnabled(p) && !CheckTcpPort(p, boolQuiet)) return false;
  for (int p = 0; p < 2; ++p)
    if (TcpControlsEnabled(p)) AddIpToList(p, m_edited[p].RemoteHost);
  CommitSettings();
  return true;
}

void frmDualPortSettings::CommitSettings() {
  // setPortOpen compares this count across its connect wait, so a commit made during the wait
  // keeps it from reporting a failed connection.
  ++m_closeRequests;
  // A handler may delete this object while a port is committed. self then reads null, and neither
  // the next port nor the members below are touched.
  QPointer<frmDualPortSettings> self(this);
  for (int p = 0; p < 2 && self; ++p) CommitPort(p);
  if (!self) return;
  m_applyEnabled = false;
  emit EditedChanged();
}

void frmDualPortSettings::CommitPort(int p) {
  PortRecord& a = m_applied[p];
  EditedRecord& e = m_edited[p];
  bool typeChanged = false;
  if (e.PortType != a.PortType) {
    // Both channels close while the old type is still in force, so the status and the relayed
    // signals of the close belong to the channel that was in use.
    m_serial[p]->setPortOpen(false);
    m_tcp[p]->setPortOpen(false);
    // Port 1 is moving onto or off the terminal's channel, so that channel is closed as well and
    // the terminal loses its connection.
    if (a.PortType == UseTerminalPortType || e.PortType == UseTerminalPortType) {
      m_serial[0]->setPortOpen(false);
      m_tcp[0]->setPortOpen(false);
    }
    a.PortType = e.PortType;
    typeChanged = true;
    if (p == 0) {
      emit TerminalPortTypeChanged();
      // While port 1 shares the terminal, a new terminal type is a new type for port 1 too.
      if (VexaIOIsTerminalIO()) emit VexaPortTypeChanged();
    } else {
      emit VexaPortTypeChanged();
    }
  }
  // Serial values are taken over only while the port is serial. Edits made under another type wait
  // in m_edited, and typeChanged brings them in when the port becomes serial.
  if (a.PortType == SerialPortType &&
      (typeChanged || e.SerialPortNumber != a.SerialPortNumber || e.BaudRate != a.BaudRate || e.Parity != a.Parity ||
       e.DataBits != a.DataBits || e.StopBits != a.StopBits || e.FlowControl != a.FlowControl)) {
    a.SerialPortNumber = e.SerialPortNumber;
    a.BaudRate = e.BaudRate;
    a.Parity = e.Parity;
    a.DataBits = e.DataBits;
    a.StopBits = e.StopBits;
    a.FlowControl = e.FlowControl;
    m_serial[p]->setPort(a.SerialPortNumber);
    m_serial[p]->setSettings(SerialSettingsText(a));
  }
  if (a.PortType == TcpIpClientType) {
    // Text that does not read as a whole number from 1 to 65535 leaves the applied port number in
    // force.
    const int port = int(modNumericText::ReadWhole(e.TcpPortText, 1, 65535, modNumericText::NumberForm::CUngrouped)
                             .value_or(a.TcpPortNumber));
    if (typeChanged || port != a.TcpPortNumber || e.RemoteHost != a.RemoteHost) {
      a.RemoteHost = e.RemoteHost;
      a.TcpPortNumber = port;
      e.TcpPortText = QString::number(port);
      m_tcp[p]->setPort(a.TcpPortNumber);
      m_tcp[p]->setSettings(a.RemoteHost);
    }
  }
  SavePort(p);
}

void frmDualPortSettings::SavePort(int p) {
  // Saves the values in force, not the pending edits. CommitPort calls this on every commit, even
  // when nothing has changed.
  const PortRecord& a = m_applied[p];
  const auto n = [](int v) { return QString::number(v); };
  PortSettings(p, m_section)
      .Write({{Key("PortType", p), n(a.PortType)},
              {Key("CommPortNumber", p), n(a.SerialPortNumber)},
              {Key("CommBaudRate", p), n(a.BaudRate)},
              {Key("CommParity", p), n(a.Parity)},
              {Key("CommDataBits", p), n(a.DataBits)},
              {Key("CommStopBits", p), n(a.StopBits)},
              {Key("CommFlowControl", p), n(a.FlowControl)},
              {Key("TcpPortNumber", p), n(a.TcpPortNumber)},
              {Key("TcpRemoteHostIp", p), a.RemoteHost}});
}

void frmDualPortSettings::setPortOpen(int piPortIndex, bool boolOpen) {
  if (!m_loaded) return;
  if (!boolOpen) {
    // Counted before the close, so a setPortOpen still waiting for its connection sees that the
    // port was closed on purpose and shows no error.
    ++m_closeRequests;
    if (IIOChannel* ch = ChannelInUse(Resolve(piPortIndex))) ch->setPortOpen(false);
    return;
  }
  // Opening applies the pending edits first, and a refused value means the port is not opened.
  // Closing, above, leaves the edits alone.
  if (!ApplySettings(false)) return;
  // Resolved after the apply, which may just have changed whether port 1 shares port 0.
  const int r = Resolve(piPortIndex);
  if (m_applied[r].PortType != SerialPortType) {
    QPointer<frmDualPortSettings> self(this);
    QPointer<clsTcpClientPort> ch = m_tcp[r];
    // Read after ApplySettings, whose commit raises the count itself. A value read before it would
    // never match, and a failed connection would go unreported.
    const quint64 closes = m_closeRequests;
    ch->setPortOpen(true);
    // The program may have moved on during the connect wait: the model or
    // the channel gone, or the port closed or changed on purpose.
    if (!self || !ch || ch->ConnectCanceled() || ch->PortOpen() || m_closeRequests != closes) return;
    modDialogs::Service().MessageBox(
        nullptr, IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("TCP/IP Client Port Open Error")),
        QStringLiteral("There was an error opening the TCP/IP port.  Please make sure the IP and port number are "
                       "correct and check with the servers administrator to verify that it is listening for new "
                       "connections.  Please check the debug log for details."));
    return;
  }
  m_serial[r]->setPortOpen(true);
  if (m_serial[r]->PortOpen()) return;
  modDialogs::Service().MessageBox(
      nullptr, IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("Comm Port Open Error")),
      QStringLiteral("There was an error opening the comm port.  Please make sure the port is not opened in another "
                     "application and that the port number and settings are valid, then try again."));
}

void frmDualPortSettings::UpdatePortStatus() {
  for (int p = 0; p < 2; ++p) {
    // A port 1 that shares the terminal shows port 0's values under its own name, for example VEXA
    // Port Opened on 3 at 9600 for serial port 3.
    const int r = Resolve(p);
    IIOChannel* ch = ChannelInUse(r);
    const bool open = ch && ch->PortOpen();
    const PortRecord& a = m_applied[r];
    if (open) {
      const bool tcp = a.PortType != SerialPortType;
      const QString n = QString::number(tcp ? a.TcpPortNumber : a.SerialPortNumber);
      const QString x = tcp ? a.RemoteHost : QString::number(a.BaudRate);
      m_statusLine[p] = (p == 0 ? QStringLiteral("Terminal Port Opened on ") : QStringLiteral("VEXA Port Opened on ")) +
                        n + QStringLiteral(" at ") + x;
    } else {
      m_statusLine[p] = p == 0 ? QStringLiteral("Terminal Port Closed") : QStringLiteral("VEXA Port Closed");
    }
    m_openEnabled[p] = !open;
  }
  emit StatusChanged();
}

QString frmDualPortSettings::PortStatusString(int piPortIndex) const { return m_statusLine[Clamp(piPortIndex)]; }

QString frmDualPortSettings::ShortPortStatusString(int piPortIndex) const {
  const int r = Resolve(piPortIndex);
  // When open, the text is port and baud rate for serial, such as Port 3 at 115200, and port and
  // host for TCP.
  if (!PortOpen(piPortIndex)) return QStringLiteral("Closed");
  const PortRecord& a = m_applied[r];
  if (a.PortType != SerialPortType)
    return QStringLiteral("Port ") + QString::number(a.TcpPortNumber) + QStringLiteral(" at ") + a.RemoteHost;
  return QStringLiteral("Port ") + QString::number(a.SerialPortNumber) + QStringLiteral(" at ") +
         QString::number(a.BaudRate);
}

QString frmDualPortSettings::IpListPath() const { return modMain::DataFilePath(IpListFileName()); }

void frmDualPortSettings::LoadIpList() {
  m_ipList.clear();
  const QString path = IpListPath();
  QString text, err;
  if (path.isEmpty()) {
    m_log.LogError(kLogPrefix + QStringLiteral("LoadIpList - The data folder is not available"));
  } else if (!modMain::ReadWholeFile(path, text, &err)) {
    m_log.LogError(kLogPrefix + QStringLiteral("LoadIpList - ") + err);
  } else {
    // Empty lines are skipped, among them the one SaveIpList writes at the end.
    for (const QString& line : text.split(QStringLiteral("\r\n")))
      if (!line.isEmpty()) m_ipList << line;
  }
  // With an empty list value(0) gives an empty string, so both hosts are cleared.
  m_edited[0].RemoteHost = m_edited[1].RemoteHost = m_ipList.value(0);
  emit EditedChanged();
}

void frmDualPortSettings::AddIpToList(int piPortIndex, const QString& strHost) {
  if (strHost.isEmpty()) return;
  const int p = Clamp(piPortIndex);
  const bool bothShow = m_edited[0].RemoteHost == strHost && m_edited[1].RemoteHost == strHost;
  // Compared before the list is reordered; a host that is already first causes no write of the
  // file.
  const bool changed = m_ipList.value(0) != strHost;
  // Moves the host to the front without doubling it: A, B, C with C added becomes C, A, B.
  m_ipList.removeOne(strHost);
  m_ipList.prepend(strHost);
  if (bothShow) {
    m_edited[0].RemoteHost = m_edited[1].RemoteHost = strHost;
  } else {
    m_edited[p].RemoteHost = strHost;
  }
  // Saved at once so a crash cannot lose it.
  if (changed && m_loaded) SaveIpList();
  emit EditedChanged();
}

bool frmDualPortSettings::SaveIpList() {
  const QString path = IpListPath();
  if (path.isEmpty()) {
    m_log.LogError(kLogPrefix + QStringLiteral("SaveIpList - The data folder is not available"));
    return false;
  }
  QString text;
  // Only the first IpListFileEntries hosts reach the file; the list in memory is not shortened.
  for (const QString& host : m_ipList.mid(0, IpListFileEntries)) text += host + QStringLiteral("\r\n");
  text += QStringLiteral("\r\n");
  return modMain::WriteWholeFile(path, text);
}
