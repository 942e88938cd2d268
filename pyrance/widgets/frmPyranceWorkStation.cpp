/*
 * Builds the window's widgets from the control registry and keeps the two in step. The registry
 * holds the state: user input is written to it or passed to the panel, and Mirror copies changed
 * entries back to the widgets with their signals blocked. MakeWidget fills m_widgets, indexed by
 * control id, and m_ids, which leads from a widget back to its id. eventFilter uses m_ids to turn
 * keys and mouse events into panel calls. A held step button repeats until one of several events
 * here stops it.
 */
#include "pyrance/widgets/frmPyranceWorkStation.h"

#include "common/clsWindowFrame.h"
#include "common/modColor.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "framectl/modFrames.h"
#include "io/frmDualPortSettings.h"
#include "pyrance/modPyranceLayout.h"
#include "pyrance/widgets/clsPyranceLamp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace {

using K = PyranceControlKind;

// A twip is 1/1440 inch, so at 96 dpi the window measures 1023 by 550 pixels.
constexpr int WindowWidthTwips = 15345;
constexpr int WindowHeightTwips = 8250;

// The mouse button as the panel's handlers number it: 1 left, 2 right, 4 middle.
int ButtonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Bits 24 to 30 of the colour are cleared before conversion. The text is black whatever the
// background.
void SetBase(QWidget* w, uint32_t color) {
  modLook::SetEntryColours(w, modColor::ToQColor(color & 0x80FFFFFFu), Qt::black);
}

}  // namespace

// The order of the steps matters. The panel comes first because the registry is reached through
// it, the widgets follow, and the signals that update widgets are connected last, when their
// targets exist.
frmPyranceWorkStation::frmPyranceWorkStation(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmPyranceWorkStation"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(modProgram::Caption(QStringLiteral("RF Work Station")));
  modMain::SetWindowIcon(this, QStringLiteral("TS_PYRANCE"), true, true, false);
  m_panel = new clsPyrancePanel(this);
  m_events = new clsChildWindowEvents(this);
  // Esc in any of the window's controls and the close box hide it; only
  // the owner's unload closes it.
  m_frame = new clsWindowFrame(this);
  m_frame->Close = [this] { mnuFileClose_Click(); };
  connect(m_frame, &clsWindowFrame::Activated, this, [this] { m_events->Raise(ChildWindowEvent::Activated); });
  m_panel->setDialogParent(this);
  m_panel->setDoubleClickTime([] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); });
  m_panel->setSelectAllHook([this](int id) {
    // The sign is tested before the cast, since a negative id would turn into a huge index.
    if (id >= 0 && size_t(id) < m_widgets.size() && m_widgets[size_t(id)])
      modMain::SelectAllInTextBox(this, m_widgets[size_t(id)]);
  });
  // Signal to signal: the panel's puts leave the form with the same arguments, including the
  // reference to the value.
  connect(m_panel, &clsPyrancePanel::SendVexaPutCommand, this, &frmPyranceWorkStation::SendVexaPutCommand);
  // The "Auto" box and Control item 6 reach the owner as a request.
  connect(m_panel, &clsPyrancePanel::AutoInterfaceEnableClick, this,
          [this] { Request(PyranceRequest::AutoInterfaceEnableClick); });

  modLook::ApplyDialogLook(this);
  BuildCommands();
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("central"));
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(4, 4, 4, 2);
  outer->setSpacing(2);
  auto* body = new QHBoxLayout;
  body->setSpacing(4);
  outer->addLayout(body, 1);

  auto* windowArea = new QWidget(central);
  windowArea->setObjectName(QStringLiteral("windowFrames"));
  body->addWidget(windowArea, 0, Qt::AlignTop);

  auto* tabColumn = new QVBoxLayout;
  tabColumn->setSpacing(0);
  body->addLayout(tabColumn, 1);
  m_tabs = new QTabBar(central);
  m_tabs->setObjectName(QStringLiteral("tabFeature"));
  m_tabs->setExpanding(false);
  for (int t = 0; t < modPyranceLayout::TabCount; ++t) m_tabs->addTab(QString::fromUtf8(modPyranceLayout::TabCaption(t)));
  tabColumn->addWidget(m_tabs);
  auto* pageArea = new QWidget(central);
  pageArea->setObjectName(QStringLiteral("pageArea"));
  tabColumn->addWidget(pageArea, 1);

  BuildControls(windowArea, pageArea);

  // Two status bars, one line each.
  for (int bar = 0; bar < 2; ++bar) {
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    for (int p = 0; p < 4; ++p) {
      // The first bar has two panels, the second four. Panels count from 1 in object names and
      // calls but from 0 in m_statusPanels.
      if (bar == 0 && p >= 2) break;
      auto* l = new QLabel(central);
      l->setObjectName(QStringLiteral("sbrStatus(%1).Panel(%2)").arg(bar).arg(p + 1));
      l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      l->setFont(modLook::Arial(8.25));
      line->addWidget(l, 1);
      m_statusPanels[bar][p] = l;
      MirrorStatusPanel(bar, p + 1);
    }
    outer->addLayout(line);
  }
  setCentralWidget(central);

  // The panel may refuse a tab. The bar, which has already moved, is then set back to the panel's
  // tab; without the blocker that would run this handler again. A change to the tab the panel
  // already has is ignored.
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
    if (tab != m_panel->CurrentTab() && !m_panel->SetCurrentTab(tab)) {
      const QSignalBlocker block(m_tabs);
      m_tabs->setCurrentIndex(m_panel->CurrentTab());
    }
  });
  // Blocked so that a change made by the panel does not come back to it as a user's request.
  connect(m_panel, &clsPyrancePanel::CurrentTabChanged, this, [this](int tab) {
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(tab);
  });
  connect(m_panel, &clsPyrancePanel::TabEnabledChanged, this,
          [this](int tab, bool enabled) { m_tabs->setTabEnabled(tab, enabled); });
  connect(m_panel, &clsPyrancePanel::StatusPanelChanged, this, &frmPyranceWorkStation::MirrorStatusPanel);
  // Connected only after BuildControls, because Mirror indexes m_widgets, which is sized and
  // filled there.
  connect(&Controls(), &clsPyranceControls::Changed, this, &frmPyranceWorkStation::Mirror);
  resize(modNumeric::TwipsToPixels(WindowWidthTwips), modNumeric::TwipsToPixels(WindowHeightTwips));
}

frmPyranceWorkStation::~frmPyranceWorkStation() = default;

// Works in four passes: pages, all other controls, layouts, first mirroring. Layouts wait until
// the widgets exist because LayOut looks its children up in m_widgets by id.
void frmPyranceWorkStation::BuildControls(QWidget* windowArea, QWidget* pageArea) {
  clsPyranceControls& r = Controls();
  m_widgets.assign(size_t(r.Count()), nullptr);
  // Containers first, so every control finds its parent.
  std::map<QString, QWidget*> containers;
  // The empty key stands for the area beside the tabs, so controls without a parent key land
  // there.
  containers[QString()] = windowArea;
  auto* pageGrid = new QGridLayout(pageArea);
  pageGrid->setContentsMargins(0, 4, 0, 0);
  for (int id = 0; id < r.Count(); ++id) {
    const PyranceControl& c = r.At(id);
    if (c.kind != K::Page) continue;
    QWidget* w = MakeWidget(id, pageArea);
    // All pages share one grid cell and lie on top of each other; the visible flag that Mirror
    // applies decides which one shows.
    pageGrid->addWidget(w, 0, 0);
    containers[c.Key()] = w;
  }
  for (int id = 0; id < r.Count(); ++id) {
    const PyranceControl& c = r.At(id);
    if (c.kind == K::Page) continue;
    // Frames come before their contents in the registry.
    QWidget* w = MakeWidget(id, containers.at(c.parent));
    // Only frames are added here, so a control whose parent is neither a page, a frame nor the
    // window area makes containers.at throw. The same happens if a frame is listed after its
    // contents.
    if (c.kind == K::Frame) containers[c.Key()] = w;
  }
  for (const auto& [key, w] : containers) {
    // The window area has no registry entry; id -1 makes it laid out like a page.
    const int id = key.isEmpty() ? -1 : r.FindKey(key);
    LayOut(key, w, id >= 0 && r.At(id).kind == K::Frame);
  }
  // Labels, buttons and check boxes are created without text and get it here, along with their
  // enabled and visible state.
  for (int id = 0; id < r.Count(); ++id) Mirror(id);
}

// Creates the widget for one registry entry and connects its input. The signals used (textEdited,
// activated, clicked) are raised by the user and not by setText, setCurrentIndex or setChecked, so
// Mirror cannot set off a loop.
QWidget* frmPyranceWorkStation::MakeWidget(int id, QWidget* parent) {
  const PyranceControl& c = Controls().At(id);
  QWidget* w = nullptr;
  switch (c.kind) {
    case K::Page: w = new QWidget(parent); break;
    case K::Frame: {
      auto* f = new Panelry(parent, c.text);
      modFrames::ApplyStandardLook(f, 8.25);
      w = f;
      break;
    }
    case K::Label: {
      auto* l = new QLabel(parent);
      l->setFont(modLook::Arial(8.25));
      w = l;
      break;
    }
    case K::ValueLabel: {
      auto* l = new QLabel(parent);
      l->setFont(modLook::Arial(8.25));
      l->setFrameStyle(QFrame::Box | QFrame::Plain);
      l->setFixedSize(52, 18);
      l->setAlignment(Qt::AlignCenter);
      w = l;
      break;
    }
    case K::TextBox: {
      auto* e = new QLineEdit(parent);
      e->setFont(modLook::Arial(8.25));
      e->setFixedSize(56, 20);
      // Typing updates the registry alone; confirming with Enter is handled in eventFilter.
      connect(e, &QLineEdit::textEdited, this, [this, id](const QString& t) { Controls().SetText(id, t); });
      w = e;
      break;
    }
    case K::ComboBox: {
      auto* cb = new QComboBox(parent);
      cb->setFont(modLook::Arial(8.25));
      cb->addItems(c.items);
      cb->setFixedHeight(20);
      connect(cb, &QComboBox::activated, this, [this, id](int i) { Controls().SetListIndex(id, i); });
      w = cb;
      break;
    }
    case K::CommandButton: {
      auto* b = new QPushButton(parent);
      b->setFont(modLook::Arial(8.25));
      b->setAutoDefault(false);
      // A mouse click does not take the focus, so an entry box keeps it while its step buttons are
      // used.
      b->setFocusPolicy(Qt::TabFocus);
      b->setFixedHeight(20);
      if (IsStepButton(id)) b->setFixedWidth(24);
      connect(b, &QPushButton::clicked, this, [this, id] { m_panel->PressButton(id); });
      w = b;
      break;
    }
    case K::CheckBox: {
      auto* b = new QCheckBox(parent);
      b->setFont(modLook::Arial(8.25));
      connect(b, &QCheckBox::clicked, this, [this, id](bool on) {
        // The new state is stored before PressButton runs, so that the panel's code finds the box
        // as the user left it.
        Controls().SetChecked(id, on);
        m_panel->PressButton(id);
      });
      w = b;
      break;
    }
    case K::Lamp: w = new clsPyranceLamp(parent); break;
  }
  w->setObjectName(c.Key());
  // Without the filter, Enter in a text box and holding a step button would have no effect beyond
  // Qt's own handling.
  w->installEventFilter(this);
  m_widgets[size_t(id)] = w;
  m_ids.insert(w, id);
  return w;
}

void frmPyranceWorkStation::LayOut(const QString& containerKey, QWidget* container, bool isFrame) {
  const std::vector<int> children = Controls().Children(containerKey);
  std::map<int, std::vector<int>> lines;
  // The map sorts the lines by row number, and within a line the controls keep the order in which
  // Children returns them. Gaps between row numbers leave no empty lines, since gridRow counts
  // separately.
  for (int id : children) lines[Controls().At(id).row].push_back(id);
  if (!isFrame) {
    // The window's column and the pages: frames side by side, line by line.
    auto* column = new QVBoxLayout(container);
    column->setSpacing(4);
    column->setContentsMargins(0, 0, 0, 0);
    for (auto& [row, ids] : lines) {
      auto* line = new QHBoxLayout;
      line->setSpacing(4);
      for (int id : ids) line->addWidget(m_widgets[size_t(id)], 0, Qt::AlignTop);
      line->addStretch(1);
      column->addLayout(line);
    }
    column->addStretch(1);
    return;
  }
  // A frame: lines that start with a caption share the columns of a grid
  // (caption, then entry boxes or values), the column heads stand over the
  // value columns, and any other line (buttons, lamps) runs across.
  auto* grid = new QGridLayout(container);
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(1);
  grid->setContentsMargins(6, 16, 6, 4);
  int gridRow = 0;
  int columns = 1;
  for (auto& [row, ids] : lines) {
    const PyranceControl& first = Controls().At(ids.front());
    // Column heads are labels too, so only their array names tell them from a line that starts
    // with a caption.
    const bool heads = first.array == QLatin1String("lblControlState") || first.array == QLatin1String("lblStatusState");
    if (first.kind == K::Label && !heads) {
      int col = 0;
      for (int id : ids) grid->addWidget(m_widgets[size_t(id)], gridRow, col++);
      columns = qMax(columns, col);
    } else if (heads) {
      // Starts at column 1 because column 0 holds the captions of the lines below.
      int col = 1;
      for (int id : ids) {
        // The cast is unchecked: a line that starts with a head must hold nothing but labels.
        auto* l = static_cast<QLabel*>(m_widgets[size_t(id)]);
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, gridRow, col++);
      }
    } else {
      auto* line = new QHBoxLayout;
      line->setSpacing(3);
      for (int id : ids) line->addWidget(m_widgets[size_t(id)]);
      line->addStretch(1);
      // A column span of -1 reaches the grid's right edge, so a wide row of buttons does not widen
      // the caption column.
      grid->addLayout(line, gridRow, 0, 1, -1);
    }
    ++gridRow;
  }
  // The column and row after the last used ones take the spare space and keep the controls
  // together at the top left. With a caption and three boxes as the widest line, columns is 4 and
  // column 4 stretches.
  grid->setColumnStretch(columns, 1);
  grid->setRowStretch(gridRow, 1);
}

// Both the prefix and one of the four endings must match. The answer decides the narrow width as
// well as which buttons repeat while held, so a renamed array loses both.
bool frmPyranceWorkStation::IsStepButton(int id) const {
  const QString& a = m_panel->Controls().At(id).array;
  return a.startsWith(QLatin1String("cmdControl")) &&
         (a.endsWith(QLatin1String("FastDown")) || a.endsWith(QLatin1String("SlowDown")) ||
          a.endsWith(QLatin1String("SlowUp")) || a.endsWith(QLatin1String("FastUp")));
}

// Copies one registry entry to its widget, never the other way. Visibility is compared through
// isHidden, the widget's own flag, because isVisible is also false while the window itself is not
// shown.
void frmPyranceWorkStation::Mirror(int id) {
  const PyranceControl& c = Controls().At(id);
  QWidget* w = m_widgets[size_t(id)];
  if (!w) return;
  const QSignalBlocker block(w);
  // Blocking stops signals but not events: disabling a held step button here still sends
  // EnabledChange to eventFilter, which ends the repeat.
  w->setEnabled(c.enabled);
  w->setToolTip(c.toolTip);
  switch (c.kind) {
    case K::Page:
    case K::Frame:
      if (auto* f = qobject_cast<Panelry*>(w)) {
        f->setCaption(c.text);
        f->setEnabled(c.enabled);
      }
      break;
    case K::Label:
    case K::ValueLabel: static_cast<QLabel*>(w)->setText(c.text); break;
    case K::TextBox: {
      auto* e = static_cast<QLineEdit*>(w);
      // Setting the same text again would move the cursor to the end while the user is typing, so
      // equal text is left alone.
      if (e->text() != c.text) e->setText(c.text);
      SetBase(e, c.backColor);
      break;
    }
    case K::ComboBox: {
      auto* cb = static_cast<QComboBox*>(w);
      // A list index of -1 leaves the box with no item selected.
      cb->setCurrentIndex(c.listIndex);
      SetBase(cb, c.backColor);
      break;
    }
    case K::CommandButton: static_cast<QPushButton*>(w)->setText(c.text); break;
    case K::CheckBox: {
      auto* b = static_cast<QCheckBox*>(w);
      b->setText(c.text);
      b->setChecked(c.checked);
      break;
    }
    case K::Lamp: {
      auto* l = static_cast<clsPyranceLamp*>(w);
      l->setFillColor(c.fillColor);
      l->setBorder(c.borderColor, c.borderWidth);
      break;
    }
  }
  // A page or frame the panel hides stays hidden while the window is shown.
  if (w->isHidden() == c.visible) w->setVisible(c.visible);
}

// Ignores numbers outside the two bars and four panels, and also panels 3 and 4 of the first bar,
// for which no label is created.
void frmPyranceWorkStation::MirrorStatusPanel(int bar, int panel) {
  if (bar < 0 || bar > 1 || panel < 1 || panel > 4) return;
  if (QLabel* l = m_statusPanels[bar][panel - 1]) l->setText(m_panel->StatusPanelText(bar, panel));
}

// Returns null when the registry has no such control; the widget stays owned by the window.
QWidget* frmPyranceWorkStation::Widget(const QString& array, int index) const {
  const int id = m_panel->Controls().Find(array, index);
  return id < 0 ? nullptr : m_widgets[size_t(id)];
}

QLabel* frmPyranceWorkStation::StatusPanel(int bar, int panel) const {
  if (bar < 0 || bar > 1 || panel < 1 || panel > 4) return nullptr;
  return m_statusPanels[bar][panel - 1];
}

void frmPyranceWorkStation::Form_Load() {
  m_panel->Form_Load();
  setFixedSize(modNumeric::TwipsToPixels(WindowWidthTwips), modNumeric::TwipsToPixels(WindowHeightTwips));
}

// setUnloading must come before close, since the frame would otherwise treat it like the user's
// close box and only hide the window. The panel is unloaded first, and only if it was loaded.
void frmPyranceWorkStation::Unload() {
  if (m_panel->Loaded()) m_panel->Form_Unload();
  m_frame->setUnloading(true);
  close();
}

void frmPyranceWorkStation::Restore() { m_frame->Restore(); }

// Raises Closing while the window is still shown, then hides it. The panel stays loaded, so the
// window can be brought back.
void frmPyranceWorkStation::mnuFileClose_Click() {
  m_events->Raise(ChildWindowEvent::Closing);
  hide();
}

// Sees the events of the controls before they do. Only a confirmed Enter is consumed; other events
// go on to the widget, so a step button still gets its normal press and click.
bool frmPyranceWorkStation::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      // If PressEnter returns false, the key continues to the line edit.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        const int id = m_ids.value(watched, -1);
        // Enter confirms a text box; the key goes no further.
        if (id >= 0 && Controls().At(id).kind == K::TextBox && m_panel->PressEnter(id)) return true;
      }
      break;
    }
    // The selection waits for the event loop because the click that gives the focus would place
    // the cursor afterwards and clear it. With the box as context, the call is dropped if the box
    // is gone by then.
    case QEvent::FocusIn: {
      // A box that gets the focus shows its whole text selected.
      if (auto* e = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, e, [e] { e->selectAll(); });
      break;
    }
    // Qt sends a double click in place of the second press, so without that case fast clicking
    // would lose every other step. The enabled test is needed because the filter runs before a
    // disabled widget discards its mouse events.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const int id = m_ids.value(watched, -1);
      if (id >= 0 && IsStepButton(id) && static_cast<QWidget*>(watched)->isEnabled())
        m_panel->StartButtonRepeat(ButtonNumber(static_cast<QMouseEvent*>(event)->button()), id, watched);
      break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut: {
      // A box that takes the focus also takes the mouse-up.
      const int id = m_ids.value(watched, -1);
      if (id >= 0 && IsStepButton(id)) m_panel->StopButtonRepeat();
      break;
    }
    case QEvent::EnabledChange:
    case QEvent::Hide: {
      // A held button that is disabled or hidden never sees its mouse-up.
      const int id = m_ids.value(watched, -1);
      // isVisibleTo ignores whether the window itself is shown, so this catches a hidden button,
      // frame or page; hideEvent covers the whole window.
      if (id >= 0 && id == m_panel->cmdButtonRepeat && !static_cast<QWidget*>(watched)->isVisibleTo(this))
        m_panel->StopButtonRepeat();
      else if (id >= 0 && id == m_panel->cmdButtonRepeat && !static_cast<QWidget*>(watched)->isEnabled())
        m_panel->StopButtonRepeat();
      break;
    }
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmPyranceWorkStation::changeEvent(QEvent* event) {
  // Another window took the mouse: the held button's mouse-up goes there.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) m_panel->StopButtonRepeat();
  QMainWindow::changeEvent(event);
}

// Stops the repeat without asking whether a button is held, as changeEvent does, so
// StopButtonRepeat has to accept calls when nothing repeats.
void frmPyranceWorkStation::hideEvent(QHideEvent* event) {
  m_panel->StopButtonRepeat();
  QMainWindow::hideEvent(event);
}

void frmPyranceWorkStation::keyPressEvent(QKeyEvent* event) {
  // Only a plain Esc closes the window; with a modifier the key goes to the base class. It arrives
  // here when the focused control has not used it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    mnuFileClose_Click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void frmPyranceWorkStation::SetVexaPortStatus(const frmDualPortSettings& frmPortSettings) {
  // Open/Close with their buttons, the serial-only submenus, the ticks and
  // the caption "RF Work Station - ...".
  m_ports.SetVexaPortStatus(frmPortSettings, QStringLiteral("RF Work Station"));
  // The text is given to the panel, which holds it; the label follows through StatusPanelChanged
  // and MirrorStatusPanel.
  m_panel->SetStatusPanelText(0, 1, frmPortSettings.PortStatusString(1));
}
