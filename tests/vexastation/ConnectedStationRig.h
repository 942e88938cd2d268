#pragma once
// A station over command fakes of its children, connected to the fake VEXA
// unit on the test clock: the unit's put table is the caller's, and the
// automatic interface enable follows the stored "AutoInterfaceEnable".
#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "protocols/clsVexaHost.h"
#include "tests/vexastation/VexaStationFixture.h"
#include "tests/vexastation/clsCommandFakes.h"
#include "tests/vexastation/core/FakeVexaUnit.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

#include <QCoreApplication>
#include <QTimer>

struct CommandStationRig {
  clsVexaChildJournal J = std::make_shared<QStringList>();
  VexaStationFixture f{false, CommandFakeChildren(J)};
  explicit CommandStationRig(bool load = true) {
    f.Journal = J;
    if (load) f.Station->AsWorkStation().Load();
  }
  frmVexaWorkStation& S() { return *f.Station; }
  clsCommandSurface& C() { return *f.Station->Commands(); }
  clsCommandRecord R(int i) { return CommandRecord(f.Station->Child(i)); }
  clsRelayPyrance* P() { return dynamic_cast<clsRelayPyrance*>(f.Station->frmPyrance()); }
};

template <typename StationRig = CommandStationRig>
struct ConnectedStationRig {
  clsTestClock clock;
  FakeChannel ch;
  FakeVexaUnit unit;
  StationRig r{false};
  QTimer pump;
  clsScriptedDialogService boxes;
  explicit ConnectedStationRig(const QList<const char*>& puts) {
    // Booleans are 1-byte, Floats and Longs 4-byte entries.
    unit.puts.clear();
    for (const char* d : puts) {
      const QByteArray n(d);
      const quint8 type = n == "Setpoint" ? 4 : (n == "Ifc Enable" || n == "Gen On|Off") ? 1 : 2;
      unit.puts.append(FakeVexaUnit::Item{d, type, quint8(type == 1 ? 1 : 4), 0, {}, {}});
    }
    unit.Attach(ch);
    pump.setInterval(0);
    QObject::connect(&pump, &QTimer::timeout, [this] { clock.Advance(1); });
  }
  static bool Until(const std::function<bool()>& done, int passes = 200000) {
    for (int i = 0; i < passes; ++i) {
      if (done()) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return done();
  }
  bool Connect() {
    r.S().AsWorkStation().Load();
    r.S().AsWorkStation().setIOChannelObj(&ch);
    pump.start();
    r.S().AsWorkStation().Connect(nullptr);
    return Until([&] { return r.S().ConnectState() == clsVexaConnection::csConnected; }) && ListsLoaded();
  }
  // The read-back loop has loaded its lists (and run its automatic enable)
  // and polls.
  bool ListsLoaded() {
    return Until([&] { return r.S().Connection()->ReadBackState() == 2; }) && Settle();
  }
  // The host has sent what was queued. While the loop polls, the next list
  // is always asked for: a get under way (host states 1 to 4) may stay.
  bool Settle() {
    return Until([&] {
      const clsVexaHost* h = r.S().objVexaHost();
      const clsVexaConnection* c = r.S().Connection();
      if (!h) return false;
      const bool polling = c && c->ConnectState() == clsVexaConnection::csConnected && c->ReadBackState() == 2;
      return h->CommandQueueSize() == 0 || (polling && h->CommandQueueSize() == 1 && h->State() >= 1 && h->State() <= 4);
    });
  }
};
