/*
 * Tests how a child window's events reach its owner. Raise emits the signal named after the event
 * and also the general Raised signal, which carries the event and its argument. A relay runs table
 * rows of handlers for a child's events, and a forward raises chosen events again on an owner's
 * own event object. The last two tests cover lifetime: the context may go before the child, and
 * the events object may be deleted by one of its own handlers.
 */
#include "common/clsChildWindowEvents.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets the enum be kept in a QVariant, from which the Raised spy's first argument is read back.
Q_DECLARE_METATYPE(ChildWindowEvent)

class tst_clsChildWindowEvents : public QObject {
  Q_OBJECT
 private slots:
  void eachEventRaisesItsSignal_data();
  void eachEventRaisesItsSignal();
  void relayRowsRunInOrderAndOthersAreIgnored();
  void forwardPassesEventAndArgumentUp();
  void relayEndsWithItsContext();
  void aHandlerThatReleasesTheEventsEndsTheRaise();
};

void tst_clsChildWindowEvents::eachEventRaisesItsSignal_data() {
  QTest::addColumn<int>("event");
  QTest::addColumn<int>("argument");
  QTest::addColumn<int>("expectedArgument");
  // Walks the enum by number, so its values must run from 0 without gaps for each event to get a
  // row.
  for (int i = 0; i < ChildWindowEventCount; ++i) {
    const auto e = static_cast<ChildWindowEvent>(i);
    // Only these three events pass their argument on; for the others Raised must report 0 even
    // though 76800 was given.
    const bool carries = e == ChildWindowEvent::SetPortType || e == ChildWindowEvent::SetPortNumber ||
                         e == ChildWindowEvent::SetBaudRate;
    QTest::newRow(ChildWindowEventName(e)) << i << 76800 << (carries ? 76800 : 0);
  }
}

void tst_clsChildWindowEvents::eachEventRaisesItsSignal() {
  QFETCH(int, event);
  QFETCH(int, argument);
  QFETCH(int, expectedArgument);
  clsChildWindowEvents events;
  const auto e = static_cast<ChildWindowEvent>(event);
  // The named signal is found by the event's own name: a wrong switch arm
  // or a misspelt name both fail here.
  const QByteArray name = ChildWindowEventName(e);
  const QMetaObject* meta = events.metaObject();
  int index = -1;
  // Starting at methodOffset leaves out the methods inherited from QObject.
  for (int m = meta->methodOffset(); m < meta->methodCount(); ++m)
    if (meta->method(m).name() == name) index = m;
  QVERIFY2(index >= 0, name.constData());
  QSignalSpy named(&events, meta->method(index));
  QSignalSpy raised(&events, &clsChildWindowEvents::Raised);
  events.Raise(e, argument);
  QCOMPARE(named.count(), 1);
  // A signal without parameters records no arguments, so there is nothing to read for it.
  if (meta->method(index).parameterCount() == 1) QCOMPARE(named.at(0).at(0).toInt(), argument);
  QCOMPARE(raised.count(), 1);
  QCOMPARE(raised.at(0).at(0).value<ChildWindowEvent>(), e);
  QCOMPARE(raised.at(0).at(1).toInt(), expectedArgument);
}

void tst_clsChildWindowEvents::relayRowsRunInOrderAndOthersAreIgnored() {
  clsChildWindowEvents child;
  QObject owner;
  QStringList seen;
  // Closing has two rows with another event between them; both must run on one raise, in table
  // order.
  RelayChildWindowEvents(&child, &owner,
                         {{ChildWindowEvent::Closing, [&](int) { seen << "print off"; }},
                          {ChildWindowEvent::SetBaudRate, [&](int b) { seen << QString::number(b); }},
                          {ChildWindowEvent::Closing, [&](int) { seen << "menu off"; }}});
  child.Raise(ChildWindowEvent::Closing);
  child.Raise(ChildWindowEvent::ShowZephrelWorkStation);  // raised, nobody handles it
  child.Raise(ChildWindowEvent::SetBaudRate, 9600);
  QCOMPARE(seen, (QStringList{"print off", "menu off", "9600"}));
}

void tst_clsChildWindowEvents::forwardPassesEventAndArgumentUp() {
  clsChildWindowEvents child;
  clsChildWindowEvents owner;
  ForwardChildWindowEvents(&child, &owner, {ChildWindowEvent::SetPortNumber, ChildWindowEvent::ShowTerminal});
  // The spies watch the owner, so they count only what the forward has raised again there.
  QSignalSpy port(&owner, &clsChildWindowEvents::SetPortNumber);
  QSignalSpy terminal(&owner, &clsChildWindowEvents::ShowTerminal);
  QSignalSpy closing(&owner, &clsChildWindowEvents::Closing);
  child.Raise(ChildWindowEvent::SetPortNumber, 12);
  child.Raise(ChildWindowEvent::ShowTerminal);
  child.Raise(ChildWindowEvent::Closing);  // not in the list: stays with the child
  QCOMPARE(port.count(), 1);
  QCOMPARE(port.at(0).at(0).toInt(), 12);
  QCOMPARE(terminal.count(), 1);
  QCOMPARE(closing.count(), 0);
}

void tst_clsChildWindowEvents::relayEndsWithItsContext() {
  clsChildWindowEvents child;
  int calls = 0;
  auto owner = std::make_unique<QObject>();
  RelayChildWindowEvents(&child, owner.get(), {{ChildWindowEvent::Activated, [&](int) { ++calls; }}});
  child.Raise(ChildWindowEvent::Activated);
  // Destroying the context must end the relay while the child lives on; the second raise then
  // leaves the count at 1.
  owner.reset();
  child.Raise(ChildWindowEvent::Activated);
  QCOMPARE(calls, 1);
}

// A handler shows a dialog in whose loop an exit unloads the window that
// owns the events (here: deletes them at once): the raise ends there, and
// the table relay is not run on the freed object.
void tst_clsChildWindowEvents::aHandlerThatReleasesTheEventsEndsTheRaise() {
  // Made with new because the handler below deletes it; nothing may touch the pointer after the
  // raise.
  auto* events = new clsChildWindowEvents;
  int relayed = 0;
  QObject context;
  RelayChildWindowEvents(events, &context, {{ChildWindowEvent::ShowPortSettings, [&](int) { ++relayed; }}});
  // The relay was connected before this handler, yet must not run: the event's own signal is
  // emitted first, and the raise has to notice the deletion before going on.
  QObject::connect(events, &clsChildWindowEvents::ShowPortSettings, events, [events] { delete events; });
  events->Raise(ChildWindowEvent::ShowPortSettings);
  QCOMPARE(relayed, 0);
}

QTEST_GUILESS_MAIN(tst_clsChildWindowEvents)
#include "tst_clsChildWindowEvents.moc"
