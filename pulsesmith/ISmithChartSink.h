#pragma once
// What the Smith chart's channel store asks of the window that shows it.
// The store calls DrawNewPoint only for a channel whose Visible box is
// ticked while no replay runs; the implementation must not throw and must
// not append to the store from inside a call.
#include "pulsesmith/modComplex.h"

class SmithChannel;

class ISmithChartSink {
 public:
  virtual ~ISmithChartSink() = default;
  // A new point of record: the segment from `from` to `to` (equal for the
  // channel's first point), then the tail trim. The point is already in
  // the slot at record.NextIndex(), which has not moved yet.
  virtual void DrawNewPoint(SmithChannel& record, const ComplexNumber& from, const ComplexNumber& to) = 0;
  // Clear All Channels: every drawn point and line goes, the background stays.
  virtual void ClearPicture() = 0;
  // Clear All Channels while a replay runs: stop it as Stop Replay does.
  virtual void StopReplay() = 0;
};
