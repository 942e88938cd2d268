#pragma once
// Small helpers shared by the channel tests: an event recorder and access
// to the debug log's text.
#include "common/clsErrorLog.h"
#include "io/IIOChannel.h"

#include <QObject>
#include <QStringList>
#include <memory>

class EventRecorder : public QObject {
 public:
  explicit EventRecorder(IIOChannel* ch) {
    connect(ch, &IIOChannel::PortOpened, this, [this] { events << QStringLiteral("Opened"); });
    connect(ch, &IIOChannel::PortClosing, this, [this] { events << QStringLiteral("Closing"); });
    connect(ch, &IIOChannel::PortClosed, this, [this] { events << QStringLiteral("Closed"); });
    connect(ch, &IIOChannel::PortSettingsChanged, this, [this] { events << QStringLiteral("SettingsChanged"); });
    connect(ch, &IIOChannel::DataAvailable, this, [this] { ++dataAvailable; });
  }
  QStringList events;
  int dataAvailable = 0;
};

inline QByteArray AllByteValues() {
  QByteArray b(256, '\0');
  for (int i = 0; i < 256; ++i) b[i] = char(i);
  return b;
}

// Number of log entries containing the text.
inline int LogCount(const ErrorLogPtr& log, const QString& text) {
  return int(log->GetErrorLog().count(text));
}
