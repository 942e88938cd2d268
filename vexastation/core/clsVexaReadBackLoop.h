#pragma once
// The VEXA work station's read-back loop without windows: the programming
// pass that builds the list model and get list 0 and programs it into the
// unit, the read-back states behind tmrReadBacks (0 program, 1 hand the
// lists to the windows once the "Setup Get List" puts have drained, 2 ask
// for get list 0), the rows of the status tab and the three list files.
//
// It runs on the connection engine's host, parser, tables and timers and
// shows everything through IVexaReadBackSite.
//
// Rows and items exist only for what get list 0 holds: an entry whose add
// failed (a full list) gets neither, and each row is bound to the command
// index and word whose value it shows. A unit decides how many words an
// entry has; at most MaxRowsPerEntry of them become rows and items.
//
// A failure in a tick never disconnects inside the tick: the disconnect
// (which waits modally on the same host) runs once from the event loop.
// A list file that cannot be written keeps its old content; its box is
// shown from the event loop, once until that file is written again.
#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>
#include <QString>
#include <QVector>

#include "common/clsErrorLog.h"
#include "vexachildren/clsVexaListModel.h"
#include "vexastation/core/IVexaReadBackSite.h"

class clsVexaConnection;
class clsVexaReadBackDispatch;

class clsVexaReadBackLoop : public QObject {
  Q_OBJECT
 public:
  static constexpr int MaxRowsPerEntry = 64;
  static constexpr int PulseEdgeSeries = 5;

  clsVexaReadBackLoop(clsVexaConnection& engine, IVexaReadBackSite& site, clsVexaListModel& model,
                      QObject* parent = nullptr);
  ~clsVexaReadBackLoop() override;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog);

  clsVexaListModel& ListModel() { return m_model; }
  const QVector<VexaReadBackRow>& Rows() const { return m_rows; }
  void ClearLists();

  void tmrReadBacks_Timer();
  void ProgramGetList();
  // One member with the engine's: a new pass while connected.
  void ReprogramGetList();
  void RebuildStatusTab();

  void SaveList();
  void LoadList();
  void SavePulseEdgePlotList();
  void LoadPulseEdgePlotList();
  // Writes the ticked entries; false (after one log line, and the box from
  // the event loop) when the file could not be written. Given strFailure,
  // a failure is only handed back there: the caller reports it itself,
  // every time.
  bool SaveCollectionList(const QString& strFileName, QString* strFailure = nullptr);

  bool boolLoadingLists = false;
  bool boolLoadingPulseEdgeList = false;
  bool boolPyranceProgrammed = false;
  bool boolPulseEdgeProgrammed = false;
  bool boolSmithChartProgrammed = false;
  qint16 intListCount = 0;
  QVector<qint32> lngLastFaultVector;
  QVector<qint32> lngLastWarningVector;

  // Whether a deferred disconnect is waiting for the event loop.
  bool DisconnectPending() const { return m_disconnectPending; }
  // Runs the disconnect once from the event loop.
  void DisconnectOnError();
  void Log(const QString& strText);

  // The handler of the replies (connected to the host's GetListFinished).
  clsVexaReadBackDispatch& Dispatch() { return *m_dispatch; }
  // The row that shows (command index, word), -1 when none; the number of
  // rows of a command.
  int RowOf(qint16 intCommandIndex, int intWord) const { return m_rowOf.value(Key(intCommandIndex, intWord), -1); }
  int RowsOf(qint16 intCommandIndex) const { return m_rowsOf.value(intCommandIndex, 0); }
  // The list index of (command index, word), -1 when none.
  int ItemOf(qint16 intCommandIndex, int intWord);
  // The command's record is an entry of the collection list.
  bool InCollectionList(qint16 intCommandIndex) const { return m_inCollection.contains(intCommandIndex); }

 private:
  // The rows (and, when boolAddItems, the items) of one ticked entry that
  // get list 0 holds.
  void RowsForEntry(qint16 intCommandIndex, const QString& strDescription, bool boolAddItems);
  // Items "<prefix><n>" for each word of a command, at its first reference.
  void AddWordItems(qint16 intCommandIndex, const QString& strPrefix, bool boolBoolean);
  int WordCount(qint16 intCommandIndex, const QString& strDescription);
  void ProgramPulseEdgeItems();
  void ProgramGammaPair(int intChannel, qint16 intMagnitude, qint16 intAngle, const QString& strMagnitude,
                        const QString& strAngle, bool& boolPresent);
  void LoadTheLists();
  bool WriteListFile(const QString& strPath, const QString& strText, const QString& strProcedure,
                     QString* strFailure = nullptr);
  QString DataFolder() const;
  void PublishRows();
  static quint32 Key(qint16 c, int w) { return (quint32(quint16(c)) << 16) | quint32(quint16(w)); }

  clsVexaConnection& m_engine;
  IVexaReadBackSite& m_site;
  clsVexaListModel& m_model;
  clsErrorLogRef m_log;
  QVector<VexaReadBackRow> m_rows;
  bool m_disconnectPending = false;
  QSet<QString> m_failedWrites;
  QStringList m_ticksReopenedElsewhere;  // last logged by SaveCollectionList
  QHash<quint32, int> m_rowOf;
  QHash<qint16, int> m_rowsOf;
  QHash<quint32, int> m_itemOf;
  int m_itemOfCount = -1;
  QSet<qint16> m_inCollection;
  std::unique_ptr<clsVexaReadBackDispatch> m_dispatch;
};
