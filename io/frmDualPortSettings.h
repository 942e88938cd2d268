#pragma once
// The two ports and their settings: port 0 (terminal) and port 1 (VEXA),
// each a serial port or a TCP/IP client; port 1 may share port 0's channel
// (type 2). This is the model without widgets; frmDualPortSettingsDialog is
// its window. It owns two serial and two TCP client channels for the whole
// of its life and lends them out as IIOChannel.
//
// Per port it keeps an edited record (what the dialog shows) and an applied
// record (what the channels were given and what is saved). Apply brings the
// applied record level with the edited one; every change of an open port
// closes it, and nothing reopens by itself.
//
// Every port change reaches the owner as one of the twelve signals. While
// port 1 shares port 0, each terminal-port signal is followed by its VEXA
// twin. The terminal channel's DataAvailable is not relayed.
#include "common/clsErrorLog.h"
#include "common/clsSettingsTable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

class IIOChannel;
class clsMsCommPort;
class clsTcpClientPort;

class frmDualPortSettings : public QObject {
  Q_OBJECT
 public:
  enum PortIndex { TerminalPortIndex = 0, VexaPortIndex = 1 };
  enum PortConnectionType { SerialPortType = 0, TcpIpClientType = 1, UseTerminalPortType = 2 };
  enum CommFlowControl { FlowControlNone = 0, FlowControlXOnXOff = 1, FlowControlHardware = 2 };

  // What both records hold alike.
  struct PortValues {
    int PortType = SerialPortType;
    int SerialPortNumber = 1;
    int BaudRate = 115200;
    int Parity = 0;
    int DataBits = 8;
    int StopBits = 0;
    int FlowControl = FlowControlNone;
    QString RemoteHost;
  };
  struct PortRecord : PortValues {
    int TcpPortNumber = 11235;
  };
  // The edited record: the TCP port is the box's free text, checked by Apply.
  struct EditedRecord : PortValues {
    QString TcpPortText = QStringLiteral("11235");
  };

  static const QList<int>& BaudRates();  // the twelve rates, 300 .. 230400
  static constexpr int FirstSerialPortNumber = 1;
  static constexpr int LastSerialPortNumber = 16;
  static constexpr int IpListFileEntries = 10;
  static QString IpListFileName() { return QStringLiteral("IpList.txt"); }
  static QString SettingsSection() { return QStringLiteral("DualPortSettings"); }
  // Port p's stored keys, each name followed by the port index.
  static clsSettingsTable PortSettings(int p, const QString& section = SettingsSection());

  explicit frmDualPortSettings(QObject* parent = nullptr);
  ~frmDualPortSettings() override;

  // Creates the channels, reads the store and raises the six start-up
  // signals. Call once, after setErrorLogObj.
  void Load();
  // Saves the recent-host list and releases the channels (they close
  // without signals). Also run by the destructor.
  void Unload();

  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  QString WinRegistrySection() const { return m_section; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  void ShowTerminalPortTab() { ShowPortTab(0); }
  void ShowVexaPortTab() { ShowPortTab(1); }

  IIOChannel* TerminalIOChannelObj() const;
  IIOChannel* VexaIOChannelObj() const;
  bool VexaIOIsTerminalIO() const { return m_applied[1].PortType == UseTerminalPortType; }

  bool PortOpen(int piPortIndex) const;
  void setPortOpen(int piPortIndex, bool boolOpen);
  int VexaPortType() const { return m_applied[1].PortType; }
  int PortType(int piPortIndex) const;
  void setPortType(int piPortIndex, int ptPortType);
  void TcpIpHost(int piPortIndex, const QString& strHost, qint32 lngPortNumber);
  int SerialPortNumber(int piPortIndex) const;
  void setSerialPortNumber(int piPortIndex, int lngPortNumber);
  QString PortStatusString(int piPortIndex) const;
  QString ShortPortStatusString(int piPortIndex) const;
  int BaudRate(int piPortIndex) const;
  void setBaudRate(int piPortIndex, int lngBaudRate);
  int FlowControl(int piPortIndex) const;
  void setFlowControl(int piPortIndex, int cfcFlowControl);

  // ---- What the dialog works on ----
  const PortRecord& Applied(int piPortIndex) const { return m_applied[Clamp(piPortIndex)]; }
  const EditedRecord& Edited(int piPortIndex) const { return m_edited[Clamp(piPortIndex)]; }
  // An edit from the dialog: stores it and enables Apply.
  void setEdited(int piPortIndex, const EditedRecord& rec);
  void SelectPortType(int piPortIndex, int ptPortType);
  bool SerialControlsEnabled(int piPortIndex) const { return Edited(piPortIndex).PortType == SerialPortType; }
  bool TcpControlsEnabled(int piPortIndex) const { return Edited(piPortIndex).PortType == TcpIpClientType; }
  bool ApplyEnabled() const { return m_applyEnabled; }
  bool OpenPortEnabled(int piPortIndex) const { return m_openEnabled[Clamp(piPortIndex)]; }
  bool ClosePortEnabled(int piPortIndex) const { return !m_openEnabled[Clamp(piPortIndex)]; }
  int SelectedTab() const { return m_tab; }
  void ShowPortTab(int intTab);
  // Cancel: the edited records become the applied ones again.
  void RestoreEdited();

  bool ApplySettings(bool boolQuiet);
  void CommitSettings();
  void UpdatePortStatus();

  // The recent hosts, newest first (both host boxes list the same).
  QStringList IpList() const { return m_ipList; }
  QString IpListPath() const;
  void LoadIpList();
  void AddIpToList(int piPortIndex, const QString& strHost);
  bool SaveIpList();

  clsMsCommPort* SerialChannel(int piPortIndex) const { return m_serial[Clamp(piPortIndex)]; }
  clsTcpClientPort* TcpChannel(int piPortIndex) const { return m_tcp[Clamp(piPortIndex)]; }

 signals:
  void TerminalPortOpened();
  void TerminalPortClosing();
  void TerminalPortClosed();
  void TerminalPortTypeChanged();
  void TerminalPortSettingsChanged();
  void VexaPortOpened();
  void VexaPortClosing();
  void VexaPortClosed();
  void VexaPortTypeChanged();
  void VexaPortSettingsChanged();
  void VexaTcpClientDataAvailable();
  void VexaCommPortDataAvailable();

  // For the window: the edited records, the enabling or the status lines
  // changed; the TCP port box of a port must take the focus with its text
  // selected (a refused Apply).
  void EditedChanged();
  void StatusChanged();
  void TabChanged(int intTab);
  void FocusTcpPortBox(int piPortIndex);

 private:
  static int Clamp(int p) { return p == 1 ? 1 : 0; }
  int Resolve(int p) const { return (Clamp(p) == 1 && VexaIOIsTerminalIO()) ? 0 : Clamp(p); }
  IIOChannel* ChannelInUse(int resolvedPort) const;
  void ConnectChannel(IIOChannel* ch, int port, bool serial);
  void Relay(int port, int what);
  void CommitPort(int p);
  void SavePort(int p);
  void LoadPort(int p);
  QString Key(const char* name, int p) const { return QString::fromLatin1(name) + QString::number(p); }
  QString SerialSettingsText(const PortRecord& r) const;
  // Checks a port's TCP port box; on refusal shows the box unless quiet.
  bool CheckTcpPort(int p, bool boolQuiet);

  QString m_section = QStringLiteral("DualPortSettings");
  clsErrorLogRef m_log;
  std::array<clsMsCommPort*, 2> m_serial{};
  std::array<clsTcpClientPort*, 2> m_tcp{};
  std::array<PortRecord, 2> m_applied{};
  std::array<EditedRecord, 2> m_edited{};
  std::array<QString, 2> m_statusLine;
  std::array<bool, 2> m_openEnabled{{true, true}};
  bool m_applyEnabled = false;
  bool m_loaded = false;
  quint64 m_closeRequests = 0;  // closes asked for; a connect wait checks it
  int m_tab = 0;
  QStringList m_ipList;
};
