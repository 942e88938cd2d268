#pragma once
// What the terminal window needs of the add-macro-button dialog.
#include "common/clsErrorLog.h"

#include <QObject>
#include <memory>

class IMacroButtons;
class QWidget;

class IAddMacroButton : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IAddMacroButton() override = default;

  virtual QWidget* Window() = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual void setMacroButtonsObj(std::shared_ptr<IMacroButtons> objMacroButtons) = 0;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;

 signals:
  // A button was added to the list; the terminal shows the next one.
  void ButtonAdded();
};
