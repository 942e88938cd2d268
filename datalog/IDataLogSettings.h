#pragma once
// What the logging engine reads of its options. The engine asks afresh at
// every use, so a change applied while logging takes effect at once. The
// options model implements it through clsDataLogOptionsSettings; tests give
// a plain fake.
#include <QString>

class IDataLogSettings {
 public:
  virtual ~IDataLogSettings() = default;

  // The logging list.
  virtual int ListCount() const = 0;
  virtual QString ItemDescription(int lngIndex) const = 0;
  virtual int ListCheckedCount() const = 0;
  virtual bool ItemChecked(int lngIndex) const = 0;
  virtual bool LogDate() const = 0;
  virtual bool LogTime() const = 0;
  virtual bool LogRelativeTime() const = 0;

  // Triggers.
  virtual int TriggerType() const = 0;  // 0 manual, 1 threshold
  virtual int TriggerDescriptionIndex() const = 0;
  virtual bool TriggerBooleanThreshold() const = 0;
  virtual int TriggerEdge() const = 0;
  virtual float HighThreshold() const = 0;
  virtual float LowThreshold() const = 0;
  virtual float TriggerDelay() const = 0;
  virtual bool PreTriggerEnabled() const = 0;
  virtual int PreTriggerSize() const = 0;
  virtual bool PostTriggerEnabled() const = 0;
  virtual int PostTriggerSize() const = 0;

  // Sampling.
  virtual int SamplingRate() const = 0;  // 0 as fast as possible, 1 periodic
  virtual float SamplingPeriod() const = 0;

  // Files.
  virtual int FileNaming() const = 0;  // 0 numbered, 1 date-time stamp
  virtual QString FileName() const = 0;
  virtual QString DirectoryAndFileName() const = 0;
  virtual QString FileExtension() const = 0;
  virtual int FileExtensionIndex() const = 0;  // 0 csv, 1 txt
  virtual int FileCreation() const = 0;        // 1 new file at every start, 0 append
  virtual int AppendHeader() const = 0;        // 1 header on every start
  virtual int MaxFileSize() const = 0;         // kilobytes of 1024 bytes
  virtual int MaxFileSizeReachedAction() const = 0;  // 1 new file, 0 stop
  virtual QString ColumnSeparator() const = 0;
  // The header-comments box as it stands now.
  virtual QString HeaderComments() const = 0;

  // Selects the manual trigger and applies when anything changed; an apply
  // reaches the engine through the owner's Apply handler.
  virtual void SetTriggerTypeToManual(bool boolAllowCancel) = 0;
};
