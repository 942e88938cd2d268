#include "vexastation/core/clsVexaCollectionList.h"

#include <algorithm>

#include "protocols/clsVexaCommandTable.h"

bool clsVexaCollectionList::Collectable(const QString& d) {
  return !(d.isEmpty() || d == QLatin1String("End of List") || d == QLatin1String("Extension Jump") ||
           d == QLatin1String("Get Last Entry") || d.startsWith(QLatin1String("Upload ")));
}

void clsVexaCollectionList::Clear() {
  m_entries.clear();
  m_filtered.clear();
  m_faultVector = m_warningVector = -1;
}

void clsVexaCollectionList::LoadFromTable(const clsVexaCommandTable& table, bool boolAdvancedShown,
                                          const QString& strFilter) {
  Clear();
  const QString filter = strFilter.toLower();
  for (qint16 i = 0; i < table.GetTableSize(); ++i) {
    const clsVexaCommandTable::Entry& e = table.GetEntry(i);
    if (!boolAdvancedShown && !e.EndUser) continue;
    if (!e.Usable() || !Collectable(e.Description)) continue;
    const int full = int(m_entries.size());
    m_entries.append({e.Description, i, false});
    if (e.Description == QLatin1String("Fault Vector") && m_faultVector < 0) m_faultVector = full;
    if (e.Description == QLatin1String("Warning Vector") && m_warningVector < 0) m_warningVector = full;
    if (filter.isEmpty() || e.Description.toLower().contains(filter)) m_filtered.append({e.Description, full, false});
  }
}

void clsVexaCollectionList::ApplyFilter(const QString& strFilter) {
  const QString filter = strFilter.toLower();
  m_filtered.clear();
  for (qsizetype i = 0; i < m_entries.size(); ++i) {
    const VexaCollectionEntry& e = m_entries.at(i);
    if (filter.isEmpty() || e.Checked || e.Description.toLower().contains(filter))
      m_filtered.append({e.Description, int(i), e.Checked});
  }
}

int clsVexaCollectionList::SetFilteredChecked(int intItem, bool boolChecked) {
  if (intItem < 0 || intItem >= m_filtered.size()) return -1;
  VexaFilteredEntry& f = m_filtered[intItem];
  f.Checked = boolChecked;
  if (f.ItemData < 0 || f.ItemData >= m_entries.size()) return -1;
  m_entries[f.ItemData].Checked = boolChecked;
  return f.ItemData;
}

void clsVexaCollectionList::Tick(int intIndex) {
  if (intIndex < 0 || intIndex >= m_entries.size()) return;
  m_entries[intIndex].Checked = true;
  for (VexaFilteredEntry& f : m_filtered) {
    if (f.ItemData == intIndex) {
      f.Checked = true;
      return;
    }
  }
  // Hidden by the filter: a ticked entry is always shown, in its place in
  // table order, as a rebuild of the filtered view would show it.
  const auto at = std::find_if(m_filtered.begin(), m_filtered.end(),
                               [intIndex](const VexaFilteredEntry& f) { return f.ItemData > intIndex; });
  m_filtered.insert(at, {m_entries.at(intIndex).Description, intIndex, true});
}

void clsVexaCollectionList::DeselectCollectionList() {
  for (VexaCollectionEntry& e : m_entries) e.Checked = false;
  for (VexaFilteredEntry& f : m_filtered) f.Checked = false;
}

int clsVexaCollectionList::FindCollectionListIndex(const QString& strText) const {
  for (qsizetype i = 0; i < m_entries.size(); ++i)
    if (m_entries.at(i).Description == strText) return int(i);
  return -1;
}

bool clsVexaCollectionList::OpenText(const QString& strText, QStringList& notFound, bool& boolEmpty) {
  QStringList lines = strText.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  boolEmpty = lines.isEmpty();
  if (boolEmpty) return false;
  DeselectCollectionList();
  bool matched = false;
  for (const QString& line : lines) {
    const int i = FindCollectionListIndex(line);
    if (i < 0) {
      notFound.append(line);
      continue;
    }
    Tick(i);
    matched = true;
  }
  return matched;
}

QString clsVexaCollectionList::SavedText() const {
  QString text;
  for (const VexaCollectionEntry& e : m_entries)
    if (e.Checked) text += e.Description + QStringLiteral("\r\n");
  return text;
}

QList<VexaCollectionEntry> clsVexaCollectionList::Ticked() const {
  QList<VexaCollectionEntry> out;
  for (const VexaCollectionEntry& e : m_entries)
    if (e.Checked) out.append(e);
  return out;
}
