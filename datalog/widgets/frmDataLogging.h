#pragma once
// The data logging window: a small fixed window through which a user
// starts, stops and watches logging, and through which a work station
// feeds its read-backs by list index. It owns the options model, the
// options window over it and the logging engine; it shows the engine's
// outputs (buttons, status picture, file name and size, countdown) and the
// trigger and sampling texts of the applied options.
//
// Use by an owner: setErrorLogObj, setWinRegistrySection (before Form_Load,
// which is when the options read their settings), Form_Load, hide the menus
// that do not apply, LoadList, then feed values. A close by the user only
// hides the window; Form_Unload (program exit) closes it for good, with the
// log file closed and no event. The window talks back through its
// child-window events (Activated and the port and show requests; it never
// raises Closing) and its own LoggingStateChanged and OptionsChanged.
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "datalog/clsDataLogEngine.h"
#include "datalog/clsDataLogOptionsSettings.h"
#include "datalog/frmDataLoggingOptions.h"

#include <QMainWindow>
#include <QPixmap>
#include <memory>
#include <source_location>

class IIOChannel;
class QFrame;
class clsWindowFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class clsXTimer;
class frmDataLoggingOptionsDialog;
class frmDualPortSettings;

class frmDataLogging : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int WidthTwips = 8850;
  static constexpr int HeightTwips = 3900;
  static constexpr int CountdownInterval = 200;
  // The pictures of the logging states, by the engine's keys.
  static const QStringList& StatusPictureKeys();
  static QPixmap StatusPicture(const QString& key);

  // What the trigger text is made of, as the applied options give it.
  struct TriggerFacts {
    int Type = 0;  // 0 manual, 1 threshold
    int CheckedCount = 0;
    bool IsBoolean = false;
    QString Description;
    bool BooleanThreshold = true;
    int Edge = 0;  // 1 above, 2 below, 3 outside, 4 inside
    QString High;
    QString Low;
  };
  // The texts of the trigger, sampling-rate and state; a case without a
  // text gives "?" and the reason in logLine.
  static QString TriggerText(const TriggerFacts& f, QString& logLine);
  static QString SamplingRateText(int rate, const QString& period, QString& logLine);
  static QString StateText(int state, const QString& fileName);

  explicit frmDataLogging(QWidget* parent = nullptr);
  ~frmDataLogging() override;

  // ---- Owner's members ----
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  void setWinRegistrySection(const QString& strWinRegSection);
  frmDataLoggingOptions& Options() { return m_options; }
  frmDataLoggingOptionsDialog* OptionsDialog() const { return m_dialog.get(); }
  // One element per item; the four arrays of one length.
  void LoadList(const QStringList& strDescriptions, const QVector<bool>& boolItemIsBoolean,
                const QVector<bool>& boolItemCanBeTrigger, const QVector<bool>& boolItemChecked);
  void LogBooleanValue(int lngIndex, bool boolValue);
  void LogSingleValue(int lngIndex, float sngValue);
  void LogStringValue(int lngIndex, const QString& strValue);
  QString ToString() const;
  void SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption);

  void Form_Load();
  void Form_Unload();
  // Out of minimised into its last state (the window has a fixed size:
  // normal), raised and active.
  void Restore();
  bool IsLoaded() const { return m_loaded && !m_unloaded; }

  clsChildWindowEvents* Events() { return &m_events; }
  clsCommandSurface& Commands() { return m_commands; }
  clsDataLogEngine& Engine() { return m_engine; }
  DataLoggingState LoggingState() const { return m_engine.LoggingState(); }
  // The key of the picture shown now.
  QString StatusPictureKey() const { return m_statusKey; }

  // The controls the owners press and mirror.
  QPushButton* cmdStartLogging = nullptr;
  QPushButton* cmdStopLogging = nullptr;
  QPushButton* cmdOptions = nullptr;

 public slots:
  void mnuFileStartDataLogging_Click();
  void mnuFileStopDataLogging_Click();
  void mnuFileClose_Click();
  void mnuTriggerTypeManual_Click();
  void mnuTriggerTypeThreshold_Click();
  void mnuToolsOptions_Click();

 signals:
  void LoggingStateChanged(int dlDataLoggingState);
  void OptionsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  QLineEdit* AddValueBox(QWidget* parent, const QString& name, const QString& label, const QString& text,
                         int labelTop, int boxTop);
  void frmOptions_ApplyCancel(bool& boolCancel);
  void frmOptions_Apply();
  void SetTriggerText();
  void SetSamplingRateText();
  void SetTriggerTypeMenu();
  // Copies the engine's outputs into the controls.
  void ShowEngine();
  void tmrUpdateTimeUntilSample_Timer();
  bool Step(const std::function<void()>& step,
            const std::source_location& where = std::source_location::current());
  void LogError(const QString& text) { m_log.LogError(QStringLiteral("frmDataLogging: ") + text); }

  clsErrorLogRef m_log;
  clsChildWindowEvents m_events;
  frmDataLoggingOptions m_options;
  clsDataLogOptionsSettings m_settings{m_options};
  clsDataLogEngine m_engine{m_settings};
  // Destroyed before the options model it shows.
  std::unique_ptr<frmDataLoggingOptionsDialog> m_dialog;
  clsCommandSurface m_commands;
  clsPortStatusMirror m_mirror{&m_commands, this};
  clsXTimer* tmrUpdateTimeUntilSample = nullptr;
  bool m_loaded = false;
  bool m_unloaded = false;
  clsWindowFrame* m_frame = nullptr;
  QString m_statusKey;

  QLabel* imgStatus = nullptr;
  QLineEdit* txtFileName = nullptr;
  QLineEdit* txtFileSize = nullptr;
  QLineEdit* txtTrigger = nullptr;
  QLineEdit* txtSamplingRate = nullptr;
  QLineEdit* txtTimeUntilSample = nullptr;
  QFrame* lneCloseSeperator = nullptr;
  QPushButton* cmdClose = nullptr;
};
