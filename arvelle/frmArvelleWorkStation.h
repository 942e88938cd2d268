#pragma once
// The Arvelle work station: the front panel of an Arvelle generator over
// QCL on the terminal channel. It owns its window, its QCL host, its strip
// chart ("ArvelleStripChart"), data logging ("ArvelleDataLogging"), recipe
// builder (without macro buttons), report tool, progress and About windows,
// and the status poll that feeds the lamps, values, fault box and the 17
// items to the strip chart and the data logger.
//
// The terminal window creates and loads it, gives it the debug log and the
// terminal channel, connects and disconnects it as the port changes hands
// and carries out its port and show requests. The station never opens or
// closes a port itself. The child windows' requests reach the terminal
// through the child-window event family, relayed from one table.
#include "arvelle/IArvelleFpgaSite.h"
#include "arvelle/IArvellePollSite.h"
#include "arvelle/clsArvelleItemList.h"
#include "arvelle/modArvelleCommands.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "common/modMain.h"
#include "io/IIOChannel.h"
#include "terminal/IArvelleWorkStation.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <source_location>

class QPushButton;
class clsArvelleFpgaDownload;
class clsArvellePoll;
class clsHeldRepeat;
class clsXTimer;
class clsArvelleStationWindow;
class clsQclHost;
class frmAbout;
class frmArvelleGenRep;
class frmDataLogging;
class frmRecipeBuilder;
class frmStripChart;
class frmWaitCancelProgress;

class frmArvelleWorkStation : public IArvelleWorkStation,
                              public IArvellePollSite,
                              public IArvelleCommandHost,
                              public IArvelleFpgaSite {
  Q_OBJECT
 public:
  static inline const QString WindowName = QStringLiteral("Arvelle Work Station");
  static inline const QString StripChartName = QStringLiteral("Arvelle Strip Chart");
  static inline const QString DataLoggingName = QStringLiteral("Arvelle Data Logging");

  frmArvelleWorkStation();
  ~frmArvelleWorkStation() override;

  // ---- IArvelleWorkStation ----
  QWidget* Window() override;
  void Load() override;
  void Unload() override;
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  void setIOChannelObj(IIOChannel* objNewIOChannel) override;
  bool ActiveForm() const override;
  void Connect() override;
  void Disconnect() override;
  void SetTerminalPortStatus(frmDualPortSettings* objPortSettings) override;

  void EnableControls(bool boolEnabled);
  void ClearStatusDisplay();
  bool Connected() const { return m_connected; }

  // ---- Commands ----
  void mnuHelpAboutArvelle_Click();
  // Placeholder text in the About panel, then "Z" through the queue.
  void AboutRefresh();
  // Runs the toolbar key's row, as a click on the button would.
  void ToolbarButtonClick(const QString& strKey);

  // ---- File, Edit, View, Work Station and Tools menus ----
  void mnuFileStartDataLogging_Click();
  void mnuFileStopDataLogging_Click();
  void mnuFileSaveStripChartGraphAs_Click();
  void mnuFilePrintStripChartGraph_Click();
  // The Open box, the recipe builder shown, its RecipeOpen asking whether
  // to append to steps it already holds.
  void mnuFileOpenRecipe_Click();
  void mnuFileClose_Click();
  void mnuToolsDataLogging_Click();
  void mnuToolsDataLoggingOptions_Click();
  void mnuToolsStripChart_Click();
  void mnuToolsRecipeRun_Click();
  void mnuToolsRecipeStop_Click();
  void mnuToolsRecipeBuilder_Click();
  // The password prompt; a 3-character entry goes to the unit as "k" and
  // the entry, whose reply shows or hides the advanced options.
  void mnuToolsShowAdvancedOptions_Click();
  void mnuToolsHideAdvancedOptions_Click();
  // The report tool, modal, with the poll stopped while it is open.
  void mnuToolsGenRep_Click();
  void mnuToolsDownloadFpgaSoftware_Click();
  // The advanced options' table: shown or hidden, every element set even
  // when another fails.
  void SetAdvancedOptionsShown(bool boolShown);
  bool AdvancedOptionsShown() const { return m_advancedShown; }
  // Where a child window goes the first time its Show item is used, as an
  // offset in twips from the station's top-left corner.
  static constexpr int DataLoggingOffset = 300;
  static constexpr int StripChartOffset = 600;
  static constexpr int RecipeBuilderOffset = 900;
  static constexpr int GenRepButtonPosition = 20;
  // A held step button repeats this often from its fourth repeat on.
  static constexpr int RepeatFastMs = 100;
  static constexpr int LevelingFrameHiddenTwips = 1935;
  static constexpr int LevelingFrameShownTwips = 2415;
  // The secrets file of the report tool and the FPGA download.
  void setSecretsPath(const QString& strPath);
  clsArvelleFpgaDownload& FpgaDownload() const { return *m_download; }
  modMain::DialogState& FileDialog() { return cdlFiles; }
  void mnuPopupControlAddToRecipe_Click();
  void setPopupCommand(const QString& strCommand) { m_popupCommand = strCommand; }
  QString PopupCommand() const { return m_popupCommand; }

  // ---- Control commands ----
  // Send button (step 0), step button or Enter: check, round, step, write
  // back, queue.
  void SendEntryCommand(modArvelleCommands::Entry e, int intStep);
  // The same check and write-back without step and send; the value, or
  // nothing after the entry's box.
  std::optional<qint64> ValidateEntry(modArvelleCommands::Entry e);
  void QueueControlCommand(const QString& strCommand, const QString& strFailureText,
                           const QString& strFailureTitle) override;
  void StopStatusPoll() override;
  // Starts the poll again after a step that stopped it, while connected.
  void ResumeStatusPoll() override;
  // The terminal port's flow control, read and set through the terminal.
  int PortFlowControl() override;
  void RequestFlowControlXOnXOff() override;
  void RequestOpenPort() override;
  // The popup "Add to Recipe" for the right button (code 2), else nothing.
  void ShowControlPopup(Qt::MouseButton button, const QString& strPopupCommand, const QPoint& globalPos);
  // Auto-repeat of a step button held with the left button.
  void StartButtonRepeat(Qt::MouseButton button, QPushButton* objStepButton);
  void StopButtonRepeat();
  void tmrButtonScroll_Timer();
  clsXTimer& ButtonScrollTimer() const { return *tmrButtonScroll; }
  // The first repeat interval, the platform's double-click time unless set.
  void setDoubleClickTime(int intMs) { m_doubleClickTime = intMs; }

  // ---- Members for the owner and tests ----
  clsArvelleStationWindow* StationWindow() const { return m_window.get(); }
  clsArvellePoll& Poll() const { return *m_poll; }
  clsQclHost& QclHost() const { return *objQclHost; }
  frmStripChart* StripChart() const { return frmStrip.get(); }
  frmDataLogging* DataLogging() const { return frmLogging.get(); }
  frmRecipeBuilder* RecipeBuilder() const { return frmRecipe.get(); }
  frmAbout* AboutWindow() const { return frmAboutWin.get(); }
  frmArvelleGenRep* GenRep() const { return frmGenRep.get(); }
  frmWaitCancelProgress* SendProgress() const { return frmSendProgress.get(); }
  const clsArvelleItemList& Items() const { return m_items; }
  clsChildWindowEvents& Events() { return m_events; }
  clsErrorLog& ErrorLog() { return m_log.Get(); }
  IIOChannel* IOChannel() const override { return m_channel; }

  // ---- IArvellePollSite ----
  void SetLamp(modArvelleStatus::Lamp l, quint32 lngColor) override;
  void SetValue(modArvelleStatus::Value v, const QString& strText) override;
  void SetFaults(const QString& strText) override;
  void AppendBooleanItem(int intItem, bool boolValue) override;
  void AppendSingleItem(int intItem, float sngValue) override;
  void LogStringValue(int intItem, const QString& strValue) override;
  bool RecipeRunning() const override;
  void setRecipeHalt(bool boolHalt) override;
  void SetProductInfo(const QString& strProductInfo) override;
  void ProductInfoUnknown() override;
  void ShowCommandFailure(const QString& strTitle, const QString& strText) override;
  bool HandleKeyReply(const QString& strCommand, bool boolSuccess, const QString& strData,
                      const QString& strUnstrippedData, bool& boolStartPoll) override;
  bool HandleDataModeReply(const QString& strCommand, bool boolSuccess, const QString& strData,
                           const QString& strUnstrippedData, bool& boolStartPoll) override;

  // ---- IArvelleCommandHost: the station's QCL host ----
  bool SendCommand(const QString& strCommand, bool boolAppendCr) override;
  void StopCommand(bool boolRaiseCommandFinished) override;

 private:
  // One step of a handler: a failing step is skipped with a debug-log line
  // naming the line it was written on.
  bool Step(const std::function<void()>& step,
            const std::source_location& where = std::source_location::current());
  void BuildCommands();
  void LoadStripChart();
  void LoadDataLogging();
  void LoadRecipeBuilder();
  void WireChildren();
  void ShowChild(QWidget* w);
  // The first use moves the window to the offset; later uses leave it.
  void ShowChildFirstAt(QWidget* w, int intOffsetTwips, bool& boolShownBefore);
  void frmStrip_PrintGraphEnabledChange();
  void ActivateAgain();
  void frmStrip_SaveGraphAsEnabledChange();
  void frmLogging_LoggingStateChanged();
  void frmRecipe_RecipeButtonsUpdated();
  void WireControls();
  void SelectEntry(modArvelleCommands::Entry e);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:

  clsErrorLogRef m_log;
  QPointer<IIOChannel> m_channel;
  clsChildWindowEvents m_events;
  clsArvelleItemList m_items;
  std::unique_ptr<clsArvelleStationWindow> m_window;
  std::unique_ptr<clsPortStatusMirror> m_mirror;
  std::unique_ptr<clsQclHost> objQclHost;
  std::unique_ptr<clsArvellePoll> m_poll;
  std::unique_ptr<frmStripChart> frmStrip;
  std::unique_ptr<frmDataLogging> frmLogging;
  std::unique_ptr<frmRecipeBuilder> frmRecipe;
  std::unique_ptr<frmArvelleGenRep> frmGenRep;
  std::unique_ptr<frmWaitCancelProgress> frmSendProgress;
  std::unique_ptr<frmAbout> frmAboutWin;
  QString m_popupCommand;
  clsXTimer* tmrButtonScroll = nullptr;
  QPointer<QPushButton> m_repeatButton;
  std::unique_ptr<clsHeldRepeat> m_repeat;
  int m_doubleClickTime = -1;
  bool m_connected = false;
  bool m_loaded = false;
  bool m_unloaded = false;
  std::unique_ptr<clsArvelleFpgaDownload> m_download;
  modMain::DialogState cdlFiles;
  bool m_advancedShown = false;
  bool m_loggingShown = false;
  bool m_stripShown = false;
  bool m_recipeShown = false;
};
