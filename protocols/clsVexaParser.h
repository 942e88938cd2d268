#pragma once
// The value layer between the VEXA command host and the windows that show
// and set a unit's values. On top of the unit's command table and
// fault/warning table it
// - converts get reply bytes into typed values and put values into bytes,
//   by the entry's type and width code;
// - queues single gets and puts on a host, by description or position;
// - keeps three get lists (0, 1, 2) of get-table positions, sorted, each
//   item reference-counted so several windows can share a read-back value;
// - programs a list into the unit ("Setup Get List") and splits the unit's
//   list reply into one value per item;
// - names the active faults and warnings from the unit's vector words.
//
// The list accessors take the list number unchecked (callers pass 0 to 2):
// another number throws std::out_of_range, as do table positions outside
// the command table where a member has no failure result of its own.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "common/clsErrorLog.h"
#include "protocols/Variant.h"

class clsVexaCommandTable;
class clsVexaFltWrnTable;
class clsVexaHost;

// One item of a split get-list reply.
struct VexaListValue {
  qint16 CommandIndex = 0;
  Variant Value;
};

class clsVexaParser {
 public:
  static constexpr int GetListCount = 3;
  // The list count and positions travel as single bytes when a list is
  // programmed, and a list reply's width is a 16-bit number.
  static constexpr qint32 MaxListItems = 255;
  static constexpr qint32 MaxListWidth = 32767;

  clsVexaParser();
  ~clsVexaParser();

  // Created empty on first use when none was handed over.
  std::shared_ptr<clsVexaCommandTable> CommandTableObj();
  void setCommandTableObj(std::shared_ptr<clsVexaCommandTable> objNewCommandTable);
  std::shared_ptr<clsVexaFltWrnTable> FaultWarningTableObj();
  void setFaultWarningTableObj(std::shared_ptr<clsVexaFltWrnTable> objNewFaultWarningTable);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // Active entries in word order, then table order within a word.
  QStringList ActiveFaults(const QList<qint32>& lngFaultVectorWords);
  QList<qint16> ActiveFaultIndexes(const QList<qint32>& lngFaultVectorWords);
  bool FaultStatus(qint16 intIndex, qint32 lngFaultVectorWordValue);
  QStringList ActiveWarnings(const QList<qint32>& lngWarningVectorWords);
  QList<qint16> ActiveWarningIndexes(const QList<qint32>& lngWarningVectorWords);
  bool WarningStatus(qint16 intIndex, qint32 lngWarningVectorWordValue);

  // Host results: 2 queued, 1 port not open, 0 queue full; -1 when no get
  // entry carries the description.
  qint16 GetSingle(clsVexaHost& objVexaHost, const QString& strCommandDescription);
  qint16 GetSingleByIndex(clsVexaHost& objVexaHost, qint16 intCommandIndex);
  // The value of get entry intCommandIndex from its reply bytes: Empty for a
  // reserved entry, Null (after one log line) when it does not convert or
  // the reply is too short for the entry.
  Variant GetSingleBytesToData(qint16 intCommandIndex, const QByteArray& bytRxData);

  // Host results, or -1 no put entry has the description, -2 the value did
  // not convert.
  qint16 PutSingle(clsVexaHost& objVexaHost, const QString& strCommandDescription, const Variant& vntTxData);
  // Host results, or -1 the value did not convert.
  qint16 PutSingleByIndex(clsVexaHost& objVexaHost, qint16 intCommandIndex, const Variant& vntTxData);
  // The data bytes of put entry intCommandIndex for the value; false (after
  // one log line) when it does not convert or does not fit the entry.
  bool PutSingleDataToBytes(qint16 intCommandIndex, const Variant& vntTxData, QByteArray& bytTxData);

  qint32 MaxGetListSize() const { return m_maxGetListSize; }
  // Clamped to 1 .. MaxListItems.
  void setMaxGetListSize(qint32 lngMaxGetListItems);

  qint16 GetListSize(int intListIndex) const { return qint16(List(intListIndex).Items.size()); }
  // Data bytes of the list's reply: the sum of its items' byte counts.
  qint16 GetListWidth(int intListIndex) const { return qint16(List(intListIndex).Width); }
  qint16 GetListItemReferences(int intListIndex, const QString& strCommandDescription) const;
  qint16 GetListItemReferencesByIndex(int intListIndex, qint16 intCommandIndex) const;
  QStringList GetListItems(int intListIndex) const;
  QList<qint16> GetListItemIndexes(int intListIndex) const;
  void EmptyGetList(int intListIndex);
  void EmptyAllGetLists();

  // True when the item was added or gained a reference. A new item starts
  // with one reference; a full list, a list whose reply would grow beyond
  // MaxListWidth bytes or an item at the most references is refused.
  bool AddItemToGetList(int intListIndex, const QString& strCommandDescription);
  bool AddItemToGetListByIndex(int intListIndex, qint16 intCommandIndex);
  // Takes intReferencesToRemove references (all of them when 0 or less);
  // the item leaves the list at none. An item not in the list: true.
  bool RemoveItemFromGetList(int intListIndex, const QString& strCommandDescription, qint16 intReferencesToRemove);
  bool RemoveItemFromGetListByIndex(int intListIndex, qint16 intCommandIndex, qint16 intReferencesToRemove);

  // Queues the "Setup Get List" puts that program the list into the unit:
  // one per item (index low, index high, position, list) and a closing one
  // (0, 0, count, list). False when the command is missing or the host
  // refused a put; puts queued before a refusal stay queued. The parser
  // shows nothing: a caller with a window shows the wait around the call
  // (clsWaitScope).
  bool ProgramGetList(clsVexaHost& objVexaHost, int intListIndex);

  // Splits a list reply into one record per item, in list order. False when
  // the list number is bad or the reply is shorter than the list's items
  // need (the records converted until then stay); bytes beyond are ignored.
  bool GetListBytesToData(int intListIndex, const QByteArray& bytRxData, QList<VexaListValue>& records);

 private:
  struct VexaGetListItem {
    qint16 CommandIndex = 0;
    qint16 References = 0;
  };
  struct VexaGetList {
    QList<VexaGetListItem> Items;
    qint32 Width = 0;
  };

  const VexaGetList& List(int intListIndex) const;
  VexaGetList& List(int intListIndex);
  qsizetype FindGetListItem(const VexaGetList& list, qint16 intCommandIndex) const;
  qint32 WidthOf(const QList<VexaGetListItem>& items) const;
  Variant ParseBytesToLong(qint16 intCommandIndex, const QByteArray& bytes, bool boolSigned);
  // Positions of the active entries of the fault (or warning) table.
  QList<qint16> ActiveEntryIndexes(bool boolFaults, const QList<qint32>& words);
  QStringList ActiveEntryDescriptions(bool boolFaults, const QList<qint32>& words, const QString& member);
  void Log(const QString& text) { m_log.LogError(QStringLiteral("clsVexaParser: ") + text); }

  std::shared_ptr<clsVexaCommandTable> m_commandTable;
  std::shared_ptr<clsVexaFltWrnTable> m_faultTable;
  clsErrorLogRef m_log;
  qint32 m_maxGetListSize = 120;
  std::array<VexaGetList, GetListCount> m_lists;
};
