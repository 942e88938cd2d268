#pragma once
// The strip chart, scatter plot, pulse-edge plot and Smith chart as the
// VEXA work station feeds them: besides what every child offers, the item
// lists it loads and the values its read-back dispatch appends. Each
// member has a default body, so a test double need only override what it
// watches: a load, a choice set or a Smith pair appended reports success,
// a query reports false or empty, and an appended point is dropped.
//
// Values come from the unit: a view takes or drops each through its own
// checks (not a number, infinite, out of range) and reports a refusal
// through its result, never by failing the caller's loop.
#include "vexachildren/IVexaChildWindow.h"

#include <QList>
#include <QString>
#include <QStringList>

class IVexaStripChartWindow : public IVexaChildWindow {
 public:
  // The station's items for the five Y choosers (one entry per item).
  virtual bool LoadList(const QStringList& /*strList*/, const QList<bool>& /*boolBooleanDataType*/,
                        const QList<bool>& /*boolCanNotBeGraphed*/) {
    return true;
  }
  virtual void AppendSinglePoint(int /*intYAxisIndex*/, float /*sngValue*/) {}
  virtual void AppendBooleanPoint(int /*intYAxisIndex*/, bool /*boolValue*/) {}
  // Chooses the item of that caption on Y axis intAxis, then ticks or
  // unticks the axis, as the user would; false when the axis or the
  // caption is not one the chart offers.
  virtual bool SetYAxis(int /*intAxis*/, const QString& /*strCaption*/, bool /*boolActive*/) { return true; }
};

class IVexaScatterPlotWindow : public IVexaChildWindow {
 public:
  virtual bool LoadList(const QStringList& /*strList*/, const QList<bool>& /*boolBooleanDataType*/,
                        const QList<bool>& /*boolCanNotBeGraphed*/) {
    return true;
  }
  // Series 0 to 4: the (X, Y) pair with the current time.
  virtual void AppendPoint(int /*intAxis*/, float /*sngXValue*/, float /*sngYValue*/) {}
  // Whether series intAxis has list item intListIndex on its X (Y) axis.
  virtual bool XListIndex(int /*intAxis*/, int /*intXListIndex*/) const { return false; }
  virtual bool YListIndex(int /*intAxis*/, int /*intYListIndex*/) const { return false; }
  // The series' tick box, read and set as the user's tick.
  virtual bool SeriesActive(int /*intAxis*/) const { return false; }
  virtual bool SetSeriesActive(int /*intAxis*/, bool /*boolActive*/) { return true; }
  // Sets the series' X (Y) chooser to the item of that caption; false when
  // the chooser has no such item.
  virtual bool SetXItem(int /*intAxis*/, const QString& /*strCaption*/) { return true; }
  virtual bool SetYItem(int /*intAxis*/, const QString& /*strCaption*/) { return true; }
};

class IVexaPulseEdgePlotWindow : public IVexaChildWindow {
 public:
  // The pulse-edge list (one entry per scatter item) for the five choosers.
  virtual bool LoadList(const QStringList& /*strList*/, const QList<bool>& /*boolBooleanDataType*/) { return true; }
  // Series 0 to 4: one (scatter time, value) point.
  virtual void AppendPoint(int /*intAxis*/, float /*sngXValue*/, float /*sngYValue*/) {}
  // Whether series intAxis shows pulse-edge list item intYListIndex.
  virtual bool YListIndex(int /*intAxis*/, int /*intYListIndex*/) const { return false; }
  // The series' chooser text (empty when it shows nothing) and its tick.
  virtual QString SeriesItem(int /*intAxis*/) const { return {}; }
  virtual bool SeriesActive(int /*intAxis*/) const { return false; }
  // Chooses the item of that description and ticks or unticks the series;
  // false when the series or the description is not one the plot offers.
  virtual bool SetSeries(int /*intAxis*/, const QString& /*strItem*/, bool /*boolActive*/) { return true; }
};

class IVexaSmithChartWindow : public IVexaChildWindow {
 public:
  // Appends a reflection coefficient (magnitude, angle in degrees) to
  // channel 0 to 3; false when the chart dropped it.
  virtual bool AppendGammaPointDegrees(int /*intChannel*/, double /*dblMagnitude*/, double /*dblDegrees*/) {
    return true;
  }
};
