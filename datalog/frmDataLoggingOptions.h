#pragma once
// The options of one data logger, without widgets: what is logged, when it
// triggers, how often it samples and how its files are named, placed and
// written. frmDataLoggingOptionsDialog is its window.
//
// Two layers: the working values, which the window shows and the user
// edits, and the applied values, which the logging window reads through
// the properties while it logs. The applied values change only through
// CommitOptions: after the load, after LoadList, after a successful
// ApplyOptions, and once each time the window is shown.
//
// Every edit goes through one of the reaction members below (what a
// control's change handler does): it sets the working value, runs the
// enable rules the change calls for and marks the options changed. The
// load, Cancel and the setters use the same reactions, so a change made
// from code has the effect of the same change made by the user.
//
// Numbers are read and written in the C locale ("." decimal point).
#include "common/clsErrorLog.h"
#include "common/clsSettingsTable.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class frmDataLoggingOptions : public QObject {
  Q_OBJECT
 public:
  enum TabIndex { TabLoggingList = 0, TabTriggers = 1, TabSamplingRates = 2, TabFileName = 3, TabFileOptions = 4 };
  // The text boxes; each edit of one marks the options changed.
  enum class Text {
    TriggerDelay,
    PreTriggerSize,
    PostTriggerSize,
    HighThreshold,
    LowThreshold,
    SamplingPeriod,
    FileName,
    MaxFileSize,
    HeaderComments
  };
  // The bands of the trigger-edge picture.
  enum class Band { Above, Below, Between };

  // What the window's controls show.
  struct Working {
    int LogDate = 0;  // check states: 0 clear, 1 ticked, 2 greyed
    int LogTime = 1;
    int LogRelativeTime = 1;
    QStringList Descriptions;  // the logging list
    QVector<bool> Ticks;       // one per description
    // The trigger description box: the item index of each entry, and the
    // entry chosen (-1 none).
    QVector<int> TriggerEntries;
    int TriggerDescriptionPos = -1;
    int BooleanThresholdPos = 0;  // 0 "True", 1 "False"
    QString TriggerDelay = QStringLiteral("0.00");
    int PreTriggerEnabled = 1;
    QString PreTriggerSize = QStringLiteral("100");
    int PostTriggerEnabled = 1;
    QString PostTriggerSize = QStringLiteral("100");
    QString HighThreshold;
    QString LowThreshold;
    QString SamplingPeriod;
    QString FileName = QStringLiteral("LogFile_");
    int FileExtensionPos = 0;  // 0 "csv", 1 "txt"
    QString Drive;
    QString Folder;  // the highlighted folder: the one applied and saved
    int ColumnSeparatorPos = 0;
    QString MaxFileSize = QStringLiteral("10240");
    QString HeaderComments;
    // The option groups' codes.
    int TriggerType = 0;
    int TriggerEdge = 0;
    int SamplingRate = 1;
    int FileNaming = 1;
    int FileCreation = 0;
    int AppendHeader = 0;
    int MaxFileSizeReachedAction = 1;
  };

  // Which controls are enabled, and the trigger-edge picture shown.
  struct Enables {
    bool PreTriggerCheck = false;      // chkPreTriggerEnabled
    bool PostTriggerCheck = false;     // chkPostTriggerEnabled
    bool PreTriggerSize = false;       // txtPreTriggerSize
    bool PostTriggerSize = false;      // txtPostTriggerSize
    bool BooleanThreshold = false;     // lblBooleanTriggerThreshold, cboBooleanTriggerThreshold
    bool TriggerEdges = false;         // lblGraphInstructions, picTriggerEdges
    bool HighThreshold = false;        // lblHighThreshold, txtHighThreshold
    bool LowThreshold = false;         // lblLowThreshold, txtLowThreshold
    bool ThresholdOptions = false;     // the frame, description, delay and their labels
    bool SamplingPeriod = true;        // lblSamplingPeriod, lblSamplingPeriodNotes, txtSamplingPeriod
    bool ColumnSeparator = false;      // lblColumnSeparator, lblColumnSeparatorNote, cboColumnSeparator
    bool AppendHeader = true;          // fmeAppendHeader and optAppendHeader
    bool ListFileButtons = false;      // cmdLoggingListOpen, cmdLoggingListSaveAs
    QString EdgePicture = QStringLiteral("disabledwave");
  };

  // The entries of the fixed lists, in order.
  static const QStringList& BooleanThresholdEntries();
  static const QStringList& FileExtensionEntries();
  static const QStringList& ColumnSeparatorEntries();
  static QString DefaultSection() { return QStringLiteral("DataLoggingPreferences"); }

  explicit frmDataLoggingOptions(QObject* parent = nullptr);

  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  QString WinRegistrySection() const { return m_section; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // Reads the settings, commits and raises Apply. Once, before the first show.
  void Load();
  // The window is being shown (once per show, not on every activation):
  // an edit left over from a refused setter goes back to the applied
  // values, the applied folder is checked again, and what the controls
  // show becomes the applied values, without an event.
  void Showing();

  // ---- Methods for the owner ----
  // The three flag arrays hold at least one element per description.
  void LoadList(const QStringList& strDescriptions, const QVector<bool>& boolItemIsBoolean,
                const QVector<bool>& boolItemCanBeTrigger, const QVector<bool>& boolItemChecked);
  void SetTriggerTypeToManual(bool boolAllowCancel);
  void SetTriggerTypeToThreshold();
  void setItemChecked(int lngIndex, bool boolChecked);
  bool ApplyOptions(bool boolAllowCancel);
  bool IsThresholdTriggerValid(bool boolQuiet);
  void CommitOptions();

  // ---- Read-only properties (the applied values) ----
  int ListCount() const { return int(m_w.Descriptions.size()); }
  QString ItemDescription(int lngIndex) const { return m_w.Descriptions.value(lngIndex); }
  QVector<bool> ListCanBeTrigger() const { return m_canBeTrigger; }
  bool ItemCanBeTrigger(int lngIndex) const { return m_canBeTrigger.value(lngIndex); }
  QVector<bool> ListIsBoolean() const { return m_isBoolean; }
  bool ItemIsBoolean(int lngIndex) const { return m_isBoolean.value(lngIndex); }
  QVector<bool> ListChecked() const { return m_a.Checked; }
  int ListCheckedCount() const { return m_a.CheckedCount; }
  bool ItemChecked(int lngIndex) const { return m_a.Checked.value(lngIndex); }
  bool LogDate() const { return m_a.LogDate == 1; }
  bool LogTime() const { return m_a.LogTime == 1; }
  bool LogRelativeTime() const { return m_a.LogRelativeTime == 1; }
  int TriggerType() const { return m_a.TriggerType; }
  int16_t TriggerDescriptionIndex() const;
  QString TriggerDescription() const;
  QString TriggerIsBoolean() const;
  bool TriggerBooleanThreshold() const;
  float TriggerDelay() const { return m_a.TriggerDelay; }
  bool PreTriggerEnabled() const { return m_a.TriggerType == 1 && m_a.PreTriggerEnabled == 1; }
  int PreTriggerSize() const { return m_a.PreTriggerSize; }
  bool PostTriggerEnabled() const { return m_a.TriggerType == 1 && m_a.PostTriggerEnabled == 1; }
  int PostTriggerSize() const { return m_a.PostTriggerSize; }
  int TriggerEdge() const { return m_a.TriggerEdge; }
  float HighThreshold() const { return ToFloat(m_a.HighThreshold).value_or(0.0f); }
  float LowThreshold() const { return ToFloat(m_a.LowThreshold).value_or(0.0f); }
  QString HighThresholdToString() const { return m_a.HighThreshold; }
  QString LowThresholdToString() const { return m_a.LowThreshold; }
  int SamplingRate() const { return m_a.SamplingRate; }
  float SamplingPeriod() const { return ToFloat(m_a.SamplingPeriod).value_or(0.0f); }
  QString SamplingPeriodToString() const { return m_a.SamplingPeriod; }
  int FileNaming() const { return m_a.FileNaming; }
  QString FileName() const { return m_a.FileName; }
  QString Directory() const { return m_a.Folder; }
  QString DirectoryAndFileName() const;
  QString FileExtension() const { return FileExtensionEntries().value(m_a.FileExtensionPos); }
  int FileExtensionIndex() const { return m_a.FileExtensionPos; }
  int FileCreation() const { return m_a.FileCreation; }
  int AppendHeader() const { return m_a.AppendHeader; }
  int MaxFileSize() const { return m_a.MaxFileSize; }
  int MaxFileSizeReachedAction() const { return m_a.MaxFileSizeReachedAction; }
  QString ColumnSeparator() const;
  QString HeaderComments() const { return m_a.HeaderComments; }
  // The applied drive (the drive list goes back to it).
  QString AppliedDrive() const { return m_a.Drive; }

  // ---- What the window works on ----
  const Working& W() const { return m_w; }
  const Enables& E() const { return m_e; }
  // The options-changed flag: the enabled state of Apply.
  bool OptionsChanged() const { return m_changed; }
  int CurrentTab() const { return m_tab; }
  bool IsLoaded() const { return m_loaded; }

  // Reactions of the controls; each marks the options changed.
  void setLogDate(int state);
  void setLogTime(int state);
  void setLogRelativeTime(int state);
  // A tick changed: rebuilds the trigger description entries.
  void setItemTick(int lngIndex, bool boolTicked);
  // The highlighted item changed: rebuilds the entries as a tick does.
  void ListClick();
  void ListSelectAll();
  void ListUnselectAll();
  void SelectTriggerType(int code);
  void SelectTriggerDescription(int pos);
  void SelectBooleanThreshold(int pos);
  void setPreTriggerEnabled(int state);
  void setPostTriggerEnabled(int state);
  void setText(Text box, const QString& text);
  // The trigger-edge selector: a release in a band, or the Space key.
  void TriggerEdgesBand(Band band);
  void TriggerEdgesSpace();
  void SelectSamplingRate(int code);
  void SelectFileNaming(int code);
  void SelectFileExtension(int pos);
  // The drive check: a drive that is not ready, or whose folder cannot be
  // listed, is refused with a box and the drive goes back to the applied one.
  void SelectDrive(const QString& drive);
  void SelectFolder(const QString& folder);
  void SelectFileCreation(int code);
  void SelectAppendHeader(int code);
  void SelectMaxFileSizeReached(int code);
  void SelectColumnSeparator(int pos);
  // Cancel: every control back to the applied values, unchanged.
  void Cancel();
  // The tab chosen by the user (no change of options).
  void setCurrentTab(int intTab);
  void SelectTab(int intTab);
  // The folder a drive shows when it is chosen: the last folder used on it,
  // else the current directory when it lies on it, else its root.
  QString DriveCurrentFolder(const QString& drive) const;

  // ---- The logging-list file ----
  void cmdLoggingListOpen_Click();
  void cmdLoggingListSaveAs_Click();
  bool ListOpen(const QString& strFileName);
  bool ListSave(const QString& strFileName);
  int ListFindIndex(const QString& strDescription) const;

  // The stored keys, in the order an apply writes them.
  static clsSettingsTable Settings(const QString& section);

  // Conversions of box texts in the C locale: nothing when the text is not
  // a number or does not fit the type.
  static std::optional<double> ToNumber(const QString& text);
  static std::optional<float> ToFloat(const QString& text);
  static std::optional<int32_t> ToInt32(const QString& text);
  // A number with a fixed count of decimals, halves away from zero.
  static QString FormatFixed(double value, int decimals);

 signals:
  void ApplyCancel(bool& boolCancel);
  void Apply();
  // For the window: the working values or enables changed; a tab must be
  // shown; a control must take the focus (a refused apply), by its name.
  void WorkingChanged();
  void TabChanged(int intTab);
  void FocusControl(const QString& name);

 protected:
  // Each key of an apply is written through here, in order.
  virtual void SaveKey(const QString& key, const QString& value);

 private:
  struct Applied {
    int LogDate = 0;
    int LogTime = 0;
    int LogRelativeTime = 0;
    QVector<bool> Checked{false};
    int CheckedCount = 0;
    int TriggerType = 0;
    int TriggerDescriptionPos = -1;
    int BooleanThresholdPos = -1;
    float TriggerDelay = 0;
    int PreTriggerEnabled = 0;
    int PreTriggerSize = 0;
    int PostTriggerEnabled = 0;
    int PostTriggerSize = 0;
    int TriggerEdge = 0;
    QString HighThreshold;
    QString LowThreshold;
    int SamplingRate = 0;
    QString SamplingPeriod;
    int FileNaming = 0;
    QString FileName;
    int FileExtensionPos = -1;
    QString Drive;
    QString Folder;
    int FileCreation = 0;
    int AppendHeader = 0;
    int ColumnSeparatorPos = -1;
    int MaxFileSizeReachedAction = 0;
    int MaxFileSize = 0;
    QString HeaderComments;
  };

  // Holds WorkingChanged back until the outermost operation ends, so a
  // list load or Select All redraws the window once, not once per tick.
  class clsBatch {
   public:
    explicit clsBatch(frmDataLoggingOptions* o) : m_o(o) { ++m_o->m_batchDepth; }
    ~clsBatch() {
      if (--m_o->m_batchDepth == 0 && m_o->m_redrawPending) {
        m_o->m_redrawPending = false;
        emit m_o->WorkingChanged();
      }
    }
    clsBatch(const clsBatch&) = delete;
    clsBatch& operator=(const clsBatch&) = delete;

   private:
    frmDataLoggingOptions* m_o;
  };

  void MarkChanged();
  void Changed() {
    if (m_batchDepth > 0)
      m_redrawPending = true;
    else
      emit WorkingChanged();
  }
  void RebuildTriggerDescriptions();
  void UpdateTriggerControls();
  void UpdateTriggerEdges();
  void UpdateSamplingControls();
  void UpdateFileOptionControls();
  void SetFileDirectory(QString& path);
  void SetDriveAndFolder(const QString& drive, const QString& folder);
  void BackToAppliedDrive(const QString& refused);
  void RestoreApplied();
  // A refused check: unless quiet, the tab, the box (title ends in " - ")
  // and the focus.
  bool Refuse(bool boolQuiet, int tab, const QString& title, const QString& text, const QString& focus);
  // False when this object was released while the box was up.
  bool Warn(const QString& title, const QString& text);
  void LogError(const QString& text) { m_log.LogError(QStringLiteral("frmDataLoggingOptions: ") + text); }

  QString m_section = DefaultSection();
  clsErrorLogRef m_log;
  Working m_w;
  Enables m_e;
  Applied m_a;
  QVector<bool> m_isBoolean{false};
  QVector<bool> m_canBeTrigger{false};
  bool m_changed = false;
  bool m_loaded = false;
  int m_tab = 0;
  QHash<QString, QString> m_driveFolders;  // the last folder used on each drive
  QString m_listFileName;                   // the last logging-list file chosen
  QString m_openError;                      // why the last ListOpen could not read its file
  bool m_restoringDrive = false;
  int m_batchDepth = 0;
  bool m_redrawPending = false;
};
