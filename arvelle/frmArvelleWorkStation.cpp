#include "arvelle/frmArvelleWorkStation.h"

#include "arvelle/clsArvellePoll.h"
#include "arvelle/clsArvelleStationWindow.h"
#include "arvelle/frmArvelleGenRep.h"
#include "charts/widgets/frmStripChart.h"
#include "common/about/frmAbout.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "datalog/widgets/frmDataLogging.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "protocols/clsQclHost.h"
#include "terminaltools/frmRecipeBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using E = ChildWindowEvent;
using I = clsCommandSurface::Item;
using modArvelleCommands::Entry;

namespace {
// Runs one step of a handler; a failing step is skipped.
void Step(const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
  }
}

// The requests the strip chart and the data logging window raise that the
// station passes on as its own.
constexpr std::initializer_list<E> RelayedChildEvents = {
    E::Activated,        E::ShowTerminal,  E::ShowArvelleWorkStation, E::OpenPort,      E::ClosePort,
    E::ShowPortSettings, E::CyclePortType, E::SetPortType,            E::SetPortNumber, E::SetBaudRate};

const QStringList HiddenChildMenus = {QStringLiteral("mnuVexaPort"), QStringLiteral("mnuZephrelPort"),
                                      QStringLiteral("mnuWorkStationPyrance"), QStringLiteral("mnuWorkStationVexa"),
                                      QStringLiteral("mnuWorkStationZephrel")};
}  // namespace

frmArvelleWorkStation::frmArvelleWorkStation()
    : m_window(std::make_unique<clsArvelleStationWindow>()),
      objQclHost(std::make_unique<clsQclHost>()),
      m_poll(std::make_unique<clsArvellePoll>(this, this)) {
  connect(objQclHost.get(), &clsQclHost::CommandFinished, m_poll.get(), &clsArvellePoll::objQclHost_CommandFinished);
  tmrButtonScroll = new clsXTimer(this);
  tmrButtonScroll->setInterval(100);
  connect(tmrButtonScroll, &clsXTimer::Tick, this, [this] { Step([this] { tmrButtonScroll_Timer(); }); });
  connect(m_window.get(), &clsArvelleStationWindow::Activated, this, [this] { m_events.Raise(E::Activated); });
  connect(m_window.get(), &clsArvelleStationWindow::CloseRequested, m_window.get(), &QWidget::hide);
  // The station's own requests, and those it relays from its children, as
  // its events towards the terminal window.
  RelayChildWindowEvents(&m_events, this,
                         {{E::Activated, [this](int) { emit Activated(); }},
                          {E::OpenPort, [this](int) { emit OpenPort(); }},
                          {E::ClosePort, [this](int) { emit ClosePort(); }},
                          {E::ShowPortSettings, [this](int) { emit ShowPortSettings(); }},
                          {E::SetPortType, [this](int a) { emit SetPortType(a); }},
                          {E::CyclePortType, [this](int) { emit CyclePortType(); }},
                          {E::SetPortNumber, [this](int a) { emit SetPortNumber(a); }},
                          {E::SetBaudRate, [this](int a) { emit SetBaudRate(a); }},
                          {E::ShowTerminal, [this](int) { emit ShowTerminal(); }},
                          {E::ShowArvelleWorkStation, [this](int) { emit ShowArvelleWorkStation(); }}});
}

frmArvelleWorkStation::~frmArvelleWorkStation() {
  if (m_loaded && !m_unloaded) Unload();
}

QWidget* frmArvelleWorkStation::Window() { return m_window.get(); }

// ---------------------------------------------------------------------------
// Load and unload

void frmArvelleWorkStation::Load() {
  m_connected = false;
  m_poll->setControlLoopState(0);
  BuildCommands();
  LoadStripChart();
  LoadDataLogging();
  LoadRecipeBuilder();
  frmGenRep = std::make_unique<frmArvelleGenRep>();
  m_downloadFailed = false;
  frmSendProgress = std::make_unique<frmWaitCancelProgress>();
  frmAboutWin = std::make_unique<frmAbout>();
  frmAboutWin->setShowRefreshButton(true);
  m_items.LoadDefaults();
  WireChildren();
  WireControls();
  frmStrip->LoadList(m_items.ItemDescriptions(), m_items.ItemIsBoolean(), m_items.ItemCannotBeGraphed());
  // Ticking the axes makes the chart tell which item each one shows.
  for (QCheckBox* c : frmStrip->chkYActive)
    if (c) c->setChecked(true);
  frmLogging->LoadList(m_items.ItemDescriptions(), QVector<bool>(m_items.ItemIsBoolean().begin(),
                                                                 m_items.ItemIsBoolean().end()),
                       m_items.ItemCanBeTrigger(), m_items.ItemTicked());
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

void frmArvelleWorkStation::WireChildren() {
  ForwardChildWindowEvents(&frmStrip->Events(), &m_events, RelayedChildEvents);
  ForwardChildWindowEvents(frmLogging->Events(), &m_events, RelayedChildEvents);
  connect(frmStrip.get(), &frmStripChart::YAxisActivated, this,
          [this](int axis, const QString&, int listIndex, bool) { m_items.YAxisActivated(axis, listIndex); });
  connect(frmStrip.get(), &frmStripChart::YAxisDeactivated, this,
          [this](int, int listIndex) { m_items.YAxisDeactivated(listIndex); });
  connect(frmStrip.get(), &frmStripChart::SaveGraphAsEnabledChange, this,
          [this] { Step([this] { frmStrip_SaveGraphAsEnabledChange(); }); });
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

void frmArvelleWorkStation::BuildCommands() {
  const auto key = [this](const char* k) {
    return [this, k] { ToolbarButtonClick(QString::fromLatin1(k)); };
  };
  QList<I> rows{
      I::Button("terminal", 1, "Show Terminal    Ctrl+J", key("terminal")).WithIcon("Tm"),
      I::ToolbarSeparator(2),
      I::Menu("mnuTerminalPort", "Te&rminal Port"),
      I::Raise("mnuTerminalPort", "mnuTerminalPortOpen", "&Open Port", "F5", E::OpenPort)
          .OnToolbar("portopen", 3, "Open Terminal Port    F5")
          .WithIcon("T+"),
      I::Raise("mnuTerminalPort", "mnuTerminalPortClose", "C&lose Port", "Shift+F5", E::ClosePort)
          .OnToolbar("portclose", 4, "Close Terminal Port    Shift+F5")
          .WithIcon("T-"),
      I::Separator("mnuTerminalPort"),
  };
  rows << clsCommandSurface::PortSubmenus("mnuTerminalPort", "mnuTerminalPort", 0, "F12", "Ctrl+");
  rows << I::Raise("mnuTerminalPort", "mnuTerminalPortSettings", "Port &Settings...", "F6", E::ShowPortSettings)
              .OnToolbar("portsettings", 5, "Terminal Port Settings...    F6")
              .WithIcon("T?")
       << I::ToolbarSeparator(6)
       << I::Button("startlogging", 7, "Start Data Logging    Ctrl+S", key("startlogging")).WithIcon("L+")
       << I::Button("stoplogging", 8, "Stop Data Logging    Ctrl+L", key("stoplogging")).WithIcon("L-")
       << I::Button("datalogging", 9, "Show Data Logging    Ctrl+D", key("datalogging")).WithIcon("DL")
       << I::Button("dataloggingsettings", 10, "Data Logging Options...    Ctrl+O", key("dataloggingsettings"))
              .WithIcon("DO")
       << I::ToolbarSeparator(11)
       << I::Button("stripchart", 12, "Show Strip Chart    Ctrl+T", key("stripchart")).WithIcon("SC")
       << I::Button("stripchartsaveas", 13, "Save Strip Chart As...    Ctrl+H", key("stripchartsaveas")).WithIcon("Sv")
       << I::ToolbarSeparator(14)
       << I::Button("reciperun", 15, "Run Recipe    F11", key("reciperun")).WithIcon("R>")
       << I::Button("recipestop", 16, "Stop Recipe    Shift+F11", key("recipestop")).WithIcon("R#")
       << I::Button("recipebuilder", 17, "Show Recipe Builder    Ctrl+R", key("recipebuilder")).WithIcon("RB")
       << I::Button("recipeopen", 18, "Open Recipe...    Ctrl+E", key("recipeopen")).WithIcon("RO")
       << I::ToolbarSeparator(19)
       << I::Button("genrep", 20, "Show Gen Rep    Ctrl+G", key("genrep")).WithIcon("GR")
       << I::Menu("mnuControl", "C&ontrol")
       << I::Entry("mnuControl", "mnuControlSetpoint", "Set Cursor for Set&point", "Ctrl+P",
                   [this] { SelectEntry(Entry::Setpoint); })
       << I::Entry("mnuControl", "mnuControlPulseHighTime", "Set Cu&rsor for Pulse High Time", "Ctrl+Q",
                   [this] { SelectEntry(Entry::PulseHighTime); })
       << I::Entry("mnuControl", "mnuControlPulseLowTime", "Set Cursor for Pulse Lo&w Time", {},
                   [this] { SelectEntry(Entry::PulseLowTime); })
       << I::Separator("mnuControl");
  for (const modArvelleCommands::SwitchRow& r : modArvelleCommands::Switches()) {
    const QString button = r.Button;
    rows << I::Entry("mnuControl", r.MenuName, r.MenuCaption, r.Shortcut, [this, button] {
      if (auto* b = m_window->findChild<QPushButton*>(button)) b->click();
    });
  }
  rows << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpDebugLog", "Show &Debug Log", "F9", [this] { m_log.Get().PrintMessageBoxErrorLog(); })
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   [this] { m_log.Get().ClearErrorLog(); })
       << I::Separator("mnuHelp")
       << I::Entry("mnuHelp", "mnuHelpAboutArvelle", "&About Tessaline", "F7", [this] { mnuHelpAboutArvelle_Click(); })
       << I::Popup("mnuPopupControl", "Popup Control")
       << I::Entry("mnuPopupControl", "mnuPopupControlAddToRecipe", "Add to Recipe", {},
                   [this] { mnuPopupControlAddToRecipe_Click(); });
  clsCommandSurface& c = m_window->Commands();
  c.setEvents(&m_events);
  c.Build(m_window.get(), rows);
  m_window->PlaceCommands();
  for (const char* k : {"portopen", "portclose", "startlogging", "stripchartsaveas", "reciperun"})
    c.setButtonEnabled(QString::fromLatin1(k), false);
  c.setButtonVisible(20, false);
  // Open Loop is one of the advanced options.
  c.setVisible(QStringLiteral("mnuControlOpenLoop"), false);
  m_mirror = std::make_unique<clsPortStatusMirror>(&c, m_window.get());
  m_mirror->setTerminalPortControls(
      clsPortStatusMirror::ControlsFor(QStringLiteral("mnuTerminalPort"), QStringLiteral("port")));
  m_window->setWindowTitle(modProgram::Caption(WindowName));
}

void frmArvelleWorkStation::Unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  Step([this] { m_poll->StopTimers(); });
  Step([this] {
    if (frmSendProgress) frmSendProgress->hide();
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
  Step([this] { frmGenRep.reset(); });
  Step([this] { frmAboutWin.reset(); });
  Step([this] { objQclHost->StopCommand(false); });
  m_channel = nullptr;
  Step([this] {
    m_window->setUnloading();
    m_window->close();
  });
  Step([this] { m_poll->StopTimers(); });
}

// ---------------------------------------------------------------------------
// Members for the owner

void frmArvelleWorkStation::setErrorLogObj(ErrorLogPtr log) {
  m_log.Set(log);
  m_poll->setErrorLogObj(log);
  objQclHost->setErrorLogObj(log);
  if (frmStrip) frmStrip->setErrorLogObj(log);
  if (frmLogging) frmLogging->setErrorLogObj(log);
  if (frmGenRep) frmGenRep->setErrorLogObj(log);
  if (frmRecipe) frmRecipe->setErrorLogObj(log);
}

void frmArvelleWorkStation::setIOChannelObj(IIOChannel* ch) {
  m_channel = ch;
  objQclHost->setIOChannelObj(ch);
  if (frmGenRep) frmGenRep->setIOChannelObj(ch);
  if (frmRecipe) frmRecipe->setIOChannelObj(ch);
}

bool frmArvelleWorkStation::ActiveForm() const {
  const QWidget* a = QApplication::activeWindow();
  if (!a) return false;
  return a == m_window.get() || a == frmLogging.get() || a == frmStrip.get() || a == frmRecipe.get();
}

void frmArvelleWorkStation::Connect() {
  if (m_connected) return;
  if (m_channel) m_channel->SendByte(27);
  EnableControls(true);
  ClearStatusDisplay();
  if (m_channel) m_channel->ClearReceiveBuffers();
  m_poll->StartPoll();
  m_connected = true;
}

void frmArvelleWorkStation::Disconnect() {
  if (!m_connected) return;
  m_poll->StopStatusPoll();
  EnableControls(false);
  ClearStatusDisplay();
  m_connected = false;
}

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
  c.setButtonEnabled(QStringLiteral("genrep"), on);
  for (const char* n : {"mnuControlSetpoint", "mnuControlPulseHighTime", "mnuControlPulseLowTime"})
    c.setEnabled(QString::fromLatin1(n), on);
  for (const modArvelleCommands::SwitchRow& r : modArvelleCommands::Switches()) c.setEnabled(r.MenuName, on);
  if (!on) StopButtonRepeat();
}

void frmArvelleWorkStation::ClearStatusDisplay() { modArvelleStatus::ClearStatusDisplay(*this); }

// ---------------------------------------------------------------------------
// Commands

void frmArvelleWorkStation::mnuHelpAboutArvelle_Click() {
  Step([this] { AboutRefresh(); });
  if (frmAboutWin) frmAboutWin->exec();
}

void frmArvelleWorkStation::AboutRefresh() {
  if (frmAboutWin) frmAboutWin->ArvelleProductInfoUnknown();
  m_poll->QueueControlCommand(QStringLiteral("Z"),
                              QStringLiteral("There was an error sending the revision command.  Please check the "
                                             "debug log for details."),
                              QStringLiteral("Error Sending Revision Command - "));
}

void frmArvelleWorkStation::ShowChild(QWidget* w) {
  if (!w) return;
  w->show();
  w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  w->raise();
  w->activateWindow();
}

void frmArvelleWorkStation::ToolbarButtonClick(const QString& k) {
  Step([&] {
    if (k == QLatin1String("terminal")) {
      m_events.Raise(E::ShowTerminal);
    } else if (k == QLatin1String("startlogging")) {
      frmLogging->mnuFileStartDataLogging_Click();
    } else if (k == QLatin1String("stoplogging")) {
      frmLogging->cmdStopLogging->click();
    } else if (k == QLatin1String("datalogging")) {
      ShowChild(frmLogging.get());
    } else if (k == QLatin1String("dataloggingsettings")) {
      frmLogging->mnuToolsOptions_Click();
    } else if (k == QLatin1String("stripchart")) {
      ShowChild(frmStrip.get());
    } else if (k == QLatin1String("stripchartsaveas")) {
      frmStrip->mnuFileSaveGraphAs_Click();
    } else if (k == QLatin1String("reciperun")) {
      frmRecipe->cmdRecipeRun_Click();
    } else if (k == QLatin1String("recipestop")) {
      frmRecipe->cmdRecipeStop_Click();
    } else if (k == QLatin1String("recipebuilder")) {
      ShowChild(frmRecipe.get());
    } else if (k == QLatin1String("recipeopen")) {
      frmRecipe->cmdRecipeOpen_Click();
    } else if (k == QLatin1String("genrep")) {
      // Only while the advanced options show the button.
      if (m_window->Commands().isButtonVisible(20)) mnuToolsShowGenRep_Click();
    }
  });
}

void frmArvelleWorkStation::mnuToolsShowGenRep_Click() {
  if (!frmGenRep) return;
  // The report tool talks to the unit on the same channel: no poll meanwhile.
  m_poll->StopStatusPoll();
  frmGenRep->exec();
  if (m_connected) m_poll->StartPoll();
}

void frmArvelleWorkStation::mnuPopupControlAddToRecipe_Click() {
  if (!frmRecipe) return;
  frmRecipe->txtAddText->setText(m_popupCommand);
  frmRecipe->chkAddTextAppendCarriageReturn->setChecked(false);
  frmRecipe->cmdAddText->click();
}

void frmArvelleWorkStation::frmStrip_SaveGraphAsEnabledChange() {
  m_window->Commands().setButtonEnabled(QStringLiteral("stripchartsaveas"),
                                        frmStrip->Commands().isEnabled(QStringLiteral("mnuFileSaveGraphAs")));
}

void frmArvelleWorkStation::frmLogging_LoggingStateChanged() {
  clsCommandSurface& c = m_window->Commands();
  c.setButtonEnabled(QStringLiteral("startlogging"), frmLogging->cmdStartLogging->isEnabled());
  c.setButtonEnabled(QStringLiteral("stoplogging"), frmLogging->cmdStopLogging->isEnabled());
  m_window->SetStatusPanel(2, frmLogging->ToString());
}

void frmArvelleWorkStation::frmRecipe_RecipeButtonsUpdated() {
  clsCommandSurface& c = m_window->Commands();
  c.setButtonEnabled(QStringLiteral("recipeopen"), frmRecipe->cmdRecipeOpen->isEnabled());
  c.setButtonEnabled(QStringLiteral("reciperun"), frmRecipe->cmdRecipeRun->isEnabled());
  c.setButtonEnabled(QStringLiteral("recipestop"), frmRecipe->cmdRecipeStop->isEnabled());
  c.setEnabled(QStringLiteral("mnuPopupControlAddToRecipe"), frmRecipe->cmdAddByte->isEnabled());
}

// ---------------------------------------------------------------------------
// The poll's site

void frmArvelleWorkStation::SetLamp(modArvelleStatus::Lamp l, quint32 c) { m_window->SetLamp(l, c); }
void frmArvelleWorkStation::SetValue(modArvelleStatus::Value v, const QString& t) { m_window->SetValue(v, t); }
void frmArvelleWorkStation::SetFaults(const QString& t) { m_window->SetFaults(t); }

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

std::optional<qint64> frmArvelleWorkStation::ValidateEntry(Entry e) {
  const modArvelleCommands::EntryRow& row = modArvelleCommands::EntryInfo(e);
  QLineEdit* box = m_window->txtControlEntry[size_t(e)];
  const modArvelleCommands::Normalised n = modArvelleCommands::NormaliseEntry(box->text(), 0);
  if (!n.Numeric || !n.Fits) {
    modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning,
                                     row.InvalidTitle + modProgram::ProgramTitle,
                                     n.Numeric ? row.TooLargeText : row.NotNumericText);
    SelectEntry(e);
    return std::nullopt;
  }
  box->setText(n.Text);
  return n.Value;
}

void frmArvelleWorkStation::SendEntryCommand(Entry e, int intStep) {
  const modArvelleCommands::EntryRow& row = modArvelleCommands::EntryInfo(e);
  QLineEdit* box = m_window->txtControlEntry[size_t(e)];
  const modArvelleCommands::Normalised n = modArvelleCommands::NormaliseEntry(box->text(), intStep);
  if (!n.Numeric || !n.Fits) {
    modDialogs::Service().MessageBox(m_window.get(), IDialogService::Icon::Warning,
                                     row.InvalidTitle + modProgram::ProgramTitle,
                                     n.Numeric ? row.TooLargeText : row.NotNumericText);
    SelectEntry(e);
    return;
  }
  box->setText(n.Text);
  if (const auto command = modArvelleCommands::ValueCommand(row.Letter, n.Value))
    QueueControlCommand(*command, row.FailureText, row.FailureTitle);
}

void frmArvelleWorkStation::QueueControlCommand(const QString& strCommand, const QString& strFailureText,
                                                const QString& strFailureTitle) {
  m_poll->QueueControlCommand(strCommand, strFailureText, strFailureTitle);
}

void frmArvelleWorkStation::StopStatusPoll() { m_poll->StopStatusPoll(); }

void frmArvelleWorkStation::ShowControlPopup(Qt::MouseButton button, const QString& strPopupCommand,
                                             const QPoint& globalPos) {
  if (button != Qt::RightButton) return;
  m_popupCommand = strPopupCommand;
  m_window->Commands().ShowPopup(QStringLiteral("mnuPopupControl"), globalPos);
}

void frmArvelleWorkStation::StartButtonRepeat(Qt::MouseButton button, QPushButton* objStepButton) {
  if (button != Qt::LeftButton || !objStepButton) return;
  m_repeatTicks = 0;
  m_repeatButton = objStepButton;
  const int first = m_doubleClickTime >= 0 ? m_doubleClickTime : QGuiApplication::styleHints()->mouseDoubleClickInterval();
  tmrButtonScroll->setInterval(first);
  tmrButtonScroll->setEnabled(true);
}

void frmArvelleWorkStation::StopButtonRepeat() {
  tmrButtonScroll->setEnabled(false);
  m_repeatButton = nullptr;
}

void frmArvelleWorkStation::tmrButtonScroll_Timer() {
  ++m_repeatTicks;
  if (m_repeatTicks == 4) tmrButtonScroll->setInterval(100);
  if (m_repeatButton && m_repeatButton->isEnabled())
    m_repeatButton->click();
  else
    StopButtonRepeat();
}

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
        QMetaObject::invokeMethod(w->txtControlEntry[size_t(e)], &QLineEdit::selectAll, Qt::QueuedConnection);
      }
      return false;
    }
    if (watched == w->cmdControlSend[size_t(e)] && t == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      // Only the right button pops up; the check runs before it.
      if (m->button() == Qt::RightButton) {
        Step([&] {
          if (const auto v = ValidateEntry(entry)) {
            const modArvelleCommands::EntryRow& row = modArvelleCommands::EntryInfo(entry);
            ShowControlPopup(m->button(),
                             modArvelleCommands::PopupCommand(*modArvelleCommands::ValueCommand(row.Letter, *v)),
                             m->globalPosition().toPoint());
          }
        });
        return true;
      }
      return false;
    }
    for (QPushButton* b : w->cmdControlStep[size_t(e)]) {
      if (watched != b) continue;
      if (t == QEvent::MouseButtonPress)
        StartButtonRepeat(static_cast<QMouseEvent*>(event)->button(), b);
      else if (t == QEvent::MouseButtonRelease)
        StopButtonRepeat();
      return false;
    }
  }
  if (t == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(event);
    for (const modArvelleCommands::SwitchRow& r : modArvelleCommands::Switches()) {
      if (watched->objectName() != r.Button) continue;
      if (m->button() == Qt::RightButton) {
        ShowControlPopup(m->button(), QString(r.Letter.toLower()), m->globalPosition().toPoint());
        return true;
      }
      break;
    }
  }
  return false;
}
