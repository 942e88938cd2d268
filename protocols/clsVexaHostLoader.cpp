/*
 * Moves a byte image to or from one unit over a byte channel, as stuffed, checksummed blocks of up
 * to BlockSize data bytes. Download and Upload set up the state; numbered steps then do the work,
 * one per timer tick, 0 to 10 for a download and 11 to 15 for an upload. The tick disarms the
 * timer first, so a step must arm it again, through GoTo for a change of state or Arm for a longer
 * wait, or end the load through Succeed or Fail. Both directions share the stopwatch, the
 * stray-byte count and the m_loading flag, so one load runs at a time.
 */
#include "protocols/clsVexaHostLoader.h"

#include "common/clsXTimer.h"
#include "common/modNumeric.h"
#include "common/modSteps.h"
#include "io/IIOChannel.h"
#include "protocols/modVexa.h"

#include <algorithm>
#include <stdexcept>

using namespace modVexa;

namespace {
QString Num(qint64 n) { return QString::number(n); }
// The guard keeps a loader that has not yet loaded anything at 0 rather than dividing by zero. One
// block of four gives 25.
qint16 Percent(qint32 done, qint32 total) {
  if (done <= 0 || total <= 0) return 0;
  return qint16(modNumeric::RoundHalfEven(double(done) / double(total) * 100.0).value_or(0));
}
}  // namespace

clsVexaHostLoader::clsVexaHostLoader(QObject* parent) : QObject(parent), m_timer(new clsXTimer(this)) {
  m_timer->setInterval(1);
  connect(m_timer, &clsXTimer::Tick, this, &clsVexaHostLoader::tmrVexaLoad_Tick);
}

// Sends ERR whether or not a load is running, and raises no Finished signal for a load it cuts
// off.
clsVexaHostLoader::~clsVexaHostLoader() {
  m_timer->setEnabled(false);
  m_loading = false;
  if (m_channel) m_channel->SendByte(ERR);
}

// May be called during a load: the steps fetch the channel afresh through Channel(), so the next
// one talks to the new channel from the state already reached.
void clsVexaHostLoader::setIOChannelObj(IIOChannel* objNewIOChannel) { m_channel = objNewIOChannel; }
void clsVexaHostLoader::setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

void clsVexaHostLoader::Arm() { m_timer->setEnabled(true); }
void clsVexaHostLoader::Disarm() { m_timer->setEnabled(false); }
// Stray bytes are tallied per state, so the tally is logged and cleared only when the state really
// changes. The stopwatch is left alone: a caller that begins a new wait must restart it.
void clsVexaHostLoader::GoTo(int state) {
  if (state != m_state) LogJunkCount();
  m_state = state;
  Arm();
}

// Returns true with the answer in b, or false once the channel is empty; the caller then checks
// the time-out. With two strays ahead of an ACK, the first is logged, the second counted, and the
// ACK returned in the same step.
bool clsVexaHostLoader::ReadAnswer(quint8& b, std::initializer_list<quint8> answers, const char* wait) {
  // A backlog of stray bytes is drained in one step, not a byte a tick, and
  // never restarts the wait's stopwatch: junk cannot hold a wait open.
  while (Channel().ReadByte(b)) {
    if (std::find(answers.begin(), answers.end(), b) != answers.end()) return true;
    if (m_junk++ == 0) {
      m_junkWait = QString::fromLatin1(wait);
      Log(m_junkWait + QStringLiteral(" - Unknown Byte: ") + Num(b));
    }
  }
  return false;
}

// The first stray byte was logged by ReadAnswer itself, hence the minus one: four strays give one
// full line and a count of 3.
void clsVexaHostLoader::LogJunkCount() {
  if (m_junk > 1) Log(m_junkWait + QStringLiteral(" - Stray Bytes Not Logged: ") + Num(m_junk - 1));
  m_junk = 0;
}
// The limit depends on m_downloading, so that flag must be set before the first wait of a load.
bool clsVexaHostLoader::TimedOut() const {
  const double limit = m_downloading ? double(m_retryTimeout) : double(MainTimeout());
  return m_stopwatch.ElapsedTime() > limit;
}
// Inside a step the exception is caught by RunStep, which turns a missing channel into a failed
// load.
IIOChannel& clsVexaHostLoader::Channel() {
  if (!m_channel) throw std::runtime_error("No IO Channel");
  return *m_channel;
}

// Counts blocks built, not blocks acknowledged, so it reaches 100 while the last block is still
// being sent. The upload figure counts accepted blocks.
qint16 clsVexaHostLoader::DownloadPercentDone() const { return Percent(m_blocksBuilt, m_totalBlocks); }
qint16 clsVexaHostLoader::UploadPercentDone() const { return Percent(m_blocksReceived, m_totalBlocks); }

// A false return means nothing was started and no signal follows. A missing channel is not refused
// here: the first tick finds it and the load ends with DownloadFinished(false).
bool clsVexaHostLoader::Download(const QByteArray& bytDownloadBytes) {
  if (m_loading) {
    Log(QStringLiteral("Download - Load Is Already Running"));
    return false;
  }
  if (bytDownloadBytes.isEmpty()) {
    Log(QStringLiteral("Download - No Bytes To Download"));
    return false;
  }
  m_loading = true;
  m_downloading = true;
  m_blockSends = m_controlSends = 0;
  m_junk = 0;
  m_image = bytDownloadBytes;
  m_downloadPos = 0;
  m_lastBlockBuilt = false;
  // Rounds up, in 64 bits so that the addition cannot overflow: BlockSize bytes make one block,
  // BlockSize + 1 make two.
  m_totalBlocks = qint32((qint64(m_image.size()) + BlockSize - 1) / BlockSize);
  m_blocksBuilt = 0;
  GoTo(0);
  m_stopwatch.StartTimer();
  return true;  // the unit speaks first
}

bool clsVexaHostLoader::Upload(qint32 lngNumOfBytesToUpload) {
  if (m_loading) {
    Log(QStringLiteral("Upload - Load Is Already Running"));
    return false;
  }
  // Checked before the count is used to reserve the buffer and to work out the number of blocks.
  if (lngNumOfBytesToUpload <= 0 || lngNumOfBytesToUpload > MaxUploadBytes) {
    Log(QStringLiteral("Upload - Byte Count Out Of Range: ") + Num(lngNumOfBytesToUpload));
    return false;
  }
  if (!m_channel) {
    Log(QStringLiteral("Upload - No IO Channel"));
    return false;
  }
  m_loading = true;
  m_downloading = false;
  m_uploadCount = lngNumOfBytesToUpload;
  m_upload.clear();
  m_upload.reserve(lngNumOfBytesToUpload);
  m_totalBlocks = (lngNumOfBytesToUpload + BlockSize - 1) / BlockSize;
  m_blocksReceived = 0;
  m_blockNacks = 0;
  m_junk = 0;
  // In an upload the host speaks first: this ACK asks the unit to begin, and state 11 waits for
  // its SOT.
  m_channel->SendByte(ACK);
  GoTo(11);
  m_stopwatch.StartTimer();
  return true;
}

// Ignored while a Finished signal is being delivered, because that load is already ending and must
// not be reported twice.
void clsVexaHostLoader::CancelLoad(bool boolFireFinishedEvent) {
  if (!m_loading || m_finishing) return;
  Log(QStringLiteral("CancelLoad"));
  KillLoad(boolFireFinishedEvent);
}

// A failure to send ERR is only logged, so a load can still be ended when its channel is gone.
// Without a signal m_loading is cleared here; otherwise RaiseFinished clears it after the handlers
// have run.
void clsVexaHostLoader::KillLoad(bool boolFireFinishedEvent) {
  Disarm();
  LogJunkCount();
  try {
    Channel().SendByte(ERR);
  } catch (const std::exception& e) {
    Log(QStringLiteral("KillLoad - ") + QString::fromLocal8Bit(e.what()));
  }
  if (boolFireFinishedEvent) {
    RaiseFinished(false);
    return;
  }
  m_loading = false;
}

// A caller must return straight afterwards: the load is over, and a handler of the signal may even
// have deleted the loader.
void clsVexaHostLoader::Fail(const QString& line) {
  Log(line);
  KillLoad(true);
}

void clsVexaHostLoader::Succeed() {
  Disarm();
  LogJunkCount();
  RaiseFinished(true);
}

// m_loading stays true while the handlers run, so a Download or Upload called directly from one is
// refused; the next load can start once the signal has returned. A failed upload still hands over
// the blocks accepted so far.
void clsVexaHostLoader::RaiseFinished(bool boolSuccess) {
  QPointer<clsVexaHostLoader> self(this);
  m_finishing = true;
  try {
    if (m_downloading)
      emit DownloadFinished(boolSuccess);
    else
      emit UploadFinished(boolSuccess, m_upload);
  } catch (...) {
    // the owner's handler failed; the loader still ends
    Log(QStringLiteral("RaiseFinished - ") + modSteps::CaughtReason());
  }
  // A handler may have deleted the loader, and then no member may be touched.
  if (!self) return;
  m_finishing = false;
  m_loading = false;
}

void clsVexaHostLoader::tmrVexaLoad_Tick() {
  if (!m_loading || m_finishing) return;
  Disarm();
  RunStep();
}

// The case numbers are those passed to GoTo. Anything derived from std::exception that a step
// throws ends the load as a failure, which the upload checks use on purpose.
void clsVexaHostLoader::RunStep() {
  try {
    switch (m_state) {
      case 0: DownloadWaitForACK(); break;
      case 1: DownloadSendSOT(); break;
      case 2: DownloadWaitForSOT(); break;
      case 3: DownloadBuildBlock(); break;
      case 4: DownloadSendSOB(); break;
      case 5: DownloadWaitForSOB(); break;
      case 6: DownloadTransmitBlock(); break;
      case 7: DownloadSendEOB(); break;
      case 8: DownloadWaitForEOBACK(); break;
      case 9: DownloadSendEOT(); break;
      case 10: DownloadWaitForEOT(); break;
      case 11: UploadWaitForSOT(); break;
      case 12: UploadWaitForSOB(); break;
      case 13: UploadReceiveBlock(); break;
      case 14: UploadCheckBlock(); break;
      case 15: UploadWaitForEOT(); break;
      default: Fail(QStringLiteral("tmrVexaLoad_Tick - Unknown State: ") + Num(m_state)); break;
    }
  } catch (const std::exception& e) {
    Fail(QStringLiteral("tmrVexaLoad_Tick - ") + QString::fromLocal8Bit(e.what()));
  }
}

// Callers compare m_controlSends with MaxSends first, so a control byte goes out at most MaxSends
// times before they give up. The stopwatch restarts here, giving each repeat a full wait of its
// own.
void clsVexaHostLoader::SendControl(quint8 b, int nextState) {
  Channel().SendByte(b);
  ++m_controlSends;
  GoTo(nextState);
  m_stopwatch.StartTimer();
}

// ------------------------------------------------------------ download

void clsVexaHostLoader::DownloadWaitForACK() {
  // Reads the channel directly instead of through ReadAnswer: at this point one wrong byte ends
  // the load.
  quint8 b = 0;
  if (Channel().ReadByte(b)) {
    if (b == ACK)
      GoTo(1);
    else
      Fail(QStringLiteral("DownloadWaitForACK - Unknown Byte: ") + Num(b));
    return;
  }
  if (TimedOut())
    Fail(QStringLiteral("DownloadWaitForACK - Timed Out"));
  else
    Arm();
}

void clsVexaHostLoader::DownloadSendSOT() {
  if (m_controlSends >= MaxSends) {
    Fail(QStringLiteral("DownloadSendSOT - Max Resend Byte Count Reached"));
    return;
  }
  SendControl(SOT, 2);
}

void clsVexaHostLoader::DownloadWaitForSOT() {
  // Takes at most one byte a tick and checks the time-out even after dropping one, so strays
  // cannot prolong the wait. A time-out goes back to state 1 to send SOT again.
  quint8 b = 0;
  if (Channel().ReadByte(b)) {
    if (b == SOT) {
      GoTo(3);
      return;
    }
    if (b == ERR) {
      Fail(QStringLiteral("DownloadWaitForSOT - ERR Received"));
      return;
    }
    // anything else is dropped
  }
  if (TimedOut()) {
    Log(QStringLiteral("DownloadWaitForSOT - Timed Out"));
    GoTo(1);
  } else {
    Arm();
  }
}

void clsVexaHostLoader::DownloadBuildBlock() {
  // Runs once per block; a resend starts from state 4 and reuses m_block as it stands, so the
  // position in the image never moves back.
  ++m_blocksBuilt;
  m_blockSends = m_controlSends = 0;
  m_block.clear();
  quint32 sum = 0;
  for (int j = 0; j < BlockSize && m_downloadPos < m_image.size(); ++j) {
    const auto b = quint8(m_image[m_downloadPos]);
    // The checksum adds each unstuffed byte XORed with its position in the block and keeps the low
    // eight bits. Bytes 1, 2, 3 give 1 + 3 + 1 = 5. It is stuffed like the data when appended.
    sum += b ^ quint32(j);
    AppendStuffed(m_block, b);
    ++m_downloadPos;
  }
  // An image that exactly fills its blocks ends with a full one; no empty block follows.
  if (m_downloadPos >= m_image.size()) m_lastBlockBuilt = true;
  AppendStuffed(m_block, quint8(sum & 0xFF));
  GoTo(4);
}

void clsVexaHostLoader::DownloadSendSOB() {
  // Two limits apply: m_controlSends bounds SOBs that get no SOB back, m_blockSends bounds
  // transmissions of this block. The second is cleared only when a new block is built.
  if (m_controlSends >= MaxSends) {
    Fail(QStringLiteral("DownloadSendSOB - Max Resend Byte Count Reached"));
    return;
  }
  if (m_blockSends >= MaxSends) {
    Fail(QStringLiteral("DownloadSendSOB - Max Resend Block Count Reached"));
    return;
  }
  SendControl(SOB, 5);
}

void clsVexaHostLoader::DownloadWaitForSOB() {
  quint8 b = 0;
  if (ReadAnswer(b, {SOB, NACK, ERR}, "DownloadWaitForSOB")) {
    if (b == SOB) {
      m_controlSends = 0;
      GoTo(6);
    } else if (b == NACK) {
      Log(QStringLiteral("DownloadWaitForSOB - NACK Received"));
      // m_controlSends is not cleared, so a unit that keeps answering NACK uses up the SOB limit.
      GoTo(4);
    } else {
      Fail(QStringLiteral("DownloadWaitForSOB - ERR Received"));
    }
    return;
  }
  if (TimedOut()) {
    Log(QStringLiteral("DownloadWaitForSOB - Timed Out"));
    GoTo(4);
  } else {
    Arm();
  }
}

void clsVexaHostLoader::DownloadTransmitBlock() {
  Channel().SendBytes(m_block);
  m_controlSends = 0;
  ++m_blockSends;
  // A single look for an early refusal, which saves sending EOB for a block the unit has already
  // rejected. Any other byte is dropped.
  quint8 b = 0;
  if (Channel().ReadByte(b)) {
    if (b == NACK) {
      Log(QStringLiteral("DownloadTransmitBlock - NACK Received"));
      GoTo(4);
      return;
    }
    if (b == ERR) {
      Fail(QStringLiteral("DownloadTransmitBlock - ERR Received"));
      return;
    }
  }
  GoTo(7);
}

void clsVexaHostLoader::DownloadSendEOB() {
  // Unanswered EOBs do not fail the load at once: the whole block is sent again from SOB. Since
  // m_blockSends keeps counting, one block costs at most MaxSends times MaxSends EOBs.
  if (m_controlSends >= MaxSends) {
    Log(QStringLiteral("DownloadSendEOB - Max Resend Byte Count Reached"));
    m_controlSends = 0;
    GoTo(4);
    return;
  }
  SendControl(EOB, 8);
}

void clsVexaHostLoader::DownloadWaitForEOBACK() {
  quint8 b = 0;
  if (ReadAnswer(b, {ACK, NACK, ERR}, "DownloadWaitForEOBACK")) {
    if (b == ACK) {
      // Cleared so that the EOT of state 9 starts with a full count; state 3 clears it for itself.
      m_controlSends = 0;
      GoTo(m_lastBlockBuilt ? 9 : 3);
    } else if (b == NACK) {
      Log(QStringLiteral("DownloadWaitForEOBACK - NACK Received"));
      m_controlSends = 0;
      GoTo(4);
    } else {
      Fail(QStringLiteral("DownloadWaitForEOBACK - ERR Received"));
    }
    return;
  }
  if (TimedOut()) {
    Log(QStringLiteral("DownloadWaitForEOB - Timed Out"));
    GoTo(7);
  } else {
    Arm();
  }
}

void clsVexaHostLoader::DownloadSendEOT() {
  if (m_controlSends >= MaxSends) {
    Fail(QStringLiteral("DownloadSendEOT - Max Resend Byte Count Reached"));
    return;
  }
  SendControl(EOT, 10);
}

void clsVexaHostLoader::DownloadWaitForEOT() {
  quint8 b = 0;
  // The download succeeds only when the unit returns the EOT; silence makes state 9 send it again,
  // up to the limit.
  if (ReadAnswer(b, {EOT, ERR}, "DownloadWaitForEOT")) {
    if (b == EOT)
      Succeed();
    else
      Fail(QStringLiteral("DownloadWaitForEOT - ERR Received"));
    return;
  }
  if (TimedOut()) {
    Log(QStringLiteral("DownloadWaitForEOT - Timed Out"));
    GoTo(9);
  } else {
    Arm();
  }
}

// ------------------------------------------------------------ upload

void clsVexaHostLoader::RefuseBlock(const char* step, const QString& cause) {
  const QString name = QString::fromLatin1(step);
  Log(name + QStringLiteral(" - ") + cause);
  // Whatever spoils it, a block is asked for again as often as a download
  // sends one; a unit that never gets it right cannot hold the upload open.
  if (m_blockNacks >= MaxSends) {
    // Reached when MaxSends NACKs have gone out since the last accepted block, as UploadCheckBlock
    // clears the count on acceptance.
    Fail(name + QStringLiteral(" - Max NACK Count Reached"));
    return;
  }
  ++m_blockNacks;
  Channel().SendByte(NACK);
  m_stopwatch.StartTimer();
  GoTo(12);
}

void clsVexaHostLoader::UploadWaitForSOT() {
  quint8 b = 0;
  if (ReadAnswer(b, {SOT, EOT, ERR}, "UploadWaitForSOT")) {
    if (b == SOT) {
      Channel().SendByte(SOT);
      m_stopwatch.StartTimer();
      GoTo(12);
    } else if (b == EOT) {
      Fail(QStringLiteral("UploadWaitForSOT - EOT Received"));
    } else {
      Fail(QStringLiteral("UploadWaitForSOT - ERR Received"));
    }
    return;
  }
  // Uploads do not repeat control bytes: silence in this or a later wait fails the load.
  if (TimedOut())
    Fail(QStringLiteral("UploadWaitForSOT - Timed Out"));
  else
    Arm();
}

void clsVexaHostLoader::UploadWaitForSOB() {
  quint8 b = 0;
  if (Channel().ReadByte(b)) {
    switch (b) {
      case SOB:
        Channel().SendByte(SOB);
        // Receive state is reset for each SOB, so nothing of a refused attempt leaks into the
        // repeat.
        m_escape = false;
        m_rxBlock.clear();
        m_rxBlock.reserve(BlockSize + 1);
        m_stopwatch.StartTimer();
        GoTo(13);
        return;
      case EOT:
        Channel().SendByte(EOT);
        // EOT arrives here instead of a block when the last one was full. For an upload of 2 *
        // BlockSize bytes, both blocks lead back to this state and the count already matches.
        if (m_upload.size() != m_uploadCount) {
          Fail(QStringLiteral("UploadWaitForSOB - Incorrect Number Of Bytes, Expected: ") + Num(m_uploadCount) +
               QStringLiteral(", Received: ") + Num(m_upload.size()));
          return;
        }
        // A last full block: the unit follows with one more EOT.
        m_stopwatch.StartTimer();
        GoTo(15);
        return;
      case EOB:
        RefuseBlock("UploadWaitForSOB", QStringLiteral("EOB Received"));
        return;
      case ERR:
        Fail(QStringLiteral("UploadWaitForSOB - ERR Received"));
        return;
      default:
        break;  // dropped; the wait runs on
    }
  }
  if (TimedOut())
    Fail(QStringLiteral("UploadWaitForSOB - Timed Out"));
  else
    Arm();
}

void clsVexaHostLoader::UploadReceiveBlock() {
  QByteArray chunk;
  if (!Channel().ReadBytes(chunk)) {
    if (TimedOut())
      Fail(QStringLiteral("UploadReceiveBlock - Timed Out"));
    else
      Arm();
    return;
  }
  const qsizetype storedBefore = m_rxBlock.size();
  for (char c : chunk) {
    const auto b = quint8(c);
    switch (b) {
      case SOT:
      case SOB:
      case ACK:
      case NACK:
      case BAD_DATA:
        RefuseBlock("UploadReceiveBlock", QStringLiteral("Bad Stuff: ") + Num(b));
        return;
      case EOT:
      case ERR:
        Fail(QStringLiteral("UploadReceiveBlock - EOT or ERR Received: ") + Num(b));
        return;
      case VexaEscape:
        // Kept in a member because a chunk may end between the escape and its byte. The byte after
        // an escape is stored plus one; control bytes are tested first, so a raw one spoils the
        // block even after an escape.
        m_escape = true;
        break;
      case EOB:
        GoTo(14);
        return;
      default:
        m_rxBlock.append(char(m_escape ? quint8(b + 1) : b));
        m_escape = false;
        // The limit is BlockSize data bytes plus the checksum.
        if (m_rxBlock.size() > BlockSize + 1) {
          RefuseBlock("UploadReceiveBlock", QStringLiteral("To Many Bytes: ") + Num(m_rxBlock.size()));
          return;
        }
        break;
    }
  }
  // Bytes keep coming: the wait counts from the last that carried data (a
  // run of escapes alone carries none, so it cannot hold the wait open).
  if (m_rxBlock.size() > storedBefore) {
    m_stopwatch.StartTimer();
  } else if (TimedOut()) {
    Fail(QStringLiteral("UploadReceiveBlock - Timed Out"));
    return;
  }
  Arm();
}

void clsVexaHostLoader::UploadCheckBlock() {
  // A block needs at least its checksum byte.
  if (m_rxBlock.isEmpty()) throw std::runtime_error("Empty Block Received");
  // The last unstuffed byte is the checksum, the rest is data. A mismatch asks for the block
  // again, whereas an empty block or too much data ends the upload.
  const auto received = quint8(m_rxBlock.back());
  const QByteArray data = m_rxBlock.left(m_rxBlock.size() - 1);
  const quint8 calculated = Checksum(data);
  if (received != calculated) {
    RefuseBlock("UploadCheckBlock", QStringLiteral("Bad Checksum Or Size, Expected Checksum: ") + Num(received) +
                                        QStringLiteral(", Calculated Checksum: ") + Num(calculated));
    return;
  }
  // Never accept more than was announced: the buffer is sized by it.
  if (qint64(m_upload.size()) + data.size() > m_uploadCount)
    throw std::runtime_error(("More Upload Data Than Expected, Expected: " + QString::number(m_uploadCount) +
                              ", Received: " + QString::number(qint64(m_upload.size()) + data.size()))
                                 .toStdString());
  // Sent after both checks, because the unit cannot be asked to repeat a block once it is
  // acknowledged.
  Channel().SendByte(ACK);
  m_upload.append(data);
  ++m_blocksReceived;
  m_blockNacks = 0;
  // A full block may be followed by another, so the next byte decides. A shorter one is the last:
  // for BlockSize + 10 bytes, the second block holds 10, the total matches and only EOT remains.
  if (data.size() == BlockSize) {
    m_stopwatch.StartTimer();
    GoTo(12);
    return;
  }
  if (m_upload.size() == m_uploadCount) {
    m_stopwatch.StartTimer();
    GoTo(15);
    return;
  }
  Fail(QStringLiteral("UploadCheckBlock - Incorrect Number Of Bytes, Expected: ") + Num(m_uploadCount) +
       QStringLiteral(", Received: ") + Num(m_upload.size()));
}

void clsVexaHostLoader::UploadWaitForEOT() {
  quint8 b = 0;
  // EOBs are ignored, all of them in one step, and never hold the wait open.
  while (Channel().ReadByte(b)) {
    // Bytes other than EOB and EOT, ERR included, fail the upload here even though its data is
    // complete.
    if (b == EOB) continue;
    if (b == EOT) {
      Channel().SendByte(EOT);
      Succeed();
    } else {
      Fail(QStringLiteral("UploadWaitForEOT - Unknown Byte: ") + Num(b));
    }
    return;
  }
  if (TimedOut())
    Fail(QStringLiteral("UploadWaitForEOT - Timed Out"));
  else
    Arm();
}
