// The terminal window's Tools item for the DSP download over the terminal
// port: shown only with the advanced options, it creates one download per
// run and lends it the window's own parts (terminal channel, QCL host, send
// progress window, File menu's dialog state, receive timer, flow control).
#include "common/frmWaitCancelProgress.h"
#include "common/modDialogs.h"
#include "io/frmDualPortSettings.h"
#include "terminal/clsScreenEngine.h"
#include "terminal/clsTerminalFileMenu.h"
#include "tests/terminal/TerminalWindowSupport.h"

#include <QAction>
#include <QtTest>

namespace {
// What the download saw of the window while it ran.
struct Seen {
  int runs = 0;
  IIOChannel* channel = nullptr;
  IQclHost* host = nullptr;
  frmWaitCancelProgress* progress = nullptr;
  modMain::DialogState* files = nullptr;
  QWidget* window = nullptr;
  bool receiveDuring = true;
  int flowBefore = -1, flowAfter = -1;
  clsTextSender::enmSendResult send = clsTextSender::enmSendResult::Sent;
};

class FakeDownload : public ITerminalDspDownload {
 public:
  explicit FakeDownload(Seen& s, clsScreenEngine* engine) : m_seen(s), m_engine(engine) {}
  void mnuToolsDownloadDeRUroDspSoftware_Click(ITerminalDspDownloadSite& site) override {
    ++m_seen.runs;
    m_seen.channel = site.TerminalChannel();
    m_seen.host = site.QclHost();
    m_seen.progress = site.Progress();
    m_seen.files = &site.FileDialog();
    m_seen.window = site.Window();
    site.StopReceive();
    m_seen.receiveDuring = m_engine->ReceiveEnabled();
    m_seen.flowBefore = site.TerminalFlowControl();
    site.SetTerminalFlowControlXOnXOff();
    m_seen.flowAfter = site.TerminalFlowControl();
    // The port is closed here: the window's sender does not take the text.
    m_seen.send = site.SendTextWithDelays(QStringLiteral("S9030000FC\n"), true, 5, 0.001);
    site.StartReceive();
  }

 private:
  Seen& m_seen;
  clsScreenEngine* m_engine;
};
}  // namespace

class tst_frmTerminalDspDownload : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetTerminalStore(); }

  void itemLendsTheWindowsParts() {
    clsScriptedDialogService boxes;
    Seen seen;
    TerminalFixture f;
    TerminalFixture* pf = &f;
    f.dspDownload = [&seen, pf] { return std::make_unique<FakeDownload>(seen, pf->w->ScreenEngine()); };
    f.Load();
    QAction* item = f.w->findChild<QAction*>(QStringLiteral("mnuToolsDownloadDeRUroDspSoftware"));
    QVERIFY(item);
    QVERIFY(!item->isVisible());
    f.w->SetAdvancedOptionsVisible(true);
    QVERIFY(item->isVisible());
    QVERIFY(f.w->ScreenEngine()->ReceiveEnabled());
    f.Ports()->setFlowControl(frmDualPortSettings::TerminalPortIndex, frmDualPortSettings::FlowControlNone);

    item->trigger();
    QCOMPARE(seen.runs, 1);
    QCOMPARE(seen.channel, f.w->TerminalIOChannel());
    QVERIFY(seen.channel);
    QCOMPARE(seen.host, f.w->QclHost());
    QVERIFY(seen.host);
    QCOMPARE(seen.progress, f.w->SendProgress());
    QCOMPARE(seen.files, &f.w->FileMenu()->FileDialogState());
    QCOMPARE(seen.window, static_cast<QWidget*>(f.w.get()));
    QVERIFY(!seen.receiveDuring);
    QCOMPARE(seen.flowBefore, int(frmDualPortSettings::FlowControlNone));
    QCOMPARE(seen.flowAfter, int(frmDualPortSettings::FlowControlXOnXOff));
    QCOMPARE(seen.send, clsTextSender::enmSendResult::Refused);
    QVERIFY(f.w->ScreenEngine()->ReceiveEnabled());

    // One object per run.
    item->trigger();
    QCOMPARE(seen.runs, 2);
  }
};

QTEST_MAIN(tst_frmTerminalDspDownload)
#include "tst_frmTerminalDspDownload.moc"
