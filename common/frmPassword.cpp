/*
 * Shows a modal prompt whose answer is read from its widgets after it closes. The constructor
 * builds the controls, and setShowSavePassword then sizes the window and places the separator and
 * buttons, so it can run again whenever the save row appears or goes. setPromptTexts rewords the
 * prompt and ends in that same layout step. OK and Cancel record their choice in m_canceled and
 * hide the window, leaving the text and tick for the caller.
 */
#include "common/frmPassword.h"

#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modProgram.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

namespace {
// Twips. The entry box (1200 + 6255) and Cancel (6120 + 1335) both end at 7455, which leaves a
// right margin of 120.
constexpr int ClientWidth = 7575;
// The window heights below include a title bar and borders of 510 twips.
constexpr int FrameHeight = 510;

// Masks every typed character with "*".
class clsStarMaskStyle : public QProxyStyle {
 public:
  // The line edit asks its style how to mask text. A delay of 0 keeps a typed character from
  // showing briefly before it is masked; other hints go to the base style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_LineEdit_PasswordCharacter) return '*';
    if (hint == QStyle::SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};
}  // namespace

frmPassword::frmPassword(QWidget* parent) : clsSmallDialog(parent) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Show Advanced Options - Enter Password")));
  const QFont arial = modLook::Arial(9.75);
  lblInstructions = new QLabel(QStringLiteral("Please enter the password  to show the advanced options."), this);
  lblInstructions->setFont(arial);
  modLook::PlaceTwips(lblInstructions, 120, 120, 5295, 255);
  lblPassword = new QLabel(QStringLiteral("Password:"), this);
  lblPassword->setFont(arial);
  modLook::PlaceTwips(lblPassword, 120, 510, 975, 255);
  txtPassword = new QLineEdit(this);
  txtPassword->setFont(arial);
  auto* mask = new clsStarMaskStyle;
  // setStyle() takes no ownership, so the line edit is made the parent and deletes the style with
  // itself.
  mask->setParent(txtPassword);
  txtPassword->setStyle(mask);
  txtPassword->setEchoMode(QLineEdit::Password);
  txtPassword->setPalette(QPalette());
  modLook::PlaceTwips(txtPassword, 1200, 480, 6255, 375);
  chkSavePassword = new QCheckBox(QStringLiteral("Save Password (Show Advanced Options By Default)"), this);
  chkSavePassword->setFont(arial);
  modLook::PlaceTwips(chkSavePassword, 120, 960, 5295, 255);
  lneCloseSeparator = modLook::MakeSeparator(this);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setFont(arial);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setFont(arial);
  // Keeps OK as the default button even while Cancel has the focus.
  cmdCancel->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &frmPassword::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmPassword::cmdCancel_Click);
  setTabOrder(txtPassword, chkSavePassword);
  setTabOrder(chkSavePassword, cmdOK);
  setTabOrder(cmdOK, cmdCancel);
  // The window sees keys before its controls.
  for (QWidget* w : {static_cast<QWidget*>(txtPassword), static_cast<QWidget*>(chkSavePassword),
                     static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
    w->installEventFilter(this);
  // Must come after the separator and buttons exist, because it positions them and sets the window
  // size.
  setShowSavePassword(true);
}

QString frmPassword::Password() const { return txtPassword->text(); }

// Hiding the box leaves its tick in place, so the enabled test is what makes a hidden box count as
// no.
bool frmPassword::SavePassword() const { return chkSavePassword->isChecked() && chkSavePassword->isEnabled(); }

void frmPassword::setShowSavePassword(bool boolShowSavePassword) {
  chkSavePassword->setVisible(boolShowSavePassword);
  chkSavePassword->setEnabled(boolShowSavePassword);
  // Without the save row everything below it moves up 360 twips. The client height is 2505 - 510 =
  // 1995 or 2145 - 510 = 1635, so 180 twips stay free under the buttons either way.
  const int lineY = boolShowSavePassword ? 1320 : 960;
  const int buttonTop = boolShowSavePassword ? 1440 : 1080;
  const int windowHeight = boolShowSavePassword ? 2505 : 2145;
  modLook::FixClientTwips(this, ClientWidth, windowHeight - FrameHeight);
  modLook::PlaceSeparator(lneCloseSeparator, lineY, width());
  modLook::PlaceTwips(cmdOK, 4680, buttonTop, 1335, 375);
  modLook::PlaceTwips(cmdCancel, 6120, buttonTop, 1335, 375);
}

void frmPassword::setPromptTexts(const QString& title, const QString& instructions, const QString& label,
                                 const QString& saveText) {
  setWindowTitle(title);
  // Other instructions may be longer than the password's own line.
  if (instructions != lblInstructions->text()) modLook::PlaceTwips(lblInstructions, 120, 120, ClientWidth - 240, 255);
  // Set only after the comparison above, which needs the old text still on the label.
  lblInstructions->setText(instructions);
  lblPassword->setText(label);
  // A longer label ("Controller Password:") pushes the entry box right.
  const int need = lblPassword->fontMetrics().horizontalAdvance(label) + 4;
  // The label only grows here; a later, shorter text keeps the wider label and the moved box.
  if (need > lblPassword->width()) {
    lblPassword->resize(need, lblPassword->height());
    QRect box = txtPassword->geometry();
    // setLeft() keeps the right edge, so the box gets narrower instead of running out of the
    // window. A label at x 8 widened to 150 pixels has right() 157, and the box starts at 165.
    box.setLeft(lblPassword->geometry().right() + 8);
    txtPassword->setGeometry(box);
  }
  chkSavePassword->setText(saveText);
  setShowSavePassword(!saveText.isEmpty());
}

void frmPassword::cmdOK_Click() {
  // Set before hide(), which ends exec(). hide() sets no dialog result, so callers must ask
  // Canceled() and not the return value of exec().
  m_canceled = false;
  hide();
}

void frmPassword::cmdCancel_Click() {
  m_canceled = true;
  hide();
}

void frmPassword::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Each showing starts in the entry box, and the focus event this causes makes eventFilter select
  // any text already there.
  txtPassword->setFocus();
}

bool frmPassword::eventFilter(QObject* watched, QEvent* event) {
  if (SelectAllOnCtrlA(event)) return true;  // swallowed: nothing is typed
  if (event->type() == QEvent::FocusIn && watched == txtPassword) txtPassword->selectAll();
  return QDialog::eventFilter(watched, event);
}
