/*
 * Stands in for the Pyrance window by storing what the station tells it, without acting on it.
 * Some members keep only the latest value, others a list or count that also shows order and
 * repeats. The overrides here write nothing to the journal, which gets only the calls the base
 * fake notes.
 */
#pragma once
// A Pyrance work station double for the VEXA work station's tests: it
// keeps the connection status, its two unit panels, and counts the
// station's Disconnect, put feedback and AddItems calls.
#include "vexachildren/IVexaPyranceWindow.h"
#include "tests/vexastation/clsFakeVexaChild.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

class clsFakePyrance : public clsFakeVexaChild<IVexaPyranceWindow> {
 public:
  explicit clsFakePyrance(clsVexaChildJournal journal)
      : clsFakeVexaChild(QStringLiteral("Pyrance"), std::move(journal)) {}

  void SetConnectionStatus(const QString& s) override {
    ConnectionStatus = s;
    ConnectionStatusHistory.append(s);
  }
  void setUnitStatusPanel(int panel, const QString& s) override {
    // Panel numbers other than 1 and 2 are ignored.
    if (panel == 1) UnitPanel1 = s;
    if (panel == 2) UnitPanel2 = s;
  }
  void Disconnect() override { ++Disconnects; }
  // The success flag is not kept; an index of -1 means no put has been reported yet.
  void PutSingleFinished(bool, qint16 index) override { LastPutIndex = index; }
  void AddItems(clsVexaParser*, int, clsVexaListModel&, bool, bool, bool, int) override { ++AddItemsCalls; }

  void ControlTextDefault(int index, const Variant& v) override { ControlTexts.append({index, v}); }
  void setAutoInterfaceEnable(bool b) override { AutoInterfaceEnable = b; }
  void setStatusText(int index, const QString& s) override {
    // Texts "A" then "B" for index 3 leave "B" here and both pairs, in order, in the history.
    StatusTexts[index] = s;
    StatusTextHistory.append({index, s});
  }
  // Only counts: ConnectionStatus stays as SetConnectionStatus last left it.
  void Connect() override { ++Connects; }
  void DisplayData(qint16 index, const Variant& v) override { Displayed.append({index, v}); }
  void FaultsWarningsTabEnabled(bool faults, bool warnings) override { FaultsWarningsTabs.append({faults, warnings}); }
  // An empty list means never called, which a plain bool could not tell from false.
  void setPulseEdgePlotEnabled(bool b) override { PulseEdgePlotEnabled.append(b); }
  void setSmithChartEnabled(bool b) override { SmithChartEnabled.append(b); }
  void RunSystemControllerDownload() override { ++SystemControllerDownloads; }
  int Connects = 0;
  QList<QPair<qint16, Variant>> Displayed;
  QList<QPair<bool, bool>> FaultsWarningsTabs;
  QList<bool> PulseEdgePlotEnabled;
  QList<bool> SmithChartEnabled;
  int SystemControllerDownloads = 0;

  QMap<int, QString> StatusTexts;
  QList<QPair<int, QString>> StatusTextHistory;
  QList<QPair<int, Variant>> ControlTexts;
  bool AutoInterfaceEnable = false;

  QString ConnectionStatus;
  QStringList ConnectionStatusHistory;
  QString UnitPanel1, UnitPanel2;
  int Disconnects = 0;
  int AddItemsCalls = 0;
  qint16 LastPutIndex = -1;
};
