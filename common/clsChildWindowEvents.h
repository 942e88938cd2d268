#pragma once
// The requests every child window of a work station can raise: its own
// activation and closing, the seven port requests and the show requests.
// Each child window owns one of these and raises through it; owners relay
// them from a table of rows instead of one hand-written handler per child
// and event. An event nobody relays is still raised and simply ignored.
#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

enum class ChildWindowEvent : int {
  Activated,
  Closing,
  OpenPort,
  ClosePort,
  ShowPortSettings,
  SetPortType,   // argument: 0 serial, 1 TCP/IP client, 2 use the terminal port
  CyclePortType,
  SetPortNumber, // argument: the chosen port number
  SetBaudRate,   // argument: the baud rate from the chosen item's tag
  ShowTerminal,
  ShowPyranceWorkStation,
  ShowVexaWorkStation,
  ShowArvelleWorkStation,
  ShowZephrelWorkStation,
};
inline constexpr int ChildWindowEventCount = 14;

// The event's name as the windows declare it ("SetBaudRate").
const char* ChildWindowEventName(ChildWindowEvent e);

class clsChildWindowEvents : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Emits the named signal, then Raised. The argument is used only by the
  // three events that carry one.
  void Raise(ChildWindowEvent e, int intArgument = 0);

 signals:
  void Activated();
  void Closing();
  void OpenPort();
  void ClosePort();
  void ShowPortSettings();
  void SetPortType(int ptPortType);
  void CyclePortType();
  void SetPortNumber(int lngPortNumber);
  void SetBaudRate(int lngBaudRate);
  void ShowTerminal();
  void ShowPyranceWorkStation();
  void ShowVexaWorkStation();
  void ShowArvelleWorkStation();
  void ShowZephrelWorkStation();
  // Every event once more, for table relays.
  void Raised(ChildWindowEvent e, int intArgument);
};

// One row of an owner's relay table: what the owner does with one event of
// one child. The argument is 0 for events without one.
struct ChildWindowRelay {
  ChildWindowEvent event;
  std::function<void(int)> action;
};

// Connects the rows to the child's events; the connections end with
// `context`. Several rows may name the same event; they run in row order.
void RelayChildWindowEvents(clsChildWindowEvents* objChild, QObject* context,
                            std::vector<ChildWindowRelay> rows);

// Passes the listed events of a child straight on as the owner's own events
// of the same name and argument.
void ForwardChildWindowEvents(clsChildWindowEvents* objChild, clsChildWindowEvents* objOwner,
                              std::initializer_list<ChildWindowEvent> events);
