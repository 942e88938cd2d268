#pragma once
// The Smith chart's four channels and their point intake. Owners (the VEXA
// work station in degrees, the Zephrel work station in radians) append
// reflection coefficients; the store checks and converts each one, keeps it
// in the channel's ring and has the window draw it through ISmithChartSink.
// The window mirrors its Visible boxes and the replay state into the store
// and turns SaveGraphAsEnabledRequested into its Save item's state and the
// event its owner listens to.
//
// Time comes from the project clock (modClock): the stopwatch gives each
// point's relative time and the wall clock its time of day.
#include "common/clsHighResTimer.h"
#include "pulsesmith/SmithChannel.h"

#include <QObject>
#include <array>

class ISmithChartSink;

enum class SmithAppendResult {
  Stored,
  Dropped,            // magnitude or angle not finite: nothing happened
  ChannelOutOfRange,  // not 0..3: nothing happened
  ConversionFailed,   // overflow or invalid operation: nothing happened
};

class clsSmithChartStore : public QObject {
  Q_OBJECT
 public:
  static constexpr int ChannelTotal = 4;

  explicit clsSmithChartStore(QObject* parent = nullptr);
  ~clsSmithChartStore() override;

  // Not owned; nullptr draws nothing.
  void SetSink(ISmithChartSink* sink) { m_sink = sink; }
  // The window's load starts the stopwatch; until then relative times count
  // from the clock's origin.
  void StartStopwatch() { m_stopwatch.StartTimer(); }

  // Angle in radians. A failure of any kind leaves every record, the save
  // state and PreviousGamma as they were.
  SmithAppendResult AppendGammaPoint(qint16 channel, const PolarNumber& gamma);
  // The same with the angle in degrees; gamma itself is not changed.
  SmithAppendResult AppendGammaPointDegrees(qint16 channel, const PolarNumber& gamma);

  qint16 ChannelCount() const { return ChannelTotal; }
  bool GraphEmpty() const;

  // The store's steps of Clear All Channels: every channel cleared, the
  // picture cleared, the stopwatch restarted, a running replay stopped,
  // then Save disabled. PreviousGamma, tail lengths, draw-lines flags and
  // visibility stay.
  void ClearAllChannels();

  // Channel i, 0..3 (std::out_of_range otherwise). The window and the
  // drawing may change the tail fields and DrawLines, never the indexes.
  const SmithChannel& Channels(int i) const { return m_channels.at(size_t(i)); }
  SmithChannel& Channels(int i) { return m_channels.at(size_t(i)); }
  // Gamma of the last point appended to channel i; 0 + 0j at first and
  // never cleared.
  ComplexNumber PreviousGamma(int i) const { return m_previousGamma.at(size_t(i)); }
  static constexpr ComplexNumber ReferenceImpedance() { return modSmith::ReferenceImpedance; }

  // The window's Visible boxes (all ticked at first) and replay state.
  void SetChannelVisible(int i, bool boolVisible) { m_visible.at(size_t(i)) = boolVisible; }
  bool ChannelVisible(int i) const { return m_visible.at(size_t(i)); }
  void SetReplaying(bool boolReplaying) { m_replaying = boolReplaying; }
  bool Replaying() const { return m_replaying; }

 signals:
  // True when a channel receives its first point after being empty (up to
  // four times after a clear), false after Clear All Channels. Emitted once
  // the point is fully stored.
  void SaveGraphAsEnabledRequested(bool boolEnabled);

 private:
  std::array<SmithChannel, ChannelTotal> m_channels;
  std::array<ComplexNumber, ChannelTotal> m_previousGamma{};
  std::array<bool, ChannelTotal> m_visible{true, true, true, true};
  bool m_replaying = false;
  clsHighResTimer m_stopwatch;
  ISmithChartSink* m_sink = nullptr;
};
