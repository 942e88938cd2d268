// Send Text File, Paste and the chunked send against a real pseudo-terminal:
// the terminal channel is the serial channel on the pty's slave side, the
// test reads the master side while the send pauses. Time is a test clock,
// so each pause is exactly measured and Cancel or a port close can be made
// to fall inside a given pause.
#include "common/clsXTimer.h"
#include "common/frmWaitCancelProgress.h"
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "terminal/clsTextSendCommands.h"
#include "terminal/clsTransmitOptionValues.h"
#include "tests/support/PtyPair.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {
// A test builds a Rig, sets the options, queues a file answer or clipboard text, and calls a
// command that returns only when its send is over. While the command waits, ChunkSent opens a new
// entry in the rig's chunk list, and a notifier on the pty's master side appends arriving bytes to
// the latest entry, which ties the bytes to the chunk that carried them. An At, armed before the
// command, runs code in the middle of a pause. Afterwards the test compares bytes, chunk sizes,
// clock times, message boxes and window showings.
constexpr int PortNumber = 9;

// Counts the showings of a window.
class ShowCounter : public QObject {
 public:
  // Tells a window that was shown and hidden again from one that never appeared, which isVisible()
  // can't do after the send.
  int shows = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++shows;
    // Returning false lets the event go on to the window, so counting doesn't change its
    // behaviour.
    return false;
  }
};

// A dialog service whose open dialog removes the chosen file as it
// returns, as when another program deletes it in between.
class RemovingDialogs : public clsScriptedDialogService {
 public:
  QString GetOpenFileName(QWidget* p, const QString& t, const QString& f, const QString& s) override {
    // The base class still takes the queued answer, so the command gets a normal path whose file
    // has just gone.
    const QString chosen = clsScriptedDialogService::GetOpenFileName(p, t, f, s);
    QFile::remove(chosen);
    return chosen;
  }
};

// Runs fn once when the test clock reaches atMs after it is armed.
class At : public QObject {
 public:
  At(int atMs, std::function<void()> fn) : m_fn(std::move(fn)) {
    m_timer.setInterval(atMs);
    connect(&m_timer, &clsXTimer::Tick, this, [this] {
      // Switched off before fn runs, so fn can't be started a second time if it waits or lets time
      // pass.
      m_timer.setEnabled(false);
      m_fn();
    });
    // Enabled last, once the interval and the handler are set; atMs counts from here, so an At is
    // armed just before the send it has to interrupt.
    m_timer.setEnabled(true);
  }

 private:
  clsXTimer m_timer;
  std::function<void()> m_fn;
};

// Joins a serial channel, the commands and a reader on the far end of the pty. The lists chunks,
// chunkSizes and chunkTimesMs grow together, one entry for each ChunkSent, so the same index means
// the same chunk in all three.
struct Rig {
  // As the first member the clock is destroyed last, after the commands and the port that work by
  // it.
  clsTestClock clock;
  PtyPair pty;
  clsMsCommPort ch;
  // Held by pointer so that a test can pass in a derived service, as fileRemovedAfterItWasChosen
  // does.
  std::unique_ptr<clsScriptedDialogService> dialogs;
  clsTransmitOptionValues options;
  std::unique_ptr<clsTextSendCommands> cmds;
  QSocketNotifier* notifier = nullptr;
  QList<QByteArray> chunks;    // bytes that arrived after each chunk went out
  QList<qint32> chunkSizes;    // as the sender reported them
  QList<qint64> chunkTimesMs;  // test-clock time of each chunk
  QByteArray beforeFirst;      // bytes that arrived before any chunk
  ShowCounter shows;
  QTemporaryDir dir;

  explicit Rig(std::unique_ptr<clsScriptedDialogService> d = std::make_unique<clsScriptedDialogService>())
      : dialogs(std::move(d)) {
    // Some tests close the port and still read the master side, where reads fail on Linux once no
    // slave descriptor is open.
    pty.holdSlaveOpen();
    // Set before the port opens, so that opening this number reaches the pty instead of a real
    // device.
    modSerialDevices::SetDeviceOverride(PortNumber, pty.slavePath());
    ch.setPort(PortNumber);
    ch.setPortOpen(true);
    cmds = std::make_unique<clsTextSendCommands>(nullptr);
    cmds->setIOChannelObj(&ch);
    // Handed over by address: tests change the options after the rig is built, and the next send
    // uses the new values.
    cmds->setTransmitOptions(&options);
    cmds->SendProgress()->installEventFilter(&shows);
    QObject::connect(&cmds->Sender(), &clsTextSender::ChunkSent, [this](qint32 n) {
      chunkSizes << n;
      chunkTimesMs << clock.MonotonicNs() / 1000000;
      // The entry starts empty and is filled during the pause that follows, when the event loop
      // runs the notifier.
      chunks << QByteArray();
    });
    notifier = new QSocketNotifier(pty.masterFd(), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { Drain(); });
  }
  ~Rig() {
    // A socket notifier has to go before its descriptor is closed, and pty, a member, is destroyed
    // only after this body.
    delete notifier;
    modSerialDevices::SetDeviceOverride(PortNumber, QString());
  }
  void Drain() {
    char buf[4096];
    ssize_t n;
    // Reads until nothing is left. This relies on a non-blocking master descriptor; on a blocking
    // one the last read would hang the test.
    while ((n = ::read(pty.masterFd(), buf, sizeof buf)) > 0)
      (chunks.isEmpty() ? beforeFirst : chunks.last()).append(buf, int(n));
  }
  QByteArray Received() {
    // Bytes may still be waiting that the notifier has had no event loop turn to collect.
    Drain();
    QByteArray all = beforeFirst;
    for (const QByteArray& c : chunks) all += c;
    return all;
  }
  QString WriteFile(const QByteArray& bytes) {
    // The name is the same on each call, so a second call replaces the first file's content; the
    // status line check also expects send.txt.
    const QString path = dir.filePath(QStringLiteral("send.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  }
  void SendFile(const QByteArray& bytes) {
    // The answer has to be queued before the command asks for a file. The click then blocks until
    // the send has ended.
    dialogs->fileAnswers << WriteFile(bytes);
    cmds->mnuFileSendTextFile_Click();
  }
  qint64 NowMs() const { return clock.MonotonicNs() / 1000000; }
};
}  // namespace

class tst_clsTextSendCommands : public QObject {
  Q_OBJECT
 private slots:
  void fileGoesOutInChunksEachWithAPause_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<bool>("lineFeeds");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::newRow("20 characters, chunks of 8")
        << QByteArray("ABCDEFGHIJKLMNOPQRST") << 8 << true << QList<QByteArray>{"ABCDEFGH", "IJKLMNOP", "QRST"};
    QTest::newRow("line feeds removed") << QByteArray("A\r\nB") << 8 << false << QList<QByteArray>{"A\rB"};
    QTest::newRow("line feeds kept") << QByteArray("A\r\nB") << 8 << true << QList<QByteArray>{"A\r\nB"};
    // The order shows in the chunks: cutting first would give AB, \nC, D\n, EF, \n, and C and D
    // would go out separately.
    QTest::newRow("removal before chunking")
        << QByteArray("AB\nCD\nEF\n") << 2 << false << QList<QByteArray>{"AB", "CD", "EF"};
    QByteArray every(256, Qt::Uninitialized);
    // Control characters, zero and the upper half all have to arrive unchanged; 256 bytes in
    // chunks of 100 make 100, 100 and 56.
    for (int i = 0; i < 256; ++i) every[i] = char(i);
    QTest::newRow("every byte value")
        << every << 100 << true << QList<QByteArray>{every.left(100), every.mid(100, 100), every.mid(200)};
  }

  void fileGoesOutInChunksEachWithAPause() {
    QFETCH(QByteArray, text);
    QFETCH(int, chunk);
    QFETCH(bool, lineFeeds);
    QFETCH(QList<QByteArray>, expected);
    Rig r;
    QVERIFY(r.ch.PortOpen());
    r.options.lngTransmitDelayBytes = chunk;
    r.options.lngTransmitDelayMsec = 1000;
    r.options.boolSendLineFeeds = lineFeeds;
    r.SendFile(text);
    // Collects what the last pause may have left unread, before the lists are compared chunk by
    // chunk.
    r.Drain();
    QCOMPARE(r.chunks, expected);
    QVERIFY(r.beforeFirst.isEmpty());
    QCOMPARE(r.dialogs->dialogTitles, QStringList{"Open - Send Text File - Tessaline"});
    QCOMPARE(r.dialogs->dialogFilters, QStringList{"Text Files (*.txt, *.elf.S)|*.txt;*.elf.S|All Files (*.*)|*.*"});
    QVERIFY(r.dialogs->boxes.isEmpty());
    // One pause after every chunk, the last one included.
    for (int i = 1; i < r.chunkTimesMs.size(); ++i)
      QCOMPARE(r.chunkTimesMs[i] - r.chunkTimesMs[i - 1], qint64(1001));
    // A delay of 1000 ms measures 1001. With three chunks the loop above covers two gaps, 2002 ms,
    // and this total of 3003 ms adds the pause after the last chunk.
    QCOMPARE(r.NowMs() - r.chunkTimesMs.first(), qint64(1001) * expected.size());
    qint32 total = 0;
    for (const QByteArray& c : expected) total += qint32(c.size());
    QCOMPARE(r.cmds->Sender().SentCount(), total);
    frmWaitCancelProgress* p = r.cmds->SendProgress();
    QCOMPARE(p->Min(), 0);
    // The range counts the characters that go out, after line feeds are removed: A\r\nB without
    // its line feed gives 3.
    QCOMPARE(p->Max(), total);
    QCOMPARE(p->windowTitle(), QString("Send Text File - Tessaline - Norvane Devices, Inc."));
    QVERIFY(p->StatusLine().startsWith("Sending Text File: send.txt: "));
    QVERIFY(!p->isVisible());
    QCOMPARE(r.shows.shows, 1);
  }

  void emptyTextSendsNothingAndTouchesNoProgress_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("lineFeeds");
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("only line feeds, removed") << QByteArray("\n\n\n") << false;
  }

  void emptyTextSendsNothingAndTouchesNoProgress() {
    QFETCH(QByteArray, text);
    QFETCH(bool, lineFeeds);
    Rig r;
    r.options.boolSendLineFeeds = lineFeeds;
    // Marker values that a send would overwrite with 0 and its own total; finding 3 and 77
    // afterwards shows the progress window was left alone.
    r.cmds->SendProgress()->setMin(3);
    r.cmds->SendProgress()->setMax(77);
    const qint64 start = r.NowMs();
    r.SendFile(text);
    QVERIFY(r.Received().isEmpty());
    QVERIFY(r.chunkSizes.isEmpty());
    QCOMPARE(r.cmds->SendProgress()->Min(), 3);
    QCOMPARE(r.cmds->SendProgress()->Max(), 77);
    QCOMPARE(r.NowMs(), start);  // no pause
    QVERIFY(!r.cmds->SendProgress()->isVisible());
    QVERIFY(r.dialogs->boxes.isEmpty());
  }

  void cancelInAPauseEndsItAndTheSend() {
    Rig r;
    r.options.lngTransmitDelayBytes = 4;
    r.options.lngTransmitDelayMsec = 10000;
    // Falls in the first pause, which would otherwise last until 10001 ms, so just one chunk of 4
    // has gone out.
    At cancel(2500, [&] { r.cmds->SendProgress()->cmdCancel_Click(); });
    r.SendFile("ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(r.Received(), QByteArray("ABCD"));
    QCOMPARE(r.chunkSizes, QList<qint32>{4});
    QCOMPARE(r.cmds->Sender().SentCount(), 4);
    // The clock stands at the moment of the cancel, give or take a tick, so the rest of the pause
    // was dropped and not waited out.
    QVERIFY2(r.NowMs() >= 2500 && r.NowMs() <= 2502, qPrintable(QString::number(r.NowMs())));
    QVERIFY(r.dialogs->boxes.isEmpty());
    QVERIFY(!r.cmds->SendProgress()->isVisible());
    // The progress window counted the chunk on its 500 ms updates.
    QCOMPARE(r.cmds->SendProgress()->Value(), 4);
  }

  void cancelBeforeTheSendBeginsSendsNothing() {
    Rig r;
    r.dialogs->fileAnswers << r.WriteFile("never sent");
    // Cancel as soon as the window is up, before its one-shot timer fires.
    QObject::connect(r.cmds->SendProgress(), &QDialog::windowTitleChanged, r.cmds.get(), [&] {
      // The title signal is emitted inside setWindowTitle, while the command is still preparing.
      // The zero timer puts the click off until the event loop runs; it is a QTimer and doesn't
      // wait for the test clock.
      QTimer::singleShot(0, r.cmds->SendProgress(), [&] { r.cmds->SendProgress()->cmdCancel_Click(); });
    });
    r.cmds->mnuFileSendTextFile_Click();
    QVERIFY(r.Received().isEmpty());
    QVERIFY(!r.cmds->SendProgress()->isVisible());
    QVERIFY(r.cmds->SendProgress()->CancelEnabled());  // ready for the next send
  }

  void portClosedAtStartShowsOnlyTheBox_data() {
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("text");
    QTest::newRow("send text file") << false
                                    << "The port is not open.  The text file can not be sent.  Please open the port "
                                       "and try again.";
    QTest::newRow("paste") << true
                           << "The port is not open.  The clipboard data can not be sent.  Please open the port and "
                              "try again.";
  }

  void portClosedAtStartShowsOnlyTheBox() {
    QFETCH(bool, paste);
    QFETCH(QString, text);
    Rig r;
    r.ch.setPortOpen(false);
    // The file answer and the clipboard text are both ready, so nothing but the closed port can
    // stop either command.
    r.dialogs->fileAnswers << r.WriteFile("never");
    QGuiApplication::clipboard()->setText("never");
    if (paste)
      r.cmds->mnuEditPaste_Click();
    else
      r.cmds->mnuFileSendTextFile_Click();
    QCOMPARE(r.dialogs->boxes.size(), 1);
    QCOMPARE(r.dialogs->boxes[0].title, QString("Port Not Open - Tessaline"));
    QCOMPARE(r.dialogs->boxes[0].text, text);
    QVERIFY(r.dialogs->boxes[0].icon == IDialogService::Icon::Warning);
    // The port is checked before the user is asked for a file, so the open dialog doesn't appear.
    QVERIFY(r.dialogs->dialogTitles.isEmpty());
    QCOMPARE(r.shows.shows, 0);
  }

  void portClosedMidSendStopsAndReports_data() {
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::newRow("send text file") << false << "Error Sending Text File - Tessaline"
                                    << "There was an error sending the text file.";
    QTest::newRow("paste") << true << "Error Sending Paste - Tessaline"
                           << "There was an error sending the clipboard data.";
  }

  void portClosedMidSendStopsAndReports() {
    QFETCH(bool, paste);
    QFETCH(QString, title);
    QFETCH(QString, first);
    Rig r;
    auto log = std::make_shared<clsErrorLog>();
    r.cmds->setErrorLogObj(log);
    // The chunk size keeps its default, which gives chunks of 8 here. The close at 500 ms
    // therefore falls in the first pause, with 8 of 20 characters out.
    r.options.lngTransmitDelayMsec = 1000;
    At close(500, [&] { r.ch.setPortOpen(false); });
    if (paste) {
      QGuiApplication::clipboard()->setText("ABCDEFGHIJKLMNOPQRST");
      r.cmds->mnuEditPaste_Click();
    } else {
      r.SendFile("ABCDEFGHIJKLMNOPQRST");
    }
    QCOMPARE(r.Received(), QByteArray("ABCDEFGH"));
    QCOMPARE(r.cmds->Sender().SentCount(), 8);
    // Closing the port doesn't cut the pause short: it runs to 1001 ms, and only then is the
    // second chunk tried and refused.
    QCOMPARE(r.NowMs(), qint64(1001));  // no pause after the refused chunk
    QCOMPARE(r.dialogs->boxes.size(), 1);
    QCOMPARE(r.dialogs->boxes[0].title, title);
    const QString why = "The port stopped taking data after 8 of 20 characters were sent.  Please check the port and "
                        "try again.";
    QCOMPARE(r.dialogs->boxes[0].text, first + "\r\n\r\n" + why);
    QVERIFY(!r.cmds->SendProgress()->isVisible());
    // Compared with paste on purpose: the failure has to be in the error log for a paste and
    // absent for a file.
    QCOMPARE(log->GetErrorLog().contains("frmTerminal: tmrPaste_Timer - " + why), paste);
  }

  void fileRemovedAfterItWasChosen() {
    Rig r(std::make_unique<RemovingDialogs>());
    r.SendFile("gone before it is read");
    QVERIFY(r.Received().isEmpty());
    QCOMPARE(r.dialogs->boxes.size(), 1);
    QCOMPARE(r.dialogs->boxes[0].title, QString("Error Sending Text File - Tessaline"));
    const QString text = r.dialogs->boxes[0].text;
    QVERIFY2(text.startsWith("There was an error sending the text file.\r\n\r\n5: "), qPrintable(text));
    QVERIFY2(text.contains("No such file"), qPrintable(text));
    // The window did come up once, so the file is opened only after the progress window is shown.
    QCOMPARE(r.shows.shows, 1);
    QVERIFY(!r.cmds->SendProgress()->isVisible());
  }

  void aFileTooLargeToHoldIsRefused() {
    Rig r;
    const QString path = r.WriteFile("x");
    QFile f(path);
    // One byte over the limit, the smallest size that has to be refused. The message below spells
    // out both numbers, so a change of MaxSendFileBytes needs a change there too.
    QVERIFY(f.resize(clsTextSendCommands::MaxSendFileBytes + 1));  // sparse: takes no room
    r.dialogs->fileAnswers << path;
    r.cmds->mnuFileSendTextFile_Click();
    QVERIFY(r.Received().isEmpty());
    QCOMPARE(r.dialogs->boxes.size(), 1);
    QCOMPARE(r.dialogs->boxes[0].text,
             QString("There was an error sending the text file.\r\n\r\nThe file holds 268435457 bytes; at most "
                     "268435456 bytes can be sent."));
    QVERIFY(!r.cmds->SendProgress()->isVisible());
  }

  void pasteSendsTheClipboardOnlyFromTheTerminalPane() {
    Rig r;
    r.options.lngTransmitDelayBytes = 5;
    QGuiApplication::clipboard()->setText(QString::fromLatin1("Hello\r\nWorld \xE9"));
    bool paneActive = false;
    // Without this function, as in the other paste tests, Paste isn't tied to a pane. With it, a
    // false answer makes the command return silently, with no window and no box.
    r.cmds->setTerminalPaneActiveFn([&] { return paneActive; });
    r.cmds->mnuEditPaste_Click();
    QCOMPARE(r.shows.shows, 0);
    QVERIFY(r.Received().isEmpty());
    paneActive = true;
    r.cmds->mnuEditPaste_Click();
    QCOMPARE(r.Received(), QByteArray("Hello\r\nWorld \xE9"));
    // The text has 14 characters, \r and \n included, and \xE9 travels as one byte, so chunks of 5
    // leave 4 for the last.
    QCOMPARE(r.chunkSizes, (QList<qint32>{5, 5, 4}));
    QCOMPARE(r.cmds->SendProgress()->windowTitle(), QString("Paste - Tessaline - Norvane Devices, Inc."));
    QVERIFY(r.cmds->SendProgress()->StatusLine().startsWith("Pasting: "));
    QVERIFY(r.dialogs->boxes.isEmpty());
  }

  void charactersWithoutAByteAreLeftOut() {
    Rig r;
    r.options.lngTransmitDelayBytes = 2;
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a\u20ACb\u20AC\u20ACcd"));
    r.cmds->mnuEditPaste_Click();
    QCOMPARE(r.Received(), QByteArray("abcd"));
    // The euro sign has no Latin-1 byte and is dropped before the text is cut. Cutting the 7
    // characters first would give four chunks, three of them with a single byte.
    QCOMPARE(r.chunkSizes, (QList<qint32>{2, 2}));
    QVERIFY(r.dialogs->boxes.isEmpty());
  }

  void channelReplacedMidSendStops() {
    Rig r;
    clsMsCommPort other;  // closed, on no device
    r.options.lngTransmitDelayMsec = 1000;
    // The swap comes in the first pause. The next chunk must not go to the other channel, and the
    // box names the change of port instead of a port that stopped taking data.
    At swap(300, [&] { r.cmds->setIOChannelObj(&other); });
    r.SendFile("ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(r.Received(), QByteArray("ABCDEFGH"));
    QCOMPARE(r.dialogs->boxes.size(), 1);
    QCOMPARE(r.dialogs->boxes[0].text,
             QString("There was an error sending the text file.\r\n\r\nThe terminal port was changed during the send, "
                     "after 8 of 20 characters were sent.  Please try again."));
  }

  void aSecondSendDuringASendIsRefused() {
    Rig r;
    r.options.lngTransmitDelayMsec = 1000;
    // Starts as Sent, so the check for Busy passes only if the nested call really ran and was
    // refused.
    clsTextSender::enmSendResult second = clsTextSender::enmSendResult::Sent;
    At again(500, [&] {
      second = r.cmds->SendTextWithDelays("XYZ", true, 5, 0.001);
      // This overwrites the send.txt that is being sent. The first text still arrives whole,
      // because the file was read before its first chunk went out.
      r.dialogs->fileAnswers << r.WriteFile("second file");
      r.cmds->mnuFileSendTextFile_Click();
      r.cmds->mnuEditPaste_Click();
    });
    r.SendFile("ABCDEFGHIJKLMNOPQRST");
    QVERIFY(second == clsTextSender::enmSendResult::Busy);
    QCOMPARE(r.Received(), QByteArray("ABCDEFGHIJKLMNOPQRST"));
    // The answer queued by the nested call stays unused: the refused command returns before it
    // opens a dialog.
    QCOMPARE(r.dialogs->dialogTitles.size(), 1);  // the second command showed nothing
    QCOMPARE(r.shows.shows, 1);
  }

  void unloadDuringASendEndsItAtOnce() {
    Rig r;
    r.options.lngTransmitDelayMsec = 1000;
    At unload(400, [&] { r.cmds->setUnloading(true); });
    r.SendFile("ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(r.Received(), QByteArray("ABCDEFGH"));
    // Unloading at 400 ms ends the pause there instead of at 1001 ms, and without an error box,
    // unlike a closed port.
    QVERIFY2(r.NowMs() <= 402, qPrintable(QString::number(r.NowMs())));
    QVERIFY(!r.cmds->SendProgress()->isVisible());
    QVERIFY(r.dialogs->boxes.isEmpty());
    // Once unloading, the commands do nothing.
    r.SendFile("more");
    QCOMPARE(r.Received(), QByteArray("ABCDEFGH"));
  }

  void destroyedDuringAPause() {
    Rig r;
    r.options.lngTransmitDelayMsec = 1000;
    // Deletes the commands object while its own click handler is still on the stack in the pause.
    // After the wait the handler may not touch a member until it knows the object still exists.
    At destroy(400, [&] { r.cmds.reset(); });
    r.dialogs->fileAnswers << r.WriteFile("ABCDEFGHIJKLMNOPQRST");
    // A plain copy of the pointer for making the call. It dangles once the call returns, so the
    // checks below use the emptied unique_ptr.
    clsTextSendCommands* cmds = r.cmds.get();
    cmds->mnuFileSendTextFile_Click();  // returns once the window is gone
    QVERIFY(!r.cmds);
    QCOMPARE(r.Received(), QByteArray("ABCDEFGH"));
    QVERIFY(r.NowMs() <= 402);
  }

  void downloadSendsWithItsOwnChunksAndPause() {
    // The chunk size of 5 and the pause of 0.001 seconds come from the arguments and not from the
    // rig's options; 18 characters make 5, 5, 5 and 3.
    Rig r;
    QCOMPARE(r.cmds->SendTextWithDelays("S00600004844521B\r\n", true, 5, 0.001),
             clsTextSender::enmSendResult::Sent);
    QCOMPARE(r.chunkSizes, (QList<qint32>{5, 5, 5, 3}));
    QCOMPARE(r.Received(), QByteArray("S00600004844521B\r\n"));
    // A 1 ms pause ends on the second millisecond, so four chunks take 8 ms.
    QCOMPARE(r.NowMs(), qint64(4 * 2));  // each pause just over 1 ms
  }
};

QTEST_MAIN(tst_clsTextSendCommands)
#include "tst_clsTextSendCommands.moc"
