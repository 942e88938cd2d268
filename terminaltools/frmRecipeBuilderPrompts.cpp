/*
 * Two modal-style prompts that ask for a macro button's caption, the second also for the button to
 * replace. The shared base makes the caption box, separator, OK and Cancel and handles closing,
 * focus and Ctrl+A; each derived constructor sizes the window, places these controls and adds its
 * own. Both buttons only hide the prompt, so the caller reads the caption and the cancel state
 * afterwards from the same object.
 */
#include "terminaltools/frmRecipeBuilderPrompts.h"

#include "common/modLook.h"
#include "common/modProgram.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLabel* AddLabel(QWidget* parent, const char* text, int left, int top, int width, int height) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(l, left, top, width, height);
  return l;
}
}  // namespace

clsRecipeCaptionPrompt::clsRecipeCaptionPrompt(QWidget* parent) : clsSmallDialog(parent) {
  const QFont arial = modLook::Arial(9.75);
  txtButtonCaption = new QLineEdit(this);
  txtButtonCaption->setFont(arial);
  txtButtonCaption->setObjectName(QStringLiteral("txtButtonCaption"));
  lneOKCancelSeperator = modLook::MakeSeparator(this);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setFont(arial);
  cmdOK->setDefault(true);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setFont(arial);
  // Keeps Cancel from becoming the default button when it gets the focus, so Enter stays with OK.
  cmdCancel->setAutoDefault(false);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdOK, &QPushButton::clicked, this, &clsRecipeCaptionPrompt::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &clsRecipeCaptionPrompt::cmdCancel_Click);
}

QString clsRecipeCaptionPrompt::ButtonCaption() const { return txtButtonCaption->text(); }

// Does not call accept(), so m_canceled tells OK from Cancel, not the dialog's result code.
void clsRecipeCaptionPrompt::cmdOK_Click() { hide(); }

void clsRecipeCaptionPrompt::cmdCancel_Click() {
  m_canceled = true;
  hide();
}

// Reaches only children that exist at the time of the call, so a derived constructor calls it
// last, after making its own controls.
void clsRecipeCaptionPrompt::FilterChildKeys() {
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void clsRecipeCaptionPrompt::showEvent(QShowEvent* e) {
  // Every showing starts afresh: not cancelled, no caption.
  m_canceled = false;
  // A caption set before showing is lost here; one typed by the user must be read before the next
  // showing.
  txtButtonCaption->clear();
  QDialog::showEvent(e);
  txtButtonCaption->setFocus();
}

// Returning true keeps a handled Ctrl+A from the child. A focus event is passed on after the
// selection, so the box still handles it.
bool clsRecipeCaptionPrompt::eventFilter(QObject* watched, QEvent* event) {
  if (SelectAllOnCtrlA(event)) return true;
  if (event->type() == QEvent::FocusIn && watched == txtButtonCaption) txtButtonCaption->selectAll();
  return QDialog::eventFilter(watched, event);
}

frmAddRecipeMacroButtonCaption::frmAddRecipeMacroButtonCaption(QWidget* parent) : clsRecipeCaptionPrompt(parent) {
  setObjectName(QStringLiteral("frmAddRecipeMacroButtonCaption"));
  setWindowTitle(modProgram::Caption(QStringLiteral("Add Recipe Macro Button Caption")));
  // Fixed before the separator is placed, because that takes its length from width(). The right
  // margin is 120 twips: Cancel ends at 4080 + 1335 = 5415 of 5535.
  modLook::FixClientTwips(this, 5535, 1590);
  lblInstructions = AddLabel(this, "Please set the recipe macro buttons caption.", 120, 120, 4455, 255);
  lblAddRecipeCaption = AddLabel(this, "Button Caption:", 120, 510, 1455, 255);
  modLook::PlaceTwips(txtButtonCaption, 1560, 480, 3855, 360);
  modLook::PlaceSeparator(lneOKCancelSeperator, 960, width());
  modLook::PlaceTwips(cmdOK, 2640, 1080, 1335, 375);
  modLook::PlaceTwips(cmdCancel, 4080, 1080, 1335, 375);
  FilterChildKeys();
}

frmReplaceRecipeMacroButton::frmReplaceRecipeMacroButton(QWidget* parent) : clsRecipeCaptionPrompt(parent) {
  setObjectName(QStringLiteral("frmReplaceRecipeMacroButton"));
  setWindowTitle(modProgram::Caption(QStringLiteral("Replace Recipe Macro Button")));
  modLook::FixClientTwips(this, 7095, 2175);
  lblInstructions = AddLabel(this, "Please choose the button to replace, and set the new macro buttons caption.",
                             120, 120, 6975, 255);
  lblButtonToReplace = AddLabel(this, "Button To Replace:", 120, 645, 1815, 255);
  cboButtonToReplace = new QComboBox(this);
  cboButtonToReplace->setFont(modLook::Arial(9.75));
  cboButtonToReplace->setObjectName(QStringLiteral("cboButtonToReplace"));
  modLook::PlaceTwips(cboButtonToReplace, 2040, 600, 4935, 360);
  lblAddRecipeCaption = AddLabel(this, "New Button Caption:", 120, 1110, 1815, 255);
  modLook::PlaceTwips(txtButtonCaption, 2040, 1080, 4935, 360);
  modLook::PlaceSeparator(lneOKCancelSeperator, 1560, width());
  modLook::PlaceTwips(cmdOK, 4200, 1680, 1335, 375);
  modLook::PlaceTwips(cmdCancel, 5640, 1680, 1335, 375);
  // The combo box is made after the base's controls, so Tab would otherwise reach it after Cancel.
  // This gives combo box, caption, OK, Cancel.
  setTabOrder(cboButtonToReplace, txtButtonCaption);
  FilterChildKeys();
}
