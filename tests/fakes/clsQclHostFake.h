#pragma once
// A QCL host double for the terminal window's tests: it keeps the
// channel and takes no commands.
#include "terminal/IQclHost.h"

#include "io/IIOChannel.h"

#include <QPointer>

class clsQclHostFake : public IQclHost {
  Q_OBJECT
 public:
  void setErrorLogObj(ErrorLogPtr obj) override { m_log = std::move(obj); }
  void setIOChannelObj(IIOChannel* obj) override { m_channel = obj; }
  bool SendCommand(const QString&, bool) override { return false; }
  void StopCommand() override {}

  IIOChannel* IOChannel() const { return m_channel; }
  ErrorLogPtr Log() const { return m_log; }

 private:
  ErrorLogPtr m_log;
  QPointer<IIOChannel> m_channel;
};
