#pragma once
// One key or login that a command must send to a unit, the same way for
// every download and tool: the value stored in the per-user secrets file
// is used without asking; with none stored the user is asked with the
// masked prompt and the entry is checked before anything is sent. An entry
// is written to the file only when the user ticked "Save" and the unit then
// took it (Accepted); a refused or cancelled one is kept nowhere. Neither
// the value nor any part of it reaches the debug log or a box.
//
// Use: Obtain before the first byte goes out; on Ready send Value(); call
// Accepted once the unit took it.
#include <QString>
#include <functional>

class QWidget;

class clsSecretEntry {
 public:
  struct Spec {
    QString section;       // in the secrets file
    QString key;
    QString name;          // "Service Key", in captions and boxes
    QString form;          // "three letters", in the prompt and the refusal
    QString owner;         // the command, first in the prompt's caption and box titles
    std::function<bool(const QString&)> isValid;
    // Refuse, as a control character is, any character outside printable
    // ASCII: for a login that two protocols encode differently.
    bool printableAsciiOnly = false;
  };
  enum class Result { Ready, Canceled, Refused };
  using LogSink = std::function<void(const QString&)>;

  explicit clsSecretEntry(Spec spec, QString strSecretsPath = QString());

  // The stored value, else the user's entry. Canceled: the user cancelled
  // (logged, no box). Refused: a stored value or an entry of the wrong form
  // (a box says so, naming the file for a stored one). An entry holding a
  // control character is refused with its box and asked for again. Nothing
  // is sent by the caller on Canceled or Refused.
  Result Obtain(QWidget* parent, const LogSink& log);
  const QString& Value() const { return m_value; }
  // True when the text holds a character below 0x20 (NUL, TAB, LF, CR,
  // ESC...): sent to a unit it would end a line or start a command.
  static bool HasControlCharacter(const QString& strText);
  // The words every refusal of such a text uses.
  static QString ControlCharacterText();
  // True when every character is printable ASCII (0x20 to 0x7E).
  static bool IsPrintableAscii(const QString& strText);
  // The words a refusal of a text with a character above 0x7E uses.
  static QString NotAsciiText();
  // Why the text cannot be sent (control character, or with
  // boolAsciiOnly a character outside printable ASCII); empty when it can.
  static QString UnsendableText(const QString& strText, bool boolAsciiOnly);
  // True when the value came from the prompt rather than the file.
  bool Entered() const { return m_entered; }
  // The unit took the value: an entry with "Save" ticked is stored now
  // (a failed write is logged and shown; the command goes on).
  void Accepted(QWidget* parent, const LogSink& log);
  QString Path() const { return m_path; }

 private:
  Spec m_spec;
  QString m_path;
  QString m_value;
  bool m_entered = false;
  bool m_save = false;
};
