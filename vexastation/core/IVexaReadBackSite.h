#pragma once
// What the read-back loop needs of the window it runs in and of the
// station's child windows. The station implements it over its children;
// tests implement it with a recorder. Every member has a harmless
// default, so a site overrides what it shows.
#include <QString>
#include <QVector>

#include "protocols/Variant.h"
#include "vexachildren/clsVexaListModel.h"
#include "vexastation/core/IVexaConnectionSite.h"

#include <QStringList>
#include <optional>

class clsVexaCommandTable;
class clsVexaParser;

// One read-back row, bound to the value it shows.
struct VexaReadBackRow {
  qint16 CommandIndex = -1;
  qint16 Word = 0;
  QString Caption;
};

// The windows whose visibility the program-on-visible options read.
enum class VexaReadBackWindow { PyranceWorkStation, PulseEdgePlot, SmithChart };

class IVexaReadBackSite {
 public:
  virtual ~IVexaReadBackSite() = default;

  // The read-back rows, made whole: row r's label at 150 + 420 r twips,
  // its box at 120 + 420 r, each shown with an empty text; no rows hides
  // row 0. Then the scroll bar's range follows.
  virtual void SetReadBackRows(const QVector<VexaReadBackRow>& /*rows*/) {}
  // vsbScrollReadBacks, vsbScrollFaults and vsbScrollWarnings back to 0.
  virtual void ResetRowScrollBars() {}
  // Enables a lamp's label ("Gen On|Off" and the three flags).
  virtual void EnableLampLabel(const QString& /*strDescription*/) {}
  // "Show P&ulse Edge Plot", its button, the Pyrance station's setter and
  // "P&ulse Edge Plot - Clear All Axes"; the same for the Smith chart.
  virtual void SetPulseEdgePlotCommandsEnabled(bool /*boolEnabled*/) {}
  virtual void SetSmithChartCommandsEnabled(bool /*boolEnabled*/) {}
  // The "Faults" and "Warnings" tabs and the Pyrance station's
  // FaultsWarningsTabEnabled.
  virtual void SetFaultsWarningsTabsEnabled(bool /*boolFaults*/, bool /*boolWarnings*/) {}

  virtual bool WindowVisible(VexaReadBackWindow /*w*/) const { return false; }
  // The Show commands of the pulse-edge plot and the Smith chart.
  virtual void ShowPulseEdgePlot() {}
  virtual void ShowSmithChart() {}

  // The children's list loading.
  virtual void StripChartLoadList(const clsVexaListModel& /*model*/) {}
  virtual void ScatterPlotLoadList(const clsVexaListModel& /*model*/) {}
  // Exactly one element per item in each array.
  virtual void DataLoggingLoadList(const QVector<QString>& /*captions*/, const QVector<bool>& /*booleans*/,
                                   const QVector<bool>& /*triggers*/, const QVector<bool>& /*checked*/) {}
  virtual void PulseEdgePlotLoadList(const QVector<clsVexaPulseEdgeItem>& /*items*/) {}
  virtual void ScopeProgramGetList(const clsVexaCommandTable& /*table*/) {}
  // The Pyrance work station binds its controls and appends its items.
  virtual void PyranceAddItems(clsVexaParser& /*parser*/, int /*intGetListIndex*/, clsVexaListModel& /*model*/) {}
  virtual void PyranceConnect() {}
  // Each entry of the last-sent put list, in order, to the Pyrance
  // station's ControlTextDefault with the put index of its description.
  virtual void ReplayLastSentPuts(const clsVexaCommandTable& /*table*/) {}
  virtual void AutoEnableInterface() {}

  // What the graph list file mirrors.
  virtual bool DataLoggingItemChecked(int /*intListIndex*/) const { return false; }
  virtual bool SetDataLoggingItemChecked(int /*intListIndex*/, bool /*boolChecked*/) { return true; }
  virtual bool SetStripChartAxis(int /*intAxis*/, const QString& /*strCaption*/, bool /*boolActive*/) { return true; }
  virtual bool ScatterSeriesActive(int /*intSeries*/) const { return false; }
  virtual bool ScatterXListIndex(int /*intSeries*/, int /*intListIndex*/) const { return false; }
  virtual bool ScatterYListIndex(int /*intSeries*/, int /*intListIndex*/) const { return false; }
  virtual bool SetScatterSeriesActive(int /*intSeries*/, bool /*boolActive*/) { return true; }
  virtual bool SetScatterXItem(int /*intSeries*/, const QString& /*strCaption*/) { return true; }
  virtual bool SetScatterYItem(int /*intSeries*/, const QString& /*strCaption*/) { return true; }
  // What the pulse-edge list file mirrors.
  virtual QString PulseEdgeSeriesItem(int /*intSeries*/) const { return {}; }
  virtual bool PulseEdgeSeriesActive(int /*intSeries*/) const { return false; }
  virtual bool SetPulseEdgeSeries(int /*intSeries*/, const QString& /*strItem*/, bool /*boolActive*/) { return true; }

  // ---- What the read-back dispatch hands on, value by value ----
  virtual void SetReadBackRowText(int /*intRow*/, const QString& /*strText*/) {}
  // The text a row shows now; none when the site cannot tell (the rows
  // are then always handed on).
  virtual std::optional<QString> ReadBackRowText(int /*intRow*/) const { return std::nullopt; }
  virtual void SetStatusLamp(VexaLamp /*l*/, quint32 /*lngColor*/) {}
  // The fault (warning) panel with the active texts, its scroll range, and
  // the Pyrance station's fault (warning) box.
  virtual void ShowFaults(const QStringList& /*texts*/) {}
  virtual void ShowWarnings(const QStringList& /*texts*/) {}
  virtual void StripChartAppendSinglePoint(int /*intAxis*/, float /*sngValue*/) {}
  virtual void StripChartAppendBooleanPoint(int /*intAxis*/, bool /*boolValue*/) {}
  virtual void ScatterPlotAppendPoint(int /*intAxis*/, float /*sngX*/, float /*sngY*/) {}
  virtual void PulseEdgePlotAppendPoint(int /*intAxis*/, float /*sngX*/, float /*sngY*/) {}
  // Whether pulse-edge series intAxis shows pulse-edge list item intIndex.
  virtual bool PulseEdgeYListIndex(int /*intAxis*/, int /*intIndex*/) const { return false; }
  virtual void SmithChartAppendGammaPointDegrees(int /*intChannel*/, double /*dblMagnitude*/, double /*dblDegrees*/) {}
  // "Test Smith Chart Using &Random Data" carries its check mark.
  virtual bool SmithChartTestRandomData() const { return false; }
  virtual void DataLoggingLogBooleanValue(int /*lngIndex*/, bool /*boolValue*/) {}
  virtual void DataLoggingLogSingleValue(int /*lngIndex*/, float /*sngValue*/) {}
  virtual void DataLoggingLogStringValue(int /*lngIndex*/, const QString& /*strValue*/) {}
  virtual void PyranceDisplayData(qint16 /*intVexaCommandIndex*/, const Variant& /*vntData*/) {}

  // A box the loop shows from the event loop, never inside its tick.
  virtual void ShowWarningBox(const QString& /*strTitle*/, const QString& /*strText*/) {}
};
