#pragma once
// The station's read-back list model: one item per read-back value (and
// per word of a multi-word get item), as parallel arrays; an item's
// position is its list index. Empty until the get lists are programmed.
#include <QString>
#include <QVector>

// One item of the list model, as the windows that add or read items see it.
struct clsVexaListItem {
  qint16 intCommandIndex = -1;
  qint16 intCommandWord = 0;
  QString strCaption;
  bool boolBoolean = false;
  bool boolString = false;
  bool boolStripActive = false;
  qint16 intStripYAxis = -1;
  bool boolLoggingTrigger = false;
};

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

  // Appends one item and returns its list index.
  int AppendItem(const clsVexaListItem& item) {
    intListCommandIndex.append(item.intCommandIndex);
    intListCommandWord.append(item.intCommandWord);
    strList.append(item.strCaption);
    boolBooleanList.append(item.boolBoolean);
    boolStringList.append(item.boolString);
    boolStripActive.append(item.boolStripActive);
    intStripYAxis.append(item.intStripYAxis);
    boolLoggingTrigger.append(item.boolLoggingTrigger);
    return Count() - 1;
  }

  clsVexaListItem Item(int index) const {
    clsVexaListItem it;
    if (index < 0 || index >= Count()) return it;
    it.intCommandIndex = intListCommandIndex[index];
    it.intCommandWord = intListCommandWord[index];
    it.strCaption = strList[index];
    it.boolBoolean = boolBooleanList[index];
    it.boolString = boolStringList[index];
    it.boolStripActive = boolStripActive[index];
    it.intStripYAxis = intStripYAxis[index];
    it.boolLoggingTrigger = boolLoggingTrigger[index];
    return it;
  }
};
