#pragma once
// The channel to a simulated unit, from the first line the unit printed:
// "PORT <n>" gives a TCP client channel to 127.0.0.1, "PTY <path>" a
// serial channel on that pty through serialPortNumber's device override.
// The channel is returned closed; on a line of neither kind, nothing.
// A test may name its own subclasses of the two channels (to count what
// they hand over, say).
#include <QString>
#include <memory>

#include "io/clsMsCommPort.h"
#include "io/clsTcpClientPort.h"
#include "io/modSerialDevices.h"

template <class Tcp = clsTcpClientPort, class Serial = clsMsCommPort>
std::unique_ptr<clsChannelBase> ChannelToPeer(const QString& transport, const QString& first, int serialPortNumber) {
  if (transport == QLatin1String("tcp")) {
    if (!first.startsWith(QLatin1String("PORT "))) return nullptr;
    auto tcp = std::make_unique<Tcp>();
    tcp->setConnectTimeoutMs(10000);
    tcp->setSettings(QStringLiteral("127.0.0.1"));
    tcp->setPort(first.mid(5).toInt());
    return tcp;
  }
  if (!first.startsWith(QLatin1String("PTY "))) return nullptr;
  modSerialDevices::SetDeviceOverride(serialPortNumber, first.mid(4));
  auto serial = std::make_unique<Serial>();
  serial->setPort(serialPortNumber);
  return serial;
}
