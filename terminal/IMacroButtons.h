#pragma once
// What the terminal needs of its macro-button list. Creating the list reads
// the stored list file; releasing the last reference saves it.
#include <QString>

class IMacroButtons {
 public:
  virtual ~IMacroButtons() = default;
  virtual qint32 Size() const = 0;
  // The caption of button lngIndex (0-based), empty when out of range.
  virtual QString ButtonCaption(qint32 lngIndex) const = 0;
};
