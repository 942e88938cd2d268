#include "pulsesmith/clsSmithTailDrawing.h"

#include "pulsesmith/ISmithTailSurface.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithReplay.h"

#include <algorithm>

clsSmithTailDrawing::clsSmithTailDrawing(clsSmithChartStore& store, ISmithTailSurface* surface)
    : m_store(store), m_surface(surface) {}

uint32_t clsSmithTailDrawing::ChannelColor(int channel) const {
  const uint32_t c = m_colors.at(size_t(channel));
  return m_background == 1 ? ~c : c;
}

bool clsSmithTailDrawing::Replaying() const { return m_replay && m_replay->Replaying(); }

void clsSmithTailDrawing::DrawSegment(int channel, const ComplexNumber& from, const ComplexNumber& to) {
  if (!m_surface) return;
  const uint32_t c = ChannelColor(channel);
  const float x1 = float(from.Real), y1 = float(from.Imaginary);
  const float x2 = float(to.Real), y2 = float(to.Imaginary);
  // A zero-length segment is its dot alone: a one-pixel line under the dot
  // would cancel out of the exclusive-or.
  if (m_store.Channels(channel).DrawLines && (x1 != x2 || y1 != y2)) m_surface->XorLine(x1, y1, x2, y2, c);
  m_surface->XorDot(x2, y2, PointWidth, c);
}

void clsSmithTailDrawing::DrawDot(int channel, const ComplexNumber& at) {
  if (m_surface) m_surface->XorDot(float(at.Real), float(at.Imaginary), PointWidth, ChannelColor(channel));
}

void clsSmithTailDrawing::CountAndTrim(SmithChannel& r) {
  const qint64 full = qint64(std::max(r.TailLength, 0)) + 1;
  r.TailCount = qint32(std::min<qint64>(qint64(r.TailCount) + 1, full + 1));
  if (r.TailCount <= full) return;
  // The oldest drawn segment again, newer end first: its line and the dot
  // at its older end go.
  DrawSegment(r.Channel, r.Gamma(r.TailStart), r.Gamma(PreviousRingIndex(r.TailStart)));
  r.TailCount = qint32(full);
  r.TailStart = NextRingIndex(r.TailStart);
}

void clsSmithTailDrawing::DrawNewPoint(SmithChannel& record, const ComplexNumber& from, const ComplexNumber& to) {
  DrawSegment(record.Channel, from, to);
  CountAndTrim(record);
}

bool clsSmithTailDrawing::ChannelShown(const SmithChannel& r) const {
  return m_store.ChannelVisible(r.Channel) && !ChannelEmpty(r);
}

void clsSmithTailDrawing::DrawChannel(const SmithChannel& r) {
  // A tail that counts no drawn dot has nothing to show yet (a snapshot
  // whose first point has not been replayed).
  if (!ChannelShown(r) || r.TailCount <= 0) return;
  qint32 k = r.TailStart;
  ComplexNumber p = r.Gamma(PreviousRingIndex(k));
  DrawDot(r.Channel, p);
  const bool replaying = Replaying();
  const qint32 stop = replaying ? m_replay->ReplayPositions(r.Channel) : -1;
  for (qint32 n = 0; n < r.TailLength; ++n) {
    if (k == r.NextIndex() || (replaying && k == stop)) break;
    const ComplexNumber q = r.Gamma(k);
    DrawSegment(r.Channel, p, q);
    p = q;
    k = NextRingIndex(k);
  }
}

SmithChannel& clsSmithTailDrawing::DrawnRecord(int channel) {
  return Replaying() ? m_replay->ReplayChannels(channel) : m_store.Channels(channel);
}

void clsSmithTailDrawing::RedrawAllChannels() {
  ClearPicture();
  for (int i = 0; i < clsSmithChartStore::ChannelTotal; ++i) DrawChannel(DrawnRecord(i));
}

void clsSmithTailDrawing::ResetChannelTail(SmithChannel& r) {
  r.TailCount = 0;
  if (ChannelEmpty(r))
    r.TailStart = 1;  // the first point goes to slot 0
  else if (Replaying())
    r.TailStart = m_replay->ReplayPositions(r.Channel);
  else
    r.TailStart = r.NextIndex();
}

void clsSmithTailDrawing::ResetTailAndRedraw(SmithChannel& r) {
  ResetChannelTail(r);
  // The redraw draws the newest dot (during a replay the last replayed
  // one); an empty record, or a snapshot with nothing replayed yet, has
  // none to count.
  const bool hasDot = Replaying() ? m_replay->ReplayedCounts(r.Channel) > 0 : true;
  if (!ChannelEmpty(r) && hasDot) r.TailCount = 1;
  RedrawAllChannels();
}

void clsSmithTailDrawing::ClearPicture() {
  if (m_surface) m_surface->ClearTails();
}

void clsSmithTailDrawing::StopReplay() {
  if (m_replay) m_replay->mnuViewReplayStop_Click();
}
