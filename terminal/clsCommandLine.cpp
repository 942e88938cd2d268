/*
 * Turns the argument text into a list of typed switches and plays that list onto the setters of a
 * port interface. Parse touches no port and drops a malformed piece without a message, so the
 * remaining switches still count. Apply then sets the ports up in list order and holds back the
 * opening until the list is done. The adapter class passes the setter calls to the settings model
 * for as long as that model exists.
 */
#include "terminal/clsCommandLine.h"

#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "io/frmDualPortSettings.h"

#include <QLocale>
#include <limits>
#include <optional>

namespace {
// The equals sign is part of the key: "TERMPORT=" has 9 characters. Parse cuts each piece at this
// fixed place, so a new switch needs an eight-character name or a different way of cutting.
constexpr int KeyLength = 9;

// The bounds passed in must fit qint32, as those of PortNumber and Long do, because the result is
// narrowed by a plain cast.
std::optional<qint32> Number(const QString& text, qint64 lo, qint64 hi) {
  const auto r = modNumericText::ReadWhole(text.trimmed(), lo, hi, modNumericText::NumberForm::CLocale);
  if (!r) return std::nullopt;
  return static_cast<qint32>(*r);
}

// A serial port number is a 16-bit setting; baud rates and TCP ports 32-bit.
std::optional<qint32> PortNumber(const QString& t) {
  return Number(t, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
}
std::optional<qint32> Long(const QString& t) {
  return Number(t, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

bool HostAndPort(const QString& value, QString& host, qint32& port) {
  if (value.count(QLatin1Char(':')) != 1) return false;
  const qsizetype colon = value.indexOf(QLatin1Char(':'));
  const auto p = Long(value.mid(colon + 1));
  if (!p) return false;
  host = value.left(colon).trimmed();
  port = *p;
  return true;
}
}  // namespace

clsDualPortCommandLinePorts::clsDualPortCommandLinePorts(frmDualPortSettings* objModel) : m_model(objModel) {}
void clsDualPortCommandLinePorts::setPortType(int p, int t) {
  if (m_model) m_model->setPortType(p, t);
}
void clsDualPortCommandLinePorts::setSerialPortNumber(int p, int n) {
  if (m_model) m_model->setSerialPortNumber(p, n);
}
void clsDualPortCommandLinePorts::setBaudRate(int p, int b) {
  if (m_model) m_model->setBaudRate(p, b);
}
void clsDualPortCommandLinePorts::TcpIpHost(int p, const QString& h, qint32 n) {
  if (m_model) m_model->TcpIpHost(p, h, n);
}
void clsDualPortCommandLinePorts::setPortOpen(int p, bool b) {
  if (m_model) m_model->setPortOpen(p, b);
}

// Joining undoes the split into arguments, so that Parse can cut at the slashes alone and blanks
// around a piece don't matter.
QString clsCommandLine::ArgumentText(const QStringList& arguments) {
  return arguments.mid(1).join(QLatin1Char(' '));
}

// Cuts at every slash, so no value can contain one. "/TERMPORT=1 /TERMBAUD=115200" yields an empty
// piece, then "TERMPORT=1" and "TERMBAUD=115200" once trimmed. Text in front of the first slash is
// treated as a piece like the others.
QList<clsCommandLine::Switch> clsCommandLine::Parse(const QString& strArguments) {
  QList<Switch> out;
  if (strArguments.isEmpty()) return out;
  for (const QString& raw : strArguments.split(QLatin1Char('/'))) {
    const QString piece = raw.trimmed();
    // Skips the empty piece before a leading slash, and keeps a piece of bare key length, whose
    // value is then empty.
    if (piece.size() < KeyLength) continue;
    const QString key = piece.left(KeyLength);
    const QString value = piece.mid(KeyLength);
    // The kind given here is a placeholder; each branch that reaches the append sets its own.
    Switch s{enmSwitch::TermPort, 0, QString()};
    if (key == QLatin1String("TERMPORT=") || key == QLatin1String("VEXAPORT=")) {
      const bool term = key.startsWith(QLatin1String("TERM"));
      // The word TERMPORT as a value is special for the VEXA port only; for the terminal port it
      // goes to the number reader like any other text.
      if (!term && value == QLatin1String("TERMPORT")) {
        s.Kind = enmSwitch::VexaPortTerminal;
      } else {
        const auto n = PortNumber(value);
        if (!n) continue;
        s.Kind = term ? enmSwitch::TermPort : enmSwitch::VexaPort;
        s.Number = *n;
      }
    } else if (key == QLatin1String("TERMBAUD=") || key == QLatin1String("VEXABAUD=")) {
      const auto b = Long(value);
      if (!b) continue;
      s.Kind = key.startsWith(QLatin1String("TERM")) ? enmSwitch::TermBaud : enmSwitch::VexaBaud;
      s.Number = *b;
    } else if (key == QLatin1String("TERMHOST=") || key == QLatin1String("VEXAHOST=")) {
      if (!HostAndPort(value, s.Host, s.Number)) continue;
      s.Kind = key.startsWith(QLatin1String("TERM")) ? enmSwitch::TermHost : enmSwitch::VexaHost;
    } else {
      continue;
    }
    out.append(s);
  }
  return out;
}

// Opening waits for the end of the list because a later switch may still change the port: with
// "/TERMPORT=1 /TERMBAUD=115200" the baud rate is set before port 1 opens. If a switch is
// repeated, the last one wins and the port is still opened once.
void clsCommandLine::Apply(const QList<Switch>& switches, ICommandLinePorts& ports) {
  using M = frmDualPortSettings;
  bool openTerminal = false;
  bool openVexa = false;
  for (const Switch& s : switches) {
    switch (s.Kind) {
      case enmSwitch::TermPort:
        ports.setPortType(M::TerminalPortIndex, M::SerialPortType);
        ports.setSerialPortNumber(M::TerminalPortIndex, s.Number);
        openTerminal = true;
        break;
      case enmSwitch::TermBaud:
        ports.setBaudRate(M::TerminalPortIndex, s.Number);
        break;
      case enmSwitch::TermHost:
        ports.setPortType(M::TerminalPortIndex, M::TcpIpClientType);
        ports.TcpIpHost(M::TerminalPortIndex, s.Host, s.Number);
        openTerminal = true;
        break;
      case enmSwitch::VexaPort:
        ports.setPortType(M::VexaPortIndex, M::SerialPortType);
        ports.setSerialPortNumber(M::VexaPortIndex, s.Number);
        openVexa = true;
        break;
      // Sharing the terminal port does not by itself request an open, and neither does a baud
      // rate.
      case enmSwitch::VexaPortTerminal:
        ports.setPortType(M::VexaPortIndex, M::UseTerminalPortType);
        break;
      case enmSwitch::VexaBaud:
        ports.setBaudRate(M::VexaPortIndex, s.Number);
        break;
      case enmSwitch::VexaHost:
        ports.setPortType(M::VexaPortIndex, M::TcpIpClientType);
        ports.TcpIpHost(M::VexaPortIndex, s.Host, s.Number);
        openVexa = true;
        break;
    }
  }
  // The first open may run the event loop until the model is gone; the adapter then ignores the
  // second call.
  if (openTerminal) ports.setPortOpen(M::TerminalPortIndex, true);
  if (openVexa) ports.setPortOpen(M::VexaPortIndex, true);
}

// This text is not derived from Parse, so a change to the switches there has to be repeated here
// by hand.
QString clsCommandLine::HelpText() {
  const QStringList lines{
      QStringLiteral("Command Line Arguments ('/' is the delimiting character between arguments):"),
      QString(),
      QStringLiteral("/TERMPORT=<Port Number> "),
      QStringLiteral("- Set the terminal port type to serial, set the port number, and open the port."),
      QString(),
      QStringLiteral("/TERMBAUD=<Baud Rate> "),
      QStringLiteral("- Set the terminal port baud rate on the serial port."),
      QString(),
      QStringLiteral("/TERMHOST=<Host>:<TCP Port> "),
      QStringLiteral("- Set the terminal port type to TCP client, set the host and port number, and open the port."),
      QString(),
      QStringLiteral("/VEXAPORT=<Port Number> "),
      QStringLiteral("- Set the VEXA port type to serial, set the port number, and open the port."),
      QString(),
      QStringLiteral("/VEXAPORT=TERMPORT "),
      QStringLiteral("- Set the VEXA port type to use the terminal port for VEXA communications."),
      QString(),
      QStringLiteral("/VEXABAUD=<Baud Rate> "),
      QStringLiteral("- Set the VEXA port baud rate on the serial port."),
      QString(),
      QStringLiteral("/VEXAHOST=<Host>:<TCP Port> "),
      QStringLiteral("- Set the VEXA port type to TCP client, set the host and port number, and open the port."),
      QString(),
      QStringLiteral("Example:"),
      QStringLiteral("/TERMPORT=1 /TERMBAUD=115200 /VEXAHOST=192.168.100.1:11235"),
  };
  return lines.join(QStringLiteral("\r\n"));
}
