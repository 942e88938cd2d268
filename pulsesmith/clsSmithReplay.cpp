/*
 * Plays the stored points again from snapshots of the four channels, timed by a stopwatch against
 * their recorded times. Starting takes the snapshots and arms the timer; each tick draws what has
 * fallen due and rearms it, until the last point leads to the stop. The store's replay flag is set
 * meanwhile, so new points are stored without being drawn.
 */
#include "pulsesmith/clsSmithReplay.h"

#include "common/clsXTimer.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithTailDrawing.h"

#include <cmath>

clsSmithReplay::clsSmithReplay(clsSmithChartStore& store, clsSmithTailDrawing& drawing, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_drawing(drawing),
      m_channels{{SmithChannel(0), SmithChannel(1), SmithChannel(2), SmithChannel(3)}},
      tmrReplay(new clsXTimer(this)) {
  tmrReplay->setInterval(1);
  connect(tmrReplay, &clsXTimer::Tick, this, &clsSmithReplay::tmrReplay_Timer);
  m_drawing.SetReplay(this);
}

// The drawing holds a plain pointer to this object, so it must outlive it and be told here.
clsSmithReplay::~clsSmithReplay() { m_drawing.SetReplay(nullptr); }

qint64 clsSmithReplay::ElapsedCount() const { return std::llround(m_stopwatch.ElapsedTime() * 10000.0); }

void clsSmithReplay::SetLabel(const QString& caption, bool visible) {
  if (caption == m_caption && visible == m_labelVisible) return;
  m_caption = caption;
  m_labelVisible = visible;
  emit LabelChanged(m_caption, m_labelVisible);
}

void clsSmithReplay::mnuViewReplay_Click() {
  m_drawing.ClearPicture();
  m_base = NoBase;
  m_total = 0;
  for (int i = 0; i < 4; ++i) {
    const SmithChannel& live = m_store.Channels(i);
    SmithChannel& snap = m_channels[size_t(i)];
    snap.CopyFrom(live);
    const qint32 oldest = live.OldestIndex();
    // Starting from the oldest point itself makes the first segment zero length, which draws as a
    // dot.
    m_previous[size_t(i)] = live.Gamma(oldest);
    snap.TailCount = 0;
    // The tail's oldest dot is read from the slot before TailStart, hence one past the oldest
    // point.
    snap.TailStart = NextRingIndex(oldest);
    m_positions[size_t(i)] = oldest;
    if (!ChannelEmpty(live)) {
      m_base = std::min(m_base, live.Slot(oldest).RelativeTime);
      if (snap.NextIndex() > oldest)
        m_total = std::max(m_total, snap.NextIndex() - oldest);
      else
        m_total = modSmith::MaxPoints;  // the ring has wrapped
    }
    m_counts[size_t(i)] = 0;
  }
  m_replaying = true;
  m_store.SetReplaying(true);
  SetLabel(QStringLiteral("Replaying 0 of %1").arg(m_total), true);
  emit ReplayCommandsChanged(true);
  m_labelTime = 0.0;
  // Started after the copying, so that time does not count as replay time.
  m_stopwatch.StartTimer();
  tmrReplay->setEnabled(true);
}

// With a base of 20000, a slot at 35000 is due once more than 1.5 s have passed. If all channels
// are empty, the first tick ends the replay.
void clsSmithReplay::tmrReplay_Timer() {
  tmrReplay->setEnabled(false);
  if (!m_replaying) return;
  bool finished = true;
  for (int i = 0; i < 4; ++i) {
    SmithChannel& snap = m_channels[size_t(i)];
    if (ChannelEmpty(snap)) continue;
    qint32& pos = m_positions[size_t(i)];
    const bool shown = m_store.ChannelVisible(i);
    // The clock is read again for every slot.
    while (pos != snap.NextIndex() && snap.Slot(pos).RelativeTime < m_base + ElapsedCount()) {
      const ComplexNumber g = snap.Gamma(pos);
      if (shown) m_drawing.DrawSegment(i, m_previous[size_t(i)], g);
      // Hidden channels advance too, so one shown midway continues from the right point.
      m_previous[size_t(i)] = g;
      if (shown) m_drawing.CountAndTrim(snap);
      pos = NextRingIndex(pos);
      ++m_counts[size_t(i)];
    }
    if (pos != snap.NextIndex()) finished = false;
  }
  const double elapsed = m_stopwatch.ElapsedTime();
  if (elapsed > m_labelTime + LabelPeriod) {
    qint32 n = 0;
    for (qint32 c : m_counts) n = std::max(n, c);
    // Visibility flips at each update, so the label blinks, and the count shown is that of the
    // channel furthest along.
    SetLabel(QStringLiteral("Replaying %1 of %2").arg(n).arg(m_total), !m_labelVisible);
    m_labelTime = elapsed;
  }
  if (finished)
    mnuViewReplayStop_Click();
  else
    tmrReplay->setEnabled(true);
}

void clsSmithReplay::mnuViewReplayStop_Click() {
  m_drawing.ClearPicture();
  for (int i = 0; i < 4; ++i) {
    SmithChannel& live = m_store.Channels(i);
    if (!m_drawing.ChannelShown(live)) continue;
    // The cleared picture gets only the newest dot back, so the tail must count exactly one; later
    // trimming erases by drawing again and depends on this.
    live.TailStart = live.NextIndex();
    live.TailCount = 1;
    m_drawing.DrawDot(i, live.Gamma(PreviousRingIndex(live.NextIndex())));
  }
  // The snapshots give their share of the live rings back, so the intake
  // writes on without copying their memory.
  for (SmithChannel& snap : m_channels) snap.ReleaseSlots();
  m_replaying = false;
  m_store.SetReplaying(false);
  SetLabel(m_caption, false);
  emit ReplayCommandsChanged(false);
  tmrReplay->setEnabled(false);
}
