/*
 * Passes the terminal port around by stopping or starting the engine's receiving, halting the
 * recipe builder and connecting or disconnecting the stations. A station's activation acts at
 * once, while Form_Activate only arms the timer whose tick may return the port. The m_lent flag
 * joins the two halves: it makes HoldSend collect text until GiveBackToTerminal releases it.
 */
#include "terminal/clsPortHandOver.h"

#include "common/clsXTimer.h"
#include "io/frmDualPortSettings.h"
#include "terminal/IArvelleWorkStation.h"
#include "terminal/IRecipeBuilder.h"
#include "terminal/IVexaWorkStation.h"
#include "terminal/clsScreenEngine.h"

#include <algorithm>
#include <utility>

clsPortHandOver::clsPortHandOver(QObject* parent) : QObject(parent), tmrActivate(new clsXTimer(this)) {
  tmrActivate->setInterval(ActivateDelayMs);
  connect(tmrActivate, &clsXTimer::Tick, this, &clsPortHandOver::tmrActivate_Timer);
}

bool clsPortHandOver::VexaSharesTerminalPort() const { return m_ports && m_ports->VexaIOIsTerminalIO(); }

void clsPortHandOver::Form_Activate() {
  // An activation while the delay runs does not restart it.
  tmrActivate->setEnabled(true);
}

void clsPortHandOver::tmrActivate_Timer() {
  tmrActivate->setEnabled(false);
  if (Unloading && Unloading()) return;
  // Judged now: a disconnect below may show a wait that moves the
  // activation for a while.
  const bool terminalSide = TerminalSideActive && TerminalSideActive();
  if (m_arvelle && !m_arvelle->ActiveForm()) m_arvelle->Disconnect();
  const bool shared = VexaSharesTerminalPort();
  const bool vexaLeaves = shared && m_vexa && !m_vexa->ActiveForm();
  if (vexaLeaves) m_vexa->Disconnect();
  // The disconnects above also apply when an unrelated window is active; only the return of the
  // port needs the terminal side.
  if (!terminalSide) return;
  if (vexaLeaves && BringTerminalToFront) BringTerminalToFront();
  if (!shared && m_vexa) m_vexa->InterfaceDisable();
  if (m_engine) m_engine->StartReceive();
  if (m_recipe) m_recipe->setHalt(false);
  GiveBackToTerminal();
}

void clsPortHandOver::TakeFromTerminal() {
  if (m_engine) m_engine->StopReceive();
  if (m_recipe) m_recipe->setHalt(true);
  if (!m_held.isEmpty() && LogLine)
    LogLine(QStringLiteral("TakeFromTerminal - Held Terminal Text Dropped, The Port Went To A Station Again: %1 Characters")
                .arg(m_held.size()));
  m_held.clear();
  m_lent = true;
  m_overflowLogged = false;
}

void clsPortHandOver::GiveBackToTerminal() {
  if (!m_lent) return;
  // Flag and text are both reset before SendHeld runs, so text it passes back through HoldSend is
  // not held again.
  m_lent = false;
  const QString held = std::exchange(m_held, QString());
  if (!held.isEmpty() && SendHeld) SendHeld(held);
}

bool clsPortHandOver::HoldSend(const QString& strText) {
  if (!m_lent) return false;
  // With 65530 characters held, 10 more leave room for 6: the first 6 are kept and 4 dropped. The
  // result is still true, so the caller does not send them itself.
  const qsizetype room = MaxHeldCharacters - m_held.size();
  if (strText.size() > room && !m_overflowLogged) {
    m_overflowLogged = true;
    if (LogLine)
      LogLine(QStringLiteral("HoldSend - Held Terminal Text Full, Dropped: %1 Characters").arg(strText.size() - room));
  }
  m_held += strText.left(std::max<qsizetype>(0, room));
  return true;
}

void clsPortHandOver::frmVexaStation_Activated() {
  if (SendTerminalToBack) SendTerminalToBack();
  // With a port of its own, the VEXA station leaves the terminal receiving and nothing is held.
  if (VexaSharesTerminalPort()) {
    if (m_arvelle) m_arvelle->Disconnect();
    TakeFromTerminal();
  }
  if (m_vexa) m_vexa->Connect(m_ports);
}

void clsPortHandOver::frmArvelleStation_Activated() {
  if (SendTerminalToBack) SendTerminalToBack();
  TakeFromTerminal();
  if (VexaSharesTerminalPort() && m_vexa) m_vexa->Disconnect();
  if (!m_arvelle) return;
  if (m_ports && m_ports->PortOpen(frmDualPortSettings::TerminalPortIndex)) {
    m_arvelle->Connect();
  } else {
    m_arvelle->Disconnect();
  }
}
