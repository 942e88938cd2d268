/*
 * Fills the shared axis range dialog with Y-axis texts and adds the tick box for using the range
 * on all axes. The base dialog calls StoreExtra and RestoreExtra, which carry the box's state to
 * and from m_useOnAll.
 */
#include "charts/widgets/frmAxisRange.h"

#include "common/modLook.h"
#include "common/modProgram.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAxisRange::frmAxisRange(QWidget* parent)
    : clsAxisRangeDialog(parent, {5775, 2415, 5655, 1800, 1920, 3735, 1440, 1920, 1335, 1575}, 1.0f,
                         QStringLiteral("1.000")) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Set Y-Axis Range")));
  lblInstructions->setText(QStringLiteral("Please set the Y-axis range using origin and end point values."));
  lblOrigin->setText(QStringLiteral("Y-Axis Origin:"));
  lblEndPoint->setText(QStringLiteral("Y-Axis End Point:"));
  chkUseOnAllAxes = new QCheckBox(QStringLiteral("Use this range for all Y-axes"), this);
  chkUseOnAllAxes->setFont(modLook::Arial(9.75));
  modLook::PlaceTwips(chkUseOnAllAxes, 120, 1440, 4335, 255);
  // Only a click counts as a change; a cancel putting it back does not.
  connect(chkUseOnAllAxes, &QCheckBox::clicked, this, [this] { EnableApply(); });
  Watch(chkUseOnAllAxes);
  // Puts the box between the end point and OK in the tab order, where it stands on the dialog.
  setTabOrder(txtEndPoint, chkUseOnAllAxes);
  setTabOrder(chkUseOnAllAxes, cmdOK);
}

// Changes texts only, so it can follow construction at any time; the owner may still set a longer
// window title before showing the dialog.
void frmAxisRange::SetForXAxis() {
  setWindowTitle(modProgram::Caption(QStringLiteral("Set X-Axis Range")));
  lblInstructions->setText(QStringLiteral("Please set the X-axis range using origin and end point values."));
  lblOrigin->setText(QStringLiteral("X-Axis Origin:"));
  lblEndPoint->setText(QStringLiteral("X-Axis End Point:"));
  chkUseOnAllAxes->setText(QStringLiteral("Use this range for all X-axes"));
}

void frmAxisRange::StoreExtra() { m_useOnAll = chkUseOnAllAxes->isChecked() ? 1 : 0; }

// setChecked emits toggled but not clicked, so putting the state back leaves Apply alone.
void frmAxisRange::RestoreExtra() { chkUseOnAllAxes->setChecked(m_useOnAll == 1); }
