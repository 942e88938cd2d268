#pragma once
// A small stand-in for the logging window that owns the options: it hands
// over its section and debug log, loads the options, asks before an apply
// while it logs (states 1 and 3) and reads the properties on each Apply.
#include "common/modDialogs.h"
#include "common/modProgram.h"
#include "datalog/frmDataLoggingOptions.h"

#include <QObject>

class DataLogOwnerStub : public QObject {
 public:
  // What the Apply handler read.
  struct Reading {
    int TriggerType = -1;
    int CheckedCount = -1;
    int TriggerDescriptionIndex = -2;
    bool ThresholdValid = false;
    float SamplingPeriod = -1;
    QString DirectoryAndFileName;
  };

  explicit DataLogOwnerStub(frmDataLoggingOptions* options, const QString& section, ErrorLogPtr log)
      : m_options(options) {
    options->setErrorLogObj(std::move(log));
    options->setWinRegistrySection(section);
    connect(options, &frmDataLoggingOptions::ApplyCancel, this, &DataLogOwnerStub::frmOptions_ApplyCancel);
    connect(options, &frmDataLoggingOptions::Apply, this, &DataLogOwnerStub::frmOptions_Apply);
  }

  void frmOptions_ApplyCancel(bool& boolCancel) {
    if (State != 1 && State != 3) return;
    ++Questions;
    const auto answer = modDialogs::Service().MessageBox(
        nullptr, IDialogService::Icon::Question,
        modProgram::BoxTitle(QStringLiteral("Options Changed - Turn Off Data Logging?")),
        QStringLiteral("The data logging options have changed, but data logging is currently on.") +
            QStringLiteral("  The data logging must be turned off to apply the new options.  ") +
            QStringLiteral("Do you wish to turn off data logging and apply the changes?"),
        IDialogService::Buttons::OkCancel);
    if (answer == IDialogService::Result::Cancel) boolCancel = true;
  }

  void frmOptions_Apply() {
    ++Applies;
    Last.TriggerType = m_options->TriggerType();
    Last.CheckedCount = m_options->ListCheckedCount();
    Last.TriggerDescriptionIndex = m_options->TriggerDescriptionIndex();
    Last.ThresholdValid = m_options->IsThresholdTriggerValid(true);
    Last.SamplingPeriod = m_options->SamplingPeriod();
    Last.DirectoryAndFileName = m_options->DirectoryAndFileName();
    State = 0;
  }

  int State = 0;  // 0 stopped, 1 logging, 2 armed, 3 post-trigger
  int Questions = 0;
  int Applies = 0;
  Reading Last;

 private:
  frmDataLoggingOptions* m_options;
};
