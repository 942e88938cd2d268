#pragma once
// The port menus every window with port menus shares: ticks on the port
// type, serial port number and baud rate items so they show the settings
// of the terminal port (index 0) or the VEXA port (index 1) in the
// two-port model, and the baud rates in the baud items' tags.
//
// An item list is indexed by what its items stand for:
//   port type:   0 "&Serial Port (RS-232)", 1 "&TCP/IP Client"
//                [, 2 "&Use the Terminal Port for VEXA Communications"]
//   port number: each serial port number n of frmDualPortSettings at n,
//                "Port n" (index 0 unused, nullptr)
//   baud rate:   frmDualPortSettings::BaudRates() in its order, "Baud r",
//                the rate in data() as decimal text
// A missing item (out of range or nullptr) is skipped.
//
// The items are the entries of a window's port submenus, made by the
// command surface (clsCommandSurface::PortSubmenus); a window ticks them
// on every port event with the Update functions. A click toggles a
// checkable item by itself, so call the Update function again after
// handling it.
#include <QList>

class QAction;
class frmDualPortSettings;

namespace modPortMenus {
using MenuItems = QList<QAction*>;

struct PortMenuItems {
  MenuItems PortType;
  MenuItems PortNumber;
  MenuItems BaudRate;
};

void UpdateTerminalPortMenus(const frmDualPortSettings& model, const MenuItems& typeItems,
                             const MenuItems& numberItems, const MenuItems& baudItems);
void UpdateVexaPortMenus(const frmDualPortSettings& model, const MenuItems& typeItems,
                         const MenuItems& numberItems, const MenuItems& baudItems);
inline void UpdateTerminalPortMenus(const frmDualPortSettings& model, const PortMenuItems& items) {
  UpdateTerminalPortMenus(model, items.PortType, items.PortNumber, items.BaudRate);
}
inline void UpdateVexaPortMenus(const frmDualPortSettings& model, const PortMenuItems& items) {
  UpdateVexaPortMenus(model, items.PortType, items.PortNumber, items.BaudRate);
}

// Item i ticked exactly when PortType(0) is i (0 or 1).
void MarkTerminalPortTypeMenu(const frmDualPortSettings& model, const MenuItems& typeItems);
// Item i ticked exactly when VexaPortType() is i (0, 1 or 2).
void MarkVexaPortTypeMenu(const frmDualPortSettings& model, const MenuItems& typeItems);
// Only for a serial port (PortType of the port 0): unticks all, then ticks
// the item of SerialPortNumber when it is 1..16. Any other type: no change.
void MarkPortNumberMenu(int piPortIndex, const frmDualPortSettings& model, const MenuItems& numberItems);
// Only for a serial port: unticks all, then ticks the item of BaudRate when
// it is one of the twelve rates. Any other type: no change.
void MarkBaudRateMenu(int piPortIndex, const frmDualPortSettings& model, const MenuItems& baudItems);
// Puts the twelve rates into the items' data() as decimal text.
void SetBaudRateMenuTags(const MenuItems& baudItems);
// The baud item index of a rate (300 -> 0 ... 230400 -> 11), -1 for others.
int BaudRateMenuIndex(int lngBaudRate);
}  // namespace modPortMenus
