#pragma once
// The VEXA work station's controls, menu entries and timers: made by the
// station's build steps (the engine's timers from its load to its unload,
// else null), held by the window as a member and read through its
// Controls() from outside.
#include "vexastation/modVexaChildren.h"
#include "vexastation/modVexaLayout.h"

#include <QVector>
#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QTabBar;
class QToolBar;
class QWidget;
class clsPanelStatusBar;
class clsXTimer;

struct clsVexaStationControls {
  static constexpr int ChildWindowCount = modVexaChildren::Count;

  QToolBar* tbrToolbar = nullptr;
  QWidget* tabData = nullptr;
  QTabBar* tabDataTabs = nullptr;
  std::array<QFrame*, modVexaLayout::PageCount> picTab{};
  // The control view's controls scroll inside page 4 when the page is
  // shorter than they need.
  QScrollArea* scrControlView = nullptr;
  QWidget* picControlView = nullptr;
  QPushButton* cmdShowControl = nullptr;
  QPushButton* cmdHideControl = nullptr;
  QScrollBar* vsbScrollReadBacks = nullptr;
  QScrollBar* vsbScrollFaults = nullptr;
  QScrollBar* vsbScrollWarnings = nullptr;
  QListWidget* lstCollectionList = nullptr;
  QListWidget* lstCollectionListFiltered = nullptr;
  QLineEdit* txtFilterCollectionList = nullptr;
  std::array<QLabel*, 3> lblInstructions{};
  QVector<QLabel*> lblReadBack;  // index 0 is the pattern row
  QVector<QLineEdit*> txtReadBack;
  QVector<QFrame*> shpFault;
  QVector<QLabel*> lblFault;
  QVector<QFrame*> shpWarning;
  QVector<QLabel*> lblWarning;
  QFrame* shpStatusRfOn = nullptr;
  QFrame* shpStatusFault = nullptr;
  QFrame* shpStatusWarning = nullptr;
  QFrame* shpStatusInterfaceHasControl = nullptr;
  QLabel* lblStatusRfOn = nullptr;
  QLabel* lblStatusFault = nullptr;
  QLabel* lblStatusWarning = nullptr;
  QLabel* lblStatusInterfaceHasControl = nullptr;
  clsPanelStatusBar* sbrStatus = nullptr;
  clsPanelStatusBar* sbrVexaStatus = nullptr;
  clsPanelStatusBar* sbrUnitStatus = nullptr;

  QAction* mnuFileSaveVexaGetPutTable = nullptr;
  QAction* mnuFileSaveVexaFaultWarningTable = nullptr;
  QAction* mnuFileClose = nullptr;
  QAction* mnuViewShowControl = nullptr;
  QAction* mnuViewHideControl = nullptr;
  std::array<QAction*, 4> mnuControl{};
  QAction* mnuControlAutoInterfaceEnable = nullptr;
  std::array<QAction*, ChildWindowCount> mnuWindowStickLeft{};
  std::array<QAction*, ChildWindowCount> mnuWindowStickRight{};
  std::array<QAction*, 12> mnuVexaPortBaudRateValue{};

  clsXTimer* tmrConnect = nullptr;
  clsXTimer* tmrReadBacks = nullptr;
  clsXTimer* tmrListsPerSecond = nullptr;
};
