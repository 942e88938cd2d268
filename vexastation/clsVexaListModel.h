#pragma once
// The station's read-back list model: one item per read-back value (and
// per word of a multi-word get item), as parallel arrays; an item's
// position is its list index. Empty until the get lists are programmed.
#include <QString>
#include <QVector>

struct clsVexaListModel {
  QVector<qint16> intListCommandIndex;
  QVector<qint16> intListCommandWord;
  QVector<QString> strList;
  QVector<bool> boolBooleanList;
  QVector<bool> boolStringList;
  QVector<bool> boolStripActive;
  QVector<qint16> intStripYAxis;
  QVector<bool> boolLoggingTrigger;

  void Clear() { *this = clsVexaListModel{}; }
  int Count() const { return int(intListCommandIndex.size()); }
};
