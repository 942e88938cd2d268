#pragma once
// One channel of the Smith chart: a ring of 100001 slots holding at most
// 100000 points, with the tail bookkeeping the drawing uses.
//
// A slot keeps only what cannot be derived: the caller's polar value, the
// relative time and the time of day. Gamma, the degrees and the impedance
// are worked out on read by the same functions the append checked them
// with, so every reader sees the same values and a ring stays small (the
// replay copies four of them, sharing their memory until the live ring
// writes over it).
#include "charts/clsSlotRing.h"
#include "pulsesmith/modComplex.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// One stored point as the readers see it.
struct SmithPoint {
  QString TimeText;     // time of day when the point arrived, in the desktop's format
  qint64 RelativeTime;  // stopwatch reading, a count of 0.1 ms
  ComplexNumber Gamma;
  PolarNumber GammaPolar;  // exactly as the caller gave it, radians
  double GammaPhaseDegrees;
  // Gamma = 1 + 0j, an open circuit: Impedance, ImpedancePolar and
  // ImpedancePhaseDegrees hold no number and show as infinite.
  bool ImpedanceInfinite;
  ComplexNumber Impedance;  // ohms, against the reference impedance
  PolarNumber ImpedancePolar;
  double ImpedancePhaseDegrees;
};

// What a slot holds.
struct SmithSlot {
  PolarNumber GammaPolar;
  qint64 RelativeTime = 0;    // count of 0.1 ms
  qint32 TimeOfDayMs = 0;     // milliseconds since midnight
};

namespace modSmith {
inline constexpr qint32 RingSlots = 100001;
inline constexpr qint32 MaxPoints = RingSlots - 1;
inline constexpr int InitialTailLength = 30;
inline constexpr ComplexNumber ReferenceImpedance{50.0, 0.0};  // ohms, never changed

// The derived values of a slot; fails only when a conversion does (which
// the append has ruled out for every slot it stored).
bool DerivePoint(const SmithSlot& slot, SmithPoint& point);
// The slot's Gamma and whether DerivePoint would succeed, without working
// out the impedance's polar form (which cannot fail once the sum of the
// impedance's squares is finite): what a point's intake needs.
bool SlotGamma(const SmithSlot& slot, ComplexNumber& gamma);
// The time of day in the desktop's time format (its long one without the
// time zone), as a point's TimeText shows it.
QString TimeOfDayText(qint32 msSinceMidnight);
// "h:mm:ss AM" in the C locale whatever the desktop's: the data file's form.
QString FileTimeOfDayText(qint32 msSinceMidnight);
}  // namespace modSmith

class clsSmithChartStore;

class SmithChannel {
 public:
  explicit SmithChannel(qint16 channel);
  // A ring takes its memory as points arrive; copies go through CopyFrom
  // into a ring that already exists.
  SmithChannel(const SmithChannel&) = delete;
  SmithChannel& operator=(const SmithChannel&) = delete;
  // This record becomes an exact copy of other, slots included; the slots'
  // memory is shared until either side writes into it.
  void CopyFrom(const SmithChannel& other);
  // Empty, and the slots' memory goes back; a copy gives its share back, so
  // the ring it came from writes on without copying.
  void ReleaseSlots();

  qint16 Channel;          // 0..3, selects the channel's controls
  bool DrawLines = true;   // join each drawn point to the previous one
  qint32 TailLength = modSmith::InitialTailLength;
  qint32 TailStart = 1;    // ring index used by the tail drawing
  qint32 TailCount = 0;    // tail points counted as drawn

  qint32 OldestIndex() const { return m_points.lngFirst(); }
  qint32 NextIndex() const { return m_points.lngNext(); }
  // False until the channel's first point.
  bool SlotsAllocated() const { return m_points.SlotsAllocated(); }
  // Number of stored points, 0..100000.
  qint32 Count() const { return m_points.Count(); }

  // Slot index must be 0..100000 (std::out_of_range otherwise). Slots
  // outside the stored stretch read as whatever they last held.
  const SmithSlot& Slot(qint32 index) const;
  SmithPoint Points(qint32 index) const;
  ComplexNumber Gamma(qint32 index) const;

 private:
  friend class clsSmithChartStore;
  friend void ClearChannel(SmithChannel& record);
  // Kept for Gamma: the intake's Gamma of the slot just written.
  void KeepGamma(qint32 index, const ComplexNumber& gamma) const;

  // The rectangular Gamma of recent slots, at the slot index modulo its
  // size (larger than the longest tail): the tail drawing reads a point
  // again when it erases it. An entry answers only for the polar value it
  // was worked out from, so a slot written again is never answered wrongly.
  struct GammaMemo {
    PolarNumber Polar;
    ComplexNumber Gamma;
  };
  static constexpr qint32 GammaMemoSize = 4096;
  clsSlotRing<SmithSlot> m_points;
  mutable std::vector<GammaMemo> m_gammaMemo;  // allocated at the first point
};

// i + 1, and 0 after 100000 (i in 0..100000).
inline qint32 NextRingIndex(qint32 i) { return i >= modSmith::MaxPoints ? 0 : i + 1; }
// Empty exactly when both indexes are 0; appends alone never get there again.
inline bool ChannelEmpty(const SmithChannel& record) {
  return record.OldestIndex() == 0 && record.NextIndex() == 0;
}
// Forgets the points (the slots keep their contents, unread) and restarts
// the tail: the first point goes to slot 0.
void ClearChannel(SmithChannel& record);
