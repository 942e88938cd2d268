/*
 * Holds the fixed tables of value entries and one-letter switches, with their message box texts,
 * and turns typed text into command strings. An entry's text passes through NormaliseEntry first;
 * the Value it yields is not below 0, so ValueCommand accepts it, and PopupCommand then gives the
 * recipe form of the finished command. The tables are built on first use and not changed
 * afterwards, so references and pointers into them stay valid while the program runs. Nothing is
 * sent from here; the caller queues the strings.
 */
#include "arvelle/modArvelleCommands.h"

#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modNumericText.h"

#include <limits>

namespace modArvelleCommands {
namespace {
// Both row makers copy this text into their rows, so the tables must not be asked for from another
// file's static initialiser, which could run before this constant is built.
const QString CheckLog = QStringLiteral("Please check the debug log for details.");

// The row is filled by position, and four of its texts follow one another with the same type, so a
// swapped pair would still compile. Keep the order of EntryRow's fields. The titles end in " - ",
// which leaves room for text after them.
EntryRow MakeEntry(const char* name, char letter, const char* what, const char* titleWhat, const char* failWhat,
                   const char* failTitleWhat) {
  const QString w = QString::fromLatin1(what);
  return {QString::fromLatin1(name),
          QChar::fromLatin1(letter),
          QStringLiteral("Invalid ") + QString::fromLatin1(titleWhat) + QStringLiteral(" - "),
          QStringLiteral("The ") + w + QStringLiteral(" is not numeric.  Please enter a new ") + w +
              QStringLiteral(" and try again."),
          QStringLiteral("Error Sending ") + QString::fromLatin1(failTitleWhat) + QStringLiteral(" Command - "),
          QStringLiteral("There was an error sending the ") + QString::fromLatin1(failWhat) +
              QStringLiteral(" command.  ") + CheckLog};
}

// The note is joined directly to the texts around it, so a note that is not empty must end in its
// own two spaces.
SwitchRow MakeSwitch(const char* name, const char* caption, const char* menuCaption, const char* shortcut, char letter,
                     const char* titleWhat, const char* failWhat, const char* note = "") {
  const QString n = QString::fromLatin1(name);
  // Filled by position like MakeEntry. The menu name drops "LevelingMode" while the button name
  // keeps it: "LevelingModeOpenLoop" gives cmdControlLevelingModeOpenLoop and mnuControlOpenLoop.
  // The copy QString(n) is needed because remove works in place and n is const.
  return {QStringLiteral("cmdControl") + n,
          QString::fromLatin1(caption),
          QStringLiteral("mnuControl") + QString(n).remove(QStringLiteral("LevelingMode")),
          QString::fromLatin1(menuCaption),
          QString::fromLatin1(shortcut),
          QChar::fromLatin1(letter),
          QStringLiteral("Error Sending ") + QString::fromLatin1(titleWhat) + QStringLiteral(" Command - "),
          QStringLiteral("There was an error sending the ") + QString::fromLatin1(failWhat) +
              QStringLiteral(" command.  ") + QString::fromLatin1(note) + CheckLog};
}
}  // namespace

// The enum value is the index and is not checked, so the rows must stand in the order of Entry,
// and a new Entry needs both a row and a larger EntryCount.
const EntryRow& EntryInfo(Entry e) {
  static const EntryRow rows[EntryCount] = {
      MakeEntry("Setpoint", 'P', "setpoint", "Setpoint", "setpoint", "Setpoint"),
      MakeEntry("PulseHighTime", 'Q', "pulsing high time", "Pulsing High Time", "pulsing high time",
                "Pulsing High Time"),
      MakeEntry("PulseLowTime", 'X', "pulsing low time", "Pulsing Low Time", "pulsing low time", "Pulsing Low Time"),
  };
  return rows[int(e)];
}

const QList<SwitchRow>& Switches() {
  static const char* const pulsing = "The unit may not support pulsing.  ";
  static const char* const cex = "The unit may not support CEX.  ";
  // Each letter here differs from the others and from the P, Q and X of the value entries. Keep it
  // so: SwitchByLetter returns the first match, and a repeated letter would hide the later row.
  static const QList<SwitchRow> rows{
      MakeSwitch("RS232InterfaceEnable", "Interface Enable", "Interface &Enable", "Ctrl+E", 'E',
                 "RS232 Interface Enable", "RS232 interface enable"),
      MakeSwitch("RS232InterfaceDisable", "Interface Disable", "&Interface Disable", "Ctrl+I", 'I',
                 "RS232 Interface Disable", "RS232 interface disable"),
      MakeSwitch("RfOn", "RF On", "RF O&n", "Ctrl+N", 'N', "RF On", "RF on"),
      MakeSwitch("RfOff", "RF Off", "RF O&ff", "Ctrl+F", 'F', "RF Off", "RF off"),
      MakeSwitch("LevelingModeForward", "Forward Leveling", "Forward &Leveling", "", 'A', "Forward Leveling Mode",
                 "forward power leveling mode"),
      MakeSwitch("LevelingModeLoad", "Load Leveling", "Load Le&veling", "", 'V', "Load Leveling Mode",
                 "load power leveling mode"),
      MakeSwitch("LevelingModeExternal", "External Leveling", "External Levelin&g", "", 'G',
                 "External Leveling Mode", "external power leveling mode"),
      MakeSwitch("LevelingModeOpenLoop", "Open Loop", "&Open Loop", "", 'O', "Open Loop Leveling Mode",
                 "open loop power leveling mode"),
      MakeSwitch("PulsingEnable", "Pulsing Enable", "P&ulsing Enable", "Ctrl+U", 'U', "Pulsing Enable",
                 "pulsing enable", pulsing),
      MakeSwitch("PulsingDisable", "Pulsing Disable", "Pulsing Dis&able", "Ctrl+Y", 'Y', "Pulsing Disable",
                 "pulsing disable", pulsing),
      MakeSwitch("CexEnable", "CEX Enable", "&CEX Enable", "", 'C', "CEX Enable", "CEX enable", cex),
      MakeSwitch("CexDisable", "CEX Disable", "CE&X Disable", "", 'J', "CEX Disable", "CEX disable", cex),
      MakeSwitch("SaveConfig", "Save Configuration", "&Save Configuration", "", 'S', "Save Configuration",
                 "save configuration"),
  };
  return rows;
}

// The match is case-sensitive, so the lower-case letter of a popup command finds nothing until it
// is raised. P, Q and X give null too, being value entries. The row belongs to the static table
// and must not be deleted.
const SwitchRow* SwitchByLetter(QChar letter) {
  for (const SwitchRow& r : Switches())
    if (r.Letter == letter) return &r;
  return nullptr;
}

std::optional<QString> ValueCommand(QChar letter, qint64 value) {
  // A minus sign would end up among the padding zeros, so a negative value gives no command at
  // all.
  if (value < 0) return std::nullopt;
  return QString(letter) + modMain::PadLeft(QString::number(value), QStringLiteral("0"), ValueWidth);
}

QString PopupCommand(const QString& command) { return command.isEmpty() ? command : command.left(1).toLower() + command.mid(1); }

// Rounding comes before the step: "149.5" with step 10 becomes 150, then 160. Text stays empty
// unless InRange is true, so a caller must test InRange before writing it back.
Normalised NormaliseEntry(const QString& text, int step) {
  Normalised n;
  double v = 0;
  if (!modNumericText::ParseNumber(text, v)) return n;
  n.Numeric = true;
  const auto rounded = modNumeric::RoundHalfEven(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
  if (!rounded) return n;  // beyond a 32-bit whole number: nothing written
  qint64 r = *rounded + step;
  // "40" with the step -100 gives -60, which is stored and shown as 0.
  if (r < 0) r = 0;
  n.InRange = true;
  n.Value = r;
  n.Text = QString::number(r);
  return n;
}

}  // namespace modArvelleCommands
