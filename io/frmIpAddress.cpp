/*
 * Builds the fixed-size address prompt and moves one text between its edit box and the settings
 * store. Each showing loads the stored text and clears the canceled flag; OK stores the box before
 * hiding, while Cancel only sets the flag and hides. The box is the only working copy of the text,
 * so IpAddress() still returns what was typed after a Cancel, and the owner has to test
 * WindowCanceled() first.
 */
#include "io/frmIpAddress.h"

#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "common/modSettings.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Both sizes are in twips, like the positions in the constructor. Cancel ends at 5280 + 1335 =
// 6615, which leaves 120 at the right edge to match the 120 at the left.
constexpr int ClientWidth = 6735;
constexpr int ClientHeight = 1575;
const QString kKey = QStringLiteral("IpAddress");
}  // namespace

frmIpAddress::frmIpAddress(QWidget* parent) : clsSmallDialog(parent) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Enter the Unit's IP Address")));
  modLook::FixClientTwips(this, ClientWidth, ClientHeight);
  const QFont arial = modLook::Arial(9.75);
  lblInstructions = new QLabel(QStringLiteral("Please enter the IP address of the unit."), this);
  lblInstructions->setFont(arial);
  modLook::PlaceTwips(lblInstructions, 120, 120, 6495, 255);
  lblIpAddress = new QLabel(QStringLiteral("Unit IP Address:"), this);
  lblIpAddress->setFont(arial);
  modLook::PlaceTwips(lblIpAddress, 120, 510, 1455, 255);
  txtIpAddress = new QLineEdit(this);
  txtIpAddress->setObjectName(QStringLiteral("txtIpAddress"));
  txtIpAddress->setFont(arial);
  txtIpAddress->setPalette(QPalette());
  modLook::PlaceTwips(txtIpAddress, 1680, 480, 4935, 360);
  lneCloseSeperator = modLook::MakeSeparator(this);
  modLook::PlaceSeparator(lneCloseSeperator, 960, width());
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setFont(arial);
  cmdOK->setDefault(true);
  modLook::PlaceTwips(cmdOK, 3840, 1080, 1335, 375);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setFont(arial);
  // With auto-default on, Cancel would become the default button while it has the focus, and Enter
  // would then cancel instead of accept.
  cmdCancel->setAutoDefault(false);
  modLook::PlaceTwips(cmdCancel, 5280, 1080, 1335, 375);
  connect(cmdOK, &QPushButton::clicked, this, &frmIpAddress::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmIpAddress::cmdCancel_Click);
  // The window sees keys before its controls.
  for (QWidget* w : {static_cast<QWidget*>(txtIpAddress), static_cast<QWidget*>(cmdOK),
                     static_cast<QWidget*>(cmdCancel)})
    w->installEventFilter(this);
  // Fills the box before the first showing too. No caller can have set a section yet, so this
  // reads the initial one, "IpAddress".
  LoadAddress();
}

QString frmIpAddress::IpAddress() const { return txtIpAddress->text(); }

void frmIpAddress::LoadAddress() {
  m_canceled = false;
  txtIpAddress->setText(modSettings::GetSetting(m_section, kKey, QString()));
}

void frmIpAddress::showEvent(QShowEvent* e) {
  // Each showing offers what is remembered for the section in use now. Only
  // at a showing, not at every activation, so that text typed before
  // switching to another window and back is kept.
  LoadAddress();
  clsSmallDialog::showEvent(e);
  // The text has to be loaded before the focus arrives: eventFilter selects the whole box on
  // FocusIn, so the first key typed replaces the old address.
  txtIpAddress->setFocus();
}

void frmIpAddress::cmdOK_Click() {
  modSettings::SaveSetting(m_section, kKey, txtIpAddress->text());
  m_canceled = false;
  hide();
}

void frmIpAddress::cmdCancel_Click() {
  m_canceled = true;
  hide();
}

bool frmIpAddress::eventFilter(QObject* watched, QEvent* event) {
  if (SelectAllOnCtrlA(event)) return true;
  if (event->type() == QEvent::FocusIn && watched == txtIpAddress) txtIpAddress->selectAll();
  return clsSmallDialog::eventFilter(watched, event);
}
