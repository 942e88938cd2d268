/*
 * Builds one slot per child window from the program's creators, then hands the host one row per
 * child, each pointing at its slot. The rows come from a single constant table shared by every
 * instance, so it holds no slot pointers, only functions that find the slot in a given set. Static
 * lookups read the same table without needing a set.
 */
#include "vexastation/clsVexaStationChildSet.h"

#include <type_traits>

clsVexaStationChildSet::clsVexaStationChildSet(const clsVexaStationChildren& c, IVexaChildHostSite& site)
    : m_pyrance(c.CreatePyranceWorkStation),
      m_strip(c.CreateStripChart),
      m_scatter(c.CreateScatterPlot),
      m_pulseEdge(c.CreatePulseEdgePlot),
      m_smith(c.CreateSmithChart),
      m_scope(c.CreateScope),
      m_logging(c.CreateDataLogging),
      m_host(site) {
  for (const Entry& e : Table()) {
    VexaChildRow r = e.Row;
    // Only this copy gets the slot pointer. It points into this object, so the set must stay where
    // it was built; the host, declared last, is destroyed before the slots.
    r.Slot = e.Adapter(*this);
    m_host.AddRow(std::move(r));
  }
}

const VexaChildRow& clsVexaStationChildSet::Row(int i) {
  static const VexaChildRow kNone;
  // Both results are static objects, so the reference stays valid after the call.
  return i >= 0 && i < Count ? Table()[size_t(i)].Row : kNone;
}

// The rows in child-index order: settings section, window name, stick
// caption, whether the station sets its caption, the menus and toolbar
// buttons (from 1) it must not show, the order of its first steps, whether
// it comes forward itself when shown, its place in the unload, and its
// adapter.
std::span<const clsVexaStationChildSet::Entry> clsVexaStationChildSet::Table() {
  using F = VexaChildRow::FirstSteps;
  using Set = clsVexaStationChildSet;
  auto row = [](const char* section, const char* name, const char* stick, bool caption, QStringList menus,
                QVector<int> buttons, F order, bool raise, int unloadRank) {
    VexaChildRow r;
    r.Section = section ? QLatin1String(section) : QString();
    r.Name = QLatin1String(name);
    r.StickCaption = QLatin1String(stick);
    r.SetCaption = caption;
    r.HiddenMenus = std::move(menus);
    r.HiddenButtons = std::move(buttons);
    r.Order = order;
    r.RaiseOnShow = raise;
    // The rank is separate from the index: data logging has index 6 but rank 4, ahead of the Smith
    // chart (index 4, rank 5) and the scope (index 5, rank 6).
    r.UnloadRank = unloadRank;
    return r;
  };
  const QStringList fourMenus{QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuZephrelPort"),
                              QStringLiteral("mnuWorkStationArvelle"), QStringLiteral("mnuWorkStationZephrel")};
  // Built on the first call and kept, so the returned span never dangles. The lambdas capture
  // nothing, which lets them convert to plain function pointers.
  static const Entry t[] = {
      {row(nullptr, "RF Work Station", "Pyrance / K&VOR / Caldrix Work Station", false, {}, {}, F::SectionLoadLog,
           true, 0),
       [](Set& s) -> IVexaChildSlot* { return &s.m_pyrance; }},
      {row("VexaStripChart", "VEXA Strip Chart", "S&trip Chart", true, fourMenus, {2, 5, 6, 7, 8, 9, 14, 15, 16},
           F::SectionLoadLog, false, 1),
       [](Set& s) -> IVexaChildSlot* { return &s.m_strip; }},
      {row("VexaScatterPlot", "VEXA Scatter Plot", "S&catter Plot", true, fourMenus, {4, 10, 11, 12},
           F::SectionLoadLog, false, 2),
       [](Set& s) -> IVexaChildSlot* { return &s.m_scatter; }},
      {row("VexaPulseEdgePlot", "VEXA Pulse Edge Plot", "P&ulse Edge Plot", true, fourMenus, {4, 10, 11, 12},
           F::SectionLoadLog, false, 3),
       [](Set& s) -> IVexaChildSlot* { return &s.m_pulseEdge; }},
      {row("VexaSmithChart", "VEXA Smith Chart", "S&mith Chart", true,
           {QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuZephrelPort"),
            QStringLiteral("mnuWorkStationZephrel")},
           {4, 10, 11, 12}, F::SectionLoadLog, false, 5),
       [](Set& s) -> IVexaChildSlot* { return &s.m_smith; }},
      {row("VexaScope", "VEXA Scope", "Sco&pe", true, {}, {}, F::SectionLogLoad, false, 6),
       [](Set& s) -> IVexaChildSlot* { return &s.m_scope; }},
      {row("VexaDataLogging", "VEXA Data Logging", "&Data Logging", true, fourMenus, {}, F::LogSectionLoad, true, 4),
       [](Set& s) -> IVexaChildSlot* { return &s.m_logging; }},
  };
  // This checks the number of rows, not their order; two swapped rows would still compile but
  // answer to each other's index.
  static_assert(std::extent_v<decltype(t)> == Count, "one row per child index");
  return t;
}
