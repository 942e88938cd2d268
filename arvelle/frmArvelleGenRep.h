#pragma once
// The unit report tool's window, shown modally from the station. It keeps
// the channel and the debug log its owner hands it; the report itself is
// not built yet, so the window is empty.
#include "common/clsErrorLog.h"
#include "io/IIOChannel.h"

#include <QDialog>
#include <QPointer>


class frmArvelleGenRep : public QDialog {
  Q_OBJECT
 public:
  explicit frmArvelleGenRep(QWidget* parent = nullptr);

  void setIOChannelObj(IIOChannel* objNewIOChannel) { m_channel = objNewIOChannel; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }
  IIOChannel* IOChannel() const { return m_channel; }

 private:
  QPointer<IIOChannel> m_channel;
  clsErrorLogRef m_log;
};
