// The VEXA work station's three Tools items that download DSP and FPGA
// software through the unit's block loader. The station steps aside for
// the download: it bars reconnecting, disconnects (the unit leaves VEXA
// mode) and lends its channel to the download object; afterwards it allows
// reconnecting again and raises Activated, on which the terminal window
// asks it to connect.
#include "vexastation/clsVexaStationWindow.h"
#include "vexastation/frmVexaWorkStation.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
using Target = IVexaSoftwareDownload::Target;

struct DownloadItem {
  const char* name;
  const char* caption;
};
constexpr std::array<DownloadItem, 3> kDownloadItems{{
    {"mnuToolsDownloadPyranceCompFpga", "Download Pyrance Compensator &FPGA Software..."},
    {"mnuToolsDownloadPyranceCompDsp", "Download Pyr&ance Compensator DSP Software..."},
    {"mnuToolsDownloadCaldrixCompDsp", "Download &Caldrix DSP Software..."},
}};
}  // namespace

void frmVexaWorkStation::BuildDownloadMenu() {
  QMenuBar* bar = m_window->menuBar();
  QMenu* tools = bar->findChild<QMenu*>(QStringLiteral("mnuTools"), Qt::FindDirectChildrenOnly);
  if (!tools) {
    tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
  }
  mnuToolsDownloadDash = tools->addSeparator();
  mnuToolsDownloadDash->setObjectName(QStringLiteral("mnuToolsDownloadDash"));
  const std::array<void (frmVexaWorkStation::*)(), 3> handlers{&frmVexaWorkStation::mnuToolsDownloadPyranceCompFpga_Click,
                                                               &frmVexaWorkStation::mnuToolsDownloadPyranceCompDsp_Click,
                                                               &frmVexaWorkStation::mnuToolsDownloadCaldrixCompDsp_Click};
  for (int i = 0; i < 3; ++i) {
    QAction* a = tools->addAction(QLatin1String(kDownloadItems.at(i).caption));
    a->setObjectName(QLatin1String(kDownloadItems.at(i).name));
    connect(a, &QAction::triggered, this, handlers.at(i));
    mnuToolsDownload.at(i) = a;
  }
  ShowDownloadItems(m_showAdvancedOptions);
}

void frmVexaWorkStation::ShowDownloadItems(bool boolShow) {
  if (mnuToolsDownloadDash) mnuToolsDownloadDash->setVisible(boolShow);
  for (QAction* a : mnuToolsDownload)
    if (a) a->setVisible(boolShow);
  // A Tools menu made only for these items goes with them.
  if (QMenu* tools = mnuToolsDownloadDash ? qobject_cast<QMenu*>(mnuToolsDownloadDash->parent()) : nullptr) {
    bool any = false;
    for (QAction* a : tools->actions()) any = any || (a->isVisible() && !a->isSeparator());
    tools->menuAction()->setVisible(any);
  }
}

void frmVexaWorkStation::mnuToolsDownloadPyranceCompFpga_Click() { RunSoftwareDownload(Target::PyranceCompensatorFpga); }
void frmVexaWorkStation::mnuToolsDownloadPyranceCompDsp_Click() { RunSoftwareDownload(Target::PyranceCompensatorDsp); }
void frmVexaWorkStation::mnuToolsDownloadCaldrixCompDsp_Click() { RunSoftwareDownload(Target::CaldrixDsp); }

void frmVexaWorkStation::RunSoftwareDownload(IVexaSoftwareDownload::Target target) {
  if (!m_creators.CreateSoftwareDownload) return;
  std::unique_ptr<IVexaSoftwareDownload> download;
  Step([&] { setConnectEnabled(false); });
  Step([&] { Disconnect(); });
  Step([&] { download = m_creators.CreateSoftwareDownload(); });
  if (download) {
    Step([&] { download->setErrorLogObj(m_log.Shared()); });
    Step([&] { download->setIOChannelObj(m_channel); });
    Step([&] { download->Download(target, cdlFiles); });
  }
  Step([&] { setConnectEnabled(true); });
  Step([&] { Form_Activate(); });
  Step([&] { download.reset(); });
}
