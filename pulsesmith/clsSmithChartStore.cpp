/*
 * Takes reflection coefficients in, keeps them in per-channel rings and has the sink draw them.
 * Points in degrees are converted and then follow the same path as those in radians. The gamma of
 * each stored point is remembered as the start of the channel's next segment, and the replay flag
 * holds back live drawing while points are still stored.
 */
#include "pulsesmith/clsSmithChartStore.h"

#include "common/modClock.h"
#include "pulsesmith/ISmithChartSink.h"

#include <cmath>

clsSmithChartStore::clsSmithChartStore(QObject* parent)
    : QObject(parent), m_channels{{SmithChannel(0), SmithChannel(1), SmithChannel(2), SmithChannel(3)}} {}

clsSmithChartStore::~clsSmithChartStore() = default;

SmithAppendResult clsSmithChartStore::AppendGammaPoint(qint16 channel, const PolarNumber& gamma) {
  // Infinities are no more a point than NaN is.
  if (!std::isfinite(gamma.Magnitude) || !std::isfinite(gamma.Angle)) return SmithAppendResult::Dropped;
  if (channel < 0 || channel >= ChannelTotal) return SmithAppendResult::ChannelOutOfRange;

  // Everything that can fail is worked out before the channel changes.
  // The stopwatch reads whole 0.1 ms steps, so the product is an integer.
  const SmithSlot slot{gamma, std::llround(m_stopwatch.ElapsedTime() * 10000.0),
                       modClock::Clock().Now().time().msecsSinceStartOfDay()};
  ComplexNumber derived;
  if (!modSmith::SlotGamma(slot, derived)) return SmithAppendResult::ConversionFailed;

  SmithChannel& r = m_channels[size_t(channel)];
  ComplexNumber& previous = m_previousGamma[size_t(channel)];
  const bool first = ChannelEmpty(r);
  if (first) previous = derived;  // the first segment has zero length
  r.m_points.At<0>(r.m_points.lngNext()) = slot;
  // The gamma has to be kept before the sink runs: with clsSmithTailDrawing and a tail length of
  // 0, the trim already reads this new point's gamma.
  r.KeepGamma(r.m_points.lngNext(), derived);
  if (m_sink && m_visible[size_t(channel)] && !m_replaying) m_sink->DrawNewPoint(r, previous, derived);
  r.m_points.AdvanceRing();  // full: drops the oldest
  previous = derived;
  if (first) emit SaveGraphAsEnabledRequested(true);
  return SmithAppendResult::Stored;
}

SmithAppendResult clsSmithChartStore::AppendGammaPointDegrees(qint16 channel, const PolarNumber& gamma) {
  if (!std::isfinite(gamma.Magnitude) || !std::isfinite(gamma.Angle)) return SmithAppendResult::Dropped;
  const modComplex::Result<PolarNumber> radians = modComplex::PolarDegreesToRadians(gamma);
  if (!radians.Ok()) return SmithAppendResult::ConversionFailed;
  // The channel is checked only here, so an angle that fails to convert reports ConversionFailed
  // even for a bad channel.
  return AppendGammaPoint(channel, radians.Value);
}

bool clsSmithChartStore::GraphEmpty() const {
  for (const SmithChannel& r : m_channels)
    if (!ChannelEmpty(r)) return false;
  return true;
}

void clsSmithChartStore::ClearAllChannels() {
  for (SmithChannel& r : m_channels) ClearChannel(r);
  if (m_sink) m_sink->ClearPicture();
  m_stopwatch.StartTimer();
  if (m_replaying) {
    // The channels are already empty, so the dots that clsSmithReplay draws on stopping find
    // nothing to show. The flag is cleared below as well, for a store without a sink.
    if (m_sink) m_sink->StopReplay();
    m_replaying = false;
  }
  emit SaveGraphAsEnabledRequested(false);
}
