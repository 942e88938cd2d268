/*
 * Sets up the base range dialog with texts for a time axis in seconds and supplies the sign check,
 * whose rule depends on the flag the owner sets.
 */
#include "charts/widgets/frmXAxisRange.h"

#include "common/modProgram.h"

#include <QLabel>
#include <QLineEdit>

frmXAxisRange::frmXAxisRange(QWidget* parent)
    : clsAxisRangeDialog(parent, {7215, 2055, 6975, 1440, 2160, 4935, 2880, 1560, 1695, 1935}, 20.0f,
                         QStringLiteral("20.000")) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Set X-Axis Time Range")));
  lblInstructions->setText(
      QStringLiteral("Please set the X-axis time range in seconds, using origin and end point values."));
  lblOrigin->setText(QStringLiteral("Time Origin (sec):"));
  lblEndPoint->setText(QStringLiteral("Time End Point (sec):"));
}

// Each mode tests one bound: with negative times allowed the origin is free, so -10 to 0 passes;
// otherwise an origin of -1 is refused. Fail gets the box to correct and its result is the answer.
bool frmXAxisRange::CheckSigns(float origin, float endPoint) {
  if (m_allowNegative && endPoint < 0.0f)
    return Fail(QStringLiteral("End Point Is Negative"),
                QStringLiteral("The end point is less then 0.  The end point time can not be negative.  Please enter "
                               "a new end point."),
                txtEndPoint);
  if (!m_allowNegative && origin < 0.0f)
    return Fail(QStringLiteral("Origin Is Negative"),
                QStringLiteral("The origin is less then 0.  Time can not be negative.  Please enter a new origin."),
                txtOrigin);
  return true;
}
