#pragma once
// A loaded options model with its owner stub, a scripted dialog service
// and a record of every key an apply saves, in order.
#include "common/clsErrorLog.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "datalog/frmDataLoggingOptions.h"
#include "tests/datalog/DataLogOwnerStub.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStringList>
#include <memory>

class RecordingOptions : public frmDataLoggingOptions {
 public:
  QStringList SavedKeys;

 protected:
  void SaveKey(const QString& key, const QString& value) override {
    SavedKeys << key;
    frmDataLoggingOptions::SaveKey(key, value);
  }
};

inline const QString TestSection = QStringLiteral("VexaDataLogging");

// The items: a number that can trigger, a Boolean that can trigger, a
// number that cannot.
inline QStringList TestDescriptions() {
  return {QStringLiteral("Forward Power"), QStringLiteral("RF On"), QStringLiteral("Volts")};
}

struct OptionsFixture {
  ErrorLogPtr log = std::make_shared<clsErrorLog>();
  RecordingOptions options;
  DataLogOwnerStub owner{&options, TestSection, log};
  std::unique_ptr<QSignalSpy> applies;
  std::unique_ptr<QSignalSpy> focus;

  explicit OptionsFixture(bool load = true, bool list = true) {
    if (load) options.Load();
    if (list) LoadTestList();
    applies = std::make_unique<QSignalSpy>(&options, &frmDataLoggingOptions::Apply);
    focus = std::make_unique<QSignalSpy>(&options, &frmDataLoggingOptions::FocusControl);
  }
  void LoadTestList(QVector<bool> checked = {true, true, true}) {
    options.LoadList(TestDescriptions(), {false, true, false}, {true, true, false}, checked);
  }
  // The threshold trigger on "Forward Power" at or above a high of 10,
  // valid but not yet applied.
  void ThresholdReady() {
    options.SelectTriggerType(1);
    options.SelectTriggerDescription(0);
    options.TriggerEdgesBand(frmDataLoggingOptions::Band::Above);
    options.setText(frmDataLoggingOptions::Text::HighThreshold, QStringLiteral("10"));
  }
  QString LastFocus() const { return focus->isEmpty() ? QString() : focus->last().at(0).toString(); }
  // What the settings file holds in the section.
  static QMap<QString, QString> Stored() {
    modSettings::Sync();
    QSettings file(modSettings::FilePath(), QSettings::IniFormat);
    file.beginGroup(TestSection);
    QMap<QString, QString> m;
    for (const QString& k : file.childKeys()) m[k] = file.value(k).toString();
    return m;
  }
};
