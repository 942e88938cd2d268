#pragma once
// The station's 17 items as parallel arrays (index 0 to 16): description,
// kind and the strip-chart axis that shows each one. Loading fills them in
// index order; the strip chart's axis events keep ItemOnAxis and
// ItemAxisIndex up to date.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class clsArvelleItemList {
 public:
  static constexpr int ItemCount = 17;

  // Fills one row; the axis index is left as it is.
  void SetListItem(int intIndex, const QString& strDescription, bool boolIsBoolean, bool boolCannotBeGraphed,
                   bool boolOnAxis, bool boolTicked, bool boolCanBeTrigger);
  // The 17 items of the Arvelle unit, every one ticked and on no axis.
  void LoadDefaults();

  // Axis events; a list index outside 0 to 16 changes nothing.
  void YAxisActivated(int intYAxisIndex, int intListIndex);
  void YAxisDeactivated(int intListIndex);

  bool IsItem(int i) const { return i >= 0 && i < ItemCount; }
  const QStringList& ItemDescriptions() const { return m_descriptions; }
  const QList<bool>& ItemIsBoolean() const { return m_isBoolean; }
  const QList<bool>& ItemCannotBeGraphed() const { return m_cannotBeGraphed; }
  const QVector<bool>& ItemCanBeTrigger() const { return m_canBeTrigger; }
  const QVector<bool>& ItemTicked() const { return m_ticked; }
  bool ItemOnAxis(int i) const { return IsItem(i) && m_onAxis.at(i); }
  int ItemAxisIndex(int i) const { return IsItem(i) ? m_axisIndex.at(i) : 0; }

 private:
  QStringList m_descriptions = QStringList(ItemCount, QString());
  QList<bool> m_isBoolean = QList<bool>(ItemCount, false);
  QList<bool> m_cannotBeGraphed = QList<bool>(ItemCount, false);
  QVector<bool> m_canBeTrigger = QVector<bool>(ItemCount, false);
  QVector<bool> m_ticked = QVector<bool>(ItemCount, false);
  QList<bool> m_onAxis = QList<bool>(ItemCount, false);
  QList<int> m_axisIndex = QList<int>(ItemCount, 0);
};
