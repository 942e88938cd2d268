#pragma once
// The recipe a recipe builder holds, as its window mirrors it: the steps,
// the step list's rows and selected row, the loop-back list and its
// selected entry, the loop flag and the "Append Carriage Return" state;
// the step rules and the recipe file. Boxes go through the message-box
// service, log lines to the debug log; no widgets.
#include "common/clsErrorLog.h"
#include "common/modDialogs.h"
#include "terminaltools/RecipeStep.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

class clsRecipeModel : public QObject {
  Q_OBJECT
 public:
  static inline const QString NoLoopStepEntry = QStringLiteral("N/A");
  static inline const QString TemplateName = QStringLiteral("RecipeTemplate.xml");

  explicit clsRecipeModel(QObject* parent = nullptr);

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }
  // The template the files are written from; the shipped one unless set.
  void setTemplateFileName(const QString& strFileName) { m_templateFileName = strFileName; }
  QString TemplateFileName() const { return m_templateFileName; }
  // The window the boxes belong to (none for a hidden builder).
  void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

  const QVector<RecipeStep>& Steps() const { return m_steps; }
  qint32 StepCount() const { return qint32(m_steps.size()); }
  QStringList Rows() const;
  // -1 when no row is selected.
  int SelectedRow() const { return m_selectedRow; }
  void setSelectedRow(int row);

  // "N/A" for an empty recipe, else "1" to "n".
  const QStringList& LoopStepEntries() const { return m_loopEntries; }
  int LoopStepIndex() const { return m_loopIndex; }
  void setLoopStepIndex(int index);
  QString LoopStepText() const;
  bool Loop() const { return m_loop; }
  void setLoop(bool boolLoop);
  bool AppendCarriageReturn() const { return m_appendCr; }
  void setAppendCarriageReturn(bool boolAppend);

  // Append a step when its text passes its rule; otherwise false, with the
  // rule's box unless quiet.
  bool AddTextStep(const QString& strText, bool boolQuiet);
  bool AddDelayStep(const QString& strDelay, bool boolQuiet);
  bool AddByteStep(const QString& strHex, bool boolQuiet);
  void AddLoopStepEntry(const QString& strNumber);
  // Empties the recipe; the loop flag keeps its state.
  void DeleteAllSteps();
  // Moves step from to place to; the steps between shift by one and keep
  // their order. The loop-back list keeps its selected number.
  void MoveStep(int from, int to);
  // Deletes step index; the steps after it move up one place and the
  // loop-back list loses its last entry (its first becomes selected when
  // that was the selected one). The selected row stays at its place, or
  // none when that place is gone.
  void DeleteStep(int index);

  bool RecipeOpen(const QString& strFileName, bool boolQuiet, bool boolAskAppend);
  bool RecipeSave(const QString& strFileName, bool boolQuiet);

  // The box that tells why a typed step was refused.
  static void RefusalBox(RecipeStepRefusal why, QString& strTitle, QString& strText);
  // The "Save Recipe Error" box for a save that failed for description.
  static void SaveErrorBox(const QString& description, QString& strTitle, QString& strText);

 signals:
  void StepAdded(int index);
  void StepsCleared();
  // Steps were moved or deleted: every row from first on may read anew.
  void RowsChanged(int first);
  void SelectedRowChanged(int row);
  void LoopStepEntriesChanged();
  void LoopStepIndexChanged(int index);
  void LoopChanged(bool boolLoop);
  void AppendCarriageReturnChanged(bool boolAppend);

 private:
  bool AddStep(RecipeStepRefusal why, const RecipeStep& step, bool boolQuiet);
  void Log(const QString& strLine);
  void Box(IDialogService::Icon icon, const QString& strTitle, const QString& strText);

  QVector<RecipeStep> m_steps;
  int m_selectedRow = -1;
  QStringList m_loopEntries{NoLoopStepEntry};
  int m_loopIndex = 0;
  bool m_loop = false;
  bool m_appendCr = true;
  QString m_templateFileName;
  QWidget* m_dialogParent = nullptr;
  clsErrorLogRef m_log;
};
