#pragma once
// Replay of what the Smith chart's four channels hold: a snapshot of every
// channel is drawn again in its recorded rhythm, each channel with its tail
// as during live drawing, on one time line that starts at the oldest
// stored point of all channels. The window shows the label and the menu
// states from the signals; time comes from the project clock (the
// stopwatch and the 1 ms timer follow an installed test clock).
#include "common/clsHighResTimer.h"
#include "pulsesmith/SmithChannel.h"

#include <QObject>
#include <QString>
#include <array>

class clsSmithChartStore;
class clsSmithTailDrawing;
class clsXTimer;

class clsSmithReplay : public QObject {
  Q_OBJECT
 public:
  // The largest whole number of seconds the fixed-point time holds, as a
  // count of 0.1 ms: the starting minimum of ReplayBase.
  static constexpr qint64 NoBase = 922337203685477LL * 10000LL;
  static constexpr double LabelPeriod = 0.5;  // seconds between label updates

  clsSmithReplay(clsSmithChartStore& store, clsSmithTailDrawing& drawing, QObject* parent = nullptr);
  ~clsSmithReplay() override;

  bool Replaying() const { return m_replaying; }
  SmithChannel& ReplayChannels(int i) { return m_channels.at(size_t(i)); }
  const SmithChannel& ReplayChannels(int i) const { return m_channels.at(size_t(i)); }
  qint32 ReplayPositions(int i) const { return m_positions.at(size_t(i)); }
  qint32 ReplayedCounts(int i) const { return m_counts.at(size_t(i)); }
  qint64 ReplayBase() const { return m_base; }  // count of 0.1 ms
  qint32 ReplayTotal() const { return m_total; }

  QString LabelCaption() const { return m_caption; }
  bool LabelVisible() const { return m_labelVisible; }
  clsXTimer& ReplayTimer() { return *tmrReplay; }

  // View > Replay (toolbar "replaystart").
  void mnuViewReplay_Click();
  // View > Stop Replay (toolbar "replaystop"); also Clear All Channels
  // during a replay and the tick that finds every snapshot replayed.
  void mnuViewReplayStop_Click();
  // One tick: every due point is drawn, however late the tick comes.
  void tmrReplay_Timer();

 signals:
  // The label's caption or visibility changed.
  void LabelChanged(const QString& caption, bool visible);
  // Replay enabled exactly when !replaying, Stop Replay when replaying.
  void ReplayCommandsChanged(bool replaying);

 private:
  void SetLabel(const QString& caption, bool visible);
  qint64 ElapsedCount() const;

  clsSmithChartStore& m_store;
  clsSmithTailDrawing& m_drawing;
  std::array<SmithChannel, 4> m_channels;
  std::array<qint32, 4> m_positions{};
  std::array<ComplexNumber, 4> m_previous{};
  std::array<qint32, 4> m_counts{};
  bool m_replaying = false;
  qint64 m_base = NoBase;
  qint32 m_total = 0;
  double m_labelTime = 0.0;
  QString m_caption = QStringLiteral("Replaying");
  bool m_labelVisible = false;
  clsHighResTimer m_stopwatch;
  clsXTimer* tmrReplay = nullptr;
};
