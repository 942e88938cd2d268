#pragma once
// The VEXA work station's child windows by index: the order of the rows of
// its child table (clsVexaStationChildSet), of its Window menu, its
// settings keys and its docking. The table asserts that it has Count rows.
namespace modVexaChildren {

enum Index { Pyrance = 0, StripChart, ScatterPlot, PulseEdgePlot, SmithChart, Scope, DataLogging };
inline constexpr int Count = DataLogging + 1;

}  // namespace modVexaChildren
