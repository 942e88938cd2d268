/*
 * Drives the read-back loop end to end against a scripted unit and keeps what it puts out for
 * tests to compare. The fixture functions turn a JSON table file into the get and put tables of
 * the FakeVexaUnit, position by position. The rig forwards the timer ticks and status-tab rebuilds
 * that the engine asks of its connection site to the loop, and the loop then calls the recording
 * site. That site both journals the calls and answers the loop's questions from fields a test can
 * set beforehand. Load the fixture before the unit's tables are uploaded, because the upload image
 * is built from the tables as they stand then.
 */
#pragma once
// The read-back loop on the connection engine's StationRig, its unit made
// from the fixture tests/vexastation/data/readback_unit.json (the table
// file vexa_unit.py takes with --table), and a site that records what the
// loop shows and hands the windows.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstring>
#include <stdexcept>

#include "protocols/modVexa.h"
#include "tests/vexastation/core/StationRig.h"
#include "vexastation/core/clsVexaReadBackLoop.h"

namespace ReadBackFixture {

// The source root comes from the environment. With TESSALINE_SOURCE_DIR unset the path starts at
// /tests, and Load stops the run if nothing is there.
inline QString Path() {
  return QString::fromLocal8Bit(qgetenv("TESSALINE_SOURCE_DIR")) + QStringLiteral("/tests/vexastation/data/readback_unit.json");
}

inline QJsonObject Load() {
  QFile f(Path());
  // qFatal ends the whole test program, so a missing fixture cannot pass for a unit with empty
  // tables.
  if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing: %s", qPrintable(Path()));
  return QJsonDocument::fromJson(f.readAll()).object();
}

// The value bytes of an entry, as vexa_unit.py encodes them.
inline QByteArray Encode(const QJsonObject& e) {
  // A key that is absent reads as 0, so an entry with neither width nor words gets no value bytes.
  const int type = e.value("type").toInt(), width = e.value("width").toInt(), words = e.value("words").toInt();
  // Width 5 marks a value counted in four-byte words: words 4 gives 16 bytes. Other widths are the
  // byte count itself.
  const int n = width == 5 ? words * 4 : width;
  QByteArray raw;
  const QJsonValue v = e.value("value");
  auto one = [&](const QJsonValue& x) {
    if (type == 4) {
      // LongToBytes takes an integer, so the float's bit pattern is copied over unchanged: 12.5
      // goes in as 0x41480000. Converting the number instead would send 12.
      const float f = float(x.toDouble());
      quint32 u;
      std::memcpy(&u, &f, 4);
      raw += modVexa::LongToBytes(qint32(u));
    } else {
      // The step through qint64 lets unsigned 32-bit values keep their bits: 2147483648 becomes
      // the qint32 with just the top bit set. A direct cast from double would be undefined beyond
      // the qint32 range.
      raw += modVexa::LongToBytes(qint32(qint64(x.toDouble())));
    }
  };
  // Array elements take four bytes each and follow one another in file order, as a fault vector of
  // two words needs.
  if (v.isArray()) {
    for (const QJsonValue& x : v.toArray()) one(x);
  } else if (v.isString()) {
    raw = v.toString().toLatin1();
  } else {
    one(v);
  }
  // Padding first and cutting after gives exactly n bytes for short and long input alike: "AB"
  // with one word becomes A, B and two zeros. An integer of width 1 or 2 keeps the first bytes of
  // its four, which relies on LongToBytes putting the low byte first.
  return (raw + QByteArray(n, '\0')).left(n);
}

// The order of the array matters: an entry's position is the index by which request frames address
// it.
inline QList<FakeVexaUnit::Item> Items(const QJsonArray& a) {
  QList<FakeVexaUnit::Item> out;
  for (const QJsonValue& x : a) {
    const QJsonObject e = x.toObject();
    FakeVexaUnit::Item it;
    it.description = e.value("description").toString().toLatin1();
    it.type = quint8(e.value("type").toInt());
    it.width = quint8(e.value("width").toInt());
    it.words = quint8(e.value("words").toInt());
    it.value = Encode(e);
    // Without an "upload" key this stays empty and the entry answers with its plain value. With
    // one, the unit announces a byte count and arms the block upload.
    it.upload = e.value("upload").toString().toLatin1();
    // An entry that does not mention "enduser" counts as 1, the same default as in Item.
    it.endUser = quint8(e.value("enduser").toInt(1));
    out.append(it);
  }
  return out;
}

// Replaces just the two command tables. Fault and warning records, planned failures and the
// transcript keep what the unit already had.
inline void Fill(FakeVexaUnit& u) {
  const QJsonObject t = Load();
  u.gets = Items(t.value("gets").toArray());
  u.puts = Items(t.value("puts").toArray());
}

}  // namespace ReadBackFixture

// Stands in for the station's windows. Setters store their arguments and report success, and
// queries answer from the same fields, so a test can prepare the answers before the loop asks.
struct RecordingReadBackSite : IVexaReadBackSite {
  // Holds the latest set of rows; rowSets tells how often it was replaced.
  QVector<VexaReadBackRow> rows;
  QStringList lampLabels;
  int rowSets = 0;
  bool pulseEdgeCommands = false, smithCommands = false, faultsTab = false, warningsTab = false;
  // Tests may set these to pretend a window is already open. The two Show methods also set theirs,
  // so later queries agree.
  bool pyranceVisible = false, pulseEdgeVisible = false, smithVisible = false;
  int pulseEdgeShows = 0, smithShows = 0, pyranceConnects = 0, autoEnables = 0, scopePrograms = 0, pyranceAdds = 0;
  QStringList stripLoads, scatterLoads, pulseEdgeLoads;
  QVector<QString> loggerCaptions;
  QVector<bool> loggerBooleans, loggerTriggers, loggerChecked;
  int loggerLoads = 0;
  QStringList boxes;
  std::function<void()> onShow;  // e.g. the station's reprogramming Show
  // Receives the loop's model by reference, so a test can add entries at the moment the Pyrance
  // window would.
  std::function<void(clsVexaListModel&)> onPyranceAddItems;
  // What the list files mirror.
  QHash<int, bool> loggerTicks;
  QHash<int, QPair<QString, bool>> stripAxes;
  std::array<bool, 5> scatterActive{};
  // At -1 no list position from 0 up matches. SetScatterXItem and SetScatterYItem journal the
  // caption but leave these alone, so a test sets them itself.
  std::array<int, 5> scatterX{-1, -1, -1, -1, -1}, scatterY{-1, -1, -1, -1, -1};
  QHash<int, QPair<QString, bool>> pulseEdgeSeries;
  // One journal shared by several windows, so a test can check the order between them, such as a
  // list being loaded before its ticks are restored.
  QStringList events;
  const clsVexaListModel* model = nullptr;

  void SetReadBackRows(const QVector<VexaReadBackRow>& r) override {
    rows = r;
    ++rowSets;
  }
  void EnableLampLabel(const QString& d) override { lampLabels.append(d); }
  void SetPulseEdgePlotCommandsEnabled(bool b) override { pulseEdgeCommands = b; }
  void SetSmithChartCommandsEnabled(bool b) override { smithCommands = b; }
  void SetFaultsWarningsTabsEnabled(bool f, bool w) override {
    faultsTab = f;
    warningsTab = w;
  }
  bool WindowVisible(VexaReadBackWindow w) const override {
    // A window that is neither of the two named here is answered with the Smith chart's flag.
    return w == VexaReadBackWindow::PyranceWorkStation ? pyranceVisible
           : w == VexaReadBackWindow::PulseEdgePlot    ? pulseEdgeVisible
                                                       : smithVisible;
  }
  void ShowPulseEdgePlot() override {
    ++pulseEdgeShows;
    // Marked visible before the hook runs, so a hook that leads back into the loop finds the
    // window open.
    pulseEdgeVisible = true;
    if (onShow) onShow();
  }
  void ShowSmithChart() override {
    ++smithShows;
    smithVisible = true;
    if (onShow) onShow();
  }
  void StripChartLoadList(const clsVexaListModel& m) override {
    // Takes the captions as they are at this call; later changes to the model do not alter the
    // record.
    stripLoads = m.Captions();
    events.append("strip LoadList");
  }
  void ScatterPlotLoadList(const clsVexaListModel& m) override {
    scatterLoads = m.Captions();
    events.append("scatter LoadList");
  }
  void DataLoggingLoadList(const QVector<QString>& c, const QVector<bool>& b, const QVector<bool>& t,
                           const QVector<bool>& k) override {
    loggerCaptions = c;
    loggerBooleans = b;
    loggerTriggers = t;
    loggerChecked = k;
    ++loggerLoads;
    events.append("logger LoadList");
  }
  void PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& items) override {
    // Each load replaces the list, so the previous descriptions go first.
    pulseEdgeLoads.clear();
    for (const auto& i : items) pulseEdgeLoads.append(i.strDescription);
    events.append("pulse LoadList");
  }
  void ScopeProgramGetList(const clsVexaCommandTable&) override { ++scopePrograms; }
  void PyranceAddItems(clsVexaParser&, int, clsVexaListModel& m) override {
    ++pyranceAdds;
    if (onPyranceAddItems) onPyranceAddItems(m);
  }
  void PyranceConnect() override {
    ++pyranceConnects;
    events.append("pyrance Connect");
  }
  void AutoEnableInterface() override {
    ++autoEnables;
    events.append("AutoEnableInterface");
  }
  // An item never ticked reads as false.
  bool DataLoggingItemChecked(int i) const override { return loggerTicks.value(i); }
  bool SetDataLoggingItemChecked(int i, bool b) override {
    // The tick is stored as well as journalled, so DataLoggingItemChecked gives it back. Item 3
    // switched on is written as "logger tick 3 1".
    loggerTicks[i] = b;
    events.append(QStringLiteral("logger tick %1 %2").arg(i).arg(b));
    return true;
  }
  bool SetStripChartAxis(int a, const QString& c, bool b) override {
    stripAxes[a] = {c, b};
    events.append(QStringLiteral("strip axis %1 %2 %3").arg(a).arg(c).arg(b));
    return true;
  }
  // The array has five series, and at() throws std::out_of_range for an index outside 0 to 4.
  bool ScatterSeriesActive(int s) const override { return scatterActive.at(s); }
  bool ScatterXListIndex(int s, int i) const override { return scatterX.at(s) == i; }
  bool ScatterYListIndex(int s, int i) const override { return scatterY.at(s) == i; }
  bool SetScatterSeriesActive(int s, bool b) override {
    scatterActive.at(s) = b;
    return true;
  }
  bool SetScatterXItem(int s, const QString& c) override {
    events.append(QStringLiteral("scatter X %1 %2").arg(s).arg(c));
    return true;
  }
  bool SetScatterYItem(int s, const QString& c) override {
    events.append(QStringLiteral("scatter Y %1 %2").arg(s).arg(c));
    return true;
  }
  // A series that was never set gives an empty text, and false from PulseEdgeSeriesActive.
  QString PulseEdgeSeriesItem(int s) const override { return pulseEdgeSeries.value(s).first; }
  bool PulseEdgeSeriesActive(int s) const override { return pulseEdgeSeries.value(s).second; }
  bool SetPulseEdgeSeries(int s, const QString& i, bool b) override {
    pulseEdgeSeries[s] = {i, b};
    events.append(QStringLiteral("pulse series %1 %2 %3").arg(s).arg(i).arg(b));
    return true;
  }
  // Both texts are kept as one string with a bar between them, and nothing opens that would hold
  // up the test.
  void ShowWarningBox(const QString& t, const QString& x) override { boxes.append(t + "|" + x); }

  // The dispatch's sinks, as one call journal.
  QHash<int, QString> rowTexts;
  QHash<VexaLamp, quint32> lampColors;
  QList<QStringList> faultPanels, warningPanels;
  // Data points and logged values in order of arrival, apart from events, which holds list loads
  // and window settings.
  QStringList calls;
  QHash<int, QSet<int>> pulseEdgeSeriesItems;  // series -> pulse-edge list items
  bool randomSmith = false;
  bool throwOnScatter = false;  // a scatter plot whose every append fails
  void SetReadBackRowText(int r, const QString& t) override { rowTexts[r] = t; }
  std::optional<QString> ReadBackRowText(int r) const override {
    // A row never written gives nullopt, which differs from a row written with an empty text.
    if (!rowTexts.contains(r)) return std::nullopt;
    return rowTexts.value(r);
  }
  void SetStatusLamp(VexaLamp l, quint32 c) override { lampColors[l] = c; }
  void ShowFaults(const QStringList& t) override { faultPanels.append(t); }
  void ShowWarnings(const QStringList& t) override { warningPanels.append(t); }
  void StripChartAppendSinglePoint(int a, float v) override { calls.append(QStringLiteral("strip %1 %2").arg(a).arg(v)); }
  void StripChartAppendBooleanPoint(int a, bool v) override {
    calls.append(QStringLiteral("strip bool %1 %2").arg(a).arg(v));
  }
  void ScatterPlotAppendPoint(int s, float x, float y) override {
    // Thrown before the journal entry is made, so a refused point leaves no trace in calls.
    if (throwOnScatter) throw std::runtime_error("scatter plot refused the point");
    calls.append(QStringLiteral("scatter %1 %2 %3").arg(s).arg(x).arg(y));
  }
  void PulseEdgePlotAppendPoint(int s, float x, float y) override {
    calls.append(QStringLiteral("pulse %1 %2 %3").arg(s).arg(x).arg(y));
  }
  bool PulseEdgeYListIndex(int s, int p) const override { return pulseEdgeSeriesItems.value(s).contains(p); }
  void SmithChartAppendGammaPointDegrees(int ch, double m, double d) override {
    calls.append(QStringLiteral("smith %1 %2 %3").arg(ch).arg(m).arg(d));
  }
  bool SmithChartTestRandomData() const override { return randomSmith; }
  void DataLoggingLogBooleanValue(int i, bool v) override { calls.append(QStringLiteral("log bool %1 %2").arg(i).arg(v)); }
  void DataLoggingLogSingleValue(int i, float v) override { calls.append(QStringLiteral("log %1 %2").arg(i).arg(v)); }
  void DataLoggingLogStringValue(int i, const QString& v) override {
    calls.append(QStringLiteral("log text %1 %2").arg(i, 0).arg(v));
  }
  void PyranceDisplayData(qint16 c, const Variant& v) override {
    calls.append(QStringLiteral("pyrance %1 %2").arg(c).arg(v.Describe()));
  }
  // The prefix is used as a regular expression anchored at the start, so special characters need
  // escaping. "strip 1" also finds axis 10, while "strip 1 " with the space finds axis 1 alone.
  QStringList Calls(const QString& prefix) const { return calls.filter(QRegularExpression("^" + prefix)); }
};

// Adds the loop to the connected station. The base class builds the engine first, and rb and model
// are declared before loop because its constructor takes all three; on teardown the loop goes
// first.
struct ReadBackRig : StationRig {
  QTemporaryDir dataDir;
  QString dataFolder;
  RecordingReadBackSite rb;
  clsVexaListModel model;
  clsVexaReadBackLoop loop{engine, rb, model};

  ReadBackRig() {
    dataFolder = dataDir.path() + QStringLiteral("/");
    // The folder is read at each call, so a test can change dataFolder after construction.
    engine.DataFolder = [this] { return dataFolder; };
    loop.setErrorLogObj(log);
    rb.model = &model;
    // Without this hook the site drops the tick and the loop does not advance. It is set after the
    // base constructor has run engine.Load(), so ticks from loading do not reach the loop.
    site.onReadBacksTick = [this] { loop.tmrReadBacks_Timer(); };
    site.onRebuildStatusTab = [this] { loop.RebuildStatusTab(); };
  }
  // The unit from the fixture, with the connection sequence's own tables.
  void UseFixture() { ReadBackFixture::Fill(unit); }
  // Ticks the entries and starts a new pass, as a tick in the window does.
  void TickAndReprogram(const QStringList& descriptions) {
    // The ticks must be in place before reprogramming, or the new pass would start from the old
    // selection.
    TickBefore(descriptions);
    engine.ReprogramGetList();
  }
  // Ticks the entries by description (all that carry it) in the engine's
  // full list, before the pass.
  void TickBefore(const QStringList& descriptions) {
    for (const QString& d : descriptions) {
      bool found = false;
      // The search goes on after a hit, so entries that share a description are all ticked.
      for (int i = 0; i < engine.lstCollectionList().size(); ++i) {
        if (engine.lstCollectionList().at(i).Description == d) {
          engine.CollectionList().Tick(i);
          found = true;
        }
      }
      // An unknown description only warns and the rest are still ticked, so look for this line
      // when a test misses a value.
      if (!found) qWarning("no entry %s", qPrintable(d));
    }
  }
  QStringList Captions() const { return model.Captions(); }
  QStringList RowCaptions() const {
    QStringList out;
    for (const VexaReadBackRow& r : rb.rows) out.append(r.Caption);
    return out;
  }
  QList<qint16> ListIndexes() { return engine.VexaParser().GetListItemIndexes(0); }
  qint16 Index(const char* d) { return engine.CommandTable()->SearchGetTableForIndex(QString::fromLatin1(d)); }
  // Steps until the machine reaches the state, running posted calls too.
  bool RunToState(int s, int maxMs = 20000) {
    // The state alone is not enough: the read-back timer must also be stopped, so a state with its
    // next tick still pending does not count. The limit is in steps of the test clock, by default
    // 20 simulated seconds.
    return RunUntil(
        [&] {
          QCoreApplication::processEvents();
          return engine.ReadBackState() == s && !engine.tmrReadBacks().Enabled();
        },
        maxMs);
  }
};
