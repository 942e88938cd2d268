// The Smith chart's channel store: ring capacity and wrap, the first-point
// save notification, what is dropped or refused without a trace, the
// values derived for each point, Clear All, and when the window is asked
// to draw. Time comes from a test clock.
#include "common/modClock.h"
#include "pulsesmith/ISmithChartSink.h"
#include "pulsesmith/clsSmithChartStore.h"

#include <QSignalSpy>
#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// One recorded draw call. The endpoints, the index and the slot's Gamma are copied while the call
// runs, because the store moves NextIndex after the sink returns and a later read of the record
// would show a different state.
struct Drawn {
  int Channel;
  ComplexNumber From;
  ComplexNumber To;
  qint32 NextIndex;       // the record's NextIndex during the call
  ComplexNumber AtNext;   // what the slot at NextIndex held during the call
};

// Stands in for the chart window: draws are kept in order, picture clears and replay stops are
// only counted. Store is a plain pointer that init() sets and does not own anything. StopReplay
// calls back through it to switch the replaying flag off, which clearAllRunsItsSteps relies on
// when it checks Replaying() afterwards.
class RecordingSink : public ISmithChartSink {
 public:
  QList<Drawn> Draws;
  int PictureClears = 0;
  int ReplayStops = 0;
  clsSmithChartStore* Store = nullptr;

  void DrawNewPoint(SmithChannel& record, const ComplexNumber& from, const ComplexNumber& to) override {
    // NextIndex still names the slot just written at this moment, so Gamma(NextIndex()) reads the
    // new point. For a channel's first point it is slot 0, and the index becomes 1 only after this
    // returns.
    Draws.append({record.Channel, from, to, record.NextIndex(), record.Gamma(record.NextIndex())});
  }
  void ClearPicture() override { ++PictureClears; }
  void StopReplay() override {
    ++ReplayStops;
    if (Store) Store->SetReplaying(false);
  }
};

// Everything a failed append must leave alone.
struct StoreState {
  qint32 Oldest[4], Next[4];
  ComplexNumber Previous[4];
  bool Empty;
  // Reads all four channels, not just the one under test, so a write that lands in a neighbouring
  // channel shows up too. Take the state after any seeding append and before the append being
  // tried.
  static StoreState Of(const clsSmithChartStore& s) {
    StoreState st{};
    for (int i = 0; i < 4; ++i) {
      st.Oldest[i] = s.Channels(i).OldestIndex();
      st.Next[i] = s.Channels(i).NextIndex();
      st.Previous[i] = s.PreviousGamma(i);
    }
    st.Empty = s.GraphEmpty();
    return st;
  }
  // Compares the doubles exactly, with no tolerance. Since NaN is unequal to itself, a NaN that
  // slipped into PreviousGamma makes the two states differ, which is what the non-finite tests
  // need.
  bool operator==(const StoreState& o) const {
    for (int i = 0; i < 4; ++i)
      if (Oldest[i] != o.Oldest[i] || Next[i] != o.Next[i] || Previous[i].Real != o.Previous[i].Real ||
          Previous[i].Imaginary != o.Previous[i].Imaginary)
        return false;
    return Empty == o.Empty;
  }
};

// The tolerance is absolute for values of b up to magnitude 1 and relative above it. Against 30 +
// 40j with tol 1e-13, the allowed distance is 50 * 1e-13 = 5e-12. The expected value belongs in b,
// as b sets the scale.
bool Near(const ComplexNumber& a, const ComplexNumber& b, double tol = 1e-12) {
  return std::hypot(a.Real - b.Real, a.Imaginary - b.Imaginary) <= tol * std::max(1.0, std::hypot(b.Real, b.Imaginary));
}

}  // namespace

// Lets the data table of openCircuitIsStoredAsInfinite carry PolarNumber columns through QVariant.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PolarNumber)

class tst_clsSmithChartStore : public QObject {
  Q_OBJECT

  std::unique_ptr<clsTestClock> m_clock;
  std::unique_ptr<clsSmithChartStore> m_store;
  std::unique_ptr<RecordingSink> m_sink;
  std::unique_ptr<QSignalSpy> m_save;

  // The argument of each save notification in the order it came: true after a channel's first
  // point, false after Clear All. Comparing the whole list checks number, order and value
  // together.
  QList<bool> SaveRequests() const {
    QList<bool> r;
    for (const QList<QVariant>& args : *m_save) r << args.at(0).toBool();
    return r;
  }

 private slots:
  // Qt Test runs this before each test function and again before each data row, so no points or
  // recorded calls carry over. The clock exists before the stopwatch starts, so relative times
  // count from the test clock, and the spy is attached last, so it records only what the test
  // itself causes.
  void init() {
    m_clock = std::make_unique<clsTestClock>();
    m_store = std::make_unique<clsSmithChartStore>();
    m_sink = std::make_unique<RecordingSink>();
    m_sink->Store = m_store.get();
    m_store->SetSink(m_sink.get());
    m_store->StartStopwatch();
    m_save = std::make_unique<QSignalSpy>(m_store.get(), &clsSmithChartStore::SaveGraphAsEnabledRequested);
  }
  // Takes things down against their dependencies: the spy listens to the store, the store holds a
  // raw pointer to the sink, and the clock goes last. Qt Test calls this after a failed check as
  // well, so tests need no tidying of their own for these objects.
  void cleanup() {
    m_save.reset();
    m_store.reset();
    m_sink.reset();
    m_clock.reset();
  }

  void createdEmpty() {
    QCOMPARE(m_store->ChannelCount(), qint16(4));
    QVERIFY(m_store->GraphEmpty());
    for (int i = 0; i < 4; ++i) {
      const SmithChannel& r = m_store->Channels(i);
      QCOMPARE(r.Channel, qint16(i));
      QVERIFY(r.DrawLines);
      QCOMPARE(r.TailLength, 30);
      QVERIFY(ChannelEmpty(r));
      QCOMPARE(r.Count(), 0);
      QVERIFY(m_store->ChannelVisible(i));
      QCOMPARE(m_store->PreviousGamma(i).Real, 0.0);
    }
    QCOMPARE(m_store->ReferenceImpedance().Real, 50.0);
    QCOMPARE(m_store->ReferenceImpedance().Imaginary, 0.0);
    // Reads are range checked with an exception, unlike appends, which report a bad channel
    // through their return value. Valid channels are 0 to 3 and valid slots 0 to 100000, so 4 and
    // 100001 are the first numbers past each end.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_store->Channels(4));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_store->Channels(0).Slot(100001));
  }

  // Channels take their slots at their first point, not at load.
  void channelsTakeMemoryAtTheirFirstPoint() {
    for (int i = 0; i < 4; ++i) QVERIFY(!m_store->Channels(i).SlotsAllocated());
    // Channel 1 has no slots yet, and reading its last one still gives a zero time instead of
    // failing. The loop below finds channel 1 still without memory, so the read did not allocate
    // any.
    QCOMPARE(m_store->Channels(1).Slot(100000).RelativeTime, 0);
    QCOMPARE(m_store->AppendGammaPoint(2, PolarNumber{0.5, 0.25}), SmithAppendResult::Stored);
    for (int i = 0; i < 4; ++i) QCOMPARE(m_store->Channels(i).SlotsAllocated(), i == 2);
    QCOMPARE(m_store->Channels(2).Slot(0).GammaPolar.Magnitude, 0.5);
  }

  // The ring has 100001 slots, numbered 0 to 100000. That is one more than the points it keeps,
  // because equal indexes mean empty and a full ring must leave one slot free.
  void nextRingIndex_data() {
    QTest::addColumn<qint32>("index");
    QTest::addColumn<qint32>("next");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("99999") << 99999 << 100000;
    QTest::newRow("last slot wraps") << 100000 << 0;
  }
  void nextRingIndex() {
    QFETCH(qint32, index);
    QFETCH(qint32, next);
    QCOMPARE(NextRingIndex(index), next);
  }

  // 100000 points fill the ring without dropping one; the next one lands in
  // slot 100000 and drops the oldest.
  void ringKeepsTheNewest100000() {
    // Gives each point its own magnitude, so a slot's content tells which append wrote it. The
    // largest used, n = 100001, is 0.500005, well inside the chart, so no append can fail on
    // conversion.
    auto value = [](int n) { return PolarNumber{double(n) / 200000.0, 0.25}; };
    for (int n = 0; n < 100000; ++n) QCOMPARE(m_store->AppendGammaPoint(1, value(n)), SmithAppendResult::Stored);
    const SmithChannel& r = m_store->Channels(1);
    QCOMPARE(r.OldestIndex(), 0);
    QCOMPARE(r.NextIndex(), 100000);
    QCOMPARE(r.Count(), 100000);
    QCOMPARE(r.Slot(99999).GammaPolar.Magnitude, value(99999).Magnitude);

    // Point 100000 goes into the free slot 100000 and NextIndex wraps to 0. That would meet
    // OldestIndex at 0 and read as empty, so the oldest index moves on to 1 and point 0 is lost.
    // Count across the wrap is 0 - 1 + 100001 = 100000.
    QCOMPARE(m_store->AppendGammaPoint(1, value(100000)), SmithAppendResult::Stored);
    QCOMPARE(r.NextIndex(), 0);
    QCOMPARE(r.OldestIndex(), 1);
    QCOMPARE(r.Count(), 100000);
    QVERIFY(!ChannelEmpty(r));  // both indexes 0 would mean empty; appends never get there
    QCOMPARE(r.Slot(100000).GammaPolar.Magnitude, value(100000).Magnitude);
    QCOMPARE(r.Slot(r.OldestIndex()).GammaPolar.Magnitude, value(1).Magnitude);

    // The first append that overwrites a used slot: point 100001 replaces point 0 in slot 0, and
    // both indexes move by one. NextIndex was 0 beforehand, as on a fresh channel, but OldestIndex
    // was 1, so it does not count as a first point and sends no second notification.
    QCOMPARE(m_store->AppendGammaPoint(1, value(100001)), SmithAppendResult::Stored);
    QCOMPARE(r.NextIndex(), 1);
    QCOMPARE(r.OldestIndex(), 2);
    QCOMPARE(r.Count(), 100000);
    QCOMPARE(r.Slot(0).GammaPolar.Magnitude, value(100001).Magnitude);
    // One notification for the whole run, at its first point.
    QCOMPARE(SaveRequests(), QList<bool>{true});
    // The other channels never moved.
    for (int i : {0, 2, 3}) QVERIFY(ChannelEmpty(m_store->Channels(i)));
  }

  void firstPointOfEachChannelNotifies() {
    const PolarNumber g{0.3, 1.0};
    QCOMPARE(m_store->AppendGammaPoint(0, g), SmithAppendResult::Stored);
    QCOMPARE(m_store->AppendGammaPoint(0, g), SmithAppendResult::Stored);
    QCOMPARE(SaveRequests(), QList<bool>{true});
    // Channel 2's first point while channel 0 holds points notifies again.
    QCOMPARE(m_store->AppendGammaPointDegrees(2, {0.3, 45}), SmithAppendResult::Stored);
    QCOMPARE(SaveRequests(), (QList<bool>{true, true}));
    // Clear All sends false once for the whole store, not once for each channel. It also leaves
    // every channel empty, so the next point on any of them counts as a first point again.
    m_store->ClearAllChannels();
    QCOMPARE(SaveRequests(), (QList<bool>{true, true, false}));
    m_save->clear();
    // Six appends reach four different channels. The second points on 3 and 1 stay silent, which
    // leaves four notifications.
    for (qint16 ch : {3, 0, 3, 1, 2, 1}) QCOMPARE(m_store->AppendGammaPoint(ch, g), SmithAppendResult::Stored);
    QCOMPARE(SaveRequests(), (QList<bool>{true, true, true, true}));
  }

  // The store is consistent when the notification arrives.
  void notificationComesOnceThePointIsStored() {
    // Both start with values that a correct append cannot leave behind, so the test also fails if
    // the notification never comes. Store and test share a thread, so the connected lambda runs
    // inside AppendGammaPoint and sees the store as any listener would.
    qint32 nextSeen = -1;
    bool emptySeen = true;
    connect(m_store.get(), &clsSmithChartStore::SaveGraphAsEnabledRequested, this, [&](bool) {
      nextSeen = m_store->Channels(3).NextIndex();
      emptySeen = m_store->GraphEmpty();
    });
    QCOMPARE(m_store->AppendGammaPoint(3, {0.5, 0}), SmithAppendResult::Stored);
    QCOMPARE(nextSeen, 1);
    QVERIFY(!emptySeen);
  }

  // Rows differ in whether the channel already holds points, because the two cases would give a
  // fault away differently: on an empty channel a wrongly accepted point would also send a
  // notification, on a filled one it would move the index and PreviousGamma.
  void nonFiniteInputChangesNothing_data() {
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<bool>("channelHoldsPoints");
    QTest::addColumn<int>("channel");
    QTest::newRow("NaN angle, empty channel") << 0.5 << Nan << false << false << 0;
    QTest::newRow("NaN magnitude") << Nan << 0.1 << false << true << 0;
    QTest::newRow("+inf magnitude, empty") << Inf << 0.1 << false << false << 0;
    QTest::newRow("-inf angle") << 0.5 << -Inf << false << true << 0;
    QTest::newRow("both NaN") << Nan << Nan << false << true << 0;
    QTest::newRow("degrees NaN angle, empty") << 0.5 << Nan << true << false << 0;
    QTest::newRow("degrees +inf angle") << 0.5 << Inf << true << true << 0;
    QTest::newRow("degrees -inf magnitude, empty") << -Inf << 10.0 << true << false << 0;
    // Channel 4 alone would give ChannelOutOfRange. Expecting Dropped here fixes the order of the
    // checks: finite values first, channel number second.
    QTest::newRow("NaN on channel 4 is dropped first") << Nan << 0.0 << false << true << 4;
  }
  void nonFiniteInputChangesNothing() {
    QFETCH(double, magnitude);
    QFETCH(double, angle);
    QFETCH(bool, degrees);
    QFETCH(bool, channelHoldsPoints);
    QFETCH(int, channel);
    // The seed always goes to channel 0, also in the row that then tries channel 4. Its own
    // notification and draw are wiped below so that the zero counts at the end speak only of the
    // tried append.
    if (channelHoldsPoints) QCOMPARE(m_store->AppendGammaPoint(0, {0.2, 0.2}), SmithAppendResult::Stored);
    m_save->clear();
    m_sink->Draws.clear();
    const StoreState before = StoreState::Of(*m_store);
    const PolarNumber g{magnitude, angle};
    const SmithAppendResult r = degrees ? m_store->AppendGammaPointDegrees(qint16(channel), g)
                                        : m_store->AppendGammaPoint(qint16(channel), g);
    QCOMPARE(r, SmithAppendResult::Dropped);
    QVERIFY(StoreState::Of(*m_store) == before);
    QCOMPARE(m_save->count(), 0);
    QCOMPARE(m_sink->Draws.size(), 0);
  }

  // The first number past each end of 0 to 3, and the two limits of qint16. The column is an int,
  // but every value fits the qint16 it is cast to.
  void channelOutsideRangeFails_data() {
    QTest::addColumn<int>("channel");
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
    QTest::newRow("32767") << 32767;
    QTest::newRow("-32768") << -32768;
  }
  void channelOutsideRangeFails() {
    QFETCH(int, channel);
    // Fills the first and the last channel, the two that lie next to the refused numbers -1 and 4,
    // so that an index off by one would change something StoreState compares.
    QCOMPARE(m_store->AppendGammaPoint(0, {0.2, 0.2}), SmithAppendResult::Stored);
    QCOMPARE(m_store->AppendGammaPoint(3, {0.4, -0.2}), SmithAppendResult::Stored);
    m_save->clear();
    m_sink->Draws.clear();
    const StoreState before = StoreState::Of(*m_store);
    QCOMPARE(m_store->AppendGammaPoint(qint16(channel), {0.5, 0}), SmithAppendResult::ChannelOutOfRange);
    QCOMPARE(m_store->AppendGammaPointDegrees(qint16(channel), {0.5, 0}), SmithAppendResult::ChannelOutOfRange);
    QVERIFY(StoreState::Of(*m_store) == before);
    QCOMPARE(m_save->count(), 0);
    QCOMPARE(m_sink->Draws.size(), 0);
  }

  // Inputs whose conversion overflows: nothing moves, nothing is told.
  void failingConversionLeavesTheChannelUntouched_data() {
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<bool>("channelHoldsPoints");
    QTest::newRow("magnitude 1e200, empty channel") << 1e200 << 0.0 << false << false;
    QTest::newRow("magnitude 1e200") << 1e200 << 1.0 << false << true;
    // Gamma itself is finite here, but |1 - gamma|^2 is about 1e310, above the largest double of
    // about 1.8e308. A check of Gamma alone would let this point through.
    QTest::newRow("magnitude 1e155: |1 - gamma|^2 overflows") << 1e155 << 0.0 << false << true;
    QTest::newRow("degrees, magnitude 1e200") << 1e200 << 90.0 << true << true;
    // 1 - gamma is about 1e-160 in size, and its square, 1e-320, lies below the smallest normal
    // double of about 2.2e-308. An exactly open circuit, angle 0, is a different case: it is
    // stored and marked infinite.
    QTest::newRow("next to open: |1 - gamma|^2 underflows") << 1.0 << 1e-160 << false << true;
    // The impedance itself is finite (-50 + 1e155j); its polar form is not.
    QTest::newRow("next to open: the impedance's squares overflow") << 1.0 << 1e-153 << false << true;
    // The angle is finite in radians, but 1e307 * 180 / pi is about 5.7e308 and does not fit a
    // double. The phase in degrees is derived for each point, so the point is refused although its
    // magnitude is ordinary.
    QTest::newRow("angle beyond degree range") << 0.5 << 1e307 << false << false;
  }
  void failingConversionLeavesTheChannelUntouched() {
    QFETCH(double, magnitude);
    QFETCH(double, angle);
    QFETCH(bool, degrees);
    QFETCH(bool, channelHoldsPoints);
    if (channelHoldsPoints) QCOMPARE(m_store->AppendGammaPoint(2, {0.2, 0.7}), SmithAppendResult::Stored);
    m_save->clear();
    m_sink->Draws.clear();
    const StoreState before = StoreState::Of(*m_store);
    // A copy of the slot the append would write next. StoreState holds only indexes and previous
    // values, so without this a conversion that failed after writing its slot would go unnoticed.
    const SmithSlot slotBefore = m_store->Channels(2).Slot(m_store->Channels(2).NextIndex());
    const PolarNumber g{magnitude, angle};
    const SmithAppendResult r =
        degrees ? m_store->AppendGammaPointDegrees(2, g) : m_store->AppendGammaPoint(2, g);
    QCOMPARE(r, SmithAppendResult::ConversionFailed);
    QVERIFY(StoreState::Of(*m_store) == before);
    const SmithSlot slotAfter = m_store->Channels(2).Slot(m_store->Channels(2).NextIndex());
    QCOMPARE(slotAfter.GammaPolar.Magnitude, slotBefore.GammaPolar.Magnitude);
    QCOMPARE(m_save->count(), 0);
    QCOMPARE(m_sink->Draws.size(), 0);
  }

  // GraphEmpty depends on stored points, not on what is shown: a point on a hidden channel makes
  // the graph non-empty although nothing was drawn.
  void graphEmptyFollowsEveryChannel() {
    QVERIFY(m_store->GraphEmpty());
    m_store->SetChannelVisible(1, false);
    QCOMPARE(m_store->AppendGammaPoint(1, {0.1, 0}), SmithAppendResult::Stored);
    QVERIFY(!m_store->GraphEmpty());  // an unticked channel's point counts
    QCOMPARE(m_sink->Draws.size(), 0);
    m_store->ClearAllChannels();
    QVERIFY(m_store->GraphEmpty());
  }

  // Worked example: 0.5 at 90 degrees is Gamma = 0.5j. With the 50 ohm reference, Z = 50 * (1 +
  // 0.5j) / (1 - 0.5j) = 50 * (0.75 + 1j) / 1.25 = 30 + 40j, which has magnitude 50 and phase
  // atan(40 / 30), about 53.13 degrees.
  void degreesPointDerivesItsValues() {
    const PolarNumber caller{0.5, 90};
    QCOMPARE(m_store->AppendGammaPointDegrees(0, caller), SmithAppendResult::Stored);
    QCOMPARE(caller.Angle, 90.0);
    const SmithPoint p = m_store->Channels(0).Points(0);
    QCOMPARE(p.GammaPolar.Magnitude, 0.5);
    QVERIFY(std::fabs(p.GammaPolar.Angle - 1.5707963267949) < 1e-14);
    QVERIFY(Near(p.Gamma, {0, 0.5}, 1e-14));
    QVERIFY(std::fabs(p.GammaPhaseDegrees - 90.0) < 1e-12);
    QVERIFY(!p.ImpedanceInfinite);
    QVERIFY(Near(p.Impedance, {30, 40}, 1e-13));
    QVERIFY(std::fabs(p.ImpedancePolar.Magnitude - 50.0) < 1e-12);
    QVERIFY(std::fabs(p.ImpedancePolar.Angle - std::atan(40.0 / 30.0)) < 1e-13);
    QVERIFY(std::fabs(p.ImpedancePhaseDegrees - 53.130102354155979) < 1e-11);
    // The same point given in radians is stored alike.
    QCOMPARE(m_store->AppendGammaPoint(1, p.GammaPolar), SmithAppendResult::Stored);
    const SmithPoint q = m_store->Channels(1).Points(0);
    QCOMPARE(q.Impedance.Real, p.Impedance.Real);
    QCOMPARE(q.Impedance.Imaginary, p.Impedance.Imaginary);
    // Reading twice gives identical values, and Gamma() matches Points().
    const SmithPoint again = m_store->Channels(0).Points(0);
    QCOMPARE(again.ImpedancePhaseDegrees, p.ImpedancePhaseDegrees);
    QCOMPARE(m_store->Channels(0).Gamma(0).Imaginary, p.Gamma.Imaginary);
  }

  // The intake's check stands for the full derivation: the same verdict and,
  // where it passes, the same Gamma to the bit.
  void slotGammaAgreesWithDerivePoint_data() {
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("angle");
    QTest::newRow("inside the chart") << 0.5 << 1.0;
    QTest::newRow("a match") << 0.0 << 0.0;
    QTest::newRow("open circuit") << 1.0 << 0.0;
    QTest::newRow("short circuit") << 1.0 << modComplex::Pi;
    QTest::newRow("outside the chart") << 3.0 << -2.5;
    // Together with the next row this brackets the limit. At angle 1e-150 the impedance is about
    // 1e152 and its square, 1e304, still fits; at 1e-153 it is about 1e155 and its square, 1e310,
    // does not.
    QTest::newRow("impedance near the squares' limit") << 1.0 << 1e-150;
    QTest::newRow("impedance squares overflow") << 1.0 << 1e-153;
    QTest::newRow("|1 - gamma|^2 underflows") << 1.0 << 1e-160;
    QTest::newRow("|1 - gamma|^2 overflows") << 1e155 << 0.0;
    QTest::newRow("gamma overflows") << 1e308 << 0.7;
    QTest::newRow("angle beyond degree range") << 0.5 << 1e307;
  }
  void slotGammaAgreesWithDerivePoint() {
    QFETCH(double, magnitude);
    QFETCH(double, angle);
    const SmithSlot slot{{magnitude, angle}, 0, 0};
    SmithPoint full{};
    const bool derived = modSmith::DerivePoint(slot, full);
    // Starts from a value that no row produces, so a SlotGamma that reported success without
    // writing its result would fail the bit comparison. Where derivation fails, only the two
    // verdicts are compared and the outputs are left unread.
    ComplexNumber gamma{-7.0, -7.0};
    QCOMPARE(modSmith::SlotGamma(slot, gamma), derived);
    if (!derived) return;
    // QCOMPARE accepts doubles that differ by about one part in 1e12. Comparing the bits as
    // integers makes the match exact and also tells 0.0 from -0.0.
    QCOMPARE(std::bit_cast<quint64>(gamma.Real), std::bit_cast<quint64>(full.Gamma.Real));
    QCOMPARE(std::bit_cast<quint64>(gamma.Imaginary), std::bit_cast<quint64>(full.Gamma.Imaginary));
  }

  // Gamma read back from a slot is the slot's own, to the bit, after the
  // ring has gone round its recent slots and after a Clear All has
  // written slot 0 onwards again with other points.
  void gammaFollowsEverySlotWrite() {
    // Works Gamma out afresh from the slot's polar value and compares it with what Gamma()
    // returns. This shows agreement between the two, not that the slot holds the right point; the
    // Near check after the loops covers that for slot 0.
    const auto check = [&](qint32 index) {
      const SmithChannel& r = m_store->Channels(3);
      const modComplex::Result<ComplexNumber> g = modComplex::PolarToComplex(r.Slot(index).GammaPolar);
      const ComplexNumber read = r.Gamma(index);
      return std::bit_cast<quint64>(read.Real) == std::bit_cast<quint64>(g.Value.Real) &&
             std::bit_cast<quint64>(read.Imaginary) == std::bit_cast<quint64>(g.Value.Imaginary);
    };
    for (int n = 0; n < 5000; ++n)
      QCOMPARE(m_store->AppendGammaPoint(3, {0.9 - 0.0001 * n, 0.001 * n}), SmithAppendResult::Stored);
    // Most of these come in pairs 4096 apart: 0 and 4096, 5 and 4101, 903 and 4999, with 4095 just
    // before the boundary. The earlier index of a pair must still give its own Gamma after the
    // later one was written. 5000 points are far below the ring's size, so no slot has been
    // overwritten yet.
    for (const qint32 i : {0, 5, 903, 4095, 4096, 4101, 4999}) QVERIFY2(check(i), qPrintable(QString::number(i)));
    m_store->ClearAllChannels();
    // Rewrites slots 0 to 7 with magnitude 0.3, where the first run left magnitudes close to 0.9.
    // A Gamma remembered from before the clear would therefore differ plainly.
    for (int n = 0; n < 8; ++n) QCOMPARE(m_store->AppendGammaPoint(3, {0.3, -0.2 * n}), SmithAppendResult::Stored);
    for (qint32 i = 0; i < 8; ++i) QVERIFY2(check(i), qPrintable(QString::number(i)));
    QVERIFY(Near(m_store->Channels(3).Gamma(0), {0.3, 0}));
    // A copy reads its own slots too.
    SmithChannel copy(3);
    copy.CopyFrom(m_store->Channels(3));
    QVERIFY(Near(copy.Gamma(7), m_store->Channels(3).Gamma(7)));
  }

  void openCircuitIsStoredAsInfinite_data() {
    QTest::addColumn<PolarNumber>("gamma");
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<bool>("infinite");
    QTest::addColumn<double>("impedance");  // |Z| when finite
    QTest::newRow("(1, 0) radians") << PolarNumber{1, 0} << false << true << 0.0;
    QTest::newRow("(1, 0) degrees") << PolarNumber{1, 0} << true << true << 0.0;
    QTest::newRow("(1, -0.0)") << PolarNumber{1, -0.0} << false << true << 0.0;
    QTest::newRow("(1, 180) degrees, a short") << PolarNumber{1, 180} << true << false << 0.0;
    // 50 * 1.999999 / 0.000001 = 99999950 ohms. However close to open, a point that converts keeps
    // a number and is not marked infinite.
    QTest::newRow("(0.999999, 0) stays finite") << PolarNumber{0.999999, 0} << false << false << 99999950.0;
  }
  void openCircuitIsStoredAsInfinite() {
    QFETCH(PolarNumber, gamma);
    QFETCH(bool, degrees);
    QFETCH(bool, infinite);
    QFETCH(double, impedance);
    const SmithAppendResult r =
        degrees ? m_store->AppendGammaPointDegrees(0, gamma) : m_store->AppendGammaPoint(0, gamma);
    QCOMPARE(r, SmithAppendResult::Stored);
    const SmithPoint p = m_store->Channels(0).Points(0);
    QCOMPARE(p.ImpedanceInfinite, infinite);
    QVERIFY(std::isfinite(p.Impedance.Real) && std::isfinite(p.Impedance.Imaginary));
    if (infinite) {
      // An infinite impedance is stored as zero, the same number a short gives, so code that reads
      // Impedance must look at ImpedanceInfinite first.
      QCOMPARE(p.Impedance.Real, 0.0);  // holds no number
      QVERIFY(Near(p.Gamma, {1, 0}));
    } else {
      const double z = std::hypot(p.Impedance.Real, p.Impedance.Imaginary);
      // The fixed 1e-9 serves the short, whose expected value is 0 and whose angle of pi is not
      // exact in a double. The relative part serves the near-open row, about 100 ohms in 99999950,
      // because 1 - 0.999999 loses digits.
      QVERIFY2(std::fabs(z - impedance) <= 1e-9 + 1e-6 * impedance, qPrintable(QString::number(z, 'g', 17)));
    }
    QCOMPARE(m_store->Channels(0).NextIndex(), 1);
  }

  // A point's time text follows the desktop's time format; the data file
  // keeps one form whatever the desktop's.
  void timeTextFollowsTheDesktop_data() {
    QTest::addColumn<QLocale>("desktop");
    QTest::addColumn<QString>("shown");
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << "11:59:58 PM";
    QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << "23:59:58";
    QTest::newRow("Britain") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "23:59:58";
  }
  void timeTextFollowsTheDesktop() {
    QFETCH(QLocale, desktop);
    QFETCH(QString, shown);
    const QLocale before;
    QLocale::setDefault(desktop);
    // A failed QCOMPARE returns from the function at once, so the locale is put back by a guard.
    // Otherwise the process-wide default would leak into the tests that follow.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    m_clock->SetNow(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 58, 500)));
    QCOMPARE(m_store->AppendGammaPoint(0, {0.1, 0}), SmithAppendResult::Stored);
    QCOMPARE(m_store->Channels(0).Points(0).TimeText, shown);
    // The file's text is made from the slot's stored time of day and stays in the 12-hour form in
    // all three rows. The clock stands at 58.5 seconds, so both texts also show that the fraction
    // is cut off, not rounded.
    QCOMPARE(modSmith::FileTimeOfDayText(m_store->Channels(0).Slot(0).TimeOfDayMs), QStringLiteral("11:59:58 PM"));
  }

  // A point read again after the desktop's locale changed shows the new
  // form, even within the same second.
  void timeTextFollowsALocaleChange() {
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_clock->SetNow(QDateTime(QDate(2026, 1, 2), QTime(13, 4, 5, 100)));
    QCOMPARE(m_store->AppendGammaPoint(0, {0.1, 0}), SmithAppendResult::Stored);
    m_clock->SetNow(QDateTime(QDate(2026, 1, 2), QTime(13, 4, 5, 900)));
    QCOMPARE(m_store->AppendGammaPoint(0, {0.2, 0}), SmithAppendResult::Stored);
    QCOMPARE(m_store->Channels(0).Points(0).TimeText, QStringLiteral("1:04:05 PM"));
    QCOMPARE(m_store->Channels(0).Points(1).TimeText, QStringLiteral("1:04:05 PM"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // This point was stored and already read once under the United States locale. The text must
    // therefore be made when the point is read, and anything that reuses the last text has to take
    // the locale into account as well as the second.
    QCOMPARE(m_store->Channels(0).Points(1).TimeText, QStringLiteral("13:04:05"));
    m_clock->SetNow(QDateTime(QDate(2026, 1, 2), QTime(13, 4, 6, 0)));
    QCOMPARE(m_store->AppendGammaPoint(0, {0.3, 0}), SmithAppendResult::Stored);
    QCOMPARE(m_store->Channels(0).Points(2).TimeText, QStringLiteral("13:04:06"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Goes back to an older point and the first locale, after a point of another second was read
    // in the German form.
    QCOMPARE(m_store->Channels(0).Points(0).TimeText, QStringLiteral("1:04:05 PM"));
  }

  void timesComeFromTheClock() {
    // A desktop that writes times as "h:mm:ss AM".
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    m_clock->AdvanceNs(5'000'000'000);
    QCOMPARE(m_store->AppendGammaPoint(0, {0.1, 0}), SmithAppendResult::Stored);
    m_clock->AdvanceNs(123'456'789);  // 5.123456789 s: kept to 0.1 ms
    QCOMPARE(m_store->AppendGammaPoint(0, {0.1, 0}), SmithAppendResult::Stored);
    QCOMPARE(m_store->Channels(0).Points(0).RelativeTime, qint64(50000));
    // RelativeTime counts tenths of a millisecond. 5.123456789 s is 51234.56789 units and is
    // rounded to the nearest, 51235; cutting off would give 51234.
    QCOMPARE(m_store->Channels(0).Points(1).RelativeTime, qint64(51235));
    QCOMPARE(m_store->Channels(0).Points(0).TimeText, QStringLiteral("10:00:05 AM"));
    m_clock->SetNow(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59, 999)));
    QCOMPARE(m_store->AppendGammaPoint(0, {0.1, 0}), SmithAppendResult::Stored);
    QCOMPARE(m_store->Channels(0).Points(2).TimeText, QStringLiteral("11:59:59 PM"));

    // Clear All restarts the relative time.
    m_store->ClearAllChannels();
    m_clock->AdvanceNs(1'500'000'000);
    QCOMPARE(m_store->AppendGammaPoint(3, {0.1, 0}), SmithAppendResult::Stored);
    // 15000 units are the 1.5 s since the clear alone, so ClearAllChannels restarts the time base
    // without another StartStopwatch call.
    QCOMPARE(m_store->Channels(3).Points(0).RelativeTime, qint64(15000));
  }

  void clearAllRunsItsSteps_data() {
    QTest::addColumn<bool>("replaying");
    QTest::newRow("no replay") << false;
    QTest::newRow("during a replay") << true;
  }
  void clearAllRunsItsSteps() {
    QFETCH(bool, replaying);
    QCOMPARE(m_store->AppendGammaPoint(0, {0.5, 1}), SmithAppendResult::Stored);
    QCOMPARE(m_store->AppendGammaPoint(2, {0.25, -1}), SmithAppendResult::Stored);
    // Gives channel 2 values that differ from the defaults in both its settings (TailLength,
    // DrawLines) and its running state (TailCount, TailStart), so the checks below can tell what
    // Clear All keeps from what it resets.
    m_store->Channels(2).TailLength = 7;
    m_store->Channels(2).DrawLines = false;
    m_store->Channels(2).TailCount = 5;
    m_store->Channels(2).TailStart = 40;
    m_store->SetChannelVisible(1, false);
    m_store->SetReplaying(replaying);
    const ComplexNumber previous = m_store->PreviousGamma(2);
    m_save->clear();

    m_store->ClearAllChannels();
    QVERIFY(m_store->GraphEmpty());
    QCOMPARE(m_sink->PictureClears, 1);
    // The sink is asked to stop a replay only if one is running, while the picture is cleared in
    // both rows.
    QCOMPARE(m_sink->ReplayStops, replaying ? 1 : 0);
    QVERIFY(!m_store->Replaying());
    QCOMPARE(SaveRequests(), QList<bool>{false});
    const SmithChannel& r = m_store->Channels(2);
    QCOMPARE(r.TailStart, 1);  // the first point will go to slot 0
    QCOMPARE(r.TailCount, 0);
    QCOMPARE(r.TailLength, 7);
    QVERIFY(!r.DrawLines);
    QVERIFY(!m_store->ChannelVisible(1));
    // Keeping the old value does not draw a stray line, because the first segment of an empty
    // channel starts at its own point and not at PreviousGamma.
    QCOMPARE(m_store->PreviousGamma(2).Real, previous.Real);  // never cleared
    QCOMPARE(m_store->PreviousGamma(2).Imaginary, previous.Imaginary);
  }

  void drawingOnlyForAShownChannelOutsideReplay_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("replaying");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("visible, live") << true << false << true;
    QTest::newRow("visible, replaying") << true << true << false;
    QTest::newRow("unticked, live") << false << false << false;
    QTest::newRow("unticked, replaying") << false << true << false;
  }
  void drawingOnlyForAShownChannelOutsideReplay() {
    QFETCH(bool, visible);
    QFETCH(bool, replaying);
    QFETCH(bool, drawn);
    m_store->SetChannelVisible(2, visible);
    m_store->SetReplaying(replaying);
    const PolarNumber p1{0.5, 0}, p2{0.5, modComplex::HalfPi};
    QCOMPARE(m_store->AppendGammaPoint(2, p1), SmithAppendResult::Stored);
    QCOMPARE(m_store->AppendGammaPoint(2, p2), SmithAppendResult::Stored);
    QCOMPARE(m_store->Channels(2).Count(), 2);  // stored either way
    if (!drawn) {
      QCOMPARE(m_sink->Draws.size(), 0);
      return;
    }
    QCOMPARE(m_sink->Draws.size(), 2);
    const Drawn& first = m_sink->Draws[0];
    QCOMPARE(first.Channel, 2);
    QVERIFY(Near(first.From, first.To));  // the first segment has zero length
    QVERIFY(Near(first.To, {0.5, 0}));
    // The sink is called between writing the slot and moving NextIndex. A sink that wants the
    // newest point must read the slot at NextIndex, not the one before it.
    QCOMPARE(first.NextIndex, 0);  // slot written, index not moved yet
    QVERIFY(Near(first.AtNext, first.To));
    const Drawn& second = m_sink->Draws[1];
    QVERIFY(Near(second.From, {0.5, 0}));
    QVERIFY(Near(second.To, {0, 0.5}, 1e-14));
    QCOMPARE(second.NextIndex, 1);
    QVERIFY(Near(m_store->PreviousGamma(2), second.To));
  }

  // While a channel is not drawn, its last point still becomes the start of
  // the next segment.
  void previousGammaFollowsUndrawnPoints() {
    // Storing 0.25 while hidden draws nothing but still updates PreviousGamma. The one segment
    // drawn after the channel is shown again runs from 0.25 to 0.75, so the trace does not restart
    // from an outdated point.
    m_store->SetChannelVisible(0, false);
    QCOMPARE(m_store->AppendGammaPoint(0, {0.25, 0}), SmithAppendResult::Stored);
    m_store->SetChannelVisible(0, true);
    QCOMPARE(m_store->AppendGammaPoint(0, {0.75, 0}), SmithAppendResult::Stored);
    QCOMPARE(m_sink->Draws.size(), 1);
    QVERIFY(Near(m_sink->Draws[0].From, {0.25, 0}));
  }

  void copyFromFillsTheExistingRing() {
    for (int n = 0; n < 5; ++n) QCOMPARE(m_store->AppendGammaPoint(1, {0.1 * n, 0.5}), SmithAppendResult::Stored);
    m_store->Channels(1).TailCount = 3;
    SmithChannel snapshot(1);
    QVERIFY(!snapshot.SlotsAllocated());
    // The first copy of a fed channel takes the memory; later copies (each
    // replay makes one) fill the same ring again.
    snapshot.CopyFrom(m_store->Channels(1));
    // The address of slot 0 identifies the ring's memory. If the second CopyFrom allocated afresh
    // instead of filling the ring in place, the comparison below would see another address.
    const SmithSlot* storage = &snapshot.Slot(0);
    snapshot.CopyFrom(m_store->Channels(1));
    QCOMPARE(&snapshot.Slot(0), storage);
    QCOMPARE(snapshot.NextIndex(), 5);
    QCOMPARE(snapshot.OldestIndex(), 0);
    QCOMPARE(snapshot.TailCount, 3);
    QCOMPARE(snapshot.Slot(4).GammaPolar.Magnitude, m_store->Channels(1).Slot(4).GammaPolar.Magnitude);
    // Later appends do not reach the copy.
    QCOMPARE(m_store->AppendGammaPoint(1, {0.9, 0}), SmithAppendResult::Stored);
    QCOMPARE(snapshot.NextIndex(), 5);
    // Independence is checked in both directions: the append above left the copy at 5, and
    // clearing the copy leaves the store's channel at its six points.
    ClearChannel(snapshot);
    QVERIFY(ChannelEmpty(snapshot));
    QCOMPARE(m_store->Channels(1).NextIndex(), 6);
  }
};

// Starts only a QCoreApplication, so the tests run without a display. That is enough because
// RecordingSink notes the draws and paints nothing.
QTEST_GUILESS_MAIN(tst_clsSmithChartStore)
#include "tst_clsSmithChartStore.moc"
