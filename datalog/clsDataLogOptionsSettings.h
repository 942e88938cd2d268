/*
 * Lets code that knows only IDataLogSettings read its settings from a frmDataLoggingOptions
 * object. Every call is passed straight on and nothing is kept here, so two reads can differ when
 * options are applied in between. One call goes the other way and changes the model:
 * SetTriggerTypeToManual.
 */
#pragma once
// The options model seen through IDataLogSettings: each getter reads the
// model's applied value at the moment of the call.
#include "datalog/IDataLogSettings.h"
#include "datalog/frmDataLoggingOptions.h"

// Holds a reference and does not own the model, so the options object must outlive this one.
class clsDataLogOptionsSettings final : public IDataLogSettings {
 public:
  explicit clsDataLogOptionsSettings(frmDataLoggingOptions& options) : m_o(options) {}

  int ListCount() const override { return m_o.ListCount(); }
  QString ItemDescription(int i) const override { return m_o.ItemDescription(i); }
  int ListCheckedCount() const override { return m_o.ListCheckedCount(); }
  bool ItemChecked(int i) const override { return m_o.ItemChecked(i); }
  bool LogDate() const override { return m_o.LogDate(); }
  bool LogTime() const override { return m_o.LogTime(); }
  bool LogRelativeTime() const override { return m_o.LogRelativeTime(); }
  int TriggerType() const override { return m_o.TriggerType(); }
  // An index into the logging list, not a position in the trigger box; -1 when no trigger is
  // chosen.
  int TriggerDescriptionIndex() const override { return m_o.TriggerDescriptionIndex(); }
  bool TriggerBooleanThreshold() const override { return m_o.TriggerBooleanThreshold(); }
  int TriggerEdge() const override { return m_o.TriggerEdge(); }
  float HighThreshold() const override { return m_o.HighThreshold(); }
  float LowThreshold() const override { return m_o.LowThreshold(); }
  float TriggerDelay() const override { return m_o.TriggerDelay(); }
  bool PreTriggerEnabled() const override { return m_o.PreTriggerEnabled(); }
  int PreTriggerSize() const override { return m_o.PreTriggerSize(); }
  bool PostTriggerEnabled() const override { return m_o.PostTriggerEnabled(); }
  int PostTriggerSize() const override { return m_o.PostTriggerSize(); }
  int SamplingRate() const override { return m_o.SamplingRate(); }
  float SamplingPeriod() const override { return m_o.SamplingPeriod(); }
  int FileNaming() const override { return m_o.FileNaming(); }
  QString FileName() const override { return m_o.FileName(); }
  // Carries no extension: the engine adds a number or time stamp and then the extension.
  QString DirectoryAndFileName() const override { return m_o.DirectoryAndFileName(); }
  QString FileExtension() const override { return m_o.FileExtension(); }
  int FileExtensionIndex() const override { return m_o.FileExtensionIndex(); }
  int FileCreation() const override { return m_o.FileCreation(); }
  int AppendHeader() const override { return m_o.AppendHeader(); }
  // In kilobytes; the engine multiplies it by 1024.
  int MaxFileSize() const override { return m_o.MaxFileSize(); }
  int MaxFileSizeReachedAction() const override { return m_o.MaxFileSizeReachedAction(); }
  QString ColumnSeparator() const override { return m_o.ColumnSeparator(); }
  // The box's text now, not the applied one: the header takes what the
  // user typed last.
  QString HeaderComments() const override { return m_o.W().HeaderComments; }
  // The model may refuse the change or have it cancelled, and that result is not passed back. Read
  // TriggerType() afterwards to learn whether it took effect.
  void SetTriggerTypeToManual(bool boolAllowCancel) override { m_o.SetTriggerTypeToManual(boolAllowCancel); }

 private:
  frmDataLoggingOptions& m_o;
};
