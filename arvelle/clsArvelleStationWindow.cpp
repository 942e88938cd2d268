/*
 * Builds the station's main window in code and gives the rest of the program a small interface to
 * its lamps, values, fault text and status panels. The constructor creates the controls at fixed
 * positions, using tables for the repeated rows; PlaceCommands later adds the menu and toolbar.
 * The setters index their controls by the Lamp and Value enumerations, so the name and caption
 * tables have to keep the order of those enumerations. The window carries out no command itself:
 * closing is passed on as the CloseRequested signal.
 */
#include "arvelle/clsArvelleStationWindow.h"

#include "common/clsWindowFrame.h"
#include "common/modColor.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "framectl/Panelry.h"
#include "framectl/modFrames.h"

#include <QCloseEvent>
#include <algorithm>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

using namespace modArvelleStatus;

namespace {
// Room for the toolbar's row of 24-pixel buttons with the style's margins.
constexpr int ToolbarHeight = 40;

// The Qt parent owns and deletes the button, so the members that keep the pointer don't own it.
// The rectangle is relative to that parent.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& r) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(r);
  return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& r) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setGeometry(r);
  return l;
}

Panelry* MakeFrame(QWidget* parent, const QString& name, const QString& caption, const QRect& r) {
  auto* f = new Panelry(parent, name);
  modFrames::ApplyStandardLook(f);
  f->setCaption(caption);
  f->setGeometry(r);
  return f;
}

// The colour goes into the palette's Window role, which shows because CreateControls turns on
// autoFillBackground for the lamps.
void PaintLamp(QFrame* f, quint32 colour) {
  QPalette p = f->palette();
  p.setColor(QPalette::Window, modColor::ToQColor(colour));
  f->setPalette(p);
}
}  // namespace

clsArvelleStationWindow::clsArvelleStationWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmArvelleWorkStation"));
  // Without this, closing the last visible window could end the whole application.
  setAttribute(Qt::WA_QuitOnClose, false);
  modMain::SetWindowIcon(this, QStringLiteral("TS_ARVELLE"), true, true, false);
  // Matches the colour CreateControls paints, so the stored colours and the lamps agree before the
  // first SetLamp.
  m_lampColors.fill(LampOff);
  CreateControls();
  // The close box only hides the window until the program's exit unloads
  // it; Esc stays with the controls.
  m_frame = new clsWindowFrame(this);
  m_frame->setEscapeCloses(false);
  // The frame's close request and the Close button emit the same signal, so both take one path.
  m_frame->Close = [this] { emit CloseRequested(); };
  connect(m_frame, &clsWindowFrame::Activated, this, &clsArvelleStationWindow::Activated);
}

clsArvelleStationWindow::~clsArvelleStationWindow() = default;

// Creates the control frame on the left, the status frame on the right, then the Close button and
// the status bar. Object names are put together from the tables, so a changed table entry also
// changes the name a control can be found by.
void clsArvelleStationWindow::CreateControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("picClient"));
  setCentralWidget(client);
  modLook::ApplyDialogLook(client);
  // 46 pixels: the toolbar's 40 and a gap of 6. The frames and the Close button are placed
  // relative to it.
  const int top = ToolbarHeight + 6;

  fmeControl = MakeFrame(client, QStringLiteral("fmeControl"), QStringLiteral("Control"), QRect(6, top, 420, 470));
  // The three entry tables share the index e, and the two step tables share s. With e = 0 and s =
  // 0 the button is named "cmdControlSetpointFastDown" and shows "<<".
  static const char* const entryNames[3] = {"Setpoint", "PulseHighTime", "PulseLowTime"};
  static const char* const entryCaptions[3] = {"Setpoint (W):", "Pulse High Time (usec):", "Pulse Low Time (usec):"};
  static const char* const sendCaptions[3] = {"Send Setpoint", "Send High Time", "Send Low Time"};
  static const char* const stepNames[4] = {"FastDown", "SlowDown", "SlowUp", "FastUp"};
  static const char* const stepMarks[4] = {"<<", "<", ">", ">>"};
  for (int e = 0; e < 3; ++e) {
    const QString n = QString::fromLatin1(entryNames[e]);
    // Rows start at 24, 80 and 136. The last row's fields end at 136 + 20 + 24 = 180, above the
    // first pair frame at 196.
    const int y = 24 + e * 56;
    lblControlEntry[size_t(e)] = MakeLabel(fmeControl, QStringLiteral("lblControl") + n,
                                           QString::fromLatin1(entryCaptions[e]), QRect(10, y, 160, 18));
    auto* t = new QLineEdit(QStringLiteral("0"), fmeControl);
    t->setObjectName(QStringLiteral("txtControl") + n);
    t->setGeometry(10, y + 20, 80, 24);
    txtControlEntry[size_t(e)] = t;
    for (int s = 0; s < 4; ++s)
      cmdControlStep[size_t(e)][size_t(s)] =
          MakeButton(fmeControl, QStringLiteral("cmdControl") + n + QString::fromLatin1(stepNames[s]),
                     QString::fromLatin1(stepMarks[s]), QRect(96 + s * 34, y + 20, 32, 24));
    cmdControlSend[size_t(e)] = MakeButton(fmeControl, QStringLiteral("cmdControl") + n,
                                           QString::fromLatin1(sendCaptions[e]), QRect(236, y + 20, 120, 24));
  }
  // Builds a frame with two buttons side by side and stores the pointers through references to the
  // members. The callers step y by 66, which leaves 6 pixels between frames 60 high.
  const auto pair = [&](Panelry*& frame, const char* name, const char* caption, int y, QPushButton*& a,
                        const char* aName, const char* aCaption, QPushButton*& b, const char* bName,
                        const char* bCaption) {
    // Wide enough for "Interface Disable" and the like on a button.
    frame = MakeFrame(fmeControl, QString::fromLatin1(name), QString::fromLatin1(caption), QRect(10, y, 250, 60));
    a = MakeButton(frame, QString::fromLatin1(aName), QString::fromLatin1(aCaption), QRect(8, 24, 113, 26));
    // Starts at 129, 8 pixels after the first button's end at 121, and ends at 242, which leaves
    // the same margin of 8 in the frame's 250.
    b = MakeButton(frame, QString::fromLatin1(bName), QString::fromLatin1(bCaption), QRect(129, 24, 113, 26));
  };
  pair(fmeControlRS232InterfaceEnable, "fmeControlRS232InterfaceEnable", "RS-232 Interface", 196,
       cmdControlRS232InterfaceEnable, "cmdControlRS232InterfaceEnable", "Interface Enable",
       cmdControlRS232InterfaceDisable, "cmdControlRS232InterfaceDisable", "Interface Disable");
  pair(fmeControlRfOnOff, "fmeControlRfOnOff", "RF", 262, cmdControlRfOn, "cmdControlRfOn", "RF On", cmdControlRfOff,
       "cmdControlRfOff", "RF Off");
  pair(fmeControlPulsingEnable, "fmeControlPulsingEnable", "Pulsing", 328, cmdControlPulsingEnable,
       "cmdControlPulsingEnable", "Pulsing Enable", cmdControlPulsingDisable, "cmdControlPulsingDisable",
       "Pulsing Disable");
  pair(fmeControlCexEnable, "fmeControlCexEnable", "CEX", 394, cmdControlCexEnable, "cmdControlCexEnable",
       "CEX Enable", cmdControlCexDisable, "cmdControlCexDisable", "CEX Disable");
  fmeControlLevelingMode = MakeFrame(fmeControl, QStringLiteral("fmeControlLevelingMode"),
                                     QStringLiteral("Power Leveling Mode"), QRect(270, 196, 140, 161));
  cmdControlLevelingModeForward = MakeButton(fmeControlLevelingMode, QStringLiteral("cmdControlLevelingModeForward"),
                                             QStringLiteral("Forward Leveling"), QRect(8, 24, 124, 26));
  cmdControlLevelingModeLoad = MakeButton(fmeControlLevelingMode, QStringLiteral("cmdControlLevelingModeLoad"),
                                          QStringLiteral("Load Leveling"), QRect(8, 56, 124, 26));
  cmdControlLevelingModeExternal = MakeButton(fmeControlLevelingMode, QStringLiteral("cmdControlLevelingModeExternal"),
                                              QStringLiteral("External Leveling"), QRect(8, 88, 124, 26));
  cmdControlLevelingModeOpenLoop = MakeButton(fmeControlLevelingMode, QStringLiteral("cmdControlLevelingModeOpenLoop"),
                                              QStringLiteral("Open Loop"), QRect(8, 120, 124, 26));
  // Open Loop is one of the advanced options.
  cmdControlLevelingModeOpenLoop->hide();
  cmdControlSaveConfig = MakeButton(fmeControl, QStringLiteral("cmdControlSaveConfig"),
                                    QStringLiteral("Save Configuration"), QRect(270, 410, 140, 26));

  fmeStatus = MakeFrame(client, QStringLiteral("fmeStatus"), QStringLiteral("Status"), QRect(432, top, 360, 470));
  // Both lamp tables are indexed by the Lamp value, not by the place on the screen; that order
  // comes from lampOrder below. Fault therefore stands before Out Of Regulation here but is shown
  // last.
  static const char* const lampNames[LampCount] = {"RfOn",       "CexEnabled",      "PulsingEnabled", "InterlockNotOk",
                                                   "Fault",      "OutOfRegulation", "PowerLimiting"};
  static const char* const lampCaptions[LampCount] = {"RF On", "CEX Enabled", "Pulsing Enabled", "Interlock Not OK",
                                                      "Fault", "Out Of Regulation", "Power Limiting"};
  // Lamps in caption order: RF On, CEX, Pulsing, Interlock, Out
  // Of Regulation, Power Limiting, Fault.
  static const Lamp lampOrder[LampCount] = {Lamp::RfOn,           Lamp::CexEnabled,      Lamp::PulsingEnabled,
                                            Lamp::InterlockNotOk, Lamp::OutOfRegulation, Lamp::PowerLimiting,
                                            Lamp::Fault};
  // Two columns, filled row by row: k = 4, Out Of Regulation, lands at x 12, y 72, and k = 6,
  // Fault, stands alone in the fourth row at y 96.
  for (int k = 0; k < LampCount; ++k) {
    // Turns the screen position into the Lamp value, so that SetLamp finds the right frame
    // whatever the display order.
    const int l = int(lampOrder[k]);
    const int x = 12 + (k % 2) * 170;
    const int y = 24 + (k / 2) * 24;
    auto* shp = new QFrame(fmeStatus);
    shp->setObjectName(QStringLiteral("shpStatus") + QString::fromLatin1(lampNames[l]));
    shp->setFrameShape(QFrame::Box);
    shp->setAutoFillBackground(true);
    shp->setGeometry(x, y + 2, 14, 14);
    PaintLamp(shp, LampOff);
    shpStatus[size_t(l)] = shp;
    lblStatusCaptions << MakeLabel(fmeStatus, QStringLiteral("lblStatus") + QString::fromLatin1(lampNames[l]),
                                   QString::fromLatin1(lampCaptions[l]), QRect(x + 20, y, 140, 18));
  }
  // Indexed by the Value enumeration, like the captions below, so both tables must change together
  // with it.
  static const char* const valueNames[ValueCount] = {"Setpoint",      "Forward",          "Reflected",
                                                     "Delivered",     "LevelingMode",     "PulseHighTime",
                                                     "PulseLowTime",  "ControllerOutput", "Interface"};
  static const char* const valueCaptions[ValueCount] = {
      "Setpoint (W):",          "Forward Power (W):",     "Reflected Power (W):",
      "Delivered Power (W):",   "Power Leveling Mode:",   "Pulse High Time (usec):",
      "Pulse Low Time (usec):", "Controller Output:",     "Interface In Control:"};
  for (int v = 0; v < ValueCount; ++v) {
    // The nine rows run from 126 to 126 + 8 * 22 = 302 and end at 320, just above the "Faults:"
    // label at 328.
    const int y = 126 + v * 22;
    const QString n = QString::fromLatin1(valueNames[v]);
    lblStatusCaptions << MakeLabel(fmeStatus, QStringLiteral("lblStatus") + n + QStringLiteral("Caption"),
                                   QString::fromLatin1(valueCaptions[v]), QRect(12, y, 170, 18));
    // Kept in a member of its own as well, so this caption can be reached without searching the
    // list.
    if (Value(v) == Value::ControllerOutput) lblStatusControllerOutput = lblStatusCaptions.last();
    lblStatusValue[size_t(v)] = MakeLabel(fmeStatus, QStringLiteral("lblStatus") + n + QStringLiteral("Value"),
                                          QString(), QRect(186, y, 160, 18));
  }
  // Added to the caption list so that EnableControls greys it with the others.
  lblStatusCaptions << MakeLabel(fmeStatus, QStringLiteral("lblStatusFaults"), QStringLiteral("Faults:"),
                                 QRect(12, 328, 170, 18));
  txtStatusFaults = new QPlainTextEdit(fmeStatus);
  txtStatusFaults->setObjectName(QStringLiteral("txtStatusFaults"));
  txtStatusFaults->setReadOnly(true);
  txtStatusFaults->setGeometry(12, 348, 334, 110);

  // The right edge, 692 + 100 = 792, lines up with that of the status frame, 432 + 360. The button
  // sits 8 pixels below the frames, which end at top + 470.
  cmdClose = MakeButton(client, QStringLiteral("cmdClose"), QStringLiteral("Close"), QRect(692, top + 478, 100, 26));
  connect(cmdClose, &QPushButton::clicked, this, &clsArvelleStationWindow::CloseRequested);

  static const char* const panels[3] = {"Port Status", "Logging Stopped", "Recipe Stopped"};
  for (int i = 0; i < 3; ++i) {
    m_panels[size_t(i)] = new QLabel(QString::fromLatin1(panels[i]), this);
    m_panels[size_t(i)]->setObjectName(QStringLiteral("sbrStatusPanel%1").arg(i + 1));
    // The stretch of 2 gives the first panel twice the share of the spare width that each of the
    // others gets.
    statusBar()->addWidget(m_panels[size_t(i)], i == 0 ? 2 : 1);
  }
  statusBar()->setObjectName(QStringLiteral("sbrStatus"));
  // The client holds the frames and the Close button below them whatever
  // the menu and status bars take of the window.
  client->setMinimumSize(800, top + 478 + 26 + 8);
  // The starting height is 46 + 540 = 586, against a minimum of 558 for the client alone.
  resize(800, top + 540);
}

// Puts the menu and toolbar in place as far as they exist; either may be null. The toolbar becomes
// a child of the client, in the strip CreateControls keeps free, instead of being docked in the
// main window.
void clsArvelleStationWindow::PlaceCommands() {
  if (m_commands.MenuBar()) setMenuBar(m_commands.MenuBar());
  if (QToolBar* t = m_commands.ToolBar()) {
    t->setParent(centralWidget());
    // The client may not have been laid out yet and so be narrower than its minimum of 800; taking
    // the larger of the two keeps the toolbar from being cut short.
    t->setGeometry(0, 0, std::max(centralWidget()->width(), centralWidget()->minimumWidth()), ToolbarHeight);
    // Needed because Qt hides a widget when its parent is changed.
    t->show();
  }
}

// Stores the colour number next to painting it, so the number can be read back without converting
// a palette colour.
void clsArvelleStationWindow::SetLamp(Lamp l, quint32 lngColor) {
  m_lampColors[size_t(l)] = lngColor;
  PaintLamp(shpStatus[size_t(l)], lngColor);
}

void clsArvelleStationWindow::SetValue(Value v, const QString& strText) { lblStatusValue[size_t(v)]->setText(strText); }
QString clsArvelleStationWindow::ValueText(Value v) const { return lblStatusValue[size_t(v)]->text(); }
void clsArvelleStationWindow::SetFaults(const QString& strText) { txtStatusFaults->setPlainText(strText); }
// Setting "a\nb" gives back "a\r\nb", so text set with bare line feeds does not come back
// unchanged.
QString clsArvelleStationWindow::FaultsText() const {
  // The box keeps the text's line ends as CR LF.
  return txtStatusFaults->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

// Panels count from 1 and the array from 0: panel 1 is m_panels[0]. Numbers outside 1 to 3 change
// nothing.
void clsArvelleStationWindow::SetStatusPanel(int intPanel, const QString& strText) {
  if (intPanel >= 1 && intPanel <= 3) m_panels[size_t(intPanel - 1)]->setText(strText);
}
QString clsArvelleStationWindow::StatusPanel(int intPanel) const {
  // A number outside 1 to 3 gives an empty string instead of reading past the array.
  return intPanel >= 1 && intPanel <= 3 ? m_panels[size_t(intPanel - 1)]->text() : QString();
}

// Switches the control and status frames together with the controls in them. A child disabled on
// its own stays disabled in Qt when its parent is enabled, so the children are set one by one as
// well. The Close button and the status bar are left out and stay usable while the rest is grey.
void clsArvelleStationWindow::EnableControls(bool on) {
  for (int e = 0; e < 3; ++e) {
    lblControlEntry[size_t(e)]->setEnabled(on);
    txtControlEntry[size_t(e)]->setEnabled(on);
    for (QPushButton* b : cmdControlStep[size_t(e)]) b->setEnabled(on);
    cmdControlSend[size_t(e)]->setEnabled(on);
  }
  for (Panelry* f : {fmeControlRS232InterfaceEnable, fmeControlRfOnOff, fmeControlPulsingEnable, fmeControlCexEnable,
                     fmeControlLevelingMode})
    f->setEnabled(on);
  // Open Loop is included although it may be hidden, so it has the right state when it is shown.
  // Enabling overrides a state set earlier on a single button.
  for (QPushButton* b : {cmdControlRS232InterfaceEnable, cmdControlRS232InterfaceDisable, cmdControlRfOn,
                         cmdControlRfOff, cmdControlPulsingEnable, cmdControlPulsingDisable, cmdControlCexEnable,
                         cmdControlCexDisable, cmdControlLevelingModeForward, cmdControlLevelingModeLoad,
                         cmdControlLevelingModeExternal, cmdControlLevelingModeOpenLoop, cmdControlSaveConfig})
    b->setEnabled(on);
  fmeControl->setEnabled(on);
  // Covers the lamp captions, the value captions and the "Faults:" label. The value labels and the
  // fault box follow the status frame's own state.
  for (QLabel* l : lblStatusCaptions) l->setEnabled(on);
  fmeStatus->setEnabled(on);
}
