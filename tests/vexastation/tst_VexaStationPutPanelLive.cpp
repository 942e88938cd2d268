// The station's put panel and RF buttons against the simulated VEXA unit
// over a real pseudo-terminal: each send reaches the unit with the bytes of
// its record's type and width (the unit's transcript), and the panel's
// boxes take the put-finished colour.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "common/modDialogs.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaCommandTable.h"
#include "tests/protocols/PeerChannel.h"
#include "tests/support/PeerProcess.h"
#include "tests/vexastation/VexaStationFixture.h"
#include "vexastation/core/clsVexaConnection.h"

namespace {
// The destructor of Live clears the device override for this same number, so the channel and the
// clean-up must go on using one constant.
constexpr int PtyPortNumber = 14;
// Upper limit in milliseconds for a wait. qWaitFor returns as soon as its condition holds, so a
// passing run does not spend this time.
constexpr int WaitMs = 60000;

// A transcript that does not exist yet gives an empty list rather than an error, so a caller can
// poll from before the unit has written its first line.
QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
}  // namespace

class tst_VexaStationPutPanelLive : public QObject {
  Q_OBJECT

  struct Live {
    QTemporaryDir dir;
    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<IIOChannel> channel;
    std::unique_ptr<VexaStationFixture> f;
    QString transcript;

    // The station goes first because it was handed a raw pointer to the channel. The port is then
    // closed while its simulator still runs, and the simulator stops last. The null checks matter
    // because Start can return early, before the channel exists.
    ~Live() {
      f.reset();
      if (channel) channel->setPortOpen(false);
      channel.reset();
      if (peer) peer->stop();
      modSerialDevices::SetDeviceOverride(PtyPortNumber, QString());
    }
    // The simulator's own table with put records of every kind the panel edits.
    QString WriteTable() {
      // Returns the path of the written table, or an empty string on failure, which Start turns
      // into its own message.
      const QString path = dir.filePath(QStringLiteral("table.json"));
      QProcess py;
      // Python run with -c looks for modules in its working directory, so this is what lets the
      // script import vexa_unit. The path appended after the script arrives there as sys.argv[1].
      py.setWorkingDirectory(PeerProcess::peersDir());
      py.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import json, sys, vexa_unit\n"
                               "t = vexa_unit.DEFAULT_TABLE\n"
                               "t['puts'] += [\n"
                               "  {'description': 'Pulse Times', 'type': 2, 'width': 5, 'words': 3},\n"
                               "  {'description': 'Unit Name', 'type': 5, 'width': 5, 'words': 8},\n"
                               "  {'description': 'Offset', 'type': 3, 'width': 4}]\n"
                               "open(sys.argv[1], 'w').write(json.dumps(t))\n"),
                path});
      if (!py.waitForFinished(20000) || py.exitCode() != 0) return {};
      return path;
    }
    // Returns an empty string once the station is connected, otherwise the reason it is not. The
    // steps depend on one another: table, simulator, channel on the simulator's terminal, station,
    // then the connection.
    QString Start(const QStringList& extra = {}) {
      const QString table = WriteTable();
      if (table.isEmpty()) return QStringLiteral("table not written");
      transcript = dir.filePath(QStringLiteral("unit.txt"));
      peer = std::make_unique<PeerProcess>();
      const QString first = peer->startPython(
          QStringLiteral("vexa_unit.py"),
          QStringList{QStringLiteral("--pty"), QStringLiteral("--transcript"), transcript, QStringLiteral("--table"),
                      table} +
              extra);
      channel = ChannelToPeer(QStringLiteral("pty"), first, PtyPortNumber);
      if (!channel) return QStringLiteral("unit did not start: ") + first;
      f = std::make_unique<VexaStationFixture>(false);
      channel->setErrorLogObj(f->Log);
      channel->setPortOpen(true);
      if (!channel->PortOpen()) return QStringLiteral("channel did not open");
      f->Station->AsWorkStation().Load();
      // The Setpoint step buttons come from an information file under this folder, so the test
      // needs TESSALINE_SOURCE_DIR set to the source tree.
      f->Station->PutPanel().SystemFolder =
          QString::fromLocal8Bit(qgetenv("TESSALINE_SOURCE_DIR")) + QStringLiteral("/System");
      // Arriving bytes run the host through this signal. It has to be connected before Connect,
      // since the wait below depends on the unit's answers being processed while the event loop
      // turns.
      QObject::connect(channel.get(), &IIOChannel::DataAvailable, f->Station.get(), &IVexaWorkStation::RunVexaHost);
      f->Station->AsWorkStation().setIOChannelObj(channel.get());
      f->Station->AsWorkStation().Connect(nullptr);
      if (!QTest::qWaitFor([&] { return S().ConnectState() == clsVexaConnection::csConnected; }, WaitMs))
        return QStringLiteral("not connected: ") + f->Log->GetErrorLog();
      return {};
    }
    frmVexaWorkStation& S() { return *f->Station; }
    // Looks the index up by description in the station's own table, so the expected lines do not
    // depend on fixed positions in the simulator's table.
    int PutIndex(const char* d) { return S().CommandTable()->SearchPutTableForIndex(QLatin1String(d)); }
    // Builds the transcript line to expect. With index 3, for example, "RF On" and "a5" give "PUT
    // 3 RF On a5".
    QString PutLine(const char* d, const QString& hex) {
      return QStringLiteral("PUT %1 %2 %3").arg(PutIndex(d)).arg(QLatin1String(d), hex);
    }
    // Searches the whole transcript, not just what is new, so a value sent twice would match its
    // earlier line. The tests therefore wait on a different value for each send.
    bool WaitFor(const QString& line) {
      return QTest::qWaitFor([&] { return ReadLines(transcript).contains(line); }, WaitMs);
    }
    // A failed QVERIFY2 leaves this helper alone: the test is marked failed, but the calling
    // function carries on with the old selection.
    void Select(const char* d) {
      const auto found = S().PutPanel().lstPutList->findItems(QLatin1String(d), Qt::MatchExactly);
      QVERIFY2(!found.isEmpty(), d);
      S().PutPanel().lstPutList->setCurrentItem(found.first());
    }
  };

 private slots:
  // A failure here stops the remaining tests at once, instead of leaving each to fail later when
  // the table cannot be written.
  void initTestCase() { QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3"))); }

  void sendsReachTheUnit() {
    Live u;
    const QString started = u.Start();
    QVERIFY2(started.isEmpty(), qPrintable(started));
    frmVexaWorkStation& s = u.S();
    clsScriptedDialogService boxes;

    // The shipped information file gives Setpoint its step buttons.
    u.Select("Setpoint");
    QVERIFY(s.PutPanel().cmdControlUp.at(0)->isVisibleTo(s.AsWorkStation().Window()));
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("12.5"));
    s.PutPanel().cmdSend_Click();
    // 12.5 as a Single is 0x41480000, sent low byte first as 00 00 48 41. The colour check after
    // it looks at combo box 5, which took no part in this put, to show that the colour spreads
    // beyond the box in use.
    QVERIFY2(u.WaitFor(u.PutLine("Setpoint", QStringLiteral("00004841"))), qPrintable(u.f->Log->GetErrorLog()));
    // The put finished without control: the boxes turn yellow.
    QVERIFY(QTest::qWaitFor(
        [&] { return s.PutPanel().cboControl.at(5)->palette().color(QPalette::Base) == QColor(255, 255, 0); }, WaitMs));

    u.Select("Pulse Times");
    for (int i = 0; i < 3; ++i) s.PutPanel().txtControl.at(i)->setText(QString::number(i + 1));
    s.PutPanel().cmdSend_Click();
    // Three words of four bytes, low byte first: 1, 2 and 3 become 01000000, 02000000 and
    // 03000000.
    QVERIFY(u.WaitFor(u.PutLine("Pulse Times", QStringLiteral("010000000200000003000000"))));

    u.Select("RF On");
    QVERIFY(s.PutPanel().cboControl.at(0)->isVisibleTo(s.AsWorkStation().Window()));
    s.PutPanel().cboControl.at(0)->setCurrentText(QStringLiteral("True"));
    s.PutPanel().cmdSend_Click();
    QVERIFY(u.WaitFor(u.PutLine("RF On", QStringLiteral("a5"))));

    u.Select("Unit Name");
    s.PutPanel().txtControl.at(0)->setText(QStringLiteral("abc"));
    s.PutPanel().cmdSend_Click();
    // "abc" is 61 62 63, and the 58 zero digits are 29 padding bytes. Together they make 32 bytes,
    // the record's eight words of four.
    QVERIFY(u.WaitFor(u.PutLine("Unit Name", QStringLiteral("616263") + QString(58, QLatin1Char('0')))));

    // The RF buttons send their own put, "Gen On|Off", although "Unit Name" is still selected in
    // the list. On travels as a5 and off as 5a.
    s.PutPanel().cmdControlRfOn->click();
    QVERIFY(u.WaitFor(u.PutLine("Gen On|Off", QStringLiteral("a5"))));
    s.PutPanel().cmdControlRfOff->click();
    QVERIFY(u.WaitFor(u.PutLine("Gen On|Off", QStringLiteral("5a"))));
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(s.PutPanel().PutCommands.FindLastSent(QStringLiteral("Unit Name")));
  }

  // A unit that answers the Offset put late: from Send until that put's own
  // answer the boxes show no colour, not the earlier put's.
  void aLateAnswerLeavesTheBoxesUncoloured() {
    Live u;
    const QString started = u.Start({QStringLiteral("--slow-put"), QStringLiteral("Offset=1500")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    frmVexaWorkStation& s = u.S();
    clsScriptedDialogService boxes;
    QLineEdit* box = s.PutPanel().txtControl.at(0);
    // The application's default base colour stands for "no colour". The lambda below reads the
    // box's palette afresh on each call, so it follows later changes.
    const QColor normal = QPalette().color(QPalette::Base);
    const QColor yellow(255, 255, 0);
    auto colour = [&] { return box->palette().color(QPalette::Base); };
    u.Select("Offset");
    // This first put exists to turn the box yellow, so that the second send has an old colour to
    // take away.
    box->setText(QStringLiteral("404"));
    s.PutPanel().cmdSend_Click();
    // Without control the answered put turns the boxes yellow.
    QVERIFY2(QTest::qWaitFor([&] { return colour() == yellow; }, WaitMs), qPrintable(u.f->Log->GetErrorLog()));
    box->setText(QStringLiteral("505"));
    s.PutPanel().cmdSend_Click();
    // Until the host reports the put finished, whatever the unit does.
    int looks = 0;
    // PanelPutIndex stays at zero or above while the panel's put is outstanding. No events run
    // between this test and the colour check, so both see the same moment. The count ends the loop
    // after 6000 looks if no answer comes.
    while (s.PutPanel().PanelPutIndex() >= 0 && looks < WaitMs / 10) {
      QCOMPARE(colour(), normal);
      QTest::qWait(10);
      ++looks;
    }
    // Had the put finished inside cmdSend_Click, the loop would have checked nothing and the test
    // would pass without proof.
    QVERIFY(looks > 0);
    // 505 is 0x1F9, so its bytes are f9 01 00 00. The earlier 404 gives 94 01 00 00 and cannot be
    // mistaken for it.
    QVERIFY(u.WaitFor(u.PutLine("Offset", QStringLiteral("f9010000"))));
    QVERIFY(QTest::qWaitFor([&] { return colour() == yellow; }, WaitMs));
    QVERIFY(boxes.boxes.isEmpty());
  }
};

QTEST_MAIN(tst_VexaStationPutPanelLive)
#include "tst_VexaStationPutPanelLive.moc"
