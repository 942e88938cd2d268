// The connection engine against the simulated VEXA unit over a real
// pseudo-terminal (the serial channel) and over loopback TCP: it connects,
// the tables and product information equal the simulator's, the disconnect
// sends the interface disable and ESC before Disconnect returns, the same
// unit connects again without uploads and a changed one uploads again.
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "io/modSerialDevices.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "tests/protocols/PeerChannel.h"
#include "tests/support/PeerProcess.h"
#include "tests/vexastation/core/ReadBackRig.h"
#include "tests/vexastation/core/StationRig.h"
#include "vexastation/core/clsVexaReadBackLoop.h"
#include "vexastation/core/clsVexaReadBackDispatch.h"
#include "vexastation/core/clsVexaScreenPace.h"
#include <QSignalSpy>

namespace {
constexpr int PtyPortNumber = 13;
constexpr int ConnectMs = 60000;
const QString CrLf = QStringLiteral("\r\n");

// The modal wait as the window runs it: a nested event loop that ends when
// the engine closes the wait.
struct LiveSite : RecordingSite {
  QEventLoop* loop = nullptr;
  void ShowDisconnectWait(const QString& caption, const QString& status) override {
    ++waitsShown;
    waitCaption = caption;
    waitStatus = status;
    waitOpen = true;
    QEventLoop l;
    QEventLoop* outer = loop;
    loop = &l;
    QTimer::singleShot(30000, &l, [&] {
      waitBudgetExceeded = true;
      l.quit();
    });
    if (waitOpen) l.exec();
    loop = outer;
    waitOpen = false;
  }
  void CloseDisconnectWait() override {
    ++waitsClosed;
    waitOpen = false;
    if (loop) loop->quit();
  }
  // The Disable button's put, as the station's button sends it.
  clsVexaConnection* engine = nullptr;
  void PressInterfaceDisable() override {
    RecordingSite::PressInterfaceDisable();
    if (!engine) return;
    const qint16 index = qint16(tags.value(VexaControl::cmdControlInterfaceDisable).toInt());
    engine->VexaParser().PutSingleByIndex(engine->VexaHost(), index, Variant(false));
  }
};

QStringList ReadLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool SameCommandTables(const clsVexaCommandTable& a, const clsVexaCommandTable& b) {
  if (a.GetTableSize() != b.GetTableSize() || a.PutTableSize() != b.PutTableSize() || a.GetTableSize() == 0)
    return false;
  auto same = [](const clsVexaCommandTable::Entry& x, const clsVexaCommandTable::Entry& y) {
    return x.Description == y.Description && x.DataType == y.DataType && x.Width == y.Width &&
           x.NumOfWords == y.NumOfWords && x.Bytes == y.Bytes && x.EndUser == y.EndUser;
  };
  for (qint16 i = 0; i < a.GetTableSize(); ++i)
    if (!same(a.GetEntry(i), b.GetEntry(i))) return false;
  for (qint16 i = 0; i < a.PutTableSize(); ++i)
    if (!same(a.PutEntry(i), b.PutEntry(i))) return false;
  return true;
}

bool SameFaultTables(const clsVexaFltWrnTable& a, const clsVexaFltWrnTable& b) {
  if (a.FaultTableSize() != b.FaultTableSize() || a.WarningTableSize() != b.WarningTableSize() ||
      a.FaultTableSize() == 0)
    return false;
  for (qint16 i = 0; i < a.FaultTableSize(); ++i)
    if (a.FaultWord(i) != b.FaultWord(i) || a.FaultBitMask(i) != b.FaultBitMask(i) ||
        a.FaultDescription(i) != b.FaultDescription(i))
      return false;
  for (qint16 i = 0; i < a.WarningTableSize(); ++i)
    if (a.WarningWord(i) != b.WarningWord(i) || a.WarningBitMask(i) != b.WarningBitMask(i) ||
        a.WarningDescription(i) != b.WarningDescription(i))
      return false;
  return true;
}
}  // namespace

class tst_VexaConnectionLive : public QObject {
  Q_OBJECT

  struct Live {
    QTemporaryDir dir;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    LiveSite site;
    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<IIOChannel> channel;
    std::unique_ptr<clsVexaConnection> engine;
    QString transcript;

    Live() {
      engine = std::make_unique<clsVexaConnection>(site);
      engine->setErrorLogObj(log);
      engine->Load();
    }
    ~Live() {
      engine.reset();  // the host sends ERR while the channel is still there
      StopUnit();
      modSerialDevices::SetDeviceOverride(PtyPortNumber, QString());
    }
    void StopUnit() {
      if (engine) engine->setIOChannelObj(nullptr);
      if (channel) channel->setPortOpen(false);
      channel.reset();
      if (peer) peer->stop();
      peer.reset();
    }

    // Starts a unit with its own transcript and opens the channel to it.
    QString StartUnit(const QString& transport, const QStringList& extra, const QString& name) {
      transcript = dir.filePath(name + QStringLiteral(".txt"));
      const QStringList args = QStringList{QStringLiteral("--") + transport, QStringLiteral("--transcript"), transcript} + extra;
      QProcess dump;
      dump.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{PeerProcess::peersDir() + "/vexa_unit.py", "--dump-images", dir.filePath(name)} + extra);
      if (!dump.waitForFinished(20000) || dump.exitCode() != 0) return QStringLiteral("image dump failed");
      peer = std::make_unique<PeerProcess>();
      const QString first = peer->startPython(QStringLiteral("vexa_unit.py"), args);
      channel = ChannelToPeer(transport, first, PtyPortNumber);
      if (!channel) return QStringLiteral("unit did not start: ") + first;
      channel->setErrorLogObj(log);
      channel->setPortOpen(true);
      if (!channel->PortOpen()) return QStringLiteral("channel did not open: ") + log->GetErrorLog();
      // As the terminal window relays the port's data-available events.
      QObject::connect(channel.get(), &IIOChannel::DataAvailable, engine.get(), &clsVexaConnection::RunVexaHost);
      engine->setIOChannelObj(channel.get());
      return {};
    }
    QString Image(const QString& name, const char* file) const { return dir.filePath(name + "/" + file); }
    QStringList Transcript() const { return ReadLines(transcript); }
    bool Connect() {
      engine->Connect();
      return QTest::qWaitFor([&] { return engine->ConnectState() == clsVexaConnection::csConnected; }, ConnectMs);
    }
  };

  // The read-back loop on a live engine, its list files in the unit's folder.
  struct ReadBacks {
    RecordingReadBackSite rb;
    clsVexaListModel model;
    clsVexaReadBackLoop loop;
    QString folder;
    explicit ReadBacks(Live& u) : loop(*u.engine, rb, model), folder(u.dir.path() + QStringLiteral("/")) {
      loop.setErrorLogObj(u.log);
      u.engine->DataFolder = [this] { return folder; };
    }
  };

 private slots:
  void initTestCase() { QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3"))); }

  // The read-back loop against the unit over a pty: get list 0 on the unit
  // holds exactly the ticked, lamp, vector, gamma and scatter items in
  // ascending index, and the first get-list request follows. A put queued
  // just before a tick that changes the list still reaches the unit and
  // reports its result.
  void readBackLoopProgramsTheUnitsList() {
    Live u;
    const QString started =
        u.StartUnit(QStringLiteral("pty"), {QStringLiteral("--table"), ReadBackFixture::Path()}, QStringLiteral("rb"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    ReadBacks r(u);
    RecordingReadBackSite& rb = r.rb;
    clsVexaReadBackLoop& loop = r.loop;
    const QString folder = r.folder;
    {
      QFile f(folder + QStringLiteral("CollectionList.txt"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Supply Level\r\nGen On|Off\r\nTemperature\r\n");
    }
    u.site.onReadBacksTick = [&] { loop.tmrReadBacks_Timer(); };
    u.site.onRebuildStatusTab = [&] { loop.RebuildStatusTab(); };
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    QVERIFY2(QTest::qWaitFor([&] { return u.Transcript().contains("GETLIST 0"); }, ConnectMs),
             qPrintable(u.log->GetErrorLog()));

    // The "Setup Get List" puts: (index low, high, position, list) per item,
    // then (0, 0, count, list).
    auto programmed = [](const QStringList& lines, int from) {
      QList<int> indexes;
      int count = -1;
      for (int i = from; i < lines.size(); ++i) {
        if (!lines[i].startsWith("PUT 0 Setup Get List ")) continue;
        const QByteArray d = QByteArray::fromHex(lines[i].section(' ', -1).toLatin1());
        if (d.size() != 4 || d[3] != 0) return QList<int>{-2};
        const int index = quint8(d[0]) | (quint8(d[1]) << 8);
        if (index == 0 && quint8(d[2]) == indexes.size() && !indexes.isEmpty() && count < 0) {
          count = quint8(d[2]);
          break;
        }
        if (quint8(d[2]) != indexes.size()) return QList<int>{-3};
        indexes.append(index);
      }
      return count == indexes.size() ? indexes : QList<int>{-1};
    };
    QStringList lines = u.Transcript();
    const QList<int> want{1, 2, 3, 4, 6, 10, 11, 12, 16, 17, 18, 19, 20, 21, 26};
    QCOMPARE(programmed(lines, 0), want);
    const int closing = int(lines.lastIndexOf(QRegularExpression("PUT 0 Setup Get List 00000f00")));
    QVERIFY(closing >= 0);
    QCOMPARE(lines.indexOf("GETLIST 0"), closing + 1);
    QCOMPARE(rb.rows.size(), 5);  // Supply Level's three words, the lamp, Temperature

    QSignalSpy finished(&u.engine->VexaHost(), &clsVexaHost::PutSingleFinished);
    QCOMPARE(u.engine->VexaParser().PutSingle(u.engine->VexaHost(), "Setpoint", Variant(2.0f)),
             qint16(clsVexaHost::Queued));
    int power = -1;
    for (int i = 0; i < u.engine->lstCollectionListFiltered().size(); ++i)
      if (u.engine->lstCollectionListFiltered().at(i).Description == "Forward Power") power = i;
    u.engine->lstCollectionListFiltered_ItemCheck(power, true);
    const int from = int(lines.size());
    // Polling again after the new pass (a list asked for before it may be
    // answered after from).
    auto polledAgain = [&] {
      const QStringList t = u.Transcript().mid(from);
      const int setup = int(t.indexOf(QRegularExpression("PUT 0 Setup Get List .*")));
      return setup >= 0 && t.indexOf("GETLIST 0", setup) > setup;
    };
    QVERIFY2(QTest::qWaitFor(polledAgain, ConnectMs), qPrintable(u.log->GetErrorLog()));
    lines = u.Transcript();
    QCOMPARE(lines.mid(from).filter("PUT 3 Setpoint 00000040").size(), 1);
    QTRY_VERIFY(std::any_of(finished.begin(), finished.end(),
                            [](const QList<QVariant>& a) { return a.at(0).toBool() && a.at(1).toInt() == 3; }));
    QCOMPARE(programmed(lines, from), QList<int>{0} + want);
  }

  // 1000 lists in a row over loopback TCP, the fault vector changing every
  // 100 of them: the panel follows every change and no reply is lost.
  void readBackLoopFollowsAMovingUnit() {
    Live u;
    const QString started = u.StartUnit(
        QStringLiteral("tcp"),
        {QStringLiteral("--table"), ReadBackFixture::Path(), QStringLiteral("--ramp"), QStringLiteral("--vector-schedule"),
         QStringLiteral("Fault Vector=100:0,0/1,0")},
        QStringLiteral("moving"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    ReadBacks r(u);
    RecordingReadBackSite& rb = r.rb;
    clsVexaReadBackLoop& loop = r.loop;
    const QString folder = r.folder;
    QSignalSpy lists(&u.engine->VexaHost(), &clsVexaHost::GetListFinished);
    // After 1000 replies the loop asks for no more.
    u.site.onReadBacksTick = [&] {
      if (lists.size() < 1000)
        loop.tmrReadBacks_Timer();
      else
        u.engine->tmrReadBacks().setEnabled(false);
    };
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    QVERIFY2(QTest::qWaitFor([&] { return lists.size() >= 1000 && u.engine->VexaHost().CommandQueueSize() == 0; },
                             120000),
             qPrintable(u.log->GetErrorLog()));
    int ok = 0;
    for (const QList<QVariant>& a : lists) ok += a.at(0).toBool() ? 1 : 0;
    QCOMPARE(ok, int(lists.size()));
    QCOMPARE(int(u.Transcript().filter(QRegularExpression("^GETLIST 0$")).size()), ok);
    QCOMPARE(int(rb.faultPanels.size()), 1 + (ok - 1) / 100);
    for (int k = 0; k < rb.faultPanels.size(); ++k)
      QCOMPARE(rb.faultPanels.at(k), k % 2 ? QStringList{"Over Temperature"} : QStringList{});
    QVERIFY(!u.log->GetErrorLog().contains("objVexaHost_GetListFinished"));
    u.engine->Disconnect();
  }

  // A unit whose values swing by a sine (amplitude 100 over four lists):
  // the Temperature row steps by exactly 100 from list to list and spans
  // 200, whatever the phase the first list caught.
  void readBackRowFollowsASineUnit() {
    Live u;
    const QString started = u.StartUnit(
        QStringLiteral("tcp"), {QStringLiteral("--table"), ReadBackFixture::Path(), QStringLiteral("--sine"), "100:4"},
        QStringLiteral("sine"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    ReadBacks r(u);
    {
      QFile f(r.folder + QStringLiteral("CollectionList.txt"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Temperature\r\n");
    }
    QList<int> seen;
    bool convertible = true;
    // Connected after the loop's own handler, so the row holds this list's
    // value once the screen's next tick has shown it (taken at once here).
    QObject::connect(&u.engine->VexaHost(), &clsVexaHost::GetListFinished, &u.engine->VexaHost(), [&](bool ok) {
      if (!ok || r.rb.rows.isEmpty()) return;
      r.loop.Dispatch().ScreenPace().Flush();
      bool converts = false;
      seen.append(r.rb.rowTexts.value(0).toInt(&converts));
      convertible = convertible && converts;
    });
    u.site.onReadBacksTick = [&] {
      if (seen.size() < 8)
        r.loop.tmrReadBacks_Timer();
      else
        u.engine->tmrReadBacks().setEnabled(false);
    };
    u.site.onRebuildStatusTab = [&] { r.loop.RebuildStatusTab(); };
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    QVERIFY2(QTest::qWaitFor([&] { return seen.size() >= 8; }, ConnectMs), qPrintable(u.log->GetErrorLog()));
    QCOMPARE(r.rb.rows.size(), 1);
    QVERIFY(convertible);
    for (int k = 1; k < seen.size(); ++k) QCOMPARE(std::abs(seen[k] - seen[k - 1]), 100);
    QCOMPARE(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 200);
    u.engine->Disconnect();
  }

  // A unit whose table holds a width code this program does not know (a
  // newer firmware's) still connects: that get and that put are left out
  // of the lists and never asked for or sent, one log line names them, and
  // the entries behind them read back.
  void unknownWidthEntryStillConnects() {
    Live u;
    const QString started =
        u.StartUnit(QStringLiteral("tcp"), {QStringLiteral("--unknown-width"), QStringLiteral("9")},
                    QStringLiteral("future"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    ReadBacks r(u);
    {
      QFile f(r.folder + QStringLiteral("CollectionList.txt"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Future Value\r\nTemperature\r\nSoftware Checksum\r\n");
    }
    int lists = 0;
    QObject::connect(&u.engine->VexaHost(), &clsVexaHost::GetListFinished, &u.engine->VexaHost(),
                     [&](bool ok) { lists += ok ? 1 : 0; });
    u.site.onReadBacksTick = [&] {
      if (lists < 3)
        r.loop.tmrReadBacks_Timer();
      else
        u.engine->tmrReadBacks().setEnabled(false);
    };
    u.site.onRebuildStatusTab = [&] { r.loop.RebuildStatusTab(); };
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    QVERIFY2(QTest::qWaitFor([&] { return lists >= 3; }, ConnectMs), qPrintable(u.log->GetErrorLog()));

    const QString log = u.log->GetErrorLog();
    QCOMPARE(log.count(QStringLiteral("Unknown Get Table Width")), 1);
    QVERIFY2(log.contains(QStringLiteral("clsVexaCommandTable: LoadGetPutTables - Unknown Get Table Width, Not Usable: "
                                         "9 (Get 16: Future Value), 9 (Put 1: Future Value)")),
             qPrintable(log));
    // The entries behind it: in their places, listed and read back.
    const clsVexaCommandTable& table = *u.engine->CommandTable();
    QCOMPARE(table.SearchGetTableForIndex(QStringLiteral("Future Value")), qint16(-1));
    QCOMPARE(table.SearchPutTableForIndex(QStringLiteral("Future Value")), qint16(-1));
    QCOMPARE(table.SearchGetTableForIndex(QStringLiteral("Software Checksum")), qint16(19));
    QStringList listed;
    for (const auto& e : u.engine->lstCollectionList()) listed << e.Description;
    QVERIFY(!listed.contains(QStringLiteral("Future Value")));
    QVERIFY(listed.contains(QStringLiteral("Product ID")));
    QStringList captions;
    for (const VexaReadBackRow& row : r.rb.rows) captions << row.Caption;
    QCOMPARE(captions, (QStringList{"Temperature", "Software Checksum"}));
    r.loop.Dispatch().ScreenPace().Flush();  // the rows as the screen's next tick shows them
    QCOMPARE(r.rb.rowTexts.value(0), QStringLiteral("-40"));
    QCOMPARE(r.rb.rowTexts.value(1), QStringLiteral("48879"));
    QCOMPARE(u.engine->VexaParser().PutSingle(u.engine->VexaHost(), "Future Value", Variant(qint32(1))), qint16(-1));
    const QStringList lines = u.Transcript();
    QVERIFY(lines.filter(QStringLiteral("Future Value")).isEmpty());
    QVERIFY(lines.contains(QStringLiteral("GETLIST 0")));
    u.engine->Disconnect();
  }

  void connectsAndDisconnects_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("serial channel over a pty") << QStringLiteral("pty");
    QTest::newRow("TCP channel over loopback") << QStringLiteral("tcp");
  }
  void connectsAndDisconnects() {
    QFETCH(QString, transport);
    Live u;
    const QString started = u.StartUnit(transport, {}, QStringLiteral("first"));
    QVERIFY2(started.isEmpty(), qPrintable(started));

    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    clsVexaCommandTable wantTable;
    QVERIFY(wantTable.LoadGetPutTables(ReadAll(u.Image("first", "getput.bin"))));
    QVERIFY(SameCommandTables(*u.engine->CommandTable(), wantTable));
    clsVexaFltWrnTable wantFaults;
    QVERIFY(wantFaults.LoadFaultWarningTables(ReadAll(u.Image("first", "faultwarn.bin"))));
    QVERIFY(SameFaultTables(*u.engine->FaultWarningTable(), wantFaults));
    QCOMPARE(u.engine->ProductInfo(),
             QStringLiteral("Software Version: V01.02.03") + CrLf + "Software Checksum: 0xBEEF" + CrLf +
                 "Software Compile Date: Dec 17 2026" + CrLf + "Software Compile Time: 06:30:00" + CrLf +
                 "Unit Part Number: PN-4711" + CrLf + "Unit Serial Number: SN-0001" + CrLf +
                 "Product Type: Pyrance 3000" + CrLf + "Product ID: ID-0042" + CrLf);
    QVERIFY(u.engine->PulsingCapable());
    QVERIFY(!u.engine->ArcDetectionCapable());
    QVERIFY(u.engine->MatchCapable());
    QCOMPARE(u.engine->FrequencyTuningAlgorithm(), qint16(3));
    QCOMPARE(u.engine->VexaParser().MaxGetListSize(), 40);

    // The unit saw the sequence in the order the station runs it.
    QStringList want{"ESC", "VEXA", "GET 5 Table Revision", "GET 13 Unit Serial Number", "GET 9 Software Version",
                     "GET 15 Upload Get/Put Table", "UPLOAD getput", "UPLOAD DONE getput",
                     "GET 14 Upload Fault|Warn Table", "UPLOAD faultwarn", "UPLOAD DONE faultwarn"};
    for (const char* d : {"Software Checksum", "Software Compile Date", "Software Compile Time", "Unit Part Number",
                          "Product Type", "Product ID", "Pulsing Capable", "Arc Detection Capable", "Capable Match1",
                          "AFT Algorithm", "Vexa Max List Size"})
      want << QStringLiteral("GET %1 %2").arg(wantTable.SearchGetTableForIndex(d)).arg(d);
    QStringList seen = u.Transcript();
    QCOMPARE(seen.size(), want.size());
    for (int i = 0; i < want.size(); ++i) QVERIFY2(seen[i].startsWith(want[i]), qPrintable(seen[i] + " / " + want[i]));

    // The disconnect: the interface disable and ESC go out before it returns.
    const qint16 ifc = wantTable.SearchPutTableForIndex(QStringLiteral("Ifc Enable"));
    u.engine->Disconnect();
    QCOMPARE(u.engine->ConnectState(), clsVexaConnection::csDisconnected);
    QCOMPARE(u.site.waitsShown, 1);
    QVERIFY(!u.site.waitBudgetExceeded);
    // The unit had half a second to write its last lines before the return.
    QTRY_COMPARE_WITH_TIMEOUT(u.Transcript().size(), want.size() + 2, 2000);
    seen = u.Transcript();
    QCOMPARE(seen.mid(want.size()), QStringList({QStringLiteral("PUT %1 Ifc Enable 5a").arg(ifc), "ESC"}));

    // The same unit again: no uploads.
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    const QStringList again = u.Transcript().mid(seen.size());
    QCOMPARE(again.mid(0, 6), QStringList({"ESC", "VEXA", "GET 5 Table Revision", "GET 13 Unit Serial Number",
                                           "GET 9 Software Version",
                                           QStringLiteral("GET %1 Software Checksum")
                                               .arg(wantTable.SearchGetTableForIndex("Software Checksum"))}));
    QVERIFY(again.filter("UPLOAD").isEmpty());
    QVERIFY(again.filter("GET 15").isEmpty());
    QVERIFY(SameCommandTables(*u.engine->CommandTable(), wantTable));
    u.engine->Disconnect();
    QCOMPARE(u.engine->ConnectState(), clsVexaConnection::csDisconnected);

    // Another unit on the same port: both tables again.
    u.StopUnit();
    const QString restarted = u.StartUnit(transport, {"--serial", "SN-0002", "--without", "Gen On|Off"},
                                          QStringLiteral("second"));
    QVERIFY2(restarted.isEmpty(), qPrintable(restarted));
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    const QStringList second = u.Transcript();
    QCOMPARE(second.filter("UPLOAD DONE").size(), 2);
    QCOMPARE(u.engine->LastUnitSerialNumber(), QStringLiteral("SN-0002"));
    QCOMPARE(u.engine->CommandTable()->SearchPutTableForIndex(QStringLiteral("Gen On|Off")), qint16(-1));
    QCOMPARE(u.site.tags.value(VexaControl::cmdControlRfOn), QStringLiteral("-1"));
    u.engine->Disconnect();
    QCOMPARE(u.engine->ConnectState(), clsVexaConnection::csDisconnected);
  }

  // The terminal's hand-over asks for the interface disable while the
  // station reconnects: the unit gets the Disable once connected, once.
  void interfaceDisableAskedWhileReconnecting() {
    Live u;
    u.site.engine = u.engine.get();
    const QString started = u.StartUnit(QStringLiteral("tcp"), {}, QStringLiteral("handover"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    u.engine->Disconnect();
    QCOMPARE(u.engine->ConnectState(), clsVexaConnection::csDisconnected);
    QTRY_VERIFY_WITH_TIMEOUT(!u.Transcript().isEmpty() && u.Transcript().last() == "ESC", 2000);
    const int before = int(u.Transcript().size());
    u.engine->Connect();
    QVERIFY(u.engine->ConnectState() < clsVexaConnection::csConnected);
    u.engine->InterfaceDisable();
    QCOMPARE(u.site.calls.value("PressInterfaceDisable"), 0);
    QVERIFY(QTest::qWaitFor([&] { return u.engine->ConnectState() == clsVexaConnection::csConnected; }, ConnectMs));
    const qint16 ifc = u.engine->CommandTable()->SearchPutTableForIndex(QStringLiteral("Ifc Enable"));
    const QString disable = QStringLiteral("PUT %1 Ifc Enable 5a").arg(ifc);
    QTRY_COMPARE_WITH_TIMEOUT(u.Transcript().mid(before).filter(disable).size(), 1, 5000);
    QCOMPARE(u.site.calls.value("PressInterfaceDisable"), 1);
    u.site.engine = nullptr;
    u.engine->Disconnect();
  }

  // The simulator's switches, each as the station meets it.
  void unitSwitches_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("failing Capable Match1") << QStringList{"--fail-get", "Capable Match1"};
    QTest::newRow("no Ifc Enable") << QStringList{"--without", "Ifc Enable"};
    QTest::newRow("no fault/warning upload") << QStringList{"--without", "Upload Fault|Warn Table"};
    QTest::newRow("identity") << QStringList{"--table-revision", "9", "--software-version", "20000"};
  }
  void unitSwitches() {
    QFETCH(QStringList, args);
    Live u;
    const QString started = u.StartUnit(QStringLiteral("tcp"), args, QStringLiteral("switches"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.Connect(), qPrintable(u.log->GetErrorLog()));
    const QStringList seen = u.Transcript();
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    if (row.startsWith("failing")) {
      QVERIFY(!u.engine->MatchCapable());
      QCOMPARE(u.engine->FrequencyTuningAlgorithm(), qint16(0));
      QVERIFY(seen.filter("Vexa Max List Size").isEmpty());
      QCOMPARE(u.engine->VexaParser().MaxGetListSize(), clsVexaParser().MaxGetListSize());
    } else if (row == "no fault/warning upload") {
      QVERIFY(seen.filter("UPLOAD faultwarn").isEmpty());
      QCOMPARE(seen.filter("UPLOAD DONE getput").size(), 1);
      QCOMPARE(u.engine->FaultWarningTable()->FaultTableSize(), qint16(0));
    } else if (row == "identity") {
      QCOMPARE(u.engine->TableRevision(), 9);
      QVERIFY(u.engine->ProductInfo().startsWith("Software Version: V02.00.00\r\n"));
      QCOMPARE(u.site.unitStatus.value(2), QStringLiteral("Unit Software: V02.00.00"));
    }
    const int before = int(seen.size());
    u.engine->Disconnect();
    QCOMPARE(u.engine->ConnectState(), clsVexaConnection::csDisconnected);
    QTRY_VERIFY_WITH_TIMEOUT(u.Transcript().size() > before && u.Transcript().last() == "ESC", 2000);
    const QStringList tail = u.Transcript().mid(before);
    QCOMPARE(tail.filter("PUT").size(), row == "no Ifc Enable" ? 0 : 1);
  }

  // A unit that announces an impossible table size is refused before
  // anything is sized, and the station keeps trying.
  void announcedCountRefused() {
    Live u;
    const QString started = u.StartUnit(QStringLiteral("tcp"), {"--announce", "getput=0x7FFFFFFF"},
                                        QStringLiteral("huge"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    u.engine->Connect();
    QVERIFY(QTest::qWaitFor(
        [&] { return u.log->GetErrorLog().contains("Get/Put Table Byte Count Out Of Range: 2147483647"); }, ConnectMs));
    u.engine->setConnectEnabled(false);
    QTRY_COMPARE_WITH_TIMEOUT(u.engine->ConnectState(), clsVexaConnection::csDisconnected, 10000);
    QVERIFY(u.Transcript().filter("UPLOAD").isEmpty());
  }
};

QTEST_MAIN(tst_VexaConnectionLive)
#include "tst_VexaConnectionLive.moc"
