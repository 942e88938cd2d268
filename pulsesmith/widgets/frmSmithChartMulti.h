#pragma once
// The four-channel Smith chart window. An owner (the VEXA or the Zephrel
// work station) creates it once, sets WinRegistrySection, calls Load, hands
// it the debug log, feeds it reflection coefficients and calls Unload at
// exit, which writes the settings. A user's close only hides it.
//
// Top to bottom: the toolbar (its buttons, the menus and their command
// table come with the window's command surface), the options panel with
// the four channel rows, the background switch and Hide Mouse Hover
// Locations, the square chart with the grid over its tails, and the hover
// readouts with the "Replaying" label.
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsChildWindowEvents.h"
#include "pulsesmith/clsSmithChartSettings.h"
#include "pulsesmith/clsSmithChartStore.h"
#include "pulsesmith/clsSmithReplay.h"
#include "pulsesmith/clsSmithTailDrawing.h"
#include "pulsesmith/widgets/clsSmithTailCanvas.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QCheckBox;
class clsWindowFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class clsColorPicker;
class clsErrorLog;
class clsPlotCanvas;
class clsChartFileCommands;
struct ChartFileTexts;
class frmDualPortSettings;
class IIOChannel;

class frmSmithChartMulti : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int ChannelTotal = clsSmithChartStore::ChannelTotal;
  static constexpr uint32_t BlackBackground = 0x02000000;
  static constexpr uint32_t WhiteBackground = 0x02FFFFFF;

  explicit frmSmithChartMulti(QWidget* parent = nullptr);
  ~frmSmithChartMulti() override;

  // Owner's side.
  void ErrorLogObj(clsErrorLog* objNewErrorLog);
  void WinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  QString RegistrySection() const { return m_section; }
  void Load();
  // Writes the settings and closes the window for good (program exit).
  void Unload();
  // Back to the last normal or maximised state, with the focus.
  void Restore();
  clsChildWindowEvents& Events() { return m_events; }
  // The menus and toolbar: owners hide what they do not serve by name and
  // by 1-based button position.
  clsCommandSurface& Commands() { return m_commands; }

  // Port mirrors (owner calls); failures reach the caller.
  void SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) {
    m_ports.SetTerminalPortStatus(frmPortSettings, strWindowCaption);
  }
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption) {
    m_ports.SetVexaPortStatus(frmPortSettings, strWindowCaption);
  }
  void SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption) {
    m_ports.SetZephrelPortStatus(objIOChannel, strWindowCaption);
  }

  SmithAppendResult AppendGammaPoint(qint16 channel, const PolarNumber& gamma) {
    return m_store.AppendGammaPoint(channel, gamma);
  }
  SmithAppendResult AppendGammaPointDegrees(qint16 channel, const PolarNumber& gamma) {
    return m_store.AppendGammaPointDegrees(channel, gamma);
  }
  qint16 ChannelCount() const { return m_store.ChannelCount(); }
  bool GraphEmpty() const { return m_store.GraphEmpty(); }
  // Whether File > Save Smith Chart As... is enabled (a channel holds points).
  bool SaveGraphAsEnabled() const { return m_saveGraphAsEnabled; }

  // Commands (their menu items and toolbar buttons come with the command
  // surface).
  void mnuViewClearAllChannels_Click() { m_store.ClearAllChannels(); }
  void mnuViewReplay_Click() { m_replay.mnuViewReplay_Click(); }
  void mnuViewReplayStop_Click() { m_replay.mnuViewReplayStop_Click(); }
  // Save Smith Chart As... (a data file, or a bitmap for a ".bmp" name) and
  // Print Smith Chart...; owners call them from their own File menus.
  void mnuFileSaveGraphAs_Click();
  void mnuFilePrintGraph_Click();
  clsChartFileCommands& FileCommands() { return *m_files; }
  // What its Save and Print show and write.
  static ChartFileTexts FileTexts();
  // Close: raises Closing and hides the window.
  void mnuFileClose_Click();
  // Shows or hides the options panel and lays the window out again.
  void ShowOptions(bool boolShow);
  bool OptionsVisible() const { return m_optionsVisible; }
  bool ReplayEnabled() const { return !m_replay.Replaying(); }
  bool ReplayStopEnabled() const { return m_replay.Replaying(); }

  // The hover readout for a mouse position in the chart's scale.
  void picGraph_MouseMove(double x, double y);

  // For the window's tests and the picture commands.
  clsSmithChartStore& Store() { return m_store; }
  clsSmithTailDrawing& Drawing() { return m_drawing; }
  clsSmithReplay& Replay() { return m_replay; }
  clsPlotCanvas* Chart() const { return picGraph; }
  QWidget* Client() const { return m_client; }
  QToolBar* Toolbar() const { return tbrToolbar; }
  int LastWindowState() const;

 signals:
  // A channel received its first point after being empty, or Clear All
  // Channels ran: the owner reads SaveGraphAsEnabled.
  void SaveGraphAsEnabledChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildCommands();
  void mnuHelpShowDebugLog_Click();
  void mnuHelpClearDebugLog_Click();
  void mnuHelpAbout_Click();
  clsErrorLog& DebugLog();
  void Layout();
  void SetOptionsVisible(bool boolShow);
  void SetDrawLinesImage(int channel);
  void SetDrawLinesImageDown(int channel);
  void ApplyScheme();

  void chkActive_Click(int channel);
  void txtTailLength_LostFocus(int channel);
  void imgDrawLines_MouseUp(int channel, QPoint at);
  void optBackgroundColor_Click(int index);
  void chkHideMouseHoverLocations_Click();
  void clrColor_Change(int channel);
  void picGraph_Resized();

  int ChannelOf(QObject* control) const;
  SmithChartSettings CurrentSettings() const;

  QString m_section = QStringLiteral("SmithChartMulti");
  clsErrorLog* m_errorLog = nullptr;
  clsChildWindowEvents m_events;
  clsCommandSurface m_commands;
  clsPortStatusMirror m_ports;
  std::unique_ptr<clsErrorLog> m_privateLog;  // when no owner handed one in
  clsSmithChartStore m_store;
  clsSmithTailDrawing m_drawing;
  clsSmithReplay m_replay;
  std::unique_ptr<clsSmithTailCanvas> m_surface;
  std::unique_ptr<clsChartFileCommands> m_files;

  int m_backgroundIndex = 0;
  clsWindowFrame* m_frame = nullptr;
  bool m_inLayout = false;
  bool m_optionsVisible = true;
  bool m_saveGraphAsEnabled = false;
  bool m_unloading = false;
  bool m_inTailLengthCheck = false;

  QWidget* m_client = nullptr;
  QToolBar* tbrToolbar = nullptr;
  QGroupBox* fmeOptions = nullptr;
  QGroupBox* fmeChannelOptions = nullptr;
  QGroupBox* fmeBackgroundColor = nullptr;
  std::array<QLabel*, 4> lblHeadings{};
  std::array<QLabel*, ChannelTotal> lblChannel{};
  std::array<QCheckBox*, ChannelTotal> chkActive{};
  std::array<QLineEdit*, ChannelTotal> txtTailLength{};
  std::array<clsColorPicker*, ChannelTotal> clrColor{};
  std::array<QLabel*, ChannelTotal> imgDrawLines{};
  std::array<QRadioButton*, 2> optBackgroundColor{};
  QCheckBox* chkHideMouseHoverLocations = nullptr;
  clsPlotCanvas* picGraph = nullptr;
  // Captions then values: real and imaginary impedance, ratio, magnitude, phase.
  std::array<QLabel*, 5> lblReadoutCaptions{};
  std::array<QLabel*, 5> lblReadoutValues{};
  QLabel* lblReplaying = nullptr;
};
