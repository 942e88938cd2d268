#pragma once
// A data logging window double for the VEXA work station's tests: it
// journals like the other fakes and keeps the logging list, the values and
// the ticks the station gives it.
#include "tests/vexastation/clsFakeVexaChild.h"
#include "vexachildren/IVexaDataLoggingWindow.h"

#include <QVariant>

class clsFakeDataLogging : public clsFakeVexaChild<IVexaDataLoggingWindow> {
 public:
  explicit clsFakeDataLogging(clsVexaChildJournal journal)
      : clsFakeVexaChild(QStringLiteral("DataLogging"), std::move(journal)) {}

  void LoadList(const QVector<QString>& d, const QVector<bool>& b, const QVector<bool>& t,
                const QVector<bool>& c) override {
    Descriptions = d;
    Booleans = b;
    Triggers = t;
    Checked = c;
    ++ListsLoaded;
  }
  void LogBooleanValue(int i, bool v) override { Values << qMakePair(i, QVariant(v)); }
  void LogSingleValue(int i, float v) override { Values << qMakePair(i, QVariant(v)); }
  void LogStringValue(int i, const QString& v) override { Values << qMakePair(i, QVariant(v)); }
  bool ItemChecked(int i) const override { return Checked.value(i); }
  bool SetItemChecked(int i, bool c) override {
    if (i < 0 || i >= Checked.size()) return false;
    Checked[i] = c;
    return true;
  }
  void RunCommand(VexaChildCommand c) override { Commands << c; }

  QVector<QString> Descriptions;
  QVector<bool> Booleans, Triggers, Checked;
  int ListsLoaded = 0;
  // (list index, value) in the order given.
  QVector<QPair<int, QVariant>> Values;
  QVector<VexaChildCommand> Commands;
};
