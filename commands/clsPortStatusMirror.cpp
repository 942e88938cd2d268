/*
 * Shows a port's state in a window's menus, toolbar buttons and title. One table of control names
 * per port is held as a member; each public Set call picks a table, reads or is told whether the
 * port is open, and turns that into enable calls on the command surface. The two dual-port entries
 * share the path through MirrorMenus, while the UDP channel goes straight to SetOpenClose. Nothing
 * here listens for changes, so the owner has to call again whenever a port's state or settings
 * change.
 */
#include "commands/clsPortStatusMirror.h"

#include "commands/clsCommandSurface.h"
#include "common/modProgram.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "io/modPortMenus.h"

#include <QAction>
#include <QWidget>

// Builds the names by plain joining, with capitalised endings for menus and lower-case ones for
// buttons: "mnuVexaPort" and "vexaport" give "mnuVexaPortOpen" and "vexaportopen". An empty button
// prefix leaves both button names empty, and SetOpenClose then skips them.
clsPortStatusMirror::PortControls clsPortStatusMirror::ControlsFor(const QString& menuPrefix,
                                                                   const QString& buttonPrefix) {
  PortControls c;
  c.Open = menuPrefix + QStringLiteral("Open");
  c.Close = menuPrefix + QStringLiteral("Close");
  c.Number = menuPrefix + QStringLiteral("Number");
  c.BaudRate = menuPrefix + QStringLiteral("BaudRate");
  c.TypeItems = menuPrefix + QStringLiteral("TypeValue");
  c.NumberItems = menuPrefix + QStringLiteral("NumberValue");
  c.BaudRateItems = menuPrefix + QStringLiteral("BaudRateValue");
  if (!buttonPrefix.isEmpty()) {
    c.OpenButton = buttonPrefix + QStringLiteral("open");
    c.CloseButton = buttonPrefix + QStringLiteral("close");
  }
  return c;
}

clsPortStatusMirror::PortControls clsPortStatusMirror::TerminalPortControls() {
  return ControlsFor(QStringLiteral("mnuTerminalPort"), QStringLiteral("terminalport"));
}

clsPortStatusMirror::PortControls clsPortStatusMirror::VexaPortControls() {
  return ControlsFor(QStringLiteral("mnuVexaPort"), QStringLiteral("vexaport"));
}

clsPortStatusMirror::PortControls clsPortStatusMirror::ZephrelPortControls() {
  PortControls c = ControlsFor(QStringLiteral("mnuZephrelPort"), QStringLiteral("zephrelport"));
  // Only the Open and Close entries and their buttons are mirrored for this port, so the other
  // names ControlsFor filled in are emptied again.
  c.Number.clear();
  c.BaudRate.clear();
  c.TypeItems.clear();
  c.NumberItems.clear();
  c.BaudRateItems.clear();
  return c;
}

// The status text is used only while the port is open; a closed port leaves the plain window
// caption, whatever status is passed.
QString clsPortStatusMirror::PortCaption(bool boolOpen, const QString& strShortStatus,
                                         const QString& strWindowCaption) {
  QString caption;
  if (boolOpen) caption = strShortStatus + QStringLiteral(" - ");
  return caption + modProgram::Caption(strWindowCaption);
}

// The command surface is held as a plain pointer and must stay alive as long as calls are made
// here. The window is tracked by a QPointer, so once it is destroyed SetCaption does nothing.
clsPortStatusMirror::clsPortStatusMirror(clsCommandSurface* objCommands, QWidget* objWindow)
    : m_commands(objCommands),
      m_window(objWindow),
      m_terminal(TerminalPortControls()),
      m_vexa(VexaPortControls()),
      m_zephrel(ZephrelPortControls()) {}

void clsPortStatusMirror::SetOpenClose(const PortControls& c, bool boolOpen) {
  if (!m_commands) return;
  if (!c.Open.isEmpty()) m_commands->setEnabled(c.Open, !boolOpen);
  if (!c.Close.isEmpty()) m_commands->setEnabled(c.Close, boolOpen);
  // The buttons follow the port even where a window's button is not the
  // entry's own (or has no entry).
  if (!c.OpenButton.isEmpty()) m_commands->setButtonEnabled(c.OpenButton, !boolOpen);
  if (!c.CloseButton.isEmpty()) m_commands->setButtonEnabled(c.CloseButton, boolOpen);
}

void clsPortStatusMirror::SetCaption(const QString& caption) {
  if (m_window) m_window->setWindowTitle(caption);
}

void clsPortStatusMirror::MirrorDualPort(int piPortIndex, const PortControls& c, const frmDualPortSettings& ports,
                                         const QString& strWindowCaption) {
  // Read once, so that the menus and the caption show the same state.
  const bool open = ports.PortOpen(piPortIndex);
  MirrorMenus(piPortIndex, c, ports, open);
  SetCaption(PortCaption(open, ports.ShortPortStatusString(piPortIndex), strWindowCaption));
}

// Index 1 takes the VEXA table and any other index the terminal one. The open state comes from the
// caller, but port type, number and rate are still read from the settings.
void clsPortStatusMirror::SetPortMenus(int piPortIndex, const frmDualPortSettings& frmPortSettings, bool boolOpen) {
  MirrorMenus(piPortIndex, piPortIndex == 1 ? m_vexa : m_terminal, frmPortSettings, boolOpen);
}

void clsPortStatusMirror::MirrorMenus(int piPortIndex, const PortControls& c, const frmDualPortSettings& ports,
                                      bool open) {
  SetOpenClose(c, open);
  if (m_commands) {
    const bool serial = ports.PortType(piPortIndex) == frmDualPortSettings::SerialPortType;
    if (!c.Number.isEmpty()) m_commands->setEnabled(c.Number, serial);
    if (!c.BaudRate.isEmpty()) m_commands->setEnabled(c.BaudRate, serial);
    // Port 1 has three type entries, the other port two. The number array is asked for one more
    // than the last port number because its indexes start at 0: a last number of 16 would ask for
    // 17.
    const modPortMenus::MenuItems types = m_commands->ArrayItems(c.TypeItems, piPortIndex == 1 ? 3 : 2);
    const modPortMenus::MenuItems numbers = m_commands->ArrayItems(c.NumberItems, frmDualPortSettings::LastSerialPortNumber + 1);
    const modPortMenus::MenuItems rates = m_commands->ArrayItems(c.BaudRateItems, int(frmDualPortSettings::BaudRates().size()));
    if (piPortIndex == 1)
      modPortMenus::UpdateVexaPortMenus(ports, types, numbers, rates);
    else
      modPortMenus::UpdateTerminalPortMenus(ports, types, numbers, rates);
  }
}

void clsPortStatusMirror::SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings,
                                                const QString& strWindowCaption) {
  MirrorDualPort(0, m_terminal, frmPortSettings, strWindowCaption);
}

void clsPortStatusMirror::SetVexaPortStatus(const frmDualPortSettings& frmPortSettings,
                                            const QString& strWindowCaption) {
  MirrorDualPort(1, m_vexa, frmPortSettings, strWindowCaption);
}

// The channel has no short status string of its own here, so one is made from its number: an open
// port 5000 puts "Port 5000 - " before the window caption.
void clsPortStatusMirror::SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption) {
  const bool open = objIOChannel.PortOpen();
  SetOpenClose(m_zephrel, open);
  SetCaption(PortCaption(open, QStringLiteral("Port ") + QString::number(objIOChannel.Port()), strWindowCaption));
}
