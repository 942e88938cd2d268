#pragma once
// The VEXA work station's seven child windows: the table of their rows
// (settings section, window name and caption, stick caption, hidden menus
// and toolbar buttons, first steps, how each comes forward, its place in
// the unload) and the adapters that create and own them from the
// program's creators, with the child host that runs the rows. A row's
// index is its modVexaChildren::Index.
#include "vexastation/clsVexaChildHost.h"
#include "vexastation/clsVexaStationChildren.h"
#include "vexastation/modVexaChildren.h"

#include <span>

class clsVexaStationChildSet {
 public:
  static constexpr int Count = modVexaChildren::Count;

  clsVexaStationChildSet(const clsVexaStationChildren& creators, IVexaChildHostSite& site);
  clsVexaStationChildSet(const clsVexaStationChildSet&) = delete;
  clsVexaStationChildSet& operator=(const clsVexaStationChildSet&) = delete;

  clsVexaChildHost& Host() { return m_host; }
  // Null when the index has no row or its child was not made.
  IVexaChildWindow* Child(int intIndex) const { return m_host.Child(intIndex); }
  // The row of child intIndex without its adapter; an index outside the
  // table gives an empty row.
  static const VexaChildRow& Row(int intIndex);

  IVexaPyranceWindow* frmPyrance() const { return m_pyrance.get(); }
  IVexaStripChartWindow* frmStrip() const { return m_strip.get(); }
  IVexaScatterPlotWindow* frmScatter() const { return m_scatter.get(); }
  IVexaPulseEdgePlotWindow* frmPulseEdge() const { return m_pulseEdge.get(); }
  IVexaSmithChartWindow* frmSmith() const { return m_smith.get(); }
  IVexaScopeWindow* frmScope() const { return m_scope.get(); }
  IVexaDataLoggingWindow* frmDataLogging() const { return m_logging.get(); }

 private:
  // One row of the table: the row and the adapter it runs.
  struct Entry {
    VexaChildRow Row;
    IVexaChildSlot* (*Adapter)(clsVexaStationChildSet&);
  };
  static std::span<const Entry> Table();

  clsVexaChildSlot<IVexaPyranceWindow> m_pyrance;
  clsVexaChildSlot<IVexaStripChartWindow> m_strip;
  clsVexaChildSlot<IVexaScatterPlotWindow> m_scatter;
  clsVexaChildSlot<IVexaPulseEdgePlotWindow> m_pulseEdge;
  clsVexaChildSlot<IVexaSmithChartWindow> m_smith;
  clsVexaChildSlot<IVexaScopeWindow> m_scope;
  clsVexaChildSlot<IVexaDataLoggingWindow> m_logging;
  clsVexaChildHost m_host;
};
