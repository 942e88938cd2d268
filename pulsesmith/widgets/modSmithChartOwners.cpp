/*
 * Lists what each work station leaves out of the Smith chart window and hides it through the
 * window's command surface. The button numbers are the positions set in BuildCommands, so the two
 * must be changed together.
 */
#include "pulsesmith/widgets/modSmithChartOwners.h"

#include "pulsesmith/widgets/frmSmithChartMulti.h"

namespace modSmithChartOwners {

HideList VexaStation() {
  return {{QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuZephrelPort"), QStringLiteral("mnuWorkStationZephrel")},
          {4, 10, 11, 12}};
}

HideList ZephrelStation() {
  return {{QStringLiteral("mnuTerminalPort"), QStringLiteral("mnuVexaPort"), QStringLiteral("mnuWorkStationPyrance"),
           QStringLiteral("mnuWorkStationVexa")},
          {2, 3, 5, 6, 7, 8}};
}

void Apply(frmSmithChartMulti& window, const HideList& list) {
  clsCommandSurface& c = window.Commands();
  for (const QString& name : list.Items) c.setVisible(name, false);
  for (int position : list.Buttons) c.HideToolbarButton(position);
}

}  // namespace modSmithChartOwners
