#pragma once
// The Zephrel station's data path without widgets: the receive tick that
// takes whole datagrams from the channel and decodes them, the routing of
// every record to the strip chart (channels on an axis only), the data log
// (always) and the Smith chart (Γ of each pulse half on channels 0 and 1),
// the packet counter and the rate tick, and the channel-to-axis
// bookkeeping. What it shows goes to an IZephrelDataSink.
//
// Each datagram is judged on its own: one that is not 560 bytes is dropped
// alone, so the good packets beside it are still decoded and two wrong
// sizes are never read as one misaligned packet. A tick decodes at most 20
// packets; the rest stay in the channel for the next tick (the channel's
// own buffer bound still applies), so the packet count is of packets that
// were decoded. The labels get the last record of a tick once.
#include "zephrel/modZephrelPacket.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

class IZephrelDataSink {
 public:
  virtual ~IZephrelDataSink() = default;
  virtual void AppendChartPoint(int intYAxisIndex, float sngValue) = 0;
  virtual void LogSingleValue(int lngIndex, float sngValue) = 0;
  virtual void AppendGammaPoint(qint16 channel, const PolarNumber& gamma) = 0;
  // The value labels, from the last record decoded in a tick.
  virtual void ShowRecord(const modZephrelPacket::Record& record) = 0;
  // Panel 2 and panel 1 of the packet status bar.
  virtual void ShowReceiveBufferSize(const QString& strText) = 0;
  virtual void ShowPacketsPerSecond(const QString& strText) = 0;
};

// Where the datagrams come from: the bytes waiting in the channel, and the
// oldest whole datagram (false when none).
struct ZephrelDatagramSource {
  std::function<qint64()> BytesBuffered;
  std::function<bool(QByteArray&)> ReadDatagram;
};

class clsZephrelDataPath {
 public:
  static constexpr int MaxPacketsPerTick = 20;
  // Datagrams of a wrong size taken in one tick at most, so a flood of
  // them cannot make one tick long; the rest wait for the next tick.
  static constexpr int MaxDroppedPerTick = 200;

  explicit clsZephrelDataPath(IZephrelDataSink& sink) : m_sink(sink) {}

  void setSource(ZephrelDatagramSource source) { m_source = std::move(source); }
  const ComplexNumber& ReferenceImpedance() const { return m_z0; }

  // One receive tick; returns the packets decoded. A sink call that throws
  // ends the tick (the caller logs it); what was routed before stays.
  int ReceiveTick();
  // One rate tick: shows the packets counted since the last and restarts
  // the count.
  void RateTick();
  // The closed state's counters: count 0, both panels at 0.
  void ResetCounters();

  // Decodes one datagram and routes it; false (nothing routed) for a
  // datagram that is not 560 bytes.
  bool DecodeDatagram(const QByteArray& datagram);

  // The strip chart's axis events; a list index outside 0..14 changes
  // nothing.
  void YAxisActivated(int intYAxisIndex, int intListIndex);
  void YAxisDeactivated(int intListIndex);
  bool ItemOnAxis(int channel) const { return Valid(channel) && m_onAxis[size_t(channel)]; }
  int ItemAxisIndex(int channel) const { return Valid(channel) ? m_axis[size_t(channel)] : -1; }

  qint32 PacketCount() const { return m_packetCount; }
  // Wrong-size datagrams dropped since the data path was made.
  qint64 DatagramsDropped() const { return m_dropped; }

 private:
  static bool Valid(int channel) { return channel >= 0 && channel <= modZephrelPacket::ChannelCount; }
  void RouteSingleValue(int channel, float value);
  void RouteRecord(const modZephrelPacket::Record& r);

  IZephrelDataSink& m_sink;
  ZephrelDatagramSource m_source;
  ComplexNumber m_z0{50.0, 0.0};
  // One spare element past the 14 channels, as the item arrays have.
  std::array<bool, modZephrelPacket::ChannelCount + 1> m_onAxis{};
  std::array<int, modZephrelPacket::ChannelCount + 1> m_axis{};
  qint32 m_packetCount = 0;
  qint64 m_dropped = 0;
  modZephrelPacket::Record m_last;
};
