#pragma once
// The Smith chart's tails: each shown channel is drawn as its newest point
// and the TailLength points before it, dots joined by lines when the live
// record's DrawLines is set. Drawing is incremental: a new point adds one
// segment and, once the tail is full, the oldest segment is erased by
// drawing it again with the exclusive-or pen. A full redraw rebuilds every
// tail from the store (or, during a replay, from the replay snapshots up to
// their replay positions) and never changes a record.
//
// The drawing is the store's sink. It draws on an ISmithTailSurface and
// knows nothing of widgets; the window hands it the pickers' colours and
// the background.
#include "common/modDefaultPalette.h"
#include "pulsesmith/ISmithChartSink.h"
#include "pulsesmith/SmithChannel.h"

#include <array>
#include <cstdint>

class ISmithTailSurface;
class clsSmithChartStore;
class clsSmithReplay;

class clsSmithTailDrawing : public ISmithChartSink {
 public:
  static constexpr int PointWidth = 5;
  static constexpr std::array<uint32_t, 4> DefaultColors = modDefaultPalette::First<4>();

  explicit clsSmithTailDrawing(clsSmithChartStore& store, ISmithTailSurface* surface = nullptr);

  // Not owned; nullptr draws nothing.
  void SetSurface(ISmithTailSurface* surface) { m_surface = surface; }
  // The replay whose snapshots a redraw shows while it runs; not owned.
  void SetReplay(clsSmithReplay* replay) { m_replay = replay; }

  // The pickers' colours (0x00BBGGRR) and the background: 0 black, 1 white.
  void SetColor(int channel, uint32_t colour) { m_colors.at(size_t(channel)) = colour; }
  uint32_t Color(int channel) const { return m_colors.at(size_t(channel)); }
  void SetBackgroundIndex(int index) { m_background = index == 1 ? 1 : 0; }
  int BackgroundIndex() const { return m_background; }
  // The pen colour of a channel: the picker's colour on black, its bitwise
  // complement on white, so the exclusive-or with white shows the picker's.
  uint32_t ChannelColor(int channel) const;

  // Line (unless the live record's DrawLines is clear, or the segment has
  // zero length) and the dot at the second end.
  void DrawSegment(int channel, const ComplexNumber& from, const ComplexNumber& to);
  void DrawDot(int channel, const ComplexNumber& at);
  // Counts the new point's dot and erases the oldest segment when the tail
  // holds more than TailLength + 1 dots (at most one per call).
  void CountAndTrim(SmithChannel& r);

  // Visible box ticked and the record not empty.
  bool ChannelShown(const SmithChannel& r) const;
  void DrawChannel(const SmithChannel& r);
  void RedrawAllChannels();
  void ResetChannelTail(SmithChannel& r);
  // Restarts the tail at the newest point (counted as drawn unless the
  // record is empty) and redraws.
  void ResetTailAndRedraw(SmithChannel& r);
  // The record the chart shows for a channel: the replay snapshot while a
  // replay runs, the live record otherwise.
  SmithChannel& DrawnRecord(int channel);

  // ISmithChartSink
  void DrawNewPoint(SmithChannel& record, const ComplexNumber& from, const ComplexNumber& to) override;
  void ClearPicture() override;
  void StopReplay() override;

 private:
  bool Replaying() const;

  clsSmithChartStore& m_store;
  ISmithTailSurface* m_surface = nullptr;
  clsSmithReplay* m_replay = nullptr;
  std::array<uint32_t, 4> m_colors{DefaultColors[0], DefaultColors[1], DefaultColors[2], DefaultColors[3]};
  int m_background = 0;
};

// i - 1, and 100000 for 0.
inline qint32 PreviousRingIndex(qint32 i) { return i <= 0 ? modSmith::MaxPoints : i - 1; }
