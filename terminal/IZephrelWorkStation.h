#pragma once
// What the terminal window needs of the Zephrel work station, which works
// on a UDP port of its own.
#include "common/clsErrorLog.h"

#include <QObject>

class QWidget;

class IZephrelWorkStation : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IZephrelWorkStation() override = default;

  virtual QWidget* Window() = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  // Opens its UDP port (an open port on the same number stays open).
  virtual void mnuZephrelPortOpen_Click() = 0;

 signals:
  void ShowTerminal();
};
