#pragma once
// The port-status mirrors every chart-like window shares: the terminal
// port, the VEXA port and the Zephrel UDP channel shown in the window's
// port menus, port buttons and caption. One mirror per window, over the
// window's command surface; entries or buttons a window does not have are
// passed over.
//
// For the terminal and VEXA ports, in this order: Open enabled while the
// port is closed and Close while it is open; Port Number and Baud Rate
// enabled only for a serial port; the ticks of modPortMenus; the open and
// close buttons as the entries; the caption. For the Zephrel channel: Open
// and Close with their buttons, then the caption. The caption is the
// short port status and " - " while the port is open, then the window's
// name, " - ", the program title, " - " and the company name.
#include <QPointer>
#include <QString>

class IIOChannel;
class QWidget;
class clsCommandSurface;
class frmDualPortSettings;

class clsPortStatusMirror {
 public:
  // The names one port's controls have in a window's table. Empty names
  // are passed over.
  struct PortControls {
    QString Open;       // "mnuTerminalPortOpen"
    QString Close;      // "mnuTerminalPortClose"
    QString Number;     // the Port Number submenu, "mnuTerminalPortNumber"
    QString BaudRate;   // the Baud Rate submenu, "mnuTerminalPortBaudRate"
    QString TypeItems;  // control arrays: "mnuTerminalPortTypeValue" ...
    QString NumberItems;
    QString BaudRateItems;
    QString OpenButton;  // toolbar keys: "terminalportopen"
    QString CloseButton;
  };
  // The names clsCommandSurface::PortSubmenus gives under these prefixes,
  // with the strip chart's button keys.
  static PortControls TerminalPortControls();
  static PortControls VexaPortControls();
  static PortControls ZephrelPortControls();
  static PortControls ControlsFor(const QString& menuPrefix, const QString& buttonPrefix);

  // The caption rule: ("<status> - " while open) + "<name> - <title> - <company>".
  static QString PortCaption(bool boolOpen, const QString& strShortStatus, const QString& strWindowCaption);

  clsPortStatusMirror(clsCommandSurface* objCommands, QWidget* objWindow);

  // A window whose names differ from the defaults sets its own.
  void setTerminalPortControls(const PortControls& c) { m_terminal = c; }
  void setVexaPortControls(const PortControls& c) { m_vexa = c; }
  void setZephrelPortControls(const PortControls& c) { m_zephrel = c; }
  const PortControls& TerminalControls() const { return m_terminal; }
  const PortControls& VexaControls() const { return m_vexa; }
  const PortControls& ZephrelControls() const { return m_zephrel; }

  void SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption);
  // The port's menus and buttons alone, for a window that makes its own
  // caption (the terminal): open as `boolOpen` says.
  void SetPortMenus(int piPortIndex, const frmDualPortSettings& frmPortSettings, bool boolOpen);

 private:
  void MirrorDualPort(int piPortIndex, const PortControls& c, const frmDualPortSettings& ports,
                      const QString& strWindowCaption);
  void MirrorMenus(int piPortIndex, const PortControls& c, const frmDualPortSettings& ports, bool open);
  void SetOpenClose(const PortControls& c, bool boolOpen);
  void SetCaption(const QString& caption);

  clsCommandSurface* m_commands;
  QPointer<QWidget> m_window;
  PortControls m_terminal;
  PortControls m_vexa;
  PortControls m_zephrel;
};
