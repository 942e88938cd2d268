#pragma once
// Value entry of the Pyrance panel: what Enter and the step buttons do in
// the four entry arrays (txtControl, txtControlFrequency, txtControlArc,
// txtControlMatch), each field's operation, limits, factor, steps and
// warning texts as data, over the value adjust operations. The put leaves
// through the panel's put path with the box's Tag as its index.
#include "pyrance/modPyranceValueAdjust.h"

#include <QString>

class clsPyrancePanel;

class clsPyranceEntry {
 public:
  struct Field {
    modPyranceValueAdjust::Operation op;
    double min;
    double max;
    double factor;
    double fastStep;
    double slowStep;
    const char* titlePrefix;  // "Invalid Setpoint - "
    const char* words;        // "setpoint"
  };

  // Gives the panel the click and Enter handlers of the entry arrays.
  explicit clsPyranceEntry(clsPyrancePanel& panel);

  // The rows of each array; nullptr for an index without one.
  static const Field* ControlField(int index);
  static const Field* FrequencyField(int index);
  static const Field* ArcField(int index);
  static const Field* MatchField(int index);

  // The entry dispatcher of txtControl: step 0 for Enter, else plus or
  // minus a step of the step table. A failure is logged, nothing is sent.
  void ControlAdjust(int intControlIndex, double step);
  // Whether Enter on txtControl(index) would send its put, without writing
  // or sending: a text that is not numeric gives the field's warning box
  // and the focus, any other failure is logged as ControlAdjust logs it.
  bool ControlCanSend(int intControlIndex);
  void ControlFrequencyAdjust(int index, double step);
  void ControlArcAdjust(int index, double step);
  // Enter of a capacitor box (0 to 2), "Recall" (3) and "Store" (4).
  void cmdControlMatch_Click(int index);
  // The match step buttons: index 0 to 2 step and send; the preset number
  // box (3) steps without sending.
  void MatchStep(int index, int step);

  // Enter in a box of each array: the adjust with step 0, then the box's
  // whole text selected.
  void txtControl_KeyPress(int index);
  void txtControlFrequency_KeyPress(int index);
  void txtControlArc_KeyPress(int index);
  void txtControlMatch_KeyPress(int index);

 private:
  enum class Run { Sent, Warned, Failed };
  // One operation on a box: warning, write-back and put.
  // With check true nothing is written or sent: only the warning box shows.
  Run Apply(int boxId, const QString& tagSource, const Field& f, double step, QString* error, bool check = false);
  Run ControlRun(int intControlIndex, double step, bool check);
  bool PutIndex(int id, int& index, QString* error) const;

  clsPyrancePanel& m_panel;
};
