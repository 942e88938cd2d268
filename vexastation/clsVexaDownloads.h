#pragma once
// The VEXA work station's three Tools items that download DSP and FPGA
// software through the unit's block loader. The station steps aside for
// the download: it bars reconnecting, disconnects (the unit leaves VEXA
// mode) and lends its channel to one download object; afterwards it allows
// reconnecting again and raises Activated, on which the terminal window
// asks it to connect.
#include "common/clsErrorLog.h"
#include "vexastation/IVexaSoftwareDownload.h"

#include <array>
#include <functional>
#include <memory>

class QAction;
class clsCommandSurface;

class clsVexaDownloads {
 public:
  // What a download uses of the station.
  struct Station {
    clsCommandSurface& Commands;
    clsErrorLogRef& Log;
    std::function<void(bool)> SetConnectEnabled;
    std::function<void()> Disconnect;
    std::function<void()> Activate;
    std::function<IIOChannel*()> Channel;
    // Empty: no download object, the other steps still run.
    std::function<std::unique_ptr<IVexaSoftwareDownload>()> Create;
    modMain::DialogState& Files;
  };
  explicit clsVexaDownloads(Station station);

  // The items of the station's menu table: 0 FPGA, 1 compensator DSP,
  // 2 Caldrix DSP; null outside them.
  QAction* Item(int intIndex) const;
  void Run(IVexaSoftwareDownload::Target target);

 private:
  Station m_s;
  std::array<QAction*, 3> m_items{};
};
