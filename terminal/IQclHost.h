#pragma once
// What the terminal window needs of its QCL command host: one text command
// at a time over the terminal channel, its result in CommandFinished.
#include "common/clsErrorLog.h"

#include <QObject>
#include <QString>

class IIOChannel;

class IQclHost : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IQclHost() override = default;

  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual void setIOChannelObj(IIOChannel* objNewIOChannel) = 0;
  // False when a command is still under way or the port is not open.
  virtual bool SendCommand(const QString& strCommand, bool boolAppendCr) = 0;
  virtual void StopCommand() = 0;

 signals:
  void CommandFinished(const QString& strCommand, bool boolSuccess, const QString& strData,
                       const QString& strUnstrippedData);
};
