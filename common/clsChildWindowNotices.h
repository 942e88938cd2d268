#pragma once
// What a chart, plot, scope or data logger tells its owner beyond the
// requests of clsChildWindowEvents: its Save, Open and Print commands
// changing availability, the items it charts changing, and the logger's
// options and state. Owners relay these from tables, as they relay the
// requests; a notice nobody relays is simply ignored.
#include <QObject>
#include <QString>

class clsChildWindowNotices : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  // Each raised right after the child enabled or disabled that command.
  void SaveGraphAsEnabledChange();
  void OpenFileEnabledChange();
  void PrintGraphEnabledChange();
  // The strip chart put an item on a Y axis, or took it off.
  void YAxisActivated(int intYAxisIndex, const QString& strDescription, int intListIndex, bool boolValueIsBoolean);
  void YAxisDeactivated(int intYAxisIndex, int intListIndex);
  // A scatter or pulse-edge series was ticked or unticked.
  void AxisChanged();
  // The data logger applied its options (its ticked items may differ).
  void OptionsChanged();
  // The data logger's state: 0 stopped, 1 logging, 2 armed, 3 post-trigger.
  void LoggingStateChanged(int dlDataLoggingState);
};
