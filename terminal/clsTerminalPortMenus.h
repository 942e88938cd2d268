#pragma once
// The terminal window's two port menus, "Te&rminal Port" and "&VEXA Port":
// open, close, port type with its cycle, port number, baud rate, port
// settings, and (terminal port only) Clear Receive Buffer. A choice raises
// a request that the window carries out on the two-port model; the model's
// events then bring the menus up to date (UpdateTerminalPort and
// UpdateVexaPort: enabling and the ticks).
#include "io/modPortMenus.h"

#include <QObject>

class QAction;
class QMenu;
class frmDualPortSettings;

class clsTerminalPortMenus : public QObject {
  Q_OBJECT
 public:
  clsTerminalPortMenus(QMenu* mnuTerminalPort, QMenu* mnuVexaPort, QObject* parent = nullptr);

  struct PortMenu {
    QAction* Open = nullptr;
    QAction* Close = nullptr;
    QMenu* Type = nullptr;
    QAction* CycleNext = nullptr;
    QMenu* Number = nullptr;
    QMenu* BaudRate = nullptr;
    QAction* Settings = nullptr;
    modPortMenus::PortMenuItems Items;
  };
  PortMenu Terminal;
  PortMenu Vexa;
  QAction* mnuTerminalPortClearReceiveBuffer = nullptr;

  // The port displays' menu steps: Open and Close by the channel's state,
  // Port Number and Baud Rate only for a serial port, and the ticks.
  void UpdateTerminalPort(const frmDualPortSettings& model, bool boolChannelOpen);
  void UpdateVexaPort(const frmDualPortSettings& model, bool boolChannelOpen);

 signals:
  // p: 0 terminal port, 1 VEXA port.
  void OpenPort(int p);
  void ClosePort(int p);
  void SetPortType(int p, int ptPortType);
  void CyclePortType(int p);
  void SetPortNumber(int p, int lngPortNumber);
  void SetBaudRate(int p, int lngBaudRate);
  void PortSettings(int p);
  void ClearReceiveBuffer();
  // A choice was handled; the window refreshes the port's display so a
  // choice that changed nothing does not leave a wrong tick behind.
  void ChoiceHandled(int p);

 private:
  void Build(PortMenu& m, QMenu* menu, int p);
};
