/*
 * Takes datagrams from the source, decodes them into m_last and passes their values to the sink.
 * ReceiveTick drives DecodeDatagram, which routes a packet record by record and channel by
 * channel. The axis calls decide which channels also reach the strip chart. The packet count grows
 * in the receive tick; the rate tick shows it and sets it back to zero.
 */
#include "zephrel/clsZephrelDataPath.h"

namespace P = modZephrelPacket;

int clsZephrelDataPath::ReceiveTick() {
  const qint64 waiting = m_source.BytesBuffered ? m_source.BytesBuffered() : 0;
  m_sink.ShowReceiveBufferSize(QStringLiteral("Receive Buffer Size: ") + QString::number(waiting));
  if (!m_source.ReadDatagram) return 0;
  int decoded = 0;
  int dropped = 0;
  QByteArray datagram;
  // The limits are tested before the read: ReadDatagram takes the datagram out, so reading first
  // would lose one when a limit is reached.
  while (decoded < MaxPacketsPerTick && dropped < MaxDroppedPerTick && m_source.ReadDatagram(datagram)) {
    if (datagram.size() != P::PacketBytes) {
      ++dropped;
      ++m_dropped;
      continue;
    }
    // Counted first: a packet whose routing fails part way was received.
    ++m_packetCount;
    ++decoded;
    DecodeDatagram(datagram);
  }
  // A tick that decoded nothing leaves the labels as they were.
  if (decoded > 0) m_sink.ShowRecord(m_last);
  return decoded;
}

bool clsZephrelDataPath::DecodeDatagram(const QByteArray& datagram) {
  if (datagram.size() != P::PacketBytes) return false;
  qint32 i = 0;
  for (int n = 0; n < P::RecordsPerPacket; ++n) {
    m_last = P::DecodeRecord(datagram, i);
    RouteRecord(m_last);
  }
  return true;
}

void clsZephrelDataPath::RouteRecord(const P::Record& r) {
  // The order a record's fields arrive in: per half the voltages and
  // currents, that half's Smith chart point, frequency and setpoint; then
  // status and timestamp.
  for (int half = 0; half < 2; ++half) {
    const int base = half * P::HalfChannels;
    for (int k = 0; k < 4; ++k) RouteSingleValue(base + k, r.ChannelValue(base + k));
    // A half for which GammaOf gives no value adds no Smith chart point; its other values are
    // still routed.
    if (const auto gamma = P::GammaOf(r.Halves[size_t(half)], m_z0)) m_sink.AppendGammaPoint(qint16(half), *gamma);
    RouteSingleValue(base + 4, r.ChannelValue(base + 4));
    RouteSingleValue(base + 5, r.ChannelValue(base + 5));
  }
  RouteSingleValue(P::StatusChannel, r.ChannelValue(P::StatusChannel));
  RouteSingleValue(P::TimestampChannel, r.ChannelValue(P::TimestampChannel));
}

void clsZephrelDataPath::RouteSingleValue(int channel, float value) {
  // The log gets the value whether or not the channel is on an axis.
  if (m_onAxis[size_t(channel)]) m_sink.AppendChartPoint(m_axis[size_t(channel)], value);
  m_sink.LogSingleValue(channel, value);
}

void clsZephrelDataPath::RateTick() {
  m_sink.ShowPacketsPerSecond(QStringLiteral("Packets Per Second: ") + QString::number(m_packetCount));
  m_packetCount = 0;
}

void clsZephrelDataPath::ResetCounters() {
  m_packetCount = 0;
  m_sink.ShowReceiveBufferSize(QStringLiteral("Receive Buffer Size: 0"));
  m_sink.ShowPacketsPerSecond(QStringLiteral("Packets Per Second: 0"));
}

void clsZephrelDataPath::YAxisActivated(int intYAxisIndex, int intListIndex) {
  if (!Valid(intListIndex)) return;
  m_onAxis[size_t(intListIndex)] = true;
  m_axis[size_t(intListIndex)] = intYAxisIndex;
}

void clsZephrelDataPath::YAxisDeactivated(int intListIndex) {
  if (!Valid(intListIndex)) return;
  // The axis number stays in m_axis; m_onAxis alone decides whether points are charted.
  m_onAxis[size_t(intListIndex)] = false;
}
