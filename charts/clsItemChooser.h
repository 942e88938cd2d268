#pragma once
// The item choosers of a chart window: which of the owner's items its
// lists offer, each with its text and its index in the owner's arrays, and
// the owner's is-boolean flags by that index.
#include <QList>
#include <QString>
#include <QStringList>

class clsItemChooser {
 public:
  struct Entry {
    QString strText;
    int intListIndex = 0;
  };

  // Takes the owner's item list: parallel arrays with one spare last
  // element, which is never an item. With `skipUngraphable` the items
  // flagged cannot-be-graphed are not offered. The arrays a chart reads
  // must have the same length: otherwise nothing changes and the result is
  // false.
  bool Load(const QStringList& strList, const QList<bool>& boolBooleanDataType, const QList<bool>& boolCanNotBeGraphed,
            bool skipUngraphable);
  void Clear() { m_entries.clear(); }

  const QList<Entry>& Entries() const { return m_entries; }
  int Count() const { return int(m_entries.size()); }
  // The entry at a list position; nullptr outside the list.
  const Entry* At(int position) const;
  // The owner's flag for a list index; false outside the arrays.
  bool IsBoolean(int listIndex) const { return m_isBoolean.value(listIndex, false); }
  const QList<bool>& IsBooleanList() const { return m_isBoolean; }

 private:
  QList<Entry> m_entries;
  QList<bool> m_isBoolean;
};
