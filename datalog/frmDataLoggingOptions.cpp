/*
 * Keeps the data logging options twice: m_w is what the controls show, m_a what was last applied.
 * Setters change m_w, refresh the enable flags in m_e where needed and mark the options changed.
 * ApplyOptions validates m_w, stores it, copies it to m_a through CommitOptions and emits Apply;
 * RestoreApplied copies the other way. Load fills the controls from the stored settings and must
 * come before Showing, which does nothing until then. Message boxes run an event loop in which
 * this object may be destroyed, so code after them checks that it still exists.
 */
#include "datalog/frmDataLoggingOptions.h"

#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "common/modProgram.h"
#include "common/modSettings.h"
#include "datalog/clsVolumes.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
const QString kListFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
const QString kCrLf = QStringLiteral("\r\n");

// Numbers are shown without group separators, so 10240 appears as "10240", a form the ungrouped
// readers below take back.
QLocale NumberLocale() {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  return c;
}

// The process's current directory, or the home folder when that has been
// deleted meanwhile (the open and save boxes move the current directory).
QString CurrentDirectory() {
  const QString cwd = QDir::currentPath();
  return QFileInfo(cwd).isDir() ? cwd : QDir::homePath();
}

// Both ends are allowed and a missing value fails, so text that does not read as a number is out
// of range as well.
bool InRange(const std::optional<float>& v, float lo, float hi) { return v && *v >= lo && *v <= hi; }
bool InRange(const std::optional<int32_t>& v, int32_t lo, int32_t hi) { return v && *v >= lo && *v <= hi; }

// What the validation accepts.
bool ValidDelay(const QString& t) { return InRange(frmDataLoggingOptions::ToFloat(t), 0.0f, 3600.0f); }
bool ValidCacheSize(const QString& t) { return InRange(frmDataLoggingOptions::ToInt32(t), 1, 10000); }
bool ValidMaxFileSize(const QString& t) {
  return InRange(frmDataLoggingOptions::ToInt32(t), 1, std::numeric_limits<int32_t>::max());
}
}  // namespace

// The order is part of the setting: position 0 is "True", and TriggerBooleanThreshold compares the
// entry's text.
const QStringList& frmDataLoggingOptions::BooleanThresholdEntries() {
  static const QStringList l{QStringLiteral("True"), QStringLiteral("False")};
  return l;
}

// The position is what gets stored and what the engine receives as its extension index: 0 for CSV,
// 1 for text. Changing the order would change the meaning of stored settings.
const QStringList& frmDataLoggingOptions::FileExtensionEntries() {
  static const QStringList l{QStringLiteral("csv"), QStringLiteral("txt")};
  return l;
}

// Each position must match the separators table in ColumnSeparator(); a new entry needs its
// character there too.
const QStringList& frmDataLoggingOptions::ColumnSeparatorEntries() {
  static const QStringList l{QStringLiteral("Comma ( , )"),    QStringLiteral("Semicolon ( ; )"),
                             QStringLiteral("Colon ( : )"),    QStringLiteral("Pound ( # )"),
                             QStringLiteral("Asterisk ( * )"), QStringLiteral("Ampersand ( & )"),
                             QStringLiteral("Exclamation Point ( ! )")};
  return l;
}

// Only asks whether the text is a number, of any size. The validation calls it before the range
// test so that each fault gets its own message.
std::optional<double> frmDataLoggingOptions::ToNumber(const QString& text) {
  const auto r = modNumericText::ReadNumber(text, modNumericText::NumberForm::CUngrouped);
  if (!r) return std::nullopt;
  return r.value;
}

std::optional<float> frmDataLoggingOptions::ToFloat(const QString& text) {
  return modNumericText::ReadSingle(text, modNumericText::NumberForm::CUngrouped);
}

// Gives nothing for a number outside the 32-bit range, which the callers then treat as out of
// bounds.
std::optional<int32_t> frmDataLoggingOptions::ToInt32(const QString& text) {
  const auto r = modNumericText::ReadWhole(text, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max(), modNumericText::NumberForm::CUngrouped);
  if (!r) return std::nullopt;
  return int32_t(*r);
}

// Rounds before printing, so halves go away from zero: 0.125 with two decimals gives "0.13" and
// -0.125 gives "-0.13".
QString frmDataLoggingOptions::FormatFixed(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double r = std::round(value * scale) / scale;  // halves away from zero
  // A result of minus zero is replaced by plain zero: -0.001 with two decimals shows "0.00", not
  // "-0.00".
  QString s = NumberLocale().toString(r == 0 ? 0.0 : r, 'f', decimals);
  return s;
}

frmDataLoggingOptions::frmDataLoggingOptions(QObject* parent) : QObject(parent) {}

// ---- Load, show, commit ----

clsSettingsTable frmDataLoggingOptions::Settings(const QString& section) {
  using R = SettingsRow;
  const auto key = [](const char* k) { return QString::fromLatin1(k); };
  // A check state is 0, 1 or 2, a code or list position any whole number;
  // one that does not read keeps its control as it was.
  const auto state = [&](const char* k, int def) { return R::Whole(key(k), def, 0, 2).KeepingOnFault(); };
  // Codes are not limited here; the code that uses them deals with unknown ones. A stored sampling
  // rate of 7, for example, is read and then turned into 1 by UpdateSamplingControls.
  const auto code = [&](const char* k, int def) {
    return R::Whole(key(k), def, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
        .KeepingOnFault();
  };
  // A number the validation would refuse loads as its default.
  return clsSettingsTable(section, {
                                       state("LogDate", 0),
                                       state("LogTime", 1),
                                       state("LogRelativeTime", 1),
                                       R::Number(key("TriggerOffsetPeriod"), 0, {0, 3600}),
                                       state("CacheEnabled", 1),
                                       R::Whole(key("CacheSize"), 100, 1, 10000),
                                       state("PostTriggerEnabled", 1),
                                       R::Whole(key("PostTriggerSize"), 100, 1, 10000),
                                       code("TriggerEdge", 0),
                                       code("SamplingRateNew", 1),
                                       R::Number(key("SamplingPeriod"), 1, {0.05, 3600}),
                                       code("FileNaming", 1),
                                       R::Text(key("FileName"), QStringLiteral("LogFile_")),
                                       code("FileExtension", 0),
                                       R::Text(key("FileDirectory"), CurrentDirectory()),
                                       code("FileCreation", 0),
                                       code("AppendOption", 0),
                                       R::Whole(key("MaxFileSize"), 10240, 1, std::numeric_limits<int32_t>::max()),
                                       code("MaxFileSizeReachedAction", 1),
                                       code("ColumnSeperator", 0),
                                   });
}

// Shows the stored settings, works out the enable flags, then commits without validation and tells
// the listeners. What is not stored (trigger type, thresholds, header comments) starts from a
// fixed value.
void frmDataLoggingOptions::Load() {
  clsBatch batch(this);
  const clsSettingsTable::Values v = Settings(m_section).Read();
  // Rows that keep their control on a fault can be absent from the result, so their presence is
  // tested before use.
  const auto has = [&v](const char* k) { return v.contains(QLatin1String(k)); };
  const auto whole = [&v](const char* k) { return v.value(QLatin1String(k)).Int(); };
  // A number box shows the stored text as read, formatted.
  const auto fixed = [&v](const char* k, int decimals) {
    return FormatFixed(clsSettingsReader::ToNumber(v.value(QLatin1String(k)).text).value_or(0.0), decimals);
  };
  SelectTab(TabLoggingList);
  if (has("LogDate")) setLogDate(whole("LogDate"));
  if (has("LogTime")) setLogTime(whole("LogTime"));
  if (has("LogRelativeTime")) setLogRelativeTime(whole("LogRelativeTime"));
  // The trigger type is not among the stored settings: each load starts with a manual trigger.
  SelectTriggerType(0);
  SelectBooleanThreshold(0);
  setText(Text::TriggerDelay, fixed("TriggerOffsetPeriod", 2));
  if (has("CacheEnabled")) setPreTriggerEnabled(whole("CacheEnabled"));
  setText(Text::PreTriggerSize, fixed("CacheSize", 0));
  if (has("PostTriggerEnabled")) setPostTriggerEnabled(whole("PostTriggerEnabled"));
  setText(Text::PostTriggerSize, fixed("PostTriggerSize", 0));
  // (The band limits belong to the window's picture.)
  if (has("TriggerEdge")) m_w.TriggerEdge = whole("TriggerEdge");
  // Thresholds are not stored either. They start empty, so an analog threshold trigger is refused
  // until they are entered.
  setText(Text::HighThreshold, QString());
  setText(Text::LowThreshold, QString());
  if (has("SamplingRateNew")) SelectSamplingRate(whole("SamplingRateNew"));
  setText(Text::SamplingPeriod, v.value(QStringLiteral("SamplingPeriod")).text);
  if (has("FileNaming")) SelectFileNaming(whole("FileNaming"));
  setText(Text::FileName, v.value(QStringLiteral("FileName")).text);
  // A position outside the list leaves the selection as it was.
  if (has("FileExtension") && whole("FileExtension") >= 0 && whole("FileExtension") < FileExtensionEntries().size())
    SelectFileExtension(whole("FileExtension"));
  {
    QString folder = v.value(QStringLiteral("FileDirectory")).text;
    // Takes its argument by reference and may replace it with the current directory, hence the
    // local copy.
    SetFileDirectory(folder);
  }
  if (has("FileCreation")) SelectFileCreation(whole("FileCreation"));
  if (has("AppendOption")) SelectAppendHeader(whole("AppendOption"));
  if (has("ColumnSeperator") && whole("ColumnSeperator") >= 0 &&
      whole("ColumnSeperator") < ColumnSeparatorEntries().size())
    SelectColumnSeparator(whole("ColumnSeperator"));
  if (has("MaxFileSizeReachedAction")) SelectMaxFileSizeReached(whole("MaxFileSizeReachedAction"));
  setText(Text::MaxFileSize, fixed("MaxFileSize", 0));
  setText(Text::HeaderComments, QString());
  // Needed after the values are in: TriggerEdge was set directly, and setPreTriggerEnabled and
  // setPostTriggerEnabled switch their size boxes by the check state alone, although a manual
  // trigger disables them.
  UpdateTriggerControls();
  UpdateSamplingControls();
  UpdateFileOptionControls();
  m_loaded = true;
  // Committed before the signal, so receivers of Apply already read the new values.
  CommitOptions();
  emit Apply();
}

void frmDataLoggingOptions::Showing() {
  if (!m_loaded) return;  // nothing applied yet to fall back on
  clsBatch batch(this);
  // Committing what the controls show is only sound when they show what
  // was applied; an edit a setter could not apply is dropped first.
  if (m_changed) RestoreApplied();
  QString folder = m_a.Folder;
  // The applied folder may have gone since it was applied. SetFileDirectory then puts the current
  // directory in its place, and the commit below makes that the applied one, without an Apply
  // signal.
  SetFileDirectory(folder);
  CommitOptions();
}

// Copies the controls to the applied values without checking them; ApplyOptions has validated
// before it calls this. A number box that does not read keeps its earlier applied number: "abc" in
// a disabled post-trigger size box leaves an applied 100 at 100.
void frmDataLoggingOptions::CommitOptions() {
  Applied& a = m_a;
  a.LogDate = m_w.LogDate;
  a.LogTime = m_w.LogTime;
  a.LogRelativeTime = m_w.LogRelativeTime;
  // With an empty list the earlier ticks stay in Checked, while the count below becomes 0.
  if (!m_w.Ticks.isEmpty()) a.Checked = m_w.Ticks;
  a.CheckedCount = int(m_w.Ticks.count(true));
  a.TriggerType = m_w.TriggerType;
  a.TriggerDescriptionPos = m_w.TriggerDescriptionPos;
  a.BooleanThresholdPos = m_w.BooleanThresholdPos;
  if (auto v = ToFloat(m_w.TriggerDelay)) a.TriggerDelay = *v;
  a.PreTriggerEnabled = m_w.PreTriggerEnabled;
  if (auto v = ToInt32(m_w.PreTriggerSize)) a.PreTriggerSize = *v;
  a.PostTriggerEnabled = m_w.PostTriggerEnabled;
  if (auto v = ToInt32(m_w.PostTriggerSize)) a.PostTriggerSize = *v;
  a.TriggerEdge = m_w.TriggerEdge;
  // Thresholds are kept as text, since an empty box is allowed while the threshold is not in use.
  a.HighThreshold = m_w.HighThreshold;
  a.LowThreshold = m_w.LowThreshold;
  a.SamplingRate = m_w.SamplingRate;
  a.SamplingPeriod = m_w.SamplingPeriod;
  a.FileNaming = m_w.FileNaming;
  a.FileName = m_w.FileName;
  a.FileExtensionPos = m_w.FileExtensionPos;
  a.Drive = m_w.Drive;
  a.Folder = m_w.Folder;
  a.FileCreation = m_w.FileCreation;
  a.AppendHeader = m_w.AppendHeader;
  a.ColumnSeparatorPos = m_w.ColumnSeparatorPos;
  a.MaxFileSizeReachedAction = m_w.MaxFileSizeReachedAction;
  if (auto v = ToInt32(m_w.MaxFileSize)) a.MaxFileSize = *v;
  a.HeaderComments = m_w.HeaderComments;
  // Cleared before Changed(), so whoever reacts to it sees the options as applied.
  m_changed = false;
  Changed();
}

// ---- Apply and validation ----

void frmDataLoggingOptions::SaveKey(const QString& key, const QString& value) {
  modSettings::SaveSetting(m_section, key, value);
}

// Returns true when nothing is pending, without storing anything or emitting Apply. On a cancel or
// a refused value it returns false and leaves both the edits and the changed mark, so the user can
// correct them and apply again.
bool frmDataLoggingOptions::ApplyOptions(bool boolAllowCancel) {
  if (!m_changed) return true;
  if (boolAllowCancel) {
    bool boolCancel = false;
    // The owner's box runs its own loop, in which an exit may release the
    // window and this object with it.
    const QPointer<frmDataLoggingOptions> alive(this);
    emit ApplyCancel(boolCancel);
    // The object is tested first; the cancel flag is a local and can still be read when the object
    // is gone.
    if (!alive || boolCancel) return false;
  }
  // Threshold settings are validated only when the threshold trigger is selected, so half-filled
  // boxes do not block a manual one.
  if (m_w.TriggerType == 1 && !IsThresholdTriggerValid(false)) return false;
  // The period counts only with periodic sampling, when its box is enabled; otherwise its text is
  // neither checked nor stored.
  if (m_e.SamplingPeriod) {
    const auto v = ToFloat(m_w.SamplingPeriod);
    if (!ToNumber(m_w.SamplingPeriod))
      return Refuse(false, TabSamplingRates, QStringLiteral("Sampling Period Is Not A Number - "),
                    QStringLiteral("The sampling period is not a number.  Please enter a new sampling period."),
                    QStringLiteral("txtSamplingPeriod"));
    // A number that does not fit a float leaves v empty and is reported as out of bounds, because
    // the test above has already accepted it as a number.
    if (!InRange(v, 0.05f, 3600.0f))
      return Refuse(false, TabSamplingRates, QStringLiteral("Sampling Period Out Of Bounds - "),
                    QStringLiteral("The sampling period is out of bounds.  It must be set to a value between ") +
                        QStringLiteral("0.05") + QStringLiteral(" and ") + QStringLiteral("3600") +
                        QStringLiteral(".  Please enter a new sampling period."),
                    QStringLiteral("txtSamplingPeriod"));
  }
  if (!ToNumber(m_w.MaxFileSize))
    return Refuse(false, TabFileOptions, QStringLiteral("Maximum File Size Is Not A Number - "),
                  QStringLiteral("The maximum file size is not a number.  Please enter a new maximum file size."),
                  QStringLiteral("txtMaxFileSize"));
  // A number too large for the size's type is out of bounds too.
  if (!ValidMaxFileSize(m_w.MaxFileSize))
    return Refuse(false, TabFileOptions, QStringLiteral("Maximum File Size Out Of Bounds - "),
                  QStringLiteral("The maximum file size is out of bounds.  It must be set to a value of at least 1 "
                                 "kilobyte.  Please ") +
                      QStringLiteral("enter a new maximum file size."),
                  QStringLiteral("txtMaxFileSize"));

  const auto n = [](int v) { return QString::number(v); };
  // The keys must match the rows in Settings() letter for letter, "ColumnSeperator" included, or
  // Load would not find the values again.
  QHash<QString, QString> texts{{QStringLiteral("LogDate"), n(m_w.LogDate)},
                                {QStringLiteral("LogTime"), n(m_w.LogTime)},
                                {QStringLiteral("LogRelativeTime"), n(m_w.LogRelativeTime)},
                                {QStringLiteral("CacheEnabled"), n(m_w.PreTriggerEnabled)},
                                {QStringLiteral("PostTriggerEnabled"), n(m_w.PostTriggerEnabled)},
                                {QStringLiteral("TriggerEdge"), n(m_w.TriggerEdge)},
                                {QStringLiteral("SamplingRateNew"), n(m_w.SamplingRate)},
                                {QStringLiteral("FileNaming"), n(m_w.FileNaming)},
                                {QStringLiteral("FileName"), m_w.FileName},
                                {QStringLiteral("FileExtension"), n(m_w.FileExtensionPos)},
                                {QStringLiteral("FileDirectory"), m_w.Folder},
                                {QStringLiteral("FileCreation"), n(m_w.FileCreation)},
                                {QStringLiteral("AppendOption"), n(m_w.AppendHeader)},
                                {QStringLiteral("MaxFileSize"), m_w.MaxFileSize},
                                {QStringLiteral("MaxFileSizeReachedAction"), n(m_w.MaxFileSizeReachedAction)},
                                {QStringLiteral("ColumnSeperator"), n(m_w.ColumnSeparatorPos)}};
  // A disabled box keeps its stored value.
  if (m_e.ThresholdOptions) texts.insert(QStringLiteral("TriggerOffsetPeriod"), m_w.TriggerDelay);
  // Leaving the key out of the table is what spares the stored value. The box may hold text that
  // was not validated, because it was disabled.
  if (m_e.PreTriggerSize) texts.insert(QStringLiteral("CacheSize"), m_w.PreTriggerSize);
  if (m_e.PostTriggerSize) texts.insert(QStringLiteral("PostTriggerSize"), m_w.PostTriggerSize);
  if (m_e.SamplingPeriod) texts.insert(QStringLiteral("SamplingPeriod"), m_w.SamplingPeriod);
  Settings(m_section).Write(texts, [this](const QString& key, const QString& text) { SaveKey(key, text); });
  // Commit comes before Apply: receivers read the applied values during the signal.
  CommitOptions();
  emit Apply();
  return true;
}

// Stops at the first fault and returns false, so the user sees one message at a time. With
// boolQuiet it only answers, without a box or a change of tab. Disabled controls are mostly passed
// over, since their values are not used.
bool frmDataLoggingOptions::IsThresholdTriggerValid(bool boolQuiet) {
  const auto T = [](const char* s) { return QString::fromLatin1(s); };
  // Goes from box position to list item to text: with trigger entries {2, 5}, position 1 stands
  // for item 5. No valid position gives an empty description, which is refused below.
  const QString description =
      m_w.TriggerDescriptionPos >= 0 && m_w.TriggerDescriptionPos < m_w.TriggerEntries.size()
          ? m_w.Descriptions.value(m_w.TriggerEntries[m_w.TriggerDescriptionPos])
          : QString();
  if (description.isEmpty())
    return Refuse(boolQuiet, TabTriggers, T("A Trigger Description Must Be Chosen - "),
                  T("A trigger description has not been chosen for threshold triggering.  Please choose a trigger "
                    "description."),
                  T("cboTriggerDescription"));
  if (!ToNumber(m_w.TriggerDelay))
    return Refuse(boolQuiet, TabTriggers, T("Trigger Delay Is Not A Number - "),
                  T("The trigger delay is not a number.  Please enter a new trigger delay."), T("txtTriggerDelay"));
  if (!ValidDelay(m_w.TriggerDelay))
    return Refuse(boolQuiet, TabTriggers, T("Trigger Delay Out Of Bounds - "),
                  T("The trigger delay is out of bounds.  It must be set to a value between ") + T("0") + T(" and ") +
                      T("3600") + T(" seconds.  Please enter a new trigger delay."),
                  T("txtTriggerDelay"));
  // Lets one loop check both cache sizes. The text is a reference into m_w, so an entry is good
  // only during this call.
  struct Cache {
    int state;
    const QString& text;
    const char* name;
    const char* box;
    const char* lower;
  };
  const Cache caches[] = {
      {m_w.PreTriggerEnabled, m_w.PreTriggerSize, "Pre-Trigger Cache Size", "txtPreTriggerSize", "pre-trigger"},
      {m_w.PostTriggerEnabled, m_w.PostTriggerSize, "Post-Trigger Cache Size", "txtPostTriggerSize",
       "post-trigger"}};
  for (const Cache& c : caches) {
    // An unchecked cache is not used, so its size may hold anything.
    if (c.state != 1) continue;
    const QString lower = T(c.lower) + T(" cache size");
    if (!ToNumber(c.text))
      return Refuse(boolQuiet, TabTriggers, T(c.name) + T(" Is Not A Number - "),
                    T("The ") + lower + T(" is not a number.  Please enter a new ") + lower + T("."), T(c.box));
    if (!ValidCacheSize(c.text))
      return Refuse(boolQuiet, TabTriggers, T(c.name) + T(" Out Of Bounds - "),
                    T("The ") + lower + T(" is out of bounds.  It must be set to a value between ") + T("1") +
                        T(" and ") + T("10000") + T(".  Please enter a new ") + lower + T("."),
                    T(c.box));
  }
  // Edge 0 means none chosen. That is a fault only for an analog item, since a boolean item
  // disables the edges.
  if (m_w.TriggerEdge == 0 && m_e.TriggerEdges)
    return Refuse(boolQuiet, TabTriggers, T("A Trigger Edge Must Be Chosen - "),
                  T("A trigger edge has not been selected.  Please choose a trigger edge."), T("picTriggerEdges"));
  const auto high = ToFloat(m_w.HighThreshold);
  const auto low = ToFloat(m_w.LowThreshold);
  if (m_e.HighThreshold && !high)
    return Refuse(boolQuiet, TabTriggers, T("High Threshold Is Not A Number - "),
                  T("The high threshold is not a number.  Please enter a new high threshold."),
                  T("txtHighThreshold"));
  if (m_e.LowThreshold && !low)
    return Refuse(boolQuiet, TabTriggers, T("Low Threshold Is Not A Number - "),
                  T("The low threshold is not a number.  Please enter a new low threshold."), T("txtLowThreshold"));
  // Both values can be read here, because an enabled threshold without a number has already
  // returned above. Equal thresholds are refused too: a low of 5 needs a high above 5.
  if (m_e.HighThreshold && m_e.LowThreshold && *low >= *high)
    return Refuse(boolQuiet, TabTriggers, T("Invalid High/Low Thresholds - "),
                  T("The high threshold is less then or equal to the low threshold.  The high threshold must be "
                    "greater then ") +
                      T("the low threshold.  Please set a new high or low threshold."),
                  T("txtHighThreshold"));
  return true;
}

// Always returns false, so a check can return its result directly. It brings the tab with the
// fault to the front, shows the box and then asks for the focus on the named control. The object
// may be gone after the box, so callers must return without touching a member.
bool frmDataLoggingOptions::Refuse(bool boolQuiet, int tab, const QString& title, const QString& text,
                                   const QString& focus) {
  if (boolQuiet) return false;
  SelectTab(tab);
  const QPointer<frmDataLoggingOptions> alive(this);
  modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning, title + modProgram::ProgramTitle,
                                   text, IDialogService::Buttons::Ok);
  if (alive) emit FocusControl(focus);
  return false;
}

// Returns whether this object still exists after the box. A caller with more to do must stop when
// the answer is false.
bool frmDataLoggingOptions::Warn(const QString& title, const QString& text) {
  // An exit asked for while the box is up may release this object.
  const QPointer<frmDataLoggingOptions> alive(this);
  modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning, modProgram::BoxTitle(title), text,
                                   IDialogService::Buttons::Ok);
  return !alive.isNull();
}

// ---- The owner's methods ----

void frmDataLoggingOptions::LoadList(const QStringList& strDescriptions, const QVector<bool>& boolItemIsBoolean,
                                     const QVector<bool>& boolItemCanBeTrigger,
                                     const QVector<bool>& boolItemChecked) {
  clsBatch batch(this);
  // The old list's trigger item loses its meaning with the list, so the trigger goes back to
  // manual first.
  SelectTriggerType(0);
  m_w.Descriptions.clear();
  m_w.Ticks.clear();
  m_w.TriggerEntries.clear();
  m_w.TriggerDescriptionPos = -1;
  // Set before the ticks, because each new tick rebuilds the trigger entries, which look up
  // m_canBeTrigger.
  m_isBoolean = boolItemIsBoolean;
  m_canBeTrigger = boolItemCanBeTrigger;
  for (int i = 0; i < strDescriptions.size(); ++i) {
    m_w.Descriptions << strDescriptions[i];
    m_w.Ticks << false;
    // Ticks beyond the end of boolItemChecked count as false, so a shorter vector leaves the
    // remaining items unticked.
    if (boolItemChecked.value(i)) setItemTick(i, true);
  }
  // No trigger description is chosen after a new list.
  m_w.TriggerDescriptionPos = -1;
  // Commits directly, without validation or storing. It takes over every control, so other edits
  // still pending are applied as well.
  CommitOptions();
  emit Apply();
  m_e.ListFileButtons = true;
  Changed();
}

// If the apply is cancelled or refused, the controls show manual while the applied trigger type
// stays as it was.
void frmDataLoggingOptions::SetTriggerTypeToManual(bool boolAllowCancel) {
  SelectTriggerType(0);
  ApplyOptions(boolAllowCancel);
}

// Selecting the type first makes ApplyOptions run the threshold checks; an incomplete trigger
// shows its message and is not applied.
void frmDataLoggingOptions::SetTriggerTypeToThreshold() {
  SelectTriggerType(1);
  ApplyOptions(true);
}

// A tick that does not change marks nothing, so ApplyOptions then returns at once unless other
// edits are pending. Those would be applied along with the tick.
void frmDataLoggingOptions::setItemChecked(int lngIndex, bool boolChecked) {
  setItemTick(lngIndex, boolChecked);
  ApplyOptions(false);
}

// ---- Properties ----

int16_t frmDataLoggingOptions::TriggerDescriptionIndex() const {
  // Turns the position in the trigger box into the item's index in the logging list: entries {2,
  // 5} and position 1 give 5. Without a valid position the result is -1.
  const int pos = m_a.TriggerDescriptionPos;
  if (pos < 0 || pos >= m_w.TriggerEntries.size()) return -1;
  return int16_t(m_w.TriggerEntries[pos]);
}

QString frmDataLoggingOptions::TriggerDescription() const {
  const int item = TriggerDescriptionIndex();
  return item < 0 ? QString() : m_w.Descriptions.value(item);
}

QString frmDataLoggingOptions::TriggerIsBoolean() const {
  const int item = TriggerDescriptionIndex();
  // The answer is the text "True" or "False", not a bool; without a trigger item it is "False".
  return item >= 0 && m_isBoolean.value(item) ? QStringLiteral("True") : QStringLiteral("False");
}

bool frmDataLoggingOptions::TriggerBooleanThreshold() const {
  // A position outside the two entries yields an empty text and so counts as false.
  return BooleanThresholdEntries().value(m_a.BooleanThresholdPos) == QLatin1String("True");
}

// Gives folder and base name without an extension: "/data/logs" and "LogFile_" make
// "/data/logs/LogFile_".
QString frmDataLoggingOptions::DirectoryAndFileName() const {
  // One separator between folder and name, also at a root folder.
  const QString folder = m_a.Folder;
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + m_a.FileName;
  return folder + QLatin1Char('/') + m_a.FileName;
}

QString frmDataLoggingOptions::ColumnSeparator() const {
  // CSV files always use a comma, whatever is chosen in the separator box.
  if (m_a.FileExtensionPos == 0) return QStringLiteral(",");
  static const char* const separators[] = {",", ";", ":", "#", "*", "&", "!"};
  const int p = m_a.ColumnSeparatorPos;
  // Position 0 and any position outside the table give a comma; position 3, for example, gives
  // "#".
  return QString::fromLatin1(p >= 1 && p <= 6 ? separators[p] : ",");
}

// ---- Reactions ----

void frmDataLoggingOptions::MarkChanged() {
  // Setters come here even when the new value equals the old one. ApplyOptions does nothing until
  // this mark is set, so a setter that skipped it would have its edit left unapplied.
  m_changed = true;
  Changed();
}

void frmDataLoggingOptions::setLogDate(int state) {
  m_w.LogDate = state;
  MarkChanged();
}

void frmDataLoggingOptions::setLogTime(int state) {
  m_w.LogTime = state;
  MarkChanged();
}

void frmDataLoggingOptions::setLogRelativeTime(int state) {
  m_w.LogRelativeTime = state;
  MarkChanged();
}

void frmDataLoggingOptions::setItemTick(int lngIndex, bool boolTicked) {
  // Only a tick that changes is a click of the list.
  if (lngIndex < 0 || lngIndex >= m_w.Ticks.size() || m_w.Ticks[lngIndex] == boolTicked) return;
  // The tick must be in place before the rebuild, which takes only ticked items into the trigger
  // box.
  m_w.Ticks[lngIndex] = boolTicked;
  RebuildTriggerDescriptions();
}

// Refreshes the trigger entries and marks the options changed without touching a tick.
void frmDataLoggingOptions::ListClick() { RebuildTriggerDescriptions(); }

void frmDataLoggingOptions::ListSelectAll() {
  clsBatch batch(this);
  for (int i = 0; i < m_w.Ticks.size(); ++i)
    if (!m_w.Ticks[i]) setItemTick(i, true);
}

void frmDataLoggingOptions::ListUnselectAll() {
  clsBatch batch(this);
  for (int i = 0; i < m_w.Ticks.size(); ++i)
    if (m_w.Ticks[i]) setItemTick(i, false);
}

// Fills the trigger box again with the items that are both ticked and allowed as triggers, and
// keeps the chosen item selected if it is still among them.
void frmDataLoggingOptions::RebuildTriggerDescriptions() {
  const int pos = m_w.TriggerDescriptionPos;
  // The choice is remembered by item, because positions shift. With entries {1, 3} and item 3
  // chosen at position 1, ticking item 2 gives {1, 2, 3} and the choice moves to position 2.
  const int remembered = pos >= 0 && pos < m_w.TriggerEntries.size() ? m_w.TriggerEntries[pos] : -1;
  m_w.TriggerEntries.clear();
  m_w.TriggerDescriptionPos = -1;
  int noted = -1;
  for (int i = 0; i < m_w.Descriptions.size(); ++i) {
    if (!m_w.Ticks.value(i) || !m_canBeTrigger.value(i)) continue;
    if (i == remembered) noted = int(m_w.TriggerEntries.size());
    m_w.TriggerEntries << i;
  }
  // Without a noted entry the box stays without a selection and the other
  // trigger controls are left as they are.
  if (noted >= 0) SelectTriggerDescription(noted);
  MarkChanged();
}

// Code 1 is the threshold trigger; UpdateTriggerControls treats any other code as manual.
void frmDataLoggingOptions::SelectTriggerType(int code) {
  m_w.TriggerType = code;
  UpdateTriggerControls();
  MarkChanged();
}

// A position outside the entries means no selection. The enable flags are worked out again because
// they depend on whether the item is boolean.
void frmDataLoggingOptions::SelectTriggerDescription(int pos) {
  m_w.TriggerDescriptionPos = pos >= 0 && pos < m_w.TriggerEntries.size() ? pos : -1;
  UpdateTriggerControls();
  MarkChanged();
}

void frmDataLoggingOptions::SelectBooleanThreshold(int pos) {
  m_w.BooleanThresholdPos = pos;
  MarkChanged();
}

void frmDataLoggingOptions::setPreTriggerEnabled(int state) {
  m_w.PreTriggerEnabled = state;
  // Looks at the check state alone. Code that sets this while the trigger is manual must call
  // UpdateTriggerControls afterwards, as Load and RestoreApplied do.
  m_e.PreTriggerSize = state == 1;
  MarkChanged();
}

void frmDataLoggingOptions::setPostTriggerEnabled(int state) {
  m_w.PostTriggerEnabled = state;
  m_e.PostTriggerSize = state == 1;
  MarkChanged();
}

void frmDataLoggingOptions::setText(Text box, const QString& text) {
  // Text is taken as typed and judged only at Apply, so a half-typed number is no error. A new
  // Text value needs its own case, since the pointer is used below without a test.
  QString* target = nullptr;
  switch (box) {
    case Text::TriggerDelay: target = &m_w.TriggerDelay; break;
    case Text::PreTriggerSize: target = &m_w.PreTriggerSize; break;
    case Text::PostTriggerSize: target = &m_w.PostTriggerSize; break;
    case Text::HighThreshold: target = &m_w.HighThreshold; break;
    case Text::LowThreshold: target = &m_w.LowThreshold; break;
    case Text::SamplingPeriod: target = &m_w.SamplingPeriod; break;
    case Text::FileName: target = &m_w.FileName; break;
    case Text::MaxFileSize: target = &m_w.MaxFileSize; break;
    case Text::HeaderComments: target = &m_w.HeaderComments; break;
  }
  *target = text;
  MarkChanged();
}

// Reacts to a click in one band of the edge picture. Above and below can be combined, while
// between stands alone; a click on a band already chosen takes it away again.
void frmDataLoggingOptions::TriggerEdgesBand(Band band) {
  // Rows: the edge before (0..4); columns: above, below, between.
  static const int table[5][3] = {{1, 2, 4}, {0, 3, 4}, {3, 0, 4}, {2, 1, 4}, {1, 2, 0}};
  static const int other[3] = {1, 2, 4};
  const int col = band == Band::Above ? 0 : band == Band::Below ? 1 : 2;
  const int e = m_w.TriggerEdge;
  // From edge 1 (above) a click below gives 3 (both), and from there a click above leaves 2
  // (below). An edge outside 0 to 4 is treated as if none were chosen.
  m_w.TriggerEdge = e >= 0 && e <= 4 ? table[e][col] : other[col];
  UpdateTriggerEdges();
  MarkChanged();
}

void frmDataLoggingOptions::TriggerEdgesSpace() {
  // Steps 0, 1, 2, 3, 4 and then back to 1, so the space key never returns to "none chosen".
  static const int next[5] = {1, 2, 3, 4, 1};
  const int e = m_w.TriggerEdge;
  m_w.TriggerEdge = e >= 0 && e <= 4 ? next[e] : 1;
  UpdateTriggerEdges();
  MarkChanged();
}

void frmDataLoggingOptions::SelectSamplingRate(int code) {
  m_w.SamplingRate = code;
  UpdateSamplingControls();
  MarkChanged();
}

void frmDataLoggingOptions::SelectFileNaming(int code) {
  m_w.FileNaming = code;
  MarkChanged();
}

void frmDataLoggingOptions::SelectFileExtension(int pos) {
  // The extension decides whether the column separator can be chosen, so the file controls are
  // updated too.
  m_w.FileExtensionPos = pos;
  UpdateFileOptionControls();
  MarkChanged();
}

// Tries the folder last used on the drive if it still exists, then the current directory if it
// lies on that drive, and last the drive's root.
QString frmDataLoggingOptions::DriveCurrentFolder(const QString& drive) const {
  const QString last = m_driveFolders.value(drive);
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const clsVolumes& v = clsVolumes::Instance();
  const QString cwd = CurrentDirectory();
  if (v.DriveOf(cwd) == drive) return cwd;
  return drive;
}

void frmDataLoggingOptions::SetDriveAndFolder(const QString& drive, const QString& folder) {
  m_w.Drive = drive;
  m_w.Folder = folder;
  // Remembers the folder for each drive, so choosing the drive again returns to it. This method
  // does not mark the options changed; that is left to its callers.
  if (!drive.isEmpty() && !folder.isEmpty()) m_driveFolders.insert(drive, folder);
}

// Takes the drive only after it is found ready and its folder can be read. On a refusal m_w keeps
// its drive and folder until BackToAppliedDrive sets them, and nothing more is done if the object
// was destroyed during the box.
void frmDataLoggingOptions::SelectDrive(const QString& drive) {
  const clsVolumes& v = clsVolumes::Instance();
  if (!v.IsReady(drive)) {
    if (Warn(QStringLiteral("Drive Not Ready"),
             QStringLiteral("The drive selected is not ready and can not be accessed.  ") +
                 QStringLiteral("Please try a different drive.")))
      BackToAppliedDrive(drive);
    return;
  }
  // A ready drive whose folder cannot be listed (gone, or not readable).
  const QString folder = DriveCurrentFolder(drive);
  const QFileInfo info(folder);
  if (!info.isDir() || !info.isReadable()) {
    // No system call has failed here, so the error is chosen to fit: a folder that exists but
    // cannot be listed gives EACCES, one that is gone ENOENT.
    const int error = info.exists() ? EACCES : ENOENT;
    if (Warn(QStringLiteral("Error Setting The Drive"),
             QStringLiteral("There was an error trying to set the path to the drive selected.  Please try a "
                            "different drive.") +
                 kCrLf + kCrLf + QString::number(error) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(strerror(error))))
      BackToAppliedDrive(drive);
    return;
  }
  SetDriveAndFolder(drive, folder);
  MarkChanged();
}

void frmDataLoggingOptions::BackToAppliedDrive(const QString& refused) {
  // The applied drive is checked in turn; one that has gone away meanwhile
  // is not tried twice, and the current directory's drive stands in.
  if (m_restoringDrive || refused == m_a.Drive) {
    const QString cwd = CurrentDirectory();
    SetDriveAndFolder(clsVolumes::Instance().DriveOf(cwd), cwd);
    MarkChanged();
    return;
  }
  // Limits the recursion to one round: if SelectDrive refuses the applied drive as well, it comes
  // back here, finds the flag set and settles on the current directory.
  m_restoringDrive = true;
  m_w.Drive = m_a.Drive;
  Changed();
  SelectDrive(m_a.Drive);
  m_restoringDrive = false;
}

void frmDataLoggingOptions::SelectFolder(const QString& folder) {
  SetDriveAndFolder(clsVolumes::Instance().DriveOf(folder), folder);
  MarkChanged();
}

void frmDataLoggingOptions::SelectFileCreation(int code) {
  // Only appending to an existing file leaves a choice about the header, so the flag for that
  // option follows this code.
  m_w.FileCreation = code;
  UpdateFileOptionControls();
  MarkChanged();
}

void frmDataLoggingOptions::SelectAppendHeader(int code) {
  m_w.AppendHeader = code;
  MarkChanged();
}

void frmDataLoggingOptions::SelectMaxFileSizeReached(int code) {
  m_w.MaxFileSizeReachedAction = code;
  MarkChanged();
}

void frmDataLoggingOptions::SelectColumnSeparator(int pos) {
  m_w.ColumnSeparatorPos = pos;
  MarkChanged();
}

// Accepts a folder only if it exists and its drive is ready, and otherwise writes the current
// directory back into path. It does not mark the options changed, so Showing can check the folder
// again without leaving an edit pending.
void frmDataLoggingOptions::SetFileDirectory(QString& path) {
  const clsVolumes& v = clsVolumes::Instance();
  if (!QFileInfo(path).isDir()) path = CurrentDirectory();
  // DriveOf needs an absolute path, and a relative one would change its meaning when a file box
  // moves the current directory.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QString drive = v.DriveOf(absolute);
  if (!v.IsReady(drive)) {
    path = CurrentDirectory();
    drive = v.DriveOf(path);
    SetDriveAndFolder(drive, path);
  } else {
    SetDriveAndFolder(drive, absolute);
  }
  Changed();
}

void frmDataLoggingOptions::RestoreApplied() {
  clsBatch batch(this);
  // Works from a copy, so nothing that runs during the setters can alter the values halfway
  // through.
  const Applied a = m_a;
  setLogDate(a.LogDate);
  setLogTime(a.LogTime);
  setLogRelativeTime(a.LogRelativeTime);
  // Ticks come before the trigger: they rebuild the trigger entries, and the applied position
  // makes sense only in that rebuilt list.
  for (int i = 0; i < m_w.Ticks.size(); ++i) setItemTick(i, a.Checked.value(i));
  SelectTriggerType(a.TriggerType);
  if (a.TriggerDescriptionPos >= 0 && a.TriggerDescriptionPos < m_w.TriggerEntries.size())
    SelectTriggerDescription(a.TriggerDescriptionPos);
  else
    m_w.TriggerDescriptionPos = -1;
  SelectBooleanThreshold(a.BooleanThresholdPos);
  // Made from the applied number, not from the typed text, so a delay entered as "1.5" comes back
  // as "1.50".
  setText(Text::TriggerDelay, FormatFixed(a.TriggerDelay, 2));
  setPreTriggerEnabled(a.PreTriggerEnabled);
  setText(Text::PreTriggerSize, QString::number(a.PreTriggerSize));
  setPostTriggerEnabled(a.PostTriggerEnabled);
  setText(Text::PostTriggerSize, QString::number(a.PostTriggerSize));
  m_w.TriggerEdge = a.TriggerEdge;
  // Brings the enable flags in line with the edge just set and corrects the size boxes, which the
  // two setters above enabled by check state alone.
  UpdateTriggerControls();
  setText(Text::HighThreshold, a.HighThreshold);
  setText(Text::LowThreshold, a.LowThreshold);
  SelectSamplingRate(a.SamplingRate);
  setText(Text::SamplingPeriod, a.SamplingPeriod);
  SelectFileNaming(a.FileNaming);
  setText(Text::FileName, a.FileName);
  SelectFileExtension(a.FileExtensionPos);
  SetDriveAndFolder(a.Drive, a.Folder);
  SelectFileCreation(a.FileCreation);
  SelectAppendHeader(a.AppendHeader);
  SelectColumnSeparator(a.ColumnSeparatorPos);
  SelectMaxFileSizeReached(a.MaxFileSizeReachedAction);
  setText(Text::MaxFileSize, QString::number(a.MaxFileSize));
  setText(Text::HeaderComments, a.HeaderComments);
  // Must come last, because the setters above have each marked the options changed.
  m_changed = false;
  Changed();
}

void frmDataLoggingOptions::Cancel() { RestoreApplied(); }

void frmDataLoggingOptions::setCurrentTab(int intTab) {
  // A tab number outside the range is ignored and the current tab stays.
  if (intTab >= 0 && intTab <= TabFileOptions) m_tab = intTab;
}

void frmDataLoggingOptions::SelectTab(int intTab) {
  setCurrentTab(intTab);
  // Sends the tab actually in force, so a refused number reports the old tab again.
  emit TabChanged(m_tab);
}

// ---- Enable rules ----

void frmDataLoggingOptions::UpdateTriggerControls() {
  Enables& e = m_e;
  // A manual trigger disables everything. With a threshold trigger the two cache checks are open,
  // and the rest depends on the chosen item: none leaves the conditions off, a boolean item opens
  // the true/false choice, and an analog item opens the edges.
  const bool on = m_w.TriggerType == 1;
  if (on) {
    e.PreTriggerCheck = true;
    e.PostTriggerCheck = true;
    e.PreTriggerSize = m_w.PreTriggerEnabled == 1;
    e.PostTriggerSize = m_w.PostTriggerEnabled == 1;
    const int pos = m_w.TriggerDescriptionPos;
    if (pos < 0 || pos >= m_w.TriggerEntries.size()) {
      e.BooleanThreshold = false;
      e.TriggerEdges = false;
      e.EdgePicture = QStringLiteral("disabledwave");
      e.HighThreshold = false;
      e.LowThreshold = false;
    } else {
      const bool b = m_isBoolean.value(m_w.TriggerEntries[pos]);
      e.BooleanThreshold = b;
      e.TriggerEdges = !b;
      if (b) {
        e.EdgePicture = QStringLiteral("disabledwave");
        e.HighThreshold = false;
        e.LowThreshold = false;
      } else {
        // Sets the picture and the two threshold boxes from the edge; it is called here only for
        // an analog item, as it would enable them for any other.
        UpdateTriggerEdges();
      }
    }
  } else {
    e.PreTriggerCheck = false;
    e.PostTriggerCheck = false;
    e.PreTriggerSize = false;
    e.PostTriggerSize = false;
    e.TriggerEdges = false;
    e.EdgePicture = QStringLiteral("disabledwave");
    e.BooleanThreshold = false;
    e.HighThreshold = false;
    e.LowThreshold = false;
  }
  e.ThresholdOptions = on;
  Changed();
}

void frmDataLoggingOptions::UpdateTriggerEdges() {
  static const char* const pictures[] = {"wave", "waveabove", "wavebelow", "waveabovebelow", "wavebetween"};
  int edge = m_w.TriggerEdge;
  // An unknown edge is also corrected in m_w, so a stored 7 becomes 0 and is later reported as no
  // edge chosen.
  if (edge < 0 || edge > 4) edge = m_w.TriggerEdge = 0;
  m_e.EdgePicture = QString::fromLatin1(pictures[edge]);
  // Above (1) needs the high threshold, below (2) the low one, and both (3) and between (4) need
  // the two together.
  m_e.HighThreshold = edge == 1 || edge == 3 || edge == 4;
  m_e.LowThreshold = edge == 2 || edge == 3 || edge == 4;
  Changed();
}

void frmDataLoggingOptions::UpdateSamplingControls() {
  // An unknown rate becomes periodic sampling, the same as the default in Settings().
  if (m_w.SamplingRate != 0 && m_w.SamplingRate != 1) m_w.SamplingRate = 1;
  m_e.SamplingPeriod = m_w.SamplingRate == 1;
  Changed();
}

void frmDataLoggingOptions::UpdateFileOptionControls() {
  // Only text files (position 1) let the user choose a separator, since CSV always uses a comma.
  m_e.ColumnSeparator = m_w.FileExtensionPos == 1;
  // With file creation 1 each opening takes a new name, and the engine gives those a header
  // anyway.
  m_e.AppendHeader = m_w.FileCreation == 0;
  Changed();
}

// ---- The logging-list file ----

int frmDataLoggingOptions::ListFindIndex(const QString& strDescription) const {
  // Needs an exact match, including case. Of two equal descriptions the first is found; -1 means
  // none.
  return int(m_w.Descriptions.indexOf(strDescription));
}

// Ticks the items named in the file, one on each line, and unticks the rest. One match is enough
// for success; names not in the list are only logged. The ticks are pending edits until they are
// applied.
bool frmDataLoggingOptions::ListOpen(const QString& strFileName) {
  clsBatch batch(this);
  QString text;
  // Emptied first, because the caller uses it to tell the two failures apart: filled when the file
  // could not be read, empty when it was read but held nothing usable.
  m_openError.clear();
  if (!modMain::ReadWholeFile(strFileName, text, &m_openError)) {
    // Keeps the form "number: description", which the caller splits at the first ": ".
    if (m_openError.isEmpty()) m_openError = QStringLiteral("0: The file could not be read.");
    return false;
  }
  const QStringList pieces = text.split(kCrLf);
  // A saved list ends each item with a line break, so even one item splits into two pieces. Fewer
  // means no line break at all, and the current ticks are kept.
  if (pieces.size() < 2) {
    LogError(QStringLiteral("ListOpen - ReadFile Empty: ") + strFileName);
    return false;
  }
  ListUnselectAll();
  int matched = 0;
  for (const QString& piece : pieces) {
    const int i = ListFindIndex(piece);
    if (i >= 0) {
      setItemTick(i, true);
      ++matched;
    } else {
      LogError(QStringLiteral("ListOpen - Item Not Found: ") + piece);
    }
  }
  if (matched > 0) return true;
  LogError(QStringLiteral("ListOpen - No Matching Items: ") + strFileName);
  return false;
}

bool frmDataLoggingOptions::ListSave(const QString& strFileName) {
  QString text;
  // Writes only ticked items, each ended by CR LF, which is the separator ListOpen splits on.
  for (int i = 0; i < m_w.Descriptions.size(); ++i)
    if (m_w.Ticks.value(i)) text += m_w.Descriptions[i] + kCrLf;
  return modMain::WriteWholeFile(strFileName, text);
}

void frmDataLoggingOptions::cmdLoggingListOpen_Click() {
  modMain::DialogState dlg;
  dlg.FileName = m_listFileName;
  // An exit while the dialog is up may unload this window: then nothing of
  // it is touched.
  if (modMain::ShowOpenDialog(dlg, modProgram::BoxTitle(QStringLiteral("Open Logging List")), kListFilter, this) !=
      modMain::DialogResult::Chosen)
    return;
  // Remembered even if the opening fails, so the next open or save box starts from this name.
  m_listFileName = dlg.FileName;
  if (ListOpen(dlg.FileName)) return;
  const QString text =
      QStringLiteral("There was an error opening the logging list file.  Please check the debug log for details.");
  if (!m_openError.isEmpty()) {
    // The file could not be read at all: "<number>: <description>".
    LogError(QStringLiteral("cmdLoggingListOpen_Click - ") + m_openError.section(QStringLiteral(": "), 1));
    // The box shows number and description, while the log entry above leaves the number out.
    // Nothing may follow that uses this object, since it can be gone after the box.
    Warn(QStringLiteral("Open Logging List File Error"), text + kCrLf + kCrLf + m_openError);
    return;
  }
  LogError(QStringLiteral("cmdLoggingListOpen_Click - ListOpen Error"));
  Warn(QStringLiteral("Open Logging List File Error"), text);
}

void frmDataLoggingOptions::cmdLoggingListSaveAs_Click() {
  modMain::DialogState dlg;
  dlg.FileName = m_listFileName;
  if (modMain::ShowSaveDialog(dlg, modProgram::BoxTitle(QStringLiteral("Save Logging List As")), kListFilter,
                              false, this) != modMain::DialogResult::Chosen)
    return;
  // Shared with the open box, which starts from this name next time.
  m_listFileName = dlg.FileName;
  ListSave(dlg.FileName);
}
