/*
 * Adds a command layer to the plain child fakes, so a test can watch and steer what the station
 * asks of its windows. CommandFakeChildren gives the station its creators, and the fakes they
 * build write to one journal. Once the children exist, CommandRecord turns a child pointer back
 * into pointers to its command states, status text, events and notices, through which a test
 * changes what the station reads next. The Pyrance fake also holds the station's handlers, so a
 * test can call them as that window would.
 */
#pragma once
// Fakes of the station's children that also answer the command members:
// they journal each command run ("StripChart.RunCommand SaveGraphAs"),
// each port status with its window name and each Restore, report the
// command states a test sets, and the Pyrance fake records the mirrors
// the station sets and keeps its request and put handlers.
#include "io/frmDualPortSettings.h"
#include "tests/vexastation/clsFakeScope.h"
#include "vexachildren/IVexaDataLoggingWindow.h"

#include <QMap>

// The enum's numeric value indexes the table, so the names have to stay in the enum's order and c
// has to lie in 0 to 14: value 0 gives "SaveGraphAs", value 14 "LoggingOptions". The same strings
// are the journal text and the keys of Enabled.
inline QString CommandName(VexaChildCommand c) {
  static const char* names[] = {"SaveGraphAs",      "PrintGraph",        "ClearAllAxes",  "ClearAllChannels",
                                "SetTimeScrollingAutoFit", "SetTimeScrolling", "TimeAxisFixed", "TimeAxisScrolling",
                                "ScopeOpen",        "ScopeSaveAs",       "ScopeSaveAll",  "ScopePrint",
                                "StartLogging",     "StopLogging",       "LoggingOptions"};
  return QLatin1String(names[int(c)]);
}

template <typename Base>
class clsCommandFake : public Base {
 public:
  using Base::Base;
  void RunCommand(VexaChildCommand c) override {
    // Journaled before OnRun, so whatever the callback journals comes after its command.
    this->Note(QStringLiteral("RunCommand ") + CommandName(c));
    if (OnRun) OnRun(c);
  }
  // A command the test has not set counts as disabled.
  bool CommandEnabled(VexaChildCommand c) const override { return Enabled.value(CommandName(c), false); }
  void SetVexaPortStatus(const frmDualPortSettings& ps, const QString& name) override {
    // The base runs first to keep its own record: the scope fake stores the name in PortCaption
    // there.
    Base::SetVexaPortStatus(ps, name);
    this->Note(QStringLiteral("SetVexaPortStatus ") + name);
  }
  void Restore() override { this->Note(QStringLiteral("Restore")); }
  QString StatusText() const override { return Status; }

  QMap<QString, bool> Enabled;  // by CommandName
  QString Status;
  std::function<void(VexaChildCommand)> OnRun;
};

class clsRelayPyrance : public clsCommandFake<clsFakePyrance> {
 public:
  using clsCommandFake::clsCommandFake;
  void Load() override {
    // Taken before the base Load, so it tells whether both handlers were in place by then; one
    // alone gives false, and handlers set later do not change it.
    HandlersAtLoad = bool(Request) && bool(Put);
    clsCommandFake::Load();
  }
  void setRequestHandler(std::function<void(PyranceRequest, bool)> h) override { Request = std::move(h); }
  void setPutHandler(std::function<void(qint16, const Variant&, bool)> h) override { Put = std::move(h); }
  // Each mirror's key appears only once its setter is called, so a missing key means never set, as
  // distinct from set to false.
  void setStripChartSaveGraphAsEnabled(bool b) override { Mirrors["StripChartSaveGraphAs"] = b; }
  void setStripChartPrintGraphEnabled(bool b) override { Mirrors["StripChartPrintGraph"] = b; }
  void setScatterPlotSaveAsEnabled(bool b) override { Mirrors["ScatterPlotSaveAs"] = b; }
  void setScatterPlotPrintEnabled(bool b) override { Mirrors["ScatterPlotPrint"] = b; }
  void setPulseEdgePlotSaveGraphAsEnabled(bool b) override { Mirrors["PulseEdgePlotSaveGraphAs"] = b; }
  void setPulseEdgePlotPrintGraphEnabled(bool b) override { Mirrors["PulseEdgePlotPrintGraph"] = b; }
  void setSmithChartSaveGraphAsEnabled(bool b) override { Mirrors["SmithChartSaveGraphAs"] = b; }
  void setScopeOpenEnabled(bool b) override { Mirrors["ScopeOpen"] = b; }
  void setScopeSaveAsEnabled(bool b) override { Mirrors["ScopeSaveAs"] = b; }
  void setScopePrintEnabled(bool b) override { Mirrors["ScopePrint"] = b; }
  void setSmithChartTestChecked(bool b) override { Mirrors["SmithChartTest"] = b; }
  void setShowAdvancedOptions(bool b) override { Mirrors["ShowAdvancedOptions"] = b; }
  void SetDataLoggingStatus(bool start, bool stop, const QString& text) override {
    LoggingStatus = {start, stop};
    LoggingText = text;
  }
  // Replaces the base's count: here SystemControllerDownloads stays 0 and SysCtrlDownloads goes
  // up.
  void RunSystemControllerDownload() override { ++SysCtrlDownloads; }

  std::function<void(PyranceRequest, bool)> Request;
  std::function<void(qint16, const Variant&, bool)> Put;
  bool HandlersAtLoad = false;
  QMap<QString, bool> Mirrors;
  QPair<bool, bool> LoggingStatus{false, false};
  QString LoggingText;
  int SysCtrlDownloads = 0;
};

using clsCommandScope = clsCommandFake<clsFakeScope>;

// The seven children as command fakes, data logging included.
inline clsVexaStationChildren CommandFakeChildren(clsVexaChildJournal journal) {
  clsVexaStationChildren c;
  // The null pointer argument only carries the interface type for the lambda to deduce. The
  // creator keeps the bare name pointer, so the name must outlive it, as a string literal does.
  auto plain = [journal]<typename Interface>(const char* name, Interface*) {
    return [journal, name]() -> std::unique_ptr<Interface> {
      return std::make_unique<clsCommandFake<clsFakeVexaChild<Interface>>>(QLatin1String(name), journal);
    };
  };
  c.CreatePyranceWorkStation = [journal] { return std::make_unique<clsRelayPyrance>(journal); };
  c.CreateStripChart = plain("StripChart", static_cast<IVexaStripChartWindow*>(nullptr));
  c.CreateScatterPlot = plain("ScatterPlot", static_cast<IVexaScatterPlotWindow*>(nullptr));
  c.CreatePulseEdgePlot = plain("PulseEdgePlot", static_cast<IVexaPulseEdgePlotWindow*>(nullptr));
  c.CreateSmithChart = plain("SmithChart", static_cast<IVexaSmithChartWindow*>(nullptr));
  c.CreateDataLogging = plain("DataLogging", static_cast<IVexaDataLoggingWindow*>(nullptr));
  c.CreateScope = [journal] { return std::make_unique<clsCommandScope>(journal); };
  return c;
}

// The command members of any child of such a station.
struct clsCommandRecord {
  QMap<QString, bool>* Enabled = nullptr;
  QString* Status = nullptr;
  clsChildWindowEvents* Events = nullptr;
  clsChildWindowNotices* Notices = nullptr;
};
// The pointers lead into the child itself and hold only while it lives. A null child, or one that
// is no command fake, leaves all four null.
inline clsCommandRecord CommandRecord(IVexaChildWindow* c) {
  clsCommandRecord r;
  auto take = [&](auto* f) {
    if (!f) return false;
    r.Enabled = &f->Enabled;
    r.Status = &f->Status;
    r.Events = f->Events();
    r.Notices = f->FakeNotices();
    return true;
  };
  // The fakes share no base with Enabled and Status, so each concrete type is tried until one cast
  // succeeds.
  take(dynamic_cast<clsCommandFake<clsFakeVexaChild<IVexaStripChartWindow>>*>(c)) ||
      take(dynamic_cast<clsCommandFake<clsFakeVexaChild<IVexaScatterPlotWindow>>*>(c)) ||
      take(dynamic_cast<clsCommandFake<clsFakeVexaChild<IVexaPulseEdgePlotWindow>>*>(c)) ||
      take(dynamic_cast<clsCommandFake<clsFakeVexaChild<IVexaSmithChartWindow>>*>(c)) ||
      take(dynamic_cast<clsCommandFake<clsFakeVexaChild<IVexaDataLoggingWindow>>*>(c)) || take(dynamic_cast<clsCommandScope*>(c)) ||
      take(dynamic_cast<clsRelayPyrance*>(c));
  return r;
}
