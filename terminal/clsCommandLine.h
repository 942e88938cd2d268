#pragma once
// The program's command line: "/"-separated switches that set up the two
// ports through the port settings model's setters (so every change is
// applied and saved there) and open the ports they name once, after all of
// them were applied.
//
//   TERMPORT=<n>  TERMBAUD=<b>  TERMHOST=<host>:<port>
//   VEXAPORT=<n> | VEXAPORT=TERMPORT  VEXABAUD=<b>  VEXAHOST=<host>:<port>
//
// Keys are the first 9 characters of a piece, compared case-sensitively.
// Numbers may carry blanks and decimals and are rounded halves to even. A
// piece that does not meet its form, or whose number does not fit its
// setting, is skipped whole.
#include "io/frmDualPortSettings.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// The setters a command line drives; frmDualPortSettings in the program.
class ICommandLinePorts {
 public:
  virtual ~ICommandLinePorts() = default;
  virtual void setPortType(int piPortIndex, int ptPortType) = 0;
  virtual void setSerialPortNumber(int piPortIndex, int lngPortNumber) = 0;
  virtual void setBaudRate(int piPortIndex, int lngBaudRate) = 0;
  virtual void TcpIpHost(int piPortIndex, const QString& strHost, qint32 lngPortNumber) = 0;
  virtual void setPortOpen(int piPortIndex, bool boolOpen) = 0;
};

// ICommandLinePorts over the port settings model. Opening a TCP port waits
// with the event loop running, so the model may be gone afterwards (the
// program exits meanwhile): every later call then does nothing.
class clsDualPortCommandLinePorts : public ICommandLinePorts {
 public:
  explicit clsDualPortCommandLinePorts(frmDualPortSettings* objModel);
  void setPortType(int piPortIndex, int ptPortType) override;
  void setSerialPortNumber(int piPortIndex, int lngPortNumber) override;
  void setBaudRate(int piPortIndex, int lngBaudRate) override;
  void TcpIpHost(int piPortIndex, const QString& strHost, qint32 lngPortNumber) override;
  void setPortOpen(int piPortIndex, bool boolOpen) override;

 private:
  QPointer<frmDualPortSettings> m_model;
};

class clsCommandLine {
 public:
  enum class enmSwitch { TermPort, TermBaud, TermHost, VexaPort, VexaPortTerminal, VexaBaud, VexaHost };
  struct Switch {
    enmSwitch Kind;
    qint32 Number = 0;  // port number, baud rate or TCP port
    QString Host;
    bool operator==(const Switch& o) const { return Kind == o.Kind && Number == o.Number && Host == o.Host; }
  };

  // The program's arguments after its name, joined by blanks.
  static QString ArgumentText(const QStringList& arguments);
  // The accepted switches, in command-line order.
  static QList<Switch> Parse(const QString& strArguments);
  // Applies each switch at once, then opens the terminal port and then the
  // VEXA port if any switch asked for it (each once).
  static void Apply(const QList<Switch>& switches, ICommandLinePorts& objPorts);
  static void ParseCommandLine(const QString& strArguments, ICommandLinePorts& objPorts) {
    Apply(Parse(strArguments), objPorts);
  }
  // The Help menu's "Command Line Arguments Help" text, lines joined by CR LF.
  static QString HelpText();
};
