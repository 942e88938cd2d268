#pragma once
// The strip chart window: up to five of its owner's items drawn live against
// relative time, over the strip chart model. It adds the options panel (axis
// rows, time-axis mode, colour scheme), the labels around the graph and the
// readouts, the mouse on the graph, the range dialogs, the per-owner
// settings, the layout in twips, the menus, pop-up menu and toolbar from one
// command table, and the port-status mirrors.
//
// What an owner does, in this order: create it, set WinRegistrySection, call
// Load(), give it the debug log, set its caption, hide what it does not
// serve, LoadList and hand it port status; Unload() when the owner unloads.
// Closing it (File > Close, Esc, the close box) only hides it.
#include "charts/clsStripChartModel.h"
#include "commands/clsCommandSurface.h"
#include "commands/clsPortStatusMirror.h"
#include "common/clsChildWindowEvents.h"
#include "common/clsErrorLog.h"
#include "common/clsSettingsTable.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class IIOChannel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class clsWindowFrame;
class clsClickEvents;
class clsPlotCanvas;
class clsChartFileCommands;
class frmAxisRange;
class frmColorChooser;
class frmDualPortSettings;
class frmXAxisRange;

class frmStripChart : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int AxisCount = clsStripChartModel::AxisCount;
  static constexpr int TwipsPerPixel = 15;

  explicit frmStripChart(std::unique_ptr<IStopwatch> stopwatch = nullptr, QWidget* parent = nullptr);
  ~frmStripChart() override;

  // ---- Lifetime ----
  void Load();
  void Unload();
  bool IsLoaded() const { return m_loaded; }

  // ---- Members for the owner ----
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);
  clsErrorLog& ErrorLog() { return m_log.Get(); }
  void Restore();
  QString WinRegistrySection() const { return m_section; }
  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  int ScrollingType() const { return m_model.ScrollingType; }
  // 0 Fixed or 1 Scrolling; anything else throws std::invalid_argument.
  void setScrollingType(int scoScrollingType);
  // Chooses a time-axis option as a click on it does: 0 Fixed or 1
  // Scrolling (anything else throws std::invalid_argument); the option
  // already chosen stays as it is, with nothing run again.
  void ChooseTimeAxisOption(int intIndex);
  // Ticks or unticks the Active box of axis i as a click does: the chart
  // then reports the axis by YAxisActivated or YAxisDeactivated, and refuses
  // an item shown on another active axis with its box.
  void SetYAxisActive(int intYAxisIndex, bool boolActive);
  bool YAxisActive(int intYAxisIndex) const;

  bool LoadList(const QStringList& strList, const QList<bool>& boolBooleanDataType,
                const QList<bool>& boolCanNotBeGraphed);
  // Chooses the item of axis i by its exact text and ticks or unticks it,
  // for an owner restoring its list file; false when there is no such axis
  // or item. Runs inside the owner's step, so a duplicate's box waits for
  // the event loop.
  bool SetYAxis(int intYAxisIndex, const QString& strCaption, bool boolActive);
  void AppendSinglePoint(int intYAxisIndex, float sngValue) { m_model.AppendSinglePoint(intYAxisIndex, sngValue); }
  void AppendBooleanPoint(int intYAxisIndex, bool boolValue) { m_model.AppendBooleanPoint(intYAxisIndex, boolValue); }
  void OverflowTimer() { m_model.OverflowTimer(); }
  void ShowOptions(bool boolShowOptions);

  void SetTerminalPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetVexaPortStatus(const frmDualPortSettings& frmPortSettings, const QString& strWindowCaption);
  void SetZephrelPortStatus(const IIOChannel& objIOChannel, const QString& strWindowCaption);

  // ---- Commands (public: owners run them from their own entries) ----
  void mnuFileSaveGraphAs_Click();
  void mnuFilePrintGraph_Click();
  void mnuFileClose_Click();
  void mnuViewSetTimeScrollingAutoFit_Click();
  void mnuViewSetTimeScrolling_Click();
  void mnuViewClearAllAxes_Click();
  void mnuViewResetYAxisAutoFitRanges_Click();
  void mnuHelpShowDebugLog_Click();
  void mnuHelpClearDebugLog_Click();
  void mnuHelpAbout_Click();

  // ---- Options panel and labels ----
  void MoveXLabels();
  void MoveYLabels();
  void ClearCoordinates();
  void ApplyXAxisRange();
  void ShowYAxisRange(int k);
  void YAxisRangeApplied(int k);
  void ApplyYAxisRange(int j);
  // The colour picker of axis i reported a colour (0x00BBGGRR).
  void SetAxisColor(int i, uint32_t colour);

  // ---- Parts for owners and tests ----
  clsStripChartModel& Model() { return m_model; }
  // The window's stored keys with their types, bounds and defaults, in the
  // order the unload writes them.
  clsSettingsTable Settings() const;
  clsCommandSurface& Commands() { return m_commands; }
  clsChildWindowEvents& Events() { return m_events; }
  clsChartFileCommands& FileCommands() { return *m_files; }
  clsClickEvents& GraphRightClicks() { return *objGraphRightClicks; }
  clsPlotCanvas* Graph() const { return picGraph; }
  QWidget* ClientArea() const { return m_client; }
  frmXAxisRange* XAxisRangeDialog() const { return frmXAxisTimeRange; }
  frmAxisRange* YAxisRangeDialog(int k) const { return frmYAxisRange[size_t(k)]; }
  // The colour chooser of axis i, which its colour button opens.
  frmColorChooser* ColorChooser(int i) const { return frmYColor[size_t(i)]; }
  // The image key an axis's auto-fit or draw-lines button shows.
  QString AutoFitImageKey(int i) const { return m_autoFitKey[size_t(i)]; }
  QString DrawLinesImageKey(int i) const { return m_drawLinesKey[size_t(i)]; }
  static QPixmap ButtonImage(const QString& key);
  int BackgroundChoice() const { return m_background; }
  double AcrossSpacing() const { return m_across; }
  double DownSpacing() const { return m_down; }
  // Positions in twips within the client area.
  static int Tw(int px) { return px * TwipsPerPixel; }
  static int Px(double tw) { return int(tw / TwipsPerPixel + (tw >= 0 ? 0.5 : -0.5)); }

  // Controls, named as the window's own.
  QGroupBox* fmeOptions = nullptr;
  QGroupBox* fmeYSettings = nullptr;
  QGroupBox* fmeTimePlot = nullptr;
  QGroupBox* fmeBackgroundColor = nullptr;
  std::array<QLabel*, AxisCount> lblYs{};
  std::array<QCheckBox*, AxisCount> chkYActive{};
  std::array<QComboBox*, AxisCount> cboYs{};
  std::array<QToolButton*, AxisCount> clrYColor{};
  std::array<QLabel*, AxisCount> imgYAutoFit{};
  std::array<QLabel*, AxisCount> imgYDrawLines{};
  QLabel* lblYActive = nullptr;
  QLabel* lblYChoices = nullptr;
  QLabel* lblYColor = nullptr;
  QLabel* lblYAutoFit = nullptr;
  QLabel* lblDrawLines = nullptr;
  QCheckBox* chkUseMax = nullptr;
  QLabel* lblPointSize = nullptr;
  QComboBox* cboPointSize = nullptr;
  std::array<QRadioButton*, 2> optScrolling{};
  std::array<QRadioButton*, 2> optBackgroundColor{};
  QLabel* lblContextMenuInstructions = nullptr;
  QLabel* lblSizeAxesInstructions = nullptr;
  QLabel* lblAutofitInstructions = nullptr;
  QLabel* lblZoomInstructions = nullptr;
  std::array<QLabel*, 5> lblXTime{};
  // lblY[i][r]: axis i (Y1..Y5), row r (0 top .. 4 bottom).
  std::array<std::array<QLabel*, 5>, AxisCount> lblY{};
  std::array<QLabel*, AxisCount> lblYCoordinate{};
  QLabel* lblXCoordinate = nullptr;
  QLabel* lblTime = nullptr;
  QToolButton* cmdScrollBackward = nullptr;
  QToolButton* cmdScrollForward = nullptr;
  QLabel* lblScrollBackward = nullptr;
  QLabel* lblScrollForward = nullptr;

 signals:
  // Activated, Closing, the port and the show requests are raised through
  // Events(), the child-window family.
  void SaveGraphAsEnabledChange();
  void PrintGraphEnabledChange();
  void NewYAxisChosen(int intYAxisIndex, const QString& strDescription, int intListIndex);
  void YAxisActivated(int intYAxisIndex, const QString& strDescription, int intListIndex, bool boolValueIsBoolean);
  void YAxisDeactivated(int intYAxisIndex, int intListIndex);

 public slots:
  void cboYs_Click(int i);
  void chkYActive_Click(int i);
  void optScrolling_Click(int index);
  void optBackgroundColor_Click(int index);
  void picGraph_MouseDown(Qt::MouseButton button, double x, double y);
  void picGraph_MouseMove(double x, double y);
  void picGraph_MouseUp(Qt::MouseButton button, double x, double y);
  void Form_Resize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void BuildCommands();
  // The File entries follow the model's enable events.
  void SetSaveGraphAsEnabled(bool enabled);
  void SetPrintGraphEnabled(bool enabled);
  void WireModel();
  void LoadSettings();
  void SaveSettings();
  void ApplyOptionsShown(bool show);
  void SyncTicks();
  void FillAxisLists();
  void SetImage(QLabel* image, const QString& key);
  void ImagePressed(QLabel* image, bool autoFit, int i);
  void ImageReleased(QLabel* image, bool autoFit, int i, const QPoint& at);
  void PickColor(int i);
  void ColourAxisWidgets(int i, uint32_t colour);
  void MirrorFileEntries();
  void LogError(const QString& text);

  clsStripChartModel m_model;
  clsChildWindowEvents m_events;
  clsCommandSurface m_commands;
  clsPortStatusMirror m_ports;
  clsErrorLogRef m_log;
  QString m_section = QStringLiteral("StripChart");
  clsWindowFrame* m_frame = nullptr;
  bool m_resizing = false;
  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_tickGuard = false;
  bool m_ownerSetsAxis = false;  // SetYAxis runs: boxes are deferred
  bool m_fillingLists = false;
  int m_background = 0;
  double m_across = 0.0;  // twips between vertical grid lines
  double m_down = 0.0;    // twips between horizontal grid lines
  std::array<QString, AxisCount> m_autoFitKey;
  std::array<QString, AxisCount> m_drawLinesKey;
  bool m_settingChoosers = false;

  QWidget* m_client = nullptr;
  clsPlotCanvas* picGraph = nullptr;
  clsChartFileCommands* m_files = nullptr;
  clsClickEvents* objGraphRightClicks = nullptr;
  frmXAxisRange* frmXAxisTimeRange = nullptr;
  std::array<frmAxisRange*, AxisCount> frmYAxisRange{};
  std::array<frmColorChooser*, AxisCount> frmYColor{};
};
