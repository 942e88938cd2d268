/*
 * Runs the read-back cycle as a state machine that tmrReadBacks_Timer steps one tick at a time.
 * ProgramGetList turns the collection list into rows, model items and get list 0 and moves to
 * state 1; once the host's queue is empty, LoadTheLists fills the windows, restores the saved
 * choices and moves to state 2, where a tick queues a read of list 0. Replies go to the dispatch
 * object, which finds rows and items through the lookup tables kept here. Errors in a tick or a
 * programming pass end in DisconnectOnError, which defers the disconnect to the event loop.
 */
#include "vexastation/core/clsVexaReadBackLoop.h"

#include <QTimer>
#include <stdexcept>

#include "common/clsXTimer.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"
#include "vexastation/core/clsVexaConnection.h"
#include "vexastation/core/clsVexaReadBackDispatch.h"
#include "vexastation/core/clsVexaScreenPace.h"
#include "vexastation/core/modVexaListFiles.h"

namespace F = modVexaListFiles;

namespace {
constexpr qint32 TypeBoolean = 1;
constexpr qint32 TypeString = 5;
// Joins a description to its word number in captions. SaveList writes the captions and LoadList
// looks items up by them, so a changed spelling would no longer match the files already saved.
const QString kWord = QStringLiteral(" Word ");
}  // namespace

// m_dispatch is the last member declared, so the other members exist when it is handed *this and
// are still there while it is destroyed.
clsVexaReadBackLoop::clsVexaReadBackLoop(clsVexaConnection& engine, IVexaReadBackSite& site,
                                         clsVexaListModel& model, QObject* parent)
    : QObject(parent),
      m_engine(engine),
      m_site(site),
      m_model(model),
      m_dispatch(std::make_unique<clsVexaReadBackDispatch>(engine, site, *this)) {
  // Passing this as the context ties the connection to this object's life: Qt drops it when the
  // object goes.
  connect(&engine.VexaHost(), &clsVexaHost::GetListFinished, this,
          [this](bool ok, qint16 list, qint16 width, const QByteArray& rx) {
            m_dispatch->objVexaHost_GetListFinished(ok, list, width, rx);
          });
  connect(&engine.tmrListsPerSecond(), &clsXTimer::Tick, this, [this] { m_dispatch->tmrListsPerSecond_Timer(); });
}

// Defaulted here because the header only forward declares the dispatch class, and unique_ptr needs
// the full type to delete it.
clsVexaReadBackLoop::~clsVexaReadBackLoop() = default;

void clsVexaReadBackLoop::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  // The screen pace gets its copy first, since the move on the next line gives the pointer away.
  m_dispatch->ScreenPace().setErrorLogObj(objNewErrorLog);
  m_log.Set(std::move(objNewErrorLog));
}

// The lookup is built at the first question after the item count has changed. Code that replaces
// items without changing the count must also reset m_itemOfCount, as ClearLists does, or old
// indexes would be returned.
int clsVexaReadBackLoop::ItemOf(qint16 c, int w) {
  if (m_itemOfCount != m_model.Count()) {
    m_itemOf.clear();
    // Walks backwards so that the lowest index wins for a repeated key: with items 2 and 5 both on
    // the same command and word, 5 is inserted first and then replaced by 2.
    for (int i = m_model.Count() - 1; i >= 0; --i)
      m_itemOf.insert(Key(m_model.Items.at(i).intCommandIndex, m_model.Items.at(i).intCommandWord), i);
    m_itemOfCount = m_model.Count();
  }
  return m_itemOf.value(Key(c, w), -1);
}

// Rebuilds the row lookups and drops the held screen texts before the site gets the new rows, so
// no value held for an old row number can land on a new row.
void clsVexaReadBackLoop::PublishRows() {
  m_rowOf.clear();
  m_rowsOf.clear();
  // Backwards again, so a command listed twice is found at its first row. Key packs both numbers
  // into 32 bits: command 3, word 2 gives 0x00030002.
  for (int r = int(m_rows.size()) - 1; r >= 0; --r) m_rowOf.insert(Key(m_rows.at(r).CommandIndex, m_rows.at(r).Word), r);
  for (const VexaReadBackRow& r : m_rows) ++m_rowsOf[r.CommandIndex];
  m_inCollection.clear();
  // Takes in unticked entries too, so this set can hold commands that have no row.
  for (const VexaCollectionEntry& e : m_engine.CollectionList().Entries()) m_inCollection.insert(e.CommandIndex);
  // The rows are made anew with empty texts: nothing held is meant for them.
  m_dispatch->ScreenPace().Forget();
  m_site.SetReadBackRows(m_rows);
}

void clsVexaReadBackLoop::Log(const QString& t) { m_log.LogError(QStringLiteral("frmVexaWorkStation: ") + t); }

// An empty result means there is no folder to use; the callers then skip their list files without
// logging an error.
QString clsVexaReadBackLoop::DataFolder() const { return m_engine.DataFolder ? m_engine.DataFolder() : QString(); }

void clsVexaReadBackLoop::ClearLists() {
  m_model.ClearLists();
  // No real count equals -1, so the next ItemOf rebuilds its lookup even when the new list happens
  // to be as long as the old one.
  m_itemOfCount = -1;
}

// The disconnect shows a modal wait that needs the host to move on: it is
// never run from inside a tick or a host event, and once however often a
// tick asks.
void clsVexaReadBackLoop::DisconnectOnError() {
  if (m_disconnectPending) return;
  m_disconnectPending = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the disconnect starts, so an error that comes later can ask again.
    m_disconnectPending = false;
    // The connection may have ended or changed state between the request and this call, so the
    // state is checked again here.
    if (m_engine.ConnectState() == clsVexaConnection::csConnected) m_engine.StartDisconnect();
  });
}

void clsVexaReadBackLoop::ReprogramGetList() { m_engine.ReprogramGetList(); }

// ---------------------------------------------------------------- the machine

void clsVexaReadBackLoop::tmrReadBacks_Timer() {
  clsXTimer& timer = m_engine.tmrReadBacks();
  // Off first, so that a tick follows only where a branch asks for one. An error path leaves the
  // timer off, and the cycle then rests until something else starts it.
  timer.setEnabled(false);
  try {
    switch (m_engine.ReadBackState()) {
      case 0: ProgramGetList(); break;
      case 1:
        // The programming puts are still in the host's queue: look again after 1 ms and stay in
        // state 1, so the lists are not loaded before the queue has drained.
        if (m_engine.VexaHost().CommandQueueSize() != 0) {
          timer.setInterval(1);
          timer.setEnabled(true);
          return;
        }
        LoadTheLists();
        break;
      case 2: {
        clsVexaParser& parser = m_engine.VexaParser();
        // On success this returns with the timer off and the state still 2, so this function does
        // not itself schedule the next read. A result other than Queued counts as an error.
        if (m_engine.VexaHost().GetList(0, parser.GetListWidth(0)) == clsVexaHost::Queued) return;
        Log(QStringLiteral("tmrReadBacks_Timer - GetList Error"));
        DisconnectOnError();
        break;
      }
      default:
        Log(QStringLiteral("tmrReadBacks_Timer - Unknown Read Back State: ") +
            QString::number(m_engine.ReadBackState()));
        DisconnectOnError();
        break;
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("tmrReadBacks_Timer - ") + QString::fromUtf8(e.what()));
    DisconnectOnError();
  }
}

void clsVexaReadBackLoop::LoadTheLists() {
  const QString folder = DataFolder();
  if (!folder.isEmpty()) SaveCollectionList(folder + F::CollectionListFileName);
  // While this is set SaveList returns at once, so a save asked for while the windows are being
  // filled cannot overwrite the file that LoadList is about to read.
  boolLoadingLists = true;
  // The windows must know the items before LoadList runs, because it selects axis and series
  // entries by caption.
  m_site.StripChartLoadList(m_model);
  m_site.ScatterPlotLoadList(m_model);
  if (m_model.Count() >= 1)
    m_site.DataLoggingLoadList(m_model.Captions(), m_model.Booleans(), m_model.LoggingTriggers(),
                               QVector<bool>(m_model.Count(), false));
  LoadList();
  // Must be cleared before SaveList, which would otherwise write nothing.
  boolLoadingLists = false;
  // Writes back what the windows now hold, so the graph file follows the present item list,
  // without lines whose items were not found.
  SaveList();
  m_site.AutoEnableInterface();
  m_site.PyranceConnect();
  // The state changes before the timer starts, so the next tick asks for get list 0.
  m_engine.setReadBackState(2);
  clsXTimer& timer = m_engine.tmrReadBacks();
  timer.setInterval(1);
  timer.setEnabled(true);
  intListCount = 0;
  clsXTimer& rate = m_engine.tmrListsPerSecond();
  rate.setEnabled(false);
  rate.setInterval(1000);
  rate.setEnabled(true);
}

// ---------------------------------------------------------------- the pass

int clsVexaReadBackLoop::WordCount(qint16 intCommandIndex, const QString& strDescription) {
  // A count of 100 is logged and returned as 64. Zero or less passes through unchanged, and the
  // callers turn it into a single row or item.
  const int words = m_engine.CommandTable()->GetTableEntryNumOfWords(intCommandIndex);
  if (words <= MaxRowsPerEntry) return words;
  Log(QStringLiteral("ProgramGetList - Words Capped At %1: ").arg(MaxRowsPerEntry) + strDescription +
      QStringLiteral(", Words: ") + QString::number(words));
  return MaxRowsPerEntry;
}

void clsVexaReadBackLoop::RowsForEntry(qint16 idx, const QString& d, bool boolAddItems) {
  const clsVexaCommandTable& table = *m_engine.CommandTable();
  const qint32 type = table.GetTableEntryDataType(idx);
  const bool isString = type == TypeString;
  const int words = WordCount(idx, d);
  // A string is one row however many words it takes up, and an entry with no words still gets one.
  const int count = isString || words < 1 ? 1 : words;
  for (int w = 0; w < count; ++w) {
    // An entry "Temp" with 3 words becomes "Temp Word 0" to "Temp Word 2", and with 1 word "Temp
    // Word 0". Only strings and entries without words keep the bare description.
    const QString caption = isString || words < 1 ? d : d + kWord + QString::number(w);
    m_rows.append({idx, qint16(w), caption});
    if (boolAddItems) m_model.AddListItem(idx, qint16(w), caption, type == TypeBoolean, isString, false, !isString);
  }
}

void clsVexaReadBackLoop::AddWordItems(qint16 idx, const QString& prefix, bool boolBoolean) {
  // The caller has just added the command, so a count of 1 means nobody held it before. With a
  // higher count an earlier user, such as a ticked entry, has already made the items, and a second
  // set would be duplicates.
  if (m_engine.VexaParser().GetListItemReferencesByIndex(0, idx) != 1) return;
  const int words = std::max(1, WordCount(idx, prefix));
  for (int n = 0; n < words; ++n)
    m_model.AddListItem(idx, qint16(n), prefix + QString::number(n), boolBoolean, false, false, true);
}

void clsVexaReadBackLoop::ProgramGetList() {
  try {
    clsVexaParser& parser = m_engine.VexaParser();
    clsVexaCommandTable& table = *m_engine.CommandTable();
    // The lists-per-second count stops, the status tells the list is being
    // programmed, and the rows are published.
    m_engine.tmrListsPerSecond().setEnabled(false);
    m_engine.ShowConnectionStatus(QStringLiteral("VEXA: Connected - Programming The Collection List"));
    m_site.ResetRowScrollBars();
    // Model, get list and rows are emptied together, because the reference counts that decide who
    // creates an item must start from nothing in each pass.
    ClearLists();
    parser.EmptyGetList(0);
    boolPyranceProgrammed = boolPulseEdgeProgrammed = boolSmithChartProgrammed = false;
    m_rows.clear();
    // Publishes the empty rows at once, so lookups made before the second PublishRows find no row
    // of the former pass.
    PublishRows();
    lngLastFaultVector = {};
    lngLastWarningVector = {};
    // -1 stands for not found; the lamp loop below fills in those that the collection list has.
    m_model.intGenOnOffIndex = m_model.intFaultFlagIndex = m_model.intWarningFlagIndex =
        m_model.intIfcPriorityFlagIndex = -1;

    // The ticked entries, the scatter items and the lamps.
    const struct {
      const char* Description;
      qint16 clsVexaListModel::*Index;
    } lamps[] = {{"Gen On|Off", &clsVexaListModel::intGenOnOffIndex},
                 {"Fault Flag", &clsVexaListModel::intFaultFlagIndex},
                 {"Warning Flag", &clsVexaListModel::intWarningFlagIndex},
                 {"Ifc Priority Flag", &clsVexaListModel::intIfcPriorityFlagIndex}};
    for (const VexaCollectionEntry& e : m_engine.CollectionList().Entries()) {
      const qint16 idx = e.CommandIndex;
      // The add comes before the rows, and a refused add gives neither rows nor items. Ticked
      // entries also take the first reference here, ahead of the lamp use of the same entry.
      if (e.Checked && parser.AddItemToGetListByIndex(0, idx)) RowsForEntry(idx, e.Description, true);
      if (e.Description.contains(QLatin1String("Scatter "))) {
        if (e.Description == QLatin1String("Scatter Time")) {
          // The first "Scatter Time" is kept if the name occurs again. The other scatter entries
          // are only collected here; ProgramPulseEdgeItems adds them to the get list later.
          if (m_model.intScatterTimeIndex < 0) m_model.intScatterTimeIndex = idx;
        } else {
          const bool b = table.GetTableEntryDataType(idx) == TypeBoolean;
          m_model.PulseEdgeList.append({e.Description, idx, b});
        }
        // Scatter entries are never compared with the lamp names.
        continue;
      }
      for (const auto& l : lamps) {
        // Lamps are matched by the whole description, unlike the scatter entries, where containing
        // the word is enough.
        if (e.Description != QLatin1String(l.Description)) continue;
        m_model.*(l.Index) = idx;
        if (parser.AddItemToGetListByIndex(0, idx)) {
          // A lamp entry that is also ticked was added a few lines above, so its count is already
          // past 1 and RowsForEntry has made its item; only the label remains to be enabled.
          if (parser.GetListItemReferencesByIndex(0, idx) == 1)
            m_model.AddListItem(idx, 0, e.Description, true, false, false, true);
          m_site.EnableLampLabel(e.Description);
        }
      }
    }
    // Published again now that the rows are complete; the steps below add items but no rows.
    PublishRows();

    // The pulse-edge items, the fault and warning vector words, and the gamma
    // pairs, which decide the Smith chart's commands.
    ProgramPulseEdgeItems();
    for (const auto& [index, prefix] : {std::pair{m_engine.FaultVectorIndex(), QStringLiteral("Fault Vector Word ")},
                                        std::pair{m_engine.WarningVectorIndex(), QStringLiteral("Warning Vector Word ")}}) {
      // A negative index means there is no such vector. The prefix ends in a space, so the items
      // read "Fault Vector Word 0", "Fault Vector Word 1" and so on.
      if (index >= 0 && parser.AddItemToGetListByIndex(0, index)) AddWordItems(index, prefix, false);
    }
    bool smith = false;
    for (int c = 0; c < clsVexaListModel::GammaChannels; ++c) {
      // Channels count from 0 but names from 1: channel 0 looks for "|Gamma1|" and "<Gamma1".
      const QString n = QString::number(c + 1);
      const QString mag = QStringLiteral("|Gamma") + n + QStringLiteral("|");
      const QString ang = QStringLiteral("<Gamma") + n;
      m_model.intGammaMagnitudeIndex[c] = table.SearchGetTableForIndex(mag);
      m_model.intGammaAngleIndex[c] = table.SearchGetTableForIndex(ang);
      ProgramGammaPair(c, m_model.intGammaMagnitudeIndex[c], m_model.intGammaAngleIndex[c], mag, ang, smith);
    }
    // If either numbered name of channel 0 is missing, both indexes are looked up again under the
    // names without a number. A half pair is thus never mixed with the other naming.
    if (m_model.intGammaMagnitudeIndex[0] < 0 || m_model.intGammaAngleIndex[0] < 0) {
      m_model.intGammaMagnitudeIndex[0] = table.SearchGetTableForIndex(QStringLiteral("|Gamma|"));
      m_model.intGammaAngleIndex[0] = table.SearchGetTableForIndex(QStringLiteral("<Gamma"));
      ProgramGammaPair(0, m_model.intGammaMagnitudeIndex[0], m_model.intGammaAngleIndex[0], QStringLiteral("|Gamma|"),
                       QStringLiteral("<Gamma"), smith);
    }
    m_site.SetSmithChartCommandsEnabled(smith);

    // The scope, the Pyrance items, the last sent puts, the fault and warning tabs.
    m_site.ScopeProgramGetList(table);
    // The items are left out only when programming is tied to the window being visible and the
    // window is not; without that option they are added even while it is closed.
    if (!(m_engine.ProgramPyranceWorkStationOnVisible() &&
          !m_site.WindowVisible(VexaReadBackWindow::PyranceWorkStation))) {
      m_site.PyranceAddItems(parser, 0, m_model);
      boolPyranceProgrammed = true;
    }
    m_site.ReplayLastSentPuts(table);
    m_site.SetFaultsWarningsTabsEnabled(m_engine.FaultVectorIndex() >= 0, m_engine.WarningVectorIndex() >= 0);

    // The first get list goes out and the read-backs start (the rows' scroll
    // range came with the rows).
    if (parser.GetListWidth(0) > 0) {
      if (parser.ProgramGetList(m_engine.VexaHost(), 0)) {
        // Reached only with a get list that holds something and was accepted. An empty list sends
        // nothing and leaves state and timer as they were.
        m_engine.setReadBackState(1);
        clsXTimer& timer = m_engine.tmrReadBacks();
        timer.setEnabled(false);
        timer.setInterval(1);
        timer.setEnabled(true);
      } else {
        Log(QStringLiteral("tmrReadBacks_Timer - ProgramGetList Error"));
        DisconnectOnError();
      }
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("ProgramGetList - ") + QString::fromUtf8(e.what()));
    DisconnectOnError();
  }
}

void clsVexaReadBackLoop::ProgramPulseEdgeItems() {
  clsVexaParser& parser = m_engine.VexaParser();
  // The plot needs at least one value and the time to set it against; with either missing, nothing
  // is added and its commands are disabled.
  const bool present = !m_model.PulseEdgeList.isEmpty() && m_model.intScatterTimeIndex >= 0;
  if (present) {
    if (m_engine.StartupWindowVexaPulseEdgePlot()) {
      // Cleared before the window is shown, so later passes do not open it again.
      m_engine.setStartupWindowVexaPulseEdgePlot(false);
      m_site.ShowPulseEdgePlot();
    }
    if (!(m_engine.ProgramPulseEdgePlotOnVisible() && !m_site.WindowVisible(VexaReadBackWindow::PulseEdgePlot))) {
      boolPulseEdgeProgrammed = true;
      const qint16 time = m_model.intScatterTimeIndex;
      // The number of time words sets the length of both arrays, with at least one element even
      // when the table gives zero words.
      const int words = std::max(1, WordCount(time, QStringLiteral("Scatter Time")));
      m_model.sngScatterTime = QVector<float>(words, 0.0f);
      m_model.sngPulseEdgeValue = QVector<std::array<float, clsVexaListModel::PulseEdgeSeries>>(words);
      // Keeps SavePulseEdgePlotList from writing while the plot is filled and its saved series are
      // restored; cleared before the save below, which would otherwise do nothing.
      boolLoadingPulseEdgeList = true;
      m_site.PulseEdgePlotLoadList(m_model.PulseEdgeList);
      LoadPulseEdgePlotList();
      boolLoadingPulseEdgeList = false;
      SavePulseEdgePlotList();
      // Items only for what the list really holds, so no chart or logger
      // offers a value that never comes.
      if (parser.AddItemToGetListByIndex(0, time)) AddWordItems(time, QStringLiteral("Scatter Time Word "), false);
      for (const clsVexaPulseEdgeItem& p : m_model.PulseEdgeList)
        if (parser.AddItemToGetListByIndex(0, p.intCommandIndex))
          AddWordItems(p.intCommandIndex, p.strDescription + kWord, false);
    }
  }
  // Depends only on the items being there, so the plot can still be opened when its programming
  // was skipped because it was hidden.
  m_site.SetPulseEdgePlotCommandsEnabled(present);
}

void clsVexaReadBackLoop::ProgramGammaPair(int, qint16 mag, qint16 ang, const QString& strMagnitude,
                                           const QString& strAngle, bool& boolPresent) {
  if (mag < 0 || ang < 0) return;
  // Set before the visibility check: the chart's commands are enabled by a complete pair even if
  // the closed window keeps it out of the get list. It is never set back to false, so one pair
  // among the channels is enough.
  boolPresent = true;
  if (m_engine.StartupWindowVexaSmithChart()) {
    m_engine.setStartupWindowVexaSmithChart(false);
    m_site.ShowSmithChart();
  }
  if (m_engine.ProgramSmithChartOnVisible() && !m_site.WindowVisible(VexaReadBackWindow::SmithChart)) return;
  boolSmithChartProgrammed = true;
  clsVexaParser& parser = m_engine.VexaParser();
  for (const auto& [index, caption] : {std::pair{mag, strMagnitude}, std::pair{ang, strAngle}}) {
    // The add must run before the count is read. An item is made only at the first reference, so a
    // gamma value that is also ticked is not listed twice.
    if (parser.AddItemToGetListByIndex(0, index) && parser.GetListItemReferencesByIndex(0, index) == 1)
      m_model.AddListItem(index, 0, caption, false, false, false, true);
  }
}

// Remakes the rows from the present ticks without touching the get list. An entry ticked since the
// last pass has no row until ProgramGetList has put it there, unless another use already holds it.
// Items stay as they are, hence the false passed to RowsForEntry.
void clsVexaReadBackLoop::RebuildStatusTab() {
  try {
    m_site.ResetRowScrollBars();
    m_rows.clear();
    clsVexaParser& parser = m_engine.VexaParser();
    for (const VexaCollectionEntry& e : m_engine.CollectionList().Entries())
      if (e.Checked && parser.GetListItemReferencesByIndex(0, e.CommandIndex) > 0)
        RowsForEntry(e.CommandIndex, e.Description, false);
    PublishRows();
    const QString folder = DataFolder();
    if (!folder.isEmpty()) SaveCollectionList(folder + F::CollectionListFileName);
  } catch (const std::exception& e) {
    Log(QStringLiteral("RebuildStatusTab - ") + QString::fromUtf8(e.what()));
    DisconnectOnError();
  }
}

// ---------------------------------------------------------------- the list files

bool clsVexaReadBackLoop::WriteListFile(const QString& path, const QString& text, const QString& procedure,
                                        QString* failure) {
  QString error;
  // The text is stored as Latin-1, so characters outside that set do not survive a save and
  // reload.
  if (modMain::SaveBytesAtomically(path, text.toLatin1(), &error)) {
    // A successful write forgets the earlier failure, so the next one shows its box again.
    m_failedWrites.remove(path);
    return true;
  }
  // A caller that passes failure gets the reason and nothing else: no log line, no box, and the
  // path is not marked as failed.
  if (failure) {
    *failure = error;
    return false;
  }
  Log(procedure + QStringLiteral(" - ") + error);
  // Each failure is logged, but the box appears only for the first one of a path, so repeated
  // saves do not stack up boxes.
  if (!m_failedWrites.contains(path)) {
    m_failedWrites.insert(path);
    const QString message = QStringLiteral("There was an error saving the data to the file.\r\n\r\n") + path +
                            QStringLiteral("\r\n\r\n") + error;
    QTimer::singleShot(0, this, [this, message] {
      m_site.ShowWarningBox(modProgram::BoxTitle(QStringLiteral("Save To File Error")), message);
    });
  }
  return false;
}

bool clsVexaReadBackLoop::SaveCollectionList(const QString& strFileName, QString* strFailure) {
  const clsVexaCollectionList& list = m_engine.CollectionList();
  // A file of descriptions cannot tell a later record from an earlier one
  // of the same name left unticked; said once per change.
  const QStringList elsewhere = list.TicksReopenedElsewhere();
  if (elsewhere != m_ticksReopenedElsewhere) {
    // An empty list is remembered too, so names that go away and later come back are logged again.
    m_ticksReopenedElsewhere = elsewhere;
    for (const QString& d : elsewhere)
      Log(QStringLiteral("SaveCollectionList - Reopens As An Earlier Item Of Its Name: ") + d);
  }
  return WriteListFile(strFileName, list.SavedText(), QStringLiteral("SaveCollectionList"), strFailure);
}

void clsVexaReadBackLoop::SaveList() {
  try {
    const QString folder = DataFolder();
    // An empty model must not be saved: it would replace the stored choices with an empty file.
    if (m_model.Count() <= 0 || boolLoadingLists || folder.isEmpty()) return;
    QString text;
    for (int i = 0; i < m_model.Count(); ++i) {
      const clsVexaListItem& it = m_model.Items.at(i);
      F::GraphLine l;
      l.Caption = it.strCaption;
      l.Word = it.intCommandWord;
      l.StripActive = it.boolStripActive;
      l.StripAxis = it.intStripYAxis;
      l.Logged = m_site.DataLoggingItemChecked(i);
      for (int s = 0; s < F::Series; ++s) {
        // The flag belongs to the series, not the item, yet is repeated on every line; LoadList
        // applies it line by line, so the last line read decides.
        l.SeriesActive[s] = m_site.ScatterSeriesActive(s);
        // Holds the series' own number when it uses this item and -1 when not: an item chosen as X
        // of series 2 alone gives X[2] = 2 and -1 in the others.
        l.X[s] = m_site.ScatterXListIndex(s, i) ? qint16(s) : qint16(-1);
        l.Y[s] = m_site.ScatterYListIndex(s, i) ? qint16(s) : qint16(-1);
      }
      text += F::WriteGraphLine(l) + F::CrLf;
    }
    WriteListFile(folder + F::GraphListFileName, text, QStringLiteral("SaveList"));
  } catch (const std::exception& e) {
    Log(QStringLiteral("SaveList - ") + QString::fromUtf8(e.what()));
  }
}

void clsVexaReadBackLoop::LoadList() {
  const QString folder = DataFolder();
  if (folder.isEmpty()) return;
  QString text, error;
  if (!modMain::ReadWholeFile(folder + F::GraphListFileName, text, &error, F::MaxGraphListBytes)) {
    Log(QStringLiteral("LoadList - ") + error +
        modMain::SetAsideOversizedFile(folder + F::GraphListFileName, F::MaxGraphListBytes));
    return;
  }
  // Used as "return stop(...)": logs the reason and ends the load. Lines already applied stay
  // applied.
  auto stop = [this](const QString& why) { Log(QStringLiteral("LoadList - ") + why); };
  for (const QStringList& f : F::SplitRecords(text)) {
    if (f.size() < 2) continue;
    const std::optional<qint16> word = F::ReadNumber(f.at(1));
    if (!word) return stop(QStringLiteral("Field 2 Is Not A Number: ") + f.at(1));
    const int L = m_model.FindListIndexFromDescription(f.at(0), *word);
    // An item missing from the present list is normal after the ticks have changed, so only its
    // line is skipped, while a malformed or refused line ends the load.
    if (L < 0) {
      Log(QStringLiteral("LoadList - Item Not Found, Command Index: ") + f.at(0) + QStringLiteral(", Command Word: ") +
          QString::number(*word));
      continue;
    }
    F::GraphLine l;
    if (!F::ReadGraphLine(f, l, error)) return stop(error);
    const QString caption = m_model.Items.at(L).strCaption;
    // An axis of -1 means the item was on no strip chart axis, so nothing is set for it.
    if (l.StripAxis != -1 && !m_site.SetStripChartAxis(l.StripAxis, caption, l.StripActive))
      return stop(QStringLiteral("Strip Chart Axis Refused: ") + QString::number(l.StripAxis));
    if (!m_site.SetDataLoggingItemChecked(L, l.Logged)) return stop(QStringLiteral("Logging Tick Refused"));
    for (int s = 0; s < F::Series; ++s) {
      // Evaluated left to right: the series flag is set first, then X and Y where the line names a
      // series, and the first refusal stops the rest.
      if (!m_site.SetScatterSeriesActive(s, l.SeriesActive[s]) ||
          (l.X[s] != -1 && !m_site.SetScatterXItem(l.X[s], caption)) ||
          (l.Y[s] != -1 && !m_site.SetScatterYItem(l.Y[s], caption)))
        return stop(QStringLiteral("Scatter Plot Series Refused: ") + QString::number(s));
    }
  }
}

void clsVexaReadBackLoop::SavePulseEdgePlotList() {
  try {
    const QString folder = DataFolder();
    if (m_model.PulseEdgeList.isEmpty() || boolLoadingPulseEdgeList || folder.isEmpty()) return;
    QString text;
    // One line per series in series order. The line's position is the series number, which is how
    // LoadPulseEdgePlotList reads it back.
    for (int s = 0; s < F::Series; ++s)
      text += F::WritePulseEdgeLine({m_site.PulseEdgeSeriesItem(s), m_site.PulseEdgeSeriesActive(s)}) + F::CrLf;
    WriteListFile(folder + F::PulseEdgeListFileName, text, QStringLiteral("SavePulseEdgePlotList"));
  } catch (const std::exception& e) {
    Log(QStringLiteral("SavePulseEdgePlotList - ") + QString::fromUtf8(e.what()));
  }
}

void clsVexaReadBackLoop::LoadPulseEdgePlotList() {
  const QString folder = DataFolder();
  if (folder.isEmpty()) return;
  QString text, error;
  if (!modMain::ReadWholeFile(folder + F::PulseEdgeListFileName, text, &error, F::MaxPulseEdgeListBytes)) {
    Log(QStringLiteral("LoadPulseEdgePlotList - ") + error +
        modMain::SetAsideOversizedFile(folder + F::PulseEdgeListFileName, F::MaxPulseEdgeListBytes));
    return;
  }
  const QList<QStringList> records = F::SplitRecords(text);
  for (int s = 0; s < records.size(); ++s) {
    const QStringList& f = records.at(s);
    if (f.size() < 2) continue;
    if (m_model.FindPulseEdgeListIndexFromDescription(f.at(0)) < 0) {
      Log(QStringLiteral("LoadPulseEdgePlotList - Item Not Found, Command: ") + f.at(0));
      // A skipped record still uses up its number: if record 0 is unknown, record 1 still goes to
      // series 1.
      continue;
    }
    F::PulseEdgeLine l;
    if (s >= F::Series) {
      Log(QStringLiteral("LoadPulseEdgePlotList - Series Out Of Range: ") + QString::number(s));
      return;
    }
    if (!F::ReadPulseEdgeLine(f, l, error) || !m_site.SetPulseEdgeSeries(s, l.Item, l.Active)) {
      // error is filled when the line could not be read; when it is empty, the site refused the
      // series.
      Log(QStringLiteral("LoadPulseEdgePlotList - ") + (error.isEmpty() ? QStringLiteral("Series Refused") : error));
      return;
    }
  }
}
