#pragma once
// The terminal's QCL host: the protocol engine's clsQclHost behind the
// interface the terminal window creates its host through.
#include "protocols/clsQclHost.h"
#include "terminal/IQclHost.h"

class clsQclHostAdapter : public IQclHost {
 public:
  clsQclHostAdapter() {
    connect(&m_host, &clsQclHost::CommandFinished, this, &IQclHost::CommandFinished);
  }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override { m_host.setErrorLogObj(std::move(objNewErrorLog)); }
  void setIOChannelObj(IIOChannel* objNewIOChannel) override { m_host.setIOChannelObj(objNewIOChannel); }
  bool SendCommand(const QString& strCommand, bool boolAppendCr) override {
    return m_host.SendCommand(strCommand, boolAppendCr);
  }
  // A stop from the terminal ends the command without its finished event.
  void StopCommand() override { m_host.StopCommand(false); }
  clsQclHost& Host() { return m_host; }

 private:
  clsQclHost m_host;
};
