/*
 * Turns a station's child-window events into its own signals through one relay table, with the
 * shared port rows first and the station's rows after them.
 */
#include "terminal/IPortStationWindow.h"

void IPortStationWindow::RelayPortRequests(clsChildWindowEvents* objEvents, std::vector<ChildWindowRelay> rows) {
  using E = ChildWindowEvent;
  // Each handler receives the event's int; only the port type, port number and baud rate rows pass
  // it on.
  std::vector<ChildWindowRelay> all{{E::OpenPort, [this](int) { emit OpenPort(); }},
                                    {E::ClosePort, [this](int) { emit ClosePort(); }},
                                    {E::ShowPortSettings, [this](int) { emit ShowPortSettings(); }},
                                    {E::SetPortType, [this](int a) { emit SetPortType(a); }},
                                    {E::CyclePortType, [this](int) { emit CyclePortType(); }},
                                    {E::SetPortNumber, [this](int a) { emit SetPortNumber(a); }},
                                    {E::SetBaudRate, [this](int a) { emit SetBaudRate(a); }},
                                    {E::ShowTerminal, [this](int) { emit ShowTerminal(); }}};
  // Moving is fine because rows is this call's own copy.
  all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  RelayChildWindowEvents(objEvents, this, std::move(all));
}
