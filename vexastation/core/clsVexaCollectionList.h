#pragma once
// The collection list without its boxes: every collectable get-table entry
// (description and command index, in get-table order) with its tick, and
// the filtered view the user ticks in, which always keeps the ticked
// entries whatever the filter. Entries are bound to their own command
// index, so two get records with one description stay apart.
#include <QList>
#include <QString>
#include <QStringList>

#include "vexastation/core/IVexaConnectionSite.h"

class clsVexaCommandTable;

struct VexaCollectionEntry {
  QString Description;
  qint16 CommandIndex = -1;
  bool Checked = false;
};

// What opening a collection-list text found.
struct VexaCollectionOpen {
  bool Empty = false;    // no line at all
  bool Matched = false;  // at least one line ticked an entry
  // The distinct lines that name no entry, the first MaxNotFoundNamed in
  // file order, and how many such lines there were in all.
  QStringList NotFound;
  int NotFoundLines = 0;
  // Likewise the descriptions named on more lines than they have records.
  QStringList Surplus;
  int SurplusLines = 0;
  int LinesBeyondCap = 0;  // lines left unread after MaxLines
};

class clsVexaCollectionList {
 public:
  // Refills both views from the table, all unticked. While the advanced
  // options are hidden only end-user entries are listed; "End of List",
  // "", "Extension Jump", "Get Last Entry" and "Upload ..." never are.
  void LoadFromTable(const clsVexaCommandTable& table, bool boolAdvancedShown, const QString& strFilter);
  static bool Collectable(const QString& strDescription);
  // Rebuilds the filtered view: ticked entries and those whose lower-case
  // description holds the lower-case filter.
  void ApplyFilter(const QString& strFilter);
  // Ticks an entry of the filtered view and its entry of the full list;
  // the full list's index, or -1 when either index is out of range.
  int SetFilteredChecked(int intItem, bool boolChecked);
  // Ticks entry intIndex of the full list, showing it in the filtered view.
  void Tick(int intIndex);
  void DeselectCollectionList();

  // The first entry with exactly this text, -1 when none.
  int FindCollectionListIndex(const QString& strText) const;
  // Ticks the entries a collection-list text names, one description a
  // line (CR LF between lines; a last line without one counts, the empty
  // piece after the final CR LF does not). The n-th line of a description
  // ticks its n-th record; a description that holds CR LF is matched over
  // its lines. Blank lines are skipped; at most MaxLines others are looked
  // up, in time linear in the text.
  static constexpr int MaxLines = 65536;
  static constexpr int MaxNotFoundNamed = 20;
  VexaCollectionOpen OpenText(const QString& strText);
  // Descriptions of ticked records the saved text would not bring back (a
  // later record of a name while an earlier one is unticked, a description
  // over several lines whose pieces are entries too).
  QStringList TicksReopenedElsewhere() const;
  // The ticked descriptions, each followed by CR LF.
  QString SavedText() const;
  QList<VexaCollectionEntry> Ticked() const;

  const QList<VexaCollectionEntry>& Entries() const { return m_entries; }
  const QList<VexaFilteredEntry>& Filtered() const { return m_filtered; }
  int FaultVectorListIndex() const { return m_faultVector; }
  int WarningVectorListIndex() const { return m_warningVector; }
  void Clear();

 private:
  // The full-list records a text names, in text order, with the report.
  QList<int> Match(const QString& strText, VexaCollectionOpen& r) const;

  QList<VexaCollectionEntry> m_entries;
  QList<VexaFilteredEntry> m_filtered;
  int m_faultVector = -1;
  int m_warningVector = -1;
};
