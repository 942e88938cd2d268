/*
 * Drives the work station for an Arvelle unit: it builds the window's commands, owns the child
 * windows and dialogs, and stands between the poll and whatever shows or records a value. Control
 * buttons and entries end as commands queued in m_poll, which sends through the station's QCL
 * host; the poll hands its results back to the station, which passes them to the window, the strip
 * chart and the data log. The window, host and poll exist from construction, the children only
 * between Load and Unload. Connect and Disconnect start and stop the polling, and m_connected
 * decides whether it resumes after an interruption.
 */
#include "arvelle/frmArvelleWorkStation.h"

#include "arvelle/clsArvelleFpgaDownload.h"
#include "arvelle/clsArvellePoll.h"
#include "arvelle/clsArvelleStationWindow.h"
#include "arvelle/frmArvelleGenRep.h"
#include "charts/widgets/frmStripChart.h"
#include "common/about/frmAbout.h"
#include "common/clsHeldRepeat.h"
#include "common/clsXTimer.h"
#include "common/frmPassword.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "common/modSteps.h"
#include "datalog/widgets/frmDataLogging.h"
#include "downloads/clsSecretEntry.h"
#include "framectl/Panelry.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "protocols/clsQclHost.h"
#include "terminaltools/frmRecipeBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleHints>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using E = ChildWindowEvent;
using I = clsCommandSurface::Item;
using modArvelleCommands::Entry;

namespace {
// The requests the strip chart and the data logging window raise that the
// station passes on as its own.
constexpr std::initializer_list<E> RelayedChildEvents = {
    E::Activated,        E::ShowTerminal,  E::ShowArvelleWorkStation, E::OpenPort,      E::ClosePort,
    E::ShowPortSettings, E::CyclePortType, E::SetPortType,            E::SetPortNumber, E::SetBaudRate};

const QStringList HiddenChildMenus = {QStringLiteral("mnuVexaPort"), QStringLiteral("mnuZephrelPort"),
                                      QStringLiteral("mnuWorkStationPyrance"), QStringLiteral("mnuWorkStationVexa"),
                                      QStringLiteral("mnuWorkStationZephrel")};
}  // namespace

// The poll receives this twice, once to send its commands through and once as the place for its
// results.
frmArvelleWorkStation::frmArvelleWorkStation()
    : m_window(std::make_unique<clsArvelleStationWindow>()),
      objQclHost(std::make_unique<clsQclHost>()),
      m_poll(std::make_unique<clsArvellePoll>(this, this)) {
  connect(objQclHost.get(), &clsQclHost::CommandFinished, m_poll.get(), &clsArvellePoll::objQclHost_CommandFinished);
  tmrButtonScroll = new clsXTimer(this);
  tmrButtonScroll->setInterval(RepeatFastMs);
  m_repeat = std::make_unique<clsHeldRepeat>(
      *tmrButtonScroll,
      [this] {
        // A negative m_doubleClickTime means that the system's double-click interval applies; zero
        // or more replaces it.
        return m_doubleClickTime >= 0 ? m_doubleClickTime : QGuiApplication::styleHints()->mouseDoubleClickInterval();
      },
      RepeatFastMs,
      [this] {
        // A repeat ends by itself once its button is forgotten or disabled: the function then
        // drops the button and returns false instead of clicking.
        if (!m_repeatButton || !m_repeatButton->isEnabled()) {
          m_repeatButton = nullptr;
          return false;
        }
        m_repeatButton->click();
        return true;
      });
  connect(tmrButtonScroll, &clsXTimer::Tick, this, [this] { Step([this] { tmrButtonScroll_Timer(); }); });
  connect(m_window.get(), &clsArvelleStationWindow::Activated, this, [this] { m_events.Raise(E::Activated); });
  connect(m_window.get(), &clsArvelleStationWindow::CloseRequested, m_window.get(), &QWidget::hide);
  // The station's own requests, and those it relays from its children, as
  // its events towards the terminal window.
  RelayPortRequests(&m_events, {{E::Activated, [this](int) { emit Activated(); }},
                                {E::ShowArvelleWorkStation, [this](int) { emit ShowArvelleWorkStation(); }}});
}

// Hands one piece of work to modSteps::Run with the station's log and the place of the call, so a
// report can name the step it came from.
bool frmArvelleWorkStation::Step(const std::function<void()>& step, const std::source_location& where) {
  return modSteps::Run(m_log.Get(), QStringLiteral("frmArvelleWorkStation"), step, where);
}

frmArvelleWorkStation::~frmArvelleWorkStation() {
  if (m_loaded && !m_unloaded) Unload();
}

QWidget* frmArvelleWorkStation::Window() { return m_window.get(); }

// ---------------------------------------------------------------------------
// Load and unload

void frmArvelleWorkStation::Load() {
  // The order matters: the commands are built first because the wiring and the children's state
  // refer to menu items by name, the children come before WireChildren, and the item tables are
  // filled before the chart and the logging window load their lists from them. The station ends
  // disabled and blank until Connect.
  m_connected = false;
  m_poll->setControlLoopState(0);
  BuildCommands();
  LoadStripChart();
  LoadDataLogging();
  LoadRecipeBuilder();
  // The station owns its dialogs as their parent, so closing one gives the
  // focus back to the station (and never to the terminal window, whose
  // activation would disconnect the station).
  frmGenRep = std::make_unique<frmArvelleGenRep>(m_window.get());
  frmSendProgress = std::make_unique<frmWaitCancelProgress>(m_window.get());
  // The download works on the progress window and on cdlFiles, so frmSendProgress has to exist
  // first, and Unload drops the download before it.
  m_download = std::make_unique<clsArvelleFpgaDownload>(*this, *frmSendProgress, cdlFiles);
  m_download->setErrorLogObj(m_log.Shared());
  frmAboutWin = std::make_unique<frmAbout>(m_window.get());
  frmAboutWin->setShowRefreshButton(true);
  m_items.LoadDefaults();
  WireChildren();
  WireControls();
  // Stop Recipe starts as the builder's Stop button stands: nothing runs.
  m_window->Commands().setEnabled(QStringLiteral("mnuToolsRecipeStop"), frmRecipe->cmdRecipeStop->isEnabled());
  // The lists are loaded after WireChildren, so that the axis reports raised below reach m_items,
  // which needs them to route values to the chart.
  frmStrip->LoadList(m_items.ItemDescriptions(), m_items.ItemIsBoolean(), m_items.ItemCannotBeGraphed());
  // Ticking the axes makes the chart tell which item each one shows.
  for (int k = 0; k < frmStripChart::AxisCount; ++k) frmStrip->SetYAxisActive(k, true);
  frmLogging->LoadList(m_items.ItemDescriptions(), QVector<bool>(m_items.ItemIsBoolean().begin(),
                                                                 m_items.ItemIsBoolean().end()),
                       m_items.ItemCanBeTrigger(), m_items.ItemTicked());
  SetAdvancedOptionsShown(false);
  EnableControls(false);
  ClearStatusDisplay();
  m_loaded = true;
}

void frmArvelleWorkStation::LoadStripChart() {
  frmStrip = std::make_unique<frmStripChart>();
  frmStrip->setWinRegistrySection(QStringLiteral("ArvelleStripChart"));
  frmStrip->Load();
  frmStrip->setWindowTitle(modProgram::Caption(StripChartName));
  clsCommandSurface& c = frmStrip->Commands();
  for (const QString& m : HiddenChildMenus) c.setVisible(m, false);
  // The Pyrance, VEXA and Zephrel station buttons, the VEXA and Zephrel
  // port keys and the separator behind each group.
  for (int p : {3, 4, 5, 11, 12, 13, 14, 15, 16, 17}) c.HideToolbarButton(p);
}

void frmArvelleWorkStation::LoadDataLogging() {
  frmLogging = std::make_unique<frmDataLogging>();
  frmLogging->setWinRegistrySection(QStringLiteral("ArvelleDataLogging"));
  frmLogging->Form_Load();
  for (const QString& m : HiddenChildMenus) frmLogging->Commands().setVisible(m, false);
}

void frmArvelleWorkStation::LoadRecipeBuilder() {
  frmRecipe = std::make_unique<frmRecipeBuilder>();
  frmRecipe->setWindowTitle(modProgram::Caption(QStringLiteral("Arvelle Recipe Builder")));
  frmRecipe->setMacroButtonCommandsVisible(false);
}

// Joins the children to the station: chart axis changes update m_items, enabled states are copied
// into the station's menu, and recipe loop and stop go straight to the poll. Requests listed in
// RelayedChildEvents are raised again as the station's own.
void frmArvelleWorkStation::WireChildren() {
  ForwardChildWindowEvents(&frmStrip->Events(), &m_events, RelayedChildEvents);
  ForwardChildWindowEvents(frmLogging->Events(), &m_events, RelayedChildEvents);
  connect(frmStrip.get(), &frmStripChart::YAxisActivated, this,
          [this](int axis, const QString&, int listIndex, bool) { m_items.YAxisActivated(axis, listIndex); });
  connect(frmStrip.get(), &frmStripChart::YAxisDeactivated, this,
          [this](int, int listIndex) { m_items.YAxisDeactivated(listIndex); });
  connect(frmStrip.get(), &frmStripChart::SaveGraphAsEnabledChange, this,
          [this] { Step([this] { frmStrip_SaveGraphAsEnabledChange(); }); });
  connect(frmStrip.get(), &frmStripChart::PrintGraphEnabledChange, this,
          [this] { Step([this] { frmStrip_PrintGraphEnabledChange(); }); });
  // Print is switched off outright here, not through frmStrip_PrintGraphEnabledChange, because
  // that one asks isVisible and the chart may still be visible while it is closing.
  connect(&frmStrip->Events(), &clsChildWindowEvents::Closing, this, [this] {
    Step([this] { m_window->Commands().setEnabled(QStringLiteral("mnuFilePrintStripChartGraph"), false); });
  });
  connect(frmLogging.get(), &frmDataLogging::LoggingStateChanged, this,
          [this](int) { Step([this] { frmLogging_LoggingStateChanged(); }); });
  connect(frmRecipe.get(), &frmRecipeBuilder::Activated, this, [this] { m_events.Raise(E::Activated); });
  connect(frmRecipe.get(), &frmRecipeBuilder::RecipeLooped, m_poll.get(), &clsArvellePoll::frmRecipe_RecipeLooped);
  connect(frmRecipe.get(), &frmRecipeBuilder::RecipeStopped, m_poll.get(), &clsArvellePoll::frmRecipe_RecipeStopped);
  connect(frmRecipe.get(), &frmRecipeBuilder::RecipeButtonsUpdated, this,
          [this] { Step([this] { frmRecipe_RecipeButtonsUpdated(); }); });
  connect(frmRecipe.get(), &frmRecipeBuilder::RecipeStatusUpdated, this,
          [this](const QString& s) { m_window->SetStatusPanel(3, s); });
  connect(frmAboutWin.get(), &frmAbout::Refresh, this, [this] { Step([this] { AboutRefresh(); }); });
}

// Collects the rows first and builds the surface from them in one go. Rows stand in menu order,
// while the number in OnToolbar is a toolbar position: 7 to 10 are logging, 11 a separator, 12 the
// strip chart, 14 a separator, 15 to 18 the recipe keys, 19 a separator and 20 Gen Rep. Moving a
// key therefore means renumbering it together with its neighbours.
void frmArvelleWorkStation::BuildCommands() {
  const auto run = [this](void (frmArvelleWorkStation::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  // This separator gets a name of its own because SetAdvancedOptionsShown shows and hides it by
  // that name.
  I toolsDash4 = I::Separator("mnuTools");
  toolsDash4.Name = QStringLiteral("mnuToolsDash4");
  QList<I> rows{
      I::Menu("mnuFile", "&File"),
      I::Entry("mnuFile", "mnuFileStartDataLogging", "&Start Data Logging", "Ctrl+S",
               run(&frmArvelleWorkStation::mnuFileStartDataLogging_Click))
          .OnToolbar("startlogging", 7, "Start Data Logging    Ctrl+S"),
      I::Entry("mnuFile", "mnuFileStopDataLogging", "Stop Data &Logging", "Ctrl+L",
               run(&frmArvelleWorkStation::mnuFileStopDataLogging_Click))
          .OnToolbar("stoplogging", 8, "Stop Data Logging    Ctrl+L"),
      I::Separator("mnuFile"),
  };
  rows << clsCommandSurface::StripChartFileRows(13, run(&frmArvelleWorkStation::mnuFileSaveStripChartGraphAs_Click),
                                                run(&frmArvelleWorkStation::mnuFilePrintStripChartGraph_Click));
  rows << QList<I>{
      I::Separator("mnuFile"),
      I::Entry("mnuFile", "mnuFileOpenRecipe", "Op&en Recipe...", {}, run(&frmArvelleWorkStation::mnuFileOpenRecipe_Click))
          .OnToolbar("recipeopen", 18, "Open Recipe...    Ctrl+E"),
      I::Separator("mnuFile"),
      I::Entry("mnuFile", "mnuFileClose", "&Close", {}, run(&frmArvelleWorkStation::mnuFileClose_Click)),
  };
  rows << clsCommandSurface::EditRows(true);
  rows << QList<I>{
      I::Menu("mnuView", "&View"),
      I::Entry("mnuView", "mnuViewStripChartSetTimeScrollingAutoFit", "Strip Chart - S&et Time, Scrolling, and Auto-Fit",
               "F2", [this] { frmStrip->mnuViewSetTimeScrollingAutoFit_Click(); }),
      I::Entry("mnuView", "mnuViewStripChartSetTimeScrolling", "Strip Chart - Set T&ime and Scrolling", "Shift+F2",
               [this] { frmStrip->mnuViewSetTimeScrolling_Click(); }),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewStripChartScrolling", "Strip Chart - &Scrolling Time Axis", "F3",
               [this] { frmStrip->ChooseTimeAxisOption(1); }),
      I::Entry("mnuView", "mnuViewStripChartFixed", "Strip Chart - &Fixed Time Axis", "Shift+F3",
               [this] { frmStrip->ChooseTimeAxisOption(0); }),
      I::Separator("mnuView"),
      I::Entry("mnuView", "mnuViewStripChartClearAllAxes", "Strip Chart - &Clear All Axes", "F4",
               [this] { frmStrip->mnuViewClearAllAxes_Click(); }),
      I::Menu("mnuControl", "C&ontrol"),
      I::Entry("mnuControl", "mnuControlSetpoint", "Set Cursor for Set&point", "Ctrl+P",
               [this] { SelectEntry(Entry::Setpoint); }),
      I::Entry("mnuControl", "mnuControlPulseHighTime", "Set Cu&rsor for Pulse High Time", "Ctrl+Q",
               [this] { SelectEntry(Entry::PulseHighTime); }),
      I::Entry("mnuControl", "mnuControlPulseLowTime", "Set Cursor for Pulse Lo&w Time", {},
               [this] { SelectEntry(Entry::PulseLowTime); }),
      I::Separator("mnuControl"),
  };
  // A switch entry clicks its button in place of sending the command itself, so menu and button
  // share one handler, and a disabled button ignores the menu too.
  for (const modArvelleCommands::SwitchRow& r : modArvelleCommands::Switches()) {
    const QString button = r.Button;
    rows << I::Entry("mnuControl", r.MenuName, r.MenuCaption, r.Shortcut, [this, button] {
      if (auto* b = m_window->findChild<QPushButton*>(button)) b->click();
    });
  }
  rows << clsCommandSurface::WorkStationRows(clsCommandSurface::TerminalOnlyWorkStationMenu())
       << I::ToolbarSeparator(2)
       << I::Menu("mnuTools", "&Tools")
       << I::Entry("mnuTools", "mnuToolsDataLogging", "Show &Data Logging", "Ctrl+D",
                   run(&frmArvelleWorkStation::mnuToolsDataLogging_Click))
              .OnToolbar("datalogging", 9, "Show Data Logging    Ctrl+D")
       << I::Entry("mnuTools", "mnuToolsDataLoggingOptions", "Data Logging &Options...", "Ctrl+O",
                   run(&frmArvelleWorkStation::mnuToolsDataLoggingOptions_Click))
              .OnToolbar("dataloggingsettings", 10, "Data Logging Options...    Ctrl+O")
       << I::Separator("mnuTools")
       << I::Entry("mnuTools", "mnuToolsStripChart", "Show S&trip Chart", "Ctrl+T",
                   run(&frmArvelleWorkStation::mnuToolsStripChart_Click))
              .OnToolbar("stripchart", 12, "Show Strip Chart    Ctrl+T")
       << I::Separator("mnuTools")
       << I::Entry("mnuTools", "mnuToolsRecipeRun", "Run Reci&pe", "F11", run(&frmArvelleWorkStation::mnuToolsRecipeRun_Click))
              .OnToolbar("reciperun", 15, "Run Recipe    F11")
       << I::Entry("mnuTools", "mnuToolsRecipeStop", "&Stop Recipe", "Shift+F11",
                   run(&frmArvelleWorkStation::mnuToolsRecipeStop_Click))
              .OnToolbar("recipestop", 16, "Stop Recipe    Shift+F11")
       << I::Entry("mnuTools", "mnuToolsRecipeBuilder", "Show &Recipe Builder", "Ctrl+R",
                   run(&frmArvelleWorkStation::mnuToolsRecipeBuilder_Click))
              .OnToolbar("recipebuilder", 17, "Show Recipe Builder    Ctrl+R")
       << I::Separator("mnuTools")
       << I::Entry("mnuTools", "mnuToolsShowAdvancedOptions", "Show &Advanced Options...", "F8",
                   run(&frmArvelleWorkStation::mnuToolsShowAdvancedOptions_Click))
       << I::Entry("mnuTools", "mnuToolsHideAdvancedOptions", "&Hide Advanced Options", "Shift+F8",
                   run(&frmArvelleWorkStation::mnuToolsHideAdvancedOptions_Click))
       << toolsDash4
       << I::Entry("mnuTools", "mnuToolsGenRep", "Show &Gen Rep", "Ctrl+G",
                   [this] {
                     // The toolbar key runs it only while the button shows.
                     if (m_window->Commands().isVisible(QStringLiteral("mnuToolsGenRep"))) mnuToolsGenRep_Click();
                   })
              .OnToolbar("genrep", 20, "Show Gen Rep    Ctrl+G")
       << I::Entry("mnuTools", "mnuToolsDownloadFpgaSoftware", "Do&wnload Fpga Software...", "Ctrl+Z",
                   run(&frmArvelleWorkStation::mnuToolsDownloadFpgaSoftware_Click))
       << clsCommandSurface::PortMenu(
              {clsCommandSurface::Port::Terminal, clsCommandSurface::TerminalPortKeys(), "port", 3, 4, 5})
       << I::ToolbarSeparator(6) << I::ToolbarSeparator(11) << I::ToolbarSeparator(14) << I::ToolbarSeparator(19)
       << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpDebugLog", "Show &Debug Log", "F9", [this] { m_log.Get().PrintMessageBoxErrorLog(); })
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   [this] { m_log.Get().ClearErrorLog(); })
       << I::Separator("mnuHelp")
       << I::Entry("mnuHelp", "mnuHelpAboutArvelle", "&About Tessaline", "F7", [this] { mnuHelpAboutArvelle_Click(); })
       << I::Popup("mnuPopupControl", "Popup Control")
       << I::Entry("mnuPopupControl", "mnuPopupControlAddToRecipe", "Add to Recipe", {},
                   [this] { mnuPopupControlAddToRecipe_Click(); });
  // Events and log are set before Build, and the calls after it name items that only exist once it
  // has run.
  clsCommandSurface& c = m_window->Commands();
  c.setEvents(&m_events);
  c.setErrorLog(QStringLiteral("frmArvelleWorkStation"), [this]() -> clsErrorLog& { return m_log.Get(); });
  c.Build(m_window.get(), rows);
  m_window->PlaceCommands();
  for (const char* k : {"portopen", "portclose"}) c.setButtonEnabled(QString::fromLatin1(k), false);
  // These begin disabled and are switched later by the children's reports, in
  // frmLogging_LoggingStateChanged, frmStrip_SaveGraphAsEnabledChange and
  // frmRecipe_RecipeButtonsUpdated.
  for (const char* n : {"mnuFileStartDataLogging", "mnuFileSaveStripChartGraphAs", "mnuToolsRecipeRun"})
    c.setEnabled(QString::fromLatin1(n), false);
  // Printing follows the strip chart once it is shown.
  c.setEnabled(QStringLiteral("mnuFilePrintStripChartGraph"), false);
  m_mirror = std::make_unique<clsPortStatusMirror>(&c, m_window.get());
  m_mirror->setTerminalPortControls(
      clsPortStatusMirror::ControlsFor(QStringLiteral("mnuTerminalPort"), QStringLiteral("port")));
  m_window->setWindowTitle(modProgram::Caption(WindowName));
}

// Takes the station down in order: poll timers, download, child windows, dialogs, the host's
// command and then the window. m_unloaded is set before the first step, so a second call, even one
// made during the teardown, returns at once. The children's pointers are reset one by one, which
// is why the methods that the poll calls test them for null.
void frmArvelleWorkStation::Unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  Step([this] { m_poll->StopTimers(); });
  Step([this] {
    if (m_download) m_download->Abort();
  });
  Step([this] {
    if (frmSendProgress) frmSendProgress->hide();
    m_download.reset();
    frmSendProgress.reset();
  });
  Step([this] {
    if (frmStrip) frmStrip->Unload();
    frmStrip.reset();
  });
  Step([this] {
    if (frmLogging) frmLogging->Form_Unload();
    frmLogging.reset();
  });
  Step([this] {
    if (frmRecipe) frmRecipe->Unload();
    frmRecipe.reset();
  });
  // These dialogs also have the window as their Qt parent. Deleting them here, while it still
  // exists, takes them out of its child list, so they are not deleted twice.
  Step([this] { frmGenRep.reset(); });
  Step([this] { frmAboutWin.reset(); });
  // The false asks the host not to raise CommandFinished, which would otherwise start the poll's
  // reply handling in the middle of the teardown.
  Step([this] { objQclHost->StopCommand(false); });
  m_channel = nullptr;
  Step([this] {
    // Without this the close request would only hide the window.
    m_window->setUnloading();
    m_window->close();
  });
  // Stopped a second time because m_connected may still be true, and ResumeStatusPoll would have
  // started the poll again if a step above led to it.
  Step([this] { m_poll->StopTimers(); });
}

// ---------------------------------------------------------------------------
// Members for the owner

void frmArvelleWorkStation::setErrorLogObj(ErrorLogPtr log) {
  // The log goes to the parts that exist now. Of the parts that Load creates, only the download is
  // given m_log there, so the other children need this call after Load.
  m_log.Set(log);
  m_poll->setErrorLogObj(log);
  objQclHost->setErrorLogObj(log);
  if (frmStrip) frmStrip->setErrorLogObj(log);
  if (frmLogging) frmLogging->setErrorLogObj(log);
  if (frmGenRep) frmGenRep->setErrorLogObj(log);
  if (frmRecipe) frmRecipe->setErrorLogObj(log);
  if (m_download) m_download->setErrorLogObj(log);
}

// The path is not kept here: a call before Load reaches nobody, because both users of it are
// created there.
void frmArvelleWorkStation::setSecretsPath(const QString& strPath) {
  if (frmGenRep) frmGenRep->setSecretsPath(strPath);
  if (m_download) m_download->setSecretsPath(strPath);
}

// The report tool and the recipe builder get the channel itself, not the station's host. They are
// created by Load, so the channel has to be set after it to reach them.
void frmArvelleWorkStation::setIOChannelObj(IIOChannel* ch) {
  m_channel = ch;
  objQclHost->setIOChannelObj(ch);
  if (frmGenRep) frmGenRep->setIOChannelObj(ch);
  if (frmRecipe) frmRecipe->setIOChannelObj(ch);
}

// Walks from the active window up through its parents, so a dialog counts by its owner: the
// password prompt is no match itself, but its parent is m_window. With no window of this program
// active the answer is false.
bool frmArvelleWorkStation::ActiveForm() const {
  // The station's own dialogs (report tool, progress, About, password)
  // count as the station: they stand in front of it while it works.
  for (const QWidget* a = QApplication::activeWindow(); a; a = a->parentWidget())
    if (a == m_window.get() || a == frmLogging.get() || a == frmStrip.get() || a == frmRecipe.get()) return true;
  return false;
}

// A second call while connected does nothing. The byte goes out before the receive buffers are
// cleared, so whatever has come in by then is dropped before the poll starts.
void frmArvelleWorkStation::Connect() {
  if (m_connected) return;
  if (m_channel) m_channel->SendByte(27);
  EnableControls(true);
  ClearStatusDisplay();
  if (m_channel) m_channel->ClearReceiveBuffers();
  m_poll->StartPoll();
  m_connected = true;
}

// The poll is stopped before the display is cleared, so that no further poll result is written
// over the cleared fields.
void frmArvelleWorkStation::Disconnect() {
  if (!m_connected) return;
  m_poll->StopStatusPoll();
  EnableControls(false);
  ClearStatusDisplay();
  m_connected = false;
}

// One settings object feeds the mirror, panel 1 and the two children, each window under its own
// name. A null pointer leaves all of them as they were.
void frmArvelleWorkStation::SetTerminalPortStatus(frmDualPortSettings* ps) {
  if (!ps) return;
  m_mirror->SetTerminalPortStatus(*ps, WindowName);
  m_window->SetStatusPanel(1, ps->PortStatusString(frmDualPortSettings::TerminalPortIndex));
  if (frmStrip) frmStrip->SetTerminalPortStatus(*ps, StripChartName);
  if (frmLogging) frmLogging->SetTerminalPortStatus(*ps, DataLoggingName);
}

void frmArvelleWorkStation::EnableControls(bool on) {
  m_window->EnableControls(on);
  clsCommandSurface& c = m_window->Commands();
  c.setEnabled(QStringLiteral("mnuToolsGenRep"), on);
  for (const char* n : {"mnuControlSetpoint", "mnuControlPulseHighTime", "mnuControlPulseLowTime"})
    c.setEnabled(QString::fromLatin1(n), on);
  for (const modArvelleCommands::SwitchRow& r : modArvelleCommands::Switches()) c.setEnabled(r.MenuName, on);
  // A button held down while the station disconnects must not leave its repeat running.
  if (!on) StopButtonRepeat();
}

void frmArvelleWorkStation::ClearStatusDisplay() { modArvelleStatus::ClearStatusDisplay(*this); }

// ---------------------------------------------------------------------------
// Commands

void frmArvelleWorkStation::mnuHelpAboutArvelle_Click() {
  // The request is queued before exec because exec holds this method until the dialog closes; the
  // answer arrives meanwhile through SetProductInfo.
  Step([this] { AboutRefresh(); });
  if (frmAboutWin) frmAboutWin->exec();
}

// The old text is set to unknown first, so a failed or unanswered request does not leave an
// earlier revision standing. The dialog's Refresh runs the same method.
void frmArvelleWorkStation::AboutRefresh() {
  if (frmAboutWin) frmAboutWin->ArvelleProductInfoUnknown();
  m_poll->QueueControlCommand(QStringLiteral("Z"),
                              QStringLiteral("There was an error sending the revision command.  Please check the "
                                             "debug log for details."),
                              QStringLiteral("Error Sending Revision Command - "));
}

// Only the minimized bit is cleared: a window that was maximized before it was minimized comes
// back maximized. The focus is asked for last, after the window is shown and raised.
void frmArvelleWorkStation::ShowChild(QWidget* w) {
  if (!w) return;
  w->show();
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->raise();
  w->activateWindow();
}

void frmArvelleWorkStation::ToolbarButtonClick(const QString& k) { m_window->Commands().ButtonClick(k); }

// ---------------------------------------------------------------------------
// File, Edit, View, Work Station and Tools menus

void frmArvelleWorkStation::mnuFileStartDataLogging_Click() { frmLogging->mnuFileStartDataLogging_Click(); }
// Clicking does nothing on a disabled button, so this entry obeys the logging window's own state.
void frmArvelleWorkStation::mnuFileStopDataLogging_Click() { frmLogging->cmdStopLogging->click(); }
void frmArvelleWorkStation::mnuFileSaveStripChartGraphAs_Click() { frmStrip->mnuFileSaveGraphAs_Click(); }
void frmArvelleWorkStation::mnuFilePrintStripChartGraph_Click() { frmStrip->mnuFilePrintGraph_Click(); }
void frmArvelleWorkStation::mnuFileClose_Click() { m_window->hide(); }

// Opens the chosen file in the builder, which is shown first. cdlFiles is shared with the
// download, so both work from the same dialog state, including the last file name.
void frmArvelleWorkStation::mnuFileOpenRecipe_Click() {
  try {
    const auto r = modMain::ShowOpenDialog(cdlFiles, QStringLiteral("Open Recipe - ") + modProgram::ProgramTitle,
                                           QStringLiteral("Recipe Files (*.tsr)|*.tsr|All Files (*.*)|*.*"), this);
    if (r != modMain::DialogResult::Chosen) return;
    mnuToolsRecipeBuilder_Click();
    frmRecipe->RecipeOpen(cdlFiles.FileName, false, true);
  } catch (const std::exception& e) {
    m_log.LogError(QStringLiteral("frmArvelleWorkStation: mnuFileOpenRecipe_Click - ") + QString::fromLocal8Bit(e.what()));
  }
}

// Places the window relative to the station on its first showing only, and later leaves it where
// the user put it. boolShownBefore refers to the caller's flag, one for each child. At 15 twips to
// the pixel an offset of 300 would be 20 pixels right and down.
void frmArvelleWorkStation::ShowChildFirstAt(QWidget* w, int intOffsetTwips, bool& boolShownBefore) {
  if (!w) return;
  if (!boolShownBefore) {
    const int px = modNumeric::TwipsToPixels(intOffsetTwips);
    Step([&] { w->move(m_window->pos() + QPoint(px, px)); });
    boolShownBefore = true;
  }
  ShowChild(w);
}

void frmArvelleWorkStation::mnuToolsDataLogging_Click() {
  ShowChildFirstAt(frmLogging.get(), DataLoggingOffset, m_loggingShown);
}

void frmArvelleWorkStation::mnuToolsDataLoggingOptions_Click() { frmLogging->mnuToolsOptions_Click(); }

// Does not use ShowChildFirstAt, because the chart is brought back by its own Restore. The print
// entry is updated last, as it depends on the chart being visible.
void frmArvelleWorkStation::mnuToolsStripChart_Click() {
  if (!frmStrip) return;
  if (!m_stripShown) {
    const int px = modNumeric::TwipsToPixels(StripChartOffset);
    Step([&] { frmStrip->move(m_window->pos() + QPoint(px, px)); });
    m_stripShown = true;
  }
  Step([this] { frmStrip->show(); });
  Step([this] { frmStrip->Restore(); });
  Step([this] { frmStrip_PrintGraphEnabledChange(); });
}

void frmArvelleWorkStation::mnuToolsRecipeRun_Click() { frmRecipe->cmdRecipeRun_Click(); }
void frmArvelleWorkStation::mnuToolsRecipeStop_Click() { frmRecipe->cmdRecipeStop_Click(); }

void frmArvelleWorkStation::mnuToolsRecipeBuilder_Click() {
  ShowChildFirstAt(frmRecipe.get(), RecipeBuilderOffset, m_recipeShown);
}

// Sends the typed key to the unit and shows no options itself: they appear when HandleKeyReply
// reports success. A cancelled prompt leaves key empty, which fails the length test. With abc as
// the key the command is kabc.
void frmArvelleWorkStation::mnuToolsShowAdvancedOptions_Click() {
  QString key;
  {
    frmPassword prompt(m_window.get());
    prompt.setShowSavePassword(false);
    prompt.exec();
    if (!prompt.Canceled()) key = prompt.Password();
  }
  ActivateAgain();
  // The unit judges the key; the window keeps none of its own. Only three
  // printable characters go out: a pasted CR would end the command early
  // and start another.
  if (key.size() != 3 || !clsSecretEntry::IsPrintableAscii(key)) return;
  QueueControlCommand(QStringLiteral("k") + key,
                      QStringLiteral("There was an error sending the key command.  Please check the debug log for "
                                     "details."),
                      QStringLiteral("Error Sending Key Command - "));
}

void frmArvelleWorkStation::mnuToolsHideAdvancedOptions_Click() { SetAdvancedOptionsShown(false); }

// Keeps the advanced items in one state: the Open Loop button and entry, the Controller Output
// caption and value, and the Gen Rep and download commands. The Show and Hide entries are enabled
// in opposition, so one of the two can be chosen at a time. Visibility is separate from
// EnableControls, which decides whether Gen Rep can be used.
void frmArvelleWorkStation::SetAdvancedOptionsShown(bool on) {
  m_advancedShown = on;
  clsArvelleStationWindow* w = m_window.get();
  clsCommandSurface& c = w->Commands();
  Step([&] {
    Panelry* f = w->fmeControlLevelingMode;
    f->resize(f->width(), modNumeric::TwipsToPixels(on ? LevelingFrameShownTwips : LevelingFrameHiddenTwips));
  });
  Step([&] { w->cmdControlLevelingModeOpenLoop->setVisible(on); });
  Step([&] { c.setVisible(QStringLiteral("mnuControlOpenLoop"), on); });
  Step([&] { w->lblStatusControllerOutput->setVisible(on); });
  Step([&] { w->lblStatusValue[size_t(modArvelleStatus::Value::ControllerOutput)]->setVisible(on); });
  Step([&] { c.setEnabled(QStringLiteral("mnuToolsShowAdvancedOptions"), !on); });
  Step([&] { c.setEnabled(QStringLiteral("mnuToolsHideAdvancedOptions"), on); });
  Step([&] { c.setVisible(QStringLiteral("mnuToolsDash4"), on); });
  Step([&] { c.setVisible(QStringLiteral("mnuToolsGenRep"), on); });
  // The toolbar key is addressed by position, so GenRepButtonPosition has to agree with the 20
  // given in BuildCommands.
  Step([&] { c.setButtonVisible(GenRepButtonPosition, on); });
  Step([&] { c.setVisible(QStringLiteral("mnuToolsDownloadFpgaSoftware"), on); });
}

void frmArvelleWorkStation::mnuToolsGenRep_Click() {
  if (!frmGenRep) return;
  // The report tool talks to the unit on the same channel: no poll meanwhile.
  m_poll->StopStatusPoll();
  // This call returns when the tool is hidden. Polling then resumes only if the station is still
  // connected, which may have changed meanwhile.
  frmGenRep->exec();
  ActivateAgain();
  ResumeStatusPoll();
}

void frmArvelleWorkStation::mnuToolsDownloadFpgaSoftware_Click() {
  if (m_download) m_download->mnuToolsDownloadFpgaSoftware_Click();
  ActivateAgain();
}

void frmArvelleWorkStation::ActivateAgain() {
  // After a modal window of its own the station is the active window
  // again, as its user left it (whatever the platform picks next). That is
  // an activation like any other, now and when the window system has
  // carried it out: the terminal's activation timer may fire in between,
  // find no window active and take the station's connection away.
  if (!m_window->isVisible()) return;
  // Set before activateWindow, so the coming activation is already marked to be counted when it
  // arrives. The Raise below is the immediate one.
  m_window->CountNextActivation();
  m_window->activateWindow();
  m_events.Raise(E::Activated);
}

void frmArvelleWorkStation::ResumeStatusPoll() {
  if (m_connected) m_poll->StartPoll();
}

// Success shows the advanced options and refusal hides them, even if they were shown before.
// boolStartPoll tells the poll whether to go on: it is true without a download or when the
// download does not claim the reply, and false when KeyReply returns true.
bool frmArvelleWorkStation::HandleKeyReply(const QString& strCommand, bool boolSuccess, const QString&,
                                           const QString&, bool& boolStartPoll) {
  SetAdvancedOptionsShown(boolSuccess);
  // During a download the download moves on and resumes the poll itself.
  boolStartPoll = !(m_download && m_download->KeyReply(strCommand, boolSuccess));
  return true;
}

// Works like the key reply but leaves the advanced options alone, and passes the download the data
// as received, before stripping.
bool frmArvelleWorkStation::HandleDataModeReply(const QString&, bool, const QString&, const QString& strUnstrippedData,
                                                bool& boolStartPoll) {
  boolStartPoll = !(m_download && m_download->DataModeReply(strUnstrippedData));
  return true;
}

// Adds the command through the builder's own controls, so its rules apply, and a disabled Add
// button adds nothing. The carriage return is switched off, so that the text goes in as
// ShowControlPopup stored it.
void frmArvelleWorkStation::mnuPopupControlAddToRecipe_Click() {
  if (!frmRecipe) return;
  frmRecipe->txtAddText->setText(m_popupCommand);
  frmRecipe->chkAddTextAppendCarriageReturn->setChecked(false);
  frmRecipe->cmdAddText->click();
}

void frmArvelleWorkStation::frmStrip_SaveGraphAsEnabledChange() {
  m_window->Commands().setEnabled(QStringLiteral("mnuFileSaveStripChartGraphAs"),
                                  frmStrip->Commands().isEnabled(QStringLiteral("mnuFileSaveGraphAs")));
}

// Printing needs a visible chart as well, so this has to run again when only the visibility
// changes, as mnuToolsStripChart_Click does.
void frmArvelleWorkStation::frmStrip_PrintGraphEnabledChange() {
  m_window->Commands().setEnabled(QStringLiteral("mnuFilePrintStripChartGraph"),
                                  frmStrip->Commands().isEnabled(QStringLiteral("mnuFilePrintGraph")) &&
                                      frmStrip->isVisible());
}

// The buttons of the logging window are the reference for the menu; the state number that comes
// with the signal is not used.
void frmArvelleWorkStation::frmLogging_LoggingStateChanged() {
  clsCommandSurface& c = m_window->Commands();
  c.setEnabled(QStringLiteral("mnuFileStartDataLogging"), frmLogging->cmdStartLogging->isEnabled());
  c.setEnabled(QStringLiteral("mnuFileStopDataLogging"), frmLogging->cmdStopLogging->isEnabled());
  m_window->SetStatusPanel(2, frmLogging->ToString());
}

void frmArvelleWorkStation::frmRecipe_RecipeButtonsUpdated() {
  clsCommandSurface& c = m_window->Commands();
  c.setEnabled(QStringLiteral("mnuFileOpenRecipe"), frmRecipe->cmdRecipeOpen->isEnabled());
  c.setEnabled(QStringLiteral("mnuToolsRecipeRun"), frmRecipe->cmdRecipeRun->isEnabled());
  c.setEnabled(QStringLiteral("mnuToolsRecipeStop"), frmRecipe->cmdRecipeStop->isEnabled());
  c.setEnabled(QStringLiteral("mnuPopupControlAddToRecipe"), frmRecipe->cmdAddByte->isEnabled());
}

// ---------------------------------------------------------------------------
// The poll's site

void frmArvelleWorkStation::SetLamp(modArvelleStatus::Lamp l, quint32 c) { m_window->SetLamp(l, c); }
void frmArvelleWorkStation::SetValue(modArvelleStatus::Value v, const QString& t) { m_window->SetValue(v, t); }
void frmArvelleWorkStation::SetFaults(const QString& t) { m_window->SetFaults(t); }

// The log receives each value under its item number, the chart only when an axis shows the item,
// and then under the axis number. If item 5 is on axis 2, the chart gets a point for 2 and the log
// a value for 5; an item on no axis is only logged.
void frmArvelleWorkStation::AppendBooleanItem(int i, bool v) {
  if (m_items.ItemOnAxis(i) && frmStrip) frmStrip->AppendBooleanPoint(m_items.ItemAxisIndex(i), v);
  if (frmLogging) frmLogging->LogBooleanValue(i, v);
}

void frmArvelleWorkStation::AppendSingleItem(int i, float v) {
  if (m_items.ItemOnAxis(i) && frmStrip) frmStrip->AppendSinglePoint(m_items.ItemAxisIndex(i), v);
  if (frmLogging) frmLogging->LogSingleValue(i, v);
}

void frmArvelleWorkStation::LogStringValue(int i, const QString& v) {
  if (frmLogging) frmLogging->LogStringValue(i, v);
}

// The builder's Stop button serves as the running flag. Code that switches that button also
// changes what the poll takes to be running.
bool frmArvelleWorkStation::RecipeRunning() const { return frmRecipe && frmRecipe->cmdRecipeStop->isEnabled(); }

void frmArvelleWorkStation::setRecipeHalt(bool b) {
  if (frmRecipe) frmRecipe->setHalt(b);
}

void frmArvelleWorkStation::SetProductInfo(const QString& s) {
  if (frmAboutWin) frmAboutWin->setArvelleProductInfo(s);
}

void frmArvelleWorkStation::ProductInfoUnknown() {
  if (frmAboutWin) frmAboutWin->ArvelleProductInfoUnknown();
}

void frmArvelleWorkStation::ShowCommandFailure(const QString& strTitle, const QString& strText) {
  // The mouse-up of a held step button lands on the box, not on the button.
  StopButtonRepeat();
  modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning, strTitle + modProgram::ProgramTitle,
                                   strText);
}

bool frmArvelleWorkStation::SendCommand(const QString& strCommand, bool boolAppendCr) {
  return objQclHost->SendCommand(strCommand, boolAppendCr);
}

void frmArvelleWorkStation::StopCommand(bool b) { objQclHost->StopCommand(b); }

// ---------------------------------------------------------------------------
// Control commands

void frmArvelleWorkStation::WireControls() {
  // Connects each control to its command and installs the event filter that adds right-click,
  // repeat and Enter handling. Switch buttons are found by object name, and a row whose button is
  // missing is passed over.
  clsArvelleStationWindow* w = m_window.get();
  for (const modArvelleCommands::SwitchRow& r : modArvelleCommands::Switches()) {
    auto* b = w->findChild<QPushButton*>(r.Button);
    if (!b) continue;
    const QString command(r.Letter);
    const QString text = r.FailureText;
    const QString title = r.FailureTitle;
    connect(b, &QPushButton::clicked, this,
            [this, command, text, title] { Step([&] { QueueControlCommand(command, text, title); }); });
    b->installEventFilter(this);
  }
  for (int e = 0; e < modArvelleCommands::EntryCount; ++e) {
    const Entry entry = Entry(e);
    connect(w->cmdControlSend[size_t(e)], &QPushButton::clicked, this,
            [this, entry] { Step([&] { SendEntryCommand(entry, 0); }); });
    w->cmdControlSend[size_t(e)]->installEventFilter(this);
    w->txtControlEntry[size_t(e)]->installEventFilter(this);
    for (int k = 0; k < 4; ++k) {
      QPushButton* b = w->cmdControlStep[size_t(e)][size_t(k)];
      // The step is chosen by position, so Steps has to keep the button order of fast down, slow
      // down, slow up, fast up.
      const int step = modArvelleCommands::Steps[k];
      connect(b, &QPushButton::clicked, this, [this, entry, step] { Step([&] { SendEntryCommand(entry, step); }); });
      b->installEventFilter(this);
    }
  }
}

void frmArvelleWorkStation::SelectEntry(Entry e) {
  QLineEdit* box = m_window->txtControlEntry[size_t(e)];
  if (QApplication::focusWidget() != box) box->setFocus();
  box->selectAll();
}

// Checks an entry without sending it. Text that is not a number brings up a warning and puts the
// cursor back; a number out of range returns nothing, without a message; a good one is written
// back in normalised form and returned.
std::optional<qint64> frmArvelleWorkStation::ValidateEntry(Entry e) {
  const modArvelleCommands::EntryRow& row = modArvelleCommands::EntryInfo(e);
  QLineEdit* box = m_window->txtControlEntry[size_t(e)];
  const modArvelleCommands::Normalised n = modArvelleCommands::NormaliseEntry(box->text(), 0);
  if (!n.Numeric) {
    modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning,
                                     row.InvalidTitle + modProgram::ProgramTitle, row.NotNumericText);
    SelectEntry(e);
    return std::nullopt;
  }
  if (!n.InRange) return std::nullopt;
  box->setText(n.Text);
  return n.Value;
}

// Serves Enter, Send and the step buttons alike. The box is the only store of the value: each call
// reads it, applies intStep and writes the result back, so the next repeat of a held button starts
// from there. If the result is out of range, neither the box nor the unit changes.
void frmArvelleWorkStation::SendEntryCommand(Entry e, int intStep) {
  const modArvelleCommands::EntryRow& row = modArvelleCommands::EntryInfo(e);
  QLineEdit* box = m_window->txtControlEntry[size_t(e)];
  const modArvelleCommands::Normalised n = modArvelleCommands::NormaliseEntry(box->text(), intStep);
  if (!n.Numeric) {
    StopButtonRepeat();
    modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning,
                                     row.InvalidTitle + modProgram::ProgramTitle, row.NotNumericText);
    SelectEntry(e);
    return;
  }
  if (!n.InRange) return;
  box->setText(n.Text);
  // ValueCommand may give no command; the box then keeps the new text and nothing is queued.
  if (const auto command = modArvelleCommands::ValueCommand(row.Letter, n.Value))
    QueueControlCommand(*command, row.FailureText, row.FailureTitle);
}

// Commands are queued in the poll in place of being sent at once, since the poll uses the same
// host for its status requests. The failure texts travel with the command, for the box to show if
// it fails.
void frmArvelleWorkStation::QueueControlCommand(const QString& strCommand, const QString& strFailureText,
                                                const QString& strFailureTitle) {
  m_poll->QueueControlCommand(strCommand, strFailureText, strFailureTitle);
}

void frmArvelleWorkStation::StopStatusPoll() { m_poll->StopStatusPoll(); }

// The answer comes back through the reference that the signal carries, so the receiver has to be
// connected directly and not queued. With no receiver the result is 0.
int frmArvelleWorkStation::PortFlowControl() {
  int flowControl = 0;
  emit GetFlowControl(flowControl);
  return flowControl;
}

void frmArvelleWorkStation::RequestFlowControlXOnXOff() { emit SetFlowControlXOnXOff(); }

void frmArvelleWorkStation::RequestOpenPort() { emit OpenPort(); }

// Only the right button opens the menu. The command is stored first, because
// mnuPopupControlAddToRecipe_Click reads it when the entry is chosen.
void frmArvelleWorkStation::ShowControlPopup(Qt::MouseButton button, const QString& strPopupCommand,
                                             const QPoint& globalPos) {
  if (button != Qt::RightButton) return;
  m_popupCommand = strPopupCommand;
  m_window->Commands().ShowPopup(QStringLiteral("mnuPopupControl"), globalPos);
}

// m_repeatButton is set only when the repeat accepts the press; the click function given to
// m_repeat in the constructor works on it.
void frmArvelleWorkStation::StartButtonRepeat(Qt::MouseButton button, QPushButton* objStepButton) {
  if (!objStepButton || !m_repeat->Press(button, objStepButton)) return;
  m_repeatButton = objStepButton;
}

void frmArvelleWorkStation::StopButtonRepeat() {
  m_repeat->Release();
  m_repeatButton = nullptr;
}

void frmArvelleWorkStation::tmrButtonScroll_Timer() { m_repeat->Tick(); }

// Returning true keeps an event from its widget, false lets it through. The entry boxes, Send
// buttons and step buttons are looked for first, then the switch buttons by name; whatever matches
// none of these passes unchanged.
bool frmArvelleWorkStation::eventFilter(QObject* watched, QEvent* event) {
  clsArvelleStationWindow* w = m_window.get();
  const QEvent::Type t = event->type();
  for (int e = 0; e < modArvelleCommands::EntryCount; ++e) {
    const Entry entry = Entry(e);
    if (watched == w->txtControlEntry[size_t(e)]) {
      if (t == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
          Step([&] { SendEntryCommand(entry, 0); });
          w->txtControlEntry[size_t(e)]->selectAll();
          return true;  // the key goes no further
        }
      } else if (t == QEvent::FocusIn) {
        // Selection is queued because a mouse press that gives the focus is still to be handled,
        // and it would place the cursor and clear a selection made now.
        QMetaObject::invokeMethod(w->txtControlEntry[size_t(e)], &QLineEdit::selectAll, Qt::QueuedConnection);
      }
      return false;
    }
    if (watched == w->cmdControlSend[size_t(e)] && t == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      // Every button's press checks the entry first; only the right one
      // then pops up. A refused entry's box takes the press, so no click
      // (and no second box) follows it.
      bool valid = false;
      Step([&] {
        if (const auto v = ValidateEntry(entry)) {
          valid = true;
          const modArvelleCommands::EntryRow& row = modArvelleCommands::EntryInfo(entry);
          ShowControlPopup(m->button(),
                           modArvelleCommands::PopupCommand(*modArvelleCommands::ValueCommand(row.Letter, *v)),
                           m->globalPosition().toPoint());
        }
      });
      // With a valid entry a left press goes on to the button and its click sends the value, while
      // a right press stops here after the menu.
      return !valid || m->button() == Qt::RightButton;
    }
    for (QPushButton* b : w->cmdControlStep[size_t(e)]) {
      if (watched != b) continue;
      // The press also reaches the button, so a short press still gives its ordinary click; the
      // repeat adds further clicks while it is held.
      if (t == QEvent::MouseButtonPress)
        StartButtonRepeat(static_cast<QMouseEvent*>(event)->button(), b);
      else if (t == QEvent::MouseButtonRelease || t == QEvent::FocusOut)
        StopButtonRepeat();  // a box that takes the focus also takes the mouse-up
      return false;
    }
  }
  if (t == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(event);
    for (const modArvelleCommands::SwitchRow& r : modArvelleCommands::Switches()) {
      if (watched->objectName() != r.Button) continue;
      if (m->button() == Qt::RightButton) {
        // The recipe gets the letter in lower case, whereas a click queues r.Letter as the table
        // has it; a letter G would be added as g.
        ShowControlPopup(m->button(), QString(r.Letter.toLower()), m->globalPosition().toPoint());
        return true;
      }
      break;
    }
  }
  return false;
}
