// The terminal window's File and Edit items on stand-in neighbours and a
// real pty terminal port: the items and their order, a text file sent
// through the menu, logging through the menu, a history selection saved
// byte for byte, an exit chosen in the middle of a send, and the File
// buttons of the toolbar as their items' own.
#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "common/modSettings.h"
#include "io/modSerialDevices.h"
#include "terminal/clsPanelStatusBar.h"
#include "terminal/clsScreenEngine.h"
#include "commands/clsCommandSurface.h"
#include "terminal/clsTerminalUi.h"
#include "terminal/clsTerminalFileMenu.h"
#include "terminal/clsTextSendCommands.h"
#include "tests/support/PtyPair.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using M = frmDualPortSettings;

namespace {
// Used for both the device override and the /TERMPORT argument, so the window's port 13 resolves
// to the pty and not to a real device.
constexpr int PortNumber = 13;

// A file that can't be opened yields "<missing>", so a failed comparison tells an absent file from
// an empty one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Compares the whole caption with its mnemonic marker: "&File" matches, "File" does not. Gives
// nullptr when no top menu carries the text.
QMenu* TopMenu(QMainWindow* w, const QString& text) {
  for (QAction* a : w->menuBar()->actions())
    if (a->text() == text) return a->menu();
  return nullptr;
}
}  // namespace

// Each test builds its own window as a local, so the window is gone before cleanup() drops the
// scripted dialogs and the pty it was using.
class tst_frmTerminalFileMenu : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_dialogs;
  std::unique_ptr<PtyPair> m_pty;
  // Shared by all tests and not emptied between them, so each test writes under file names of its
  // own.
  QTemporaryDir m_dir;

  // A loaded window with its terminal port open on a pty.
  void LoadWithPort(TerminalFixture& f) {
    m_pty = std::make_unique<PtyPair>();
    m_pty->holdSlaveOpen();
    // The override has to be in place before Load, because the load itself opens the port named on
    // the command line.
    modSerialDevices::SetDeviceOverride(PortNumber, m_pty->slavePath());
    f.Load(QStringLiteral("/TERMPORT=%1").arg(PortNumber));
  }

 private slots:
  void init() {
    // Settings outlive a window, so whatever an earlier test's unload stored is removed before the
    // next window loads.
    for (const char* s : {"TerminalStartup", "DualPortSettings", "MsCommPortSettings"})
      modSettings::DeleteSetting(QString::fromLatin1(s));
    m_dialogs = std::make_unique<clsScriptedDialogService>();
  }
  void cleanup() {
    m_dialogs.reset();
    m_pty.reset();
  }

  void itemsStandInOrderWithTheirKeys() {
    TerminalFixture f;
    f.Load();
    QStringList file;
    // Separators become "-", so the one comparison fixes the grouping as well as the order and
    // captions.
    for (QAction* a : TopMenu(f.w.get(), "&File")->actions()) file << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(file, QStringList({"&Start Terminal Logging...", "Stop Terminal &Logging", "-", "Open R&ecipe...", "-",
                                "Save &Terminal As...", "Save &History As...", "Save Selected H&istory As...", "-",
                                "P&rint Terminal...", "&Print History...", "-", "Send Text &File...", "-",
                                "Convert Hex to Bin...", "-", "E&xit"}));
    QStringList edit;
    // A disabled item gets " (off)" after its caption, which puts its enabled state into the same
    // comparison.
    for (QAction* a : TopMenu(f.w.get(), "&Edit")->actions()) edit << a->text() + (a->isEnabled() ? "" : " (off)");
    QCOMPARE(edit, QStringList({"&Copy (off)", "&Paste (off)", "Select &All (off)"}));
    QCOMPARE(f.w->Action("mnuFileStartLogging")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(f.w->Action("mnuFileStopLogging")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    QCOMPARE(f.w->Action("mnuFileSaveHistoryAs")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QCOMPARE(f.w->Action("mnuFilePrintHistory")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(f.w->Action("mnuFileSendTextFile")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(f.w->Action("mnuEditPaste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QVERIFY(f.w->Action("mnuFileStartLogging")->isEnabled());
    QVERIFY(!f.w->Action("mnuFileStopLogging")->isEnabled());
  }

  // A File button is its item's own: a click runs the item's row, and the
  // button greys with the item.
  void fileButtonsAreTheirItemsOwn_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("toolTip");
    // The tool tip is the item's caption without its marker, then four spaces and the shortcut:
    // "Stop Terminal &Logging" with Ctrl+L gives "Stop Terminal Logging    Ctrl+L".
    QTest::newRow("start logging") << "terminalstartlogging" << "mnuFileStartLogging"
                                   << "Start Terminal Logging...    Ctrl+S";
    QTest::newRow("stop logging") << "terminalstoplogging" << "mnuFileStopLogging" << "Stop Terminal Logging    Ctrl+L";
    QTest::newRow("send text file") << "sendtextfile" << "mnuFileSendTextFile" << "Send Text File...    Ctrl+F";
    QTest::newRow("open recipe") << "recipeopen" << "mnuFileOpenRecipe" << "Open Recipe...    Ctrl+E";
  }
  void fileButtonsAreTheirItemsOwn() {
    QFETCH(QString, key);
    QFETCH(QString, item);
    QFETCH(QString, toolTip);
    TerminalFixture f;
    f.Load();
    clsCommandSurface* bar = f.w->Ui()->Commands();
    QAction* button = bar->Button(key);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), toolTip);
    // Stop logging is off after a load, and a disabled QAction ignores trigger(), so the item is
    // switched on first. The call names the item, yet it is the button that is checked.
    bar->setEnabled(item, true);
    QVERIFY(button->isEnabled());
    QSignalSpy ran(bar, &clsCommandSurface::Ran);
    button->trigger();  // the file dialog is cancelled
    QCOMPARE(ran.count(), 1);
    // The surface reports the item's key, not the button's, which shows that the click ran the
    // item's row.
    QCOMPARE(ran.at(0).at(0).toString(), item);
    bar->setEnabled(item, false);
    QVERIFY(!button->isEnabled());
  }

  void sendTextFileThroughTheMenu() {
    TerminalFixture f;
    f.options = [](clsTerminalOptionsFake& o) {
      // With line feeds off, the 11 bytes of the file lose their two LFs and 9 go out. Chunks of 3
      // split them as "ver", CR "st", "at" CR, hence the three equal counts below.
      o.DelayBytes = 3;
      o.LineFeeds = false;
    };
    LoadWithPort(f);
    QVERIFY(f.Ports()->PortOpen(M::TerminalPortIndex));
    const QString file = m_dir.filePath("cmds.txt");
    {
      // The inner block closes the file, so its bytes are on disk before the send reads it.
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write("ver\r\nstat\r\n");
    }
    // Queued ahead of the trigger, since the file dialog takes its answer from this list while the
    // item runs.
    m_dialogs->fileAnswers << file;
    QList<qint32> chunks;
    connect(&f.w->FileMenu()->SendCommands()->Sender(), &clsTextSender::ChunkSent, this,
            [&](qint32 n) { chunks << n; });
    f.w->Action("mnuFileSendTextFile")->trigger();
    QCOMPARE(m_pty->read(9, 5000), QByteArray("ver\rstat\r"));
    QCOMPARE(chunks, (QList<qint32>{3, 3, 3}));
    // The window's own progress window did the showing.
    QCOMPARE(f.w->FileMenu()->SendCommands()->SendProgress(), f.w->SendProgress());
    QVERIFY(m_dialogs->boxes.isEmpty());
  }

  void pasteGoesOutOnlyFromTheTerminalPane() {
    TerminalFixture f;
    LoadWithPort(f);
    QGuiApplication::clipboard()->setText("pasted\r\n");
    // A hidden pane can't take the focus, so the history is shown before it is given the focus.
    f.w->SetHistoryVisible(true);
    f.w->HistoryPane()->setFocus();
    f.w->FileMenu()->mnuEditPaste_Click();
    // Nothing is expected here, so the short wait only bounds how long the test listens for stray
    // bytes.
    QCOMPARE(m_pty->read(8, 300), QByteArray());
    f.w->TerminalPane()->setFocus();
    f.w->FileMenu()->mnuEditPaste_Click();
    QCOMPARE(m_pty->read(8, 5000), QByteArray("pasted\r\n"));
    QVERIFY(m_dialogs->boxes.isEmpty());
  }

  void loggingThroughTheMenu() {
    TerminalFixture f;
    LoadWithPort(f);
    const QString log = m_dir.filePath("menu-log.txt");
    m_dialogs->fileAnswers << log;
    clsPanelStatusBar* status = f.w->Ui()->TerminalStatusBar();
    clsCommandSurface* bar = f.w->Ui()->Commands();
    QCOMPARE(status->PanelText(2), QString("Logging Stopped"));
    f.w->Action("mnuFileStartLogging")->trigger();
    QVERIFY(!f.w->Action("mnuFileStartLogging")->isEnabled());
    QVERIFY(f.w->Action("mnuFileStopLogging")->isEnabled());
    QCOMPARE(status->PanelText(2), QString("Logging Started: \"menu-log.txt\""));
    QVERIFY(!bar->Button("terminalstartlogging")->isEnabled());
    QVERIFY(bar->Button("terminalstoplogging")->isEnabled());
    QVERIFY(m_pty->write("unit says hi\r\n> "));
    // Compared while logging still runs: the prompt "> " has no line end, yet it must reach the
    // file without waiting for one or for the stop.
    QTRY_COMPARE(ReadAll(log), QByteArray("unit says hi\r\n> "));
    f.w->Action("mnuFileStopLogging")->trigger();
    QCOMPARE(status->PanelText(2), QString("Logging Stopped"));
    QVERIFY(bar->Button("terminalstartlogging")->isEnabled());
    QVERIFY(!bar->Button("terminalstoplogging")->isEnabled());
    QVERIFY(f.w->Action("mnuFileStartLogging")->isEnabled());
    QVERIFY(!f.w->Action("mnuFileStopLogging")->isEnabled());
    QVERIFY(!f.w->ScreenEngine()->Logging());
  }

  void savedHistorySelectionKeepsItsLineEnds() {
    TerminalFixture f;
    LoadWithPort(f);
    f.w->SetHistoryVisible(true);
    QVERIFY(m_pty->write("first\r\nsecond\r\nthird"));
    // The bytes may arrive over several receive ticks, so the wait is for the last piece of the
    // text.
    QTRY_VERIFY(f.w->ScreenEngine()->HistoryNormal().text.endsWith("third"));
    f.w->ScreenEngine()->RefreshHistory(true);
    QPlainTextEdit* box = f.w->HistoryPane();
    QTextCursor c = box->textCursor();
    // The pane counts a line break as one position: "first" is 0 to 4, its break 5, "second" 6 to
    // 11, its break 12. Positions 2 to 15 thus cover 13 characters, which become 15 bytes once
    // each break is saved as CR LF.
    c.setPosition(2);
    c.setPosition(15, QTextCursor::KeepAnchor);  // "rst", break, "second", break, "th"
    // textCursor() returns a copy, so the selection takes effect only when it is set back.
    box->setTextCursor(c);
    const QString file = m_dir.filePath("selection.txt");
    m_dialogs->fileAnswers << file;
    f.w->Action("mnuFileSaveSelectedHistoryAs")->trigger();
    QCOMPARE(ReadAll(file), QByteArray("rst\r\nsecond\r\nth"));
    const QString all = m_dir.filePath("history.txt");
    m_dialogs->fileAnswers << all;
    f.w->Action("mnuFileSaveHistoryAs")->trigger();
    QCOMPARE(ReadAll(all), QByteArray("first\r\nsecond\r\nthird"));
    const QString term = m_dir.filePath("terminal.txt");
    m_dialogs->fileAnswers << term;
    f.w->Action("mnuFileSaveTerminalAs")->trigger();
    QCOMPARE(ReadAll(term), f.w->ScreenEngine()->TerminalBuf().text.toLatin1());
    // Guards the comparison above, which would also hold if the buffer and the file were both
    // empty.
    QVERIFY(ReadAll(term).endsWith("third"));
  }

  void exitInTheMiddleOfASend() {
    TerminalFixture f;
    f.options = [](clsTerminalOptionsFake& o) {
      // After the first 4 of 16 bytes the send pauses for a minute, so the exit at 200 ms falls
      // inside that pause.
      o.DelayBytes = 4;
      o.DelayMsec = 60000;
    };
    LoadWithPort(f);
    const QString file = m_dir.filePath("long.txt");
    {
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write("ABCDEFGHIJKLMNOP");
    }
    m_dialogs->fileAnswers << file;
    QSignalSpy unloaded(f.w.get(), &frmTerminal::UnloadFinished);
    // Armed before the trigger, because the trigger doesn't return while the send is running.
    QTimer::singleShot(200, f.w.get(), [&] { f.w->mnuFileExit_Click(); });
    QElapsedTimer t;
    t.start();
    f.w->Action("mnuFileSendTextFile")->trigger();  // returns once the exit ended the send
    // The unload may finish before the trigger returns. wait() sees only a new signal, so the
    // count is looked at first.
    QVERIFY(unloaded.count() == 1 || unloaded.wait(5000));
    // Well below the 60 second pause, so passing means the exit cut the pause short.
    QVERIFY(t.elapsed() < 30000);
    QCOMPARE(m_pty->read(16, 200), QByteArray("ABCD\x1b"));  // the first chunk, then ESC before the close
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(f.w->Unloaded());
  }
};

QTEST_MAIN(tst_frmTerminalFileMenu)
#include "tst_frmTerminalFileMenu.moc"
