/*
 * Brings a unit from closed to connected and back by a numbered state machine: each tick of
 * m_tmrConnect runs RunState for m_connectState, and the next state comes from the state itself or
 * from the answer to what it asked. States 0 to 20 enter VEXA mode, read the unit's identity,
 * upload its tables and read its product information; 22 to 25 undo this and may start over.
 * Single gets and puts go through m_host and table uploads through m_loader, whose finished
 * signals call the objVexa... methods here. Everything shown to the user goes through m_site. Load
 * sets the starting state and the channel must be set and open before Connect.
 */
#include "vexastation/core/clsVexaConnection.h"

#include <stdexcept>

#include "common/clsXTimer.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "common/modSteps.h"
#include "io/IIOChannel.h"
#include "protocols/Variant.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/clsVexaParser.h"
#include "protocols/modVexa.h"
#include "vexastation/core/modVexaListFiles.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Throws instead of assuming false: during the product information reads the exception reaches
// objVexaHost_GetSingleFinished, which logs it and disconnects.
bool ToBool(const Variant& v) {
  const std::optional<bool> b = v.ToBoolean();
  if (!b) throw std::runtime_error("Value Is Not A Boolean: " + v.Describe().toStdString());
  return *b;
}

// Throws when the value is no whole number within lo and hi. The result is cast to 32 bits, so
// callers must keep both limits within qint32.
qint32 ToWhole(const Variant& v, qint64 lo, qint64 hi) {
  const std::optional<qint64> n = v.ToWhole(lo, hi);
  if (!n) throw std::runtime_error("Value Is Not A Whole Number In Range: " + v.Describe().toStdString());
  return qint32(*n);
}
}  // namespace

clsVexaConnection::clsVexaConnection(IVexaConnectionSite& site, QObject* parent)
    : QObject(parent),
      m_site(site),
      m_host(std::make_unique<clsVexaHost>()),
      m_loader(std::make_unique<clsVexaHostLoader>()),
      m_parser(std::make_unique<clsVexaParser>()),
      m_commandTable(std::make_shared<clsVexaCommandTable>()),
      m_faultTable(std::make_shared<clsVexaFltWrnTable>()) {
  // The parser shares the two table objects with this class, so a table filled by an upload is the
  // one it decodes with, and nothing has to be handed over again.
  m_parser->setCommandTableObj(m_commandTable);
  m_parser->setFaultWarningTableObj(m_faultTable);
  DataFolder = [] { return modMain::GetDataFolder(); };
  m_tmrConnect = new clsXTimer(this);
  m_tmrConnect->setInterval(1);
  m_tmrReadBacks = new clsXTimer(this);
  m_tmrListsPerSecond = new clsXTimer(this);
  m_tmrListsPerSecond->setInterval(1000);
  m_tmrControlColorChange = new clsXTimer(this);
  m_tmrControlColorChange->setInterval(3000);
  connect(m_tmrConnect, &clsXTimer::Tick, this, &clsVexaConnection::tmrConnect_Timer);
  connect(m_tmrReadBacks, &clsXTimer::Tick, this, [this] { m_site.tmrReadBacks_Timer(); });
  connect(m_tmrListsPerSecond, &clsXTimer::Tick, this, [this] { m_site.tmrListsPerSecond_Timer(); });
  connect(m_tmrControlColorChange, &clsXTimer::Tick, this, &clsVexaConnection::tmrControlColorChange_Timer);
  m_tmrDisconnectAnswerLimit = new clsXTimer(this);
  // Ends the wait of state 23 when no answer to the interface disable comes. Leaving state 23 does
  // not stop this timer, so a tick that comes in another state must do nothing; it also turns
  // itself off first to fire once per start.
  connect(m_tmrDisconnectAnswerLimit, &clsXTimer::Tick, this, [this] {
    m_tmrDisconnectAnswerLimit->setEnabled(false);
    if (m_connectState != 23) return;
    Log(QStringLiteral("tmrConnect_Timer - No Answer To The Interface Disable Within ") +
        QString::number(m_disconnectAnswerLimitMs) + QStringLiteral(" ms, Going On Without It"));
    SetConnectState(24, 1, true);
  });
  connect(m_host.get(), &clsVexaHost::GetSingleFinished, this, &clsVexaConnection::objVexaHost_GetSingleFinished);
  connect(m_host.get(), &clsVexaHost::PutSingleFinished, this, &clsVexaConnection::objVexaHost_PutSingleFinished);
  connect(m_loader.get(), &clsVexaHostLoader::UploadFinished, this,
          &clsVexaConnection::objVexaHostLoader_UploadFinished);
}

clsVexaConnection::~clsVexaConnection() {
  // The timers are children of this object and are deleted by the QObject base, after the host,
  // loader and parser members are gone; they are stopped here before any of that starts.
  m_tmrConnect->setEnabled(false);
  m_tmrReadBacks->setEnabled(false);
  m_tmrListsPerSecond->setEnabled(false);
  m_tmrControlColorChange->setEnabled(false);
  m_tmrDisconnectAnswerLimit->setEnabled(false);
}

// The channel is kept as a plain pointer, here and for the host and the loader, and is not deleted
// here. A null channel counts as a closed port in PortOpen.
void clsVexaConnection::setIOChannelObj(IIOChannel* objNewIOChannel) {
  m_channel = objNewIOChannel;
  m_host->setIOChannelObj(objNewIOChannel);
  m_loader->setIOChannelObj(objNewIOChannel);
}

void clsVexaConnection::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  m_log.Set(objNewErrorLog);
  m_host->setErrorLogObj(objNewErrorLog);
  m_loader->setErrorLogObj(objNewErrorLog);
  m_parser->setErrorLogObj(objNewErrorLog);
  m_commandTable->setErrorLogObj(objNewErrorLog);
  m_faultTable->setErrorLogObj(objNewErrorLog);
}

void clsVexaConnection::Log(const QString& strText) { m_log.LogError(QStringLiteral("frmVexaWorkStation: ") + strText); }

void clsVexaConnection::Load() {
  ShowConnectionStatus(QStringLiteral("VEXA: Disconnected"));
  EnableControls(false);
  ClearUnitInformation();
  m_connectEnabled = true;
  m_reconnect = false;
  // Set directly and not through SetConnectState, so that loading neither depends on the port nor
  // touches the disconnect wait.
  m_connectState = csDisconnected;
  m_tmrConnect->setEnabled(false);
  m_tmrConnect->setInterval(1);
  // With no unit remembered, UnitIsLastConnected does not recognise the first unit, and the first
  // connection uploads its tables.
  m_lastTableRevision = -1;
  m_lastSerialNumber.clear();
  m_lastSoftwareVersion = 0;
  m_interfaceEnablePutIndex = -1;
  setLastControlPutIndex(-1);
  m_productInfoIndex = -1;
  m_tablesKept = false;
  m_reconnectNoted = false;
}

void clsVexaConnection::setVexaProtocolTimeout(float sngSeconds) {
  m_host->setRetryTimeout(sngSeconds);
  m_loader->setRetryTimeout(sngSeconds);
}

bool clsVexaConnection::PortOpen() const { return m_channel && m_channel->PortOpen(); }

void clsVexaConnection::ClearChannelReceiveBuffers() {
  if (m_channel) m_channel->ClearReceiveBuffers();
}

// Every start is a new run, so a tick suspended under the modal wait never
// holds back the ticks asked for meanwhile.
void clsVexaConnection::StartTimer(clsXTimer& t, int lngInterval) {
  t.setEnabled(false);
  t.setInterval(lngInterval);
  t.setEnabled(true);
}

// ---------------------------------------------------------------- state

void clsVexaConnection::SetConnectState(int lngNewState, int lngInterval, bool boolEnabled) {
  // A closed port overrides whatever was asked for. From a running state it leads to 25 for the
  // clean-up, and from 25 or csDisconnected it ends in csDisconnected with the timer off. For
  // example, a port lost in state 6 turns the request for 6 into 25, and the request made at the
  // end of 25 then becomes csDisconnected. m_reconnect is cleared so that state 25 does not start
  // over.
  if (!PortOpen()) {
    m_reconnect = false;
    if (m_connectState == 25 || m_connectState == csDisconnected) {
      lngNewState = csDisconnected;
      boolEnabled = false;
    } else {
      lngNewState = 25;
      boolEnabled = true;
    }
  }
  m_connectState = lngNewState;
  // The timer is started before the wait below is shown, because states 23 and on must run while
  // that modal call has not returned yet.
  if (boolEnabled) {
    StartTimer(*m_tmrConnect, lngInterval);
  } else {
    m_tmrConnect->setEnabled(false);
    m_tmrConnect->setInterval(lngInterval);
  }
  if (lngNewState == 0 || lngNewState == csDisconnected) {
    // A reconnect goes from 25 to 0 without passing csDisconnected, so both states close the wait.
    // The flag is cleared before the call, so a nested call does not close it twice.
    if (m_waitShown) {
      m_waitShown = false;
      m_site.CloseDisconnectWait();
    }
  } else if (lngNewState == 22 && !m_waitShown) {
    // ShowDisconnectWait returns only when the wait is over, and ticks re-enter this method
    // meanwhile. The flag must be set before the call, so that those ticks know there is a wait to
    // close. Code after a SetConnectState(22, ...) therefore runs when the disconnection may
    // already be complete.
    m_waitShown = true;
    m_site.ShowDisconnectWait(modProgram::Caption(QStringLiteral("Disconnecting From VEXA")),
                              QStringLiteral("Disconnecting From VEXA"));
    m_waitShown = false;  // closed, whatever ended it
  }
}

void clsVexaConnection::Connect() {
  if (m_connectState == csDisconnected && m_connectEnabled) {
    // Set before SetConnectState, which clears it again when the port is closed. It then stays set
    // while connected, so a connection that ends on an error is tried again until Disconnect is
    // called.
    m_reconnect = true;
    m_reconnectNoted = false;
    SetConnectState(0, 1, true);
  } else if (m_connectState == csConnected && m_site.StationActive()) {
    m_site.AutomaticInterfaceEnable();
  } else if (m_site.StationActive()) {
    // The user came back to the station before it connected: the interface
    // is his again.
    m_disableAsked = false;
  }
}

void clsVexaConnection::Disconnect() {
  // Cleared even when a disconnection is already running and StartDisconnect returns at once:
  // state 25 reads the flag at its end, so the user's request still stops a reconnect.
  m_reconnect = false;
  m_reconnectNoted = false;
  StartDisconnect();
}

void clsVexaConnection::StartDisconnect() {
  // One disconnection runs at a time; a second error report during it must not send the sequence
  // back to state 22.
  if (Disconnecting()) return;
  m_site.ScopeStop();
  // States 0 and 1 come before the 0x9F: a put would reach the unit in text
  // mode and wait out every retry.
  if (m_connectState == 0 || m_connectState == 1) {
    EndBeforeVexaMode();
    return;
  }
  SetConnectState(22, 1, true);
}

// Used for states 0 and 1 only. It skips 22 to 24 and runs state 25 at once instead of waiting for
// the tick. tmrConnect_Timer first stops the timer just started, so state 25 does not run a second
// time.
void clsVexaConnection::EndBeforeVexaMode() {
  Log(QStringLiteral("StartDisconnect - Unit Not In VEXA Mode Yet, Connect State: ") + QString::number(m_connectState) +
      QStringLiteral(": No Interface Disable Sent"));
  SetConnectState(25, 1, true);
  tmrConnect_Timer();
}

// Called at the end of state 25, before state 0 is asked for, to decide whether the next try may
// still use the tables in memory.
void clsVexaConnection::PrepareReconnect() {
  if (m_tablesKept && !m_tablesProven) {
    // Same serial number, revision and version, yet the kept tables did not
    // fit: the next try uploads the unit's own.
    m_lastTableRevision = -1;
    // With the remembered identity wiped, UnitIsLastConnected fails after the next version read,
    // and the sequence takes states 5 to 8 instead of jumping to 9.
    m_lastSerialNumber.clear();
    m_lastSoftwareVersion = 0;
    Log(QStringLiteral("Reconnecting - The Tables Kept For Unit ") + m_serialNumber.trimmed() +
        QStringLiteral(" Did Not Fit It, Uploading Its Tables"));
    m_reconnectNoted = true;
  } else if (!m_reconnectNoted) {
    // Logged once for a row of failing tries; the flag holds back the repeats until Connect or
    // Disconnect clears it.
    Log(QStringLiteral("Reconnecting - The Connection Ended On An Error"));
    m_reconnectNoted = true;
  }
  // A try that fails before its version read has not decided on any tables yet and must not be
  // judged by the decision of the try before.
  m_tablesKept = false;
}

void clsVexaConnection::DropInterfaceDisableRequest() {
  if (!m_disableAsked) return;
  m_disableAsked = false;
  Log(QStringLiteral("DropInterfaceDisableRequest - The User Is Back In The Station"));
}

void clsVexaConnection::RunVexaHost() {
  // A host that steps on its channel's arrivals already ran this one.
  if (m_connectState != csConnected || m_host->StepsOnArrival()) return;
  try {
    // A failure in the host's step is logged only; the connection goes on and the next call tries
    // again.
    m_host->objVexaTimer_Tick();
  } catch (...) {
    Log(QStringLiteral("RunVexaHost - ") + modSteps::CaughtReason());
  }
}

void clsVexaConnection::InterfaceDisable() {
  if (Disconnecting()) return;
  // Cleared before the state is tested, so the automatic enable loses its latch even when the
  // disable itself has to wait for the connection.
  m_autoEnableLatch = false;
  // The put speaks VEXA: while the sequence connects, the unit may not have
  // had its 0x9F yet (a frame would reach it in text mode and time out),
  // and the button still holds the last connection's put index. The
  // request waits for the connection.
  if (m_connectState != csConnected) {
    // StateConnected takes the request up. It is dropped when the user returns to the station
    // first, or when state 25 ends without a reconnect.
    m_disableAsked = true;
    return;
  }
  m_disableAsked = false;
  m_site.PressInterfaceDisable();
}

// Starts the read-back cycle over from state 0; the list itself is programmed by the site's
// tmrReadBacks_Timer, 1 ms later. Before csConnected nothing is done, because StateConnected
// starts the same cycle itself.
void clsVexaConnection::ReprogramGetList() {
  if (m_connectState != csConnected) return;
  m_host->DropGetListCommands(m_commandTable->SearchPutTableForIndex(QStringLiteral("Setup Get List")));
  m_readBackState = 0;
  StartTimer(*m_tmrReadBacks, 1);
}

void clsVexaConnection::ShowConnectionStatus(const QString& strStatus) {
  m_site.SetVexaStatusText(strStatus);
  m_site.SetPyranceConnectionStatus(strStatus);
  emit UpdateConnectionStatus(strStatus);
}

void clsVexaConnection::ClearStatusLamps() {
  m_lampItemIndex = {-1, -1, -1, -1};
  for (VexaLamp l : {VexaLamp::shpStatusRfOn, VexaLamp::shpStatusFault, VexaLamp::shpStatusWarning,
                     VexaLamp::shpStatusInterfaceHasControl})
    m_site.SetLampFillColor(l, LampOffColor);
  for (VexaControl c : {VexaControl::lblStatusRfOn, VexaControl::lblStatusFault, VexaControl::lblStatusWarning,
                        VexaControl::lblStatusInterfaceHasControl})
    m_site.SetControlEnabled(c, false);
}

void clsVexaConnection::ClearUnitInformation() {
  m_pulsingCapable = false;
  m_arcDetectionCapable = false;
  m_matchCapable = false;
  m_frequencyTuningAlgorithm = 0;
  m_productInfo.clear();
  m_site.SetUnitStatusText(1, QStringLiteral("Unit Serial Number: ?"));
  m_site.SetUnitStatusText(2, QStringLiteral("Unit Software: ?"));
}

void clsVexaConnection::BindPutButtons(const QString& strDescription, VexaControl first, VexaControl second,
                                       VexaControl frame) {
  // The put index is written as text into both buttons' tags, since the pair sends one command
  // with different values. If "Gen On|Off" is found at index 12, both tags become "12" and the
  // pair and its frame are enabled; a negative index disables all three.
  const qint16 index = m_commandTable->SearchPutTableForIndex(strDescription);
  m_site.SetControlTag(first, QString::number(index));
  m_site.SetControlTag(second, QString::number(index));
  const bool on = index >= 0;
  m_site.SetControlEnabled(first, on);
  m_site.SetControlEnabled(second, on);
  m_site.SetControlEnabled(frame, on);
}

void clsVexaConnection::frmDisconnectCancel_Canceled() {
  try {
    // Cancelling the wait gives up on the interface disable and goes on with leaving VEXA mode, so
    // the unit is still sent its exit.
    SetConnectState(24, 1, true);
  } catch (...) {
    Log(QStringLiteral("frmDisconnectCancel_Canceled - ") + modSteps::CaughtReason());
  }
}

void clsVexaConnection::tmrConnect_Timer() {
  // Each tick is one-shot: a state that wants another tick asks for it through SetConnectState,
  // and a state that waits for an answer leaves the timer off. The read-back and lists-per-second
  // timers stop as well, so no polling runs between the steps of the sequence.
  m_tmrConnect->setEnabled(false);
  m_tmrReadBacks->setEnabled(false);
  m_tmrListsPerSecond->setEnabled(false);
  try {
    RunState();
  } catch (const std::exception& e) {
    Log(QStringLiteral("tmrConnect_Timer - ") + QString::fromUtf8(e.what()));
    // An error in a state goes directly to the clean-up in 25, without the puts and exits of 22 to
    // 24, which might fail the same way.
    SetConnectState(25, 500, true);
  } catch (...) {
    Log(QStringLiteral("tmrConnect_Timer - Unknown Error"));
    SetConnectState(25, 500, true);
  }
}

void clsVexaConnection::RunState() {
  auto status = [this](const char* text) { ShowConnectionStatus(QString::fromLatin1(text)); };
  // A get at a fixed index: wait for its reply, or disconnect at once.
  auto fixedGet = [this](qint16 index, qint16 width, const char* what) {
    // Once queued, the timer stays off and TakeGetSingle picks the next state when the host
    // reports the get finished, with or without success.
    if (m_host->GetSingle(index, width) == clsVexaHost::Queued) return;
    Log(QStringLiteral("tmrConnect_Timer - GetSingle ") + QString::fromLatin1(what) + QStringLiteral(" Error"));
    SetConnectState(22, 1, true);
  };
  switch (m_connectState) {
    case 0:
      status("VEXA: Connecting - Exiting QCL Mode");
      // The exit byte goes first, so the unit starts from a known mode whatever it was left in;
      // the 500 ms before state 1 give it time to leave.
      if (m_channel) m_channel->SendByte(modVexa::ExitVexa);
      SetConnectState(1, 500, true);
      break;
    case 1:
      status("VEXA: Connecting - Entering VEXA Mode");
      // What the unit sent before it enters VEXA mode is dropped, so it is not taken for the start
      // of the first reply.
      ClearChannelReceiveBuffers();
      m_host->SendEnterVexaMode();
      SetConnectState(2, 500, true);
      break;
    case 2:
      status("VEXA: Connecting - Getting the Table Revision");
      // Indexes 5, 13, 9 and 15 are asked for by number, because the table in which other commands
      // are looked up by description may not be uploaded yet.
      fixedGet(5, 4, "Table Revision");
      break;
    case 3:
      status("VEXA: Connecting - Getting the Unit Serial Number");
      fixedGet(13, 32, "Unit Serial Number");
      break;
    case 4:
      status("VEXA: Connecting - Getting the Unit Software Version");
      fixedGet(9, 4, "Software Version");
      break;
    case 5:
      status("VEXA: Connecting - Starting the Get/Put Table Upload");
      // Tells objVexaHostLoader_UploadFinished which table the bytes belong to, as the loader's
      // signal does not carry that itself.
      m_uploadInProgress = 15;
      m_site.SetControlEnabled(VexaControl::mnuFileSaveVexaGetPutTable, false);
      fixedGet(15, 4, "Upload Get/Put Table");
      break;
    case 6:
      ShowConnectionStatus(QStringLiteral("VEXA: Connecting - Uploading the Get/Put Table: ") +
                           QString::number(m_loader->UploadPercentDone()) + QStringLiteral("%"));
      // The state asks for itself again every 500 ms just to refresh the percentage. It is left
      // when the upload finishes, fails or is disconnected; state 8 works the same way.
      SetConnectState(6, 500, true);
      break;
    case 7:
      status("VEXA: Connecting - Starting the Fault/Warning Table Upload");
      // Cleared first, because the two early exits to state 9 would otherwise leave the last
      // unit's indexes standing.
      m_faultVectorIndex = -1;
      m_warningVectorIndex = -1;
      m_site.SetControlEnabled(VexaControl::mnuFileSaveVexaFaultWarningTable, false);
      m_faultWarningUploadIndex = m_commandTable->SearchGetTableForIndex(QStringLiteral("Upload Fault|Warn Table"));
      // A unit without this entry can still be used, so the sequence goes on with the product
      // information instead of disconnecting.
      if (m_faultWarningUploadIndex < 0) {
        Log(QStringLiteral("Fault/Warning Table Upload Does Not Exist"));
        SetConnectState(9, 1, true);
        break;
      }
      m_faultVectorIndex = m_commandTable->SearchGetTableForIndex(QStringLiteral("Fault Vector"));
      m_warningVectorIndex = m_commandTable->SearchGetTableForIndex(QStringLiteral("Warning Vector"));
      // One of the two vectors is enough to make the upload worthwhile; only when both lookups
      // fail is it skipped.
      if (m_faultVectorIndex < 0 && m_warningVectorIndex < 0) {
        Log(QStringLiteral("Fault/Warning Vectors Do Not Exist"));
        SetConnectState(9, 1, true);
        break;
      }
      m_uploadInProgress = m_faultWarningUploadIndex;
      fixedGet(m_faultWarningUploadIndex, 4, "Upload Fault/Warning Table");
      break;
    case 8:
      ShowConnectionStatus(QStringLiteral("VEXA: Connecting - Uploading the Fault/Warning Table: ") +
                           QString::number(m_loader->UploadPercentDone()) + QStringLiteral("%"));
      SetConnectState(8, 500, true);
      break;
    case 9:
      // Assigned, not appended: the text starts anew here, and states 9 to 19 add their lines to
      // it.
      m_productInfo = QStringLiteral("Software Version: V") + modVexa::VersionToString(m_softwareVersion) + CrLf;
      // The checksum is read under a retry timeout of 10 seconds. State 10 emits SetRetryTimeout
      // so that the usual value can be set again before the next read.
      m_host->setRetryTimeout(10.0f);
      GetProductInfo(QStringLiteral("Software Checksum"), 10);
      break;
    case 10:
      emit SetRetryTimeout();
      GetProductInfo(QStringLiteral("Software Compile Date"), 11);
      break;
    case 11: GetProductInfo(QStringLiteral("Software Compile Time"), 12); break;
    case 12: GetProductInfo(QStringLiteral("Unit Part Number"), 13); break;
    case 13:
      // This line needs no read: the serial number is known since state 3 and is only put in its
      // place in the text.
      m_productInfo += QStringLiteral("Unit Serial Number: ") + m_serialNumber + CrLf;
      GetProductInfo(QStringLiteral("Product Type"), 14);
      break;
    case 14: GetProductInfo(QStringLiteral("Product ID"), 15); break;
    case 15: GetProductInfo(QStringLiteral("Pulsing Capable"), 16); break;
    case 16: GetProductInfo(QStringLiteral("Arc Detection Capable"), 17); break;
    case 17: GetProductInfo(QStringLiteral("Capable Match1"), 18); break;
    case 18: GetProductInfo(QStringLiteral("AFT Algorithm"), 19); break;
    case 19: GetProductInfo(QStringLiteral("Vexa Max List Size"), 20); break;
    case 20: StateConnected(); break;
    case csConnected:
      Log(QStringLiteral("tmrConnect_Timer - In csConnected State"));
      // The sequence does not run in this state, so a stray tick only turns the timer off; staying
      // here is not an error.
      SetConnectState(csConnected, 1, false);
      break;
    case 22:
      m_log.LogError(QStringLiteral("Stop VEXA"));
      status("VEXA: Disconnecting - Stopping VEXA");
      EnableControls(false);
      // Everything that could still use the line is stopped before the put of state 23: the get
      // list, the queued commands and an upload under way.
      m_parser->EmptyGetList(0);
      m_readBackState = 0;  // no list is polled any more
      m_host->EmptyCommandQueue(true, false);
      m_loader->CancelLoad(false);
      // The 500 ms let the rest of an aborted reply come in, so that state 23 can clear it.
      SetConnectState(23, 500, true);
      break;
    case 23: {
      m_log.LogError(QStringLiteral("Interface Disable"));
      status("VEXA: Disconnecting - Sending Interface Disable");
      // The index is kept in a member because objVexaHost_PutSingleFinished recognises the answer
      // by it. A unit without this put goes on to 24 directly.
      m_interfaceEnablePutIndex = m_parser->CommandTableObj()->SearchPutTableForIndex(QStringLiteral("Ifc Enable"));
      if (m_interfaceEnablePutIndex < 0) {
        SetConnectState(24, 1, true);
        break;
      }
      // What is left of the reply state 22 aborted has come in by now (a
      // long get list on a slow line): read as the put's answer it would
      // fail every try of the put.
      ClearChannelReceiveBuffers();
      if (m_parser->PutSingleByIndex(*m_host, m_interfaceEnablePutIndex, Variant(false)) == clsVexaHost::Queued) {
        // With a limit of 0 the timer is not started, and only the host's own report on the put,
        // or the user cancelling, ends the wait.
        if (m_disconnectAnswerLimitMs > 0) StartTimer(*m_tmrDisconnectAnswerLimit, m_disconnectAnswerLimitMs);
        break;  // the put's completion moves to 24
      }
      Log(QStringLiteral("tmrConnect_Timer - PutSingle Interface Disable Error"));
      SetConnectState(24, 1, true);
      break;
    }
    case 24:
      m_log.LogError(QStringLiteral("Exit VEXA"));
      status("VEXA: Disconnecting - Exiting VEXA Mode");
      ClearChannelReceiveBuffers();
      ClearStatusLamps();
      m_host->SendExitVexaMode();
      SetConnectState(25, 500, true);
      break;
    case 25:
      m_log.LogError(QStringLiteral("Completing Disconnection"));
      status("VEXA: Disconnected");
      m_site.StopDataLogging();
      EnableControls(false);
      // Nothing of the last unit's state stays shown (a closed port comes
      // here without state 24).
      ClearStatusLamps();
      m_site.ShowFaults({});
      m_site.ShowWarnings({});
      ClearUnitInformation();
      ClearChannelReceiveBuffers();
      // Comes after the receive buffers are cleared and before a new try is prepared, so no
      // command of this connection is left for the next one.
      m_host->EmptyCommandQueue(true, true);
      // The puts dropped with the queue colour no boxes of the next
      // connection; an interface disable asked for waits only for the
      // reconnect that follows.
      setLastControlPutIndex(-1);
      if (m_reconnect && m_connectEnabled) {
        // Must come before state 0 is entered, as it may wipe the remembered identity the next try
        // compares with.
        PrepareReconnect();
        SetConnectState(0, 500, true);
      } else {
        m_disableAsked = false;
        SetConnectState(csDisconnected, 1, false);
      }
      break;
    case csDisconnected:
      Log(QStringLiteral("tmrConnect_Timer - In csDisconnected State"));
      SetConnectState(csDisconnected, 1, false);
      break;
    default:
      m_log.LogError(QStringLiteral("Unknown Vexa Connection State"));
      Log(QStringLiteral("tmrConnect_Timer - Unknown Connect State: ") + QString::number(m_connectState));
      SetConnectState(25, 500, true);
      break;
  }
}

void clsVexaConnection::StateConnected() {
  ShowConnectionStatus(QStringLiteral("VEXA: Connected"));
  m_lastSerialNumber = m_serialNumber;
  m_lastTableRevision = m_tableRevision;
  m_lastSoftwareVersion = m_softwareVersion;
  // This enables the lists and labels only; the command buttons depend on what the unit's put
  // table holds and are bound next.
  EnableControls(true);
  BindPutButtons(QStringLiteral("Ifc Enable"), VexaControl::cmdControlInterfaceEnable,
                 VexaControl::cmdControlInterfaceDisable, VexaControl::fmeInterfaceEnable);
  BindPutButtons(QStringLiteral("Gen On|Off"), VexaControl::cmdControlRfOn, VexaControl::cmdControlRfOff,
                 VexaControl::fmeRfOnOff);
  // Read back from the buttons just bound, so that the menu items and the automatic enable follow
  // them: a unit without "Ifc Enable" gets none of its menu entries enabled either.
  const bool enable = m_site.ControlEnabled(VexaControl::cmdControlInterfaceEnable);
  const bool disable = m_site.ControlEnabled(VexaControl::cmdControlInterfaceDisable);
  const bool rfOn = m_site.ControlEnabled(VexaControl::cmdControlRfOn);
  const bool rfOff = m_site.ControlEnabled(VexaControl::cmdControlRfOff);
  m_site.SetControlEnabled(VexaControl::chkAutoInterfaceEnable, enable);
  m_site.SetControlEnabled(VexaControl::mnuControlInterfaceEnable, enable);
  m_site.SetControlEnabled(VexaControl::mnuControlInterfaceDisable, disable);
  m_site.SetControlEnabled(VexaControl::mnuControlRfOn, rfOn);
  m_site.SetControlEnabled(VexaControl::mnuControlRfOff, rfOff);
  m_site.SetControlEnabled(VexaControl::mnuControlAutoInterfaceEnable, enable);
  if (m_disableAsked) {
    m_disableAsked = false;
    // Only while the user is still elsewhere: back in the station, the
    // interface is his.
    if (m_site.StationActive()) {
      Log(QStringLiteral("StateConnected - Interface Disable Asked For While Connecting Dropped: Station Active"));
    } else {
      Log(QStringLiteral("StateConnected - Interface Disable Asked For While Connecting"));
      // Pressed only after BindPutButtons, as the button's tag held the last connection's index
      // until then, and only when the unit has the command.
      if (disable) m_site.PressInterfaceDisable();
    }
  }
  m_site.ScopeProgramGetList();
  m_readBackState = 0;
  StartTimer(*m_tmrReadBacks, 1);
  // Comes last, since ReprogramGetList and RunVexaHost return at once until the state is
  // csConnected. If the port closed meanwhile, SetConnectState makes this 25 instead.
  SetConnectState(csConnected, 1, false);
}

// Asks for one item by its description. When the get is queued, TakeProductInfo picks the next
// state; lngNextState counts only when the item can't be asked for. The two must agree, or a unit
// without an item would take another path than one that has it.
void clsVexaConnection::GetProductInfo(const QString& strDescription, int lngNextState) {
  m_productInfoIndex = m_commandTable->SearchGetTableForIndex(strDescription);
  if (m_productInfoIndex >= 0) {
    if (m_parser->GetSingleByIndex(*m_host, m_productInfoIndex) == clsVexaHost::Queued) {
      ShowConnectionStatus(QStringLiteral("VEXA: Connecting - Getting the ") + strDescription);
      return;
    }
    Log(QStringLiteral("GetProductInfo - GetSingle Error: ") + strDescription);
  } else {
    Log(QStringLiteral("GetProductInfo - Unknown GetSingle: ") + strDescription);
  }
  // For example, without a "Product ID" entry state 14 adds the line "Product ID: ?" and goes to
  // 15 after 1 ms. For the capability items the member keeps the default ClearUnitInformation gave
  // it.
  m_productInfo += strDescription + QStringLiteral(": ?") + CrLf;
  SetConnectState(lngNextState, 1, true);
}

// ---------------------------------------------------------------- events

void clsVexaConnection::objVexaHost_GetSingleFinished(bool boolSuccess, qint16 intCommandIndex, qint16,
                                                      const QByteArray& bytRxData) {
  try {
    TakeGetSingle(boolSuccess, intCommandIndex, bytRxData);
  } catch (const std::exception& e) {
    // Mostly a value of the wrong kind from ToBool or ToWhole. The timer is off while an answer is
    // awaited, so without the disconnection the sequence would stand still.
    Log(QStringLiteral("objVexaHost_GetSingleFinished - ") + QString::fromUtf8(e.what()));
    StartDisconnect();
  }
}

// All three must match for the tables in memory to be kept. The same serial number with revision 7
// instead of 6 counts as another unit, as its command indexes may have moved.
bool clsVexaConnection::UnitIsLastConnected() const {
  return m_serialNumber == m_lastSerialNumber && m_tableRevision == m_lastTableRevision &&
         m_softwareVersion == m_lastSoftwareVersion;
}

// A different unit: its tables replace the lists. The parser's list limit
// stays until the unit's own "Vexa Max List Size" read replaces it.
void clsVexaConnection::ForgetUnitTables() {
  m_collection.Clear();
  ShowCollectionList();
  m_site.ClearReadBackRows();
  m_site.SetControlEnabled(VexaControl::tabFaults, false);
  m_site.SetControlEnabled(VexaControl::tabWarnings, false);
}

void clsVexaConnection::TakeGetSingle(bool boolSuccess, qint16 intCommandIndex, const QByteArray& bytRxData) {
  if (!boolSuccess) {
    Log(QStringLiteral("objVexaHost_GetSingleFinished - VEXA Command Error - Index: ") +
        QString::number(intCommandIndex) + QStringLiteral(", Connect State: ") + QString::number(m_connectState));
    // A failed read of "Capable Match1" is tolerated and goes straight to connected, which also
    // skips "AFT Algorithm" and "Vexa Max List Size"; the parser then keeps the list limit it had.
    // Any other failed get disconnects.
    if (m_connectState == 17)
      SetConnectState(20, 1, true);
    else
      StartDisconnect();
    return;
  }
  if (intCommandIndex == 5) {
    m_tableRevision = modVexa::BytesToLong(bytRxData);
    SetConnectState(3, 1, true);
  } else if (intCommandIndex == 13) {
    // Stored as the unit sent it and trimmed for display only, so UnitIsLastConnected compares the
    // untrimmed texts.
    m_serialNumber = modVexa::BytesToString(bytRxData);
    m_site.SetUnitStatusText(1, QStringLiteral("Unit Serial Number: ") + m_serialNumber.trimmed());
    SetConnectState(4, 1, true);
  } else if (intCommandIndex == 9) {
    m_softwareVersion = modVexa::BytesToLong(bytRxData);
    m_site.SetUnitStatusText(2, QStringLiteral("Unit Software: V") + modVexa::VersionToString(m_softwareVersion));
    // The version is the last of the three identity values to arrive, so this is the first point
    // where the unit can be compared. A known unit skips states 5 to 8.
    m_tablesKept = UnitIsLastConnected();
    m_tablesProven = false;
    if (m_tablesKept) {
      SetConnectState(9, 1, true);
    } else {
      ForgetUnitTables();
      SetConnectState(5, 1, true);
    }
  } else if (intCommandIndex == 15) {
    StartTableUpload(bytRxData, QStringLiteral("VEXA: Connecting - Uploading the Get/Put Table: 0%"), 6,
                     QStringLiteral("Get/Put Table"), QStringLiteral("Upload Get/Put Table Error"));
  } else if (intCommandIndex == m_faultWarningUploadIndex) {
    StartTableUpload(bytRxData, QStringLiteral("VEXA: Connecting - Uploading the Fault/Warning Table: 0%"), 8,
                     QStringLiteral("Fault/Warning Table"), QStringLiteral("Upload Fault/Warning Table Error"));
  } else if (intCommandIndex == m_productInfoIndex) {
    TakeProductInfo(bytRxData);
  } else {
    // Nothing is changed for an index that was not asked for here; the state goes on waiting for
    // its own answer.
    Log(QStringLiteral("objVexaHost_GetSingleFinished - Unknown Index: ") + QString::number(intCommandIndex));
  }
}

// Takes the answer to an upload request, which holds the number of bytes to fetch, and starts the
// loader with it. Serves both tables; lngNextState is the state that shows the progress.
void clsVexaConnection::StartTableUpload(const QByteArray& bytRxData, const QString& strStatus, int lngNextState,
                                         const QString& strTable, const QString& strRefused) {
  ShowConnectionStatus(strStatus);
  m_uploadByteCount = modVexa::BytesToLong(bytRxData);
  // The count comes from the unit, so it is checked before the loader works with it: zero, a
  // negative number or more than MaxTableUploadBytes ends the connection.
  if (m_uploadByteCount <= 0 || m_uploadByteCount > MaxTableUploadBytes) {
    Log(QStringLiteral("objVexaHost_GetSingleFinished - ") + strTable +
        QStringLiteral(" Byte Count Out Of Range: ") + QString::number(m_uploadByteCount));
    StartDisconnect();
    return;
  }
  if (m_loader->Upload(m_uploadByteCount)) {
    SetConnectState(lngNextState, 1, true);
    return;
  }
  Log(QStringLiteral("objVexaHost_GetSingleFinished - ") + strRefused);
  StartDisconnect();
}

void clsVexaConnection::TakeProductInfo(const QByteArray& bytRxData) {
  auto line = [this, &bytRxData](const char* label) {
    m_productInfo += QString::fromLatin1(label) + modVexa::BytesToString(bytRxData) + CrLf;
  };
  // Decoded by the parser through the item's own table entry, unlike the plain texts, which are
  // taken from the bytes as they are.
  auto value = [this, &bytRxData] { return m_parser->GetSingleBytesToData(m_productInfoIndex, bytRxData); };
  int next = 20;
  // The state tells which item the bytes are, because only one product information get is under
  // way at a time.
  switch (m_connectState) {
    case 9:
      // Written in upper-case hexadecimal without leading zeros: a checksum of 255 appears as
      // 0xFF.
      m_productInfo += QStringLiteral("Software Checksum: 0x") +
                       QString::number(modVexa::Bytes16ToLong(bytRxData, false), 16).toUpper() + CrLf;
      next = 10;
      break;
    case 10: line("Software Compile Date: "); next = 11; break;
    case 11: line("Software Compile Time: "); next = 12; break;
    case 12: line("Unit Part Number: "); next = 13; break;
    case 13: line("Product Type: "); next = 14; break;
    case 14: line("Product ID: "); next = 15; break;
    case 15: m_pulsingCapable = ToBool(value()); next = 16; break;
    case 16: m_arcDetectionCapable = ToBool(value()); next = 17; break;
    case 17: m_matchCapable = ToBool(value()); next = 18; break;
    // The range is checked before the cast, so 40000 throws and disconnects instead of wrapping to
    // a negative algorithm number.
    case 18: m_frequencyTuningAlgorithm = qint16(ToWhole(value(), -32768, 32767)); next = 19; break;
    case 19: m_parser->setMaxGetListSize(ToWhole(value(), INT32_MIN, INT32_MAX)); next = 20; break;
    default:
      Log(QStringLiteral("objVexaHost_GetSingleFinished - Unknown Connect State: ") +
          QString::number(m_connectState));
      break;
  }
  SetConnectState(next, 1, true);
}

void clsVexaConnection::objVexaHostLoader_UploadFinished(bool boolSuccess, const QByteArray& bytRxData) {
  try {
    if (!boolSuccess) {
      Log(QStringLiteral("objVexaHostLoader_UploadFinished - Upload Error"));
      StartDisconnect();
    } else if (m_uploadInProgress == 15) {
      ShowConnectionStatus(QStringLiteral("VEXA: Connecting - Uploading the Get/Put Table: 100%"));
      // Without this table no command can be found by description, so a failure here ends the
      // connection; a failed fault/warning table below is only logged.
      if (!m_commandTable->LoadGetPutTables(bytRxData)) {
        Log(QStringLiteral("objVexaHostLoader_UploadFinished - Load Get/Put Table Error"));
        StartDisconnect();
        return;
      }
      m_site.SetControlEnabled(VexaControl::mnuFileSaveVexaGetPutTable, true);
      // The lists are filled from the new table before state 7 is set, so the later states find
      // them complete.
      LoadCollectionListFromTable();
      m_site.LoadPutCommandInfo();
      m_site.txtFilter_Change();
      // Written directly, so the pending tick is kept and "100%" stays shown until it comes.
      m_connectState = 7;  // the timer still runs at state 6's 500 ms
      m_tmrConnect->setEnabled(true);
    } else if (m_uploadInProgress == m_faultWarningUploadIndex) {
      ShowConnectionStatus(QStringLiteral("VEXA: Connecting - Uploading the Fault/Warning Table: 100%"));
      if (m_faultTable->LoadFaultWarningTables(bytRxData))
        m_site.SetControlEnabled(VexaControl::mnuFileSaveVexaFaultWarningTable, true);
      else
        Log(QStringLiteral("objVexaHostLoader_UploadFinished - Load Fault/Warning Table Error"));
      m_connectState = 9;
      m_tmrConnect->setEnabled(true);
    } else {
      Log(QStringLiteral("objVexaHostLoader_UploadFinished - Unknown Upload Index: ") +
          QString::number(m_uploadInProgress));
      StartDisconnect();
    }
  } catch (const std::exception& e) {
    Log(QStringLiteral("objVexaHostLoader_UploadFinished - ") + QString::fromUtf8(e.what()));
    StartDisconnect();
  }
}

void clsVexaConnection::objVexaHost_PutSingleFinished(bool boolSuccess, qint16 intCommandIndex) {
  // The result is not looked at: leaving VEXA mode follows in state 24 whether the unit accepted
  // the disable or not.
  if (intCommandIndex == m_interfaceEnablePutIndex && m_connectState != csConnected) {
    SetConnectState(24, 1, true);  // the answer to state 23's put
    return;
  }
  // A step that fails is skipped.
  auto step = [this](const auto& f, const std::source_location& where = std::source_location::current()) {
    modSteps::Run(m_log.Get(), QStringLiteral("frmVexaWorkStation"), f, where);
  };
  // The answer to an earlier put of the same command, or to another
  // window's, says nothing of the value the boxes now hold.
  if (intCommandIndex == m_lastControlPutIndex && m_host->FinishingNumber() == m_lastControlPutNumber) {
    step([&] {
      // Success needs both the unit's acceptance and a green interface lamp. A put that was
      // accepted while the interface has no control still gets the failure colour.
      const bool inControl = m_site.LampFillColor(VexaLamp::shpStatusInterfaceHasControl) == LampGreen;
      m_site.SetControlPanelBackColor(inControl && boolSuccess ? PutSuccessColor : PutFailureColor);
    });
    // Cleared once answered, so a later answer with the same index does not colour the boxes
    // again. The colour goes back after 3000 ms.
    m_lastControlPutIndex = -1;
    StartTimer(*m_tmrControlColorChange, 3000);
  }
  // Both windows hear of each put that gets this far, including those they did not send, and pick
  // out their own by index. Each has its own step, so a failure in one does not keep the answer
  // from the other.
  step([&] { m_site.PyrancePutSingleFinished(boolSuccess, intCommandIndex); });
  step([&] { m_site.ScopePutSingleFinished(intCommandIndex, boolSuccess); });
}

// Must be called right after the put is queued, because it takes the host's latest queue number as
// that put's. If puts 41 and 42 carry the same command, only the answer to 42 then colours the
// boxes. A negative index forgets the put.
void clsVexaConnection::setLastControlPutIndex(qint16 i) {
  m_lastControlPutIndex = i;
  m_lastControlPutNumber = i < 0 ? 0 : m_host->LastQueuedNumber();
}

void clsVexaConnection::tmrControlColorChange_Timer() {
  m_tmrControlColorChange->setEnabled(false);
  m_site.SetControlPanelBackColor(WindowBackColor);
}

// ---------------------------------------------------------------- controls

void clsVexaConnection::EnableControls(bool boolEnabled) {
  m_site.SetControlEnabled(VexaControl::lstCollectionListFiltered, boolEnabled);
  m_site.SetControlEnabled(VexaControl::lstPutList, boolEnabled);
  // Sending also needs a selected entry in the put list, so enabling the controls does not enable
  // the button by itself.
  m_site.SetControlEnabled(VexaControl::cmdSend, boolEnabled && m_site.PutListIndex() >= 0);
  for (VexaControl c : {VexaControl::lblInstructions, VexaControl::lblReadBack, VexaControl::lblFault,
                        VexaControl::lblWarning, VexaControl::txtReadBack})
    m_site.SetControlEnabled(c, boolEnabled);
  if (boolEnabled) return;  // state 20 binds and enables the buttons
  for (VexaControl c :
       {VexaControl::cmdControlInterfaceEnable, VexaControl::cmdControlInterfaceDisable, VexaControl::cmdControlRfOn,
        VexaControl::cmdControlRfOff, VexaControl::chkAutoInterfaceEnable, VexaControl::fmeInterfaceEnable,
        VexaControl::fmeRfOnOff, VexaControl::mnuControlInterfaceEnable, VexaControl::mnuControlInterfaceDisable,
        VexaControl::mnuControlRfOn, VexaControl::mnuControlRfOff, VexaControl::mnuControlAutoInterfaceEnable})
    m_site.SetControlEnabled(c, false);
  // Disabling happens in state 22 and again in 25, so both windows must accept being told of the
  // disconnection twice.
  m_site.PyranceDisconnect();
  m_site.ScopeDisconnect();
}

void clsVexaConnection::LoadCollectionListFromTable() {
  // Leaves all entries unticked; the ticks come only from the file opened below.
  m_collection.LoadFromTable(*m_commandTable, m_advancedOptionsShown, m_site.FilterCollectionListText());
  // The saved ticks come back from the data folder's list.
  const QString folder = DataFolder ? DataFolder() : QString();
  if (folder.isEmpty() || !OpenCollectionList(folder + QStringLiteral("CollectionList.txt"))) {
    // The list programming saves the ticks over this file: one refused for
    // its size goes aside first.
    const QString aside = folder.isEmpty() ? QString()
                                           : modMain::SetAsideOversizedFile(folder + QStringLiteral("CollectionList.txt"),
                                                                            modVexaListFiles::MaxCollectionListBytes);
    Log(QStringLiteral("LoadCollectionListFromTable - OpenCollectionList Error") + aside);
  }
  // Needed for the paths on which OpenCollectionList returned before showing the list, and when
  // there is no folder; the new table's entries must appear even without any ticks.
  ShowCollectionList();
}

void clsVexaConnection::ShowCollectionList() {
  // Filling the list may raise check events for the ticks being set, and
  // lstCollectionListFiltered_ItemCheck ignores them while this is set. A failure is caught so
  // that the flag is cleared after it; left set, it would make every later tick of the user go
  // unheard.
  m_filterRebuilding = true;
  try {
    m_site.SetCollectionListFiltered(m_collection.Filtered());
  } catch (const std::exception& e) {
    Log(QStringLiteral("ShowCollectionList - ") + QString::fromUtf8(e.what()));
  }
  m_filterRebuilding = false;
}

// True only when at least one line ticked an entry. A file that can't be read, is too large, is
// empty or names nothing the unit has gives false, so the caller can't tell these apart from the
// result alone.
bool clsVexaConnection::OpenCollectionList(const QString& strFileName) {
  QString text, error;
  if (!modMain::ReadWholeFile(strFileName, text, &error, modVexaListFiles::MaxCollectionListBytes)) {
    Log(QStringLiteral("OpenCollectionList - ") + error);
    return false;
  }
  const VexaCollectionOpen r = m_collection.OpenText(text);
  if (r.Empty) {
    Log(QStringLiteral("OpenCollectionList - ReadFile Empty: ") + strFileName);
    return false;
  }
  // Each unknown line once, the first few by name and the rest counted: a
  // list from another unit must not flood the log at every connect.
  for (const QString& line : r.NotFound) Log(QStringLiteral("OpenCollectionList - Item Not Found: ") + line);
  // With 50 different unknown lines the log gets the first 20 by name and then one line with the
  // total of 50.
  if (r.NotFoundLines > r.NotFound.size())
    Log(QStringLiteral("OpenCollectionList - Items Not Found: ") + QString::number(r.NotFoundLines) +
        QStringLiteral(" Lines In All"));
  for (const QString& line : r.Surplus)
    Log(QStringLiteral("OpenCollectionList - More Lines Than Items: ") + line);
  if (r.SurplusLines > r.Surplus.size())
    Log(QStringLiteral("OpenCollectionList - More Lines Than Items: ") + QString::number(r.SurplusLines) +
        QStringLiteral(" Lines In All"));
  if (r.LinesBeyondCap > 0)
    Log(QStringLiteral("OpenCollectionList - Lines Not Read: ") + QString::number(r.LinesBeyondCap) +
        QStringLiteral(", After ") + QString::number(clsVexaCollectionList::MaxLines));
  // Shown before the result is judged, so the list on screen agrees with m_collection whether or
  // not anything matched.
  ShowCollectionList();
  const bool matched = r.Matched;
  if (!matched) Log(QStringLiteral("OpenCollectionList - No Matching Items: ") + strFileName);
  return matched;
}

void clsVexaConnection::DeselectCollectionList() {
  m_collection.DeselectCollectionList();
  ShowCollectionList();
}

void clsVexaConnection::ReloadGetPutTables() {
  // Nothing to do without a table, and in states 5 and 6 a new one is on its way: its upload fills
  // the lists when it finishes.
  if (m_commandTable->GetTableSize() <= 0 || m_connectState == 5 || m_connectState == 6) return;
  try {
    // The ticks are read again from CollectionList.txt, so those set since that file was last
    // saved are not carried over.
    LoadCollectionListFromTable();
    m_site.txtFilter_Change();
  } catch (const std::exception& e) {
    Log(QStringLiteral("ReloadGetPutTables - ") + QString::fromUtf8(e.what()));
    StartDisconnect();
  }
}

void clsVexaConnection::txtFilterCollectionList_Change() {
  QString filter;
  try {
    filter = m_site.FilterCollectionListText();
  } catch (const std::exception& e) {
    Log(QStringLiteral("txtFilterCollectionList_Change - ") + QString::fromUtf8(e.what()));
  }
  // Applied even when reading the filter failed; the text is empty then, which shows all entries
  // instead of leaving an old filter in force.
  m_collection.ApplyFilter(filter);
  ShowCollectionList();
}

void clsVexaConnection::lstCollectionListFiltered_ItemCheck(int Item, bool boolChecked) {
  if (m_filterRebuilding) return;
  auto fail = [this, Item](const QString& what) {
    Log(QStringLiteral("lstCollectionListFiltered_ItemCheck - Item: ") + QString::number(Item) +
        QStringLiteral(" - ") + what);
  };
  // Updates the filtered row and its entry in the full list together; the returned index is into
  // the full list, which need not equal Item.
  const int full = m_collection.SetFilteredChecked(Item, boolChecked);
  if (full < 0) {
    fail(QStringLiteral("Invalid Item"));
    return;
  }
  // By the entry's own record, so a second record of one description is
  // never mistaken for the first.
  const qint16 index = m_collection.Entries().at(full).CommandIndex;
  qint16 count = 0;
  try {
    // Counts how often get list 0 already refers to this command, as others than this tick may use
    // the same item.
    count = m_parser->GetListItemReferencesByIndex(0, index);
  } catch (const std::exception& ex) {
    fail(QString::fromUtf8(ex.what()));
    // When the count can't be had, the list is programmed anew instead of being changed on a
    // guess.
    ReprogramGetList();
    return;
  }
  // The list is programmed again only when an item enters or leaves it. Ticking at count 0
  // restarts, while at 1 it only adds a reference. Unticking at 2 removes one reference and leaves
  // the item for its other user; at 1 it was the last, so the list restarts.
  const bool restart = boolChecked ? count <= 0 : count < 2;
  if (restart) {
    ReprogramGetList();
    return;
  }
  try {
    const bool ok = boolChecked ? m_parser->AddItemToGetListByIndex(0, index)
                                : m_parser->RemoveItemFromGetListByIndex(0, index, 1);
    if (!ok) fail(QStringLiteral("Get List Change Refused"));
  } catch (const std::exception& ex) {
    fail(QString::fromUtf8(ex.what()));
  }
  // Reached only when the list was changed in place; on a restart the method has already returned.
  m_site.RebuildStatusTab();
}
