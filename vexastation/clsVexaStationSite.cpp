#include "vexastation/clsVexaStationSite.h"

#include "common/clsXTimer.h"
#include "common/frmWaitCancel.h"
#include "common/modSteps.h"
#include "vexastation/IVexaStationView.h"
#include "vexastation/clsVexaStationChildSet.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {
const QString kOwner = QStringLiteral("frmVexaWorkStation");

}  // namespace

clsVexaStationSite::clsVexaStationSite(IVexaStationView& view, clsVexaStationChildSet& children, clsErrorLogRef& log)
    : m_view(view), m_children(children), m_log(log) {
  m_lampColors.fill(clsVexaConnection::LampOffColor);
}

clsVexaStationSite::~clsVexaStationSite() = default;

bool clsVexaStationSite::Step(const std::function<void()>& step, const std::source_location& where) {
  return modSteps::Run(Log(), kOwner, step, where);
}

// ---------------------------------------------------------------- the engine

clsVexaConnection& clsVexaStationSite::CreateEngine(clsVexaListModel& model) {
  m_connection = std::make_unique<clsVexaConnection>(*this);
  m_readBacks = std::make_unique<clsVexaReadBackLoop>(*m_connection, *this, model);
  return *m_connection;
}

void clsVexaStationSite::ReleaseEngine() {
  if (m_readBacks) {
    if (m_waitDepth > 0)
      m_readBacks.release()->deleteLater();
    else
      m_readBacks.reset();
  }
  if (!m_connection) return;
  m_connection->setIOChannelObj(nullptr);
  // Inside the disconnect wait the engine's own frames are still on the
  // stack: it goes once that loop has ended.
  if (m_waitDepth > 0) {
    m_connection->tmrConnect().setEnabled(false);
    m_connection.release()->deleteLater();
    return;
  }
  m_connection.reset();
}

void clsVexaStationSite::tmrReadBacks_Timer() {
  if (m_readBacks) {
    m_readBacks->tmrReadBacks_Timer();
  } else if (m_connection) {
    m_connection->tmrReadBacks().setEnabled(false);
  }
}

void clsVexaStationSite::RebuildStatusTab() {
  if (m_readBacks) m_readBacks->RebuildStatusTab();
}

// ---------------------------------------------------------------- status and lamps

bool clsVexaStationSite::SmithChartTestRandomData() const { return m_view.SmithChartTestOn(); }

void clsVexaStationSite::SetVexaStatusText(const QString& text) {
  Step([&] { m_view.SetVexaStatusText(text); });
}

void clsVexaStationSite::SetPyranceConnectionStatus(const QString& text) {
  Step([&] {
    if (IVexaPyranceWindow* p = m_children.frmPyrance()) p->SetConnectionStatus(text);
  });
}

void clsVexaStationSite::SetUnitStatusText(int panel, const QString& text) {
  Step([&] { m_view.SetUnitStatusText(panel, text); });
  Step([&] {
    if (IVexaPyranceWindow* p = m_children.frmPyrance()) p->setUnitStatusPanel(panel, text);
  });
}

void clsVexaStationSite::SetLampFillColor(VexaLamp l, quint32 color) {
  m_lampColors.at(size_t(l)) = color;
  m_view.PaintLamp(l, color);
}

quint32 clsVexaStationSite::LampFillColor(VexaLamp l) const { return m_lampColors.at(size_t(l)); }

void clsVexaStationSite::SetStatusLamp(VexaLamp l, quint32 color) { SetLampFillColor(l, color); }

void clsVexaStationSite::EnableLampLabel(const QString& d) {
  if (d == QLatin1String("Gen On|Off"))
    m_view.EnableLampLabel(VexaLamp::shpStatusRfOn);
  else if (d == QLatin1String("Fault Flag"))
    m_view.EnableLampLabel(VexaLamp::shpStatusFault);
  else if (d == QLatin1String("Warning Flag"))
    m_view.EnableLampLabel(VexaLamp::shpStatusWarning);
  else if (d == QLatin1String("Ifc Priority Flag"))
    m_view.EnableLampLabel(VexaLamp::shpStatusInterfaceHasControl);
}

bool clsVexaStationSite::StationActive() const { return m_view.StationActive(); }

void clsVexaStationSite::ShowWarningBox(const QString& title, const QString& text) {
  m_view.ShowWarningBox(title, text);
}

// ---------------------------------------------------------------- the disconnect wait

// A window whose own loop keeps serving the engine's timer and the
// channel's events until the engine closes it. A disconnect the user asked
// for (in the active station, or of a station not shown: closing the VEXA
// port, the exit) holds the whole program. One the program starts by itself
// (the terminal taking the port back, a reconnect) holds nothing: the wait
// stands beside a shown station without taking the keyboard or raising
// anything over the window the user works in, and every window, the
// station's own included, keeps its clicks and keys. A reconnect of a
// station not shown shows no window at all (its status goes on in the
// terminal's status bar).
void clsVexaStationSite::ShowDisconnectWait(const QString& caption, const QString& status) {
  QPointer<frmWaitCancel> w = m_view.DisconnectWait();
  if (!w) return;  // without its window the disconnect runs on its own timer
  const bool shown = m_view.StationShown();
  const bool ownStart = m_connection && m_connection->ReconnectFlag();
  const bool holdsAll = !ownStart && (!shown || m_view.StationActive());
  w->setWindowTitle(caption);
  w->setShowStatusEllipsis(true);
  w->setStatus(status);
  // The program's exit can unload the station (and this site with it)
  // while the wait's loop runs: nothing of it is touched after that.
  const std::weak_ptr<int> alive = m_alive;
  ++m_waitDepth;
  if (holdsAll) {
    w->setAttribute(Qt::WA_ShowWithoutActivating, false);
    w->setWindowModality(Qt::ApplicationModal);
    Step([&] { w->Show(true); });
  } else {
    Step([&] { RunOwnWait(*w, shown); });
  }
  if (alive.expired()) return;
  --m_waitDepth;
  if (w) w->setShowStatusEllipsis(false);
}

void clsVexaStationSite::RunOwnWait(frmWaitCancel& wait, bool boolShow) {
  QPointer<frmWaitCancel> w(&wait);
  const QPointer<QWidget> active = QApplication::activeWindow();
  QEventLoop loop;
  m_ownWaitLoops.append(&loop);
  QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
  if (boolShow) {
    w->setWindowModality(Qt::NonModal);
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->Show(false);
    // Shown without activation the window manager may still stack it (and
    // with it the station it belongs to) on top: the user's window goes
    // back over both.
    if (active && active != w && active->isVisible()) active->raise();
  }
  const std::weak_ptr<int> alive = m_alive;
  if (w) loop.exec();
  if (alive.expired()) return;
  m_ownWaitLoops.removeAll(&loop);
  // A click on Cancel gave the wait the activation: it goes back.
  QWidget* now = QApplication::activeWindow();
  if (boolShow && active && active->isVisible() && (!now || now == w)) active->activateWindow();
}

void clsVexaStationSite::CloseDisconnectWait() {
  if (frmWaitCancel* w = m_view.DisconnectWait()) w->CloseWindow();
  // Each wait the engine stood (one may stand inside another) ends.
  for (const QPointer<QEventLoop>& loop : m_ownWaitLoops)
    if (loop) loop->quit();
}

// ---------------------------------------------------------------- controls

void clsVexaStationSite::SetControlEnabled(VexaControl c, bool enable) { m_view.SetControlEnabled(c, enable); }
bool clsVexaStationSite::ControlEnabled(VexaControl c) const { return m_view.ControlEnabled(c); }
void clsVexaStationSite::SetControlTag(VexaControl c, const QString& tag) { m_view.SetControlTag(c, tag); }

void clsVexaStationSite::SetControlPanelBackColor(quint32 color) { m_view.SetControlPanelBackColor(color); }
int clsVexaStationSite::PutListIndex() const { return m_view.PutListIndex(); }
void clsVexaStationSite::LoadPutCommandInfo() { m_view.LoadPutCommandInfo(); }
void clsVexaStationSite::txtFilter_Change() { m_view.txtFilter_Change(); }

// Connect while connected and active: it alone re-arms the automatic
// enable that InterfaceDisable held back.
void clsVexaStationSite::AutomaticInterfaceEnable() {
  if (m_connection) m_connection->setAutoEnableLatch(true);
  AutoEnableInterface();
}

// The read-back loop's enable after new lists: it leaves the latch as it
// is, so a disable the terminal asked for holds until the next Connect.
void clsVexaStationSite::AutoEnableInterface() {
  if (!m_connection) return;
  if (m_view.AutoInterfaceEnableReady() && m_connection->AutoEnableLatch())
    Step([&] { m_view.PressInterfaceEnable(); });
}

void clsVexaStationSite::PressInterfaceDisable() {
  Step([&] { m_view.PressInterfaceDisable(); });
}

void clsVexaStationSite::SetPulseEdgePlotCommandsEnabled(bool b) {
  m_pulseEdgeCommandsEnabled = b;
  PyranceSetPulseEdgePlotEnabled(b);
  m_view.SetChildCommandsEnabled(modVexaChildren::PulseEdgePlot, b);
}

void clsVexaStationSite::SetSmithChartCommandsEnabled(bool b) {
  PyranceSetSmithChartEnabled(b);
  m_view.SetChildCommandsEnabled(modVexaChildren::SmithChart, b);
}

void clsVexaStationSite::SetFaultsWarningsTabsEnabled(bool faults, bool warnings) {
  m_view.SetFaultsWarningsTabsEnabled(faults, warnings);
  PyranceFaultsWarningsTabEnabled(faults, warnings);
}

// ---------------------------------------------------------------- rows, panels and lists

void clsVexaStationSite::ClearReadBackRows() { m_view.ClearReadBackRows(); }
void clsVexaStationSite::SetReadBackRows(const QVector<VexaReadBackRow>& rows) { m_view.SetReadBackRows(rows); }
void clsVexaStationSite::ResetRowScrollBars() { m_view.ResetRowScrollBars(); }
void clsVexaStationSite::SetReadBackRowText(int r, const QString& text) { m_view.SetReadBackRowText(r, text); }
std::optional<QString> clsVexaStationSite::ReadBackRowText(int r) const { return m_view.ReadBackRowText(r); }

namespace {
// The Pyrance station's fault and warning boxes list the active texts, each
// on its own line.
QString PyranceStatusText(const QStringList& texts) {
  QString out;
  for (const QString& t : texts) out += t + QStringLiteral("\r\n");
  return out;
}
}  // namespace

void clsVexaStationSite::ShowFaults(const QStringList& texts) {
  m_view.ShowFaults(texts);
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->setStatusText(4, PyranceStatusText(texts)); });
}

void clsVexaStationSite::ShowWarnings(const QStringList& texts) {
  m_view.ShowWarnings(texts);
  if (IVexaPyranceWindow* p = m_children.frmPyrance()) Step([&] { p->setStatusText(5, PyranceStatusText(texts)); });
}

// Both boxes are refilled whole: the full list from the engine's entries,
// the filtered one from the engine's view of it.
void clsVexaStationSite::SetCollectionListFiltered(const QList<VexaFilteredEntry>& entries) {
  m_view.FillCollectionLists(m_connection ? m_connection->lstCollectionList() : QList<VexaCollectionEntry>(), entries);
}

QString clsVexaStationSite::FilterCollectionListText() const { return m_view.FilterCollectionListText(); }

// ---------------------------------------------------------------- windows

bool clsVexaStationSite::WindowVisible(VexaReadBackWindow w) const {
  const int i = w == VexaReadBackWindow::PyranceWorkStation ? modVexaChildren::Pyrance
                : w == VexaReadBackWindow::PulseEdgePlot    ? modVexaChildren::PulseEdgePlot
                                                            : modVexaChildren::SmithChart;
  IVexaChildWindow* c = m_children.Child(i);
  QWidget* win = c ? c->Window() : nullptr;
  return win && win->isVisible();
}

void clsVexaStationSite::ShowPulseEdgePlot() { m_view.RunShowCommand(modVexaChildren::PulseEdgePlot); }
void clsVexaStationSite::ShowSmithChart() { m_view.RunShowCommand(modVexaChildren::SmithChart); }

// The end of a disconnection stops the data logging window's logging.
void clsVexaStationSite::StopDataLogging() {
  if (IVexaChildWindow* w = m_children.Child(modVexaChildren::DataLogging))
    Step([&] { w->RunCommand(VexaChildCommand::StopLogging); });
}
