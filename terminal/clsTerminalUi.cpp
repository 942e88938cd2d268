/*
 * Builds the terminal window's client area and keeps it in step with the host, which supplies the
 * options, screen engine, port model and channels. The constructor makes the widgets and hands
 * them to the input handler, the pop-up menus and the layouter. The command surface comes later:
 * BuildMenus must run before Loaded, and until then menu and toolbar updates are passed over. User
 * choices go out to the host or its model, and PortDisplay and OptionsApplied read the result back
 * into menus, captions and panels. Much of this runs in separate Steps, so one failing part does
 * not stop the next.
 */
#include "terminal/clsTerminalUi.h"

#include "commands/clsPortStatusMirror.h"
#include "common/modColor.h"
#include "common/modLook.h"
#include "io/IIOChannel.h"
#include "io/frmDualPortSettings.h"
#include "io/frmDualPortSettingsDialog.h"
#include "terminal/clsHistoryPane.h"
#include "terminal/clsPanelStatusBar.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalInput.h"
#include "terminal/clsTerminalLayouter.h"
#include "terminal/clsTerminalPopupMenus.h"
#include "terminal/clsTerminalViewMenu.h"
#include "terminal/IRecipeBuilder.h"
#include "terminal/ITerminalOptionsDialog.h"
#include "terminal/modTerminalLayout.h"
#include "terminal/modTerminalView.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QResizeEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <exception>

namespace {
using M = frmDualPortSettings;

// The toolbar from left to right; an empty key is a separator.
const char* const ToolbarKeys[] = {
    "arvelleworkstation", "pyranceworkstation", "vexaworkstation", "zephrelworkstation", "",
    "terminalportopen", "terminalportclose", "terminalportsettings", "",
    "vexaportopen", "vexaportclose", "vexaportsettings", "",
    "terminalportclear", "options", "",
    "terminalstartlogging", "terminalstoplogging", "",
    "sendtextfile", "",
    "showhistory", "hidehistory", "",
    "addmacro", "",
    "reciperun", "recipestop", "recipebuilder", "recipeopen",
};
}  // namespace

// Dereferences the host's log without a test, so the host must have one before the first Step
// runs.
clsErrorLog& clsTerminalUi::StepLog() { return *m_frm->ErrorLogObj(); }

namespace {
// A long line brings the pane's horizontal scroll bar in after the caret
// was placed, and the bar takes the room of the last line: whenever the
// pane's view changes height, the caret (where the output goes on) is
// brought into view again.
class clsCaretInView : public QObject {
 public:
  // The pane is the parent, so the filter lives and dies with it and no pointer need be kept. It
  // watches the viewport because that is the widget whose height shrinks when the scroll bar
  // appears.
  explicit clsCaretInView(QPlainTextEdit* pane) : QObject(pane), m_pane(pane) {
    pane->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == m_pane->viewport()) {
      const auto* r = static_cast<QResizeEvent*>(event);
      // A change of width alone does not cover the last line, so the view is left where it is.
      if (r->size().height() != r->oldSize().height()) m_pane->ensureCursorVisible();
    }
    // The event is only observed; returning true would keep the resize from the viewport's normal
    // handling.
    return false;
  }

 private:
  QPlainTextEdit* m_pane;
};
}  // namespace

// The order here is binding: the panes and status bars must exist before the input handler, the
// pop-ups and the layouter receive their pointers. The widgets sit in m_client, which belongs to
// the window and not to this object, so the destructor must not assume that they go with it.
clsTerminalUi::clsTerminalUi(ITerminalUiHost* frm) : QObject(frm->TerminalWindow()), m_frm(frm) {
  m_client = new QWidget(frm->TerminalWindow());
  m_client->setObjectName(QStringLiteral("fraClient"));

  m_view = new clsTerminalViewMenu(this);
  using V = clsTerminalViewMenu;
  connect(m_view, &V::ShowHistory, this, [this] { SetHistoryVisible(true); });
  connect(m_view, &V::HideHistory, this, [this] { SetHistoryVisible(false); });
  connect(m_view, &V::ResetHistorySize, this, &clsTerminalUi::ResetHistorySize);
  connect(m_view, &V::ClearTerminal, this, &clsTerminalUi::ClearTerminal);
  connect(m_view, &V::ClearHistory, this, &clsTerminalUi::ClearHistory);
  connect(m_view, &V::ClearTerminalAndHistory, this, &clsTerminalUi::ClearTerminalAndHistory);
  // The choice is written to the options object; without one it is dropped. The menu's marks are
  // set from the options in OptionsApplied, not here.
  connect(m_view, &V::TerminalPrintModeChosen, this, [this](int m) {
    Step([&] {
      if (m_frm->Options()) m_frm->Options()->setTerminalCharacterPrintMode(m);
    });
  });
  connect(m_view, &V::HistoryPrintModeChosen, this, [this](int m) {
    Step([&] {
      if (m_frm->Options()) m_frm->Options()->setHistoryCharacterPrintMode(m);
    });
  });
  connect(m_view, &V::FontSizeChosen, this, [this](int s) {
    Step([&] {
      if (m_frm->Options()) m_frm->Options()->setTerminalFontSize(s);
    });
  });
  connect(m_view, &V::Colors, this, [this] {
    Step([&] {
      if (!m_frm->Options()) return;
      m_frm->Options()->SelectColorsAndSizesTab();
      m_frm->Options()->ShowModal();
    });
  });

  lblHistory = new QLabel(QStringLiteral(" History"), m_client);
  lblHistory->setObjectName(QStringLiteral("lblHistory"));
  lblHistory->setFont(modLook::Arial(12, true));
  lblHistory->setFrameShape(QFrame::Box);
  lblHistory->setAutoFillBackground(true);
  cmdHistoryClose = new QToolButton(m_client);
  cmdHistoryClose->setObjectName(QStringLiteral("cmdHistoryClose"));
  cmdHistoryClose->setToolTip(QStringLiteral("Hide History"));
  cmdHistoryClose->setIcon(m_client->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  cmdHistoryClose->setAutoRaise(true);
  connect(cmdHistoryClose, &QToolButton::clicked, this, [this] { SetHistoryVisible(false); });

  txtHistory = new clsHistoryPane(m_client);
  txtHistory->setObjectName(QStringLiteral("fraHistory"));
  txtHistory->setErrorLogObj(frm->ErrorLogObj());
  txtHistory->setScreenEngine(frm->ScreenEngine());
  txtHistory->setCommands(this);
  txtHistory->resize(400, modTerminalLayout::TwipsToPixels(modTerminalLayout::HistoryMinimumTwips));
  // Edit Copy and Select All follow the history pane's focus. isHidden is asked rather than
  // isVisible, since a pane in a window not yet shown is not visible but has not been hidden
  // either.
  connect(txtHistory, &clsHistoryPane::FocusChanged, this, [this](bool has) {
    Step([&] {
      for (const char* name : {"mnuEditCopy", "mnuEditSelectAll"})
        if (QAction* a = m_frm->Action(QString::fromLatin1(name))) a->setEnabled(has && !txtHistory->isHidden());
    });
    Step([&] { UpdateHistoryLabel(); });
  });

  txtTerminal = new QPlainTextEdit(m_client);
  txtTerminal->setObjectName(QStringLiteral("txtTerminal"));
  // UpdatePasteMenu recognises the terminal pane by this property, so the text must match the one
  // compared there.
  txtTerminal->setProperty("Tag", QStringLiteral("txtTerminal"));
  txtTerminal->setLineWrapMode(QPlainTextEdit::NoWrap);
  new clsCaretInView(txtTerminal);

  // The style hint makes Qt pick another fixed-pitch font where Courier New is missing; columns
  // would not line up in a proportional one.
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSizeF(8.25);
  txtTerminal->setFont(courier);
  txtHistory->TextBox()->setFont(courier);

  // Panels are addressed from 1. In this bar 1 holds the port status, 2 logging, 3 the recipe
  // status and 4 the receive buffer; in the VEXA bar 1 holds the port status and 2 the connection
  // status.
  sbrTerminalStatus = new clsPanelStatusBar({3, 3, 3, 2}, m_client);
  sbrTerminalStatus->setObjectName(QStringLiteral("sbrTerminalStatus"));
  sbrVexaStatus = new clsPanelStatusBar({2, 3}, m_client);
  sbrVexaStatus->setObjectName(QStringLiteral("sbrVexaStatus"));
  // The layout stacks the rows by their heights: a row short of width at
  // the window's size takes a second line rather than cut its texts.
  sbrTerminalStatus->setSecondLineAllowed(true);
  sbrVexaStatus->setSecondLineAllowed(true);
  sbrTerminalStatus->setPanelText(2, QStringLiteral("Logging Stopped"));
  UpdateReceiveBufferPanel(0);

  // This object is passed twice, as the receiver of pane commands and as the presser of macro
  // buttons, so what the keyboard handler asks for comes back through the two interfaces
  // implemented at the end.
  m_input = new clsTerminalInput(this);
  m_input->setErrorLogObj(frm->ErrorLogObj());
  m_input->setCommands(this);
  m_input->setMacroButtons(this);
  m_input->AttachTerminalPane(txtTerminal);
  m_input->AttachWindow(frm->TerminalWindow());

  m_popups = new clsTerminalPopupMenus(frm->TerminalWindow());
  using P = clsTerminalPopupMenus;
  // Edit Copy is tied to the history pane's focus by the FocusChanged handler above, so the box
  // takes the focus before the action is triggered.
  connect(m_popups, &P::HistoryCopy, this, [this] {
    txtHistory->TextBox()->setFocus();
    TriggerAction("mnuEditCopy");
  });
  connect(m_popups, &P::HistorySelectAll, this, [this] { TriggerAction("mnuEditSelectAll"); });
  // Edit Paste is likewise tied to the focus, through UpdatePasteMenu, so the terminal pane is
  // focused first.
  connect(m_popups, &P::TerminalPaste, this, [this] {
    txtTerminal->setFocus();
    Paste();
  });
  connect(m_popups, &P::ClearTerminal, this, &clsTerminalUi::ClearTerminal);
  connect(m_popups, &P::ClearHistory, this, &clsTerminalUi::ClearHistory);
  connect(m_popups, &P::ClearTerminalAndHistory, this, &clsTerminalUi::ClearTerminalAndHistory);
  connect(m_popups, &P::PortSettings, this, [this] { m_frm->PortSettingsCommand(M::TerminalPortIndex); });
  connect(m_popups, &P::Options, this, [this] { m_frm->mnuToolsOptions_Click(); });
  connect(txtHistory, &clsHistoryPane::PopupRequested, this,
          [this](const QPoint& at) { m_popups->mnuPopupHistory->popup(at); });

  // The toolbar and the macro bar are not among the parts because they do not exist yet;
  // BuildMenus and setMacroBar hand them over later.
  clsTerminalLayouter::Parts parts;
  parts.Client = m_client;
  parts.Label = lblHistory;
  parts.CloseButton = cmdHistoryClose;
  parts.History = txtHistory;
  parts.Terminal = txtTerminal;
  parts.TerminalStatus = sbrTerminalStatus;
  parts.VexaStatus = sbrVexaStatus;
  m_layouter = new clsTerminalLayouter(parts, this);
  // Functions are passed instead of values, so the layouter can ask for the button count and line
  // height of the moment: macro buttons and the font may change after construction.
  m_layouter->setMacroButtonsShown([this] { return MacroButtonCount() > 0; });
  m_layouter->setLineHeight([this] { return LineHeight(); });
  m_layouter->setAfterLayout([this] { emit LaidOut(); });
  m_layouter->setLineCountSink([this](int n) {
    if (m_frm->ScreenEngine()) m_frm->ScreenEngine()->setLineCount(n);
  });

  UpdateHistoryLabel();
}

// Works through the raw txtHistory pointer, so it must run while the pane still exists.
clsTerminalUi::~clsTerminalUi() {
  m_portMenus.reset();
  // The widgets outlive this object while the window is torn down.
  txtHistory->setCommands(nullptr);
  txtHistory->setScreenEngine(nullptr);
}

// Takes null as well, for a window without a bar. Any other bar is moved into the client area
// first, since the layouter places it beside the other children there.
void clsTerminalUi::setMacroBar(QWidget* bar) {
  fraMacro = bar;
  if (bar && bar->parentWidget() != m_client) bar->setParent(m_client);
  m_layouter->setMacroBar(bar);
}

QList<clsCommandSurface::Item> clsTerminalUi::ViewRows() {
  return m_view->Rows(ToolbarPlace(QStringLiteral("showhistory")), ToolbarPlace(QStringLiteral("hidehistory")));
}

// The place is counted up before the comparison and separators count too: four work stations and a
// separator take 1 to 5, so "terminalportopen" is at 6 and "showhistory" at 22. Inserting a key in
// the table shifts those behind it. An empty key gives 0, as separators are not matched.
int clsTerminalUi::ToolbarPlace(const QString& strKey) {
  int place = 0;
  for (const char* key : ToolbarKeys) {
    ++place;
    if (*key && strKey == QLatin1String(key)) return place;
  }
  return 0;
}

// Counts exactly as ToolbarPlace does, so the separators fall between the buttons: the first at 5,
// the next at 9, the last at 26. The two loops must keep the same numbering.
QList<clsCommandSurface::Item> clsTerminalUi::ToolbarRows() {
  QList<clsCommandSurface::Item> rows;
  int place = 0;
  for (const char* key : ToolbarKeys) {
    ++place;
    if (!*key) rows << clsCommandSurface::Item::ToolbarSeparator(place);
  }
  return rows;
}

// From here on m_commands and m_portMenus are set and PortDisplay reaches menus and buttons. The
// toolbar is made by the surface, so it has to be moved into the client area before the layouter
// can place it there.
void clsTerminalUi::BuildMenus(clsCommandSurface* objCommands) {
  m_commands = objCommands;
  m_view->setCommands(objCommands);
  m_portMenus = std::make_unique<clsPortStatusMirror>(objCommands, nullptr);
  QToolBar* bar = objCommands->ToolBar();
  bar->setObjectName(QStringLiteral("tbrTerminal"));
  bar->setParent(m_client);
  m_layouter->setToolbar(bar);
}

QList<clsCommandSurface::Item> clsTerminalUi::PortRows(int p) {
  using I = clsCommandSurface::Item;
  using P = clsCommandSurface::Port;
  // The prefix doubles as the stem of the toolbar keys: "vexaport" with "open" gives
  // "vexaportopen", place 10. A changed key in the table must be changed here too, or its place
  // becomes 0.
  const auto menu = [](P which, const clsCommandSurface::PortKeys& keys, const QString& prefix) {
    return clsCommandSurface::PortMenu({which, keys, prefix, ToolbarPlace(prefix + QStringLiteral("open")),
                                        ToolbarPlace(prefix + QStringLiteral("close")),
                                        ToolbarPlace(prefix + QStringLiteral("settings"))});
  };
  // Any index other than the terminal's yields the VEXA menu.
  QList<I> rows = p == M::TerminalPortIndex
                      ? menu(P::Terminal, clsCommandSurface::TerminalPortKeys(), QStringLiteral("terminalport"))
                      : menu(P::Vexa, clsCommandSurface::VexaPortKeys(), QStringLiteral("vexaport"));
  // The rows' events name the request; the port is the menu's.
  const QPointer<clsTerminalUi> ui(this);
  // The commands hold a guarded pointer because the rows are handed out and may outlive this
  // object; a choice made after that does nothing.
  for (I& row : rows) {
    if (!row.Event) continue;
    const ChildWindowEvent event = *row.Event;
    // The argument is worked out now and captured by value. A row that takes it from its tag turns
    // the text into a number: a tag "9600" gives 9600, and text that is no number gives 0.
    const int argument = row.ArgumentFromTag ? row.Tag.toString().toInt() : row.EventArgument;
    row.Command = [ui, p, event, argument] {
      if (ui) ui->PortRequest(p, event, argument);
    };
  }
  // Appended after the loop so that it keeps its own command: clearing the buffer is no port
  // event. PortDisplay enables the entry by its name while the port is open.
  if (p == M::TerminalPortIndex)
    rows << I::Separator("mnuTerminalPort")
         << I::Entry("mnuTerminalPort", "mnuTerminalPortClearReceiveBuffer", "Clear Receive B&uffer", "Ctrl+Y", [ui] {
              if (ui) ui->ClearReceiveBuffer();
            }).OnToolbar(QStringLiteral("terminalportclear"), ToolbarPlace(QStringLiteral("terminalportclear")),
                         QStringLiteral("Clear Terminal Receive Buffer    Ctrl+Y"));
  return rows;
}

// Cases that break go on to PortDisplay, so the menu shows what the model holds after the request;
// cases that return leave the display alone.
void clsTerminalUi::PortRequest(int p, ChildWindowEvent event, int argument) {
  using E = ChildWindowEvent;
  switch (event) {
    case E::OpenPort: m_frm->PortOpenCommand(p); break;
    case E::ClosePort: m_frm->PortCloseCommand(p); break;
    case E::SetPortType: m_frm->PortTypeCommand(p, argument); break;
    case E::CyclePortType: m_frm->PortCycleTypeCommand(p); break;
    case E::SetPortNumber:
      // Run as a Step so that a number the model refuses by throwing still leads to the refresh
      // below, which puts the tick back on the value in force.
      Step([&] {
        if (m_frm->PortSettings()) m_frm->PortSettings()->setSerialPortNumber(p, argument);
      });
      break;
    case E::SetBaudRate:
      Step([&] {
        if (m_frm->PortSettings()) m_frm->PortSettings()->setBaudRate(p, argument);
      });
      break;
    case E::ShowPortSettings: m_frm->PortSettingsCommand(p); return;
    default: return;
  }
  PortDisplay(p);
}

// ---- layout and history ------------------------------------------------------

void clsTerminalUi::Layout() { m_layouter->Layout(); }

// Kept as a fraction: rounding away 0.4 of a pixel per line would be 10 pixels out over 25 lines.
// The font is read at each call, so a new font size counts at the next layout.
double clsTerminalUi::LineHeight() const { return QFontMetricsF(txtTerminal->font()).lineSpacing(); }

// Visibility is set first, because the steps after it depend on it; the history is refreshed once
// the layout has run, and the focus is settled last.
void clsTerminalUi::SetHistoryVisible(bool boolShow) {
  Step([&] {
    txtHistory->setVisible(boolShow);
    lblHistory->setVisible(boolShow);
    cmdHistoryClose->setVisible(boolShow);
  });
  Step([&] {
    m_view->SetHistoryShown(boolShow);
  });
  Step([&] {
    // Showing the pane does not enable Copy and Select All by itself; it must hold the focus too.
    const bool on = boolShow && txtHistory->IsActiveControl();
    for (const char* name : {"mnuEditCopy", "mnuEditSelectAll"})
      if (QAction* a = m_frm->Action(QString::fromLatin1(name))) a->setEnabled(on);
  });
  Step([&] { Layout(); });
  Step([&] {
    if (m_frm->ScreenEngine()) m_frm->ScreenEngine()->RefreshHistory(true);
  });
  // Showing or hiding the pane moves the layout under the caret; typing
  // goes on in the terminal pane either way.
  Step([&] { txtTerminal->setFocus(); });
}

void clsTerminalUi::UpdateHistoryLabel() {
  // Without options the caption is made for mode 0.
  const int mode = m_frm->Options() ? m_frm->Options()->HistoryCharacterPrintMode() : 0;
  const bool focused = txtHistory->IsActiveControl();
  lblHistory->setText(modTerminalView::HistoryLabelCaption(mode, focused));
  // The colours of an active title bar while the pane has the focus, of an
  // inactive one otherwise.
  QPalette pal = lblHistory->palette();
  // The colours come from the client area's palette, not the label's own, which this method
  // overwrites.
  const QPalette& sys = m_client->palette();
  const QPalette::ColorGroup g = focused ? QPalette::Active : QPalette::Inactive;
  // setColor without a group sets the colour for active, inactive and disabled alike, so the
  // caption shows the pane's focus and does not change with the window's activation.
  pal.setColor(QPalette::Window, focused ? sys.color(g, QPalette::Highlight) : sys.color(g, QPalette::Mid));
  pal.setColor(QPalette::WindowText,
               focused ? sys.color(g, QPalette::HighlightedText) : sys.color(g, QPalette::BrightText));
  lblHistory->setPalette(pal);
}

// The font size goes in first because the layout measures the terminal font. Without options the
// marks stay as they are, while layout and caption are still brought up to date.
void clsTerminalUi::OptionsApplied() {
  ITerminalOptionsDialog* o = m_frm->Options();
  if (o)
    Step([&] {
      m_view->ApplyOptions(o->AsciiPrintModesEnabled(), o->TerminalCharacterPrintMode(),
                           o->HistoryCharacterPrintMode(), o->TerminalFontSize());
    });
  Step([&] { Layout(); });  // the line count follows the font
  Step([&] { UpdateHistoryLabel(); });
}

// Needs BuildMenus to have run, as the buttons are looked up on the command surface. A window
// without a recipe builder leaves panel 3 untouched.
void clsTerminalUi::Loaded() {
  if (IRecipeBuilder* r = m_frm->RecipeBuilder())
    connect(r, &IRecipeBuilder::RecipeStatusUpdated, this,
            [this](const QString& s) { Step([&] { sbrTerminalStatus->setPanelText(3, s); }); });
  for (const auto& [action, key] : {std::pair{"mnuFileStartLogging", "terminalstartlogging"},
                                    std::pair{"mnuFileStopLogging", "terminalstoplogging"},
                                    std::pair{"mnuToolsRecipeRun", "reciperun"},
                                    std::pair{"mnuToolsRecipeStop", "recipestop"},
                                    std::pair{"mnuFileOpenRecipe", "recipeopen"}})
    FollowAction(action, QString::fromLatin1(key));
}

// Puts back the height given in the constructor and keeps the present width.
void clsTerminalUi::ResetHistorySize() {
  txtHistory->resize(txtHistory->width(),
                     modTerminalLayout::TwipsToPixels(modTerminalLayout::HistoryMinimumTwips));
}

void clsTerminalUi::ClearTerminal() {
  if (m_frm->ScreenEngine()) m_frm->ScreenEngine()->ClearTerminal();
}

void clsTerminalUi::ClearHistory() {
  if (m_frm->ScreenEngine()) m_frm->ScreenEngine()->ClearHistory();
}

void clsTerminalUi::ClearTerminalAndHistory() {
  ClearTerminal();
  ClearHistory();
}

// Two buffers are emptied, the channel's and the engine's. They are separate Steps, so a channel
// that fails to clear does not keep the engine from dropping its own.
void clsTerminalUi::ClearReceiveBuffer() {
  Step([&] {
    if (IIOChannel* ch = m_frm->TerminalIOChannel()) ch->ClearReceiveBuffers();
  });
  Step([&] {
    if (m_frm->ScreenEngine()) m_frm->ScreenEngine()->ClearReceiveBuffer();
  });
}

// The port argument is not used: the tab shown is the one the model already holds.
void clsTerminalUi::ShowPortSettings(int) {
  frmDualPortSettings* ps = m_frm->PortSettings();
  if (!ps) return;
  // The window asked the model for the port's tab before this.
  if (!m_portDialog) m_portDialog = new frmDualPortSettingsDialog(ps, m_frm->TerminalWindow());
  // A request while the window is up is dropped, as exec must not be entered again on a dialog
  // already running.
  if (m_portDialog->isVisible()) return;
  // Over the window asked from, so that closing it hands the activation
  // back there; the terminal keeps it in between.
  const QPointer<QWidget> owner = m_frm->DialogOwner();
  // The flags are passed along because setParent without them would turn the dialog into a plain
  // child widget inside its owner.
  if (owner != m_portDialog->parentWidget()) m_portDialog->setParent(owner, m_portDialog->windowFlags());
  m_portDialog->exec();
  // The dialog may have been released during exec, hence the test. It goes back to the terminal
  // window so that it is not destroyed with a shorter-lived owner.
  if (m_portDialog && m_portDialog->parentWidget() != m_frm->TerminalWindow())
    m_portDialog->setParent(m_frm->TerminalWindow(), m_portDialog->windowFlags());
  if (owner && owner->isVisible() && QApplication::activeWindow() != owner) owner->activateWindow();
}

// Does nothing if the dialog was never made. The guarded pointer turns null, so a later
// ShowPortSettings would make a new one.
void clsTerminalUi::ReleasePortSettingsDialog() { delete m_portDialog.data(); }

// ---- port displays -------------------------------------------------------------

bool clsTerminalUi::TerminalChannelOpen() const {
  // A missing channel counts as closed.
  IIOChannel* ch = m_frm->TerminalIOChannel();
  return ch && ch->PortOpen();
}

bool clsTerminalUi::VexaChannelOpen() const {
  IIOChannel* ch = m_frm->VexaIOChannel();
  return ch && ch->PortOpen();
}

// Whether the port is open is read once at the start of each branch, so menus, buttons and caption
// agree even if the port changes meanwhile. Without a settings model nothing is updated. Any index
// but the terminal's is treated as VEXA.
void clsTerminalUi::PortDisplay(int p) {
  frmDualPortSettings* ps = m_frm->PortSettings();
  if (!ps) return;
  if (p == M::TerminalPortIndex) {
    const bool open = TerminalChannelOpen();
    Step([&] { m_frm->TerminalWindow()->setWindowTitle(modTerminalView::TerminalCaption(open, ps->ShortPortStatusString(0))); });
    Step([&] {
      if (m_portMenus) m_portMenus->SetPortMenus(M::TerminalPortIndex, *ps, open);
      if (m_commands) m_commands->setEnabled(QStringLiteral("mnuTerminalPortClearReceiveBuffer"), open);
    });
    Step([&] {
      if (!m_commands) return;
      // Open and Close are opposites: with the port open, Open is disabled and Close enabled, so
      // one of the two can be used at a time.
      m_commands->setButtonEnabled(QStringLiteral("terminalportopen"), !open);
      m_commands->setButtonEnabled(QStringLiteral("terminalportclose"), open);
    });
    Step([&] { sbrTerminalStatus->setPanelText(1, ps->PortStatusString(0)); });
    Step([&] {
      if (m_commands) m_commands->setButtonEnabled(QStringLiteral("terminalportclear"), open);
    });
    Step([&] { UpdatePasteMenu(); });
    Step([&] { UpdateMacroButtons(open); });
  } else {
    const bool open = VexaChannelOpen();
    Step([&] {
      if (m_portMenus) m_portMenus->SetPortMenus(M::VexaPortIndex, *ps, open);
    });
    Step([&] {
      if (!m_commands) return;
      m_commands->setButtonEnabled(QStringLiteral("vexaportopen"), !open);
      m_commands->setButtonEnabled(QStringLiteral("vexaportclose"), open);
    });
    Step([&] { sbrVexaStatus->setPanelText(1, ps->PortStatusString(1)); });
  }
}

void clsTerminalUi::ShowVexaConnectionStatus(const QString& strConnectionStatus) {
  Step([&] { sbrVexaStatus->setPanelText(2, strConnectionStatus); });
}

// The pending length comes from the caller, but the count of dropped characters is read from the
// engine, 0 without one. The constructor calls this too, so it must cope with an engine not yet
// there.
void clsTerminalUi::UpdateReceiveBufferPanel(qint32 lngPendingLength) {
  const clsScreenEngine* engine = m_frm->ScreenEngine();
  const qint64 dropped = engine ? engine->DroppedCharacters() : 0;
  sbrTerminalStatus->setPanelText(4, modTerminalView::ReceiveBufferPanelText(lngPendingLength, dropped));
}

void clsTerminalUi::UpdatePasteMenu() {
  if (QAction* a = m_frm->Action(QStringLiteral("mnuEditPaste"))) {
    // The window's own focus widget is asked, not the application's: it stays the same while
    // another window is active, so Paste is not disabled just because the user switched away.
    QWidget* active = m_frm->TerminalWindow()->focusWidget();
    a->setEnabled(active && active->property("Tag").toString() == QLatin1String("txtTerminal"));
  }
}

void clsTerminalUi::UpdateMacroButtons(bool boolPortOpen) {
  if (!fraMacro) return;
  // The buttons share one state; MacroButtonsEnabled relies on this when it looks at the first one
  // only.
  for (QPushButton* b : fraMacro->findChildren<QPushButton*>()) b->setEnabled(boolPortOpen);
  // The constants have blue in the high byte: 0x00BFD0D0 stands for red 208, green 208, blue 191.
  const QColor c = modColor::ToQColor(boolPortOpen ? MacroLabelOpenColor : MacroLabelClosedColor);
  for (QLabel* l : fraMacro->findChildren<QLabel*>()) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
  }
}

// ---- toolbar -------------------------------------------------------------------

void clsTerminalUi::TriggerAction(const char* name) {
  if (QAction* a = m_frm->Action(QString::fromLatin1(name))) a->trigger();
}

// Copies the enabled state one way, from menu action to button. The "follows" property marks a
// button already tied, so a repeated call adds no second connection; a missing action or button is
// passed over.
void clsTerminalUi::FollowAction(const char* actionName, const QString& strKey) {
  QAction* a = m_frm->Action(QString::fromLatin1(actionName));
  QAction* button = m_commands ? m_commands->Button(strKey) : nullptr;
  if (!a || !button || button->property("follows").toBool()) return;
  button->setProperty("follows", true);
  // The signal reports later changes only, so the present state is copied by hand.
  button->setEnabled(a->isEnabled());
  // With the button as context, Qt drops the connection when the button is destroyed.
  connect(a, &QAction::changed, button, [a, button] { button->setEnabled(a->isEnabled()); });
}

// ---- pane commands ---------------------------------------------------------------

void clsTerminalUi::OpenTerminalPort() { m_frm->PortOpenCommand(M::TerminalPortIndex); }
// Pane commands go through the window's menu actions, so key and menu share one handler. A name
// the window does not know does nothing.
void clsTerminalUi::Paste() { TriggerAction("mnuEditPaste"); }
void clsTerminalUi::OpenRecipe() { TriggerAction("mnuFileOpenRecipe"); }
void clsTerminalUi::ShowRecipeBuilder() { TriggerAction("mnuToolsRecipeBuilder"); }
void clsTerminalUi::ResetTimerTick() { m_frm->mnuToolsResetTimerTick_Click(); }

// The engine's caret counts in its own buffer; PanePosition turns it into a position in the pane's
// text. Without an engine it is 0.
qint32 clsTerminalUi::TerminalCaret() const {
  clsScreenEngine* e = m_frm->ScreenEngine();
  if (!e) return 0;
  return modTerminalView::PanePosition(e->TerminalBuf().text, e->TerminalBuf().caret);
}

void clsTerminalUi::ShowTerminalPopup(const QPoint& globalPos) { m_popups->mnuPopupTerminal->popup(globalPos); }

// The flag is ignored because UpdatePasteMenu looks up the focus itself, which serves gaining and
// losing alike.
void clsTerminalUi::TerminalFocusChanged(bool) { UpdatePasteMenu(); }

// ---- macro bar -------------------------------------------------------------------

int clsTerminalUi::MacroButtonCount() const { return m_frm->MacroButtonCount(); }

// False for a missing bar and for one without buttons, so a caller need not test for either.
bool clsTerminalUi::MacroButtonsEnabled() const {
  if (!fraMacro) return false;
  const QList<QPushButton*> buttons = fraMacro->findChildren<QPushButton*>();
  return !buttons.isEmpty() && buttons.first()->isEnabled();
}

// Buttons are found by object name, index 3 being "cmdMacro3"; an index without a button is
// ignored. click() has no effect on a disabled button, so nothing is pressed while
// UpdateMacroButtons has them off for a closed port.
void clsTerminalUi::PressMacroButton(int index) {
  if (!fraMacro) return;
  if (auto* b = fraMacro->findChild<QPushButton*>(QStringLiteral("cmdMacro%1").arg(index))) b->click();
}
