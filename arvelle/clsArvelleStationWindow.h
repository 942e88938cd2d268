#pragma once
// The Arvelle work station's window: the control frame (value entries with
// their step and send buttons, the mode and switch buttons), the status
// frame (seven lamps, nine value labels, the faults box), the Close button,
// the three-panel status bar and the menus and toolbar of its command
// surface, which the station fills. It shows what the station tells it and
// reports its activation and its close box; it runs no command itself.
#include "arvelle/modArvelleStatus.h"
#include "commands/clsCommandSurface.h"
#include "common/clsWindowFrame.h"

#include <QMainWindow>
#include <array>

class Panelry;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class clsArvelleStationWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit clsArvelleStationWindow(QWidget* parent = nullptr);
  ~clsArvelleStationWindow() override;

  clsCommandSurface& Commands() { return m_commands; }
  // Puts the surface's menu bar and toolbar in place once it is built.
  void PlaceCommands();

  void SetLamp(modArvelleStatus::Lamp l, quint32 lngColor);
  quint32 LampColor(modArvelleStatus::Lamp l) const { return m_lampColors[size_t(l)]; }
  void SetValue(modArvelleStatus::Value v, const QString& strText);
  QString ValueText(modArvelleStatus::Value v) const;
  void SetFaults(const QString& strText);
  QString FaultsText() const;
  // Panels 1 to 3.
  void SetStatusPanel(int intPanel, const QString& strText);
  QString StatusPanel(int intPanel) const;

  // The controls EnableControls switches, in its order.
  void EnableControls(bool boolEnabled);
  // From now on a close request closes the window (the program's exit).
  void setUnloading() { m_frame->setUnloading(true); }
  // The window's next activation raises Activated even when one of its own
  // windows had the focus before.
  void CountNextActivation() { m_frame->CountNextActivation(); }

  // Controls, named as the window's own.
  Panelry* fmeControl = nullptr;
  Panelry* fmeControlRS232InterfaceEnable = nullptr;
  Panelry* fmeControlRfOnOff = nullptr;
  Panelry* fmeControlPulsingEnable = nullptr;
  Panelry* fmeControlCexEnable = nullptr;
  Panelry* fmeControlLevelingMode = nullptr;
  Panelry* fmeStatus = nullptr;
  // The three value entries: 0 setpoint, 1 pulse high time, 2 pulse low time.
  std::array<QLabel*, 3> lblControlEntry{};
  std::array<QLineEdit*, 3> txtControlEntry{};
  // Per entry: fast down, slow down, slow up, fast up.
  std::array<std::array<QPushButton*, 4>, 3> cmdControlStep{};
  std::array<QPushButton*, 3> cmdControlSend{};
  QPushButton* cmdControlRS232InterfaceEnable = nullptr;
  QPushButton* cmdControlRS232InterfaceDisable = nullptr;
  QPushButton* cmdControlRfOn = nullptr;
  QPushButton* cmdControlRfOff = nullptr;
  QPushButton* cmdControlPulsingEnable = nullptr;
  QPushButton* cmdControlPulsingDisable = nullptr;
  QPushButton* cmdControlCexEnable = nullptr;
  QPushButton* cmdControlCexDisable = nullptr;
  QPushButton* cmdControlLevelingModeForward = nullptr;
  QPushButton* cmdControlLevelingModeLoad = nullptr;
  QPushButton* cmdControlLevelingModeExternal = nullptr;
  QPushButton* cmdControlLevelingModeOpenLoop = nullptr;
  QPushButton* cmdControlSaveConfig = nullptr;
  QPushButton* cmdClose = nullptr;
  std::array<QFrame*, modArvelleStatus::LampCount> shpStatus{};
  // The lamp captions, then the value captions and "Faults:".
  QList<QLabel*> lblStatusCaptions;
  std::array<QLabel*, modArvelleStatus::ValueCount> lblStatusValue{};
  // The "Controller Output:" caption, one of the advanced options.
  QLabel* lblStatusControllerOutput = nullptr;
  QPlainTextEdit* txtStatusFaults = nullptr;

 signals:
  void Activated();
  // The close box or Close: the station hides the window.
  void CloseRequested();

 private:
  void CreateControls();

  clsCommandSurface m_commands;
  std::array<quint32, modArvelleStatus::LampCount> m_lampColors{};
  std::array<QLabel*, 3> m_panels{};
  clsWindowFrame* m_frame = nullptr;
};
