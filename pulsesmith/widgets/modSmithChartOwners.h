#pragma once
// What each owner of a Smith chart hides right after loading its window:
// menus and items by name, toolbar buttons by their 1-based position.
#include <QList>
#include <QStringList>

class frmSmithChartMulti;

namespace modSmithChartOwners {

struct HideList {
  QStringList Items;
  QList<int> Buttons;
};

// The VEXA work station: no terminal or Zephrel port, no Zephrel station
// (buttons 4, 10, 11 and the separator 12).
HideList VexaStation();
// The Zephrel work station: no terminal or VEXA port, no RF or VEXA
// station (buttons 2, 3, the separator 5 and the VEXA port buttons 6-8).
HideList ZephrelStation();

void Apply(frmSmithChartMulti& window, const HideList& list);

}  // namespace modSmithChartOwners
