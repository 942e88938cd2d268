#pragma once
// Stands in for the macro-button list until it is built: a list of
// captions that nothing stores.
#include "terminal/IMacroButtons.h"

#include <QStringList>

class clsMacroButtonsStandIn : public IMacroButtons {
 public:
  qint32 Size() const override { return qint32(Captions.size()); }
  QString ButtonCaption(qint32 i) const override { return i >= 0 && i < Size() ? Captions.at(i) : QString(); }
  QStringList Captions;
};
