#pragma once
// The Pyrance work station's system-controller download: the package
// download behind the interface the window creates it through.
#include "downloads/clsPyranceDownload.h"
#include "pyrance/IPyranceSystemControllerDownload.h"

class clsPyranceSystemDownloadAdapter : public IPyranceSystemControllerDownload {
 public:
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_download.setErrorLogObj(std::move(objNewErrorLog)); }
  void SoftwareDownload() override { m_download.SoftwareDownload(); }

 private:
  clsPyranceDownload m_download;
};
