#pragma once
// The system-controller package download as the Pyrance work station runs
// it from its Tools menu. The program fills the factory with the real
// download, so this folder does not depend on the downloads it starts.
//
// One object per run: created, given the window's debug log, run (it asks
// for the package and the unit's address, shows its own wait window and
// boxes, and returns when the download is over), released.
#include "common/clsErrorLog.h"

#include <functional>
#include <memory>
#include <stdexcept>

class IPyranceSystemControllerDownload {
 public:
  virtual ~IPyranceSystemControllerDownload() = default;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual void SoftwareDownload() = 0;
};

using PyranceSystemControllerDownloadFactory = std::function<std::unique_ptr<IPyranceSystemControllerDownload>()>;

// A failure that reaches the window's download command, with the number
// its warning box shows (0 for a failure that has none).
class PyranceDownloadFailure : public std::runtime_error {
 public:
  PyranceDownloadFailure(int intNumber, const QString& strDescription)
      : std::runtime_error(strDescription.toStdString()), Number(intNumber) {}
  int Number;
};
