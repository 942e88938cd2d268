#pragma once
// Small fakes for the screen engine tests (and its benchmark): a channel whose receive buffer
// the test fills by hand, a pane sink that records what was drawn, and
// helpers that feed bytes through the receive tick.
#include "common/clsErrorLog.h"
#include "common/modClock.h"
#include "io/IIOChannel.h"
#include "terminal/ITerminalScreenSink.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalOptionValues.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

class clsFakeChannel : public IIOChannel {
 public:
  QByteArray rx;
  bool readsFail = false;
  bool readsThrow = false;
  qsizetype chunk = 0;  // most bytes a read hands out; 0 = all
  int reads = 0;

  void setErrorLogObj(ErrorLogPtr) override {}
  qint32 Port() const override { return 1; }
  void setPort(qint32) override {}
  QString Settings() const override { return {}; }
  void setSettings(const QString&) override {}
  bool PortOpen() const override { return !readsFail; }
  void setPortOpen(bool b) override { readsFail = !b; }
  bool SendByte(quint8) override { return false; }
  bool SendBytes(const QByteArray&) override { return false; }
  bool SendString(const QString&) override { return false; }
  bool ReadByte(quint8&) override { return false; }
  bool ReadBytes(QByteArray&) override { return false; }
  bool ReadString(QString& s) override {
    ++reads;
    if (readsThrow) throw std::runtime_error("channel broke");
    if (readsFail || rx.isEmpty()) return false;
    const qsizetype n = chunk > 0 ? std::min(chunk, rx.size()) : rx.size();
    s = QString::fromLatin1(rx.constData(), n);
    rx.remove(0, n);
    return true;
  }
  void ClearReceiveBuffers() override { rx.clear(); }
};

class clsRecordingSink : public ITerminalScreenSink {
 public:
  QString terminalText;
  qint32 terminalCaret = -1;
  int terminalDraws = 0;
  QString historyText;
  qint32 historyCaret = -1;
  int historyDraws = 0;
  QList<qint32> panel;
  int beeps = 0;
  bool historyActive = false;
  bool historyVisible = true;

  void SetBoxTextAndCaret(enmTerminalBox box, const QString& strText, qint32 lngCaret) override {
    if (box == enmTerminalBox::Terminal) {
      terminalText = strText;
      terminalCaret = lngCaret;
      ++terminalDraws;
    } else {
      historyText = strText;
      historyCaret = lngCaret;
      ++historyDraws;
    }
  }
  void UpdateReceiveBufferPanel(qint32 n) override { panel.append(n); }
  void Beep() override { ++beeps; }
  bool HistoryPaneActive() const override { return historyActive; }
  bool HistoryPaneVisible() const override { return historyVisible; }
};

// Ticks until everything pending is interpreted, and once more when a
// clear-screen waits for the next tick (so it has happened), unless
// keepClearPending.
inline void Drain(clsScreenEngine& e, bool keepClearPending = false) {
  for (int guard = 0; guard < 100000; ++guard) {
    if (e.PendingLength() == 0 && (keepClearPending || !e.ClearScreenPending())) return;
    e.tmrReceive_Timer();
  }
}

// Hands bytes to the engine through its channel and interprets them all.
inline void Feed(clsScreenEngine& e, clsFakeChannel& ch, const QByteArray& bytes, bool keepClearPending = true) {
  ch.rx += bytes;
  e.tmrReceive_Timer();
  Drain(e, keepClearPending);
}

// CR LF shown as "|" so that table rows stay readable.
inline QString Shown(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("|")); }

// An engine wired to fakes, on a test clock, with a tall pane.
struct ScreenRig {
  clsTestClock clock;  // first: the engine's tick clock starts on it
  clsTerminalOptionValues options;
  clsRecordingSink sink;
  clsFakeChannel channel;
  ErrorLogPtr debugLog = std::make_shared<clsErrorLog>();
  clsScreenEngine engine;
  QBuffer logFile;

  ScreenRig() {
    engine.setOptionsObj(&options);
    engine.setScreenSink(&sink);
    engine.setIOChannelObj(&channel);
    engine.setErrorLogObj(debugLog);
    engine.setLineCount(1000);
  }
  void Feed(const QByteArray& bytes, bool keepClearPending = true) {
    ::Feed(engine, channel, bytes, keepClearPending);
  }
  bool StartLog() {
    logFile.open(QIODevice::ReadWrite);
    return engine.StartLog(&logFile);
  }
  QString Screen() const { return Shown(engine.TerminalBuf().text); }
  QString History(int mode = 0) const { return Shown(engine.HistoryBuffer(mode)->text); }
  QString LogText() const { return Shown(QString::fromLatin1(logFile.data())); }
  // The debug log's lines without their dates.
  QStringList DebugLines() const {
    QStringList out;
    for (const QString& l : debugLog->GetErrorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      out << l.mid(l.indexOf(QStringLiteral(", ")) + 2);
    return out;
  }
};
