/*
 * Builds the options window and moves values between its controls and the clsTerminalOptions
 * model, which does the checking and saving. OK and Apply copy the controls into the model and let
 * it validate them; a failure redraws, opens the right tab, shows a message and focuses the
 * control. When the model signals Applied, the controls are redrawn and Apply is disabled. Cancel
 * restores the model and redraws. Build must finish before anything is read or drawn, since the
 * control pointers are null until then, and m_tab must name the page that is showing.
 */
#include "terminaltools/options/clsTerminalOptionsWindow.h"

#include "common/frmColorChooser.h"
#include "common/modColor.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "framectl/modFrames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
using O = clsTerminalOptions;

// Hands back the pointer it was given, so a control can be created, named and stored in one
// expression.
template <class T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A standard frame whose children are laid out below its caption.
Panelry* Frame(QWidget* parent, const char* name, const QString& caption, QLayout* inner) {
  Panelry* f = modFrames::AddFrame(parent, QString::fromLatin1(name), caption, 0, 0, 0, 0);
  // The top margin of 24 is the room the caption needs; with the 8 used at the bottom, the first
  // row would move up into it.
  inner->setContentsMargins(10, 24, 10, 8);
  f->setLayout(inner);
  return f;
}

QLabel* Note(const QString& text) {
  auto* l = new QLabel(text);
  l->setWordWrap(true);
  return l;
}

// A label normally leaves its background unpainted, so the palette colour shows only because
// autoFillBackground is switched on as well.
void SetSwatch(QLabel* l, uint32_t color) {
  QPalette p = l->palette();
  p.setColor(QPalette::Window, modColor::ToQColor(color));
  l->setPalette(p);
  l->setAutoFillBackground(true);
}
}  // namespace

// The colour choosers are made before Build because BuildColors connects its two buttons to them.
// The model's Applied signal is connected after Build, as its handler draws into controls that
// Build creates.
clsTerminalOptionsWindow::clsTerminalOptionsWindow(clsTerminalOptions* model, QWidget* parent)
    : clsSmallDialog(parent), m_model(model) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Options")));
  frmFontColor = Named(new frmColorChooser(this), "frmFontColor");
  frmBackgroundColor = Named(new frmColorChooser(this), "frmBackgroundColor");
  // SetSwatch is called only from these two handlers. DrawControls hands a colour to the chooser
  // and does not touch the swatch itself, so the swatch follows the chooser's Apply signal.
  connect(frmFontColor, &frmColorChooser::Apply, this, [this] {
    SetSwatch(lblFontColor, frmFontColor->Color());
    Changed();
  });
  connect(frmBackgroundColor, &frmColorChooser::Apply, this, [this] {
    SetSwatch(lblBackgroundColor, frmBackgroundColor->Color());
    Changed();
  });
  Build();
  connect(m_model, &clsTerminalOptions::Applied, this, &clsTerminalOptionsWindow::Applied);
}

clsTerminalOptionsWindow::~clsTerminalOptionsWindow() = default;

// The pages and the button row are put into the layout first, which makes their controls
// descendants of this window. The findChildren loops further down depend on that: a control
// created after them would neither enable Apply nor get the event filter.
void clsTerminalOptionsWindow::Build() {
  auto* top = new QVBoxLayout(this);
  tabOptions = Named(new QTabBar(this), "tabOptions");
  tabOptions->addTab(QStringLiteral("Data Display"));
  tabOptions->addTab(QStringLiteral("Data Transmission"));
  tabOptions->addTab(QStringLiteral("Colors, Sizes, and Startup Windows"));
  top->addWidget(tabOptions);
  picTab = {BuildDataDisplay(), BuildDataTransmission(), BuildColors()};
  for (int i = 0; i < 3; ++i) {
    picTab[size_t(i)]->setObjectName(QStringLiteral("picTab%1").arg(i));
    // Page 0 starts visible to agree with the initial m_tab of 0.
    picTab[size_t(i)]->setVisible(i == 0);
    top->addWidget(picTab[size_t(i)], 1);
  }
  // Connected once picTab is filled, because the handler uses the page pointers. It hides the page
  // m_tab names before moving m_tab on, so going from tab 0 to tab 2 hides page 0, stores 2 and
  // shows page 2. QTabBar reports -1 when it has no current tab, which the range test drops.
  connect(tabOptions, &QTabBar::currentChanged, this, [this](int i) {
    if (i < 0 || i > 2) return;
    picTab[size_t(m_tab)]->hide();
    m_tab = i;
    picTab[size_t(i)]->show();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cmdOK = Named(new QPushButton(QStringLiteral("OK")), "cmdOK");
  cmdCancel = Named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
  cmdApply = Named(new QPushButton(QStringLiteral("Apply")), "cmdApply");
  // The default button is the one Enter presses in a dialog.
  cmdOK->setDefault(true);
  cmdApply->setEnabled(false);
  for (QPushButton* b : {cmdOK, cmdCancel, cmdApply}) buttons->addWidget(b);
  top->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &clsTerminalOptionsWindow::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &clsTerminalOptionsWindow::cmdCancel_Click);
  connect(cmdApply, &QPushButton::clicked, this, &clsTerminalOptionsWindow::cmdApply_Click);

  // Every edit enables Apply.
  for (QCheckBox* c : findChildren<QCheckBox*>()) connect(c, &QCheckBox::toggled, this, &clsTerminalOptionsWindow::Changed);
  // Choosing a radio button toggles two of them, the old one off and the new one on. Reacting only
  // to the one going on gives one call of Changed for each choice.
  for (QRadioButton* r : findChildren<QRadioButton*>())
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Changed();
    });
  // textChanged also fires when the program sets the text, so DrawControls reaches Changed through
  // these boxes too. The filter is installed again by the last loop of Build; Qt then moves it
  // instead of calling it twice.
  for (QLineEdit* t : {txtTransmitDelayMsec, txtTransmitDelayBytes, txtVexaProtocolTimeout}) {
    connect(t, &QLineEdit::textChanged, this, &clsTerminalOptionsWindow::Changed);
    t->installEventFilter(this);
  }
  // editTextChanged covers typing as well as picking a list item, as both change the text in the
  // box.
  connect(cboAsciiPrintLineFeed, &QComboBox::editTextChanged, this, &clsTerminalOptionsWindow::Changed);
  cboAsciiPrintLineFeed->lineEdit()->installEventFilter(this);
  connect(cmbFontSize, &QComboBox::currentIndexChanged, this, &clsTerminalOptionsWindow::Changed);
  // Turning the box on disables both mode groups. The chosen radio buttons stay checked while
  // disabled, so ReadControls still gets their modes and turning the box off brings the same
  // choice back.
  connect(chkDisableCharPrintModes, &QCheckBox::toggled, this, [this](bool on) {
    fraTerminalCharPrintMode->setEnabled(!on);
    fraHistoryCharPrintMode->setEnabled(!on);
    for (int i = 0; i < 3; ++i) {
      optTerminalCharPrintMode[size_t(i)]->setEnabled(!on);
      optHistoryCharPrintMode[size_t(i)]->setEnabled(!on);
    }
  });
  connect(chkAsciiPrintLineFeed, &QCheckBox::toggled, cboAsciiPrintLineFeed, &QWidget::setEnabled);
  connect(chkPrintTimerTick, &QCheckBox::toggled, cmdResetTimerTick, &QWidget::setEnabled);
  // One signal is connected to another: the window does not reset anything itself but passes the
  // click on to whoever listens to ResetTimerTick.
  connect(cmdResetTimerTick, &QPushButton::clicked, this, &clsTerminalOptionsWindow::ResetTimerTick);
  // The window sees Ctrl+A before its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Makes the first page. The widgets are created without a parent and get one when their layout is
// set on a frame or page, which then owns and deletes them.
QWidget* clsTerminalOptionsWindow::BuildDataDisplay() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  v->addWidget(new QLabel(QStringLiteral("Please choose the data display options.")));
  auto* modes = new QVBoxLayout;
  // Makes one set of three print mode buttons and stores them in opts, which is taken by reference
  // so that the member array is filled. The index is the mode number ReadControls stores: for
  // "Terminal", button 1 is the hexadecimal one, is named optTerminalCharPrintMode1 and gives
  // terminalMode 1.
  auto group = [&](const char* name, const QString& caption, const QString& what,
                   std::array<QRadioButton*, 3>& opts, const char* optName) {
    auto* l = new QVBoxLayout;
    const QString texts[3] = {QStringLiteral("Print %1 Characters Normally").arg(what),
                              QStringLiteral("Print %1 Characters as Hexadecimal ASCII Character Codes").arg(what),
                              QStringLiteral("Print %1 Characters as Decimal ASCII Character Codes").arg(what)};
    for (int i = 0; i < 3; ++i) {
      opts[size_t(i)] = new QRadioButton(texts[i]);
      opts[size_t(i)]->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(optName)).arg(i));
      l->addWidget(opts[size_t(i)]);
    }
    // Each set has its own button group, so choosing a terminal mode leaves the history mode
    // alone.
    auto* g = new QButtonGroup(this);
    for (QRadioButton* r : opts) g->addButton(r);
    return Frame(page, name, caption, l);
  };
  fraTerminalCharPrintMode = group("fraTerminalCharPrintMode", QStringLiteral("Terminal Character Print Mode"),
                                   QStringLiteral("Terminal"), optTerminalCharPrintMode, "optTerminalCharPrintMode");
  fraHistoryCharPrintMode = group("fraHistoryCharPrintMode", QStringLiteral("History Character Print Mode"),
                                  QStringLiteral("History"), optHistoryCharPrintMode, "optHistoryCharPrintMode");
  modes->addWidget(fraTerminalCharPrintMode);
  modes->addWidget(fraHistoryCharPrintMode);
  chkDisableCharPrintModes = Named(
      new QCheckBox(QStringLiteral("Disable ASCII Character Code Processing for Increased Terminal Speed")),
      "chkDisableCharPrintModes");
  chkCarriageReturnPrintLineFeed =
      Named(new QCheckBox(QStringLiteral("Print a Line Feed after a Carriage Return (Normal Print Mode Only)")),
            "chkCarriageReturnPrintLineFeed");
  chkAsciiPrintLineFeed = Named(new QCheckBox(QStringLiteral("Print a Line Feed after an ASCII Character Code: 0x")),
                                "chkAsciiPrintLineFeed");
  cboAsciiPrintLineFeed = Named(new QComboBox, "cboAsciiPrintLineFeed");
  cboAsciiPrintLineFeed->setEditable(true);
  // Without NoInsert, pressing Enter would add typed text to the list, and ReadControls would then
  // find it there and count it as a list item.
  cboAsciiPrintLineFeed->setInsertPolicy(QComboBox::NoInsert);
  for (const O::LineFeedItem& it : O::LineFeedItems) cboAsciiPrintLineFeed->addItem(QString::fromLatin1(it.text), int(it.byte));
  auto* lf = new QHBoxLayout;
  lf->addWidget(chkAsciiPrintLineFeed);
  lf->addWidget(cboAsciiPrintLineFeed, 1);
  modes->addWidget(chkDisableCharPrintModes);
  modes->addWidget(chkCarriageReturnPrintLineFeed);
  modes->addLayout(lf);
  v->addWidget(Frame(page, "fraCharPrintModes", QStringLiteral("Character Print Modes"), modes));

  auto* header = new QGridLayout;
  chkPrintDateStamp = Named(new QCheckBox(QStringLiteral("Print Date Stamp")), "chkPrintDateStamp");
  chkPrintTimeStamp = Named(new QCheckBox(QStringLiteral("Print Time Stamp")), "chkPrintTimeStamp");
  chkPrintTimerTick = Named(new QCheckBox(QStringLiteral("Print Timer Tick")), "chkPrintTimerTick");
  cmdResetTimerTick = Named(new QPushButton(QStringLiteral("Reset Timer Tick to 0")), "cmdResetTimerTick");
  // Matches the unchecked Print Timer Tick box; the toggled connection in Build takes over from
  // here.
  cmdResetTimerTick->setEnabled(false);
  header->addWidget(chkPrintDateStamp, 0, 0);
  header->addWidget(chkPrintTimeStamp, 1, 0);
  header->addWidget(chkPrintTimerTick, 2, 0);
  header->addWidget(cmdResetTimerTick, 2, 1);
  v->addWidget(Frame(page, "fraLineHeader", QStringLiteral("Line Header"), header));
  v->addStretch(1);
  return page;
}

// Makes the second page. The three number boxes have no validator and accept any text:
// ReadControls passes it on as it stands, and bad input comes back from the model as a failure
// naming the box to focus.
QWidget* clsTerminalOptionsWindow::BuildDataTransmission() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  v->addWidget(new QLabel(QStringLiteral("Please choose the data transmission options.")));
  auto* delay = new QVBoxLayout;
  auto* row = new QHBoxLayout;
  txtTransmitDelayMsec = Named(new QLineEdit, "txtTransmitDelayMsec");
  txtTransmitDelayBytes = Named(new QLineEdit, "txtTransmitDelayBytes");
  row->addWidget(new QLabel(QStringLiteral("Delay")));
  row->addWidget(txtTransmitDelayMsec);
  row->addWidget(new QLabel(QStringLiteral("milliseconds every")));
  row->addWidget(txtTransmitDelayBytes);
  row->addWidget(new QLabel(QStringLiteral("bytes transmitted.")));
  delay->addLayout(row);
  delay->addWidget(Note(QStringLiteral("Note: Set the transmit delay to 0 milliseconds to disable the delay.")));
  auto* send = new QVBoxLayout;
  // The delay frame sits inside the frame for sending text files, so it goes into the send layout
  // and not directly onto the page.
  send->addWidget(Frame(page, "fraTransmitDelay", QStringLiteral("Transmit Delay Options"), delay));
  chkSendLineFeeds = Named(new QCheckBox(QStringLiteral("Send Line Feeds (0x0A)")), "chkSendLineFeeds");
  send->addWidget(chkSendLineFeeds);
  send->addWidget(Note(QStringLiteral("Note: If send line feeds is unchecked all 0x0A bytes will be stripped from the "
                                      "text before being sent.  If it is checked the text will be sent without "
                                      "modification.")));
  v->addWidget(Frame(page, "fraSendTextFile", QStringLiteral("Send Text File and Paste Options"), send));

  auto* vexa = new QVBoxLayout;
  auto* t = new QHBoxLayout;
  txtVexaProtocolTimeout = Named(new QLineEdit, "txtVexaProtocolTimeout");
  t->addWidget(new QLabel(QStringLiteral("VEXA Protocol Timeout (sec):")));
  t->addWidget(txtVexaProtocolTimeout);
  t->addWidget(new QLabel(QStringLiteral("Range: 1.0 to 10.0 seconds")));
  vexa->addLayout(t);
  chkProgramPyranceWorkStationOnVisible =
      Named(new QCheckBox(QStringLiteral("RF Work Station Only Adds to the Get List When Visible")),
            "chkProgramPyranceWorkStationOnVisible");
  chkProgramPulseEdgePlotOnVisible =
      Named(new QCheckBox(QStringLiteral("Pulse Edge Plot Only Adds to the Get List When Visible")),
            "chkProgramPulseEdgePlotOnVisible");
  chkProgramSmithChartOnVisible = Named(
      new QCheckBox(QStringLiteral("Smith Chart Only Adds to the Get List When Visible")), "chkProgramSmithChartOnVisible");
  for (QCheckBox* c : {chkProgramPyranceWorkStationOnVisible, chkProgramPulseEdgePlotOnVisible,
                       chkProgramSmithChartOnVisible})
    vexa->addWidget(c);
  vexa->addWidget(Note(QStringLiteral("Note: Check these boxes if you don't use the specific window, it will help "
                                      "increase your data rates.  If you do use these windows leave it unchecked.")));
  v->addWidget(Frame(page, "fraVexaProtocol", QStringLiteral("VEXA Protocol Options"), vexa));
  v->addStretch(1);
  return page;
}

// Makes the third page. The two chooser buttons are kept in local variables because nothing
// outside this method needs them; the swatches, the size list and the startup boxes are members
// since other methods use them.
QWidget* clsTerminalOptionsWindow::BuildColors() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  v->addWidget(new QLabel(
      QStringLiteral("Please choose the terminals colors and sizes, and choose the windows displayed on startup.")));
  auto* g = new QGridLayout;
  lblFontColor = Named(new QLabel, "lblFontColor");
  lblBackgroundColor = Named(new QLabel, "lblBackgroundColor");
  for (QLabel* l : {lblFontColor, lblBackgroundColor}) {
    l->setMinimumSize(40, 20);
    l->setFrameShape(QFrame::Box);
  }
  auto* font = Named(new QPushButton(QStringLiteral("Choose Font Color...")), "cmdChooseFontColor");
  auto* back = Named(new QPushButton(QStringLiteral("Choose Background Color...")), "cmdChooseBackgroundColor");
  // exec blocks until the chooser closes, and its result is not looked at: a new colour arrives
  // through the Apply signal connected in the constructor.
  connect(font, &QPushButton::clicked, frmFontColor, [this] { frmFontColor->exec(); });
  connect(back, &QPushButton::clicked, frmBackgroundColor, [this] { frmBackgroundColor->exec(); });
  cmbFontSize = Named(new QComboBox, "cmbFontSize");
  // The list is not editable, so the font size is limited to the entries of FontSizes.
  for (int s : O::FontSizes) cmbFontSize->addItem(QString::number(s));
  g->addWidget(new QLabel(QStringLiteral("Font Color:")), 0, 0);
  g->addWidget(lblFontColor, 0, 1);
  g->addWidget(font, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Background Color:")), 1, 0);
  g->addWidget(lblBackgroundColor, 1, 1);
  g->addWidget(back, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Font Size:")), 2, 0);
  g->addWidget(cmbFontSize, 2, 1);
  v->addWidget(Frame(page, "fraTerminalColors", QStringLiteral("Terminal Colors and Font Size Options"), g));
  auto* s = new QVBoxLayout;
  // The order must follow StartupKeys and the startup array of the model, because one index i
  // picks the label, the object name and the stored flag. Swapping two names here would make a box
  // switch a different window than its label says. An entry left out would be a null pointer and
  // give a label without a window name.
  const char* names[O::StartupCount] = {"Terminal",    "RF Work Station", "VEXA Work Station",
                                        "Strip Chart", "Scatter Plot",    "Pulse Edge Plot",
                                        "Smith Chart", "Scope",           "Data Logging"};
  for (int i = 0; i < O::StartupCount; ++i) {
    chkStartup[size_t(i)] =
        new QCheckBox(QStringLiteral("Display the %1 on Startup").arg(QString::fromLatin1(names[i])));
    // chkStartupWindowTerminal and so on, after the keys.
    chkStartup[size_t(i)]->setObjectName(QStringLiteral("chk") + QString::fromLatin1(O::StartupKeys[size_t(i)]));
    s->addWidget(chkStartup[size_t(i)]);
  }
  v->addWidget(Frame(page, "fraStartupWindows", QStringLiteral("Startup Window Options"), s));
  v->addStretch(1);
  return page;
}

// The choosers load before the model because loading the model applies the options: Applied then
// runs DrawControls, which gives the choosers the model's colours. In the opposite order the
// choosers' own loading would come after those colours were set.
void clsTerminalOptionsWindow::Load() {
  frmFontColor->Load();
  frmFontColor->setWindowTitle(QStringLiteral("Font Color - ") + modProgram::ProgramTitle + QStringLiteral(" - ") +
                               modProgram::CompanyName);
  frmBackgroundColor->Load();
  frmBackgroundColor->setWindowTitle(QStringLiteral("Background Color - ") + modProgram::ProgramTitle +
                                     QStringLiteral(" - ") + modProgram::CompanyName);
  m_model->Load();
  SelectTab(0);
}

// Runs for changes made by the program as well as by the user, and only enables the button; no
// value reaches the model here. The chooser connections exist before Build has created cmdApply,
// when the pointer is still null.
void clsTerminalOptionsWindow::Changed() {
  if (cmdApply) cmdApply->setEnabled(true);
}

// Copies every control into the model's ControlValues. The reference writes straight into the
// model, but the options themselves are checked and saved only by the ValidateAndSave call that
// follows. Text boxes are copied as text, unconverted, so that the model can judge and normalise
// them.
void clsTerminalOptionsWindow::ReadControls() {
  O::Controls& c = m_model->ControlValues();
  c.disablePrintModes = chkDisableCharPrintModes->isChecked();
  // At most one button of a set is checked. If none is, the mode keeps the value it already had in
  // the model.
  for (int i = 0; i < 3; ++i) {
    if (optTerminalCharPrintMode[size_t(i)]->isChecked()) c.terminalMode = i;
    if (optHistoryCharPrintMode[size_t(i)]->isChecked()) c.historyMode = i;
  }
  c.carriageReturnLineFeed = chkCarriageReturnPrintLineFeed->isChecked();
  c.printLineFeed = chkAsciiPrintLineFeed->isChecked();
  // The text travels along with the item index because typed text that equals no item gives the
  // index -1.
  c.lineFeedText = cboAsciiPrintLineFeed->currentText();
  // A list item counts as picked while the box shows its text.
  c.lineFeedItem = cboAsciiPrintLineFeed->findText(c.lineFeedText, Qt::MatchExactly);
  c.dateStamp = chkPrintDateStamp->isChecked();
  c.timeStamp = chkPrintTimeStamp->isChecked();
  c.timerTick = chkPrintTimerTick->isChecked();
  c.delayText = txtTransmitDelayMsec->text();
  c.bytesText = txtTransmitDelayBytes->text();
  c.sendLineFeeds = chkSendLineFeeds->isChecked();
  c.timeoutText = txtVexaProtocolTimeout->text();
  c.programPyrance = chkProgramPyranceWorkStationOnVisible->isChecked();
  c.programPulseEdge = chkProgramPulseEdgePlotOnVisible->isChecked();
  c.programSmith = chkProgramSmithChartOnVisible->isChecked();
  c.fontSizeText = cmbFontSize->currentText();
  c.fontColor = frmFontColor->Color();
  c.backColor = frmBackgroundColor->Color();
  for (int i = 0; i < O::StartupCount; ++i) c.startup[size_t(i)] = chkStartup[size_t(i)]->isChecked();
}

// The reverse of ReadControls. The setters fire the same signals as user edits, but Changed only
// enables Apply and writes nothing back, so the values behind c stay as they are while the
// controls are being filled one by one. A caller that wants Apply disabled has to do that
// afterwards.
void clsTerminalOptionsWindow::DrawControls() {
  const O::Controls& c = m_model->ControlValues();
  chkDisableCharPrintModes->setChecked(c.disablePrintModes);
  chkCarriageReturnPrintLineFeed->setChecked(c.carriageReturnLineFeed);
  chkAsciiPrintLineFeed->setChecked(c.printLineFeed);
  // Setting the text moves the caret and drops the selection, so a box that already shows the
  // right text is left alone.
  if (cboAsciiPrintLineFeed->currentText() != c.lineFeedText) cboAsciiPrintLineFeed->setEditText(c.lineFeedText);
  txtTransmitDelayMsec->setText(c.delayText);
  txtTransmitDelayBytes->setText(c.bytesText);
  chkSendLineFeeds->setChecked(c.sendLineFeeds);
  txtVexaProtocolTimeout->setText(c.timeoutText);
  chkProgramPyranceWorkStationOnVisible->setChecked(c.programPyrance);
  chkProgramPulseEdgePlotOnVisible->setChecked(c.programPulseEdge);
  chkProgramSmithChartOnVisible->setChecked(c.programSmith);
  chkPrintDateStamp->setChecked(c.dateStamp);
  chkPrintTimeStamp->setChecked(c.timeStamp);
  chkPrintTimerTick->setChecked(c.timerTick);
  // The range test protects the array index. A mode outside 0 to 2 leaves the checked button as it
  // is.
  if (c.terminalMode >= 0 && c.terminalMode <= 2) optTerminalCharPrintMode[size_t(c.terminalMode)]->setChecked(true);
  if (c.historyMode >= 0 && c.historyMode <= 2) optHistoryCharPrintMode[size_t(c.historyMode)]->setChecked(true);
  // findText gives -1 for a size that is not in the list. Passing that on would clear the box, so
  // the present choice is kept instead.
  const int size = cmbFontSize->findText(c.fontSizeText);
  if (size >= 0) cmbFontSize->setCurrentIndex(size);
  frmFontColor->setColor(c.fontColor);
  frmBackgroundColor->setColor(c.backColor);
  for (int i = 0; i < O::StartupCount; ++i) chkStartup[size_t(i)]->setChecked(c.startup[size_t(i)]);
  // The enable rules hold from load on, whether or not a box changed.
  cboAsciiPrintLineFeed->setEnabled(c.printLineFeed);
  cmdResetTimerTick->setEnabled(c.timerTick);
  fraTerminalCharPrintMode->setEnabled(!c.disablePrintModes);
  fraHistoryCharPrintMode->setEnabled(!c.disablePrintModes);
  for (int i = 0; i < 3; ++i) {
    optTerminalCharPrintMode[size_t(i)]->setEnabled(!c.disablePrintModes);
    optHistoryCharPrintMode[size_t(i)]->setEnabled(!c.disablePrintModes);
  }
}

void clsTerminalOptionsWindow::Applied() {
  // The controls show what was applied (normalised), then Apply waits for
  // the next change.
  DrawControls();
  // Has to come after DrawControls: each control that changed there has called Changed and enabled
  // the button again.
  cmdApply->setEnabled(false);
}

// Returns true when the model accepted and saved the values. There is no redraw on that path, as
// it is left to the Applied signal. On failure the window stays open and the caller must not go on
// as if the options were stored.
bool clsTerminalOptionsWindow::ValidateAndSaveOptions() {
  ReadControls();
  const auto failure = m_model->ValidateAndSave();
  if (!failure) return true;
  DrawControls();  // what the checks before the failure normalised
  // The tab is switched before the box appears, so the user sees the field the message is about,
  // and because a control on a hidden page cannot take the focus. A negative tab means that the
  // present page stays.
  if (failure->tab >= 0) SelectTab(failure->tab);
  modDialogs::Service().MessageBox(
      this, failure->icon == O::Icon::Information ? IDialogService::Icon::Information : IDialogService::Icon::Warning,
      failure->title, failure->text);
  // Comes after the message box has closed, since the box holds the focus while it is open.
  FocusFailure(failure->focus);
  return false;
}

// Expects the page of the control to be showing already. The text fields also get their content
// selected, so that typing replaces the rejected value; the startup check box has no text and only
// takes the focus.
void clsTerminalOptionsWindow::FocusFailure(clsTerminalOptions::Focus f) {
  switch (f) {
    case O::Focus::LineFeedCombo:
      modMain::SelectAllInComboBox(this, cboAsciiPrintLineFeed);
      break;
    case O::Focus::DelayBox:
      modMain::SelectAllInTextBox(this, txtTransmitDelayMsec);
      break;
    case O::Focus::BytesBox:
      modMain::SelectAllInTextBox(this, txtTransmitDelayBytes);
      break;
    case O::Focus::TimeoutBox:
      modMain::SelectAllInTextBox(this, txtVexaProtocolTimeout);
      break;
    case O::Focus::StartupTerminal:
      chkStartup[O::Terminal]->setFocus();
      break;
    case O::Focus::None:
      break;
  }
}

// Switches the page from code; an index outside 0 to 2 is ignored. The tab bar's signal is blocked
// because its handler would swap the pages and change m_tab as well. Hiding comes before showing,
// which matters when i is already the current tab: page 0 is then hidden and shown again, while
// the opposite order would leave it hidden.
void clsTerminalOptionsWindow::SelectTab(int i) {
  if (i < 0 || i > 2) return;
  const int previous = m_tab;
  {
    const QSignalBlocker b(tabOptions);
    tabOptions->setCurrentIndex(i);
  }
  picTab[size_t(previous)]->hide();
  m_tab = i;
  picTab[size_t(i)]->show();
}

int clsTerminalOptionsWindow::SelectedTab() const { return m_tab; }

// Checking the button unchecks the others of its group and enables Apply through the toggled
// signal. The model does not see the new mode until OK or Apply reads the controls. An index
// outside 0 to 2 does nothing.
void clsTerminalOptionsWindow::SelectTerminalMode(int i) {
  if (i >= 0 && i <= 2) optTerminalCharPrintMode[size_t(i)]->setChecked(true);
}

void clsTerminalOptionsWindow::SelectHistoryMode(int i) {
  if (i >= 0 && i <= 2) optHistoryCharPrintMode[size_t(i)]->setChecked(true);
}

// A text that is not in the list is ignored. Apply is enabled only if the index really changes, as
// currentIndexChanged stays silent otherwise.
void clsTerminalOptionsWindow::SetFontSizeText(const QString& text) {
  const int i = cmbFontSize->findText(text);
  if (i >= 0) cmbFontSize->setCurrentIndex(i);
}

bool clsTerminalOptionsWindow::ResetTimerTickEnabled() const { return cmdResetTimerTick->isEnabled(); }

// A failed check leaves the window open for correction. A store that cannot be written does not:
// the message is shown and the window is hidden all the same. Hiding keeps the object and its
// controls for the next time it is shown.
void clsTerminalOptionsWindow::cmdOK_Click() {
  if (!ValidateAndSaveOptions()) return;
  ReportUnsavedStore();
  hide();
}

void clsTerminalOptionsWindow::cmdApply_Click() {
  if (ValidateAndSaveOptions()) ReportUnsavedStore();
}

void clsTerminalOptionsWindow::ReportUnsavedStore() {
  // The user asked for the save: a store that cannot be written gets a box
  // (the options stay applied for this run).
  QString error;
  if (modSettings::Sync(&error)) return;
  const O::Failure f = O::StoreNotWritten(error);
  modDialogs::Service().MessageBox(this, IDialogService::Icon::Warning, f.title, f.text);
}

// The window is only hidden, so without the redraw the abandoned edits would still be in the
// controls when it is shown again. The close box takes this path too.
void clsTerminalOptionsWindow::cmdCancel_Click() {
  m_model->Restore();
  DrawControls();
  hide();
}

// Sees the events of the child widgets before they do. Ctrl+A is tried first and goes no further
// once handled; other events go on to the base class, so a focus change still gets its normal
// treatment.
bool clsTerminalOptionsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (SelectAllOnCtrlA(event)) return true;
  if (event->type() == QEvent::FocusIn) {
    // The line edit is also the timer's context object, so the delayed selection is dropped if the
    // box is destroyed before it runs.
    if (auto* l = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, l, [l] { l->selectAll(); });  // after the click places the caret
  }
  return clsSmallDialog::eventFilter(watched, event);
}
