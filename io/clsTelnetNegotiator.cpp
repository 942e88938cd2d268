/*
 * Splits a telnet byte stream into data for the reader, replies for the server and log lines, one
 * byte at a time. Feed points m_out at the caller's Output, and FeedByte hands each byte to the
 * handler for m_state. Bytes of a sub-negotiation collect in m_sub until a command after IAC ends
 * it, and SE then answers from that buffer. State, buffer and flags outlive a Feed call, so a new
 * connection needs Reset before its first bytes.
 */
#include "io/clsTelnetNegotiator.h"

namespace {
QByteArray Bytes(std::initializer_list<quint8> b) {
  QByteArray a;
  a.reserve(int(b.size()));
  for (quint8 c : b) a.append(char(c));
  return a;
}

QByteArray Command(quint8 verb, quint8 option) { return Bytes({clsTelnetNegotiator::IAC, verb, option}); }

// IAC SB <option> IS <text> IAC SE
QByteArray SubIs(quint8 option, const QByteArray& text) {
  using N = clsTelnetNegotiator;
  return Bytes({N::IAC, N::SB, option, N::IS}) + text + Bytes({N::IAC, N::SE});
}

QByteArray TerminalSpeedAnswer() {
  using N = clsTelnetNegotiator;
  // Serves both DO TERMINAL-SPEED and a later SEND request, so the WILL goes out again with the
  // value in either case.
  return Command(N::WILL, N::OptTerminalSpeed) + SubIs(N::OptTerminalSpeed, QByteArrayLiteral("57600,57600"));
}
}  // namespace

QByteArray clsTelnetNegotiator::FirstOffer() {
  return Command(DO, OptEcho) + Command(DO, OptSga) + Command(WILL, OptNaws) +
         Command(WILL, OptTerminalType) + Command(WILL, OptTerminalSpeed);
}

QByteArray clsTelnetNegotiator::EscapeOutgoing(const QByteArray& bytData) {
  if (!bytData.contains(char(IAC))) return bytData;
  QByteArray out;
  // One extra byte for each FF gives the exact final size: 41 FF 42 becomes 41 FF FF 42, four
  // bytes.
  out.reserve(bytData.size() + bytData.count(char(IAC)));
  for (char c : bytData) {
    out.append(c);
    if (quint8(c) == IAC) out.append(c);
  }
  return out;
}

void clsTelnetNegotiator::Reset() {
  // The bytes in m_sub stay, but with m_subCount at 0 AnswerSubNegotiation does not read them.
  m_state = Data;
  m_subCount = 0;
  m_subLength = 0;
  m_echo = m_sga = m_terminalType = false;
}

void clsTelnetNegotiator::Feed(const QByteArray& bytData, Output& out) {
  // The handlers write through m_out, which is set only for the length of this call, so none of
  // them may run outside Feed.
  m_out = &out;
  for (char c : bytData) FeedByte(quint8(c));
  m_out = nullptr;
}

void clsTelnetNegotiator::FeedByte(quint8 b) {
  switch (m_state) {
    case Data:
      if (b == IAC)
        m_state = AfterIac;
      else
        m_out->data.append(char(b));
      break;
    case AfterIac: TelnetStateIAC1(b); break;
    case AfterDo: TelnetStateIAC2(b); break;
    case AfterWill: TelnetStateIAC3(b); break;
    case AfterWont: TelnetStateIAC4(b); break;
    case InSub: TelnetStateIAC5(b); break;
    case AfterDont: TelnetStateIAC6(b); break;
    case InSubAfterIac: TelnetStateIAC7(b); break;
    default:
      m_out->log.append(QStringLiteral("sckClient_DataArrival - Unknown Telnet State: %1").arg(m_state));
      m_state = Data;
      break;
  }
}

void clsTelnetNegotiator::TelnetStateIAC1(quint8 bytData) {
  // Commands of one byte end here; those that need an option byte or a sub-negotiation replace the
  // state below.
  m_state = Data;
  switch (bytData) {
    case SE: AnswerSubNegotiation(); break;
    case SB:
      m_subCount = 0;
      m_subLength = 0;
      m_state = InSub;
      break;
    case WILL: m_state = AfterWill; break;
    case WONT: m_state = AfterWont; break;
    case DO: m_state = AfterDo; break;
    case DONT: m_state = AfterDont; break;
    // FF FF in the data is one byte FF for the reader, the reverse of EscapeOutgoing.
    case IAC: m_out->data.append(char(IAC)); break;
    default: break;  // NOP, GA and the other one-byte commands, and anything below SE
  }
}

void clsTelnetNegotiator::TelnetStateIAC2(quint8 bytData) {
  m_state = Data;
  switch (bytData) {
    case OptSga: Reply(Command(WILL, OptSga)); break;
    case OptTerminalType:
      // The terminal type is announced once per connection; a repeated DO is only logged until
      // Reset clears the flag.
      if (m_terminalType) {
        m_out->log.append(QStringLiteral("TelnetStateIAC2 - TERMTYPE: Did Not Respond"));
      } else {
        Reply(Command(WILL, OptTerminalType) + SubIs(OptTerminalType, QByteArrayLiteral("VT100")));
        m_terminalType = true;
      }
      break;
    // Width and height are two bytes each, high byte first: 0, 80 is 80 columns and 0, 24 is 24
    // rows.
    case OptNaws: Reply(Bytes({IAC, SB, OptNaws, 0, 80, 0, 24, IAC, SE})); break;
    case OptTerminalSpeed: Reply(TerminalSpeedAnswer()); break;
    case OptAuthentication:
      Reply(Command(WILL, OptAuthentication) + Bytes({IAC, SB, OptAuthentication, 0, 0, 0, 0, IAC, SE}));
      break;
    default: Reply(Command(WONT, bytData)); break;
  }
}

void clsTelnetNegotiator::TelnetStateIAC3(quint8 bytData) {
  m_state = Data;
  switch (bytData) {
    case OptEcho:
      if (!m_echo) Reply(Command(DO, OptEcho));
      break;
    case OptSga:
      // The flag is shared with DONT SGA in TelnetStateIAC6: whichever comes first is answered,
      // and both are then ignored until Reset.
      if (!m_sga) {
        Reply(Command(DO, OptSga));
        m_sga = true;
      }
      break;
    default: Reply(Command(DONT, bytData)); break;
  }
}

void clsTelnetNegotiator::TelnetStateIAC4(quint8 bytData) {
  m_state = Data;
  switch (bytData) {
    case OptEcho:
      if (m_echo) {
        Reply(Command(DONT, OptEcho));
        m_echo = false;
      }
      break;
    default: Reply(Command(DONT, bytData)); break;  // SGA included, every time
  }
}

void clsTelnetNegotiator::TelnetStateIAC5(quint8 bytData) {
  if (bytData == IAC)
    m_state = InSubAfterIac;
  else
    StoreSubByte(bytData);
}

void clsTelnetNegotiator::TelnetStateIAC6(quint8 bytData) {
  m_state = Data;
  switch (bytData) {
    case OptEcho:
      if (!m_echo) {
        Reply(Command(WONT, OptEcho));
        m_echo = true;
      }
      break;
    case OptSga:
      if (!m_sga) {
        Reply(Command(WONT, OptSga));
        m_sga = true;
      }
      break;
    default: Reply(Command(WONT, bytData)); break;
  }
}

void clsTelnetNegotiator::TelnetStateIAC7(quint8 bytData) {
  if (bytData == IAC) {
    // A doubled IAC is a data byte FF of the sub-negotiation.
    m_state = InSub;
    // Stored after the state is set: at the limit StoreSubByte moves the state to Data, and the
    // other order would put the parser back inside the ended sub-negotiation.
    StoreSubByte(IAC);
    return;
  }
  // IAC SE ends the sub-negotiation; any other command after IAC also ends
  // it and is taken as that command.
  EndSubNegotiation(false);
  TelnetStateIAC1(bytData);
}

void clsTelnetNegotiator::StoreSubByte(quint8 b) {
  // m_subLength counts every byte, m_subCount only the kept ones. Of 15 bytes 11 are kept and 4
  // dropped; a cut at byte 1024 reports 1013 dropped.
  ++m_subLength;
  if (m_subCount < SubNegotiationSize) m_sub[m_subCount++] = b;
  if (m_subLength >= SubNegotiationLimit) {
    EndSubNegotiation(true);
    m_state = Data;
  }
}

void clsTelnetNegotiator::EndSubNegotiation(bool boolCut) {
  const int dropped = m_subLength - m_subCount;
  // m_subCount is left alone, because AnswerSubNegotiation still reads the buffer when SE follows.
  m_subLength = 0;
  if (boolCut) {
    m_out->log.append(QStringLiteral("sckClient_DataArrival - Sub-negotiation ended at %1 bytes, %2 bytes dropped "
                                     "(index out of range); what follows is data")
                          .arg(SubNegotiationLimit)
                          .arg(dropped));
  } else if (dropped > 0) {
    m_out->log.append(QStringLiteral("sckClient_DataArrival - Sub-negotiation longer than %1 bytes, %2 bytes "
                                     "dropped (index out of range)")
                          .arg(SubNegotiationSize)
                          .arg(dropped));
  }
}

void clsTelnetNegotiator::AnswerSubNegotiation() {
  // The buffer is read as it stands; only the next SB empties it.
  if (m_subCount < 2 || m_sub[1] != SEND) return;
  if (m_sub[0] == OptTerminalType)
    Reply(SubIs(OptTerminalType, QByteArrayLiteral("DEC-VT100")));
  else if (m_sub[0] == OptTerminalSpeed)
    Reply(TerminalSpeedAnswer());
}
