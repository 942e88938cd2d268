#pragma once
// Small helpers shared by the channel tests: an event recorder and access
// to the debug log's text.
#include "common/clsErrorLog.h"
#include "io/IIOChannel.h"
#include "io/clsEventLoopWait.h"
#include "io/frmDualPortSettings.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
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

// A listener that never accepts: backlog 0 with its one queue place taken,
// so the kernel drops every further SYN and a connect hangs.
class UnansweredListener {
 public:
  UnansweredListener() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(m_listen, 0) != 0) return;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ::fcntl(m_filler, F_SETFL, O_NONBLOCK);
    ::connect(m_filler, reinterpret_cast<sockaddr*>(&a), sizeof a);
    pollfd p{m_filler, POLLOUT, 0};
    m_ready = ::poll(&p, 1, 5000) == 1;
  }
  ~UnansweredListener() {
    if (m_filler >= 0) ::close(m_filler);
    if (m_listen >= 0) ::close(m_listen);
  }
  bool ready() const { return m_ready && m_port != 0; }
  quint16 port() const { return m_port; }

 private:
  int m_listen = -1;
  int m_filler = -1;
  quint16 m_port = 0;
  bool m_ready = false;
};

// A loopback TCP port that refuses connections: bound, never listening, and
// kept bound while it lives so nothing else takes it.
class RefusingPort {
 public:
  RefusingPort() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) != 0) return;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
  }
  ~RefusingPort() {
    if (m_fd >= 0) ::close(m_fd);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  quint16 port() const { return m_port; }

 private:
  int m_fd = -1;
  quint16 m_port = 0;
};


// Installs a window-less connect wait while it lives; duringWait runs once
// each wait has started.
class ScriptedConnectWait : public QObject {
 public:
  ScriptedConnectWait() {
    modConnectWait::SetFactory([this] {
      auto* w = new clsEventLoopWait();
      wait = w;
      connect(w, &clsEventLoopWait::Started, this, [this] {
        if (duringWait) duringWait();
      });
      return w;
    });
  }
  ~ScriptedConnectWait() override { modConnectWait::SetFactory({}); }
  QPointer<clsEventLoopWait> wait;
  std::function<void()> duringWait;
};

// Every signal of the model, by name, in order.
class ModelRecorder : public QObject {
 public:
  explicit ModelRecorder(frmDualPortSettings* m) {
#define REC(sig) connect(m, &frmDualPortSettings::sig, this, [this] { events << QStringLiteral(#sig); })
    REC(TerminalPortOpened);
    REC(TerminalPortClosing);
    REC(TerminalPortClosed);
    REC(TerminalPortTypeChanged);
    REC(TerminalPortSettingsChanged);
    REC(VexaPortOpened);
    REC(VexaPortClosing);
    REC(VexaPortClosed);
    REC(VexaPortTypeChanged);
    REC(VexaPortSettingsChanged);
    REC(VexaTcpClientDataAvailable);
    REC(VexaCommPortDataAvailable);
#undef REC
  }
  QStringList events;
};
