#pragma once
// The six value adjust operations of the panel's entry boxes, without the
// boxes: from the text in a box, a step, the limits and a factor, what the
// box then shows and what value goes to the unit, in its type.
//
// Integer operations convert the text rounding halves to even and add the
// step in checked 32-bit arithmetic. The single-precision operations work
// in float, as the unit's single values do (1.55 in the arc scale box sends
// 16, 1.45 sends 14). The scaling that sends an integer (kHz to Hz, usec to
// nsec) is computed in double precision, so 27120.001 kHz sends 27120001 Hz
// and no value beyond the 32-bit range passes the clamp.
#include <QString>
#include <QVariant>

namespace modPyranceValueAdjust {

enum class Operation {
  ControlAdjustLong,
  ControlAdjustLongNoSend,
  ControlScaleLong,
  ControlScaleSingle,
  ControlAdjustSingle,
  ControlScaleAdjustLong,
};

enum class Outcome {
  Done,        // text written back, value to send (none for the no-send operation)
  NotNumeric,  // the warning box; nothing written, nothing sent
  OutOfRange,  // the text or the sum does not fit the operation's type
};

struct Result {
  Outcome outcome = Outcome::NotNumeric;
  QString text;    // what the box shows afterwards
  QVariant value;  // int (32-bit) or float; invalid when nothing is sent
  QString error;   // the failure's description for OutOfRange ("Overflow")
};

// step, min, max and factor in the operation's own kind: whole numbers for
// the integer operations; the factor of ControlScaleAdjustLong is a whole
// number taken as a single.
Result Adjust(Operation op, const QString& text, double step, double min, double max, double factor = 1);

// The warning text of a field: "The <words> is not numeric.  Please enter a
// new <words> and try again."
QString NotNumericText(const QString& words);

// A number written back after double-precision scaling: as many digits as
// it takes to read back as the same value, "." always.
QString DoubleText(double v);

inline constexpr int32_t MaxLong = 2147483647;
// The single 0x3A83126F (0.001 as the unit's factor) and 0xFF7FFFFD.
float SingleFromBits(uint32_t bits);

}  // namespace modPyranceValueAdjust
