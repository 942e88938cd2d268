#pragma once
// Entry defaults of the Pyrance panel: the VEXA work station hands back
// each value it keeps as last sent, and the panel writes it into the entry
// controls bound to that put, in their display units, sending nothing. A
// fixed table handles the boxes whose unit or format differs from the
// put's; every other bound box and combo takes the value as it is, a
// single-precision value in engineering notation.
#include <QString>
#include <QVariant>

class clsPyrancePanel;

class clsPyranceDefaults {
 public:
  explicit clsPyranceDefaults(clsPyrancePanel& panel) : m_panel(panel) {}

  // The control events are off while it runs and on afterwards.
  void ControlTextDefault(int intCommandIndex, const QVariant& vntData);
  // Position 1 for a value that is True, else 0. False when the value is
  // not a Boolean or the combo lacks the position.
  bool SetComboBoolean(const QVariant& vntData, int comboId, QString* error = nullptr);
  // The combo's item for the value as a Boolean; false when it is none.
  bool ComboBooleanText(const QVariant& vntData, int comboId, QString& text) const;

  // How a value reads as text in a box and in the log: Booleans as
  // "True"/"False", numbers so that they read back as the same number.
  static QString ValueText(const QVariant& v);
  static bool ToBoolean(const QVariant& v, bool& out);
  // A flag as text ("True", "False", case aside); a number reads as True
  // unless it is 0. Anything else does not read as a Boolean.
  static bool ReadBoolean(const QString& text, bool& value);
  static bool ToDouble(const QVariant& v, double& out);

 private:
  // The table's rows; true when a row took the index (written or failed).
  bool TableRow(int index, const QVariant& v);
  void Scan(int index, const QVariant& v);
  void Fail(int index, const QVariant& v, const QString& error);
  int TagOf(int id) const;

  clsPyrancePanel& m_panel;
};
