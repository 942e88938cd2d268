/*
 * Turns one get-list reply into updates of rows, lamps, fault panels, charts and logger, then
 * starts the next poll. objVexaHost_GetListFinished parses the reply and passes each record to
 * Dispatch, which handles special items and gamma halves first, then sends numbers through Value
 * to the row, strip chart, scatter latch and logger. Scatter, pulse-edge and Smith points are
 * appended after the record loop, because their coordinates come from different records of the
 * list. The list count in the loop object is shared with tmrListsPerSecond_Timer, which shows it
 * and sets it back to zero.
 */
#include "vexastation/core/clsVexaReadBackDispatch.h"

#include <QRandomGenerator>
#include <stdexcept>

#include "common/clsXTimer.h"
#include "common/modMain.h"
#include "common/modSteps.h"
#include "protocols/Variant.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"
#include "vexastation/core/IVexaReadBackSite.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackLoop.h"
#include "vexastation/core/clsVexaScreenPace.h"

namespace {
constexpr qint32 TypeUnsigned = 2;
}  // namespace

clsVexaReadBackDispatch::clsVexaReadBackDispatch(clsVexaConnection& engine, IVexaReadBackSite& site,
                                                 clsVexaReadBackLoop& loop)
    : m_engine(engine), m_site(site), m_loop(loop), m_pace(std::make_unique<clsVexaScreenPace>(site)) {
  Random = [] { return QRandomGenerator::global()->generateDouble(); };
  // The same state test that opens objVexaHost_GetListFinished, with the connection state added.
  // The lambda captures this, and m_pace is owned by this object, so the two go together.
  m_pace->Live = [this] {
    return m_engine.ConnectState() == clsVexaConnection::csConnected && m_engine.ReadBackState() == 2;
  };
}

// Defined here because the header only forward-declares clsVexaScreenPace, and the unique_ptr
// needs the complete type to delete it.
clsVexaReadBackDispatch::~clsVexaReadBackDispatch() = default;

void clsVexaReadBackDispatch::Log(const QString& t) { m_loop.Log(t); }

bool clsVexaReadBackDispatch::CompareVectors(const QVector<qint32>& a, const QVector<qint32>& b) { return a != b; }

// Two separate tests, not an else: one list item may feed several series, and both axes of the
// same series. A latched value stays from list to list until a new one overwrites it.
void clsVexaReadBackDispatch::LatchScatterValue(int intListIndex, float v) {
  for (int s = 0; s < int(ScatterLatch.size()); ++s) {
    if (m_site.ScatterXListIndex(s, intListIndex)) ScatterLatch[s].first = v;
    if (m_site.ScatterYListIndex(s, intListIndex)) ScatterLatch[s].second = v;
  }
}

void clsVexaReadBackDispatch::StorePulseEdgeValue(int p, qint16 c, int w, float v) {
  clsVexaListModel& m = m_loop.ListModel();
  // The time item is tested before p, so its words are stored as the time axis even when p is
  // negative. For other items a negative p stores nothing, and words beyond the end of the target
  // vector are dropped.
  if (c == m.intScatterTimeIndex) {
    if (w >= 0 && w < m.sngScatterTime.size()) m.sngScatterTime[w] = v;
    return;
  }
  if (p < 0 || w < 0 || w >= m.sngPulseEdgeValue.size()) return;
  for (int s = 0; s < clsVexaListModel::PulseEdgeSeries; ++s)
    if (m_site.PulseEdgeYListIndex(s, p)) m.sngPulseEdgeValue[w][s] = v;
}

// One charted, latched and logged number of item (c, w); its row shows the
// text given, or with none the number in engineering notation.
void clsVexaReadBackDispatch::Value(qint16 c, int w, float v, const QString* row) {
  // Row and list item are looked up separately: without a row the number is still charted and
  // logged, and without an item only the row's text changes.
  const int r = m_loop.RowOf(c, w);
  if (r >= 0) {
    if (row) m_pace->SetRowText(r, *row);
    else m_pace->SetRowEngineering(r, double(v));
  }
  const int L = m_loop.ItemOf(c, w);
  if (L < 0) return;
  const clsVexaListItem& it = m_loop.ListModel().Items.at(L);
  if (it.boolStripActive) m_site.StripChartAppendSinglePoint(it.intStripYAxis, v);
  LatchScatterValue(L, v);
  m_site.DataLoggingLogSingleValue(L, v);
}

// Routes one record. An exception leaves the rest of this record undone, the Pyrance call
// included, and is caught per record by objVexaHost_GetListFinished.
void clsVexaReadBackDispatch::Dispatch(int, qint16 c, const Variant& v, bool unsignedEntry) {
  clsVexaListModel& m = m_loop.ListModel();
  clsVexaParser& parser = m_engine.VexaParser();
  // The special items.
  auto words = [&v] {
    // A value of any other kind gives an empty vector, which then compares as a vector without
    // words.
    QVector<qint32> out;
    if (v.kind() == Variant::Kind::LongArray) out = v.toLongArray();
    else if (v.kind() == Variant::Kind::Long) out = {v.toLong()};
    return out;
  };
  auto lamp = [&](VexaLamp l, quint32 on) { m_pace->SetLamp(l, v.toBool() ? on : LampOff); };
  if (c == m_engine.FaultVectorIndex()) {
    const QVector<qint32> now = words();
    if (CompareVectors(now, m_loop.lngLastFaultVector)) m_site.ShowFaults(parser.ActiveFaults(now));
    // Stored after the panel is rebuilt: if that throws, the old words stay and the next list
    // tries again.
    m_loop.lngLastFaultVector = now;
  } else if (c == m_engine.WarningVectorIndex()) {
    const QVector<qint32> now = words();
    if (CompareVectors(now, m_loop.lngLastWarningVector)) m_site.ShowWarnings(parser.ActiveWarnings(now));
    m_loop.lngLastWarningVector = now;
  } else if (c == m.intGenOnOffIndex) {
    lamp(VexaLamp::shpStatusRfOn, LampCyan);
  } else if (c == m.intFaultFlagIndex) {
    lamp(VexaLamp::shpStatusFault, LampYellow);
  } else if (c == m.intWarningFlagIndex) {
    lamp(VexaLamp::shpStatusWarning, LampYellow);
  } else if (c == m.intIfcPriorityFlagIndex) {
    lamp(VexaLamp::shpStatusInterfaceHasControl, LampGreen);
  }
  // Gamma.
  for (int ch = 0; ch < clsVexaListModel::GammaChannels; ++ch) {
    if (c == m.intGammaMagnitudeIndex[ch]) {
      m_gamma[ch].Magnitude = double(v.toSingle());
      m_gamma[ch].MagnitudeSeen = true;
    } else if (c == m.intGammaAngleIndex[ch]) {
      m_gamma[ch].Degrees = double(v.toSingle());
      m_gamma[ch].AngleSeen = true;
    }
  }
  // Rows, charts, latch, logger: only for entries of the collection list.
  if (m_loop.InCollectionList(c)) {
    // The text keeps every digit while the float may round. The word -1 of an unsigned entry gives
    // the text "4294967295" and the number 4294967296; of a signed entry it gives "-1" and -1.
    auto whole = [unsignedEntry](qint32 x) {
      return unsignedEntry ? std::pair{QString::number(quint32(x)), float(quint32(x))}
                           : std::pair{QString::number(x), float(x)};
    };
    switch (v.kind()) {
      case Variant::Kind::Boolean: {
        const bool b = v.toBool();
        const int r = m_loop.RowOf(c, 0);
        if (r >= 0) m_pace->SetRowText(r, b ? QStringLiteral("True") : QStringLiteral("False"));
        const int L = m_loop.ItemOf(c, 0);
        if (L >= 0) {
          const clsVexaListItem& it = m.Items.at(L);
          if (it.boolStripActive) m_site.StripChartAppendBooleanPoint(it.intStripYAxis, b);
          // The scatter latch takes -1 for True and 0 for False, while the strip chart and the
          // logger get the Boolean itself.
          LatchScatterValue(L, b ? -1.0f : 0.0f);
          m_site.DataLoggingLogBooleanValue(L, b);
        }
        break;
      }
      case Variant::Kind::Long: {
        const auto [text, number] = whole(v.toLong());
        Value(c, 0, number, &text);
        break;
      }
      case Variant::Kind::Single: Value(c, 0, v.toSingle(), nullptr); break;
      case Variant::Kind::String: {
        const int r = m_loop.RowOf(c, 0);
        if (r >= 0) m_pace->SetRowText(r, v.toString());
        const int L = m_loop.ItemOf(c, 0);
        if (L >= 0) m_site.DataLoggingLogStringValue(L, v.toString());
        break;
      }
      case Variant::Kind::LongArray:
      case Variant::Kind::SingleArray: {
        // Looked up once per record, since it depends on the command index and not on the word.
        // Only array values reach StorePulseEdgeValue from here.
        const int p = m.FindPulseEdgeListIndex(c);
        const bool singles = v.kind() == Variant::Kind::SingleArray;
        const QList<qint32> longs = singles ? QList<qint32>{} : v.toLongArray();
        const QList<float> floats = singles ? v.toSingleArray() : QList<float>{};
        const int n = int(singles ? floats.size() : longs.size());
        for (int w = 0; w < n; ++w) {
          float number;
          QString text;
          if (singles) number = floats.at(w);
          else std::tie(text, number) = whole(longs.at(w));
          Value(c, w, number, singles ? nullptr : &text);
          StorePulseEdgeValue(p, c, w, number);
        }
        break;
      }
      default: {
        // Every row of the item is emptied, so no later row moves.
        const int rows = m_loop.RowsOf(c);
        // The words that have rows need not be consecutive, so the loop counts the rows it finds.
        // With rows at words 0, 2 and 5, RowsOf gives 3 and the loop ends after word 5. The limit
        // of 65536 ends it if fewer rows turn up than were counted.
        for (int w = 0, found = 0; found < rows && w < 65536; ++w) {
          const int r = m_loop.RowOf(c, w);
          if (r < 0) continue;
          m_pace->SetRowText(r, QString());
          ++found;
        }
        Log(QStringLiteral("objVexaHost_GetListFinished - Unknown Data Type: ") + QString::number(int(v.kind())));
        break;
      }
    }
  }
  // Every value also goes to the Pyrance station.
  m_site.PyranceDisplayData(c, v);
}

void clsVexaReadBackDispatch::objVexaHost_GetListFinished(bool boolSuccess, qint16 intListIndex, qint16,
                                                          const QByteArray& bytRxData) {
  // A reply that arrives while no list is being polled (a new pass began)
  // belongs to no list the loop knows.
  if (m_engine.ReadBackState() != 2) return;
  clsVexaParser& parser = m_engine.VexaParser();
  if (!boolSuccess) {
    Log(QStringLiteral("objVexaHost_GetListFinished - Get List Error"));
    m_loop.DisconnectOnError();
    return;
  }
  QList<VexaListValue> records;
  if (!parser.GetListBytesToData(0, bytRxData, records)) {
    Log(QStringLiteral("objVexaHost_GetListFinished - Parse Get List Error"));
    m_loop.DisconnectOnError();
    return;
  }
  m_engine.NoteListRead();
  // Cleared for each list, so a Smith point is drawn only from a magnitude and an angle of the
  // same reply. The scatter latch and the pulse-edge values are not cleared here.
  for (Gamma& g : m_gamma) g = Gamma{};
  const clsVexaCommandTable& table = *m_engine.CommandTable();
  for (int i = 0; i < records.size(); ++i) {
    const qint16 c = records.at(i).CommandIndex;
    try {
      // The index is checked against the table size before the lookup; one outside the table
      // counts as not unsigned.
      const bool unsignedEntry = c >= 0 && c < table.GetTableSize() && table.GetTableEntryDataType(c) == TypeUnsigned;
      Dispatch(i, c, records.at(i).Value, unsignedEntry);
    } catch (const std::exception& e) {
      Log(QStringLiteral("objVexaHost_GetListFinished - Error, Success Flag: True, List Index: ") +
          QString::number(intListIndex) + QStringLiteral(", List Command Index: ") + QString::number(i) +
          QStringLiteral(", Command Index: ") + QString::number(c) + QStringLiteral(", Error: ") +
          QString::fromUtf8(e.what()));
    }
  }
  // The charts' appends each on their own: a chart that fails one costs
  // that point, never the next list.
  auto chart = [&](const char* what, const auto& call) {
    try {
      call();
    } catch (const std::exception& e) {
      Log(QStringLiteral("objVexaHost_GetListFinished - Error, Success Flag: True, List Index: ") +
          QString::number(intListIndex) + QStringLiteral(", ") + QLatin1String(what) + QStringLiteral(", Error: ") +
          QString::fromUtf8(e.what()));
    }
  };
  clsVexaListModel& m = m_loop.ListModel();
  // Each series gets a point with every list, even if neither coordinate was renewed; until a
  // value is latched that point is (0, 0).
  for (int s = 0; s < int(ScatterLatch.size()); ++s)
    chart("Scatter Plot", [&] { m_site.ScatterPlotAppendPoint(s, ScatterLatch[s].first, ScatterLatch[s].second); });
  if (!m.PulseEdgeList.isEmpty() && m.intScatterTimeIndex >= 0) {
    for (int s = 0; s < clsVexaListModel::PulseEdgeSeries; ++s)
      for (int w = 0; w < m.sngScatterTime.size() && w < m.sngPulseEdgeValue.size(); ++w)
        chart("Pulse Edge Plot",
              [&] { m_site.PulseEdgePlotAppendPoint(s, m.sngScatterTime.at(w), m.sngPulseEdgeValue.at(w)[s]); });
  }
  // Stays false if the test itself throws, so the measured pairs are then drawn.
  bool random = false;
  chart("Smith Chart", [&] { random = m_site.SmithChartTestRandomData(); });
  for (int ch = 0; ch < clsVexaListModel::GammaChannels; ++ch) {
    if (random)
      chart("Smith Chart", [&] { m_site.SmithChartAppendGammaPointDegrees(ch, Random(), 360.0 * Random()); });
    else if (m_gamma[ch].MagnitudeSeen && m_gamma[ch].AngleSeen)
      chart("Smith Chart",
            [&] { m_site.SmithChartAppendGammaPointDegrees(ch, m_gamma[ch].Magnitude, m_gamma[ch].Degrees); });
  }
  clsXTimer& timer = m_engine.tmrReadBacks();
  timer.setEnabled(false);
  timer.setInterval(1);
  timer.setEnabled(true);
  // Counted before ShowListsPerSecond below, so the text that replaces the no-answer status
  // already includes this list.
  ++m_loop.intListCount;
  m_silentSeconds = 0;
  if (m_noAnswerShown) ShowListsPerSecond();
  // The next list is asked for as this one is done, not a tick later: the
  // host sends it as soon as this reply has left its queue.
  if (m_engine.ReadBackState() == 2 && !m_loop.DisconnectPending()) m_engine.StepReadBacks();
}

void clsVexaReadBackDispatch::ShowListsPerSecond() {
  m_noAnswerShown = false;
  m_engine.ShowConnectionStatus(QStringLiteral("VEXA: Connected - Lists Per Second: ") +
                                QString::number(m_loop.intListCount) + QStringLiteral(", Items Per List: ") +
                                QString::number(m_engine.VexaParser().GetListSize(0)));
}

void clsVexaReadBackDispatch::tmrListsPerSecond_Timer() {
  clsXTimer& t = m_engine.tmrListsPerSecond();
  t.setEnabled(false);
  try {
    // A second counts as silent only if no list came and the host's queue still holds a command;
    // otherwise the count of silent seconds starts again at 0. With a RetryTimeout of 3, the
    // fourth silent second in a row brings up the no-answer status.
    const bool waiting = m_loop.intListCount == 0 && m_engine.VexaHost().CommandQueueSize() > 0;
    m_silentSeconds = waiting ? m_silentSeconds + 1 : 0;
    if (m_silentSeconds > m_engine.VexaHost().RetryTimeout()) {
      m_noAnswerShown = true;
      m_engine.ShowConnectionStatus(NoAnswerStatus);
    } else {
      ShowListsPerSecond();
    }
  } catch (...) {
    Log(QStringLiteral("tmrListsPerSecond_Timer - ") + modSteps::CaughtReason());
  }
  // Reset after the text is shown, since ShowListsPerSecond reads the count. This and the
  // re-enabling below lie outside the try, so a caught error does not stop the once-a-second
  // timer.
  m_loop.intListCount = 0;
  t.setEnabled(true);
}
