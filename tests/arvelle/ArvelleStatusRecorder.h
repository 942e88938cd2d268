/*
 * Implements the poll site interface in memory: lamps, values, faults and product information keep
 * just the latest call, while items, halt changes and failures pile up in call order for a test to
 * read from the public fields.
 */
#pragma once
// A status sink that records what the decoder shows and sends: the lamps,
// values and faults box as they stand, and every item in the order sent.
#include "arvelle/IArvellePollSite.h"

#include <QMap>
#include <QStringList>

class clsArvelleStatusRecorder : public IArvellePollSite {
 public:
  using Lamp = modArvelleStatus::Lamp;
  using Value = modArvelleStatus::Value;

  void SetLamp(Lamp l, quint32 c) override { Lamps[l] = c; }
  void SetValue(Value v, const QString& t) override { Values[v] = t; }
  void SetFaults(const QString& t) override { Faults = t; }
  void AppendBooleanItem(int i, bool v) override { Items << QStringLiteral("%1=%2").arg(i).arg(v ? "True" : "False"); }
  // The float is widened and printed with six significant digits, so item 2 at 2.5 gives "2=2.5"
  // and 1234567 gives "1.23457e+06".
  void AppendSingleItem(int i, float v) override { Items << QStringLiteral("%1=%2").arg(i).arg(double(v)); }
  // The quotes keep a text "1" apart from the number 1.
  void LogStringValue(int i, const QString& v) override { Items << QStringLiteral("%1='%2'").arg(i).arg(v); }
  bool RecipeRunning() const override { return Running; }
  void setRecipeHalt(bool b) override {
    Halt = b;
    // Repeated calls with the same value each add an entry.
    Events << (b ? QStringLiteral("halt") : QStringLiteral("release"));
  }
  void SetProductInfo(const QString& s) override { ProductInfo = s; }
  void ProductInfoUnknown() override { ProductInfo = QStringLiteral("<unknown>"); }
  void ShowCommandFailure(const QString& t, const QString& x) override { Failures << t + QStringLiteral("|") + x; }

  QMap<Lamp, quint32> Lamps;
  QMap<Value, QString> Values;
  QString Faults;
  QStringList Items;
  QStringList Events;
  QStringList Failures;
  QString ProductInfo;
  // Set by the test, as the answer RecipeRunning gives.
  bool Running = false;
  bool Halt = true;
};
