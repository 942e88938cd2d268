#pragma once
// The station's read-back list model: one item per read-back value (and
// per word of a multi-word get item), in the order the items were made;
// an item's position is its list index, which the strip chart, the scatter
// plot and the data logger are given. Beside it the pulse-edge list (the
// scatter items of the pulse-edge plot), the command index of "Scatter
// Time" and the special indexes the read-back dispatch looks for.
//
// The lists hold exactly their items: no spare last element.
#include <QString>
#include <QVector>
#include <array>

// One item of the list model.
struct clsVexaListItem {
  qint16 intCommandIndex = -1;
  qint16 intCommandWord = 0;
  QString strCaption;
  bool boolBoolean = false;
  bool boolString = false;  // a String item cannot be graphed
  bool boolStripActive = false;
  qint16 intStripYAxis = -1;  // 0 to 4 while graphed, else -1
  bool boolLoggingTrigger = false;
};

// One scatter item of the pulse-edge plot.
struct clsVexaPulseEdgeItem {
  QString strDescription;
  qint16 intCommandIndex = -1;
  bool boolBoolean = false;
};

struct clsVexaListModel {
  static constexpr int GammaChannels = 4;
  static constexpr int PulseEdgeSeries = 5;

  QVector<clsVexaListItem> Items;
  QVector<clsVexaPulseEdgeItem> PulseEdgeList;
  qint16 intScatterTimeIndex = -1;
  // The latest values: one per word of Scatter Time, and per word and
  // pulse-edge series.
  QVector<float> sngScatterTime{0.0f};
  QVector<std::array<float, PulseEdgeSeries>> sngPulseEdgeValue{std::array<float, PulseEdgeSeries>{}};

  // The special command indexes, -1 when the unit has no such item.
  qint16 intGenOnOffIndex = -1;
  qint16 intFaultFlagIndex = -1;
  qint16 intWarningFlagIndex = -1;
  qint16 intIfcPriorityFlagIndex = -1;
  std::array<qint16, GammaChannels> intGammaMagnitudeIndex{-1, -1, -1, -1};
  std::array<qint16, GammaChannels> intGammaAngleIndex{-1, -1, -1, -1};

  // Empties the item list and the pulse-edge list; one latest value each.
  void ClearLists() {
    Items.clear();
    PulseEdgeList.clear();
    sngScatterTime = {0.0f};
    sngPulseEdgeValue = {std::array<float, PulseEdgeSeries>{}};
    intScatterTimeIndex = -1;
  }
  // Appends one item with strip axis -1 and returns its list index.
  int AddListItem(qint16 intCommandIndex, qint16 intCommandWord, const QString& strCaption, bool boolBoolean,
                  bool boolString, bool boolStripActive, bool boolLoggingTrigger) {
    clsVexaListItem it;
    it.intCommandIndex = intCommandIndex;
    it.intCommandWord = intCommandWord;
    it.strCaption = strCaption;
    it.boolBoolean = boolBoolean;
    it.boolString = boolString;
    it.boolStripActive = boolStripActive;
    it.intStripYAxis = -1;
    it.boolLoggingTrigger = boolLoggingTrigger;
    return AppendItem(it);
  }

  // The names the Pyrance binding uses.
  void Clear() { ClearLists(); }
  int Count() const { return int(Items.size()); }
  int AppendItem(const clsVexaListItem& item) {
    Items.append(item);
    return Count() - 1;
  }
  clsVexaListItem Item(int index) const { return index >= 0 && index < Count() ? Items.at(index) : clsVexaListItem{}; }

  // The six finders: the first match, -1 when there is none.
  int FindListIndexFromDescription(const QString& strCaption, qint16 intWord) const {
    for (int i = 0; i < Count(); ++i)
      if (Items.at(i).intCommandWord == intWord && Items.at(i).strCaption == strCaption) return i;
    return -1;
  }
  int FindListIndex(qint16 intCommandIndex, qint16 intWord) const {
    for (int i = 0; i < Count(); ++i)
      if (Items.at(i).intCommandIndex == intCommandIndex && Items.at(i).intCommandWord == intWord) return i;
    return -1;
  }
  int FindPulseEdgeListIndex(qint16 intCommandIndex) const {
    for (int p = 0; p < PulseEdgeList.size(); ++p)
      if (PulseEdgeList.at(p).intCommandIndex == intCommandIndex) return p;
    return -1;
  }
  int FindPulseEdgeListIndexFromDescription(const QString& strDescription) const {
    for (int p = 0; p < PulseEdgeList.size(); ++p)
      if (PulseEdgeList.at(p).strDescription == strDescription) return p;
    return -1;
  }

  // Column views for the windows' LoadList calls, exactly one per item.
  QVector<QString> Captions() const {
    QVector<QString> v;
    v.reserve(Count());
    for (const clsVexaListItem& i : Items) v.append(i.strCaption);
    return v;
  }
  QVector<bool> Booleans() const { return Column(&clsVexaListItem::boolBoolean); }
  QVector<bool> Strings() const { return Column(&clsVexaListItem::boolString); }
  QVector<bool> LoggingTriggers() const { return Column(&clsVexaListItem::boolLoggingTrigger); }

 private:
  QVector<bool> Column(bool clsVexaListItem::*field) const {
    QVector<bool> v;
    v.reserve(Count());
    for (const clsVexaListItem& i : Items) v.append(i.*field);
    return v;
  }
};
