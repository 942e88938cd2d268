/*
 * Runs the connection engine in simulated time, with a scripted unit at the other end of the
 * channel, and records its states and its calls to the site. Bytes the engine sends go through the
 * FakeChannel to the unit, whose replies land in the channel's receive buffer. Time moves only
 * when Step advances the clock by a millisecond, so a test starts an action and then runs steps
 * until a condition holds. The disconnect wait pumps the same Step from inside the engine's call.
 */
#pragma once
// The connection engine on a fake channel with the test clock, a FakeVexaUnit
// and a site that records what the station would show. Its modal wait
// steps the clock until the engine closes it, as a nested event loop would
// keep serving timers.
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QtTest>
#include <functional>

#include "common/clsXTimer.h"
#include "common/modClock.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/clsVexaParser.h"
#include "tests/vexastation/core/FakeVexaUnit.h"
#include "vexastation/core/clsVexaConnection.h"

// Keeps what the engine tells the station: histories for texts and lists, the latest value for
// controls and lamps, and counters by method name in calls.
struct RecordingSite : IVexaConnectionSite {
  QStringList vexaStatus, pyranceStatus;
  QHash<int, QString> unitStatus;
  QHash<VexaControl, bool> enabled;
  QHash<VexaControl, QString> tags;
  QHash<VexaLamp, quint32> lamps;
  QList<quint32> panelColors;
  QList<QList<VexaFilteredEntry>> filteredLists;
  QString filterText;
  int putListIndex = -1;
  // maxWaitDepth keeps the deepest nesting reached; a value above 1 means a second wait was shown
  // while the first was still running.
  int waitsShown = 0, waitsClosed = 0, waitDepth = 0, maxWaitDepth = 0;
  bool waitOpen = false;
  QString waitCaption, waitStatus;
  QHash<QString, int> calls;
  // Has to be set before a wait is shown, since calling an empty std::function throws. StationRig
  // sets it to its own Step.
  std::function<void()> pump;          // one step of the nested loop
  std::function<void()> onWaitStep;    // test hook run after each step
  std::function<void(const QList<VexaFilteredEntry>&)> onFilteredList;
  // With a pump of one millisecond per step this allows two simulated minutes.
  int waitBudgetMs = 120000;
  bool waitBudgetExceeded = false;

  void SetVexaStatusText(const QString& s) override { vexaStatus.append(s); }
  void SetPyranceConnectionStatus(const QString& s) override { pyranceStatus.append(s); }
  void SetUnitStatusText(int p, const QString& s) override { unitStatus[p] = s; }
  void ShowDisconnectWait(const QString& caption, const QString& status) override {
    ++waitsShown;
    waitCaption = caption;
    waitStatus = status;
    waitOpen = true;
    maxWaitDepth = qMax(maxWaitDepth, ++waitDepth);
    // Blocks the caller as a modal window would. The engine closes the wait from within pump(),
    // and the loop ends after that step, with onWaitStep still run once for it.
    for (int ms = 0; waitOpen && ms < waitBudgetMs; ++ms) {
      pump();
      if (onWaitStep) onWaitStep();
    }
    // A wait that nobody closed is flagged and then given up, so the test can fail on the flag and
    // does not hang.
    if (waitOpen) waitBudgetExceeded = true;
    waitOpen = false;
    --waitDepth;
  }
  void CloseDisconnectWait() override {
    ++waitsClosed;
    waitOpen = false;
  }
  void SetControlEnabled(VexaControl c, bool b) override { enabled[c] = b; }
  // A control the engine has not touched yet reads as disabled.
  bool ControlEnabled(VexaControl c) const override { return enabled.value(c, false); }
  void SetControlTag(VexaControl c, const QString& t) override { tags[c] = t; }
  void SetLampFillColor(VexaLamp l, quint32 c) override { lamps[l] = c; }
  QList<QStringList> faults, warnings;  // every fault and warning panel shown
  void ShowFaults(const QStringList& t) override { faults.append(t); }
  void ShowWarnings(const QStringList& t) override { warnings.append(t); }
  // A lamp that was never set answers with this fixed colour.
  quint32 LampFillColor(VexaLamp l) const override { return lamps.value(l, 0x02885400); }
  void SetControlPanelBackColor(quint32 c) override { panelColors.append(c); }
  int PutListIndex() const override { return putListIndex; }
  void ClearReadBackRows() override { ++calls["ClearReadBackRows"]; }
  void SetCollectionListFiltered(const QList<VexaFilteredEntry>& e) override {
    // Stored before the hook runs, so the hook already finds the new list in filteredLists.
    filteredLists.append(e);
    if (onFilteredList) onFilteredList(e);
  }
  QString FilterCollectionListText() const override { return filterText; }
  void ScopeStop() override { ++calls["ScopeStop"]; }
  void ScopeDisconnect() override { ++calls["ScopeDisconnect"]; }
  void ScopePutSingleFinished(qint16) override { ++calls["ScopePutSingleFinished"]; }
  void ScopePutSingleFinished(qint16 i, bool ok) override {
    scopeOutcomes.append({i, ok});
    // Passes on to the one-argument form, so the count in calls covers both forms while
    // scopeOutcomes holds the results given with a success flag.
    ScopePutSingleFinished(i);
  }
  QList<QPair<qint16, bool>> scopeOutcomes;
  void ScopeProgramGetList() override { ++calls["ScopeProgramGetList"]; }
  void PyranceDisconnect() override { ++calls["PyranceDisconnect"]; }
  void PyrancePutSingleFinished(bool, qint16) override { ++calls["PyrancePutSingleFinished"]; }
  void StopDataLogging() override { ++calls["StopDataLogging"]; }
  std::function<void()> onRebuildStatusTab;  // the station's read-back loop, when a test has one
  std::function<void()> onReadBacksTick;
  void RebuildStatusTab() override {
    ++calls["RebuildStatusTab"];
    if (onRebuildStatusTab) onRebuildStatusTab();
  }
  void tmrReadBacks_Timer() override {
    // With no hook set a tick does nothing and is not counted.
    if (onReadBacksTick) onReadBacksTick();
  }
  void LoadPutCommandInfo() override { ++calls["LoadPutCommandInfo"]; }
  void txtFilter_Change() override { ++calls["txtFilter_Change"]; }
  bool active = false;
  bool StationActive() const override { return active; }
  void AutomaticInterfaceEnable() override { ++calls["AutomaticInterfaceEnable"]; }
  void PressInterfaceDisable() override { ++calls["PressInterfaceDisable"]; }
};

// The engine holds a reference to site, so site is declared before it and outlives it.
struct StationRig {
  clsTestClock clock;
  FakeChannel ch;
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  FakeVexaUnit unit;
  RecordingSite site;
  clsVexaConnection engine{site};
  QList<QPair<qint64, int>> states;  // (ms, state) at each change seen
  QStringList signalStatus;
  int retryTimeoutSignals = 0;

  StationRig() {
    engine.setErrorLogObj(log);
    engine.setIOChannelObj(&ch);
    unit.Attach(ch);
    site.pump = [this] { Step(); };
    QObject::connect(&engine, &clsVexaConnection::UpdateConnectionStatus,
                     [this](const QString& s) { signalStatus.append(s); });
    QObject::connect(&engine, &clsVexaConnection::SetRetryTimeout, [this] { ++retryTimeoutSignals; });
    // Log, channel, unit, pump and signal connections are in place before Load, so whatever
    // loading triggers is already recorded.
    engine.Load();
    Note();
  }

  qint64 NowMs() const { return clock.MonotonicNs() / 1000000; }
  void Note() {
    // Adds an entry only when the state differs from the last one: states 0, 0, 1 leave two
    // entries, each with the time it was first seen.
    if (states.isEmpty() || states.last().second != engine.ConnectState())
      states.append({NowMs(), engine.ConnectState()});
  }
  void Step() {
    // Noted before the advance as well, so a change made by a direct call since the last step gets
    // its own time. If one advance passes through several states, only the last is seen.
    Note();
    clock.Advance(1);
    Note();
  }
  bool RunUntil(const std::function<bool()>& done, int maxMs = 60000) {
    for (int ms = 0; ms < maxMs; ++ms) {
      // Checked before each step, so a condition that already holds uses no time. After the last
      // step it is checked once more, and maxMs 0 means a single check.
      if (done()) return true;
      Step();
    }
    return done();
  }
  void RunFor(int ms) {
    for (int i = 0; i < ms; ++i) Step();
  }
  bool ConnectFully() {
    engine.Connect();
    // False means the engine was still not connected after RunUntil's default of 60000 steps.
    return RunUntil([this] { return engine.ConnectState() == clsVexaConnection::csConnected; });
  }
  // Disconnect returns only when the wait has closed.
  bool DisconnectFully() {
    engine.Disconnect();
    return RunUntil([this] { return engine.ConnectState() == clsVexaConnection::csDisconnected; });
  }
  bool Visited(int s) const {
    // Searches the whole record since construction; use StatesSince to look at one phase.
    for (const auto& p : states)
      if (p.second == s) return true;
    return false;
  }
  // The states seen from position `from` of the record on.
  QList<int> StatesSince(int from) const {
    // Take states.size() before an action and pass it here to get just the states entered
    // afterwards; the list is empty if nothing changed.
    QList<int> out;
    for (int i = from; i < states.size(); ++i) out.append(states[i].second);
    return out;
  }
  bool Logged(const QString& t) const { return log->GetErrorLog().contains(t); }
  QString Log() const { return log->GetErrorLog(); }
};
