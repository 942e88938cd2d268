#pragma once
// A unit's get table (values the host may read) and put table (values it
// may write), decoded from the table image the unit uploads. A command's
// 0-based position in its table is its identity: the index sent on the
// wire and the index every accessor takes. The record's own Index field is
// only shown in the exports.
//
// The per-entry accessors accept 0 to the table's size (the size itself
// gives an empty spare entry); any other position throws std::out_of_range
// to the caller.
#include <QByteArray>
#include <QList>
#include <QString>

#include "common/clsErrorLog.h"
#include "common/modMain.h"

namespace modVexaTables {
class ImageReader;
}

class clsVexaCommandTable {
 public:
  struct Entry {
    qint16 Index = 0;
    qint32 DataType = 0;
    qint32 Width = 0;
    qint16 Bytes = 0;
    qint16 NumOfWords = 0;
    qint16 Priority = 0;
    bool EndUser = false;
    QString Description;
    // A width code this program does not know (a newer unit's): the entry
    // stays in its place, but is never searched, sent or parsed.
    bool Usable() const { return Width >= 0 && Width <= 5; }
  };

  static constexpr int RecordSize = 42;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // Rebuilds both tables from a table image. False when the load failed:
  // the image is cut short or oversized for its counts, or a record's index
  // is invalid. The loaded tables change only when the whole image is good;
  // a failed load leaves them as they were. Records of an unknown width
  // code are kept unusable (one log line names them all) and the rest load.
  bool LoadGetPutTables(const QByteArray& bytTableBytes);

  qint16 SearchGetTableForIndex(const QString& strCommandDescription) const;
  qint16 SearchPutTableForIndex(const QString& strCommandDescription) const;

  qint16 GetTableSize() const { return static_cast<qint16>(m_get.size()); }
  qint16 PutTableSize() const { return static_cast<qint16>(m_put.size()); }

  QString GetTableEntryDescription(qint16 intCommandIndex) const { return GetEntry(intCommandIndex).Description; }
  qint32 GetTableEntryDataType(qint16 intCommandIndex) const { return GetEntry(intCommandIndex).DataType; }
  qint32 GetTableEntryWidth(qint16 intCommandIndex) const { return GetEntry(intCommandIndex).Width; }
  qint16 GetTableEntryNumOfWords(qint16 intCommandIndex) const { return GetEntry(intCommandIndex).NumOfWords; }
  qint16 GetTableEntryBytes(qint16 intCommandIndex) const { return GetEntry(intCommandIndex).Bytes; }
  bool GetTableEntryEndUser(qint16 intCommandIndex) const { return GetEntry(intCommandIndex).EndUser; }

  QString PutTableEntryDescription(qint16 intCommandIndex) const { return PutEntry(intCommandIndex).Description; }
  qint32 PutTableEntryDataType(qint16 intCommandIndex) const { return PutEntry(intCommandIndex).DataType; }
  qint32 PutTableEntryWidth(qint16 intCommandIndex) const { return PutEntry(intCommandIndex).Width; }
  qint16 PutTableEntryNumOfWords(qint16 intCommandIndex) const { return PutEntry(intCommandIndex).NumOfWords; }
  qint16 PutTableEntryBytes(qint16 intCommandIndex) const { return PutEntry(intCommandIndex).Bytes; }
  bool PutTableEntryEndUser(qint16 intCommandIndex) const { return PutEntry(intCommandIndex).EndUser; }

  const Entry& GetEntry(qint16 intCommandIndex) const { return At(m_get, intCommandIndex); }
  const Entry& PutEntry(qint16 intCommandIndex) const { return At(m_put, intCommandIndex); }

  // Asks for a file name with the save dialog and writes the export: CSV
  // unless the name ends in ".txt". Cancelling does nothing.
  // owner: the object cdlFiles belongs to (see modMain::ShowSaveDialog).
  void SaveVexaTableAs(modMain::DialogState& cdlFiles, bool boolPrintEndUserTable, const QObject* owner = nullptr);
  bool WriteVexaTableToCsv(const QString& strFileName, bool boolPrintEndUserTable);
  bool WriteVexaTableToTxt(const QString& strFileName, bool boolPrintEndUserTable);

  // "Reserved" ... "String", "Error" for other codes; "0" ... "32", "Multi",
  // "Error": the names the exports write.
  static QString TypeName(qint32 lngDataType);
  static QString WidthName(qint32 lngWidth);

 private:
  static const Entry& At(const QList<Entry>& table, qint16 pos);
  // Fills table from the reader's position; entries of an unknown width
  // code are added to unknown as "<code> (<tableName> <position>: <text>)".
  void LoadTable(QList<Entry>& table, modVexaTables::ImageReader& reader, const QString& tableName,
                 QStringList& unknown);
  QString WriteCsvSection(const QList<Entry>& table, bool boolPrintEndUserTable) const;
  QString WriteTxtSection(const QList<Entry>& table, bool boolPrintEndUserTable) const;
  QString ExportText(bool boolCsv, bool boolPrintEndUserTable) const;

  QList<Entry> m_get;
  QList<Entry> m_put;
  clsErrorLogRef m_log;
};
