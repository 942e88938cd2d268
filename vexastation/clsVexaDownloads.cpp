#include "vexastation/clsVexaDownloads.h"

#include "commands/clsCommandSurface.h"
#include "common/modSteps.h"

namespace {
const QString kOwner = QStringLiteral("frmVexaWorkStation");
}  // namespace

// The three items are rows of the station's menu table; these are the
// members the tests and the advanced options address them by.
clsVexaDownloads::clsVexaDownloads(Station station) : m_s(std::move(station)) {
  const std::array<const char*, 3> names{"mnuToolsDownloadPyranceCompFpga", "mnuToolsDownloadPyranceCompDsp",
                                         "mnuToolsDownloadCaldrixCompDsp"};
  for (size_t i = 0; i < names.size(); ++i) m_items.at(i) = m_s.Commands.Action(QLatin1String(names.at(i)));
}

QAction* clsVexaDownloads::Item(int i) const { return i >= 0 && i < int(m_items.size()) ? m_items.at(size_t(i)) : nullptr; }

void clsVexaDownloads::Run(IVexaSoftwareDownload::Target target) {
  // Every step runs even when an earlier one failed, so the station always
  // allows reconnecting again and raises Activated.
  auto step = [this](const std::function<void()>& f, const std::source_location& where = std::source_location::current()) {
    modSteps::Run(m_s.Log.Get(), kOwner, f, where);
  };
  std::unique_ptr<IVexaSoftwareDownload> download;
  step([&] { m_s.SetConnectEnabled(false); });
  step([&] { m_s.Disconnect(); });
  step([&] {
    if (m_s.Create) download = m_s.Create();
  });
  if (download) {
    step([&] { download->setErrorLogObj(m_s.Log.Shared()); });
    step([&] { download->setIOChannelObj(m_s.Channel()); });
    step([&] { download->Download(target, m_s.Files); });
  }
  step([&] { m_s.SetConnectEnabled(true); });
  step([&] { m_s.Activate(); });
  step([&] { download.reset(); });
}
