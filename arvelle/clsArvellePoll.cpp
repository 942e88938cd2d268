/*
 * Keeps a status request circulating on the command channel and lets recipes and queued commands
 * take their turns. A tick of the receive timer sends "T" and normally leaves the timer off; the
 * reply comes back through objQclHost_CommandFinished, updates the display and starts the timer
 * again. With a recipe running, m_state alternates between 0, the poll's turn, and 1, the recipe's
 * turn, and m_recipeHolds marks the time in which the recipe has the channel.
 */
#include "arvelle/clsArvellePoll.h"

#include "common/clsXTimer.h"
#include "common/modSteps.h"
#include "protocols/clsQclHost.h"

#include <exception>

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString StatusCommand = QStringLiteral("T");
const QString RevisionCommand = QStringLiteral("Z");

QString Description(const std::exception& e) { return QString::fromLocal8Bit(e.what()); }
}  // namespace

clsArvellePoll::clsArvellePoll(IArvelleCommandHost* host, IArvellePollSite* site, QObject* parent)
    : QObject(parent),
      m_host(host),
      m_site(site),
      tmrReceiveLoop(new clsXTimer(this)),
      tmrSendControlCommand(new clsXTimer(this)) {
  tmrReceiveLoop->setInterval(PollInterval);
  tmrSendControlCommand->setInterval(SendDelay);
  connect(tmrReceiveLoop, &clsXTimer::Tick, this, &clsArvellePoll::tmrReceiveLoop_Timer);
  connect(tmrSendControlCommand, &clsXTimer::Tick, this, &clsArvellePoll::tmrSendControlCommand_Timer);
}

clsArvellePoll::~clsArvellePoll() { StopTimers(); }

void clsArvellePoll::StopTimers() {
  tmrReceiveLoop->setEnabled(false);
  tmrSendControlCommand->setEnabled(false);
}

void clsArvellePoll::StartPoll() { tmrReceiveLoop->setEnabled(true); }

// The interval is reset because a recipe turn or a refused "T" may have left 10 or 100 ms in it.
// Clearing m_recipeHolds keeps a later frmRecipe_RecipeStopped from starting the poll again.
void clsArvellePoll::StopStatusPoll() {
  tmrReceiveLoop->setEnabled(false);
  tmrReceiveLoop->setInterval(PollInterval);
  m_recipeHolds = false;
  m_retrying = false;
  m_site->setRecipeHalt(true);
  m_state = 0;
  m_host->StopCommand(false);
}

void clsArvellePoll::QueueControlCommand(const QString& strCommand, const QString& strFailureText,
                                         const QString& strFailureTitle) {
  StopStatusPoll();
  m_pending = {strCommand, strFailureText, strFailureTitle, true};
  tmrSendControlCommand->setEnabled(true);
}

void clsArvellePoll::tmrSendControlCommand_Timer() {
  tmrSendControlCommand->setEnabled(false);
  if (!m_pending.Set) return;
  // Copied and cleared before the send, so that a command queued while the send or its failure box
  // is running isn't wiped afterwards.
  const Pending p = m_pending;
  m_pending = {};
  if (!m_host->SendCommand(p.Command, false)) m_site->ShowCommandFailure(p.FailureTitle, p.FailureText);
}

void clsArvellePoll::tmrReceiveLoop_Timer() {
  tmrReceiveLoop->setEnabled(false);
  try {
    switch (m_state) {
      case 0: {
        const bool taken = m_host->SendCommand(StatusCommand, false);
        if (m_site->RecipeRunning()) {
          // The next tick belongs to the recipe. The interval goes back to 1 ms because
          // HandBackFromRecipe left 10 ms for the "T" just sent; a refusal below replaces it with
          // 100 ms.
          m_state = 1;
          tmrReceiveLoop->setInterval(PollInterval);
        }
        if (!taken) {
          // No reply will come to start the next turn: try again later.
          m_retrying = true;
          tmrReceiveLoop->setInterval(RefusedRetryInterval);
          tmrReceiveLoop->setEnabled(true);
        } else if (m_retrying) {
          m_retrying = false;
          tmrReceiveLoop->setInterval(PollInterval);
        }
        break;
      }
      case 1:
        if (m_site->RecipeRunning()) {
          // The timer stays off from here: the recipe has the channel until frmRecipe_RecipeLooped
          // or frmRecipe_RecipeStopped hands it back.
          m_recipeHolds = true;
          m_site->setRecipeHalt(false);
        } else {
          // The recipe ended between the "T" and this turn, so the poll simply goes on.
          m_state = 0;
          tmrReceiveLoop->setEnabled(true);
        }
        break;
      default:
        Log(QStringLiteral("tmrReceiveLoop_Timer - Unknown Control Loop State: ") + QString::number(m_state));
        m_site->setRecipeHalt(true);
        m_state = 0;
        tmrReceiveLoop->setEnabled(true);
        break;
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("tmrReceiveLoop_Timer - ") + Description(e));
    m_site->setRecipeHalt(true);
    m_state = 0;
    tmrReceiveLoop->setEnabled(true);
  }
}

// Halts the recipe before the poll's timer starts, so the two don't send at the same time.
// Clearing m_recipeHolds first keeps a stop that follows a loop from handing back twice.
void clsArvellePoll::HandBackFromRecipe(int interval) {
  m_recipeHolds = false;
  m_site->setRecipeHalt(true);
  m_state = 0;
  tmrReceiveLoop->setInterval(interval);
  tmrReceiveLoop->setEnabled(true);
}

void clsArvellePoll::frmRecipe_RecipeLooped() { HandBackFromRecipe(AfterRecipeInterval); }

void clsArvellePoll::frmRecipe_RecipeStopped() {
  // Stopped between the poll's release and its next tick (by the user, or
  // a step that could not be sent): no RecipeLooped will hand it back.
  if (m_recipeHolds) HandBackFromRecipe(PollInterval);
}

// The poll lives on replies, so an exception must not end the chain: it is logged, the display is
// set to unknown and the poll starts again.
void clsArvellePoll::objQclHost_CommandFinished(const QString& strCommand, bool boolSuccess,
                                                const QString& strData, const QString& strUnstrippedData) {
  try {
    Dispatch(strCommand, boolSuccess, strData, strUnstrippedData);
  } catch (const std::exception& e) {
    Log(QStringLiteral("objQclHost_CommandFinished - Error: ") + Description(e) + CrLf + QStringLiteral("Unstripped: ") +
        CrLf + clsQclHost::MaskKeyIn(strUnstrippedData, strCommand) + CrLf + QStringLiteral("Stripped: ") + CrLf +
        clsQclHost::MaskKeyIn(strData, strCommand));
    try {
      modArvelleStatus::ShowStatusUnknown(*m_site);
    } catch (...) {
      Log(QStringLiteral("objQclHost_CommandFinished - ") + modSteps::CaughtReason());
    }
    StartPoll();
  }
}

void clsArvellePoll::Dispatch(const QString& strCommand, bool boolSuccess, const QString& strData,
                              const QString& strUnstrippedData) {
  if (strCommand == StatusCommand) {
    if (boolSuccess) {
      UpdateT(strData);
    } else {
      modArvelleStatus::ShowStatusUnknown(*m_site);
      LogUnsuccessful(strCommand, strData, strUnstrippedData);
    }
    // Reached after failed replies too. If UpdateT throws, this line is skipped and the caller's
    // handler starts the poll instead.
    StartPoll();
    return;
  }
  if (strCommand == RevisionCommand) {
    if (boolSuccess) {
      m_site->SetProductInfo(strData);
    } else {
      m_site->ProductInfoUnknown();
      LogUnsuccessful(strCommand, strData, strUnstrippedData);
    }
    StartPoll();
    return;
  }
  // Handed to the site's handlers; the poll starts again only if it is still true afterwards.
  bool startPoll = true;
  bool handled = false;
  // The comparison is case-sensitive: "k..." goes to the key handler, but "K..." does not.
  if (strCommand.startsWith(u'k'))
    handled = m_site->HandleKeyReply(strCommand, boolSuccess, strData, strUnstrippedData, startPoll);
  else if (strCommand.startsWith(u'D'))
    handled = m_site->HandleDataModeReply(strCommand, boolSuccess, strData, strUnstrippedData, startPoll);
  // A failure that a handler has dealt with is not logged here a second time.
  if (!handled && !boolSuccess) LogUnsuccessful(strCommand, strData, strUnstrippedData);
  if (startPoll) StartPoll();
}

void clsArvellePoll::UpdateT(const QString& strReply) {
  try {
    modArvelleStatus::UpdateT(strReply, *m_site);
  } catch (const modArvelleStatus::ArvelleDecodeError& e) {
    Log(QStringLiteral("UpdateT - Error: ") + Description(e) + CrLf + QStringLiteral("UBound(strValues): ") +
        QString::number(e.UBound) + CrLf + QStringLiteral("Stripped: ") + CrLf + strReply);
    // Passed on after logging the value count, so that objQclHost_CommandFinished sets the display
    // to unknown and restarts the poll.
    throw;
  }
}

void clsArvellePoll::LogUnsuccessful(const QString& strCommand, const QString& strData,
                                     const QString& strUnstrippedData) {
  Log(QStringLiteral("objQclHost_CommandFinished - Unsuccessful Command: ") + clsQclHost::MaskedCommand(strCommand) +
      CrLf + QStringLiteral("Data: ") + CrLf + clsQclHost::MaskKeyIn(strData, strCommand) + CrLf +
      QStringLiteral("Unstripped Data: ") + CrLf + clsQclHost::MaskKeyIn(strUnstrippedData, strCommand));
}
