#pragma once
// What the terminal window needs of every window it makes when first
// needed (the work stations, the recipe builder, the add-macro-button
// dialog): its top-level window, its load and unload, and the debug log it
// writes to.
#include "common/clsErrorLog.h"

#include <QObject>

class QWidget;

class IStationWindow : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IStationWindow() override = default;

  virtual QWidget* Window() = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
};
