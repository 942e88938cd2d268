/*
 * Lays out the port settings window, one tab page per port, and keeps its controls level with a
 * model that owns the settings and the channels. An edit goes from a control through
 * ControlsEdited into the model's edited record; the model's signals come back through ShowEdited,
 * ShowStatus and ShowTab, which write the controls. Those writes fire the same Qt signals as a
 * user's edit, so m_showing is set while ShowEdited and ShowTab run and the handlers ignore what
 * arrives then. The constructor builds the controls first, then connects the model, then fills the
 * window once from it. With a null model the controls are built but do nothing.
 */
#include "io/frmDualPortSettingsDialog.h"

#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "framectl/modFrames.h"
#include "io/frmDualPortSettings.h"
#include "io/modSerialDevices.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

using M = frmDualPortSettings;

namespace {
// Client area and placement, in twips.
constexpr int ClientWidth = 8160;
// The two status bars end exactly here: the second starts at 6300 + 330 = 6630 and is 330 high,
// which gives 6960.
constexpr int ClientHeight = 6960;
// Distance between rows in the serial frame. The last row, 6, has its box at 345 + 6 * 420 = 2865
// and ends at 3210, inside the frame's 3360.
constexpr int RowPitch = 420;

// Shown order, which differs from the order of the codes; each entry pairs by index with
// kParityCodes, so both must change together.
const QStringList kParity{QStringLiteral("None"), QStringLiteral("Even"), QStringLiteral("Odd"),
                          QStringLiteral("Mark")};
const int kParityCodes[] = {0, 2, 1, 3};
// For stop bits and flow control the list index is itself the stored code, so inserting or
// reordering entries would change the meaning of saved settings.
const QStringList kStopBits{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
const QStringList kFlow{QStringLiteral("None"), QStringLiteral("XOn / XOff"), QStringLiteral("Hardware")};

// The window icon of a tab: a plug face with the tab's letter.
QIcon TabIcon(int tab) {
  QPixmap pm(32, 32);
  // A new pixmap has undefined content; without the fill the corners outside the rounded square
  // would show it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(tab == 0 ? QColor(0x00, 0x54, 0x88) : QColor(0x82, 0xBC, 0x00));
  p.setPen(QPen(Qt::white, 2));
  // The 2-pixel pen straddles the edge, so the outline covers 1 to 31 and stays within the
  // 32-pixel image.
  p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
  QFont f = modLook::Arial(14, true);
  p.setFont(f);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, tab == 0 ? QStringLiteral("T") : QStringLiteral("V"));
  return QIcon(pm);
}

// Both ends are included: Numbers(5, 8) gives 5, 6, 7, 8. The list is empty when from is above to.
QStringList Numbers(int from, int to) {
  QStringList l;
  for (int i = from; i <= to; ++i) l << QString::number(i);
  return l;
}
}  // namespace

// Looks the text up in kParity and takes the code at the same index: "Even" is at index 1 and
// gives 2. Unknown text gives 0, the code for "None".
int frmDualPortSettingsDialog::ParityCode(const QString& text) {
  const int i = int(kParity.indexOf(text));
  return i < 0 ? 0 : kParityCodes[i];
}

// The reverse search of ParityCode: code 2 is found at index 1 and gives "Even". A code outside
// the table, such as 4, is shown as "None".
QString frmDualPortSettingsDialog::ParityText(int code) {
  for (int i = 0; i < 4; ++i)
    if (kParityCodes[i] == code) return kParity[i];
  return kParity[0];
}

// indexOf returns -1 for unknown text, which max turns into 0, so "1.5" gives 1 and anything
// unlisted counts as "1".
int frmDualPortSettingsDialog::StopBitsCode(const QString& text) { return std::max(0, int(kStopBits.indexOf(text))); }
// value() falls back to the first entry for a negative or too large code, so a bad stored number
// can't index outside the list.
QString frmDualPortSettingsDialog::StopBitsText(int code) { return kStopBits.value(code, kStopBits[0]); }
int frmDualPortSettingsDialog::FlowControlCode(const QString& text) { return std::max(0, int(kFlow.indexOf(text))); }
QString frmDualPortSettingsDialog::FlowControlText(int code) { return kFlow.value(code, kFlow[0]); }

// Shows the device path behind a port number, or a placeholder when the lookup returns an empty
// one.
QString frmDualPortSettingsDialog::DeviceText(int lngPortNumber) {
  const QString path = modSerialDevices::DevicePath(lngPortNumber);
  return path.isEmpty() ? QStringLiteral("(no device)") : path;
}

// The order matters: the tabs must exist before the event filters are installed and before the
// Show methods run, as those write straight into the controls.
frmDualPortSettingsDialog::frmDualPortSettingsDialog(frmDualPortSettings* model, QWidget* parent)
    : clsSmallDialog(parent), m_model(model) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Port Settings")));
  modLook::FixClientTwips(this, ClientWidth, ClientHeight);

  tabPort = new QTabWidget(this);
  tabPort->setObjectName(QStringLiteral("tabPort"));
  tabPort->setFont(modLook::Arial(9.75));
  {  // dark tab captions on the light tabs
    QPalette pal = tabPort->tabBar()->palette();
    pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    tabPort->tabBar()->setPalette(pal);
  }
  modLook::PlaceTwips(tabPort, 120, 120, ClientWidth - 240, 5520);
  BuildTab(0);
  BuildTab(1);

  const auto button = [this](const QString& name, const QString& text, int left) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setFont(modLook::Arial(9.75));
    // Keeps Enter on OK. An auto-default button would take over the default role as soon as it got
    // the focus.
    b->setAutoDefault(false);
    modLook::PlaceTwips(b, left, 5760, 1215, 375);
    return b;
  };
  cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), 4200);
  cmdOK->setDefault(true);
  cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), 5505);
  cmdApply = button(QStringLiteral("cmdApply"), QStringLiteral("Apply"), 6810);
  connect(cmdOK, &QPushButton::clicked, this, &frmDualPortSettingsDialog::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDualPortSettingsDialog::cmdCancel_Click);
  connect(cmdApply, &QPushButton::clicked, this, &frmDualPortSettingsDialog::cmdApply_Click);

  for (int p = 0; p < 2; ++p) {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sbrPortStatus%1").arg(p));
    bar->setSizeGripEnabled(false);
    bar->setPalette(QPalette());
    bar->setAutoFillBackground(true);
    m_statusText[p] = new QLabel(bar);
    bar->addWidget(m_statusText[p], 1);
    modLook::PlaceTwips(bar, 0, 6300 + p * 330, ClientWidth, 330);
    sbrPortStatus[p] = bar;
  }

  // The window sees keys (Ctrl+A) and focus changes before its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // Connected after BuildTab, so adding the pages does not report a tab choice to the model. The
  // m_showing test keeps ShowTab's own page change from being sent back.
  connect(tabPort, &QTabWidget::currentChanged, this, [this](int i) {
    if (!m_showing && m_model) m_model->ShowPortTab(i);
  });
  if (m_model) {
    connect(m_model, &M::EditedChanged, this, &frmDualPortSettingsDialog::ShowEdited);
    connect(m_model, &M::StatusChanged, this, &frmDualPortSettingsDialog::ShowStatus);
    connect(m_model, &M::TabChanged, this, &frmDualPortSettingsDialog::ShowTab);
    connect(m_model, &M::FocusTcpPortBox, this, &frmDualPortSettingsDialog::FocusTcpPortBox);
  }
  // Signals raised before the connections above were missed, so the present state is fetched once
  // here.
  ShowEdited();
  ShowStatus();
  ShowTab(m_model ? m_model->SelectedTab() : 0);
}

// Adds one label and list box at a row of the serial frame and reports later index changes to
// ControlsEdited for that port. The caller stores the returned box; the frame owns it.
QComboBox* frmDualPortSettingsDialog::AddList(int port, QWidget* frame, int row, const QString& label,
                                              const QStringList& items) {
  auto* l = new QLabel(label, frame);
  modLook::PlaceTwips(l, 120, 390 + row * RowPitch, 1380, 285);
  auto* box = new QComboBox(frame);
  box->addItems(items);
  box->setPalette(QPalette());
  modLook::PlaceTwips(box, 1500, 345 + row * RowPitch, 2040, 345);
  // Must follow addItems: filling an empty box moves its index from -1 to 0, and ControlsEdited
  // would then read boxes of this tab that are not built yet.
  connect(box, &QComboBox::currentIndexChanged, this, [this, port] { ControlsEdited(port); });
  return box;
}

// Creates one port's page and fills its m_tabs entry. Object names carry the port index as a
// suffix, so the same control on both pages stays distinct.
void frmDualPortSettingsDialog::BuildTab(int port) {
  PortTab& t = m_tabs[port];
  const QString n = QString::number(port);
  // Created without a parent; addTab below hands it to the tab widget, which then owns it.
  t.picTab = new QWidget();
  t.picTab->setObjectName(QStringLiteral("picTab") + n);
  modLook::ApplyDialogLook(t.picTab);
  t.picTab->setFont(modLook::Arial(9.75));
  tabPort->addTab(t.picTab, port == 0 ? QStringLiteral("Terminal Port") : QStringLiteral("VEXA Port"));

  t.fmePortType = modFrames::AddFrame(t.picTab, QStringLiteral("fmePortType") + n,
                                      QStringLiteral("Communication Port Type"), 120, 120, 7560, 1335);
  QStringList types{QStringLiteral("Serial Port (RS-232)"), QStringLiteral("TCP/IP Client")};
  // Sharing is offered on port 1 alone, so port 0 has no third button, and ShowEdited tests the
  // slot before using it.
  if (port == 1) types << QStringLiteral("Use the Terminal Port for VEXA Communications (Share 1 Port)");
  const QString optName = port == 0 ? QStringLiteral("optTerminalPortType") : QStringLiteral("optVexaPortType");
  // The button index is passed on as the port type, so the order of the texts must match
  // PortConnectionType: 0 serial, 1 TCP/IP, 2 shared.
  for (int i = 0; i < int(types.size()); ++i) {
    auto* o = new QRadioButton(types[i], t.fmePortType);
    o->setObjectName(optName + QString::number(i));
    modLook::PlaceTwips(o, 240, 330 + i * 315, 7200, 300);
    // clicked comes from the user only; setChecked in ShowEdited does not raise it, unlike
    // toggled.
    connect(o, &QRadioButton::clicked, this, [this, port, i] {
      if (!m_showing && m_model) m_model->SelectPortType(port, i);
    });
    t.optPortType[i] = o;
  }

  t.fmeCommPort = modFrames::AddFrame(t.picTab, QStringLiteral("fmeCommPort") + n,
                                      QStringLiteral("Serial Port (RS-232) Settings"), 120, 1560, 3720, 3360);
  // Row 0. Row 1 is taken by the device label below, which is why the baud rate list starts at row
  // 2.
  t.cboCommPortNumber = AddList(port, t.fmeCommPort, 0, QStringLiteral("Port Number:"),
                                Numbers(M::FirstSerialPortNumber, M::LastSerialPortNumber));
  auto* lblDevice = new QLabel(QStringLiteral("Device:"), t.fmeCommPort);
  modLook::PlaceTwips(lblDevice, 120, 390 + RowPitch, 1380, 285);
  t.lblCommPortDevice = new QLabel(t.fmeCommPort);
  modLook::PlaceTwips(t.lblCommPortDevice, 1500, 390 + RowPitch, 2100, 285);
  QStringList rates;
  for (int r : M::BaudRates()) rates << QString::number(r);
  t.cboBaudRate = AddList(port, t.fmeCommPort, 2, QStringLiteral("Baud Rate:"), rates);
  t.cboParity = AddList(port, t.fmeCommPort, 3, QStringLiteral("Parity:"), kParity);
  t.cboDataBits = AddList(port, t.fmeCommPort, 4, QStringLiteral("Data Bits:"), Numbers(5, 8));
  t.cboStopBits = AddList(port, t.fmeCommPort, 5, QStringLiteral("Stop Bits:"), kStopBits);
  t.cboFlowControl = AddList(port, t.fmeCommPort, 6, QStringLiteral("Flow Control:"), kFlow);
  t.cboCommPortNumber->setObjectName(QStringLiteral("cboCommPortNumber") + n);
  t.lblCommPortDevice->setObjectName(QStringLiteral("lblCommPortDevice") + n);
  t.cboBaudRate->setObjectName(QStringLiteral("cboBaudRate") + n);
  t.cboParity->setObjectName(QStringLiteral("cboParity") + n);
  t.cboDataBits->setObjectName(QStringLiteral("cboDataBits") + n);
  t.cboStopBits->setObjectName(QStringLiteral("cboStopBits") + n);
  t.cboFlowControl->setObjectName(QStringLiteral("cboFlowControl") + n);

  t.fmeTCPIP = modFrames::AddFrame(t.picTab, QStringLiteral("fmeTCPIP") + n,
                                   QStringLiteral("TCP/IP Client Settings"), 3960, 1560, 3720, 1860);
  auto* lblHost = new QLabel(QStringLiteral("IP Address or URL:"), t.fmeTCPIP);
  modLook::PlaceTwips(lblHost, 120, 360, 3480, 285);
  t.cboIpAddress = new QComboBox(t.fmeTCPIP);
  t.cboIpAddress->setObjectName(QStringLiteral("cboIpAddress") + n);
  t.cboIpAddress->setEditable(true);
  // The list is the recent-host list, kept by the model: Enter must not add
  // to it, and the text stays exactly as typed.
  t.cboIpAddress->setInsertPolicy(QComboBox::NoInsert);
  t.cboIpAddress->setCompleter(nullptr);
  t.cboIpAddress->setPalette(QPalette());
  modLook::PlaceTwips(t.cboIpAddress, 120, 660, 3480, 345);
  // editTextChanged covers both typing and picking a recent host, since a pick also changes the
  // edit text.
  connect(t.cboIpAddress, &QComboBox::editTextChanged, this, [this, port] { ControlsEdited(port); });
  auto* lblPort = new QLabel(QStringLiteral("TCP Port Number:"), t.fmeTCPIP);
  modLook::PlaceTwips(lblPort, 120, 1110, 3480, 285);
  t.txtTcpPort = new QLineEdit(t.fmeTCPIP);
  t.txtTcpPort->setObjectName(QStringLiteral("txtTcpPort") + n);
  t.txtTcpPort->setPalette(QPalette());
  modLook::PlaceTwips(t.txtTcpPort, 120, 1410, 1800, 345);
  connect(t.txtTcpPort, &QLineEdit::textChanged, this, [this, port] { ControlsEdited(port); });

  t.lblInstructions = new QLabel(
      QStringLiteral("Please choose a communications port type and set the corresponding port settings."), t.picTab);
  t.lblInstructions->setWordWrap(true);
  modLook::PlaceTwips(t.lblInstructions, 3960, 3540, 3720, 720);

  t.cmdOpenPort = new QPushButton(QStringLiteral("Open Port"), t.picTab);
  t.cmdOpenPort->setObjectName(QStringLiteral("cmdOpenPort") + n);
  t.cmdOpenPort->setAutoDefault(false);
  modLook::PlaceTwips(t.cmdOpenPort, 3960, 4545, 1770, 375);
  connect(t.cmdOpenPort, &QPushButton::clicked, this, [this, port] { cmdOpenPort_Click(port); });
  t.cmdClosePort = new QPushButton(QStringLiteral("Close Port"), t.picTab);
  t.cmdClosePort->setObjectName(QStringLiteral("cmdClosePort") + n);
  t.cmdClosePort->setAutoDefault(false);
  modLook::PlaceTwips(t.cmdClosePort, 5910, 4545, 1770, 375);
  connect(t.cmdClosePort, &QPushButton::clicked, this, [this, port] { cmdClosePort_Click(port); });
}

// Selects the entry that matches the text exactly, or the first one when there is none, so a list
// box is not left blank.
void frmDualPortSettingsDialog::SelectText(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  box->setCurrentIndex(i < 0 ? 0 : i);
}

// Reads all controls of the port's page into one record, whichever of them changed, and stores it
// in the model.
void frmDualPortSettingsDialog::ControlsEdited(int port) {
  if (m_showing || !m_model) return;
  const PortTab& t = m_tabs[port];
  // Starts from the present record to keep its PortType, which the radio buttons set through
  // SelectPortType and which is not read here.
  M::EditedRecord rec = m_model->Edited(port);
  rec.SerialPortNumber = t.cboCommPortNumber->currentText().toInt();
  rec.BaudRate = t.cboBaudRate->currentText().toInt();
  rec.Parity = ParityCode(t.cboParity->currentText());
  rec.DataBits = t.cboDataBits->currentText().toInt();
  rec.StopBits = StopBitsCode(t.cboStopBits->currentText());
  rec.FlowControl = FlowControlCode(t.cboFlowControl->currentText());
  rec.RemoteHost = t.cboIpAddress->currentText();
  // Kept as raw text, so a half-typed or invalid number is possible here; it is checked when the
  // settings are applied.
  rec.TcpPortText = t.txtTcpPort->text();
  m_model->setEdited(port, rec);
  t.lblCommPortDevice->setText(DeviceText(rec.SerialPortNumber));
  cmdApply->setEnabled(m_model->ApplyEnabled());
}

// Writes the edited records of both ports into the controls. It can run while the user is typing,
// so the text boxes are touched only where they differ.
void frmDualPortSettingsDialog::ShowEdited() {
  if (!m_model) return;
  // The old value is put back at the end instead of false, so a nested call does not lift the
  // guard of the outer one.
  const bool was = m_showing;
  m_showing = true;
  const QStringList hosts = m_model->IpList();
  for (int p = 0; p < 2; ++p) {
    PortTab& t = m_tabs[p];
    const M::EditedRecord& e = m_model->Edited(p);
    if (e.PortType >= 0 && e.PortType < 3 && t.optPortType[e.PortType]) t.optPortType[e.PortType]->setChecked(true);
    SelectText(t.cboCommPortNumber, QString::number(e.SerialPortNumber));
    t.lblCommPortDevice->setText(DeviceText(e.SerialPortNumber));
    SelectText(t.cboBaudRate, QString::number(e.BaudRate));
    SelectText(t.cboParity, ParityText(e.Parity));
    SelectText(t.cboDataBits, QString::number(e.DataBits));
    SelectText(t.cboStopBits, StopBitsText(e.StopBits));
    SelectText(t.cboFlowControl, FlowControlText(e.FlowControl));
    QStringList listed;
    for (int i = 0; i < t.cboIpAddress->count(); ++i) listed << t.cboIpAddress->itemText(i);
    // Refilled only on a real difference, because clear() also wipes the typed host and closes
    // over the user's selection.
    if (listed != hosts) {
      t.cboIpAddress->clear();
      t.cboIpAddress->addItems(hosts);
    }
    // Must come after the refill, since adding items to an empty box puts the first host into the
    // edit text. Equal text is left alone because setting it would move the cursor to the end.
    if (t.cboIpAddress->currentText() != e.RemoteHost) t.cboIpAddress->setEditText(e.RemoteHost);
    if (t.txtTcpPort->text() != e.TcpPortText) t.txtTcpPort->setText(e.TcpPortText);
    t.fmeCommPort->setEnabled(m_model->SerialControlsEnabled(p));
    t.fmeTCPIP->setEnabled(m_model->TcpControlsEnabled(p));
  }
  cmdApply->setEnabled(m_model->ApplyEnabled());
  m_showing = was;
}

// Copies the status line and button states for both ports, since a change of port 0 can also
// concern port 1 when it shares the channel.
void frmDualPortSettingsDialog::ShowStatus() {
  if (!m_model) return;
  for (int p = 0; p < 2; ++p) {
    m_statusText[p]->setText(m_model->PortStatusString(p));
    m_tabs[p].cmdOpenPort->setEnabled(m_model->OpenPortEnabled(p));
    m_tabs[p].cmdClosePort->setEnabled(m_model->ClosePortEnabled(p));
  }
}

// Brings the page forward and sets the matching window icon. Any value other than 1 selects the
// terminal page.
void frmDualPortSettingsDialog::ShowTab(int intTab) {
  const bool was = m_showing;
  m_showing = true;
  tabPort->setCurrentIndex(intTab == 1 ? 1 : 0);
  setWindowIcon(TabIcon(intTab == 1 ? 1 : 0));
  m_showing = was;
}

void frmDualPortSettingsDialog::FocusTcpPortBox(int port) {
  // Only while the window is up; a refused setter from a menu has no box
  // to point at.
  if (!isVisible() || !m_model) return;
  // The page has to come forward first: a box on a hidden page can't take the focus.
  m_model->ShowPortTab(port);
  modMain::SelectAllInTextBox(this, m_tabs[port == 1 ? 1 : 0].txtTcpPort);
}

void frmDualPortSettingsDialog::cmdOK_Click() {
  // When the settings are refused the window stays up, so the user can correct the entry.
  if (m_model && m_model->ApplySettings(false)) hide();
}

void frmDualPortSettingsDialog::cmdCancel_Click() {
  // The window is only hidden and keeps its controls, so without this the abandoned edits would
  // still be there when it is shown again.
  if (m_model) m_model->RestoreEdited();
  hide();
}

void frmDualPortSettingsDialog::cmdApply_Click() {
  // The result is not needed, as the window stays open either way.
  if (m_model) m_model->ApplySettings(false);
}

void frmDualPortSettingsDialog::cmdOpenPort_Click(int index) {
  if (m_model) m_model->setPortOpen(index, true);
}

void frmDualPortSettingsDialog::cmdClosePort_Click(int index) {
  if (m_model) m_model->setPortOpen(index, false);
}

// Sees the events of the child controls first. A handled Ctrl+A is swallowed by returning true; a
// focus change only selects the text and still reaches the control.
bool frmDualPortSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (SelectAllOnCtrlA(event)) return true;
  if (event->type() == QEvent::FocusIn) {
    for (const PortTab& t : m_tabs) {
      if (watched == t.txtTcpPort) t.txtTcpPort->selectAll();
      // An editable combo box has an inner line edit that can receive the focus event itself, so
      // both are compared. lineEdit() is null for a box that is not editable.
      if ((watched == t.cboIpAddress || watched == t.cboIpAddress->lineEdit()) && t.cboIpAddress->lineEdit())
        t.cboIpAddress->lineEdit()->selectAll();
    }
  }
  return clsSmallDialog::eventFilter(watched, event);
}
