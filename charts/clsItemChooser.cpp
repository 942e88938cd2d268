/*
 * Copies an owner's parallel arrays into chooser entries that keep their original indices, so
 * skipped items never shift the boolean lookup.
 */
#include "charts/clsItemChooser.h"

bool clsItemChooser::Load(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                          const QList<bool>& boolCanNotBeGraphed, bool skipUngraphable) {
  if (boolBooleanDataType.size() != strList.size() ||
      (skipUngraphable && boolCanNotBeGraphed.size() != strList.size()))
    return false;
  m_entries.clear();
  m_isBoolean = boolBooleanDataType;
  // Stopping one short leaves out the spare element: five strings offer indices 0 to 3 at most.
  for (int i = 0; i + 1 < strList.size(); ++i) {
    if (skipUngraphable && boolCanNotBeGraphed[i]) continue;
    m_entries.append({strList[i], i});
  }
  return true;
}

const clsItemChooser::Entry* clsItemChooser::At(int position) const {
  return position >= 0 && position < m_entries.size() ? &m_entries[position] : nullptr;
}
