#pragma once
// What the VEXA work station uses of its data logging window beyond what
// every child gives: the logging list it hands over after each get-list
// programming, the read-back values it feeds by list index, and the
// items' logging ticks that its graph list file saves and restores.
#include "vexachildren/IVexaChildWindow.h"

#include <QString>
#include <QVector>

class IVexaDataLoggingWindow : public IVexaChildWindow {
 public:
  // Exactly one element per item in each array; rebuilds the logging list,
  // which stops logging.
  virtual void LoadList(const QVector<QString>& /*strDescriptions*/, const QVector<bool>& /*boolItemIsBoolean*/,
                        const QVector<bool>& /*boolItemCanBeTrigger*/, const QVector<bool>& /*boolItemChecked*/) {}
  // The latest value of list item lngIndex; used only when it is ticked.
  virtual void LogBooleanValue(int /*lngIndex*/, bool /*boolValue*/) {}
  virtual void LogSingleValue(int /*lngIndex*/, float /*sngValue*/) {}
  virtual void LogStringValue(int /*lngIndex*/, const QString& /*strValue*/) {}
  // Whether item lngIndex is ticked in the applied options (false outside
  // the list).
  virtual bool ItemChecked(int /*lngIndex*/) const { return false; }
  // Ticks or unticks the item and applies the options at once, without
  // asking; false (and nothing changed) when there is no such item.
  virtual bool SetItemChecked(int /*lngIndex*/, bool /*boolChecked*/) { return false; }
};
