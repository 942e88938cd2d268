/*
 * Builds the range dialog and moves values between its text boxes and the accepted pair of floats.
 * Typing only changes the boxes and enables Apply; ValidateRange alone turns text into stored
 * values, and then emits Apply for the owner to read them. The enabled state of the Apply button
 * doubles as the mark for edits not yet accepted, which Cancel relies on. Derived dialogs join in
 * through CheckSigns, StoreExtra and RestoreExtra.
 */
#include "charts/widgets/clsAxisRangeDialog.h"

#include "charts/clsDataFileWriter.h"
#include "common/modDialogs.h"
#include "common/modLook.h"
#include "common/modMain.h"
#include "common/modNumericText.h"
#include "common/modProgram.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>
#include <limits>

// endPoint and endText arrive separately and must describe the same value: the text is shown
// first, but a Cancel after an edit rewrites the box from the number.
clsAxisRangeDialog::clsAxisRangeDialog(QWidget* parent, const Layout& l, float endPoint, const QString& endText)
    : clsSmallDialog(parent), m_endPoint(endPoint) {
  const QFont arial = modLook::Arial(9.75);
  auto label = [&](const QString& text) {
    auto* lbl = new QLabel(text, this);
    lbl->setFont(arial);
    return lbl;
  };
  auto box = [&](const QString& text) {
    auto* t = new QLineEdit(text, this);
    t->setFont(arial);
    t->setPalette(QPalette());
    // Connected after the box has its first text, so filling it raises no signal; EnableApply uses
    // cmdApply, which is still null at that time.
    connect(t, &QLineEdit::textChanged, this, &clsAxisRangeDialog::EnableApply);
    return t;
  };
  auto button = [&](const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setFont(arial);
    // Without this a focused button would take over as default; Enter in a text box is meant for
    // OK.
    b->setAutoDefault(false);
    return b;
  };
  lblInstructions = label(QString());
  lblOrigin = label(QString());
  txtOrigin = box(QStringLiteral("0.000"));
  lblEndPoint = label(QString());
  txtEndPoint = box(endText);
  lneOKCancelSeperator = modLook::MakeSeparator(this);
  cmdOK = button(QStringLiteral("OK"));
  cmdOK->setDefault(true);
  cmdCancel = button(QStringLiteral("Cancel"));
  cmdApply = button(QStringLiteral("Apply"));
  cmdApply->setEnabled(false);
  connect(cmdOK, &QPushButton::clicked, this, &clsAxisRangeDialog::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &clsAxisRangeDialog::cmdCancel_Click);
  connect(cmdApply, &QPushButton::clicked, this, &clsAxisRangeDialog::cmdApply_Click);

  modLook::FixClientTwips(this, l.width, l.height);
  modLook::PlaceTwips(lblInstructions, 120, 120, l.instructionsWidth, 255);
  modLook::PlaceTwips(lblOrigin, 120, 510, l.originLabelWidth, 255);
  modLook::PlaceTwips(txtOrigin, l.boxLeft, 480, l.boxWidth, 375);
  modLook::PlaceTwips(lblEndPoint, 120, 990, l.endLabelWidth, 255);
  modLook::PlaceTwips(txtEndPoint, l.boxLeft, 960, l.boxWidth, 375);
  modLook::PlaceSeparator(lneOKCancelSeperator, l.lineY, width());
  modLook::PlaceTwips(cmdOK, l.okLeft, l.buttonTop, 1335, 375);
  modLook::PlaceTwips(cmdCancel, l.okLeft + 1440, l.buttonTop, 1335, 375);
  // The buttons stand 1440 twips apart and are 1335 wide, which leaves gaps of 105.
  modLook::PlaceTwips(cmdApply, l.okLeft + 2880, l.buttonTop, 1335, 375);
  for (QWidget* w : {static_cast<QWidget*>(txtOrigin), static_cast<QWidget*>(txtEndPoint),
                     static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdApply)})
    Watch(w);
  installEventFilter(this);
}

void clsAxisRangeDialog::EnableApply() { cmdApply->setEnabled(true); }

void clsAxisRangeDialog::Watch(QWidget* control) { control->installEventFilter(this); }

// Beyond the largest Single the value would become infinite.
std::optional<float> clsAxisRangeDialog::ParseSingle(const QString& text) { return modNumericText::ReadSingle(text); }

QString clsAxisRangeDialog::ValueText(float value) { return clsDataFileWriter::NumberText(value); }

// Stores the float as given, not the rounded text, and neither checks it nor emits Apply. A
// changed text still fires textChanged and so enables the Apply button.
void clsAxisRangeDialog::setOrigin(float sngOrigin) {
  txtOrigin->setText(ValueText(sngOrigin));
  m_origin = sngOrigin;
}

void clsAxisRangeDialog::setEndPoint(float sngEndPoint) {
  txtEndPoint->setText(ValueText(sngEndPoint));
  m_endPoint = sngEndPoint;
}

void clsAxisRangeDialog::Range(float sngOrigin, float sngEndPoint) {
  txtOrigin->setText(ValueText(sngOrigin));
  txtEndPoint->setText(ValueText(sngEndPoint));
  m_origin = sngOrigin;
  m_endPoint = sngEndPoint;
}

bool clsAxisRangeDialog::Fail(const QString& heading, const QString& message, QLineEdit* box) {
  modDialogs::Service().MessageBox(this, IDialogService::Icon::Warning, modProgram::BoxTitle(heading), message);
  modMain::SelectAllInTextBox(this, box);
  return false;
}

bool clsAxisRangeDialog::ValidateRange() {
  const auto origin = ParseSingle(txtOrigin->text());
  if (!origin)
    return Fail(QStringLiteral("Origin Is Not A Number"),
                QStringLiteral("The origin is not a number.  Please enter a new origin."), txtOrigin);
  const auto endPoint = ParseSingle(txtEndPoint->text());
  if (!endPoint)
    return Fail(QStringLiteral("End Point Is Not A Number"),
                QStringLiteral("The end point is not a number.  Please enter a new end point."), txtEndPoint);
  // No box is shown here, so an override that refuses the values has to report it itself, for
  // instance through Fail.
  if (!CheckSigns(*origin, *endPoint)) return false;
  // Equal ends are refused as well: 5 to 5 fails, 5 to 5.1 passes.
  if (!(*endPoint > *origin))
    return Fail(QStringLiteral("Invalid Range"),
                QStringLiteral("The origin is greater than the end point and is invalid.  Please enter a new origin "
                               "or end point."),
                txtOrigin);
  m_origin = *origin;
  m_endPoint = *endPoint;
  // Everything is stored before the signal, so a slot that reads Origin() or EndPoint() gets the
  // new values.
  StoreExtra();
  cmdApply->setEnabled(false);
  emit Apply();
  return true;
}

// Accepts and emits Apply even when nothing was edited; after a failed check the dialog stays up
// for a correction.
void clsAxisRangeDialog::cmdOK_Click() {
  if (ValidateRange()) hide();
}

void clsAxisRangeDialog::cmdApply_Click() { ValidateRange(); }

void clsAxisRangeDialog::cmdCancel_Click() {
  if (cmdApply->isEnabled()) {
    txtOrigin->setText(ValueText(m_origin));
    txtEndPoint->setText(ValueText(m_endPoint));
    RestoreExtra();
    // Has to come after the boxes are rewritten, because setText fires textChanged and would
    // enable the button again.
    cmdApply->setEnabled(false);
  }
  hide();
}

bool clsAxisRangeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (SelectAllOnCtrlA(event)) return true;
  // The event is passed on afterwards, so the box still does its own focus handling. The filter
  // also sits on the buttons and the dialog, hence the test of watched before the cast.
  if (event->type() == QEvent::FocusIn && (watched == txtOrigin || watched == txtEndPoint))
    static_cast<QLineEdit*>(watched)->selectAll();
  return QDialog::eventFilter(watched, event);
}
