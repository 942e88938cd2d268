#pragma once
// Plays the recipe of a recipe builder over its byte channel: one step per
// tick of the builder's 1 ms timer, delays on the stopwatch, an optional
// loop back to a chosen step, and the owner's Halt that holds the recipe at
// its current step while another window uses the channel. The current step
// is the model's selected row. No widgets: boxes go through the dialog
// service, and the window re-evaluates its controls through the
// buttons-update hook.
#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"
#include "common/clsXTimer.h"
#include "io/IIOChannel.h"
#include "terminaltools/clsRecipeModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

class clsRecipeRunner : public QObject {
  Q_OBJECT
 public:
  static constexpr int TickIntervalMs = 1;
  static inline const QString StoppedStatus = QStringLiteral("Recipe Stopped");

  // The model must outlive the runner.
  explicit clsRecipeRunner(clsRecipeModel* model, QObject* parent = nullptr);
  ~clsRecipeRunner() override;

  void setIOChannelObj(IIOChannel* objNewIOChannel) { m_channel = objNewIOChannel; }
  IIOChannel* IOChannel() const { return m_channel; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }
  void setDialogParent(QWidget* parent) { m_dialogParent = parent; }
  // Run and Stop call this where the window re-evaluates its controls;
  // unset, they raise RecipeButtonsUpdated themselves.
  void setUpdateButtons(std::function<void()> update) { m_updateButtons = std::move(update); }

  bool Halt() const { return m_halt; }
  void setHalt(bool boolHalt) { m_halt = boolHalt; }
  // Running is the tick timer's enabled state.
  bool Running() const { return m_timer.Enabled(); }
  QString Status() const { return m_status; }
  clsXTimer& Timer() { return m_timer; }

  void Run();
  void Stop();
  // Ends the run without RecipeStopped (the window is unloading).
  void Unload();
  void SetRecipeStatus(const QString& strStatus);
  // Makes the next step current; false at the last step without looping.
  bool AdvanceRecipeStep();

  // "Running Recipe Step <n>: <text>"
  static QString StepStatus(int row, const QString& strText);
  // A remaining delay as the status shows it: one decimal and " (sec)".
  static QString DelayText(float r);

 signals:
  void RecipeStarting();
  void RecipeStopped();
  void RecipeLooped();
  void RecipeButtonsUpdated();
  void RecipeStatusUpdated(const QString& strRecipeStatus);

 private:
  void tmrRecipeLoop_Timer();
  void HaltedTick(int row, const RecipeStep& step);
  void UpdateButtons();
  void Box(const QString& strTitle, const QString& strText);
  void OnStepsCleared();

  clsRecipeModel* m_model;
  QPointer<IIOChannel> m_channel;
  clsXTimer m_timer;
  clsHighResTimer m_stopwatch;
  clsErrorLogRef m_log;
  QWidget* m_dialogParent = nullptr;
  std::function<void()> m_updateButtons;
  QString m_status = StoppedStatus;
  bool m_halt = false;
  // Set when the running recipe was emptied or replaced under the runner.
  bool m_recipeReplaced = false;
};
