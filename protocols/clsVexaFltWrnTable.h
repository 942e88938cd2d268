#pragma once
// A unit's key to its fault and warning vectors: for every fault and every
// warning, the status word that holds its bit, the bit's mask and the text
// to show while it is set. Positions always equal record numbers; a record
// with a blank description is kept as an empty entry.
//
// The per-entry accessors accept 0 to the table's size (the size itself
// gives an empty spare entry); any other position throws std::out_of_range
// to the caller.
#include <QByteArray>
#include <QList>
#include <QString>

#include "common/clsErrorLog.h"
#include "common/modMain.h"


class clsVexaFltWrnTable {
 public:
  struct Entry {
    qint16 Word = 0;
    quint32 BitMask = 0;
    QString Description;
  };

  static constexpr int RecordSize = 39;

  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // True when the load ran to its end; false when the image is cut short
  // or its fault count is out of range; the loaded tables then stay as
  // they were.
  bool LoadFaultWarningTables(const QByteArray& bytTableBytes);

  qint16 FaultTableSize() const { return static_cast<qint16>(m_fault.size()); }
  qint16 WarningTableSize() const { return static_cast<qint16>(m_warning.size()); }

  qint16 FaultWord(qint16 intIndex) const { return At(m_fault, intIndex).Word; }
  quint32 FaultBitMask(qint16 intIndex) const { return At(m_fault, intIndex).BitMask; }
  QString FaultDescription(qint16 intIndex) const { return At(m_fault, intIndex).Description; }
  qint16 WarningWord(qint16 intIndex) const { return At(m_warning, intIndex).Word; }
  quint32 WarningBitMask(qint16 intIndex) const { return At(m_warning, intIndex).BitMask; }
  QString WarningDescription(qint16 intIndex) const { return At(m_warning, intIndex).Description; }

  // The position a bit has when every status word holds 32 entries in bit
  // order: intWord * 32 plus the mask's bit number (its base-2 logarithm
  // rounded halves to even). Throws std::out_of_range for a result beyond
  // 32767.
  static qint16 FindTableIndex(quint32 lngBitMask, qint16 intWord);

  // Asks for a file name with the save dialog and writes the export: CSV
  // unless the name ends in ".txt". Silent on every failure.
  // owner: the object cdlFiles belongs to (see modMain::ShowSaveDialog).
  void SaveVEXAFaultWarningTableAs(modMain::DialogState& cdlFiles, const QObject* owner = nullptr);
  bool WriteVEXAFaultWarningTableToCSV(const QString& strFileName);
  bool WriteVEXAFaultWarningTableToTXT(const QString& strFileName);

 private:
  static const Entry& At(const QList<Entry>& table, qint16 pos);
  QString ExportText(bool boolCsv) const;

  QList<Entry> m_fault;
  QList<Entry> m_warning;
  clsErrorLogRef m_log;
};
