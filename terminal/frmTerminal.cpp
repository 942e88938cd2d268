/*
 * Ties the terminal window together: it builds the menus and panes, creates the neighbour windows,
 * hands the port channels to their users and takes everything down at exit. Form_Load does the
 * set-up in ordered steps; afterwards the port settings model's signals drive channel changes and
 * displays, and the screen engine shows its text through this window as its sink. Leaving goes
 * through tmrExit, which closes the ports, approves the close and so reaches Form_Unload. Port
 * waits and dialogs run the event loop, so boolUnloading is tested wherever an unload may have
 * slipped in.
 */
#include "terminal/frmTerminal.h"

#include "common/about/frmAbout.h"
#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modColor.h"
#include "common/modLook.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "common/modToolbarPictures.h"
#include "commands/clsCommandSurface.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "terminal/clsTerminalFileMenu.h"
#include "terminal/clsCommandLine.h"
#include "terminal/clsPortHandOver.h"
#include "terminal/clsHistoryPane.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalPaneUpdater.h"
#include "terminal/clsTerminalInput.h"
#include "terminal/clsTerminalUi.h"
#include "terminal/modEventWait.h"
#include "terminal/modMacroBar.h"
#include "terminal/modTerminalLayout.h"
#include "terminal/modServicePassword.h"
#include "terminal/modTerminalGeometry.h"
#include "terminal/modTerminalView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {
using M = frmDualPortSettings;
namespace G = modTerminalGeometry;

// Layout constants and stored geometry are in twips while Qt works in pixels; values cross over
// through this pair.
int Px(float twips) { return modNumeric::TwipsToPixels(twips); }
float Twips(int px) { return float(modNumeric::PixelsToTwips(px)); }
}  // namespace

frmTerminal::frmTerminal(clsTerminalNeighbours objNeighbours, QWidget* parent)
    : QMainWindow(parent), m_neighbours(std::move(objNeighbours)) {
  setObjectName(QStringLiteral("frmTerminal"));
  m_engine = new clsScreenEngine(this);
  m_handOver = new clsPortHandOver(this);
  tmrExit = new clsXTimer(this);
  tmrExit->setInterval(ExitIntervalMs);
  tmrOpenDefaultMacroButtons = new clsXTimer(this);
  tmrOpenDefaultMacroButtons->setInterval(OpenDefaultMacroButtonsIntervalMs);
  connect(tmrExit, &clsXTimer::Tick, this, &frmTerminal::tmrExit_Timer);
  connect(tmrOpenDefaultMacroButtons, &clsXTimer::Tick, this, &frmTerminal::tmrOpenDefaultMacroButtons_Timer);

  // The hand-over reaches this window only through the functions set here. They capture this,
  // which holds because the hand-over is a child of the window.
  m_handOver->TerminalSideActive = [this] { return TerminalSideActive(); };
  m_handOver->Unloading = [this] { return boolUnloading; };
  m_handOver->SendTerminalToBack = [this] { lower(); };
  m_handOver->BringTerminalToFront = [this] { BringToFrontForTyping(); };
  m_handOver->setScreenEngine(m_engine);
  // Held text goes out later than it was typed, and the port may have closed by then. The loss is
  // logged with the number of characters, not with the text.
  m_handOver->SendHeld = [this](const QString& text) {
    if (!m_terminalChannel || !m_terminalChannel->SendString(text))
      LogError(QStringLiteral("SendHeld"), QStringLiteral("Port Not Open, Held Text Dropped: %1 Characters").arg(text.size()));
  };
  m_handOver->LogLine = [this](const QString& line) { ErrorLogObj()->LogError(QStringLiteral("frmTerminal: ") + line); };

  BuildWindow();
  BuildMenus();
  // Possible only now, as BuildWindow creates m_ui. Typed text is offered to the hand-over first;
  // when it answers true it keeps the text and passes it on later through SendHeld.
  m_ui->Input()->HoldSend = [this](const QString& text) { return m_handOver->HoldSend(text); };
  m_paneUpdater = new clsTerminalPaneUpdater(txtTerminal, this);
  // The terminal port's channels raise DataAvailable: the receive timer
  // sleeps while nothing arrives, and the pane catches up when it goes quiet.
  m_engine->setWakeOnData(true);
  connect(m_engine, &clsScreenEngine::ReceiveIdle, m_paneUpdater, &clsTerminalPaneUpdater::InputQuiet);
  // Comes last because the engine's calls to the sink use m_paneUpdater and the panes, which have
  // to exist by then.
  m_engine->setScreenSink(this);
}

frmTerminal::~frmTerminal() {
  // A window destroyed without having been closed still saves its state and releases its
  // neighbours. One that was never loaded, or is unloaded already, has nothing left to do.
  if (m_loaded && !m_unloaded) Form_Unload();
  // The engine is a child object and is deleted only after this body, so it must not call back
  // into a window that is half gone.
  m_engine->setScreenSink(nullptr);
  // The panes' handlers must not reach this window while its widgets go.
  delete m_ui;
  // Form_Resize tests this pointer before it lays anything out.
  m_ui = nullptr;
}

// Made on first use and shared from then on: Form_Load hands this same pointer to the neighbours,
// so their messages end up in one log.
const ErrorLogPtr& frmTerminal::ErrorLogObj() {
  if (!m_errorLog) m_errorLog = std::make_shared<clsErrorLog>();
  return m_errorLog;
}

// The store is created on first use and then shared. During unload nothing is created, so a late
// call cannot bring back what Form_Unload has released. Null is a possible answer, also when no
// factory was given.
std::shared_ptr<IMacroButtons> frmTerminal::MacroButtons() {
  if (!m_macroButtons && !boolUnloading && m_neighbours.CreateMacroButtons) {
    m_macroButtons = m_neighbours.CreateMacroButtons();
    if (m_macroButtons) m_macroButtons->setErrorLogObj(ErrorLogObj());
  }
  return m_macroButtons;
}

void frmTerminal::LogError(const QString& strProcedure, const QString& strDetail) {
  ErrorLogObj()->LogError(QStringLiteral("frmTerminal: ") + strProcedure + QStringLiteral(" - ") + strDetail);
}

QAction* frmTerminal::Action(const QString& name) const { return findChild<QAction*>(name); }

// ---------------------------------------------------------------------------
// Window

void frmTerminal::BuildWindow() {
  setWindowTitle(modTerminalView::TerminalCaption(false, QString()));
  resize(Px(G::DefaultWidth), Px(G::DefaultHeight));
  m_ui = new clsTerminalUi(this);
  connect(this, &frmTerminal::PortDisplayChanged, m_ui, &clsTerminalUi::PortDisplay);
  connect(this, &frmTerminal::PortSettingsRequested, m_ui, &clsTerminalUi::ShowPortSettings);
  connect(this, &frmTerminal::ReceiveBufferSizeChanged, m_ui, &clsTerminalUi::UpdateReceiveBufferPanel);
  connect(this, &frmTerminal::VexaConnectionStatusChanged, m_ui, &clsTerminalUi::ShowVexaConnectionStatus);
  QWidget* central = m_ui->Client();

  // The bar's rows: labels and buttons in fraMacro, placed by left in
  // twips; the scroll bar below them.
  fraMacro = new QWidget(central);
  fraMacro->setObjectName(QStringLiteral("fraMacro"));
  // Stays hidden until frmAddMacroButtons_ButtonAdded puts the first button on it.
  fraMacro->hide();
  m_ui->setMacroBar(fraMacro);
  hsbScrollMacroButtons = new QScrollBar(Qt::Horizontal, central);
  hsbScrollMacroButtons->setObjectName(QStringLiteral("hsbScrollMacroButtons"));
  hsbScrollMacroButtons->setRange(0, 0);
  hsbScrollMacroButtons->setSingleStep(1);
  hsbScrollMacroButtons->setPageStep(1);
  hsbScrollMacroButtons->hide();
  connect(hsbScrollMacroButtons, &QScrollBar::valueChanged, this, &frmTerminal::hsbScrollMacroButtons_Change);
  connect(m_ui, &clsTerminalUi::LaidOut, this, &frmTerminal::LayoutMacroBar);
  // The stored height follows the pane once it is shown at another size
  // (dragged, or grown to its minimum).
  connect(m_ui, &clsTerminalUi::LaidOut, this, [this] {
    // Compared in pixels, because a height that merely lost a fraction in the conversion must not
    // be written back; the stored value would otherwise creep from layout to layout. isHidden()
    // asks about the pane itself, so this also works while the whole window is not on screen.
    if (!fraHistory->isHidden() && fraHistory->height() != Px(m_historyHeight))
      m_historyHeight = Twips(fraHistory->height());
  });

  txtTerminal = m_ui->TerminalPane();
  fraHistory = m_ui->HistoryPane();
  txtHistory = m_ui->HistoryPane()->TextBox();
  lblHistoryCaption = m_ui->HistoryLabel();
  setCentralWidget(central);
  // Needs fraHistory, hence its place after the pane pointers are fetched.
  setHistoryHeight(G::DefaultHistoryHeight);
}

void frmTerminal::BuildMenus() {
  using I = clsCommandSurface::Item;
  using S = clsCommandSurface::Station;
  // Turns a member function into a command. Capturing this is enough, since the surface that keeps
  // the commands is a child of this window.
  const auto run = [this](void (frmTerminal::*f)()) { return [this, f] { (this->*f)(); }; };
  m_commands = new clsCommandSurface(this);
  m_commands->setErrorLog(QStringLiteral("frmTerminal"), [this]() -> clsErrorLog& { return *ErrorLogObj(); });
  // An entry's button on the toolbar, at the toolbar's place for its key.
  const auto button = [](I row, const char* key) {
    return row.OnToolbar(QString::fromLatin1(key), clsTerminalUi::ToolbarPlace(QString::fromLatin1(key)));
  };
  // The File menu's other items, in front of Exit, and the Edit menu are
  // the file commands' own.
  m_fileMenu = new clsTerminalFileMenu(this);
  QList<I> rows{I::Menu("mnuFile", "&File")};
  rows << m_fileMenu->FileRows(&clsTerminalUi::ToolbarPlace)
       << I::Entry("mnuFile", "mnuFileExit", "E&xit", {}, run(&frmTerminal::mnuFileExit_Click))
       << m_fileMenu->EditRows();
  // Both port menus come from the same function; the port index decides which one is built.
  rows << m_ui->ViewRows() << m_ui->PortRows(M::TerminalPortIndex) << m_ui->PortRows(M::VexaPortIndex);
  rows << I::Menu("mnuTools", "&Tools")
       << button(I::Entry("mnuTools", "mnuToolsAddMacroButton", "Add Macro &Button...", "Ctrl+B",
                          run(&frmTerminal::mnuToolsAddMacroButton_Click)),
                 "addmacro")
       << I::Entry("mnuTools", "mnuToolsDeleteAllMacroButtons", "De&lete All Macro Buttons...", {},
                   run(&frmTerminal::mnuToolsDeleteAllMacroButtons_Click))
       << I::Separator("mnuTools")
       << button(I::Entry("mnuTools", "mnuToolsRecipeRun", "Run Reci&pe", "F11",
                          run(&frmTerminal::mnuToolsRecipeRun_Click)),
                 "reciperun")
       << button(I::Entry("mnuTools", "mnuToolsRecipeStop", "&Stop Recipe", "Shift+F11",
                          run(&frmTerminal::mnuToolsRecipeStop_Click)),
                 "recipestop")
       << button(I::Entry("mnuTools", "mnuToolsRecipeBuilder", "Show &Recipe Builder", "Ctrl+R",
                          run(&frmTerminal::mnuToolsRecipeBuilder_Click)),
                 "recipebuilder")
       << I::Separator("mnuTools")
       << I::Entry("mnuTools", "mnuToolsResetTimerTick", "Reset Ti&mer Tick to 0", "Ctrl+M",
                   run(&frmTerminal::mnuToolsResetTimerTick_Click))
       << button(I::Entry("mnuTools", "mnuToolsOptions", "&Options...", "Ctrl+O", run(&frmTerminal::mnuToolsOptions_Click)),
                 "options")
       << I::Entry("mnuTools", "mnuToolsShowAdvancedOptions", "Show &Advanced Options...", "F8",
                   run(&frmTerminal::mnuToolsShowAdvancedOptions_Click))
       << I::Entry("mnuTools", "mnuToolsHideAdvancedOptions", "&Hide Advanced Options", "Shift+F8",
                   run(&frmTerminal::mnuToolsHideAdvancedOptions_Click))
       << I::Entry("mnuTools", "mnuToolsChangeServicePassword", "Change Service &Password...", {},
                   run(&frmTerminal::mnuToolsChangeServicePassword_Click));
  // Given a name so that the separator can be found again after Build and hidden or shown together
  // with the download entry below it.
  I dash4 = I::Separator("mnuTools");
  dash4.Name = QStringLiteral("mnuToolsDash4");
  rows << dash4
       << I::Entry("mnuTools", "mnuToolsDownloadDeRUroDspSoftware",
                   "Do&wnload Arvelle or Pyrance DE/RUro DSP Software...", "Ctrl+Z",
                   run(&frmTerminal::mnuToolsDownloadDeRUroDspSoftware_Click));
  // The work stations' buttons are the terminal toolbar's own.
  clsCommandSurface::WorkStationMenuShape stations({S::Arvelle, S::Pyrance, S::Vexa, S::Zephrel},
                                                   clsTerminalUi::ToolbarPlace(QStringLiteral("arvelleworkstation")));
  stations.ButtonPrefix.clear();
  stations.MenuCaption = QStringLiteral("W&ork Station");
  stations.Commands.insert(S::Arvelle, run(&frmTerminal::mnuWorkStationArvelle_Click));
  stations.Commands.insert(S::Pyrance, run(&frmTerminal::mnuWorkStationPyrance_Click));
  stations.Commands.insert(S::Vexa, run(&frmTerminal::mnuWorkStationVexa_Click));
  stations.Commands.insert(S::Zephrel, run(&frmTerminal::mnuWorkStationZephrel_Click));
  rows << clsCommandSurface::WorkStationRows(stations);
  I dash1 = I::Separator("mnuHelp");
  dash1.Name = QStringLiteral("mnuHelpDash1");
  rows << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpDebugLog", "Show &Debug Log", "F9", run(&frmTerminal::mnuHelpDebugLog_Click))
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   run(&frmTerminal::mnuHelpClearDebugLog_Click))
       << dash1
       << I::Entry("mnuHelp", "mnuHelpCommandLineArguments", "C&ommand Line Arguments Help", {},
                   run(&frmTerminal::mnuHelpCommandLineArguments_Click))
       << I::Entry("mnuHelp", "mnuHelpAbout", "&About Tessaline", {}, run(&frmTerminal::mnuHelpAbout_Click));
  // The macro bar's pop-up menus: on the window's free space and on a
  // macro button.
  rows << I::Popup("mnuPopupFormMacro", {})
       << I::Entry("mnuPopupFormMacro", "mnuPopupFormMacroAdd", "Add Macro &Button...", {},
                   run(&frmTerminal::mnuToolsAddMacroButton_Click))
       << I::Entry("mnuPopupFormMacro", "mnuPopupFormMacroDeleteAll", "De&lete All Macro Buttons...", {},
                   run(&frmTerminal::mnuToolsDeleteAllMacroButtons_Click))
       << I::Popup("mnuPopupMacro", {})
       << I::Entry("mnuPopupMacro", "mnuPopupMacroAdd", "Add Macro &Button...", {},
                   run(&frmTerminal::mnuToolsAddMacroButton_Click))
       << I::Entry("mnuPopupMacro", "mnuPopupMacroDelete", "&Delete Macro Button", {},
                   run(&frmTerminal::DeleteMacroButton))
       << I::Entry("mnuPopupMacro", "mnuPopupMacroDeleteAll", "De&lete All Macro Buttons...", {},
                   run(&frmTerminal::mnuToolsDeleteAllMacroButtons_Click))
       << I::Separator("mnuPopupMacro")
       << I::Entry("mnuPopupMacro", "mnuPopupMacroMoveButtonLeft", "Move Macro Button Lef&t", {},
                   [this] { MoveMacroButton(-1); })
       << I::Entry("mnuPopupMacro", "mnuPopupMacroMoveButtonRight", "Move Macro Button &Right", {},
                   [this] { MoveMacroButton(1); });
  rows << m_ui->ToolbarRows();
  // Has to follow the last row and precede the lookups below, which find menus and actions by the
  // names given in the rows.
  m_commands->Build(this, rows);
  setMenuBar(m_commands->MenuBar());

  mnuFile = m_commands->Menu(QStringLiteral("mnuFile"));
  mnuEdit = m_commands->Menu(QStringLiteral("mnuEdit"));
  mnuView = m_commands->Menu(QStringLiteral("mnuView"));
  mnuTerminalPort = m_commands->Menu(QStringLiteral("mnuTerminalPort"));
  mnuVexaPort = m_commands->Menu(QStringLiteral("mnuVexaPort"));
  mnuTools = m_commands->Menu(QStringLiteral("mnuTools"));
  mnuWorkStation = m_commands->Menu(QStringLiteral("mnuWorkStation"));
  mnuHelp = m_commands->Menu(QStringLiteral("mnuHelp"));
  mnuFileExit = m_commands->Action(QStringLiteral("mnuFileExit"));
  mnuToolsShowAdvancedOptions = m_commands->Action(QStringLiteral("mnuToolsShowAdvancedOptions"));
  mnuToolsHideAdvancedOptions = m_commands->Action(QStringLiteral("mnuToolsHideAdvancedOptions"));
  // The menu starts out as SetAdvancedOptionsVisible(false) would leave it: Hide greyed, separator
  // and download entry invisible. Form_Load switches this over when the stored setting says so.
  mnuToolsHideAdvancedOptions->setEnabled(false);
  mnuToolsDash4 = m_commands->Action(QStringLiteral("mnuToolsDash4"));
  mnuToolsDash4->setVisible(false);
  mnuToolsDownloadDeRUroDspSoftware = m_commands->Action(QStringLiteral("mnuToolsDownloadDeRUroDspSoftware"));
  mnuToolsDownloadDeRUroDspSoftware->setVisible(false);

  // Both receive the finished surface, so these calls must not move above Build.
  m_fileMenu->setCommands(m_commands);
  m_ui->BuildMenus(m_commands);

  mnuPopupFormMacro = m_commands->Menu(QStringLiteral("mnuPopupFormMacro"));
  mnuPopupFormMacroAdd = m_commands->Action(QStringLiteral("mnuPopupFormMacroAdd"));
  mnuPopupFormMacroDeleteAll = m_commands->Action(QStringLiteral("mnuPopupFormMacroDeleteAll"));
  mnuPopupMacro = m_commands->Menu(QStringLiteral("mnuPopupMacro"));
  mnuPopupMacroMoveButtonLeft = m_commands->Action(QStringLiteral("mnuPopupMacroMoveButtonLeft"));
  mnuPopupMacroMoveButtonRight = m_commands->Action(QStringLiteral("mnuPopupMacroMoveButtonRight"));
}

// ---------------------------------------------------------------------------
// Load step

void frmTerminal::Form_Load() {
  if (boolUnloading) {
    // Something needed the window again after its unload began: run the
    // exit once more, in order.
    boolUnloading = false;
    // Together with the lowered boolUnloading this makes a second exit possible: tmrExit_Timer and
    // Form_Unload both return at once while that flag is up.
    m_engine->setShuttingDown(false);
    tmrExit->setEnabled(true);
    return;
  }
  // From here on the destructor runs Form_Unload if nothing else has done so.
  m_loaded = true;
  const ErrorLogPtr& log = ErrorLogObj();
  // A port opened here waits with the event loop running; an exit asked
  // for meanwhile may unload the window, and then no later step runs.
  auto Step = [this](auto&& f, const std::source_location& where = std::source_location::current()) {
    // The default argument is evaluated where the step is called, and passing it on keeps that
    // place. Without it the member function would be told this line for each step.
    if (!boolUnloading) this->Step(f, where);
  };
  m_engine->setErrorLogObj(log);

  Step([&] { modMain::SetWindowIcon(this, QStringLiteral("APPICON"), true, true, true); });
  // A toolbar picture the icon theme could not give is noted in this log.
  modToolbarPictures::SetErrorLogObj(log);

  // The work stations are built when first needed (frmTerminalStations.cpp).
  Step([&] {
    frmPortSettings = std::make_unique<frmDualPortSettings>();
    frmPortSettings->setErrorLogObj(log);
    m_handOver->setPortSettings(frmPortSettings.get());
    WireNeighbours();  // the port events of its load are handled already
    frmPortSettings->Load();
  });
  Step([&] {
    // The neighbours are optional: without a factory, or when it returns nothing, the pointer
    // stays empty and later uses test it.
    if (m_neighbours.CreateTerminalOptions) frmOptions = m_neighbours.CreateTerminalOptions();
    if (frmOptions) connect(frmOptions.get(), &ITerminalOptionsDialog::Apply, this, &frmTerminal::frmOptions_Apply);
    if (frmOptions)
      connect(frmOptions.get(), &ITerminalOptionsDialog::ResetTimerTick, this, &frmTerminal::frmOptions_ResetTimerTick);
    // The engine is given a plain pointer to the dialog, so Form_Unload has to clear it before the
    // dialog is deleted.
    m_engine->setOptionsObj(frmOptions.get());
  });
  Step([&] {
    if (m_neighbours.CreateRecipeBuilder) frmRecipe = m_neighbours.CreateRecipeBuilder();
    if (!frmRecipe) return;
    // MacroButtons() creates the store at this call if need be. The add dialog below gets the same
    // store, so that both number the buttons alike.
    frmRecipe->setMacroButtonsObj(MacroButtons());
    frmRecipe->setErrorLogObj(log);
    connect(frmRecipe.get(), &IRecipeBuilder::Activated, m_handOver, &clsPortHandOver::Form_Activate);
    m_handOver->setRecipeBuilder(frmRecipe.get());
    connect(frmRecipe.get(), &IRecipeBuilder::MacroButtonAdded, this, &frmTerminal::frmAddMacroButtons_ButtonAdded);
    connect(frmRecipe.get(), &IRecipeBuilder::RecipeButtonsUpdated, this, &frmTerminal::frmRecipe_RecipeButtonsUpdated);
    // The menus start from the builder's own state.
    frmRecipe_RecipeButtonsUpdated();
    // The signal carries only the index; the caption is read back from the store. The button shows
    // a form of it, and the full caption goes into the tool tip, from where DeleteMacroButton
    // later takes it.
    connect(frmRecipe.get(), &IRecipeBuilder::MacroButtonReplaced, this, [this](qint32 lngIndex) {
      if (!m_macroButtons) return;
      const QString caption = m_macroButtons->ButtonCaption(lngIndex);
      SetMacroButtonCaption(lngIndex, modMacroBar::ShownCaption(caption), caption);
    });
  });
  Step([&] {
    if (m_neighbours.CreateAddMacroButton) frmAddMacroButtons = m_neighbours.CreateAddMacroButton();
    if (!frmAddMacroButtons) return;
    frmAddMacroButtons->setMacroButtonsObj(MacroButtons());
    frmAddMacroButtons->setErrorLogObj(log);
    connect(frmAddMacroButtons.get(), &IAddMacroButton::ButtonAdded, this, &frmTerminal::frmAddMacroButtons_ButtonAdded);
  });
  Step([&] {
    if (m_neighbours.CreateQclHost) objQclHost = m_neighbours.CreateQclHost();
    if (objQclHost) objQclHost->setErrorLogObj(log);
  });
  Step([&] {
    // The channels are handed out after the neighbours above were made, because
    // SetTerminalIOChannel passes the channel on only to those that exist.
    if (frmPortSettings) SetTerminalIOChannel(frmPortSettings->TerminalIOChannelObj());
  });
  Step([&] {
    if (frmPortSettings) SetVexaIOChannel(frmPortSettings->VexaIOChannelObj());
  });
  Step([&] { HookWindows(); });
  Step([&] { m_engine->Reset(); });
  // The window belongs to this form and is lent to the file menu, which is why it is made just
  // before the menu's Load.
  Step([&] { frmSendProgress = new frmWaitCancelProgress(this); });
  Step([&] { m_fileMenu->Load(frmSendProgress); });
  Step([&] { setWindowState(Qt::WindowNoState); });
  // RestoreGeometry passes this count on, so it has to be known first.
  Step([&] { m_instanceCount = G::InstanceCount(m_otherInstance); });
  Step([&] { RestoreGeometry(); });
  Step([&] {
    const G::History h = G::ReadHistory();
    SetHistoryVisible(h.Open);
    // The height comes after the visibility: a layout that shows the pane may store the laid-out
    // height in m_historyHeight, and this call puts the saved one back.
    setHistoryHeight(h.Height);
  });
  Step([&] { m_engine->ResetTimerTick(); });
  Step([&] {
    // The signals were connected when the dialog was created, so an Apply raised while it loads
    // already reaches frmOptions_Apply.
    if (frmOptions) frmOptions->Load();
  });
  Step([&] {
    if (frmRecipe) frmRecipe->Load();
  });
  Step([&] {
    if (frmAddMacroButtons) frmAddMacroButtons->Load();
  });
  Step([&] {
    // Only true needs any work, as BuildMenus left the advanced entries hidden.
    if (G::ReadShowAdvanced()) SetAdvancedOptionsVisible(true);
  });
  // Works on the port settings model, so it has to come after that model's Load.
  Step([&] { ParseCommandLine(); });
  Step([&] { m_ui->HistoryPane()->StartRefreshTimer(); });
  // Receiving starts only now that the channel, the options and the panes are in place; text
  // arriving earlier would be shown with unfinished settings.
  Step([&] { m_engine->StartReceive(); });
  Step([&] { StartupWindows(); });
  // The macro buttons come from a timer tick after start-up. If the window started hidden, that
  // tick does nothing and ShowTerminalWindow makes them later.
  Step([&] { tmrOpenDefaultMacroButtons->setEnabled(true); });
  Step([&] { m_ui->Loaded(); });
}

void frmTerminal::WireNeighbours() {
  // Form_Unload undoes all these connections at once with disconnect(this), so one added here
  // needs no counterpart there.
  M* ps = frmPortSettings.get();
  connect(ps, &M::TerminalPortOpened, this, &frmTerminal::frmPortSettings_TerminalPortOpened);
  connect(ps, &M::TerminalPortClosing, this, &frmTerminal::frmPortSettings_TerminalPortClosing);
  connect(ps, &M::TerminalPortClosed, this, &frmTerminal::frmPortSettings_TerminalPortClosed);
  connect(ps, &M::TerminalPortTypeChanged, this, &frmTerminal::frmPortSettings_TerminalPortTypeChanged);
  connect(ps, &M::TerminalPortSettingsChanged, this, &frmTerminal::frmPortSettings_TerminalPortSettingsChanged);
  connect(ps, &M::VexaPortOpened, this, &frmTerminal::frmPortSettings_VexaPortOpened);
  connect(ps, &M::VexaPortClosing, this, &frmTerminal::frmPortSettings_VexaPortClosing);
  connect(ps, &M::VexaPortClosed, this, &frmTerminal::frmPortSettings_VexaPortClosed);
  connect(ps, &M::VexaPortTypeChanged, this, &frmTerminal::frmPortSettings_VexaPortTypeChanged);
  connect(ps, &M::VexaPortSettingsChanged, this, &frmTerminal::frmPortSettings_VexaPortSettingsChanged);
  connect(ps, &M::VexaTcpClientDataAvailable, this, &frmTerminal::frmPortSettings_VexaTcpClientDataAvailable);
  connect(ps, &M::VexaCommPortDataAvailable, this, &frmTerminal::frmPortSettings_VexaCommPortDataAvailable);

  // A work station is wired as it is built (WireVexaStation,
  // WireArvelleStation).
}

void frmTerminal::RestoreGeometry() {
  G::ScreenRect s;
  s.X = modMain::GetVirtualScreenLeft();
  s.Y = modMain::GetVirtualScreenTop();
  s.W = modMain::GetVirtualScreenWidth();
  s.H = modMain::GetVirtualScreenHeight();
  // A width or height of 0 means that the screen size is not known, and the flag tells
  // ReadStartGeometry so.
  s.Valid = s.W > 0 && s.H > 0;
  const G::StartGeometry g = G::ReadStartGeometry(m_instanceCount, s, Twips(width()), Twips(height()));
  // The normal rectangle is set before the window is maximized, so that restoring it later leads
  // back to this place and size.
  move(Px(g.Left), Px(g.Top));
  resize(Px(g.Width), Px(g.Height));
  if (g.WindowState == G::StateMaximized) {
    setWindowState(Qt::WindowMaximized);
    // ShowTerminalWindow reads this to bring a hidden window back maximized.
    m_lastState = G::StateMaximized;
  }
}

void frmTerminal::StartupWindows() {
  ITerminalOptionsDialog* o = frmOptions.get();
  // Without an options dialog the terminal window is shown, so such a start still has a window.
  if (!o || o->StartupWindowTerminal()) {
    show();
  } else {
    hide();
  }
  if (!o) return;
  Step([&] {
    if (!o->StartupWindowRfWorkStation()) return;
    // Stays up until both station steps are done. If the VEXA station is asked for as well,
    // mnuWorkStationVexa_Click sees the flag and shows the station without opening the VEXA port.
    boolStartupRfShown = true;
    mnuWorkStationPyrance_Click();
  });
  Step([&] {
    if (o->StartupWindowVexaWorkStation()) mnuWorkStationVexa_Click();
  });
  boolStartupRfShown = false;
  // A chart asked for at start-up builds the station it belongs to.
  Step([&] {
    if (!o->StartupWindowVexaStripChart()) return;
    if (IVexaWorkStation* v = VexaStation()) v->mnuToolsStripChart_Click();
  });
  Step([&] {
    if (!o->StartupWindowVexaScatterPlot()) return;
    if (IVexaWorkStation* v = VexaStation()) v->mnuToolsScatterPlot_Click();
  });
  Step([&] {
    if (!o->StartupWindowVexaScope()) return;
    if (IVexaWorkStation* v = VexaStation()) v->mnuToolsScope_Click();
  });
  Step([&] {
    if (!o->StartupWindowVexaDataLogging()) return;
    if (IVexaWorkStation* v = VexaStation()) v->mnuToolsDataLogging_Click();
  });
}

void frmTerminal::ParseCommandLine() {
  if (!frmPortSettings) return;
  clsDualPortCommandLinePorts ports(frmPortSettings.get());
  clsCommandLine::ParseCommandLine(m_commandLine, ports);
}

// ---------------------------------------------------------------------------
// Channels

void frmTerminal::SetTerminalIOChannel(IIOChannel* ch) {
  // The channel is lent by the port settings model and may be null. Each user holds its own
  // pointer, so a new user of the terminal channel must be added here; otherwise it would keep the
  // old channel after a change of the port type.
  m_terminalChannel = ch;
  Step([&] { m_engine->setIOChannelObj(ch); });
  Step([&] { m_ui->Input()->setIOChannelObj(ch); });
  Step([&] {
    if (frmRecipe) frmRecipe->setIOChannelObj(ch);
  });
  Step([&] {
    if (frmArvelleStation) frmArvelleStation->setIOChannelObj(ch);
  });
  Step([&] {
    if (objQclHost) objQclHost->setIOChannelObj(ch);
  });
  Step([&] { m_fileMenu->setIOChannelObj(ch); });
}

void frmTerminal::SetVexaIOChannel(IIOChannel* ch) {
  m_vexaChannel = ch;
  Step([&] {
    if (frmVexaStation) frmVexaStation->setIOChannelObj(ch);
  });
}

// ---------------------------------------------------------------------------
// Window hooks: the history pane's size changes and scrolls, the VEXA work
// station's moves.

void frmTerminal::HookWindows() {
  // The history pane reports its own size changes to the layout and takes
  // the focus when its scroll bar is used (clsHistoryPane).
  if (frmVexaStation && frmVexaStation->Window()) frmVexaStation->Window()->installEventFilter(this);
}

// Form_Unload calls this before it deletes the station, while the station's window can still be
// asked for.
void frmTerminal::UnhookWindows() {
  if (frmVexaStation && frmVexaStation->Window()) frmVexaStation->Window()->removeEventFilter(this);
}

bool frmTerminal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(event);
    // The cast gives null for other kinds of widget, and since the list holds no null the index is
    // then -1. The labels are tried next, so a label and its button lead to the same index.
    int index = int(cmdMacro.indexOf(qobject_cast<QPushButton*>(watched)));
    if (index < 0) index = int(lblMacro.indexOf(qobject_cast<QLabel*>(watched)));
    if (index >= 0 && m->button() == Qt::RightButton) {
      // Returning true ends the event here. Passed on, it could reach the window's
      // mouseReleaseEvent, which would open the bar's general menu as well.
      ShowMacroButtonPopup(index, m->globalPosition().toPoint());
      return true;
    }
  }
  if (frmVexaStation && watched == frmVexaStation->Window() && event->type() == QEvent::Move) {
    frmVexaStation->Moved();
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmTerminal::Form_Resize() {
  // The pointer is null until BuildWindow has made the object, and again once the destructor has
  // deleted it.
  if (!m_ui) return;
  Step([&] { m_ui->Layout(); });
}

// ---------------------------------------------------------------------------
// Activation and the hub

void frmTerminal::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !boolUnloading) {
    // Typed keys belong in the terminal pane whenever the window comes back.
    if (txtTerminal && txtTerminal->isVisible()) txtTerminal->setFocus(Qt::ActiveWindowFocusReason);
    m_handOver->Form_Activate();
  } else if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
    // Being minimized is not recorded, so ShowTerminalWindow returns to the state the window had
    // before that.
    m_lastState = isMaximized() ? G::StateMaximized : G::StateNormal;
  }
}

// The recipe builder, the add dialog and the options dialog count as the terminal side along with
// this window; the work stations do not. When no window of the program is active the answer is
// false.
bool frmTerminal::TerminalSideActive() const {
  QWidget* active = QApplication::activeWindow();
  if (!active) return false;
  if (active == this) return true;
  if (frmRecipe && active == frmRecipe->Window()) return true;
  if (frmAddMacroButtons && active == frmAddMacroButtons->Window()) return true;
  return frmOptions && active == frmOptions->Window();
}

void frmTerminal::BringToFrontForTyping() {
  QWidget* active = QApplication::activeWindow();
  // A dialog of the terminal side that has the focus keeps it. With no active window at all the
  // terminal window does come forward.
  if (active && active != this && TerminalSideActive()) return;
  raise();
  activateWindow();
  if (txtTerminal && txtTerminal->isVisible()) txtTerminal->setFocus(Qt::ActiveWindowFocusReason);
}

void frmTerminal::ShowTerminalWindow() {
  if (isHidden()) {
    show();
    // Called directly because the start-up tick may have passed while the window was hidden. A
    // second call makes no further buttons, as m_macroButtonsCreated is up by then.
    tmrOpenDefaultMacroButtons_Timer();
  }
  setWindowState(m_lastState == G::StateMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
  raise();
  activateWindow();
}

namespace {
void ShowNormal(QWidget* w) {
  if (!w) return;
  w->show();
  // Clears only these two bits, so other state flags of the window survive.
  w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  w->raise();
  w->activateWindow();
}
}  // namespace

void frmTerminal::mnuWorkStationArvelle_Click() {
  // The call builds the station if it does not exist yet; null means there is none to show.
  if (!ArvelleStation()) return;
  Step([&] {
    if (!m_terminalChannel || !m_terminalChannel->PortOpen()) PortOpenCommand(M::TerminalPortIndex);
  });
  QWidget* w = frmArvelleStation->Window();
  // Placed only the first time, 900 twips right of and below the terminal window; later it opens
  // where the user left it. The other windows follow the same rule with 300, 600 and 1500 twips,
  // so they do not cover each other exactly.
  if (!m_arvellePlaced && w) {
    m_arvellePlaced = true;
    w->move(pos() + QPoint(Px(900), Px(900)));
  }
  ShowNormal(w);
}

void frmTerminal::mnuWorkStationPyrance_Click() {
  // The Pyrance station is reached through the VEXA station, which is built for it if need be. No
  // port is opened here.
  if (IVexaWorkStation* v = VexaStation()) v->mnuWorkStationPyrance_Click();
}

void frmTerminal::mnuWorkStationVexa_Click() {
  if (!VexaStation()) return;
  Step([&] {
    // Opens the port only if it is closed, and not while StartupWindows has the flag up.
    if (!(m_vexaChannel && m_vexaChannel->PortOpen()) && !boolStartupRfShown) PortOpenCommand(M::VexaPortIndex);
  });
  if (QWidget* w = frmVexaStation->Window()) w->show();
  frmVexaStation->Restore();
}

void frmTerminal::mnuWorkStationZephrel_Click() {
  if (!ZephrelStation()) return;
  Step([&] { frmZephrelStation->mnuZephrelPortOpen_Click(); });
  QWidget* w = frmZephrelStation->Window();
  if (!m_zephrelPlaced && w) {
    m_zephrelPlaced = true;
    w->move(pos() + QPoint(Px(1500), Px(1500)));
  }
  ShowNormal(w);
}

void frmTerminal::mnuToolsAddMacroButton_Click() {
  if (!frmAddMacroButtons) return;
  QWidget* w = frmAddMacroButtons->Window();
  if (!w) return;
  if (!m_addMacroPlaced) {
    m_addMacroPlaced = true;
    w->move(pos() + QPoint(Px(600), Px(600)));
  }
  ShowNormal(w);
}

void frmTerminal::mnuToolsRecipeBuilder_Click() {
  if (!frmRecipe) return;
  QWidget* w = frmRecipe->Window();
  if (!w) return;
  if (!m_recipePlaced) {
    m_recipePlaced = true;
    frmRecipe->setCaption(modProgram::Caption(QStringLiteral("Terminal Recipe Builder")));
    w->move(pos() + QPoint(Px(300), Px(300)));
  }
  ShowNormal(w);
}

void frmTerminal::mnuToolsRecipeRun_Click() {
  if (frmRecipe) frmRecipe->cmdRun_Click();
}

void frmTerminal::mnuToolsRecipeStop_Click() {
  if (frmRecipe) frmRecipe->cmdStop_Click();
}

void frmTerminal::frmRecipe_RecipeButtonsUpdated() {
  if (!frmRecipe) return;
  // The signal carries no states, so the three are read from the builder each time. A name without
  // an action is skipped.
  for (const auto& [name, enabled] : {std::pair{"mnuFileOpenRecipe", frmRecipe->RecipeOpenEnabled()},
                                      std::pair{"mnuToolsRecipeRun", frmRecipe->RecipeRunEnabled()},
                                      std::pair{"mnuToolsRecipeStop", frmRecipe->RecipeStopEnabled()}})
    if (QAction* a = Action(QString::fromLatin1(name))) a->setEnabled(enabled);
}

void frmTerminal::mouseReleaseEvent(QMouseEvent* event) {
  QMainWindow::mouseReleaseEvent(event);
  // Right clicks on a macro button or its label end in eventFilter; what arrives here opens the
  // general menu, without Delete and Move.
  if (event->button() != Qt::RightButton || boolUnloading) return;
  mnuPopupFormMacro->popup(event->globalPosition().toPoint());
}

void frmTerminal::mnuToolsResetTimerTick_Click() { m_engine->ResetTimerTick(); }

void frmTerminal::frmOptions_ResetTimerTick() { m_engine->ResetTimerTick(); }

void frmTerminal::mnuToolsOptions_Click() {
  if (frmOptions) frmOptions->ShowModal();
}

bool frmTerminal::CheckServicePassword(const QString& strPassword) const {
  return modServicePassword::Check(strPassword);
}

bool frmTerminal::ServicePasswordSet(const QString& strProc) {
  // Any state but Damaged gives a plain yes or no. A damaged entry is logged and shown to the user
  // first, and the caller then goes on as if no password had been set.
  if (modServicePassword::StoredState() != modServicePassword::Stored::Damaged) return modServicePassword::IsSet();
  LogError(strProc, QStringLiteral("the service password stored in section [") + modServicePassword::Section +
                        QStringLiteral("] is damaged (") + modServicePassword::DamageOf() +
                        QStringLiteral("); it is treated as not set"));
  modServicePassword::ReportDamaged(DialogOwner());
  return false;
}

QWidget* frmTerminal::DialogOwner() const {
  // The command may come from another window of the program, and a box owned by that window
  // appears over it. The const_cast is needed because a dialog's parent is passed as a non-const
  // pointer.
  QWidget* active = QApplication::activeWindow();
  return active ? active : const_cast<frmTerminal*>(this);
}

void frmTerminal::mnuToolsShowAdvancedOptions_Click() {
  bool ok = false;
  bool save = false;
  // A station's request is asked over the station.
  const QPointer<QWidget> owner = DialogOwner();
  if (!ServicePasswordSet(QStringLiteral("mnuToolsShowAdvancedOptions_Click"))) {
    // A new install: the first service password is chosen here.
    const auto r = modServicePassword::AskNewServicePassword(owner, modServicePassword::UnlockPrompt().saveText, save);
    if (r == modServicePassword::NewPassword::Canceled)
      LogError(QStringLiteral("mnuToolsShowAdvancedOptions_Click"),
               QStringLiteral("no service password was set (prompt cancelled)"));
    // The password just chosen counts as entered, so the user is not asked for it a second time.
    ok = r == modServicePassword::NewPassword::Set;
  } else {
    const IDialogService::SecretReply reply =
        modDialogs::Service().PromptSecret(owner, modServicePassword::UnlockPrompt());
    if (reply.canceled)
      LogError(QStringLiteral("mnuToolsShowAdvancedOptions_Click"), QStringLiteral("password prompt cancelled"));
    ok = !reply.canceled && CheckServicePassword(reply.text);
    save = reply.save;
  }
  // The prompt may have left another window active, so the one the request came from gets the
  // focus back. It may also have been closed meanwhile, which is why owner is a QPointer.
  if (owner && owner->isVisible() && QApplication::activeWindow() != owner) owner->activateWindow();
  if (!ok) return;
  // Without the tick in the prompt the options appear for this run only, because Form_Load goes by
  // the stored value.
  if (save) G::SaveShowAdvanced(true);
  SetAdvancedOptionsVisible(true);
}

void frmTerminal::mnuToolsChangeServicePassword_Click() {
  const QString proc = QStringLiteral("mnuToolsChangeServicePassword_Click");
  IDialogService& dialogs = modDialogs::Service();
  // The current password is asked for only if a usable one is stored; otherwise there is nothing
  // to compare with and the new one is asked for directly.
  if (ServicePasswordSet(proc)) {
    const IDialogService::SecretReply current = dialogs.PromptSecret(
        this, {modProgram::Caption(QStringLiteral("Change Service Password - Enter Password")),
               QStringLiteral("Please enter the current service password."), QStringLiteral("Password:"), QString()});
    if (current.canceled) {
      LogError(proc, QStringLiteral("password prompt cancelled; the service password was not changed"));
      return;
    }
    if (!CheckServicePassword(current.text)) {
      LogError(proc, QStringLiteral("wrong service password; the service password was not changed"));
      dialogs.MessageBox(this, IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("Wrong Service Password")),
                         QStringLiteral("The password entered is not the service password.  The service password was "
                                        "not changed."));
      return;
    }
  }
  bool save = false;
  const auto r = modServicePassword::AskNewServicePassword(this, QString(), save);
  if (r == modServicePassword::NewPassword::Canceled)
    LogError(proc, QStringLiteral("new password prompt cancelled; the service password was not changed"));
  // Only Set leads to the confirmation box. Of the other outcomes just the cancel is logged here.
  if (r != modServicePassword::NewPassword::Set) return;
  dialogs.MessageBox(this, IDialogService::Icon::Information,
                     modProgram::BoxTitle(QStringLiteral("Service Password Changed")),
                     QStringLiteral("The new service password is set."));
}

void frmTerminal::mnuToolsHideAdvancedOptions_Click() {
  SetAdvancedOptionsVisible(false);
  // Hiding is stored at once, unlike showing, which is stored only on request; the next start
  // therefore comes up without the advanced entries.
  G::SaveShowAdvanced(false);
}

// Keeps the Show and Hide entries opposite to each other and the separator in step with the
// download entry. The state is also remembered in m_advancedVisible, as a VEXA station that does
// not exist yet cannot be told here.
void frmTerminal::SetAdvancedOptionsVisible(bool b) {
  m_advancedVisible = b;
  mnuToolsShowAdvancedOptions->setEnabled(!b);
  mnuToolsHideAdvancedOptions->setEnabled(b);
  mnuToolsDash4->setVisible(b);
  mnuToolsDownloadDeRUroDspSoftware->setVisible(b);
  Step([&] {
    if (frmVexaStation) frmVexaStation->setShowAdvancedOptions(b);
  });
}

// ---------------------------------------------------------------------------
// Port commands and the port settings model's events

void frmTerminal::PortOpenCommand(int p) {
  if (frmPortSettings) frmPortSettings->setPortOpen(p, true);
}

void frmTerminal::PortCloseCommand(int p) {
  if (frmPortSettings) frmPortSettings->setPortOpen(p, false);
}

void frmTerminal::PortTypeCommand(int p, int t) {
  if (frmPortSettings) frmPortSettings->setPortType(p, t);
}

void frmTerminal::PortCycleTypeCommand(int p) {
  if (!frmPortSettings) return;
  const int t = p == M::VexaPortIndex ? frmPortSettings->VexaPortType() : frmPortSettings->PortType(p);
  // Each port has a cycle of its own. The functions take the current type as flags and return the
  // next type, which goes to setPortType; the model's type-changed signal then brings the new
  // channel.
  const int next = p == M::VexaPortIndex
                       ? modTerminalView::NextVexaPortType(t == M::SerialPortType, t == M::TcpIpClientType)
                       : modTerminalView::NextTerminalPortType(t == M::SerialPortType);
  frmPortSettings->setPortType(p, next);
}

void frmTerminal::PortSettingsCommand(int p) {
  if (!frmPortSettings) return;
  // Tabs are counted on their own, terminal 0 and VEXA 1, and the tab is chosen before the dialog
  // is asked for.
  frmPortSettings->ShowPortTab(p == M::VexaPortIndex ? 1 : 0);
  emit PortSettingsRequested(p);
}

void frmTerminal::TerminalPortDisplay() {
  // The opened, closed, type and settings events of the terminal port all end here, so the station
  // and the window's own display are refreshed together.
  Step([&] {
    if (frmArvelleStation) frmArvelleStation->SetTerminalPortStatus(frmPortSettings.get());
  });
  emit PortDisplayChanged(M::TerminalPortIndex);
}

void frmTerminal::VexaPortDisplay() {
  Step([&] {
    if (frmVexaStation) frmVexaStation->SetVexaPortStatus(frmPortSettings.get());
  });
  emit PortDisplayChanged(M::VexaPortIndex);
}

void frmTerminal::frmPortSettings_TerminalPortOpened() {
  TerminalPortDisplay();
  Step([&] {
    // Opening the port connects the station only if it is built and active; one in the background
    // is left alone.
    if (frmArvelleStation && frmArvelleStation->ActiveForm()) frmArvelleStation->Connect();
  });
}

void frmTerminal::frmPortSettings_TerminalPortClosing() {
  Step([&] {
    // The port can still send at this point, so the stations say goodbye on it first. The VEXA
    // station takes part only when it runs over the terminal port.
    if (frmVexaStation && frmPortSettings && frmPortSettings->VexaIOIsTerminalIO()) frmVexaStation->Disconnect();
  });
  Step([&] {
    if (frmArvelleStation) frmArvelleStation->Disconnect();
  });
  Step([&] {
    // Goes out after the stations have disconnected, so it must stay the last step of this
    // handler.
    if (m_terminalChannel) m_terminalChannel->SendByte(27);
  });
}

void frmTerminal::frmPortSettings_TerminalPortClosed() { TerminalPortDisplay(); }

void frmTerminal::frmPortSettings_TerminalPortTypeChanged() {
  Step([&] {
    // A change of type may bring another channel object, so the users are given the new one before
    // anything is displayed.
    if (frmPortSettings) SetTerminalIOChannel(frmPortSettings->TerminalIOChannelObj());
  });
  TerminalPortDisplay();
}

void frmTerminal::frmPortSettings_TerminalPortSettingsChanged() { TerminalPortDisplay(); }

void frmTerminal::frmPortSettings_VexaPortOpened() {
  VexaPortDisplay();
  Step([&] {
    if (!frmPortSettings) return;
    // On a port of its own the station connects whether it shows or not, so
    // it is built now; on the shared port only an active (so built) one does.
    IVexaWorkStation* v = frmPortSettings->VexaIOIsTerminalIO() ? frmVexaStation.get() : VexaStation();
    if (v && (v->ActiveForm() || !frmPortSettings->VexaIOIsTerminalIO())) v->Connect(frmPortSettings.get());
  });
}

void frmTerminal::frmPortSettings_VexaPortClosing() {
  Step([&] {
    if (frmVexaStation) frmVexaStation->Disconnect();
  });
}

void frmTerminal::frmPortSettings_VexaPortClosed() { VexaPortDisplay(); }

void frmTerminal::frmPortSettings_VexaPortTypeChanged() {
  Step([&] {
    if (frmPortSettings) SetVexaIOChannel(frmPortSettings->VexaIOChannelObj());
  });
  VexaPortDisplay();
}

void frmTerminal::frmPortSettings_VexaPortSettingsChanged() { VexaPortDisplay(); }

void frmTerminal::frmPortSettings_VexaTcpClientDataAvailable() {
  // Incoming data drives the station only if it has been built; it is not a reason to build one.
  if (frmVexaStation) frmVexaStation->RunVexaHost();
}

void frmTerminal::frmPortSettings_VexaCommPortDataAvailable() {
  if (frmVexaStation) frmVexaStation->RunVexaHost();
}

// ---------------------------------------------------------------------------
// Options and macro buttons

void frmTerminal::frmOptions_Apply() {
  ITerminalOptionsDialog* o = frmOptions.get();
  if (!o) return;
  // Each part runs on its own: if one throws, that is logged and the others are still applied. A
  // std::exception is logged with its own text, anything else with the name of the part.
  auto step = [this](const char* what, auto&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogError(QStringLiteral("frmOptions_Apply"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
      LogError(QStringLiteral("frmOptions_Apply"), QString::fromLatin1(what));
    }
  };
  step("VexaWorkStation", [&] { ApplyOptionsToVexaStation(); });
  step("TerminalFontSize", [&] {
    QFont f = txtTerminal->font();
    // Raised to at least 1, because QFont does not accept a point size of 0 or less.
    f.setPointSize(qMax(1, int(o->TerminalFontSize())));
    setFont(f);
    txtTerminal->setFont(f);
    txtHistory->setFont(f);
    const QFontMetrics fm(f);
    // A tab covers four average characters: with an average width of 8 pixels the stops are 32
    // pixels apart. It is in pixels, so it has to be set again with each font.
    txtTerminal->setTabStopDistance(fm.averageCharWidth() * 4.0);
    txtHistory->setTabStopDistance(fm.averageCharWidth() * 4.0);
    // The number of lines follows from the height of the pane and the new line spacing, so it is
    // worked out after the fonts are set.
    m_engine->setLineCount(clsScreenEngine::LineCountFor(txtTerminal->viewport()->height(), fm.lineSpacing()));
  });
  step("ResetTimerTick", [&] {
    if (QAction* a = Action(QStringLiteral("mnuToolsResetTimerTick"))) a->setEnabled(o->PrintTimerTick());
  });
  step("Colors", [&] {
    for (QPlainTextEdit* box : {txtTerminal, txtHistory}) {
      QPalette pal = box->palette();
      pal.setColor(QPalette::Base, modColor::ToQColor(o->BackgroundColor()));
      pal.setColor(QPalette::Text, modColor::ToQColor(o->FontColor()));
      box->setPalette(pal);
    }
  });
  step("View", [&] { m_ui->OptionsApplied(); });
  step("RefreshHistory", [&] { m_engine->RefreshHistory(true); });
  step("Terminal", [&] {
    // Sets the engine's present text again. Outside a receive tick SetBoxTextAndCaret flushes at
    // once, so the new options show without waiting for data.
    const TerminalBuffer& t = m_engine->TerminalBuf();
    SetBoxTextAndCaret(enmTerminalBox::Terminal, t.text, t.caret);
  });
  step("UpdateHistoryLabel", [&] { m_ui->UpdateHistoryLabel(); });
}

void frmTerminal::frmAddMacroButtons_ButtonAdded() {
  // Taken before the button is appended, so the first one gets 0. It has to match the button's
  // index in the store, as the caption, the type and the data are looked up by it.
  const int n = int(cmdMacro.size());
  auto* label = new QLabel(modMacroBar::LabelText(n), fraMacro);
  label->setObjectName(QStringLiteral("lblMacro%1").arg(n));
  label->setAlignment(Qt::AlignCenter);
  // Its text on the window colour, whatever lies behind the bar.
  modLook::ApplyDialogLook(label);
  label->setFont(QFont(QStringLiteral("Arial"), 8));
  // Right clicks on the label and on the button both reach the pop-up menu through eventFilter.
  label->installEventFilter(this);
  auto* button = new QPushButton(fraMacro);
  button->setObjectName(QStringLiteral("cmdMacro%1").arg(n));
  // A click must not take the keyboard away from the terminal pane.
  button->setFocusPolicy(Qt::NoFocus);
  button->installEventFilter(this);
  // The index is looked up at the click instead of being captured, so it is the button's present
  // place on the bar.
  connect(button, &QPushButton::clicked, this, [this, button] { cmdMacro_Click(int(cmdMacro.indexOf(button))); });
  cmdMacro.append(button);
  lblMacro.append(label);
  label->show();
  button->show();
  m_currentMacro = n;
  fraMacro->show();
  // Follows the append, because LayoutMacroBar places as many buttons as the lists hold.
  Form_Resize();
  if (m_macroButtons) {
    const QString caption = m_macroButtons->ButtonCaption(n);
    SetMacroButtonCaption(n, modMacroBar::ShownCaption(caption), caption);
  }
  Step([&] { m_ui->PortDisplay(M::TerminalPortIndex); });  // enabled and coloured by the port
}

void frmTerminal::SetMacroButtonCaption(qint32 lngIndex, const QString& strShownCaption, const QString& strToolTip) {
  QPushButton* b = MacroButton(lngIndex);
  // An index without a button is ignored. The store can hold macros whose buttons have not been
  // made yet, for example before the window is first shown.
  if (!b) return;
  b->setText(strShownCaption);
  b->setToolTip(strToolTip);
}

void frmTerminal::LayoutMacroBar() {
  if (!fraMacro || !hsbScrollMacroButtons) return;
  const int n = int(cmdMacro.size());
  QVector<int> widths(n, modMacroBar::ButtonWidthTwips);
  const QVector<int> lefts = modMacroBar::ScrolledLefts(widths, hsbScrollMacroButtons->value());
  // Both constants are measured from the bottom, so their difference is the distance from the top
  // of the label to the top of the button. The label itself sits at 0 inside fraMacro.
  const int buttonTop = Px(modTerminalLayout::MacroLabelTopFromBottomTwips -
                           modTerminalLayout::MacroButtonTopFromBottomTwips);
  for (int i = 0; i < n; ++i) {
    lblMacro.at(i)->setGeometry(Px(lefts.at(i)), 0, Px(widths.at(i)), Px(modMacroBar::LabelHeightTwips));
    cmdMacro.at(i)->setGeometry(Px(lefts.at(i)), buttonTop, Px(widths.at(i)), Px(modMacroBar::ButtonHeightTwips));
  }
  hsbScrollMacroButtons->setGeometry(0, fraMacro->y() + fraMacro->height(), fraMacro->width(),
                                     Px(modMacroBar::ScrollHeightTwips));
  // This may move the scroll position, and the change handler then runs this method again from
  // within. The inner run ends the chain, since the position fits the range by then.
  UpdateMacroButtonScrollBar();
}

void frmTerminal::UpdateMacroButtonScrollBar() {
  const int n = int(cmdMacro.size());
  const QVector<int> widths(n, modMacroBar::ButtonWidthTwips);
  const QVector<int> lefts = modMacroBar::ScrolledLefts(widths, hsbScrollMacroButtons->value());
  const int shown = modMacroBar::ShownMacroButtonCount(n > 0, lefts, widths, int(Twips(fraMacro->width())));
  const modMacroBar::ScrollRange r = modMacroBar::UpdateMacroButtonScrollBar(n, shown, hsbScrollMacroButtons->value());
  // Lowering the maximum below the position moves the position, which lays
  // the bar out again through the change handler.
  hsbScrollMacroButtons->setMaximum(r.Max);
  // Depends on the number of buttons alone, so the bar is there even when all of them fit.
  hsbScrollMacroButtons->setVisible(n > 0);
  // Moving the focus away and back redraws the focused bar with its new
  // range, so its focus mark does not linger at the old place.
  if (hsbScrollMacroButtons->hasFocus() && txtTerminal) {
    txtTerminal->setFocus();
    hsbScrollMacroButtons->setFocus();
  }
}

void frmTerminal::hsbScrollMacroButtons_Change() { LayoutMacroBar(); }

void frmTerminal::cmdMacro_Click(int index) {
  // A button that is no longer in the list comes in as -1.
  if (index < 0 || !m_macroButtons) return;
  // The clicked button becomes the one that the Delete and Move commands act on.
  m_currentMacro = index;
  const QString type = m_macroButtons->ButtonType(index);
  if (type == QLatin1String("text")) {
    Step([&] {
      const QString text = m_macroButtons->ButtonTextData(index);
      // Holding is offered only while the port is open; with a closed port the text goes straight
      // to SendString. When HoldSend answers true the hand-over has taken the text, and sending it
      // here too would send it twice.
      if (m_terminalChannel && m_terminalChannel->PortOpen() && m_handOver->HoldSend(text)) return;
      if (m_terminalChannel) m_terminalChannel->SendString(text);
    });
  } else if (type == QLatin1String("recipe")) {
    Step([&] {
      if (!frmRecipe) return;
      const QString folder = modMain::GetDataFolder();
      if (folder.isEmpty()) {
        // A relative name would open whatever file the current folder holds.
        modDialogs::Service().MessageBox(
            this, IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("Recipe File Error")),
            QStringLiteral("There was an error while validating the recipe file.  The file may have been moved, may "
                           "be in an incorrect format, or may contain invalid data.  Please check that the file "
                           "exists and it is in the correct format."));
        return;
      }
      // A running recipe stops first, so the runner never plays a recipe
      // replaced under it; the new one then starts from its first step.
      if (frmRecipe->RecipeStopEnabled()) frmRecipe->cmdStop_Click();
      // The file name is made from the button's index, so buttons and recipe files belong together
      // by number. The recipe is run only if the file could be opened.
      if (frmRecipe->RecipeOpen(folder + modMacroBar::NumberedRecipeFileName(index), false, false))
        frmRecipe->cmdRun_Click();
    });
  } else {
    ErrorLogObj()->LogError(QStringLiteral("frmTerminal: Unknown Macro Button Type: ") + type +
                            QStringLiteral(", Button Index: ") + QString::number(index));
  }
  // Gives the keyboard back to the terminal pane, whatever kind of macro has run.
  if (txtTerminal) txtTerminal->setFocus();
}

void frmTerminal::ShowMacroButtonPopup(int index, const QPoint& globalPos) {
  if (index < 0) return;
  m_currentMacro = index;
  const qint32 size = m_macroButtons ? m_macroButtons->Size() : 0;
  // The first button cannot go left and the last cannot go right: of 3 buttons, index 2 gives 2 +
  // 1 = 3 and Right is greyed. Without a store the size is 0 and Right stays enabled, but
  // MoveMacroButton then returns without doing anything.
  mnuPopupMacroMoveButtonLeft->setEnabled(index != 0);
  mnuPopupMacroMoveButtonRight->setEnabled(index + 1 != size);
  mnuPopupMacro->popup(globalPos);
}

void frmTerminal::DeleteMacroButton() {
  const int n = int(cmdMacro.size());
  if (n == 0) return;
  // The current index may be out of date, so it is brought into 0 to n - 1 before it is used.
  const int current = std::clamp(m_currentMacro, 0, n - 1);
  // The widgets stay where they are and the captions move up. With A, B and C and the second
  // deleted, place 1 takes C and the last place is removed below. The tool tips are the source
  // because they hold the full captions, while the button text is the form made by ShownCaption.
  for (int i = current; i < n - 1; ++i) {
    const QString caption = cmdMacro.at(i + 1)->toolTip();
    SetMacroButtonCaption(i, modMacroBar::ShownCaption(caption), caption);
  }
  delete lblMacro.takeLast();
  delete cmdMacro.takeLast();
  if (cmdMacro.isEmpty()) fraMacro->hide();
  // Removes the same index that the captions closed up over, which keeps the store and the bar in
  // the same order.
  if (m_macroButtons) m_macroButtons->RemoveButton(current);
  // After the last button is deleted, the new last one becomes current, or 0 when none is left.
  if (m_currentMacro >= cmdMacro.size()) m_currentMacro = std::max(0, int(cmdMacro.size()) - 1);
  Form_Resize();
}

void frmTerminal::mnuToolsDeleteAllMacroButtons_Click() {
  const auto answer = modDialogs::Service().MessageBox(
      this, IDialogService::Icon::Question, modProgram::BoxTitle(QStringLiteral("Delete All Macro Buttons?")),
      QStringLiteral("Are you sure that you want to delete all of the macro buttons?"),
      IDialogService::Buttons::YesNo);
  // Any answer other than Yes leaves the buttons as they are.
  if (answer != IDialogService::Result::Yes) return;
  if (m_macroButtons) m_macroButtons->RemoveAllButtons();
  m_currentMacro = 0;
  while (!cmdMacro.isEmpty()) DeleteMacroButton();
}

void frmTerminal::MoveMacroButton(int step) {
  if (!m_macroButtons) return;
  // step is -1 for left and 1 for right. A neighbour outside the store is refused below, so a move
  // at either end does nothing.
  const int other = m_currentMacro + step;
  if (other < 0 || other >= m_macroButtons->Size()) return;
  m_macroButtons->SwapButtons(this, m_currentMacro, other);
}

void frmTerminal::tmrOpenDefaultMacroButtons_Timer() {
  // Acts as a one-shot: the timer would go on ticking otherwise.
  tmrOpenDefaultMacroButtons->setEnabled(false);
  if (boolUnloading) return;
  // A hidden window returns before m_macroButtonsCreated is raised, so that ShowTerminalWindow can
  // call again. Once raised, the flag keeps the buttons from being made twice.
  if (!isVisible() || m_macroButtonsCreated) return;
  m_macroButtonsCreated = true;
  const qint32 n = m_macroButtons ? m_macroButtons->Size() : 0;
  // Makes one button per stored macro; each call takes the next index and reads the caption for it
  // from the store.
  for (qint32 i = 0; i < n; ++i) frmAddMacroButtons_ButtonAdded();
}

void frmTerminal::tmrUpdateHistory_Timer() { m_ui->HistoryPane()->tmrUpdateHistory_Timer(); }

// ---------------------------------------------------------------------------
// Panes

void frmTerminal::SetBoxTextAndCaret(enmTerminalBox box, const QString& strText, qint32 lngCaret) {
  // The history box takes its text directly, without the updater that joins changes for the
  // terminal pane.
  if (box == enmTerminalBox::History) {
    m_ui->HistoryPane()->SetTextAndCaret(strText, lngCaret);
    return;
  }
  // Batches of the receive tick coalesce to one update a frame; anything
  // else (a clear, new options) shows at once.
  m_paneUpdater->Show(strText, lngCaret);
  if (!m_engine->InReceiveTick()) m_paneUpdater->Flush();
}

void frmTerminal::UpdateReceiveBufferPanel(qint32 n) {
  // Within receive ticks the panel follows at most once a frame, as the
  // pane does; a tick's passing values are not drawn.
  m_pendingDue = n;
  if (m_engine->InReceiveTick()) {
    // A stream read as it comes leaves nothing pending at every tick: a
    // value that is shown already needs no timer.
    if (n == m_pendingShown && m_engine->DroppedCharacters() == m_droppedShown &&
        !(tmrReceivePanel && tmrReceivePanel->isActive()))
      return;
    // Passes on the latest value, not the one that started the timer: if 5, 40 and 12 arrive
    // within a frame, only 12 is shown.
    if (!tmrReceivePanel) {
      tmrReceivePanel = new QTimer(this);
      tmrReceivePanel->setSingleShot(true);
      tmrReceivePanel->setInterval(clsTerminalPaneUpdater::FrameIntervalMs);
      connect(tmrReceivePanel, &QTimer::timeout, this, [this] { UpdateReceiveBufferPanel(m_pendingDue); });
    }
    if (!tmrReceivePanel->isActive()) tmrReceivePanel->start();
    return;
  }
  const qint64 dropped = m_engine->DroppedCharacters();
  // The dropped count is compared too, so newly lost characters raise the signal even when n has
  // not changed.
  if (n == m_pendingShown && dropped == m_droppedShown) return;
  m_pendingShown = n;
  m_droppedShown = dropped;
  emit ReceiveBufferSizeChanged(n);
}

void frmTerminal::Beep() { QApplication::beep(); }

bool frmTerminal::HistoryPaneActive() const { return m_ui->HistoryPane()->IsActiveControl(); }

bool frmTerminal::HistoryPaneVisible() const { return !fraHistory->isHidden(); }

void frmTerminal::SetHistoryVisible(bool b) { m_ui->SetHistoryVisible(b); }

// isHidden() tells whether the pane itself was switched off, also while the window is not on
// screen. isVisible() would be false for a hidden window, and Form_Unload would then save an open
// history as closed.
bool frmTerminal::HistoryVisible() const { return !fraHistory->isHidden(); }

void frmTerminal::setHistoryHeight(float twips) {
  // Stored before the resize, because the layout it starts ends in the LaidOut handler, which
  // compares the pane with this value.
  m_historyHeight = twips;
  // The layout that this size change starts keeps the pane at 800 twips or more.
  fraHistory->resize(fraHistory->width(), qMax(0, Px(twips)));
}

// ---------------------------------------------------------------------------
// Help menu

void frmTerminal::mnuHelpDebugLog_Click() { ErrorLogObj()->PrintMessageBoxErrorLog(); }

void frmTerminal::mnuHelpClearDebugLog_Click() { ErrorLogObj()->ClearErrorLog(); }

void frmTerminal::mnuHelpCommandLineArguments_Click() {
  modDialogs::Service().MessageBox(this, IDialogService::Icon::Information,
                                   modProgram::BoxTitle(QStringLiteral("Help - Command Line Arguments")),
                                   clsCommandLine::HelpText());
}

void frmTerminal::mnuHelpAbout_Click() {
  frmAbout about(this);
  about.exec();
}

// ---------------------------------------------------------------------------
// Exit

void frmTerminal::mnuFileExit_Click() { tmrExit->setEnabled(true); }

void frmTerminal::closeEvent(QCloseEvent* event) {
  if (m_unloaded) {
    event->accept();
    return;
  }
  // A close the exit did not approve (the close box, the system menu, a
  // close request from another program) runs the exit in order from its
  // timer instead. Only a session that ends unloads at once.
  if (!m_exitApproved && !qApp->isSavingSession()) {
    event->ignore();
    mnuFileExit_Click();
    return;
  }
  Form_Unload();
  event->accept();
}

void frmTerminal::WaitForPortClosed(int p, const QString& name) {
  // Events run during the wait, so the window may be destroyed in it. The condition tests self
  // before any member, and a window that has gone ends the wait.
  QPointer<frmTerminal> self(this);
  const bool closed = modEventWait::ProcessEventsUntil(
      [&] { return !self || !frmPortSettings || !frmPortSettings->PortOpen(p); }, m_exitWaitLimitMs);
  // A port that does not close in time is only logged, so it cannot keep the program from ending.
  if (!closed && self) {
    LogError(QStringLiteral("tmrExit_Timer"),
             name + QStringLiteral(" did not close within %1 ms; the exit goes on").arg(m_exitWaitLimitMs));
  }
}

void frmTerminal::tmrExit_Timer() {
  // Stopped first, since the port waits below run events and a further tick would start the exit
  // again inside itself.
  tmrExit->setEnabled(false);
  if (boolUnloading) return;
  QPointer<frmTerminal> self(this);
  // A session manager kills a program that takes more than a few seconds:
  // a unit that does not answer the station's disconnect in time is not
  // waited for.
  Step([&] {
    if (frmVexaStation) frmVexaStation->setDisconnectAnswerLimitMs(ExitAnswerLimitMs);
  });
  Step([&] {
    if (!frmPortSettings || !frmPortSettings->PortOpen(M::VexaPortIndex)) return;
    // The VEXA port goes first, while the terminal port, which it may be sharing, is still open.
    PortCloseCommand(M::VexaPortIndex);
    WaitForPortClosed(M::VexaPortIndex, QStringLiteral("VEXA Port"));
  });
  // The wait processed events, so the window may have been destroyed or unloaded by a session that
  // ends; members may be read only after self has been tested.
  if (!self || boolUnloading) return;
  Step([&] {
    if (!frmPortSettings || !frmPortSettings->PortOpen(M::TerminalPortIndex)) return;
    PortCloseCommand(M::TerminalPortIndex);
    WaitForPortClosed(M::TerminalPortIndex, QStringLiteral("Terminal Port"));
  });
  if (!self || boolUnloading) return;
  // Lets the closeEvent raised by close() go on to Form_Unload; without it that event would be
  // ignored and would start this timer again.
  m_exitApproved = true;
  close();
}

void frmTerminal::SaveGeometry() {
  // Minimized is tested first because a window can be minimized and maximized at once.
  const int state = isMinimized() ? G::StateMinimized : isMaximized() ? G::StateMaximized : G::StateNormal;
  G::SaveGeometry(state, Twips(x()), Twips(y()), Twips(width()), Twips(height()));
}

// Takes the parts down so that nothing is deleted while another part still points to it. Sending
// and logging end first, then the stations and dialogs go, then the geometry is saved, and the
// port settings model goes after the channels it lends have been given up. A new neighbour needs
// its place in this order.
void frmTerminal::Form_Unload() {
  // A second unload while the first runs is ignored: ending the program at
  // once would skip saving the macro buttons and closing the log.
  if (boolUnloading) return;
  // Raised before anything is taken apart: remaining load steps, the exit and macro timers and
  // MacroButtons() all stop at this flag.
  boolUnloading = true;
  m_engine->setShuttingDown(true);
  Step([&] { m_fileMenu->Unload(); });  // a send ends, the log is closed
  Step([&] { m_engine->StopLog(); });
  Step([&] { UnhookWindows(); });
  // The hand-over would otherwise keep pointers to windows that are deleted below.
  m_handOver->setVexaWorkStation(nullptr);
  m_handOver->setArvelleWorkStation(nullptr);
  m_handOver->setRecipeBuilder(nullptr);
  Step([&] {
    if (frmVexaStation) frmVexaStation->Unload();
    frmVexaStation.reset();
  });
  Step([&] {
    if (frmArvelleStation) frmArvelleStation->Unload();
    frmArvelleStation.reset();
  });
  Step([&] {
    if (frmZephrelStation) frmZephrelStation->Unload();
    frmZephrelStation.reset();
  });
  Step([&] {
    if (frmRecipe) frmRecipe->Unload();
    frmRecipe.reset();
  });
  Step([&] {
    // The engine was given a plain pointer in Form_Load, so it has to let go before the dialog is
    // deleted.
    m_engine->setOptionsObj(nullptr);
    if (frmOptions) frmOptions->Unload();
    frmOptions.reset();
  });
  Step([&] {
    if (frmAddMacroButtons) frmAddMacroButtons->Unload();
    frmAddMacroButtons.reset();
  });
  // Released after the recipe builder and the add dialog, which were both given this store.
  Step([&] { m_macroButtons.reset(); });
  Step([&] {
    // Deleted only after the file menu's Unload, which ends a send that would still be using this
    // window.
    delete frmSendProgress;
    frmSendProgress = nullptr;
  });
  Step([&] { SaveGeometry(); });
  // Has to run while the pane exists; m_historyHeight is the height last asked for or laid out.
  Step([&] { G::SaveHistory(HistoryVisible(), m_historyHeight); });
  Step([&] {
    objQclHost.reset();
    // The channels belong to the port settings side, so the pointers are cleared before the model
    // goes in the next step.
    m_engine->setIOChannelObj(nullptr);
    m_terminalChannel = nullptr;
    m_vexaChannel = nullptr;
  });
  Step([&] {
    m_handOver->setPortSettings(nullptr);
    m_ui->ReleasePortSettingsDialog();  // the window goes before its model
    if (frmPortSettings) {
      // Cut off first, because closing events raised during the model's Unload would otherwise
      // arrive in a window whose stations and channels are gone.
      frmPortSettings->disconnect(this);
      frmPortSettings->Unload();
    }
    frmPortSettings.reset();
  });
  m_engine->StopReceive();
  m_ui->HistoryPane()->StopRefreshTimer();
  m_handOver->ActivateTimer()->setEnabled(false);
  // No timer may fire into the window between the unload and its deletion.
  tmrOpenDefaultMacroButtons->setEnabled(false);
  tmrExit->setEnabled(false);
  // Comes after the geometry and history were saved and the dialogs unloaded, so that what they
  // stored is written out too.
  Step([] { modSettings::Sync(); });
  // From now on closeEvent accepts at once and the destructor does not unload again. boolUnloading
  // stays up, and Form_Load recognizes a late load by it.
  m_unloaded = true;
  emit UnloadFinished();
}
