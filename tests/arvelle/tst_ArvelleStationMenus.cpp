// The Arvelle station's File, View and Tools menus and its advanced options
// over an in-memory channel: the key the password prompt takes goes to the
// unit, whose answer shows or hides the whole table; the report tool runs
// with the poll stopped; child windows move only the first time.
#include "arvelle/clsArvellePoll.h"
#include "arvelle/clsArvelleStationWindow.h"
#include "arvelle/frmArvelleGenRep.h"
#include "charts/widgets/clsChartFileCommands.h"
#include "charts/widgets/frmStripChart.h"
#include "common/clsXTimer.h"
#include "common/frmPassword.h"
#include "common/modDialogs.h"
#include "datalog/widgets/frmDataLogging.h"
#include "framectl/Panelry.h"
#include "tests/arvelle/ArvelleStationFixture.h"
#include "tests/support/PasswordPrompt.h"
#include "terminaltools/frmRecipeBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
void AnswerPrompt(const QString& entry) { AnswerPasswordPrompt(entry); }

// A unit that echoes the command and accepts only the key it knows.
QByteArray KeyUnit(const QByteArray& b, const QByteArray& key) {
  // The match is on the whole buffer, so the canned status line answers only a bare "T". Anything
  // that is neither that nor a key command falls through to the empty result.
  if (b == "T") return "T\r\n000001 000200 0000000000000000 0000000100000000 000190 000004 000186 000070 000003 3E8 5DC\r\n*";
  // Both answers echo the command first, and the last character carries the verdict. With the key
  // "pqr", "kpqr" returns "kpqr\r\n*" and "kxyz" returns "kxyz\r\n?".
  if (b.startsWith('k')) return b + (b.mid(1) == key ? QByteArray("\r\n*") : QByteArray("\r\n?"));
  return {};
}

// At 96 dpi a pixel is 15 twips, so CheckTable's frame heights of 2415 and 1935 correspond to 161
// and 129 pixels.
int Twips(int px) { return px * 15; }
}  // namespace

// Qt Test calls init and cleanup around every test function and every data row, so scripted
// answers and recorded boxes do not carry over. Tests that need a unit let KeyUnit answer the
// channel; the outcome is then read from the station's controls, the bytes sent and the boxes
// recorded.
class tst_ArvelleStationMenus : public QObject {
  Q_OBJECT
  std::unique_ptr<clsScriptedDialogService> m_boxes;

  // Every element of the advanced options' table, in the hidden or the
  // shown column.
  static void CheckTable(frmArvelleWorkStation& s, bool shown) {
    // A QCOMPARE that fails here returns from this helper only. The test is marked as failed, but
    // the calling test still runs its next lines.
    clsArvelleStationWindow* w = s.StationWindow();
    clsCommandSurface& c = w->Commands();
    QCOMPARE(Twips(w->fmeControlLevelingMode->height()), shown ? 2415 : 1935);
    // isHidden reports the widget's own flag. isVisible would also be false whenever a parent
    // window is not shown, which would make the hidden column pass for the wrong reason.
    QCOMPARE(!w->cmdControlLevelingModeOpenLoop->isHidden(), shown);
    QCOMPARE(c.isVisible("mnuControlOpenLoop"), shown);
    QCOMPARE(!w->lblStatusControllerOutput->isHidden(), shown);
    QCOMPARE(!w->lblStatusValue[size_t(modArvelleStatus::Value::ControllerOutput)]->isHidden(), shown);
    // The two menu items are opposites: exactly one of Show and Hide is enabled in either state.
    QCOMPARE(c.isEnabled("mnuToolsShowAdvancedOptions"), !shown);
    QCOMPARE(c.isEnabled("mnuToolsHideAdvancedOptions"), shown);
    QCOMPARE(c.isVisible("mnuToolsDash4"), shown);
    QCOMPARE(c.isVisible("mnuToolsGenRep"), shown);
    QCOMPARE(c.isButtonVisible(20), shown);
    QCOMPARE(c.isVisible("mnuToolsDownloadFpgaSoftware"), shown);
    QCOMPARE(s.AdvancedOptionsShown(), shown);
  }

 private slots:
  void init() { m_boxes = std::make_unique<clsScriptedDialogService>(); }
  // The reset destroys the old service before the next init builds one. Without it the assignment
  // in init would construct the new service while the old one was still alive.
  void cleanup() { m_boxes.reset(); }

  void theMenusCaptionsAndShortcuts() {
    ArvelleStationFixture st;
    clsCommandSurface& c = st.s.StationWindow()->Commands();
    QCOMPARE(c.Action("mnuToolsShowAdvancedOptions")->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(c.Action("mnuToolsHideAdvancedOptions")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F8));
    QCOMPARE(c.Action("mnuToolsGenRep")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    QCOMPARE(c.Action("mnuToolsDownloadFpgaSoftware")->text(), QString("Do&wnload Fpga Software..."));
    QCOMPARE(c.Action("mnuViewStripChartFixed")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QCOMPARE(c.Action("mnuWorkStationTerminal")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    // Separators are recorded as "-", so the comparison fixes the order and grouping of the File
    // menu as well as its captions.
    QStringList file;
    for (QAction* a : c.Menu("mnuFile")->actions())
      file << (a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(file, QStringList({"&Start Data Logging", "Stop Data &Logging", "-", "Save Strip C&hart As...",
                                "&Print Strip Chart...", "-", "Op&en Recipe...", "-", "&Close"}));
    // The toolbar keys run the menus' rows.
    QCOMPARE(c.Button("stripchartsaveas")->toolTip(), QString("Save Strip Chart As...    Ctrl+H"));
    QVERIFY(!c.isEnabled("mnuFilePrintStripChartGraph"));
    CheckTable(st.s, false);
  }

  // The station's Save Strip Chart As button, with an exit while the save
  // waits (file dialog or wait window) that unloads and deletes the
  // station with its chart from inside that loop: the click ends without
  // touching either again, and the old file stays.
  void exitDuringTheStripChartSaveFromTheButton_data() {
    // The flag picks which nested loop the exit runs from, the file dialog or the wait during the
    // write; both rows share all the checks.
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("in the wait") << false;
    QTest::newRow("in the file dialog") << true;
  }
  void exitDuringTheStripChartSaveFromTheButton() {
    QFETCH(bool, inDialog);
    FakeChannel channel;
    // The station is on the heap and not in the fixture, because the exit deletes it. The fixture
    // holds its station as a member, which could not be deleted this way.
    auto* s = new frmArvelleWorkStation;
    s->Load();
    s->setErrorLogObj(std::make_shared<clsErrorLog>());
    s->setIOChannelObj(&channel);
    frmStripChart* chart = s->StripChart();
    chart->chkYActive[0]->setChecked(true);
    for (int i = 0; i < 500; ++i) chart->AppendSinglePoint(0, float(i));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.csv"));
    {
      // The inner block closes the file, and so flushes it, before the save is given the same
      // path.
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old\r\n");
    }
    // A QPointer turns null when its object is destroyed, so these two can be asked after the
    // deletion, when s and chart are dangling.
    QPointer<QWidget> window = s->StationWindow();
    QPointer<QWidget> chartWindow = chart;
    int releases = 0;
    const auto exit = [&] {
      // The hook is the chart's, which the unload deletes: a local copy.
      frmArvelleWorkStation* station = s;
      // Counted before the unload, because releases is also reached through the captures of a hook
      // that the unload deletes.
      ++releases;
      station->Unload();
      delete station;
    };
    if (inDialog) {
      m_boxes->whileShown = exit;
    } else {
      chart->FileCommands().SetStepsPerSlice(1);
      chart->FileCommands().SetSliceHook(exit);
    }
    // The path is queued for both rows, so even when the station goes during the dialog, the
    // answer is a usable file name and not a cancel.
    m_boxes->fileAnswers << path;
    QAction* button = s->StationWindow()->Commands().Button(QStringLiteral("stripchartsaveas"));
    QVERIFY(button && button->isEnabled());
    button->trigger();
    // Exactly one: zero would mean the save never reached the loop under test, and a second run
    // would delete the station twice.
    QCOMPARE(releases, 1);
    QVERIFY(window.isNull());
    QVERIFY(chartWindow.isNull());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old\r\n"));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void theViewItemsWorkTheStripChart() {
    ArvelleStationFixture st;
    clsCommandSurface& c = st.s.StationWindow()->Commands();
    frmStripChart* chart = st.s.StripChart();
    // Fixed selects option 0 and Scrolling option 1. Run's result is checked as well, so an item
    // that did not run fails here.
    QVERIFY(c.Run("mnuViewStripChartFixed"));
    QVERIFY(chart->optScrolling[0]->isChecked());
    QVERIFY(c.Run("mnuViewStripChartScrolling"));
    QVERIFY(chart->optScrolling[1]->isChecked());
    QVERIFY(c.Run("mnuViewStripChartClearAllAxes"));
  }

  void cancelOrAKeyOfAnotherLengthSendsNothing_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("cancel") << QString();
    QTest::newRow("four characters") << "abcd";
    QTest::newRow("two characters") << "ab";
    // Pasted into the masked box: three characters, not three printable ones.
    QTest::newRow("CR inside") << "a\rb";
    QTest::newRow("LF inside") << "a\nb";
    QTest::newRow("TAB inside") << "a\tb";
    // The literal is split because a hex escape takes every hex digit that follows: "\x7fb" would
    // be read as one escape and not as DEL and then b.
    QTest::newRow("DEL inside") << "a\x7f" "b";
    QTest::newRow("accented letter") << QString("a") + QChar(0xE9) + "b";
  }
  void cancelOrAKeyOfAnotherLengthSendsNothing() {
    QFETCH(QString, entry);
    ArvelleStationFixture st;
    st.s.Connect();
    // Waiting for a first status request proves the link is working. The poll is then stopped and
    // the record cleared, so that whatever is sent later comes from the menu command.
    QTRY_VERIFY(st.channel.sent.contains("T"));
    st.s.Poll().StopStatusPoll();
    st.channel.ClearSent();
    AnswerPrompt(entry);
    // F8, as the user gives it.
    QVERIFY(st.s.StationWindow()->Commands().Run("mnuToolsShowAdvancedOptions"));
    QVERIFY(st.s.Poll().PendingCommand().isEmpty());
    // An empty pending command covers only this moment; the wait runs the event loop so that a
    // send made later from a timer would show up too.
    QTest::qWait(30);
    QVERIFY(!st.channel.sent.contains('k'));
    QVERIFY(m_boxes->boxes.isEmpty());
    CheckTable(st.s, false);
  }

  void anAcceptedKeyShowsTheWholeTable() {
    ArvelleStationFixture st;
    st.Answer([](const QByteArray& b) { return KeyUnit(b, "pqr"); });
    st.s.Connect();
    // The answer is arranged before the click, since the click is what opens the prompt.
    AnswerPrompt("pqr");
    st.s.mnuToolsShowAdvancedOptions_Click();
    // The key is queued behind a "k" when the click returns. The table changes only later, once
    // the event loop run by QTRY_VERIFY has brought the unit's reply.
    QCOMPARE(st.s.Poll().PendingCommand(), QString("kpqr"));
    QTRY_VERIFY(st.s.AdvancedOptionsShown());
    CheckTable(st.s, true);
    // Gen Rep shows, enabled by the connection.
    QVERIFY(st.s.StationWindow()->Commands().isEnabled("mnuToolsGenRep"));
    QVERIFY(st.s.StationWindow()->Commands().isButtonEnabled("genrep"));
    // The poll goes on after the reply.
    st.channel.ClearSent();
    QTRY_VERIFY(st.channel.sent.contains("T"));
    QVERIFY(m_boxes->boxes.isEmpty());
  }

  void aRefusedKeyHidesSilentlyAndThePollResumes() {
    ArvelleStationFixture st;
    st.Answer([](const QByteArray& b) { return KeyUnit(b, "pqr"); });
    st.s.Connect();
    // Starting from the shown state makes the refusal visible. From the hidden state the wait
    // below would succeed at once, without any reply.
    st.s.SetAdvancedOptionsShown(true);
    st.log->ClearErrorLog();
    AnswerPrompt("xyz");
    st.s.mnuToolsShowAdvancedOptions_Click();
    QTRY_VERIFY(!st.s.AdvancedOptionsShown());
    CheckTable(st.s, false);
    // Cleared after the refusal, so the "T" awaited next can only be a new request.
    st.channel.ClearSent();
    QTRY_VERIFY(st.channel.sent.contains("T"));
    QVERIFY(m_boxes->boxes.isEmpty());
    QVERIFY2(!st.log->GetErrorLog().contains("frmArvelleWorkStation"), qPrintable(st.log->GetErrorLog()));
    // The typed key never reaches the log in clear.
    QVERIFY(!st.log->GetErrorLog().contains("xyz"));
  }

  void hidingLeavesThePollAlone() {
    ArvelleStationFixture st;
    st.s.SetAdvancedOptionsShown(true);
    CheckTable(st.s, true);
    // Stopped stays stopped...
    QVERIFY(st.s.StationWindow()->Commands().Run("mnuToolsHideAdvancedOptions"));
    CheckTable(st.s, false);
    // The station has not been connected yet, so the timer is off, and hiding must not start it.
    QVERIFY(!st.s.Poll().ReceiveLoopTimer().Enabled());
    // ...and a running poll keeps running.
    st.s.SetAdvancedOptionsShown(true);
    st.s.Connect();
    QVERIFY(st.s.Poll().ReceiveLoopTimer().Enabled());
    st.s.mnuToolsHideAdvancedOptions_Click();
    QVERIFY(st.s.Poll().ReceiveLoopTimer().Enabled());
    QVERIFY(st.s.Poll().PendingCommand().isEmpty());
  }

  void noStatusRequestWhileTheReportToolIsOpen() {
    ArvelleStationFixture st;
    st.Answer([](const QByteArray& b) { return KeyUnit(b, "pqr"); });
    st.s.Connect();
    // Two requests show that the poll repeats, so the silence measured later is not just a poll
    // that had run once and ended.
    QTRY_VERIFY(st.channel.sent.count('T') >= 2);
    st.s.SetAdvancedOptionsShown(true);
    // Stays -1 if the inner timer never fires, so the comparison with 0 fails then instead of
    // passing by accident.
    int whileOpen = -1;
    // Both timers are set before the click because ButtonClick returns only after the tool closes.
    // The first fires inside the tool's event loop and clears the record; 100 ms later the second
    // counts the requests and closes the tool.
    QTimer::singleShot(0, [&] {
      st.channel.ClearSent();
      QTimer::singleShot(100, [&] {
        whileOpen = int(st.channel.sent.count('T'));
        st.s.GenRep()->cmdClose_Click();
      });
    });
    QVERIFY(st.s.StationWindow()->Commands().ButtonClick("genrep"));
    QCOMPARE(whileOpen, 0);
    QTRY_VERIFY(st.channel.sent.contains('T'));
  }

  void showDataLoggingMovesItOnlyTheFirstTime() {
    ArvelleStationFixture st;
    QWidget* station = st.s.Window();
    station->move(100, 80);
    clsCommandSurface& c = st.s.StationWindow()->Commands();
    QVERIFY(c.Run("mnuToolsDataLogging"));
    QWidget* logging = st.s.DataLogging();
    QVERIFY(logging->isVisible());
    // The offsets from the station differ by window: 20 for data logging, 40 for the strip chart,
    // 60 for the recipe builder. With the station at (100, 80), logging opens at (120, 100).
    QCOMPARE(logging->pos(), station->pos() + QPoint(20, 20));
    // Stands for the user dragging the window; the second Run must leave it at (300, 250) and not
    // return it to the offset.
    logging->move(300, 250);
    QVERIFY(c.Run("mnuToolsDataLogging"));
    QCOMPARE(logging->pos(), QPoint(300, 250));
    QVERIFY(c.Run("mnuToolsRecipeBuilder"));
    QCOMPARE(st.s.RecipeBuilder()->pos(), station->pos() + QPoint(60, 60));
    QVERIFY(c.ButtonClick("stripchart"));
    QCOMPARE(st.s.StripChart()->pos(), station->pos() + QPoint(40, 40));
    QVERIFY(st.s.StripChart()->isVisible());
    // Print follows the shown chart's own item.
    QCOMPARE(c.isEnabled("mnuFilePrintStripChartGraph"), st.s.StripChart()->Commands().isEnabled("mnuFilePrintGraph"));
  }

  void openRecipeAsksABuilderWithStepsAndCancelIsSilent() {
    ArvelleStationFixture st;
    QTemporaryDir dir;
    const QString path = dir.filePath("r.tsr");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("<?xml version=\"1.0\"?>\n<r>\n <l>False</l>\n <n>1</n>\n <s><t>text</t><v>T</v></s>\n</r>\n");
    }
    // Cancelled: nothing shown, nothing logged.
    QVERIFY(st.s.StationWindow()->Commands().Run("mnuFileOpenRecipe"));
    QVERIFY(!st.s.RecipeBuilder()->isVisible());
    QVERIFY(st.log->GetErrorLog().isEmpty());
    // The recorded title proves that the dialog did open, so the silence above comes from the
    // cancel and not from an item that did nothing.
    QCOMPARE(m_boxes->dialogTitles, QStringList({"Open Recipe - Tessaline"}));
    // One answer for each of the two opens that follow.
    m_boxes->fileAnswers << path << path;
    QVERIFY(st.s.StationWindow()->Commands().ButtonClick("recipeopen"));
    QVERIFY(st.s.RecipeBuilder()->isVisible());
    QCOMPARE(st.s.RecipeBuilder()->Model().StepCount(), 1);
    QVERIFY(m_boxes->boxes.isEmpty());
    // Now the builder holds a step: the second open asks first.
    m_boxes->boxAnswers << IDialogService::Result::No;
    QVERIFY(st.s.StationWindow()->Commands().Run("mnuFileOpenRecipe"));
    // No box had been recorded before the second open, so this one is its question, answered No.
    QCOMPARE(m_boxes->boxes.size(), 1);
  }
};

// Supplies main with a QApplication, which the widgets need. The moc include below is required
// because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_ArvelleStationMenus)
#include "tst_ArvelleStationMenus.moc"
