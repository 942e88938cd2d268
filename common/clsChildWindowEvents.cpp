/*
 * Turns one call with an event code into the matching signal and then into the general Raised
 * signal. RelayChildWindowEvents listens to Raised alone and runs the rows of a table that match
 * the event. ForwardChildWindowEvents builds such a table with rows that call Raise on the owner,
 * so an event can climb from a child window to the one above it.
 */
#include "common/clsChildWindowEvents.h"

#include <QPointer>

#include <array>
#include <memory>

namespace {
// Indexed by the enum's value, so the order must follow the enum. A missing name would leave a
// null pointer at the end of the array.
constexpr std::array<const char*, ChildWindowEventCount> kNames = {
    "Activated",     "Closing",       "OpenPort",         "ClosePort",
    "ShowPortSettings", "SetPortType", "CyclePortType",   "SetPortNumber",
    "SetBaudRate",   "ShowTerminal",  "ShowPyranceWorkStation", "ShowVexaWorkStation",
    "ShowArvelleWorkStation", "ShowZephrelWorkStation"};
}  // namespace

const char* ChildWindowEventName(ChildWindowEvent e) {
  const auto i = static_cast<int>(e);
  // A value outside the enum gives an empty string instead of reading past the table.
  return (i >= 0 && i < ChildWindowEventCount) ? kNames[static_cast<size_t>(i)] : "";
}

void clsChildWindowEvents::Raise(ChildWindowEvent e, int intArgument) {
  // A handler may show a dialog in whose loop an exit unloads the window
  // that owns this object: then the table relay is not raised on it.
  const QPointer<clsChildWindowEvents> alive(this);
  switch (e) {
    case ChildWindowEvent::Activated: emit Activated(); break;
    case ChildWindowEvent::Closing: emit Closing(); break;
    case ChildWindowEvent::OpenPort: emit OpenPort(); break;
    case ChildWindowEvent::ClosePort: emit ClosePort(); break;
    case ChildWindowEvent::ShowPortSettings: emit ShowPortSettings(); break;
    case ChildWindowEvent::SetPortType: emit SetPortType(intArgument); break;
    case ChildWindowEvent::CyclePortType: emit CyclePortType(); break;
    case ChildWindowEvent::SetPortNumber: emit SetPortNumber(intArgument); break;
    case ChildWindowEvent::SetBaudRate: emit SetBaudRate(intArgument); break;
    case ChildWindowEvent::ShowTerminal: emit ShowTerminal(); break;
    case ChildWindowEvent::ShowPyranceWorkStation: emit ShowPyranceWorkStation(); break;
    case ChildWindowEvent::ShowVexaWorkStation: emit ShowVexaWorkStation(); break;
    case ChildWindowEvent::ShowArvelleWorkStation: emit ShowArvelleWorkStation(); break;
    case ChildWindowEvent::ShowZephrelWorkStation: emit ShowZephrelWorkStation(); break;
    default: return;  // not one of ours: raise nothing
  }
  if (!alive) return;
  // Only these three events carry a number; for the rest listeners get 0, so Raise(OpenPort, 5)
  // arrives as OpenPort with 0.
  const bool carries = e == ChildWindowEvent::SetPortType || e == ChildWindowEvent::SetPortNumber ||
                       e == ChildWindowEvent::SetBaudRate;
  emit Raised(e, carries ? intArgument : 0);
}

void RelayChildWindowEvents(clsChildWindowEvents* objChild, QObject* context,
                            std::vector<ChildWindowRelay> rows) {
  if (!objChild) return;
  // One connection serves the whole table, so rows for the same event keep
  // their order.
  auto table = std::make_shared<std::vector<ChildWindowRelay>>(std::move(rows));
  QObject::connect(objChild, &clsChildWindowEvents::Raised, context ? context : objChild,
                   [table](ChildWindowEvent e, int intArgument) {
                     // Every matching row runs, not just the first; a row without an action is
                     // skipped.
                     for (const auto& row : *table)
                       if (row.event == e && row.action) row.action(intArgument);
                   });
}

void ForwardChildWindowEvents(clsChildWindowEvents* objChild, clsChildWindowEvents* objOwner,
                              std::initializer_list<ChildWindowEvent> events) {
  if (!objChild || !objOwner) return;
  std::vector<ChildWindowRelay> rows;
  for (auto e : events)
    rows.push_back({e, [objOwner, e](int intArgument) { objOwner->Raise(e, intArgument); }});
  // The owner is passed as context so that its destruction cuts the connection; the rows hold it
  // as a plain pointer and must not run after that.
  RelayChildWindowEvents(objChild, objOwner, std::move(rows));
}
