#pragma once
// What the terminal and its dialogs need of the macro-button list. Creating
// the list reads the stored list file; releasing the last reference saves it.
#include "common/clsErrorLog.h"

#include <QString>

// Where the list puts the shown caption and the tooltip of a bar button.
class IMacroButtonCaptionSink {
 public:
  virtual ~IMacroButtonCaptionSink() = default;
  virtual void SetMacroButtonCaption(qint32 lngIndex, const QString& strShownCaption, const QString& strToolTip) = 0;
};

class IMacroButtons {
 public:
  virtual ~IMacroButtons() = default;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual qint32 Size() const = 0;
  // The fields of button lngIndex (0-based), empty when out of range.
  virtual QString ButtonType(qint32 lngIndex) const = 0;
  virtual QString ButtonCaption(qint32 lngIndex) const = 0;
  virtual QString ButtonData(qint32 lngIndex) const = 0;
  virtual QString ButtonTextData(qint32 lngIndex) const = 0;
  virtual void AddTextButton(const QString& strCaption, const QString& strData) = 0;
  virtual void AddRecipeButton(const QString& strCaption, const QString& strRecipeFileName) = 0;
  virtual bool ReplaceRecipeButton(qint32 lngIndex, const QString& strCaption, const QString& strRecipeFileName) = 0;
  virtual void RemoveButton(qint32 lngIndex) = 0;
  virtual void RemoveAllButtons() = 0;
  virtual void SwapButtons(IMacroButtonCaptionSink* cmdMacro, qint32 lngIndex1, qint32 lngIndex2) = 0;
};
