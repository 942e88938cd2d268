/*
 * Fills the creator functions for the Pyrance window and the data logging window. Both capture the
 * same journal pointer, so their calls land in one list, in the order made.
 */
#include "vexastation/standins/modVexaStandIns.h"

#include "vexastation/standins/clsPyranceStandIn.h"

namespace modVexaStandIns {
clsVexaStationChildren MakeChildren(clsVexaStandInJournal j) {
  clsVexaStationChildren c;
  // The creator keeps the bare pointer, so name must be a string literal.
  auto plain = [j]<typename Interface = IVexaChildWindow>(const char* name, Interface* = nullptr) {
    return [j, name]() -> std::unique_ptr<Interface> {
      return std::make_unique<clsVexaChildStandIn<Interface>>(QLatin1String(name), j);
    };
  };
  c.CreatePyranceWorkStation = [j] { return std::make_unique<clsPyranceStandIn>(j); };
  c.CreateDataLogging = plain("DataLogging");
  return c;
}
}  // namespace modVexaStandIns
