// The VEXA work station's three Tools items that download DSP and FPGA
// software through the unit's block loader. The station steps aside for
// the download: it bars reconnecting, disconnects (the unit leaves VEXA
// mode) and lends its channel to the download object; afterwards it allows
// reconnecting again and raises Activated, on which the terminal window
// asks it to connect.
#include "charts/widgets/clsCommandSurface.h"
#include "vexastation/frmVexaWorkStation.h"

#include <QAction>

namespace {
using Target = IVexaSoftwareDownload::Target;
}  // namespace

// The three items are rows of the station's menu table; these are the
// members the tests and the advanced options address them by.
void frmVexaWorkStation::BuildDownloadMenu() {
  const std::array<const char*, 3> names{"mnuToolsDownloadPyranceCompFpga", "mnuToolsDownloadPyranceCompDsp",
                                         "mnuToolsDownloadCaldrixCompDsp"};
  for (int i = 0; i < 3; ++i) mnuToolsDownload.at(i) = Commands()->Action(QLatin1String(names.at(i)));
  mnuToolsDownloadDash = Commands()->Action(QStringLiteral("mnuToolsDash4"));
}

void frmVexaWorkStation::mnuToolsDownloadPyranceCompFpga_Click() { RunSoftwareDownload(Target::PyranceCompensatorFpga); }
void frmVexaWorkStation::mnuToolsDownloadPyranceCompDsp_Click() { RunSoftwareDownload(Target::PyranceCompensatorDsp); }
void frmVexaWorkStation::mnuToolsDownloadCaldrixCompDsp_Click() { RunSoftwareDownload(Target::CaldrixDsp); }

void frmVexaWorkStation::RunSoftwareDownload(IVexaSoftwareDownload::Target target) {
  // Every step runs even when an earlier one failed, so the station always
  // allows reconnecting again and raises Activated.
  std::unique_ptr<IVexaSoftwareDownload> download;
  Step([&] { setConnectEnabled(false); });
  Step([&] { Disconnect(); });
  Step([&] {
    if (m_creators.CreateSoftwareDownload) download = m_creators.CreateSoftwareDownload();
  });
  if (download) {
    Step([&] { download->setErrorLogObj(m_log.Shared()); });
    Step([&] { download->setIOChannelObj(m_channel); });
    Step([&] { download->Download(target, cdlFiles); });
  }
  Step([&] { setConnectEnabled(true); });
  Step([&] { Form_Activate(); });
  Step([&] { download.reset(); });
}
