/*
 * Shows and steers data logging: the window joins an options object, a logging engine and a
 * command surface, and shows their state in read-only boxes. Buttons and menu entries share
 * handlers that pass the work to the engine or the options. Applied options come back through
 * frmOptions_Apply, which rewrites the texts and ticks and then resets the engine. ShowEngine
 * copies the engine's outputs to the controls after commands, state events and timer ticks.
 * Form_Load has to run before the options dialog can open; Form_Unload stops the timer and the
 * engine, while the Close command only hides the window.
 */
#include "datalog/widgets/frmDataLogging.h"

#include "common/about/frmAbout.h"
#include "common/clsWindowFrame.h"
#include "common/clsXTimer.h"
#include "common/modColor.h"
#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "common/modSteps.h"
#include "datalog/widgets/frmDataLoggingOptionsDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kOwner = QStringLiteral("frmDataLogging");

// Key is what the engine's StatusImage is matched against; Text is what is painted on the badge.
struct Picture {
  const char* Key;
  const char* Text;
  uint32_t Fill;  // 0x00BBGGRR
};
// Grey while nothing is written, amber while armed, green while logging,
// blue for the records after a trigger.
const Picture kPictures[] = {
    {"notlogging", "Not Logging", 0x00808080},
    {"loggingarmed", "Logging Armed", 0x0000A5FF},
    {"logging", "Logging", 0x0000B000},
    {"posttriggerlogging", "Post-Trigger Logging", 0x00D07000},
};
}  // namespace

// The list is built on the first call and then kept, in the order of kPictures.
const QStringList& frmDataLogging::StatusPictureKeys() {
  static const QStringList keys = [] {
    QStringList k;
    for (const Picture& p : kPictures) k << QLatin1String(p.Key);
    return k;
  }();
  return keys;
}

QPixmap frmDataLogging::StatusPicture(const QString& key) {
  // The same 2145 by 390 twips as imgStatus in BuildControls; the two have to change together, or
  // the badge no longer fits its label.
  const QRect r = modLook::Twips(0, 0, 2145, 390);
  for (const Picture& p : kPictures) {
    if (key != QLatin1String(p.Key)) continue;
    QPixmap pm(r.size());
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 1));
    g.setBrush(modColor::ToQColor(p.Fill));
    // The half-pixel inset puts the one-pixel outline on pixel centres, so that no side is cut off
    // at the edge of the pixmap.
    g.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    g.setFont(modLook::Arial(9.75, true));
    g.drawText(r, Qt::AlignCenter, QLatin1String(p.Text));
    return pm;
  }
  // A key that is not in the table gives a null pixmap, which leaves the status label empty.
  return {};
}

frmDataLogging::frmDataLogging(QWidget* parent) : QMainWindow(parent) {
  setObjectName(kOwner);
  // There is no maximize button among the flags, since Form_Load fixes the size of the window.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("Data Logging"));
  m_commands.setEvents(&m_events);
  // Both slots run inside the emitting call, so the answer written to ApplyCancel's bool& is there
  // when the signal returns.
  connect(&m_options, &frmDataLoggingOptions::ApplyCancel, this, &frmDataLogging::frmOptions_ApplyCancel);
  connect(&m_options, &frmDataLoggingOptions::Apply, this, &frmDataLogging::frmOptions_Apply);
  // The controls are refreshed before the signal goes on, so a listener that reads the buttons or
  // ToString finds the new state.
  connect(&m_engine, &clsDataLogEngine::LoggingStateChanged, this, [this](int state) {
    ShowEngine();
    emit LoggingStateChanged(state);
  });
  tmrUpdateTimeUntilSample = new clsXTimer(this);
  tmrUpdateTimeUntilSample->setObjectName(QStringLiteral("tmrUpdateTimeUntilSample"));
  connect(tmrUpdateTimeUntilSample, &clsXTimer::Tick, this, &frmDataLogging::tmrUpdateTimeUntilSample_Timer);
  // Controls and menus have to exist before ShowEngine, which writes to both without a null check.
  BuildControls();
  BuildMenus();
  ShowEngine();
  // Esc is Close; the close box only hides too: logging goes on.
  m_frame = new clsWindowFrame(this);
  m_frame->Close = [this] { mnuFileClose_Click(); };
  connect(m_frame, &clsWindowFrame::Activated, this, [this] { m_events.Raise(ChildWindowEvent::Activated); });
}

// Covers an owner that did not call Form_Unload: the work is done here, while the engine, the
// options and the dialog still exist. A window that was never loaded has nothing to undo.
frmDataLogging::~frmDataLogging() {
  if (m_loaded && !m_unloaded) Form_Unload();
}

// Runs one piece of work through modSteps::Run under this window's name. The log is fetched at
// each call, so one handed over later by setErrorLogObj serves the steps that follow.
bool frmDataLogging::Step(const std::function<void()>& step, const std::source_location& where) {
  return modSteps::Run(m_log.Get(), kOwner, step, where);
}

// ---------------------------------------------------------------- building

QLineEdit* frmDataLogging::AddValueBox(QWidget* parent, const QString& name, const QString& label,
                                       const QString& text, int labelTop, int boxTop) {
  // The name is given without a prefix: "FileSize" makes the objects lblFileSize and txtFileSize.
  auto* l = new QLabel(label, parent);
  l->setObjectName(QStringLiteral("lbl") + name);
  modLook::PlaceTwips(l, 120, labelTop, 2700, 285);
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QStringLiteral("txt") + name);
  // Read-only rather than disabled, so the box still takes the focus and its text can be selected
  // and copied.
  box->setReadOnly(true);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, modColor::ToQColor(0x8000000F));
  pal.setColor(QPalette::Text, Qt::black);
  box->setPalette(pal);
  box->setAutoFillBackground(true);
  modLook::PlaceTwips(box, 2880, boxTop, 5775, 375);
  // Lets eventFilter select the whole text when the box gets the focus.
  box->installEventFilter(this);
  return box;
}

void frmDataLogging::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("picClient"));
  setCentralWidget(client);
  modLook::ApplyDialogLook(client, 0x02885400);
  // The children inherit this font; cmdClose replaces it with its own further down.
  client->setFont(modLook::Arial(9.75));
  // The window is 8850 by 3900 twips with its border, title and menu bar:
  // the client holds the controls with the margins they have there.
  modLook::FixClientTwips(client, 8760, 3735);

  auto button = [client](const QString& name, const QString& text, int left, int top, int width) {
    auto* b = new QPushButton(text, client);
    b->setObjectName(name);
    b->setAutoDefault(false);
    modLook::PlaceTwips(b, left, top, width, 375);
    return b;
  };
  cmdStartLogging = button(QStringLiteral("cmdStartLogging"), QStringLiteral("Start Data Logging"), 120, 120, 2055);
  cmdStopLogging = button(QStringLiteral("cmdStopLogging"), QStringLiteral("Stop Data Logging"), 2280, 120, 2055);
  cmdOptions = button(QStringLiteral("cmdOptions"), QStringLiteral("Options..."), 4440, 120, 1575);
  // Both stay off until ShowEngine has asked the engine what is allowed.
  cmdStartLogging->setEnabled(false);
  cmdStopLogging->setEnabled(false);
  connect(cmdStartLogging, &QPushButton::clicked, this, &frmDataLogging::mnuFileStartDataLogging_Click);
  connect(cmdStopLogging, &QPushButton::clicked, this, &frmDataLogging::mnuFileStopDataLogging_Click);
  connect(cmdOptions, &QPushButton::clicked, this, &frmDataLogging::mnuToolsOptions_Click);

  imgStatus = new QLabel(client);
  imgStatus->setObjectName(QStringLiteral("imgStatus"));
  modLook::PlaceTwips(imgStatus, 6480, 120, 2145, 390);

  // The rows are 480 twips apart, and each label sits 30 twips below the top of its box: 750
  // against 720, then 1230 against 1200.
  txtFileName = AddValueBox(client, QStringLiteral("FileName"), QStringLiteral("File Name:"), {}, 750, 720);
  txtFileSize = AddValueBox(client, QStringLiteral("FileSize"), QStringLiteral("File Size (kilobytes):"),
                            QStringLiteral("N/A"), 1230, 1200);
  txtTrigger = AddValueBox(client, QStringLiteral("Trigger"), QStringLiteral("Trigger:"), {}, 1710, 1680);
  txtSamplingRate = AddValueBox(client, QStringLiteral("SamplingRate"), QStringLiteral("Sampling Rate:"), {}, 2190,
                                2160);
  txtTimeUntilSample = AddValueBox(client, QStringLiteral("TimeUntilSample"),
                                   QStringLiteral("Time Until Next Sample (sec):"), {}, 2670, 2640);

  lneCloseSeperator = modLook::MakeSeparator(client, 0x80000011);
  lneCloseSeperator->setObjectName(QStringLiteral("lneCloseSeperator"));
  // The line spans the whole client: 8760 twips, the width given to FixClientTwips above,
  // converted to pixels.
  modLook::PlaceSeparator(lneCloseSeperator, 3120, modLook::Twips(0, 0, 8760, 0).width());

  cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("Close"), 7080, 3240, 1335);
  QFont sans(QStringLiteral("MS Sans Serif"));
  sans.setPointSizeF(9.75);
  cmdClose->setFont(sans);
  connect(cmdClose, &QPushButton::clicked, this, &frmDataLogging::mnuFileClose_Click);
}

void frmDataLogging::BuildMenus() {
  using I = clsCommandSurface::Item;
  // The rows are listed in the order of the menu bar. In an entry the first name is the menu it
  // belongs to and the second its own; SetTriggerTypeMenu and ShowEngine address entries by that
  // second name, so a renamed entry has to be renamed there too.
  QList<I> rows;
  rows << I::Menu("mnuFile", "&File")
       << I::Entry("mnuFile", "mnuFileStartDataLogging", "&Start Data Logging", "Ctrl+S",
                   [this] { mnuFileStartDataLogging_Click(); })
       << I::Entry("mnuFile", "mnuFileStopDataLogging", "Stop Data &Logging", "Ctrl+L",
                   [this] { mnuFileStopDataLogging_Click(); })
       << I::Entry("mnuFile", "mnuFileClose", "&Close", {}, [this] { mnuFileClose_Click(); })
       << I::Menu("mnuEdit", "&Edit")
       << I::Entry("mnuEdit", "mnuEditCopy", "&Copy", "Ctrl+C", [] { modMain::CopyActiveControl(); })
       << I::Entry("mnuEdit", "mnuEditSelectAll", "&Select All", "Ctrl+A", [] { modMain::SelectAllActiveControl(); })
       << I::Menu("mnuTriggerType", "Trigger T&ype")
       << I::Entry("mnuTriggerType", "mnuTriggerTypeManual", "&Manual Trigger", "Ctrl+M",
                   [this] { mnuTriggerTypeManual_Click(); })
              .TickedByOwner()
       << I::Entry("mnuTriggerType", "mnuTriggerTypeThreshold", "&Threshold Trigger", "Ctrl+T",
                   [this] { mnuTriggerTypeThreshold_Click(); })
              .TickedByOwner()
       << clsCommandSurface::WorkStationRows({clsCommandSurface::AllStations()})
       << I::Menu("mnuTools", "&Tools")
       << I::Entry("mnuTools", "mnuToolsOptions", "&Options...", "Ctrl+O", [this] { mnuToolsOptions_Click(); });
  using P = clsCommandSurface::Port;
  rows << clsCommandSurface::PortMenu({P::Terminal, clsCommandSurface::TerminalPortKeys()})
       << clsCommandSurface::PortMenu({P::Vexa, clsCommandSurface::VexaPortKeys()})
       << clsCommandSurface::PortMenu({P::Zephrel, {}})
       << I::Menu("mnuHelp", "&Help")
       << I::Entry("mnuHelp", "mnuHelpShowDebugLog", "Show &Debug Log", "F9",
                   [this] { m_log.Get().PrintMessageBoxErrorLog(); })
       << I::Entry("mnuHelp", "mnuHelpClearDebugLog", "&Clear Debug Log", "Shift+F9",
                   [this] { m_log.Get().ClearErrorLog(); })
       << I::Separator("mnuHelp")
       << I::Entry("mnuHelp", "mnuHelpAbout", "&About Tessaline", {}, [this] {
            frmAbout about(this);
            about.exec();
          });
  // A getter is passed instead of the log itself, because setErrorLogObj may replace the log after
  // the menus are built.
  m_commands.setErrorLog(kOwner, [this]() -> clsErrorLog& { return m_log.Get(); });
  m_commands.Build(this, rows);
  setMenuBar(m_commands.MenuBar());
}

// ---------------------------------------------------------------- owner's members

void frmDataLogging::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(objNewErrorLog);
  m_engine.setErrorLogObj(objNewErrorLog);
  // Only this last hand-over may move the pointer; the window and the engine have been given
  // theirs above.
  m_options.setErrorLogObj(std::move(objNewErrorLog));
}

// Has to come before Form_Load, in which the options read their settings from this section.
void frmDataLogging::setWinRegistrySection(const QString& strWinRegSection) {
  m_options.setWinRegistrySection(strWinRegSection);
}

void frmDataLogging::LoadList(const QStringList& strDescriptions, const QVector<bool>& boolItemIsBoolean,
                              const QVector<bool>& boolItemCanBeTrigger, const QVector<bool>& boolItemChecked) {
  Step([&] { m_options.LoadList(strDescriptions, boolItemIsBoolean, boolItemCanBeTrigger, boolItemChecked); });
}

// The three value calls go straight to the engine, without Step and without a refresh. Unless the
// engine reports a new state, the boxes catch up at the next timer tick.
void frmDataLogging::LogBooleanValue(int lngIndex, bool boolValue) { m_engine.LogBooleanValue(lngIndex, boolValue); }
void frmDataLogging::LogSingleValue(int lngIndex, float sngValue) { m_engine.LogSingleValue(lngIndex, sngValue); }
void frmDataLogging::LogStringValue(int lngIndex, const QString& strValue) {
  m_engine.LogStringValue(lngIndex, strValue);
}

// The file name is taken from the box, so the text carries the name as ShowEngine last showed it.
QString frmDataLogging::ToString() const { return StateText(m_engine.LoggingState(), txtFileName->text()); }

void frmDataLogging::SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings,
                                           const QString& strWindowCaption) {
  Step([&] { m_mirror.SetTerminalPortStatus(frmPortSettings, strWindowCaption); });
}

void frmDataLogging::SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) {
  Step([&] { m_mirror.SetVexaPortStatus(frmPortSettings, strWindowCaption); });
}

void frmDataLogging::SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption) {
  Step([&] { m_mirror.SetZephrelPortStatus(objIOChannel, strWindowCaption); });
}

// ---------------------------------------------------------------- life

void frmDataLogging::Form_Load() {
  // A second call returns here, so the options are read and the dialog is built once.
  if (m_loaded) return;
  m_loaded = true;
  Step([&] { modMain::SetWindowIcon(this, QStringLiteral("TS_DATALOGGING"), true, true, false); });
  Step([&] {
    // The table gave the baud items their rates; the size is fixed.
    adjustSize();
    setFixedSize(sizeHint());
  });
  // The options read their section and apply: the texts are set and the
  // logger stopped (they always load with the manual trigger).
  Step([&] { m_options.Load(); });
  // The dialog comes after Load, so it is built on options that have their stored values. The
  // Apply raised during Load therefore runs while m_dialog is still null.
  Step([&] { m_dialog = std::make_unique<frmDataLoggingOptionsDialog>(&m_options, this); });
  Step([&] {
    tmrUpdateTimeUntilSample->setInterval(CountdownInterval);
    tmrUpdateTimeUntilSample->setEnabled(true);
  });
  // The engine is told last, when the options are applied and the dialog and the countdown timer
  // are set up.
  Step([&] { m_engine.Loaded(); });
}

void frmDataLogging::Form_Unload() {
  if (!m_loaded || m_unloaded) return;
  // Set before the work starts, so that a repeated call, the destructor's included, returns at
  // once.
  m_unloaded = true;
  // Has to precede the close() at the end: it tells the frame that this close is a real one, where
  // the close box only hides the window.
  m_frame->setUnloading(true);
  // The timer stops first, so that no tick asks the engine for texts while it is being unloaded.
  Step([&] { tmrUpdateTimeUntilSample->setEnabled(false); });
  // State 0 without an event, and the file closed.
  Step([&] { m_engine.Unload(); });
  Step([&] {
    // The dialog works on a pointer to m_options and goes while they still exist. It is null when
    // its creation in Form_Load did not succeed.
    if (m_dialog) m_dialog->Unload();
    m_dialog.reset();
  });
  Step([&] { close(); });
}

bool frmDataLogging::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
      // After the click that gave the focus has placed the cursor.
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
  }
  // The event is only watched: it goes on to the base class, so the box still handles its own
  // focus change.
  return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- commands

void frmDataLogging::mnuFileStartDataLogging_Click() {
  Step([&] { m_engine.mnuFileStartDataLogging_Click(); });
  // The state event refreshes the window as well; this call covers a command after which the
  // engine reports no change of state.
  ShowEngine();
}

void frmDataLogging::mnuFileStopDataLogging_Click() {
  Step([&] { m_engine.mnuFileStopDataLogging_Click(); });
  // Needed for the same reason as after a start: the buttons have to match the engine even when no
  // event came.
  ShowEngine();
}

void frmDataLogging::mnuFileClose_Click() { hide(); }

void frmDataLogging::Restore() { m_frame->Restore(); }

void frmDataLogging::mnuTriggerTypeManual_Click() {
  Step([&] { m_options.SetTriggerTypeToManual(true); });
}

void frmDataLogging::mnuTriggerTypeThreshold_Click() {
  Step([&] { m_options.SetTriggerTypeToThreshold(); });
}

void frmDataLogging::mnuToolsOptions_Click() {
  Step([&] {
    // Before Form_Load and after Form_Unload there is no dialog, and the command does nothing.
    if (m_dialog) m_dialog->exec();
  });
}

// ---------------------------------------------------------------- options

void frmDataLogging::frmOptions_ApplyCancel(bool& boolCancel) {
  const DataLoggingState state = m_engine.LoggingState();
  // Stopped and armed need no question: the options are applied at once, and an armed logger is
  // reset without a box.
  if (state != dlLogging && state != dlPostTrigger) return;
  const auto answer = modDialogs::Service().MessageBox(
      this, IDialogService::Icon::Question,
      modProgram::BoxTitle(QStringLiteral("Options Changed - Turn Off Data Logging?")),
      QStringLiteral("The data logging options have changed, but data logging is currently on.") +
          QStringLiteral("  The data logging must be turned off to apply the new options.  ") +
          QStringLiteral("Do you wish to turn off data logging and apply the changes?"),
      IDialogService::Buttons::OkCancel);
  // Any answer but OK refuses the apply. OK leaves the flag as it came and stops nothing yet; the
  // engine is reset later, in frmOptions_Apply.
  if (answer != IDialogService::Result::Ok) boolCancel = true;
}

void frmDataLogging::frmOptions_Apply() {
  // Each step on its own; the engine's reset comes last so that the state
  // event it raises finds the new texts.
  Step([&] { SetTriggerText(); });
  Step([&] { SetSamplingRateText(); });
  Step([&] { SetTriggerTypeMenu(); });
  Step([&] { m_engine.ApplyReset(); });
  ShowEngine();
  // Raised last, so listeners find the texts, the menu ticks and the engine already on the new
  // options.
  emit OptionsChanged();
}

// Builds the text from the facts alone and touches no control. A type or edge it cannot put into
// words gives "?" and a line in logLine, which SetTriggerText writes to the log.
QString frmDataLogging::TriggerText(const TriggerFacts& f, QString& logLine) {
  // Cleared first, so that a line left in the caller's string is not taken for a new error.
  logLine.clear();
  if (f.Type == 0) {
    // The manual trigger needs no description, but with no item ticked there is nothing to log,
    // and the box says so instead.
    return f.CheckedCount > 0 ? QStringLiteral("Manual")
                              : QStringLiteral("No Items Chosen To Data Log - Click The <Options...> Button");
  }
  if (f.Type != 1) {
    logLine = QStringLiteral("SetTriggerText - Unknown Trigger Type: ") + QString::number(f.Type);
    return QStringLiteral("?");
  }
  const QString& d = f.Description;
  // For a Boolean item the edge and both limits are ignored: a description "Ready" with threshold
  // true gives "Ready = True".
  if (f.IsBoolean) return d + QStringLiteral(" = ") + (f.BooleanThreshold ? QStringLiteral("True") : QStringLiteral("False"));
  // With description "Level", Low "2" and High "5", the edges 1 to 4 give "Level >= 5", "Level <=
  // 2", "Level, <= 2 Or >= 5" and "Level, >= 2 And <= 5".
  switch (f.Edge) {
    case 1: return d + QStringLiteral(" >= ") + f.High;
    case 2: return d + QStringLiteral(" <= ") + f.Low;
    case 3: return d + QStringLiteral(", <= ") + f.Low + QStringLiteral(" Or >= ") + f.High;
    case 4: return d + QStringLiteral(", >= ") + f.Low + QStringLiteral(" And <= ") + f.High;
    // Edge 0 and unknown edges leave the switch with their log line set and share the "?" below.
    case 0: logLine = QStringLiteral("SetTriggerText - Trigger Edge Is Set To None"); break;
    default: logLine = QStringLiteral("SetTriggerText - Unknown Trigger Edge: ") + QString::number(f.Edge);
  }
  return QStringLiteral("?");
}

QString frmDataLogging::SamplingRateText(int rate, const QString& period, QString& logLine) {
  logLine.clear();
  if (rate == 0) return QStringLiteral("As Fast As Possible");
  // The period is put in as the text of the option, not as a number, so "0.50" reads "Periodic:
  // Every 0.50 sec".
  if (rate == 1) return QStringLiteral("Periodic: Every ") + period + QStringLiteral(" sec");
  logLine = QStringLiteral("SetSamplingRateText - Unknown Sampling Rate: ") + QString::number(rate);
  return QStringLiteral("?");
}

QString frmDataLogging::StateText(int state, const QString& fileName) {
  // The file name appears only in the two states that write records; the argument is ignored in
  // the others.
  switch (state) {
    case dlStopped: return QStringLiteral("Logging Stopped");
    case dlLogging: return QStringLiteral("Logging: ") + fileName;
    case dlArmed: return QStringLiteral("Logging Armed");
    case dlPostTrigger: return QStringLiteral("Logging Post-Trigger: ") + fileName;
    default: return QStringLiteral("Logging Error");
  }
}

void frmDataLogging::SetTriggerText() {
  const frmDataLoggingOptions& o = m_options;
  TriggerFacts f;
  f.Type = o.TriggerType();
  f.CheckedCount = o.ListCheckedCount();
  // The option answers with a text, and only the exact "True" selects the Boolean wording; any
  // other answer leads to the edge and its limits.
  f.IsBoolean = o.TriggerIsBoolean() == QLatin1String("True");
  f.Description = o.TriggerDescription();
  f.BooleanThreshold = o.TriggerBooleanThreshold();
  f.Edge = o.TriggerEdge();
  // The limits are taken as texts, so the box shows them as they were entered and not as a rounded
  // single.
  f.High = o.HighThresholdToString();
  f.Low = o.LowThresholdToString();
  QString line;
  txtTrigger->setText(TriggerText(f, line));
  if (!line.isEmpty()) LogError(line);
}

void frmDataLogging::SetSamplingRateText() {
  QString line;
  txtSamplingRate->setText(SamplingRateText(m_options.SamplingRate(), m_options.SamplingPeriodToString(), line));
  if (!line.isEmpty()) LogError(line);
}

void frmDataLogging::SetTriggerTypeMenu() {
  const int type = m_options.TriggerType();
  m_commands.setChecked(QStringLiteral("mnuTriggerTypeManual"), type == 0);
  // The argument true asks for a quiet check: a threshold trigger that is not valid only disables
  // the entry, without a box or a change of tab.
  m_commands.setEnabled(QStringLiteral("mnuTriggerTypeThreshold"), m_options.IsThresholdTriggerValid(true));
  m_commands.setChecked(QStringLiteral("mnuTriggerTypeThreshold"), type == 1);
}

// ---------------------------------------------------------------- engine outputs

void frmDataLogging::ShowEngine() {
  // Each answer is read once and used for the button and its menu entry, so the two cannot differ.
  const bool start = m_engine.StartEnabled();
  const bool stop = m_engine.StopEnabled();
  cmdStartLogging->setEnabled(start);
  cmdStopLogging->setEnabled(stop);
  m_commands.setEnabled(QStringLiteral("mnuFileStartDataLogging"), start);
  m_commands.setEnabled(QStringLiteral("mnuFileStopDataLogging"), stop);
  // This runs at every timer tick, so the badge is painted again only when the engine names
  // another picture.
  if (m_statusKey != m_engine.StatusImage()) {
    m_statusKey = m_engine.StatusImage();
    imgStatus->setPixmap(StatusPicture(m_statusKey));
  }
  // Only real changes: a box being read keeps its selection.
  const auto show = [](QLineEdit* box, const QString& text) {
    if (box->text() != text) box->setText(text);
  };
  show(txtFileName, m_engine.FileNameText());
  show(txtFileSize, m_engine.FileSizeText());
}

void frmDataLogging::tmrUpdateTimeUntilSample_Timer() {
  Step([&] {
    const QString text = m_engine.TimeUntilNextSampleText();
    // The countdown box follows the rule of ShowEngine: an unchanged text is not set again, since
    // setText would drop a selection.
    if (txtTimeUntilSample->text() != text) txtTimeUntilSample->setText(text);
  });
  // A growing file does not change the logging state, so the file size is brought up to date here.
  ShowEngine();
}
