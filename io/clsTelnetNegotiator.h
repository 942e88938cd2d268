#pragma once
// The telnet side of clsTelnetPort without a socket: bytes from the server
// go in, the data bytes for the reader and the replies for the server come
// out. It answers the server's option requests from fixed tables and keeps
// its parser state between arrivals, so a command may be split across them.
//
// Log lines come out without the channel's "clsTelnetPort: " prefix.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class clsTelnetNegotiator {
 public:
  // Telnet codes.
  static constexpr quint8 IAC = 0xFF, DONT = 0xFE, DO = 0xFD, WONT = 0xFC, WILL = 0xFB, SB = 0xFA,
                          SE = 0xF0;
  static constexpr quint8 IS = 0, SEND = 1;
  static constexpr quint8 OptEcho = 1, OptSga = 3, OptTerminalType = 0x18, OptNaws = 0x1F,
                          OptTerminalSpeed = 0x20, OptAuthentication = 0x25;
  // Entries the sub-negotiation buffer holds; further bytes are dropped
  // and counted in one log line when the sub-negotiation ends.
  static constexpr int SubNegotiationSize = 11;
  // A sub-negotiation that runs past this many bytes is ended there (one
  // log line); what follows is data again, so a server that never sends
  // IAC SE cannot swallow the rest of the conversation.
  static constexpr int SubNegotiationLimit = 1024;

  struct Output {
    QByteArray data;           // bytes for the receive buffer
    QList<QByteArray> replies; // each one send, in order
    QStringList log;           // lines without the class prefix
  };

  // What goes out first on every new connection: DO ECHO, DO SGA, WILL NAWS,
  // WILL TERMINAL-TYPE, WILL TERMINAL-SPEED.
  static QByteArray FirstOffer();
  // User data as it must go on the wire: a data byte FF is sent as FF FF,
  // so the server never reads it as a command.
  static QByteArray EscapeOutgoing(const QByteArray& bytData);

  // A new connection: parser in data state, sub-negotiation buffer empty,
  // negotiation flags clear. A command cut off by a dropped connection must
  // not swallow the first bytes of the next one.
  void Reset();
  void Feed(const QByteArray& bytData, Output& out);
  Output Feed(const QByteArray& bytData) {
    Output out;
    Feed(bytData, out);
    return out;
  }

  int State() const { return m_state; }

 private:
  enum State : int {
    Data = 0,
    AfterIac = 1,
    AfterDo = 2,
    AfterWill = 3,
    AfterWont = 4,
    InSub = 5,
    AfterDont = 6,
    // IAC inside a sub-negotiation: IAC SE ends it, IAC IAC is a data byte FF
    // of the sub-negotiation.
    InSubAfterIac = 7,
  };

  void FeedByte(quint8 b);
  void TelnetStateIAC1(quint8 bytData);
  void TelnetStateIAC2(quint8 bytData);
  void TelnetStateIAC3(quint8 bytData);
  void TelnetStateIAC4(quint8 bytData);
  void TelnetStateIAC5(quint8 bytData);
  void TelnetStateIAC6(quint8 bytData);
  void TelnetStateIAC7(quint8 bytData);
  void StoreSubByte(quint8 b);
  // The sub-negotiation is over: its one line when bytes were dropped.
  void EndSubNegotiation(bool boolCut);
  void AnswerSubNegotiation();
  void Reply(QByteArray bytReply) { m_out->replies.append(std::move(bytReply)); }

  int m_state = Data;
  quint8 m_sub[SubNegotiationSize] = {};
  quint16 m_subCount = 0;
  int m_subLength = 0;  // bytes of the current sub-negotiation, kept or dropped
  bool m_echo = false;
  bool m_sga = false;
  bool m_terminalType = false;
  Output* m_out = nullptr;
};
