/*
 * Forwards the log, the channel and the download requests to one clsSharcDspDownload member, so
 * the three targets run on the same object the setters were applied to.
 */
#pragma once
// The VEXA work station's software downloads: the block-loader download
// behind the interface the station creates it through.
#include "downloads/clsSharcDspDownload.h"
#include "vexastation/IVexaSoftwareDownload.h"

class clsVexaSoftwareDownloadAdapter : public IVexaSoftwareDownload {
 public:
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_download.setErrorLogObj(std::move(objNewErrorLog)); }
  void setIOChannelObj(IIOChannel* objNewIOChannel) override { m_download.setIOChannelObj(objNewIOChannel); }
  void Download(Target target, modMain::DialogState& cdlFiles) override {
    // The target only selects the block loader's method; a value outside these three cases returns
    // without a download, since there is no default branch.
    switch (target) {
      case Target::PyranceCompensatorFpga: m_download.DownloadPyranceCompensatorFpga(cdlFiles); return;
      case Target::PyranceCompensatorDsp: m_download.DownloadPyranceCompensatorDsp(cdlFiles); return;
      case Target::CaldrixDsp: m_download.DownloadCaldrixDsp(cdlFiles); return;
    }
  }

 private:
  clsSharcDspDownload m_download;
};
