#pragma once
// The DSP and FPGA downloads through the unit's block loader, as the VEXA
// work station starts them: it creates one object per download through
// its creator (filled by the program), lends it the VEXA channel and the
// debug log, runs one download (which returns once it has ended) and
// releases it.
#include "common/clsErrorLog.h"
#include "common/modMain.h"

class IIOChannel;

class IVexaSoftwareDownload {
 public:
  enum class Target { PyranceCompensatorFpga, PyranceCompensatorDsp, CaldrixDsp };
  virtual ~IVexaSoftwareDownload() = default;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual void setIOChannelObj(IIOChannel* objNewIOChannel) = 0;
  // cdlFiles: the station's file dialog state, for the Open box.
  virtual void Download(Target target, modMain::DialogState& cdlFiles) = 0;
};
