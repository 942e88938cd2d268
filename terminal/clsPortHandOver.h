#pragma once
// Who talks on the terminal port: the terminal (its receive timer and its
// recipe builder), the Arvelle work station, or the VEXA work station while
// the VEXA port shares the terminal port. The terminal window reports
// activations here; this class decides and tells each party. No widgets:
// which window is active comes in through TerminalSideActive and the
// stations' ActiveForm.
//
// Activating a work station hands it the port at once; activating the
// terminal side (the terminal, its recipe builder, the add-macro-button
// dialog or the options dialog) takes it back 300 ms later, judged by the
// window that is active when the timer fires (before the stations' waits
// of that hand-over move the activation). With a VEXA port of its own,
// the VEXA station stays connected and only has the unit's interface
// disabled when the user returns to the terminal.
#include "io/frmDualPortSettings.h"
#include "terminal/IArvelleWorkStation.h"
#include "terminal/IRecipeBuilder.h"
#include "terminal/IVexaWorkStation.h"
#include "terminal/clsScreenEngine.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class clsXTimer;

class clsPortHandOver : public QObject {
  Q_OBJECT
 public:
  static constexpr int ActivateDelayMs = 300;

  explicit clsPortHandOver(QObject* parent = nullptr);

  // The parties; any may be missing (a step that needs it is skipped).
  void setVexaWorkStation(IVexaWorkStation* obj) { m_vexa = obj; }
  void setArvelleWorkStation(IArvelleWorkStation* obj) { m_arvelle = obj; }
  void setRecipeBuilder(IRecipeBuilder* obj) { m_recipe = obj; }
  void setPortSettings(frmDualPortSettings* obj) { m_ports = obj; }
  void setScreenEngine(clsScreenEngine* obj) { m_engine = obj; }

  // True when the active window is one of the terminal side's windows.
  std::function<bool()> TerminalSideActive;
  // True once the terminal window's unload began: the timer does nothing.
  std::function<bool()> Unloading;
  // Sends the terminal window behind all other windows.
  std::function<void()> SendTerminalToBack;
  // Brings the terminal window in front, active, with the keyboard in its
  // pane (unless another of the terminal side's windows is active).
  std::function<void()> BringTerminalToFront;

  clsXTimer* ActivateTimer() const { return tmrActivate; }
  bool VexaSharesTerminalPort() const;

  // From a station's taking of the terminal port to its hand-back, what the
  // user sends from the terminal (typed keys, text macro buttons) would
  // reach the unit while the station still talks to it: it is held here
  // and goes out through SendHeld, in order, once the port is back. True
  // when held; false when the port is the terminal's (send it yourself).
  // At most MaxHeldCharacters are held; more are dropped with a log line.
  static constexpr int MaxHeldCharacters = 65536;
  bool HoldSend(const QString& strText);
  bool PortLent() const { return m_lent; }
  QString HeldText() const { return m_held; }
  std::function<void(const QString&)> SendHeld;
  // Where the log lines of the held text go.
  std::function<void(const QString&)> LogLine;

 public slots:
  // The terminal window or its recipe builder became active.
  void Form_Activate();
  void tmrActivate_Timer();
  void frmVexaStation_Activated();
  void frmArvelleStation_Activated();

 private:
  void TakeFromTerminal();
  void GiveBackToTerminal();

  bool m_lent = false;
  bool m_overflowLogged = false;
  QString m_held;

  clsXTimer* tmrActivate = nullptr;
  QPointer<IVexaWorkStation> m_vexa;
  QPointer<IArvelleWorkStation> m_arvelle;
  QPointer<IRecipeBuilder> m_recipe;
  QPointer<frmDualPortSettings> m_ports;
  QPointer<clsScreenEngine> m_engine;
};
