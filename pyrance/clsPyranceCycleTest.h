#pragma once
// The RF on/off cycle test of the Pyrance panel: after a confirmation it
// sets the unit up for two-state slave pulsing by operating the panel's
// own controls, then switches RF on and off on tmrTimer(4), checking at the
// end of each on period that the RF On lamp is lit and that both forward
// powers read at least 1 W. The test sends nothing itself: every put goes
// through the buttons and combos it presses.
//
// A failed check switches RF off before its box, so a generator that
// misbehaves is never left energised; a forward power that does not read
// as a number counts as a failed check of that power.
#include <QString>
#include <functional>
#include <source_location>

class clsPyrancePanel;

class clsPyranceCycleTest {
 public:
  inline static const QString MenuItem = QStringLiteral("mnuToolsTestMORLAN129");
  inline static const QString FailedTitle = QStringLiteral("MORLAN-129 Test Failed");
  static QString ConfirmTitle();
  static QString ConfirmText();

  // Takes over the click of the menu item and the tick of tmrTimer(4).
  explicit clsPyranceCycleTest(clsPyrancePanel& panel);

  void mnuToolsTestMORLAN129_Click();
  void CycleRfTestTimer();
  bool Running() const;

 private:
  void Press(const QString& array, int index);
  void SetListIndex(const QString& array, int index, int position);
  // false after the failure box of a check that did not pass.
  bool Check(bool passed, const QString& text);
  void Fail(const QString& text);
  // Each step runs even when an earlier one failed; a failing one is logged.
  void Step(const std::function<void()>& step,
            const std::source_location& where = std::source_location::current());

  clsPyrancePanel& m_panel;
};
