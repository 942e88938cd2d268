#pragma once
// The Arvelle control commands as one table, and the pure rules behind the
// value entries: every command goes out without a carriage return; a value
// command is its upper-case letter and the value padded with "0" to six
// digits; the recipe popup holds the lower-case letter (and the same
// digits). An entry's text is checked as a number, rounded halves to even,
// stepped, floored at 0 and written back. A value of seven or more digits
// goes out with all its digits; no upper limit is applied. Only an entry
// beyond a 32-bit whole number is dropped, without a word.
#include <QList>
#include <QString>
#include <optional>

namespace modArvelleCommands {

inline constexpr int ValueWidth = 6;

enum class Entry { Setpoint = 0, PulseHighTime = 1, PulseLowTime = 2 };
inline constexpr int EntryCount = 3;
// The four step buttons of every entry: fast down, slow down, slow up, fast up.
inline constexpr int Steps[4] = {-100, -10, 10, 100};

struct EntryRow {
  QString Name;  // "Setpoint": txtControlSetpoint, cmdControlSetpoint, ...
  QChar Letter;
  QString InvalidTitle;
  QString NotNumericText;
  QString FailureTitle;
  QString FailureText;
};
const EntryRow& EntryInfo(Entry e);

// The thirteen one-letter commands, in the Control menu's order.
struct SwitchRow {
  QString Button;       // "cmdControlRfOn"
  QString Caption;      // "RF On"
  QString MenuName;     // "mnuControlRfOn", "mnuControlOpenLoop"
  QString MenuCaption;  // "RF O&n"
  QString Shortcut;     // "Ctrl+N", or empty
  QChar Letter;
  QString FailureTitle;
  QString FailureText;
};
const QList<SwitchRow>& Switches();
const SwitchRow* SwitchByLetter(QChar letter);

// "P" + 150 -> "P000150", "P" + 1234567 -> "P1234567"; nullopt when the
// value is negative.
std::optional<QString> ValueCommand(QChar letter, qint64 value);
// The recipe popup's text of a command: its letter in lower case.
QString PopupCommand(const QString& command);

// An entry's text through the check, the rounding and the step.
struct Normalised {
  bool Numeric = false;  // false: the not-numeric box, nothing else
  bool InRange = false;  // false: beyond a 32-bit whole number, nothing written or sent
  qint64 Value = 0;
  QString Text;  // what the entry shows afterwards (when numeric)
};
Normalised NormaliseEntry(const QString& text, int step);

}  // namespace modArvelleCommands
