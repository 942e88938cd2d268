#include "vexastation/clsVexaStationRelays.h"

#include "commands/clsCommandSurface.h"
#include "common/clsChildWindowNotices.h"
#include "common/modMain.h"
#include "protocols/clsVexaCommandTable.h"
#include "terminal/clsPanelStatusBar.h"
#include "vexastation/core/clsVexaReadBackLoop.h"
#include "common/modSteps.h"
#include "terminal/IVexaWorkStation.h"
#include "vexastation/clsVexaPutPanel.h"
#include "vexastation/clsVexaStationChildSet.h"
#include "vexastation/clsVexaStationSite.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

namespace {

using E = ChildWindowEvent;
using C = VexaChildCommand;
using N = clsChildWindowNotices;
using P = IVexaPyranceWindow;
namespace W = modVexaChildren;

constexpr unsigned Bit(int i) { return 1u << i; }
constexpr unsigned kAllSeven = 0x7F;
constexpr unsigned kButPyrance = kAllSeven & ~Bit(W::Pyrance);
// The charts, plots and the scope raise Closing; data logging does not.
constexpr unsigned kClosers = Bit(W::StripChart) | Bit(W::ScatterPlot) | Bit(W::PulseEdgePlot) | Bit(W::SmithChart) |
                              Bit(W::Scope);

// What the station does with a child's request.
enum class Answer {
  Activated,       // raises the station's Activated
  Raise,           // raises its own request of the same name and argument
  Run,             // runs one of its own menu commands
  PrintItemsOff,   // the child's print items (the print table) disabled
  PyranceClosing,  // Closing raised only while the station is hidden
};
struct RequestRow {
  ChildWindowEvent Event;
  unsigned From;  // the children that raise it, by bit of their index
  Answer Do;
  const char* Command;  // for Run
};
const RequestRow kRequests[] = {
    {E::Activated, kAllSeven, Answer::Activated, nullptr},
    {E::OpenPort, kAllSeven, Answer::Raise, nullptr},
    {E::ClosePort, kAllSeven, Answer::Raise, nullptr},
    {E::ShowPortSettings, kAllSeven, Answer::Raise, nullptr},
    {E::CyclePortType, kAllSeven, Answer::Raise, nullptr},
    {E::SetPortType, kAllSeven, Answer::Raise, nullptr},
    {E::SetPortNumber, kAllSeven, Answer::Raise, nullptr},
    {E::SetBaudRate, kAllSeven, Answer::Raise, nullptr},
    {E::ShowTerminal, kButPyrance, Answer::Raise, nullptr},
    {E::ShowTerminal, Bit(W::Pyrance), Answer::Run, "mnuWorkStationTerminal"},
    {E::ShowVexaWorkStation, kAllSeven, Answer::Raise, nullptr},
    {E::ShowPyranceWorkStation, kButPyrance, Answer::Run, "mnuWorkStationPyrance"},
    {E::Closing, kClosers, Answer::PrintItemsOff, nullptr},
    {E::Closing, Bit(W::Pyrance), Answer::PyranceClosing, nullptr},
};

// A child's command whose availability the station mirrors: the notice
// that tells of a change, the command read, the station's entry and
// toolbar key, the Pyrance station's copy.
struct AvailabilityRow {
  int Child;
  void (N::*Notice)();
  VexaChildCommand Read;
  const char* Entry;
  const char* Key;  // nullptr: no toolbar button
  void (P::*Pyrance)(bool);
  bool OnlyWhileShown;  // offered only while the child window is visible
};
const AvailabilityRow kAvailability[] = {
    {W::StripChart, &N::SaveGraphAsEnabledChange, C::SaveGraphAs, "mnuFileSaveStripChartGraphAs", "stripchartsaveas",
     &P::setStripChartSaveGraphAsEnabled, false},
    {W::ScatterPlot, &N::SaveGraphAsEnabledChange, C::SaveGraphAs, "mnuFileScatterPlotSaveAs", "scatterplotsaveas",
     &P::setScatterPlotSaveAsEnabled, false},
    {W::PulseEdgePlot, &N::SaveGraphAsEnabledChange, C::SaveGraphAs, "mnuFileSavePulseEdgePlotGraphAs",
     "pulseedgeplotsaveas", &P::setPulseEdgePlotSaveGraphAsEnabled, false},
    {W::SmithChart, &N::SaveGraphAsEnabledChange, C::SaveGraphAs, "mnuFileSaveSmithChartGraphAs", "smithchartsaveas",
     &P::setSmithChartSaveGraphAsEnabled, false},
    {W::Scope, &N::OpenFileEnabledChange, C::ScopeOpen, "mnuFileScopeOpen", "scopeopen", &P::setScopeOpenEnabled, false},
    {W::Scope, &N::SaveGraphAsEnabledChange, C::ScopeSaveAs, "mnuFileScopeSaveAs", "scopesaveas",
     &P::setScopeSaveAsEnabled, false},
    {W::StripChart, &N::PrintGraphEnabledChange, C::PrintGraph, "mnuFilePrintStripChartGraph", nullptr,
     &P::setStripChartPrintGraphEnabled, true},
};

// The print items: copied from the child by its Show command, switched off
// by its Closing. The Smith chart has no copy in the Pyrance station.
struct PrintRow {
  int Child;
  VexaChildCommand Read;
  const char* Entry;
  void (P::*Pyrance)(bool);
};
const PrintRow kPrintItems[] = {
    {W::StripChart, C::PrintGraph, "mnuFilePrintStripChartGraph", &P::setStripChartPrintGraphEnabled},
    {W::ScatterPlot, C::PrintGraph, "mnuFileScatterPlotPrint", &P::setScatterPlotPrintEnabled},
    {W::PulseEdgePlot, C::PrintGraph, "mnuFilePrintPulseEdgePlotGraph", &P::setPulseEdgePlotPrintGraphEnabled},
    {W::SmithChart, C::PrintGraph, "mnuFilePrintSmithChartGraph", nullptr},
    {W::Scope, C::ScopePrint, "mnuFileScopePrint", &P::setScopePrintEnabled},
};

// A change of the items a child uses, written to its list file at once.
struct ListFileRow {
  int Child;
  void (N::*Notice)();
  void (clsVexaReadBackLoop::*Save)();
};
const ListFileRow kListFiles[] = {
    {W::ScatterPlot, &N::AxisChanged, &clsVexaReadBackLoop::SaveList},
    {W::PulseEdgePlot, &N::AxisChanged, &clsVexaReadBackLoop::SavePulseEdgePlotList},
    {W::DataLogging, &N::OptionsChanged, &clsVexaReadBackLoop::SaveList},
};

// The Pyrance station's menu requests in its order, each with the station
// command it runs; nullptr for the two it answers with its own events.
const std::array<const char*, PyranceRequestCount> kPyranceRequests{
    "mnuControlAutoInterfaceEnable",
    "mnuWorkStationTerminal",
    "mnuToolsDataLogging",
    "mnuToolsDataLoggingOptions",
    "mnuFileStartDataLogging",
    "mnuFileStopDataLogging",
    "mnuToolsStripChart",
    "mnuFileSaveStripChartGraphAs",
    "mnuFilePrintStripChartGraph",
    "mnuViewStripChartSetTimeScrollingAutoFit",
    "mnuViewStripChartSetTimeScrolling",
    "mnuViewStripChartFixed",
    "mnuViewStripChartScrolling",
    "mnuViewStripChartClearAllAxes",
    "mnuToolsScatterPlot",
    "mnuFileScatterPlotSaveAs",
    "mnuFileScatterPlotPrint",
    "mnuViewScatterPlotClearAllAxes",
    "mnuToolsPulseEdgePlot",
    "mnuFileSavePulseEdgePlotGraphAs",
    "mnuFilePrintPulseEdgePlotGraph",
    "mnuViewPulseEdgePlotClearAllAxes",
    "mnuToolsSmithChart",
    "mnuViewSmithChartClearAllChannels",
    "mnuFileSaveSmithChartGraphAs",
    "mnuFilePrintSmithChartGraph",
    "mnuToolsSmithChartTest",
    "mnuToolsScope",
    "mnuFileScopeOpen",
    "mnuFileScopeSaveAs",
    "mnuFileScopeSaveAll",
    "mnuFileScopePrint",
    nullptr,  // ShowVexaWorkStation
    "mnuHelpAboutVexaUnit",
    "mnuToolsOptions",
    nullptr,  // ShowAdvancedOptions
    "mnuToolsDownloadPyranceCompFpga",
    "mnuToolsDownloadPyranceCompDsp",
    "mnuToolsDownloadCaldrixCompDsp",
};

const QString kOwner = QStringLiteral("frmVexaWorkStation");
const QString kPrefix = kOwner + QStringLiteral(": ");

}  // namespace

bool clsVexaStationRelays::Step(const std::function<void()>& step, const std::source_location& where) {
  return modSteps::Run(m_s.Log.Get(), kOwner, step, where);
}

void clsVexaStationRelays::WirePyranceHandlers() {
  if (!m_s.Children.frmPyrance()) return;
  m_s.Children.frmPyrance()->setRequestHandler([this](PyranceRequest r, bool b) { frmPyrance_Request(r, b); });
  m_s.Children.frmPyrance()->setPutHandler([this](qint16 i, const Variant& v, bool s) { frmPyrance_SendVexaPutCommand(i, v, s); });
}

void clsVexaStationRelays::WireChildRelays(int i) {
  IVexaChildWindow* c = m_s.Children.Child(i);
  if (!c) return;
  std::vector<ChildWindowRelay> rows;
  for (const RequestRow& r : kRequests) {
    if (!(r.From & Bit(i))) continue;
    const ChildWindowEvent e = r.Event;
    switch (r.Do) {
      case Answer::Activated: rows.push_back({e, [this](int) { emit m_s.WorkStation.Activated(); }}); break;
      case Answer::Raise: rows.push_back({e, [this, e](int a) { m_s.Events.Raise(e, a); }}); break;
      case Answer::Run: {
        const QString name = QLatin1String(r.Command);
        rows.push_back({e, [this, name](int) { m_s.Commands.Run(name); }});
        break;
      }
      case Answer::PrintItemsOff: rows.push_back({e, [this, i](int) { DisablePrintItems(i); }}); break;
      case Answer::PyranceClosing: rows.push_back({e, [this](int) { frmPyrance_Closing(); }}); break;
    }
  }
  if (clsChildWindowEvents* events = c->Events()) RelayChildWindowEvents(events, &m_s.WorkStation, std::move(rows));

  clsChildWindowNotices* n = c->Notices();
  if (!n) return;
  for (const AvailabilityRow& r : kAvailability) {
    if (r.Child != i) continue;
    QObject::connect(n, r.Notice, &m_s.WorkStation, [this, &r] {
      IVexaChildWindow* w = m_s.Children.Child(r.Child);
      if (!w) return;
      bool on = false;
      Step([&] {
        on = w->CommandEnabled(r.Read);
        if (r.OnlyWhileShown) on = on && w->Window() && w->Window()->isVisible();
      });
      Step([&] { m_s.Commands.setEnabled(QLatin1String(r.Entry), on); });
      if (r.Key) Step([&] { m_s.Commands.setButtonEnabled(QLatin1String(r.Key), on); });
      if (m_s.Children.frmPyrance() && r.Pyrance) Step([&] { (m_s.Children.frmPyrance()->*r.Pyrance)(on); });
    });
  }
  for (const ListFileRow& r : kListFiles) {
    if (r.Child != i) continue;
    QObject::connect(n, r.Notice, &m_s.WorkStation, [this, &r] {
      if (m_s.Site.ReadBackLoop()) Step([&] { (m_s.Site.ReadBackLoop()->*r.Save)(); });
    });
  }
  if (i == W::StripChart) {
    QObject::connect(n, &N::YAxisActivated, &m_s.WorkStation,
            [this](int axis, const QString&, int listIndex, bool) { frmStrip_YAxisActivated(axis, listIndex); });
    QObject::connect(n, &N::YAxisDeactivated, &m_s.WorkStation, [this](int, int listIndex) { frmStrip_YAxisDeactivated(listIndex); });
  }
  if (i == W::DataLogging) QObject::connect(n, &N::LoggingStateChanged, &m_s.WorkStation, [this](int) { frmLogging_LoggingStateChanged(); });
}

void clsVexaStationRelays::CopyPrintState(int i) {
  for (const PrintRow& r : kPrintItems) {
    if (r.Child != i) continue;
    IVexaChildWindow* w = m_s.Children.Child(i);
    bool on = false;
    Step([&] { on = w && w->CommandEnabled(r.Read); });
    Step([&] { m_s.Commands.setEnabled(QLatin1String(r.Entry), on); });
    if (m_s.Children.frmPyrance() && r.Pyrance) Step([&] { (m_s.Children.frmPyrance()->*r.Pyrance)(on); });
  }
}

// A hidden chart keeps its data: only printing goes with it.
void clsVexaStationRelays::DisablePrintItems(int i) {
  for (const PrintRow& r : kPrintItems) {
    if (r.Child != i) continue;
    Step([&] { m_s.Commands.setEnabled(QLatin1String(r.Entry), false); });
    if (m_s.Children.frmPyrance() && r.Pyrance) Step([&] { (m_s.Children.frmPyrance()->*r.Pyrance)(false); });
  }
}

// An index outside the list model is passed over; the file is saved
// either way.
void clsVexaStationRelays::frmStrip_YAxisActivated(int axis, int listIndex) {
  if (listIndex >= 0 && listIndex < m_s.ListModel.Count()) {
    m_s.ListModel.Items[listIndex].boolStripActive = true;
    m_s.ListModel.Items[listIndex].intStripYAxis = qint16(axis);
  }
  if (m_s.Site.ReadBackLoop()) Step([&] { m_s.Site.ReadBackLoop()->SaveList(); });
}

void clsVexaStationRelays::frmStrip_YAxisDeactivated(int listIndex) {
  if (listIndex >= 0 && listIndex < m_s.ListModel.Count()) {
    m_s.ListModel.Items[listIndex].boolStripActive = false;
    m_s.ListModel.Items[listIndex].intStripYAxis = -1;
  }
  if (m_s.Site.ReadBackLoop()) Step([&] { m_s.Site.ReadBackLoop()->SaveList(); });
}

// The logger's own buttons decide, whatever state it reported.
void clsVexaStationRelays::frmLogging_LoggingStateChanged() {
  IVexaChildWindow* w = m_s.Children.Child(W::DataLogging);
  if (!w) return;
  bool start = false, stop = false;
  QString text;
  Step([&] { start = w->CommandEnabled(VexaChildCommand::StartLogging); });
  Step([&] { stop = w->CommandEnabled(VexaChildCommand::StopLogging); });
  Step([&] { text = w->StatusText(); });
  Step([&] {
    m_s.Commands.setEnabled(QStringLiteral("mnuFileStartDataLogging"), start);
    m_s.Commands.setEnabled(QStringLiteral("mnuFileStopDataLogging"), stop);
    m_s.Commands.setButtonEnabled(QStringLiteral("startlogging"), start);
    m_s.Commands.setButtonEnabled(QStringLiteral("stoplogging"), stop);
  });
  Step([&] { m_s.StatusBar->setPanelText(2, text); });
  if (m_s.Children.frmPyrance()) Step([&] { m_s.Children.frmPyrance()->SetDataLoggingStatus(start, stop, text); });
}

void clsVexaStationRelays::frmPyrance_Request(PyranceRequest r, bool boolShowAdvanced) {
  const int k = int(r);
  if (k < 0 || k >= PyranceRequestCount) return;
  if (r == PyranceRequest::ShowVexaWorkStation) {
    m_s.Events.Raise(ChildWindowEvent::ShowVexaWorkStation);
  } else if (r == PyranceRequest::ShowAdvancedOptions) {
    emit m_s.WorkStation.ShowAdvancedOptions(boolShowAdvanced);
  } else if (const char* name = kPyranceRequests.at(size_t(k))) {
    // Whether or not the station's own entry is enabled now.
    m_s.Commands.Run(QLatin1String(name));
  }
}

// A put of the Pyrance station: shown in the put panel's first box when
// its command is the one selected, sent like the panel's own puts, and
// recorded in the last-sent list only once the host has taken it. A put
// shown in the box is then the box's put: an earlier answer no longer
// colours the box, this put's own answer does.
void clsVexaStationRelays::frmPyrance_SendVexaPutCommand(qint16 index, const Variant& value, bool boolSaveLastSent) {
  QString description;
  qint32 type = 0;
  Step([&] {
    if (const std::shared_ptr<clsVexaCommandTable> t = m_s.Site.Connection() ? m_s.Site.Connection()->CommandTable() : nullptr; t && index >= 0 && index < t->PutTableSize()) {
      description = t->PutTableEntryDescription(index);
      type = t->PutTableEntryDataType(index);
    }
  });
  bool shown = false;
  Step([&] {
    const QListWidgetItem* row = m_s.Panel.lstPutList->currentItem();
    if (!row || description.isEmpty() || row->text() != description) return;
    shown = true;
    m_s.Panel.tmrControlColorChange_Timer();
    // A text value shows as itself, never as a number it does not hold.
    if (value.kind() == Variant::Kind::String)
      m_s.Panel.txtControl.at(0)->setText(value.toString());
    else
      m_s.Panel.txtControl.at(0)->setText(value.kind() == Variant::Kind::Single
                                             ? modMain::FormatEngineering(double(value.toSingle()))
                                             : QString::number(value.ToWhole(INT32_MIN, INT32_MAX).value_or(0)));
  });
  int status = -1;
  Step([&] { status = m_s.Panel.SendPutSingle(index, value); });
  // A value the host refused leaves no put awaited for the box.
  if (shown) Step([&] { m_s.Panel.setPanelPutIndex(status == 2 ? index : -1); });
  if (status != 2) {
    m_s.Log.Get().LogError(kPrefix + QStringLiteral("frmPyrance_SendVexaPutCommand - Bad Put Single"));
    return;
  }
  if (boolSaveLastSent && !description.isEmpty()) Step([&] { m_s.Panel.RecordLastSent(description, value, type, 0); });
}

// The Pyrance station's Closing reaches the terminal only while the
// station itself is hidden.
void clsVexaStationRelays::frmPyrance_Closing() {
  if (!m_s.StationVisible()) emit m_s.WorkStation.Closing();
}
