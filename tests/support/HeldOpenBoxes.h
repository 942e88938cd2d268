#pragma once
// A dialog service whose boxes stay up while the test clock runs on: each
// box advances the clock by HeldMs before it is answered, as a user who
// reads it first does. Timers fire inside the box as they would in its own
// event loop.
#include "common/modClock.h"
#include "common/modDialogs.h"

class clsHeldOpenBoxes : public clsScriptedDialogService {
 public:
  clsHeldOpenBoxes(clsTestClock& clock, qint64 heldMs) : m_clock(clock), m_heldMs(heldMs) {}
  Result MessageBox(QWidget* parent, Icon icon, const QString& title, const QString& text, Buttons buttons) override {
    const Result r = clsScriptedDialogService::MessageBox(parent, icon, title, text, buttons);
    m_clock.Advance(m_heldMs);
    return r;
  }

 private:
  clsTestClock& m_clock;
  qint64 m_heldMs;
};
