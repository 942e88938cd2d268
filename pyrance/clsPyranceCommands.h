#pragma once
// The one-click commands of the Pyrance panel: the cmdControl buttons, the
// "Auto" check box, the cboControl combos, the pulse-mode sequence and the
// two send-all buttons. Which value in which type goes to which put is
// data (Command, ComboPut); the puts leave through the panel's put path.
//
// Two things differ from a plain replay of Enter actions. The pulse-mode
// sequence checks every box it will send before its first put, so the unit
// is never put into pulse mode with part of its state set and the end mark.
// The send-all buttons pass over boxes and combos the unit lacks (Tag below
// 0): no warning for a field the user cannot edit, no put to index -1.
#include <QString>
#include <QVariant>
#include <vector>

class clsPyrancePanel;

class clsPyranceCommands {
 public:
  enum class Action {
    Put,            // SendPutCommand(Tag, value, True)
    RfOn,           // the put, then the RF on-time countdown
    RfOff,          // TurnRfOff
    Direct,         // SendVexaPutCommand raised directly, no "Has Control" flash
    AutoEnable,     // AutoInterfaceEnableClick; nothing is sent
    PulsingEnable,  // integer or Boolean by boolPulsingModePut
    PulseMode,      // SendPulseModeSettings
    Cw,             // 1.5 unsaved to the state-1 duty factor, then Enter on the setpoint
    MasterSlave,    // by the "Pulse Mode" lamp: to CW, the mode, back to pulse mode
  };
  struct Command {
    int index;
    Action action;
    QVariant value;  // bool, qint16 or double; PulsingEnable: the Boolean form
  };
  // The row of a cmdControl index; nullptr for one the panel lacks.
  static const Command* FindCommand(int index);

  enum class ComboValue { Position, Boolean };
  // How a cboControl index sends; false for one that sends nothing.
  static bool ComboPut(int index, ComboValue& how);

  explicit clsPyranceCommands(clsPyrancePanel& panel);

  void cmdControl_Click(int index);
  void chkControl_Click(int index);
  void cboControl_Click(int index);
  void cmdControlSendAllPulseSettings_Click();
  void cmdControlSendAllFrequencySettings_Click();

 private:
  // false when a box failed the check and nothing was sent.
  bool SendPulseModeSettings();
  // The boxes of the sequence by the number of states, in sending order.
  std::vector<int> PulseSequenceBoxes() const;
  // Every box of the sequence would send, and the end mark's index (-1
  // for none) reads.
  bool PulseSequenceReady(int& markTag);
  bool ButtonTag(const QString& array, int index, int& tag, const QString& procedure);
  void EnterIfBound(int box);
  void ComboIfBound(int combo);

  clsPyrancePanel& m_panel;
};
