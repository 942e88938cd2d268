// The control view's two panels of the VEXA work station: the control
// panel (interface enable, RF on/off, Auto Enable, the "Interface Has
// Control" flash) and the put-command panel (put list, editors, Send, step
// buttons with auto-repeat, the put-command information and last-sent
// files). The rules without widgets are clsVexaPutCommands'.
#include "common/modLook.h"
#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"
#include "framectl/Panelry.h"
#include "framectl/modFrames.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexachildren/IVexaPyranceWindow.h"
#include "vexastation/clsVexaPutPanel.h"

#include <QScopeGuard>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QTimer>
#include <cmath>
#include <stdexcept>

namespace {

namespace M = modVexaPutCommands;

const QString kPrefix = QStringLiteral("frmVexaWorkStation: ");
// Colours are packed with red in the low byte, then green, then blue: 0x0000FFFF is red 255, green
// 255, blue 0, which is yellow.
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kYellow = 0x0000FFFF;
// The held step button's rate once it has repeated four times.
constexpr int RepeatFastMs = 150;

int Px(double twips) { return modNumeric::TwipsToPixels(twips); }
double Twips(int px) { return double(modNumeric::PixelsToTwips(px)); }

// Key and mouse events of the panel's controls, handed to the station.
class clsPanelEvents : public QObject {
 public:
  // Returning true swallows the event; false lets the control handle it as usual. While no handler
  // is set, events pass through untouched.
  std::function<bool(QObject*, QEvent*)> Handle;
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override { return Handle && Handle(o, e); }
};

// Accepts the main Return key and the keypad Enter. Only the press counts, so the release of the
// same key does not send a second time.
bool IsEnter(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const int k = static_cast<QKeyEvent*>(e)->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// The colour is also kept in the ForeColor property, because the flash timer reads it back to
// learn which phase the label is in. Setting the palette alone would leave the label stuck on
// yellow.
void SetForeColor(QLabel* l, quint32 color, bool bold) {
  l->setProperty("ForeColor", color);
  const QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
  QFont f = l->font();
  f.setBold(bold);
  l->setFont(f);
}

// A control without a Tag, or with one that is no number, gives -1. Row 0 is a valid index, so 0
// could not serve as the mark for none.
int TagOf(QObject* o) {
  bool ok = false;
  const int v = o->property("Tag").toString().toInt(&ok);
  return ok ? v : -1;
}

}  // namespace

clsVexaPutPanel::clsVexaPutPanel(IVexaPutPanelSite& site, QObject* parent) : QObject(parent), m_site(site) {
  auto timer = [this](const char* name) {
    auto* t = new clsXTimer(this);
    t->setObjectName(QLatin1String(name));
    return t;
  };
  tmrFlashHasControl = timer("tmrFlashHasControl");
  tmrFlashHasControlStop = timer("tmrFlashHasControlStop");
  tmrButtonScroll = timer("tmrButtonScroll");
  // The delay is asked for through a lambda because DoubleClickTime is filled later, in Wire;
  // until then the fallback delay applies. RepeatFastMs is the rate used once the button has been
  // held for a while.
  m_repeat = std::make_unique<clsHeldRepeat>(
      *tmrButtonScroll, [this] { return DoubleClickTime ? DoubleClickTime() : clsHeldRepeat::FallbackDelayMs; },
      RepeatFastMs, [this] {
        // The held button's click handler: one step and one send.
        QPushButton* b = m_scrollButton;
        if (!b) return true;
        // The row comes from the property that Wire sets, the information line from the Tag that
        // the list selection sets. The direction is found by comparing the held button with the
        // row's plus button.
        const int r = b->property("row").toInt();
        StepControlValue(r, TagOf(b), b == cmdControlUp.at(size_t(r)));
        return true;
      });
}

// Creates the widgets but connects nothing; it has to run before Wire, which uses them without
// checking for null. Positions are in twips and the editor rows are 480 apart, so row 2 starts at
// 2880 + 960 = 3840.
void clsVexaPutPanel::Build(QWidget* p4) {
  txtFilter = new QLineEdit(p4);
  txtFilter->setObjectName(QStringLiteral("txtFilter"));
  modLook::PlaceTwips(txtFilter, 1080, 120, 3135, 315);
  lstPutList = new QListWidget(p4);
  lstPutList->setObjectName(QStringLiteral("lstPutList"));
  cmdSend = new QPushButton(QStringLiteral("Send"), p4);
  cmdSend->setObjectName(QStringLiteral("cmdSend"));
  for (int i = 0; i < ControlRowCount; ++i) {
    const int top = 2880 + 480 * i;
    lblControl.at(i) = new QLabel(p4);
    lblControl.at(i)->setObjectName(QStringLiteral("lblControl"));
    modLook::PlaceTwips(lblControl.at(i), 4560, top + 30, 255, 255);
    // The text box and the combo box of a row share the same left edge and top, and the selected
    // command's data type decides which one shows. The text box ends at 4800 + 3495 = 8295, which
    // leaves 105 twips before the minus button at 8400; the combo box ends at 9255, level with the
    // plus button.
    txtControl.at(i) = new QLineEdit(p4);
    txtControl.at(i)->setObjectName(QStringLiteral("txtControl"));
    modLook::PlaceTwips(txtControl.at(i), 4800, top, 3495, 375);
    cboControl.at(i) = new QComboBox(p4);
    cboControl.at(i)->setObjectName(QStringLiteral("cboControl"));
    // cmdSend_Click compares the chosen text with "True", so these captions are part of the
    // sending logic and must change together with it.
    cboControl.at(i)->addItems({QStringLiteral("True"), QStringLiteral("False")});
    modLook::PlaceTwips(cboControl.at(i), 4800, top, 4455, 360);
    cmdControlDown.at(i) = new QPushButton(QStringLiteral("-"), p4);
    cmdControlDown.at(i)->setObjectName(QStringLiteral("cmdControlDown"));
    modLook::PlaceTwips(cmdControlDown.at(i), 8400, top, 375, 375);
    cmdControlUp.at(i) = new QPushButton(QStringLiteral("+"), p4);
    cmdControlUp.at(i)->setObjectName(QStringLiteral("cmdControlUp"));
    modLook::PlaceTwips(cmdControlUp.at(i), 8880, top, 375, 375);
    // A row shows once the control panel binds it to a put command.
    for (QWidget* w : std::initializer_list<QWidget*>{lblControl.at(i), txtControl.at(i), cboControl.at(i),
                                                      cmdControlDown.at(i), cmdControlUp.at(i)})
      w->hide();
  }
  // The frames start below the last possible row, so a larger ControlRowCount moves them down by
  // 480 twips for each added row.
  const int framesTop = 2880 + 480 * ControlRowCount;
  fmeInterfaceEnable = new Panelry(p4, QStringLiteral("Interface"));
  fmeInterfaceEnable->setObjectName(QStringLiteral("fmeInterfaceEnable"));
  modFrames::ApplyStandardLook(fmeInterfaceEnable);
  fmeRfOnOff = new Panelry(p4, QStringLiteral("RF"));
  fmeRfOnOff->setObjectName(QStringLiteral("fmeRfOnOff"));
  modFrames::ApplyStandardLook(fmeRfOnOff);
  modLook::PlaceTwips(fmeInterfaceEnable, 4800, framesTop, 4455, 975);
  modLook::PlaceTwips(fmeRfOnOff, 4800, framesTop + 1080, 4455, 735);
  chkAutoInterfaceEnable = new QCheckBox(QStringLiteral("Auto Enable"), fmeInterfaceEnable);
  chkAutoInterfaceEnable->setObjectName(QStringLiteral("chkAutoInterfaceEnable"));
  modLook::PlaceTwips(chkAutoInterfaceEnable, 120, 600, 2400, 255);
  // The two put buttons of each frame; state 20 of the connection tags them
  // with their put command's index.
  auto button = [](QWidget* parent, const char* name, const char* caption, int left) {
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    modLook::PlaceTwips(b, left, 240, 1335, 315);
    return b;
  };
  cmdControlInterfaceEnable = button(fmeInterfaceEnable, "cmdControlInterfaceEnable", "Enable", 120);
  cmdControlInterfaceDisable = button(fmeInterfaceEnable, "cmdControlInterfaceDisable", "Disable", 1560);
  cmdControlRfOn = button(fmeRfOnOff, "cmdControlRfOn", "On", 120);
  cmdControlRfOff = button(fmeRfOnOff, "cmdControlRfOff", "Off", 1560);
}

// Run once after Build: it fills the hooks, sets captions and tooltips, connects the signals and
// installs the event filter. A second run would connect the handlers twice, and one click would
// then send two puts.
void clsVexaPutPanel::Wire() {
  PutCommands.Log = [this](const QString& s) { Log().LogError(kPrefix + s); };
  SystemFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/System");
  // Falls back to 500 when there is no GUI application, whose style hints could not be asked, and
  // when the platform reports zero or less.
  DoubleClickTime = [] {
    int ms = 500;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return ms > 0 ? ms : 500;
  };

  fmeInterfaceEnable->setCaption(QStringLiteral("Interface Enable"));
  fmeRfOnOff->setCaption(QStringLiteral("RF On/Off"));
  cmdControlRfOn->setText(QStringLiteral("RF On"));
  cmdControlRfOff->setText(QStringLiteral("RF Off"));
  cmdControlInterfaceEnable->setToolTip(QStringLiteral("Enable Interface Control"));
  cmdControlInterfaceDisable->setToolTip(QStringLiteral("Disable Interface Control"));
  cmdControlRfOn->setToolTip(QStringLiteral("Turn RF Output On"));
  cmdControlRfOff->setToolTip(QStringLiteral("Turn RF Output Off"));
  cmdSend->setToolTip(
      QStringLiteral("Send the data in the text box for the command selected in the list to the generator."));
  auto* lblFilter = new QLabel(QStringLiteral("Filter List:"), txtFilter->parentWidget());
  lblFilter->setObjectName(QStringLiteral("lblFilter"));
  lblFilter->setGeometry(Px(120), Px(150), Px(915), Px(255));
  for (int r = 0; r < ControlRowCount; ++r) {
    lblControl.at(r)->setText(QString::number(r) + QLatin1Char(':'));
    // Both step buttons carry their row number, as the repeat callback knows only which button is
    // held.
    cmdControlDown.at(r)->setProperty("row", r);
    cmdControlUp.at(r)->setProperty("row", r);
  }

  connect(cmdControlInterfaceEnable, &QPushButton::clicked, this, [this] { cmdControlInterfaceEnable_Click(); });
  connect(cmdControlInterfaceDisable, &QPushButton::clicked, this, [this] { cmdControlInterfaceDisable_Click(); });
  connect(cmdControlRfOn, &QPushButton::clicked, this, [this] { cmdControlRfOn_Click(); });
  connect(cmdControlRfOff, &QPushButton::clicked, this, [this] { cmdControlRfOff_Click(); });
  // The Control menu's entries run these commands from the station's table.
  connect(chkAutoInterfaceEnable, &QCheckBox::stateChanged, this, [this] { chkAutoInterfaceEnable_Click(); });

  // The two timers work as a pair: one changes the label's colour, the other ends the flash. With
  // 5000 against 350 the label changes about 14 times before it rests.
  tmrFlashHasControl->setInterval(350);
  tmrFlashHasControlStop->setInterval(5000);
  connect(tmrFlashHasControl, &clsXTimer::Tick, this, [this] { tmrFlashHasControl_Timer(); });
  connect(tmrFlashHasControlStop, &clsXTimer::Tick, this, [this] { tmrFlashHasControlStop_Timer(); });
  connect(tmrButtonScroll, &clsXTimer::Tick, this, [this] { tmrButtonScroll_Timer(); });

  // Each change of the filter text rebuilds the list, which also drops the selection and hides the
  // editors.
  connect(txtFilter, &QLineEdit::textChanged, this, [this] { txtFilter_Change(); });
  connect(lstPutList, &QListWidget::currentRowChanged, this, [this] { lstPutList_Click(); });
  connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
  for (int r = 0; r < ControlRowCount; ++r) {
    // The Tag is read at the click and not when connecting, because each numeric command selected
    // writes a new information line into it.
    connect(cmdControlDown.at(r), &QPushButton::clicked, this,
            [this, r] { StepControlValue(r, TagOf(cmdControlDown.at(r)), false); });
    connect(cmdControlUp.at(r), &QPushButton::clicked, this,
            [this, r] { StepControlValue(r, TagOf(cmdControlUp.at(r)), true); });
  }

  // One filter object serves the list and the row controls; the handler tells them apart by
  // comparing pointers. Its parent is the panel, which deletes it.
  auto* events = new clsPanelEvents(this);
  events->Handle = [this](QObject* o, QEvent* e) {
    if (o == lstPutList && IsEnter(e)) {
      cmdSend_Click();
      return true;
    }
    for (int r = 0; r < ControlRowCount; ++r) {
      if (o == txtControl.at(r)) {
        if (IsEnter(e)) {
          cmdSend_Click();
          // Selecting the text after the send lets the next value be typed straight over the last
          // one.
          modMain::SelectAllInTextBox(m_site.PanelWindow(), txtControl.at(r));
          return true;
        }
        if (e->type() == QEvent::FocusIn) {
          QPointer<QLineEdit> box = txtControl.at(r);
          // The selection waits for the event loop, since the mouse press that gave the box its
          // focus then places the cursor and would clear a selection made now. The box is the
          // timer's context, so nothing runs once it is destroyed.
          QTimer::singleShot(0, box, [box] {
            if (box) box->selectAll();
          });
        }
        return false;
      }
      if (o == cboControl.at(r) && IsEnter(e)) {
        cmdSend_Click();
        modMain::SelectAllInComboBox(m_site.PanelWindow(), cboControl.at(r));
        return true;
      }
      if (o == cmdControlDown.at(r) || o == cmdControlUp.at(r)) {
        if (e->type() == QEvent::MouseButtonPress) {
          const Qt::MouseButton m = static_cast<QMouseEvent*>(e)->button();
          // Buttons are numbered 1 for left, 2 for right and 4 for the others; StartButtonScroll
          // repeats for 1 alone.
          StartButtonScroll(m == Qt::LeftButton ? 1 : m == Qt::RightButton ? 2 : 4, static_cast<QPushButton*>(o));
        } else if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::FocusOut) {
          // A box that takes the focus also takes the mouse-up.
          StopButtonScroll();
        }
        // The event is passed on, so the button still draws itself pressed and emits clicked.
        return false;
      }
    }
    return false;
  };
  lstPutList->installEventFilter(events);
  for (int r = 0; r < ControlRowCount; ++r)
    for (QObject* o :
         std::initializer_list<QObject*>{txtControl.at(r), cboControl.at(r), cmdControlDown.at(r), cmdControlUp.at(r)})
      o->installEventFilter(events);
  // Gives the label its resting colour and sets the ForeColor property before the first flash.
  SetForeColor(m_site.HasControlLabel(), kWhite, false);
}

// ---------------------------------------------------------------- control panel

int clsVexaPutPanel::SendPutSingle(int index, const Variant& value) {
  // Lacking control does not hold the put back: the label starts to flash as a hint to the user,
  // and the value is sent all the same.
  if (!m_site.InterfaceHasControl()) {
    // A send while the flash runs does not lengthen it.
    tmrFlashHasControl->setEnabled(true);
    tmrFlashHasControlStop->setEnabled(true);
  }
  clsVexaParser* parser = m_site.PanelParser();
  clsVexaHost* host = m_site.PanelHost();
  // The exception ends up in the caller's error handling: cmdSend_Click turns it into its failure
  // box, while the RF buttons call this inside Step.
  if (!parser || !host) throw std::runtime_error("No VEXA Host");
  // The status goes back unchanged. The callers treat 2 as success and log any other value as a
  // bad put.
  return parser->PutSingleByIndex(*host, qint16(index), value);
}

// The interface buttons put directly: they never start the flash.
static void InterfacePut(IVexaPutPanelSite& site, QPushButton* button, bool value, const QString& handler) {
  clsVexaParser* parser = site.PanelParser();
  clsVexaHost* host = site.PanelHost();
  // Without a parser or host the status becomes -1, so the case is logged like a refused put
  // instead of being thrown as in SendPutSingle.
  const int status = parser && host ? parser->PutSingleByIndex(*host, qint16(TagOf(button)), value) : -1;
  if (status != 2) site.PanelLog().LogError(kPrefix + handler + QStringLiteral(" - Bad Put Single"));
}

void clsVexaPutPanel::cmdControlInterfaceEnable_Click() {
  Step([&] {
    InterfacePut(m_site, cmdControlInterfaceEnable, true, QStringLiteral("cmdControlInterfaceEnable_Click"));
  });
}

void clsVexaPutPanel::cmdControlInterfaceDisable_Click() {
  // The handler's name is logged as users' logs have always shown it.
  Step([&] {
    InterfacePut(m_site, cmdControlInterfaceDisable, false, QStringLiteral("cmdControlIntefaceDisable_Click"));
  });
}

void clsVexaPutPanel::cmdControlRfOn_Click() {
  Step([&] {
    if (SendPutSingle(TagOf(cmdControlRfOn), true) != 2)
      Log().LogError(kPrefix + QStringLiteral("cmdControlRfOn_Click - Bad Put Single"));
  });
}

void clsVexaPutPanel::cmdControlRfOff_Click() {
  Step([&] {
    if (SendPutSingle(TagOf(cmdControlRfOff), false) != 2)
      Log().LogError(kPrefix + QStringLiteral("cmdControlRfOff_Click - Bad Put Single"));
  });
}

void clsVexaPutPanel::chkAutoInterfaceEnable_Click() {
  // Runs on a change of state, thus also when code sets the box. The new state goes to the
  // station's own tick and to the Pyrance window in two steps; that window takes it without
  // raising its own click, so the change does not come back here.
  const bool on = chkAutoInterfaceEnable->checkState() == Qt::Checked;
  Step([&] { m_site.SetAutoInterfaceEnableTick(on); });
  Step([&] {
    if (IVexaPyranceWindow* p = m_site.PanelPyrance()) p->setAutoInterfaceEnable(on);
  });
}

void clsVexaPutPanel::tmrFlashHasControl_Timer() {
  // The timer is off while the label is repainted and on again at the end, so the next interval
  // counts from the end of this one.
  tmrFlashHasControl->setEnabled(false);
  QLabel* l = m_site.HasControlLabel();
  // Once the interface has control the label stays white, though the timer ticks on until the stop
  // timer ends the flash. Without control the stored colour decides: yellow turns to plain white,
  // anything else to bold yellow.
  if (m_site.InterfaceHasControl())
    SetForeColor(l, kWhite, false);
  else if (l->property("ForeColor").toUInt() == kYellow)
    SetForeColor(l, kWhite, false);
  else
    SetForeColor(l, kYellow, true);
  tmrFlashHasControl->setEnabled(true);
}

void clsVexaPutPanel::tmrFlashHasControlStop_Timer() {
  // Switching off both timers makes this one fire once per flash, and the next put without control
  // can start a full new flash. White is set last because the flash may end on yellow.
  tmrFlashHasControl->setEnabled(false);
  tmrFlashHasControlStop->setEnabled(false);
  SetForeColor(m_site.HasControlLabel(), kWhite, false);
}

void clsVexaPutPanel::tmrControlColorChange_Timer() {
  try {
    // Besides being a timer handler, this is called directly when a selection changes or a send
    // begins, to remove the last put's colour at once. The timer is stopped first so that it does
    // not fire later for a colour already gone. It belongs to the connection, which may be absent;
    // the background is reset either way.
    if (clsVexaConnection* c = m_site.PanelConnection()) c->tmrControlColorChange().setEnabled(false);
    m_site.SetPanelBackColor(clsVexaConnection::WindowBackColor);
  } catch (const std::exception& e) {
    Log().LogError(kPrefix + QStringLiteral("tmrControlColorChange_Timer - ") + QString::fromUtf8(e.what()));
  }
}

int clsVexaPutPanel::PanelPutIndex() const {
  const clsVexaConnection* c = m_site.PanelConnection();
  // The index lives in the connection, so that the panel and the code handling put answers share
  // one value. It is -1 when no put of this panel awaits its colour, or when there is no
  // connection.
  return c ? c->LastControlPutIndex() : -1;
}

void clsVexaPutPanel::setPanelPutIndex(int index) {
  if (clsVexaConnection* c = m_site.PanelConnection()) c->setLastControlPutIndex(qint16(index));
}

// ---------------------------------------------------------------- put list and editors

void clsVexaPutPanel::txtFilter_Change() {
  {
    // Clearing and filling the list can move the current row and would run lstPutList_Click in the
    // middle of the rebuild. Signals stay blocked within this scope, and the handler is called
    // once afterwards.
    const QSignalBlocker block(lstPutList);
    lstPutList->clear();
    try {
      const std::shared_ptr<clsVexaCommandTable> t = m_site.PanelCommandTable();
      if (t) lstPutList->addItems(M::FilterPutList(M::PutRecords(*t), txtFilter->text()));
    } catch (const std::exception& e) {
      Log().LogError(kPrefix + QStringLiteral("txtFilter_Change - ") + QString::fromUtf8(e.what()));
    }
    // No command stays selected after filtering, even if the earlier one is still listed, so a
    // send cannot go to a command the user did not pick from the new list.
    lstPutList->setCurrentRow(-1);
  }
  // Needed because the blocked signals did not report the lost selection: this disables Send and
  // hides the rows. It also runs when filling the list failed.
  lstPutList_Click();
}

void clsVexaPutPanel::lstPutList_Click() {
  auto hideRow = [this](int r) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblControl.at(r), txtControl.at(r), cboControl.at(r),
                                                      cmdControlDown.at(r), cmdControlUp.at(r)})
      w->hide();
  };
  // Guards one editor row at a time, so a row that fails is logged and the remaining rows are
  // still set up.
  auto logStep = [this](const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      Log().LogError(kPrefix + QStringLiteral("lstPutList_Click - ") + QString::fromUtf8(e.what()));
    }
  };
  // A command may have more words than the panel has rows. Each word beyond them throws here and
  // is logged by logStep, while the rows that exist are shown.
  auto rowAt = [](int r) {
    if (r >= ControlRowCount) throw std::out_of_range(QStringLiteral("No Editor Row %1").arg(r).toStdString());
    return r;
  };
  // The frames follow the rows shown, whichever way this ends; the view
  // scrolls once they need it.
  const auto followRows = qScopeGuard([this] { m_site.ControlRowsChanged(); });
  // The boxes now show this selection: the answer to a put of the last one
  // would tell nothing of them.
  setPanelPutIndex(-1);
  const int selected = lstPutList->currentRow();
  if (selected < 0 || !lstPutList->currentItem()) {
    cmdSend->setEnabled(false);
    for (int r = 0; r < ControlRowCount; ++r) hideRow(r);
    tmrControlColorChange_Timer();
    return;
  }
  cmdSend->setEnabled(true);
  const QString d = lstPutList->currentItem()->text();
  const std::shared_ptr<clsVexaCommandTable> t = m_site.PanelCommandTable();
  const int index = t ? t->SearchPutTableForIndex(d) : -1;
  if (index < 0) {
    tmrControlColorChange_Timer();
    return;
  }
  const clsVexaCommandTable::Entry e = t->PutEntry(qint16(index));
  const PutCommandLastSent* last = PutCommands.FindLastSent(d);
  const bool multi = e.Width == M::WidthMulti;
  // A multi-word command uses one row per word: with 3 words rows 0 to 2 are shown and the rest
  // are hidden at the end. A single value uses row 0, and its other rows are hidden right away.
  const int words = multi ? int(e.NumOfWords) : 1;
  if (!multi)
    for (int r = 1; r < ControlRowCount; ++r) hideRow(r);
  // The combo box width is the full row width. It serves text boxes that have no step buttons
  // beside them.
  const int comboWidth = cboControl.at(0)->width();
  switch (e.DataType) {
    case M::DataBoolean:
      for (int r = 0; r < words; ++r)
        logStep([&] {
          const int k = rowAt(r);
          cboControl.at(k)->show();
          txtControl.at(k)->hide();
          cmdControlDown.at(k)->hide();
          cmdControlUp.at(k)->hide();
          lblControl.at(k)->setVisible(multi);
          // A remembered value is put back into the box; an empty one leaves the choice as it
          // stands.
          if (last && !last->Values.at(size_t(k)).IsEmpty())
            cboControl.at(k)->setCurrentText(M::ValueText(last->Values.at(size_t(k))));
        });
      break;
    case M::DataReserved:
      for (int r = 0; r < ControlRowCount; ++r) hideRow(r);
      break;
    case M::DataString:
      for (int r = 0; r < ControlRowCount; ++r) hideRow(r);
      // A text uses row 0 whatever the command's width, matching cmdSend_Click, which sends it as
      // one value. The box is widened over the place of the hidden step buttons.
      txtControl.at(0)->resize(comboWidth, txtControl.at(0)->height());
      txtControl.at(0)->setText(last ? M::ValueText(last->Values.at(0)) : QString());
      txtControl.at(0)->show();
      break;
    default: {
      // The line number is what ties a step button to its step and units. Without an information
      // line the value can still be typed and sent, but the step buttons stay hidden.
      const int line = FindPutCommandInfo(index);
      const PutCommandInfo* info = PutCommands.InfoAt(line);
      int width = comboWidth;
      QString tip;
      if (info) {
        const double inner = m_site.EditorPageWidth();
        // Works in twips: page width less 1410, less the box's left edge, plus the label's width.
        // A page of 9000 with the box at 4800 and a label of 255 gives 3045. A narrow page of 6000
        // would give 45, so the minimum of 300 applies.
        const double w = std::round(inner - 1410 - Twips(txtControl.at(0)->x()) + Twips(lblControl.at(0)->width()));
        width = Px(std::max(300.0, w));
        // With step 5 and units W the plus button's tip reads "Increment", the description, then
        // "by 5 in W". A missing step leaves its place blank, and missing units drop the last
        // part.
        tip = d + QStringLiteral(" by ") + (info->Step ? M::FormatNumber(*info->Step, info->Type) : QString());
        if (!info->Units.isEmpty()) tip += QStringLiteral(" in ") + info->Units;
      }
      for (int r = 0; r < words; ++r)
        logStep([&] {
          const int k = rowAt(r);
          cboControl.at(k)->hide();
          QLineEdit* box = txtControl.at(k);
          box->resize(width, box->height());
          box->show();
          lblControl.at(k)->setVisible(multi);
          QPushButton* down = cmdControlDown.at(k);
          QPushButton* up = cmdControlUp.at(k);
          // The buttons follow the resized box with gaps of 105 twips, the same as in Build. The
          // left edge is taken from row 0, so the buttons of a multi-word command line up in
          // columns.
          const int left = txtControl.at(0)->x() + width + Px(105);
          down->move(left, box->y());
          up->move(left + down->width() + Px(105), box->y());
          down->setVisible(info != nullptr);
          up->setVisible(info != nullptr);
          down->setToolTip(QStringLiteral("Decrement ") + tip);
          up->setToolTip(QStringLiteral("Increment ") + tip);
          // Stored as text because TagOf parses a string. The click and repeat handlers hand this
          // number to StepControlValue.
          down->setProperty("Tag", QString::number(line));
          up->setProperty("Tag", QString::number(line));
          // Without a remembered value the box is emptied, so a number from the command selected
          // before cannot be sent to this one.
          box->setText(last ? M::ValueText(last->Values.at(size_t(k))) : QString());
        });
      break;
    }
  }
  // Hides rows that a command with more words may have left showing.
  if (multi)
    for (int r = words; r < ControlRowCount; ++r) hideRow(r);
  tmrControlColorChange_Timer();
}

// ---------------------------------------------------------------- sending

void clsVexaPutPanel::NonNumericBox(QLineEdit* box) {
  // The mouse-up of a held step button lands on the box, not on the button.
  StopButtonScroll();
  modDialogs::Service().MessageBox(
      m_site.PanelWindow(), IDialogService::Icon::Warning,
      modProgram::BoxTitle(QStringLiteral("Send Command Value Non-Numeric")),
      QStringLiteral("There was an error sending the command.  The value is not numeric.  Please change the value to a "
                     "number."));
  // The offending box gets its text selected once the message is closed, so the user can type the
  // correction at once.
  modMain::SelectAllInTextBox(m_site.PanelWindow(), box);
}

void clsVexaPutPanel::ReportSendFailure(const QString& error) {
  // Callers that have already logged the cause pass an empty text. The repeat is stopped before
  // the modal box opens, or a held step button would go on sending behind it.
  Log().LogError(kPrefix + QStringLiteral("cmdSend_Click - ") + error);
  StopButtonScroll();
  modDialogs::Service().MessageBox(
      m_site.PanelWindow(), IDialogService::Icon::Warning, modProgram::BoxTitle(QStringLiteral("Send Command Error")),
      QStringLiteral("There was an error sending the command.  Please check the debug log for details.\r\n\r\n0: ") +
          error);
}

void clsVexaPutPanel::RecordLastSent(const QString& d, const Variant& value, qint32 type, qint16 words) {
  // Any result but Recorded ends here, leaving the Pyrance window's boxes as they are.
  if (PutCommands.AddPutCommandLastSent(d, value, type, words) != clsVexaPutCommands::AddResult::Recorded) return;
  Step([&] {
    const std::shared_ptr<clsVexaCommandTable> t = m_site.PanelCommandTable();
    // Shows the value in the Pyrance window without sending it again. With no command table the
    // index is -1, for which that window does nothing.
    if (IVexaPyranceWindow* p = m_site.PanelPyrance())
      p->ControlTextDefault(t ? t->SearchPutTableForIndex(d) : -1, value);
  });
}

void clsVexaPutPanel::cmdSend_Click() {
  // Enter in a box or a step can get here with nothing selected; there is then no command to send
  // and no message is shown.
  if (lstPutList->currentRow() < 0 || !lstPutList->currentItem()) return;
  const QString d = lstPutList->currentItem()->text();
  try {
    const std::shared_ptr<clsVexaCommandTable> t = m_site.PanelCommandTable();
    if (!t) throw std::runtime_error("No Command Table");
    const int index = t->SearchPutTableForIndex(d);
    const clsVexaCommandTable::Entry& e = t->PutEntry(qint16(index));
    const qint32 type = e.DataType;
    // A text travels as one value whatever its width.
    const bool multi = e.Width == M::WidthMulti && type != M::DataString;
    // Zero stands for a single value here, unlike the 1 used when the rows are shown. The same
    // number is later recorded with the sent value, so it must keep this meaning.
    const int words = multi ? int(e.NumOfWords) : 0;
    // A word without an editor row stops the whole send before anything goes out, because a record
    // with missing words must not reach the unit. Showing such a command merely logs the extra
    // words.
    auto row = [](int r) {
      if (r >= ControlRowCount) throw std::out_of_range(QStringLiteral("No Editor Row %1").arg(r).toStdString());
      return size_t(r);
    };
    Variant value;
    switch (type) {
      case M::DataReserved:
        // A reserved command has no editor, so a fixed zero is sent for it.
        value = Variant(qint32(0));
        break;
      case M::DataBoolean:
        if (multi) {
          // One Boolean for each word, as the unit's record holds them.
          std::vector<Variant> items;
          for (int r = 0; r < words; ++r)
            items.push_back(Variant(cboControl.at(row(r))->currentText() == QLatin1String("True")));
          value = Variant(items);
        } else {
          value = Variant(cboControl.at(0)->currentText() == QLatin1String("True"));
        }
        break;
      case M::DataString:
        value = Variant(txtControl.at(0)->text());
        break;
      case M::DataUnsigned:
      case M::DataSigned:
      case M::DataFloat: {
        const VexaNumberType nt = M::NumberTypeOf(type);
        std::vector<Variant> items;
        // The maximum gives a single value, whose word count is 0, its one pass; a command with 3
        // words gets three. Every box is converted before the put, so one bad entry means that
        // none of the words is sent.
        for (int r = 0; r < std::max(words, 1); ++r) {
          QLineEdit* box = txtControl.at(row(r));
          const M::Converted c = M::ConvertText(box->text(), nt);
          if (c.Status == M::ConvertStatus::NotNumeric) {
            // A typing mistake gets its own message and leaves the method here, without the
            // general failure box. An out-of-range number is thrown instead and reported by the
            // catch below.
            NonNumericBox(box);
            return;
          }
          if (c.Status == M::ConvertStatus::OutOfRange)
            throw std::range_error(QStringLiteral("Value Out Of Range: %1").arg(box->text()).toStdString());
          items.push_back(M::ToVariant(c.Value, nt));
        }
        // A single value travels bare, while a multi-word command travels as a list even if it has
        // just one word.
        value = multi ? Variant(items) : items.front();
        break;
      }
      default:
        // The list handler shows numeric boxes for a type it does not know, so the user can get
        // this far; the send is refused here and the type logged.
        Log().LogError(kPrefix + QStringLiteral("cmdSend_Click - Unknown Data Type: ") + QString::number(type));
        ReportSendFailure(QString());
        return;
    }
    // The colour of an earlier put would tell nothing of this one: the
    // boxes, and the Pyrance station's boxes of the command, stay uncoloured
    // until this put's own answer; an earlier put's answer colours none.
    tmrControlColorChange_Timer();
    if (IVexaPyranceWindow* p = m_site.PanelPyrance()) Step([&] { p->ClearPutFeedback(index); });
    setPanelPutIndex(-1);
    const int status = SendPutSingle(index, value);
    if (status != 2) {
      Log().LogError(kPrefix + QStringLiteral("cmdSend_Click - Bad Put Single"));
      ReportSendFailure(QString());
      return;
    }
    // Set only after the put was accepted, so that its answer can colour this panel. After a
    // failure the index stays at -1.
    setPanelPutIndex(index);
    // Only a value the host took is remembered as sent.
    RecordLastSent(d, value, type, qint16(words));
  } catch (const std::exception& ex) {
    // Catches whatever was thrown on the way: no command table, a word without a row, a value out
    // of range, or no host.
    ReportSendFailure(QString::fromUtf8(ex.what()));
  }
}

// ---------------------------------------------------------------- step buttons

void clsVexaPutPanel::StepControlValue(int r, int line, bool up) {
  const PutCommandInfo* info = PutCommands.InfoAt(line);
  // Without an information line there is neither a step nor a number type to work with, so the
  // click does nothing. That covers a button whose Tag gave -1.
  if (!info || r < 0 || r >= ControlRowCount) return;
  QLineEdit* box = txtControl.at(r);
  const M::Converted c = M::ConvertText(box->text(), info->Type);
  if (c.Status == M::ConvertStatus::NotNumeric) {
    const QString& d = info->Description;
    // The repeat has to end before the message opens, or the held button would raise the same
    // message again and again.
    StopButtonScroll();
    modDialogs::Service().MessageBox(m_site.PanelWindow(), IDialogService::Icon::Warning,
                                     QStringLiteral("Invalid ") + d + QStringLiteral(" - ") + modProgram::ProgramTitle,
                                     QStringLiteral("The ") + d +
                                         QStringLiteral(" is not numeric.  Please enter a new ") + d +
                                         QStringLiteral(" try again."));
    modMain::SelectAllInTextBox(m_site.PanelWindow(), box);
    return;
  }
  // Text that is numeric but out of range is left alone without a message; only pressing Send
  // reports it.
  if (c.Status != M::ConvertStatus::Ok) return;
  const std::optional<double> v = M::StepValue(c.Value, *info, up);
  // No value means that no step can be made from here; the box keeps its text and nothing is sent.
  if (!v) return;
  box->setText(M::FormatNumber(*v, info->Type));
  // Sends the whole command as if Send had been pressed: for a multi-word command the other rows'
  // boxes are read and sent along with the stepped one.
  cmdSend_Click();
}

void clsVexaPutPanel::StartButtonScroll(int button, QPushButton* b) {
  // Buttons other than the left are passed on as NoButton. The held button is remembered only when
  // the press is accepted, so a refused press does not change which row is stepped.
  if (m_repeat->Press(button == 1 ? Qt::LeftButton : Qt::NoButton, b)) m_scrollButton = b;
}

void clsVexaPutPanel::tmrButtonScroll_Timer() { m_repeat->Tick(); }

// Also called by the message boxes' code, as the mouse-up may never reach the button once a box
// has taken the focus.
void clsVexaPutPanel::StopButtonScroll() { m_repeat->Release(); }

// ---------------------------------------------------------------- files

void clsVexaPutPanel::LoadPutCommandInfo() {
  const QString path = SystemFolder + QStringLiteral("/VexaPutCommandInfo.csv");
  QString text, error;
  if (!modMain::ReadWholeFile(path, text, &error)) {
    // A missing or unreadable file is reported through PutCommands, and the information is not
    // loaded.
    PutCommands.PutCommandInfoReadFailed(error);
    return;
  }
  const std::shared_ptr<clsVexaCommandTable> t = m_site.PanelCommandTable();
  // Passes the put records along with the text, so the command table should be in place before
  // this is called; without one the list of records is empty.
  PutCommands.LoadPutCommandInfo(text, t ? M::PutRecords(*t) : QList<VexaPutRecord>{}, path);
}

void clsVexaPutPanel::LoadPutCommandLastSent() {
  // Cleared before the file is looked for, so that a missing or unreadable file does not leave
  // values of an earlier load behind.
  PutCommands.ClearLastSent();
  const QString path = modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv"));
  if (path.isEmpty()) return;
  QString text, error;
  if (!modMain::ReadWholeFile(path, text, &error, clsVexaPutCommands::MaxLastSentFileBytes)) {
    // A file refused for its size goes aside, or the next save would
    // replace it with this session's values alone.
    error += modMain::SetAsideOversizedFile(path, clsVexaPutCommands::MaxLastSentFileBytes);
    Log().LogError(kPrefix + QStringLiteral("LoadPutCommandLastSent - ") + error);
    return;
  }
  // The callback shows a loaded value in the Pyrance window's boxes as a default and sends nothing
  // to the unit. A description that gives an index below 0 changes no box there.
  PutCommands.LoadPutCommandLastSent(text, [this](const QString& d, const Variant& v) {
    const std::shared_ptr<clsVexaCommandTable> t = m_site.PanelCommandTable();
    if (IVexaPyranceWindow* p = m_site.PanelPyrance()) p->ControlTextDefault(t ? t->SearchPutTableForIndex(d) : -1, v);
  });
}

void clsVexaPutPanel::SavePutCommandLastSent() {
  const QString text = PutCommands.PutCommandLastSentText();
  // With nothing to save, the existing file is left as it is and not overwritten with an empty
  // one.
  if (text.isEmpty()) return;
  const QString path = modMain::DataFilePath(QStringLiteral("PutCommandLastSent.csv"));
  if (path.isEmpty()) return;
  if (!modMain::WriteWholeFile(path, text))
    Log().LogError(kPrefix + QStringLiteral("SavePutCommandLastSent - Write Failed: ") + path);
}
