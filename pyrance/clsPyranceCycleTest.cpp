/*
 * Runs a repeating RF on/off test by pressing the panel's own controls. The menu item's check mark
 * is the running state: a click turns it on, asks for confirmation, sets the unit up and starts
 * the timer, and a second click stops the test. From then on each tick ends one period, with
 * boolCycleTestRfOn telling which kind it was. An on period is checked and RF switched off; an off
 * period just leads to RF on. A failed check ends the test through Fail.
 */
#include "pyrance/clsPyranceCycleTest.h"

#include "common/clsXTimer.h"
#include "common/modDialogs.h"
#include "common/modNumericText.h"
#include "common/modSteps.h"
#include "pyrance/clsPyrancePanel.h"

#include <exception>
#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A check of a forward power: the caption as DisplayData left it, read as
// the C locale reads a single (grouping taken, "1,5" not); one that is not
// a number ("N/A", empty, "nan") or is beyond a single fails. "inf" has
// always counted as a power, so an infinite reading alone passes the range.
bool ShowsPower(const QString& caption) {
  using namespace modNumericText;
  // These limits are what make an infinite reading count as out of range, the case let through
  // below.
  const double most = double(std::numeric_limits<float>::max());
  const NumberReading watts = ReadNumber(caption.trimmed(), NumberForm::CLocale, -most, most);
  if (!watts)
    return watts.refusal == NumberRefusal::OutOfRange && watts.value == std::numeric_limits<double>::infinity();
  // The comparison is made in single precision: 0.9 fails, while 0.99999999 rounds to 1 and
  // passes.
  return float(watts.value) >= 1.0f;
}

}  // namespace

QString clsPyranceCycleTest::ConfirmTitle() { return QStringLiteral("Run RF On/Off Cycle Test For MORLAN-129?"); }

QString clsPyranceCycleTest::ConfirmText() {
  return QStringLiteral(
             "This will cycle RF on/off and manipulate the power levels of the generator, put it into pulse slave "
             "mode, and turn off frequency tuning.  ") +
         kCrLf + kCrLf +
         QStringLiteral(
             "Please make sure the unit is in a safe state to run this test and there is a proper sync input signal "
             "is present.  ") +
         kCrLf + QStringLiteral("This will not turn the rail on.  Please turn on the rail before starting the test!") +
         kCrLf +
         QStringLiteral(
             "This will not set the ramp settings, there are too many. Set them properly before running the test.") +
         kCrLf + kCrLf + QStringLiteral("Are you sure that you wish to proceed with this test?");
}

clsPyranceCycleTest::clsPyranceCycleTest(clsPyrancePanel& panel) : m_panel(panel) {
  m_panel.SetMenuClickHandler(MenuItem, [this] { mnuToolsTestMORLAN129_Click(); });
  m_panel.SetCycleTestTick([this] { CycleRfTestTimer(); });
}

// Already true while the confirmation box is open, because the mark is set before the question is
// asked.
bool clsPyranceCycleTest::Running() const { return m_panel.MenuChecked(MenuItem); }

// A button the panel lacks is passed over silently; it is neither logged nor counted as a failed
// step.
void clsPyranceCycleTest::Press(const QString& array, int index) {
  const int id = m_panel.Controls().Find(array, index);
  if (id >= 0) m_panel.PressButton(id);
}

void clsPyranceCycleTest::SetListIndex(const QString& array, int index, int position) {
  const int id = m_panel.Controls().Find(array, index);
  if (id >= 0) m_panel.Controls().SetListIndex(id, position);
}

// The default for where is evaluated at the call, so the location handed on is that of the
// individual step, not of this wrapper.
void clsPyranceCycleTest::Step(const std::function<void()>& step, const std::source_location& where) {
  modSteps::Run(m_panel.ErrorLog(), QStringLiteral("frmPyranceWorkStation"), step, where);
}

void clsPyranceCycleTest::mnuToolsTestMORLAN129_Click() {
  clsXTimer* timer = m_panel.tmrTimer(4);
  // The click toggles: an unmarked item means start, a marked one means stop.
  const bool checked = !m_panel.MenuChecked(MenuItem);
  m_panel.SetMenuChecked(MenuItem, checked);
  if (checked) {
    const auto answer = modDialogs::Service().MessageBox(m_panel.DialogParent(), IDialogService::Icon::Warning, ConfirmTitle(),
                                                         ConfirmText(), IDialogService::Buttons::OkCancel);
    // Declining takes the mark back before any control has been touched.
    if (answer != IDialogService::Result::Ok) {
      m_panel.SetMenuChecked(MenuItem, false);
      timer->setEnabled(false);
      return;
    }
    const QString cbo = QStringLiteral("cboControl");
    const QString cmd = QStringLiteral("cmdControl");
    // The number of states comes first because the pulse sequence reads it to choose its boxes:
    // position 0 means 39, 44, 40 and 41, then the end mark.
    Step([&] {
      const int id = m_panel.Controls().Find(QStringLiteral("cboNumberOfStates"));
      if (id >= 0) m_panel.Controls().SetListIndex(id, 0);
    });
    Step([&] { Press(cmd, 2); });
    Step([&] { Press(cmd, 75); });
    // Setting the position is enough to send it, since each accepted set runs the combo's click
    // handler, even if the combo already stood at 1.
    Step([&] { SetListIndex(cbo, 64, 1); });
    Step([&] { SetListIndex(cbo, 65, 1); });
    // SetText only fills the box. The value goes out with the pulse sequence, so boxes 40 and 41
    // must be filled before buttons 71 and 68 are pressed, as either can start that sequence.
    Step([&] {
      const int id = m_panel.Controls().Find(QStringLiteral("txtControl"), 40);
      if (id >= 0) m_panel.Controls().SetText(id, QStringLiteral("500"));
    });
    Step([&] {
      const int id = m_panel.Controls().Find(QStringLiteral("txtControl"), 41);
      if (id >= 0) m_panel.Controls().SetText(id, QStringLiteral("100"));
    });
    Step([&] { Press(cmd, 71); });
    Step([&] { Press(cmd, 68); });
    Step([&] { Press(cmd, 0); });
    // Matches the RF On press just above, so the first tick runs the checks. It is set even if a
    // step failed. The first on period gets an interval of 1000, later periods 500.
    m_panel.boolCycleTestRfOn = true;
    timer->setInterval(1000);
    timer->setEnabled(true);
    return;
  }
  // Stopped by the user or by Disconnect, in either running state.
  timer->setEnabled(false);
  // The timer is stopped first so that no later tick can press RF On again.
  Step([&] { Press(QStringLiteral("cmdControl"), 1); });
}

// RF is switched off through the panel directly, not through the button. Being a Step, a failure
// there is logged and the box still appears. boolCycleTestRfOn needs no reset, as the next start
// sets it.
void clsPyranceCycleTest::Fail(const QString& text) {
  m_panel.SetMenuChecked(MenuItem, false);
  m_panel.tmrTimer(4)->setEnabled(false);
  // RF off first: the box may stand for a long time.
  Step([&] { m_panel.TurnRfOff(); });
  modDialogs::Service().MessageBox(m_panel.DialogParent(), IDialogService::Icon::Warning, FailedTitle, text);
}

// By the time this returns false, Fail has already stopped the timer, so the caller must return at
// once and not start it again.
bool clsPyranceCycleTest::Check(bool passed, const QString& text) {
  if (!passed) Fail(text);
  return passed;
}

void clsPyranceCycleTest::CycleRfTestTimer() {
  clsXTimer* timer = m_panel.tmrTimer(4);
  // Stopped while the tick works, so that a slow press or an open box cannot overlap with another
  // tick. Only the end of the method starts it again, which is why a failed check leaves it off.
  timer->setEnabled(false);
  if (m_panel.boolCycleTestRfOn) {
    const auto& c = m_panel.Controls();
    // A control missing from the registry gives a null pointer, which counts as a failed check.
    // The first failure returns, so one bad period shows one box.
    const PyranceControl* lamp = c.Get(QStringLiteral("shpStatus"), 0);
    const PyranceControl* fwd1 = c.Get(QStringLiteral("lblStatusValue"), 51);
    const PyranceControl* fwd2 = c.Get(QStringLiteral("lblStatusValue"), 52);
    if (!Check(lamp && lamp->fillColor == modPyranceColors::Cyan,
               QStringLiteral("Test Failed Due To RF being OFF When It Should Be ON!!")))
      return;
    if (!Check(fwd1 && ShowsPower(fwd1->text),
               QStringLiteral("Test Failed Due To Forward Power 1 Showing 0 Output Power!!")))
      return;
    if (!Check(fwd2 && ShowsPower(fwd2->text),
               QStringLiteral("Test Failed Due To Forward Power 2 Showing 0 Output Power!!")))
      return;
    Step([&] { Press(QStringLiteral("cmdControl"), 1); });
  } else {
    Step([&] { Press(QStringLiteral("cmdControl"), 0); });
  }
  // Flips even when the press failed. If RF On did not take effect, the next tick finds the lamp
  // not cyan and ends the test.
  m_panel.boolCycleTestRfOn = !m_panel.boolCycleTestRfOn;
  timer->setInterval(500);
  timer->setEnabled(true);
}
