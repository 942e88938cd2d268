/*
 * Runs a recipe as a chain of single timer shots. Run checks the channel and the step list,
 * selects row 0 and enables the timer; each tick then switches the timer off, handles the selected
 * row and enables the timer again only if the run goes on. The model's selected row is the
 * position in the recipe, and the stopwatch is restarted at each step change so that a delay
 * counts from the start of its own step. Stop is the common end for a finished recipe, a failed
 * send, a replaced recipe and an exception.
 */
#include "terminaltools/clsRecipeRunner.h"

#include "common/modDialogs.h"
#include "common/modProgram.h"

#include <cmath>
#include <exception>

namespace {
QString T(const char* s) { return QString::fromLatin1(s); }

// The number a run-time failure of a tick shows before its description.
constexpr int RunTimeErrorNumber = 1;

// Seconds as the stopwatch gives them: fixed point with four decimals.
double FixedPoint(double seconds) { return std::round(seconds * 1e4) / 1e4; }

const QString PortNotOpenTitle = QStringLiteral("Recipe - Port Not Open");
}  // namespace

clsRecipeRunner::clsRecipeRunner(clsRecipeModel* model, QObject* parent) : QObject(parent), m_model(model) {
  m_timer.setInterval(TickIntervalMs);
  connect(&m_timer, &clsXTimer::Tick, this, &clsRecipeRunner::tmrRecipeLoop_Timer);
  connect(m_model, &clsRecipeModel::StepsCleared, this, &clsRecipeRunner::OnStepsCleared);
}

clsRecipeRunner::~clsRecipeRunner() { m_timer.setEnabled(false); }

// Rows count from 0 and the status from 1, so row 0 reads "Running Recipe Step 1: ".
QString clsRecipeRunner::StepStatus(int row, const QString& strText) {
  return T("Running Recipe Step ") + QString::number(row + 1) + T(": ") + strText;
}

QString clsRecipeRunner::DelayText(float r) { return QString::number(double(r), 'f', 1) + T(" (sec)"); }

void clsRecipeRunner::SetRecipeStatus(const QString& strStatus) {
  m_status = strStatus;
  emit RecipeStatusUpdated(strStatus);
}

void clsRecipeRunner::UpdateButtons() {
  if (m_updateButtons)
    m_updateButtons();
  else
    emit RecipeButtonsUpdated();
}

void clsRecipeRunner::Box(const QString& strTitle, const QString& strText) {
  modDialogs::Service().MessageBox(m_dialogParent, IDialogService::Icon::Warning, modProgram::BoxTitle(strTitle),
                                   strText);
}

// Only raises a flag; the next tick sees it and calls Stop, so the run is not ended from inside
// the model's signal.
void clsRecipeRunner::OnStepsCleared() {
  if (Running()) m_recipeReplaced = true;
}

void clsRecipeRunner::Run() {
  if (!m_channel || !m_channel->PortOpen()) {
    Box(PortNotOpenTitle,
        T("The port is not open.  The recipe can not be run.  ") + T("Please open the port and try again."));
    return;
  }
  if (m_model->StepCount() == 0) {
    Box(T("Recipe Is Empty"),
        T("The recipe is empty.  Please open a recipe or add steps to the recipe and try again."));
    return;
  }
  emit RecipeStarting();
  m_recipeReplaced = false;
  m_model->setSelectedRow(0);
  // The first step may be a delay, so its time has to start here and not at the first tick.
  m_stopwatch.StartTimer();
  SetRecipeStatus(StepStatus(0, m_model->Steps().at(0).DisplayText));
  m_timer.setEnabled(true);
  UpdateButtons();
}

void clsRecipeRunner::Stop() {
  m_timer.setEnabled(false);
  m_recipeReplaced = false;
  SetRecipeStatus(StoppedStatus);
  UpdateButtons();
  emit RecipeStopped();
}

// Clears the same state as Stop but leaves the status text and the buttons alone and raises no
// signal.
void clsRecipeRunner::Unload() {
  m_timer.setEnabled(false);
  m_recipeReplaced = false;
}

// With five steps and loop entry 2 selected, row 4 is the last, so the next row is 2. A one-step
// recipe that loops selects row 0 again.
bool clsRecipeRunner::AdvanceRecipeStep() {
  const int last = m_model->StepCount() - 1;
  const int row = m_model->SelectedRow();
  int next;
  if (row >= last) {
    if (!m_model->Loop()) return false;
    // Entry k of the loop-back list names step k + 1.
    next = m_model->LoopStepIndex();
  } else {
    next = row + 1;
  }
  // Guards the at() below, for instance against a loop index of -1.
  if (next < 0 || next > last) return false;
  m_model->setSelectedRow(next);
  SetRecipeStatus(StepStatus(next, m_model->Steps().at(next).DisplayText));
  return true;
}

void clsRecipeRunner::HaltedTick(int row, const RecipeStep& step) {
  const float r = float(FixedPoint(double(step.DelaySeconds)) - m_stopwatch.ElapsedTime());
  if (step.StepType == RecipeStepType::Delay) {
    const QString delay = T("Delay = ");
    if (r < -1.0f)
      SetRecipeStatus(StepStatus(row, delay + T("0.0 (sec) - Halted")));
    else if (r < 0.0f)
      SetRecipeStatus(StepStatus(row, delay + T("0.0 (sec)")));
    else
      SetRecipeStatus(StepStatus(row, delay + DelayText(r)));
  } else if (r < -1.0f) {
    SetRecipeStatus(StepStatus(row, step.DisplayText + T(" - Halted")));
  }
  m_timer.setEnabled(true);
}

void clsRecipeRunner::tmrRecipeLoop_Timer() {
  // Off while the tick works, so a slow send or an open box cannot let a second tick in. Each path
  // that continues the run must enable it again.
  m_timer.setEnabled(false);
  try {
    const int row = m_model->SelectedRow();
    // A recipe replaced or emptied under the runner (a recipe macro button
    // opens its file into a running builder) ends the run here, before any
    // step is read: the current row no longer names the step being played.
    if (m_recipeReplaced || row < 0 || row >= m_model->StepCount()) {
      Stop();
      emit RecipeLooped();
      return;
    }
    // A copy, so the step stays valid if the model's list changes during the tick.
    const RecipeStep step = m_model->Steps().at(row);
    if (m_halt) {
      HaltedTick(row, step);
      return;
    }

    bool goOn = true;
    if (step.StepType == RecipeStepType::Delay) {
      // The float 0.1 widens to about 0.1000000015; rounding brings it back to 0.1, so an elapsed
      // time of 0.1 ends the delay.
      const double delay = FixedPoint(double(step.DelaySeconds));
      const double elapsed = m_stopwatch.ElapsedTime();
      if (elapsed < delay) {
        float r = float(delay - elapsed);
        if (r < 0.0f) r = 0.0f;
        SetRecipeStatus(StepStatus(row, T("Delay = ") + DelayText(r)));
      } else {
        goOn = AdvanceRecipeStep();
        m_stopwatch.StartTimer();
      }
    } else {
      const bool sent = m_channel && (step.StepType == RecipeStepType::Text ? m_channel->SendString(step.SendText)
                                                                            : m_channel->SendByte(step.ByteValue));
      if (!sent) {
        Box(T("Error Sending Recipe Step"),
            T("There was an error sending the recipe step data.  Please make sure the port is open ") +
                T("and properly setup.  The recipe will be stopped."));
        Stop();
        return;
      }
      // Reached only after a successful send, so a step that failed is never passed over.
      goOn = AdvanceRecipeStep();
      m_stopwatch.StartTimer();
    }
    if (goOn)
      m_timer.setEnabled(true);
    else
      Stop();
    emit RecipeLooped();
  } catch (const std::exception& e) {
    const QString description = QString::fromLocal8Bit(e.what());
    m_log.LogError(T("frmRecipeBuilder: ") + T("tmrRecipeLoop_Timer - ") + description);
    Box(T("Error Running Recipe"), T("There was an error running the recipe.  The recipe will be stopped.") +
                                       T("\r\n\r\n") + QString::number(RunTimeErrorNumber) + T(": ") + description);
    Stop();
    emit RecipeLooped();
  }
}
