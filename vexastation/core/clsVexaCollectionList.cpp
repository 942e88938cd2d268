/*
 * Keeps the collection list twice: the full entries in table order, and a filtered view whose rows
 * point back to them through ItemData. LoadFromTable fills both, ApplyFilter rebuilds only the
 * view, and tick changes are written to both so they stay in step. SavedText writes the ticks as
 * lines of text and OpenText reads them back through Match, which pairs lines with entries.
 * TicksReopenedElsewhere runs the same Match over the list's own saved text to find ticks that
 * would not return to their entry.
 */
#include "vexastation/core/clsVexaCollectionList.h"

#include <algorithm>

#include "protocols/clsVexaCommandTable.h"

#include <QHash>
#include <QSet>

// Names are compared exactly and with case. The prefix includes its space, so "Uploads" would
// still be collectable. Refusing empty descriptions is what lets Match skip blank lines.
bool clsVexaCollectionList::Collectable(const QString& d) {
  return !(d.isEmpty() || d == QLatin1String("End of List") || d == QLatin1String("Extension Jump") ||
           d == QLatin1String("Get Last Entry") || d.startsWith(QLatin1String("Upload ")));
}

void clsVexaCollectionList::Clear() {
  m_entries.clear();
  m_filtered.clear();
  // -1 means no such entry, and LoadFromTable relies on it to take the first one it meets.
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
    // Taken before the append, so it is the new entry's own position. It falls behind i once rows
    // are skipped: if rows 0 and 1 are left out, row 2 is stored at position 0 and keeps 2 as its
    // table index.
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
    // A ticked entry stays in view whatever the filter says.
    if (filter.isEmpty() || e.Checked || e.Description.toLower().contains(filter))
      m_filtered.append({e.Description, int(i), e.Checked});
  }
}

// Takes a row of the filtered view and answers the index in the full list, or -1 when there is no
// such entry.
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
  // With rows for 0, 4 and 9 in view, ticking 6 inserts before 9. When no row is higher, the entry
  // goes at the end.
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

// Answers the entry indices the text names, in line order, and puts the counts and names of
// unmatched lines in r. No tick is changed here.
QList<int> clsVexaCollectionList::Match(const QString& strText, VexaCollectionOpen& r) const {
  QList<int> out;
  QStringList lines = strText.split(QStringLiteral("\r\n"));
  // A closing line end leaves one empty piece, which is dropped. Empty text therefore has no lines
  // and counts as Empty, while a lone line end still leaves one blank line and does not.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  r.Empty = lines.isEmpty();
  if (r.Empty) return out;
  // One pass over the entries: each description to its records in list
  // order, and the descriptions that hold a line end by their first line.
  QHash<QString, QList<int>> records;
  QHash<QString, QStringList> multiLine;
  for (qsizetype i = 0; i < m_entries.size(); ++i) {
    const QString& d = m_entries.at(i).Description;
    QList<int>& at = records[d];
    // The list is empty only at a description's first record, so duplicates add it to multiLine
    // once.
    if (at.isEmpty() && d.contains(QStringLiteral("\r\n")))
      multiLine[d.section(QStringLiteral("\r\n"), 0, 0)].append(d);
    at.append(int(i));
  }
  // The n-th line naming a description ticks its n-th record.
  QHash<QString, int> used;
  auto unused = [&](const QString& d) { return used.value(d) < records.value(d).size(); };
  QSet<QString> named;
  int looked = 0;
  for (qsizetype k = 0; k < lines.size(); ++k) {
    // Blank lines name nothing: no collectable entry is empty.
    if (lines.at(k).isEmpty()) continue;
    if (++looked > MaxLines) {
      // Counts the line that passed the cap and all after it, blank ones included: stopping at k =
      // 7 of 10 lines gives 3.
      r.LinesBeyondCap = int(lines.size() - k);
      break;
    }
    // A description over several lines, the longest that still has a
    // record to tick, before the line on its own.
    QString text = lines.at(k);
    qsizetype span = 1;
    for (const QString& d : multiLine.value(text)) {
      const qsizetype n = d.count(QStringLiteral("\r\n")) + 1;
      // Only a longer candidate replaces the current one, and it must fit in the remaining lines,
      // have a record left and match in full.
      if (n > span && k + n <= lines.size() && unused(d) && lines.mid(k, n).join(QStringLiteral("\r\n")) == d) {
        text = d;
        span = n;
      }
    }
    k += span - 1;
    const auto it = records.constFind(text);
    const bool known = it != records.constEnd();
    int& n = used[text];
    // With records at 3 and 8, the first line takes 3, the second 8, and a third is surplus.
    if (known && n < it->size()) {
      out.append(it->at(n++));
      continue;
    }
    int& lineCount = known ? r.SurplusLines : r.NotFoundLines;
    QStringList& names = known ? r.Surplus : r.NotFound;
    ++lineCount;
    // Only the names are limited and kept unique; the line counts above go on.
    if (names.size() < MaxNotFoundNamed && !named.contains(text)) {
      named.insert(text);
      names.append(text);
    }
  }
  return out;
}

VexaCollectionOpen clsVexaCollectionList::OpenText(const QString& strText) {
  VexaCollectionOpen r;
  const QList<int> named = Match(strText, r);
  // Text without lines leaves the present ticks alone.
  if (r.Empty) return r;
  DeselectCollectionList();
  for (int i : named) Tick(i);
  r.Matched = !named.isEmpty();
  return r;
}

QStringList clsVexaCollectionList::TicksReopenedElsewhere() const {
  VexaCollectionOpen r;
  const QList<int> back = Match(SavedText(), r);
  // If entries 3 and 8 share a description and only 8 is ticked, the saved line reopens as 3, so
  // the description is reported.
  const QSet<int> reopened(back.cbegin(), back.cend());
  QStringList out;
  for (qsizetype i = 0; i < m_entries.size(); ++i) {
    const VexaCollectionEntry& e = m_entries.at(i);
    if (e.Checked && !reopened.contains(int(i)) && !out.contains(e.Description)) out.append(e.Description);
  }
  return out;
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
