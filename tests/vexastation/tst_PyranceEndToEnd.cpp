// The Pyrance work station end to end under the real VEXA work station,
// against the simulated unit with the multi-state Pyrance table over a pty
// and over loopback TCP: the station connects, uploads the tables and
// binds the panel; read-backs that the unit changes show in the panel; an
// entry reaches the unit as its put bytes and its box turns green, a put
// the unit answers with ERR turns it yellow; the pulse-mode sequence, RF
// on with an on-time, the last-sent values coming back, and the close of
// the connection unbinding and blanking the panel.
//
// The station's own relay of the panel's puts is played here by the test:
// each put goes to the station's put path as the relay sends it.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "common/modDialogs.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaCommandTable.h"
#include "pyrance/clsPyranceControls.h"
#include "pyrance/widgets/clsVexaPyranceWindow.h"
#include "tests/protocols/PeerChannel.h"
#include "tests/support/PeerProcess.h"
#include "tests/vexastation/VexaStationFixture.h"
#include "vexastation/core/clsVexaConnection.h"

namespace {
constexpr int PtyPortNumber = 15;
constexpr int WaitMs = 60000;

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ReadLines(const QString& path) { return QString::fromLatin1(ReadFile(path)).split('\n', Qt::SkipEmptyParts); }

QString FloatHex(float v) {
  QByteArray b(4, '\0');
  std::memcpy(b.data(), &v, 4);  // the unit's byte order is little-endian, as ours
  return QString::fromLatin1(b.toHex());
}

struct Live {
  QTemporaryDir dir;
  std::unique_ptr<PeerProcess> peer;
  std::unique_ptr<IIOChannel> channel;
  std::unique_ptr<VexaStationFixture> f;
  QString transcript;
  clsVexaPyranceWindow* pyrance = nullptr;

  ~Live() {
    f.reset();
    if (channel) channel->setPortOpen(false);
    channel.reset();
    if (peer) peer->stop();
    modSerialDevices::SetDeviceOverride(PtyPortNumber, QString());
  }
  // The fixture unit, its RF and interface linked to the read-backs the
  // panel checks.
  QString WriteTable(const QString& unit, bool roomForAll) {
    QJsonObject t = QJsonDocument::fromJson(ReadFile(qEnvironmentVariable("TESSALINE_SOURCE_DIR") +
                                                     QStringLiteral("/tests/pyrance/fixtures/pyrance_%1.json").arg(unit)))
                        .object();
    const auto link = [](const char* put, const char* get, double on, double off) {
      return QJsonObject{{"put", put}, {"get", get}, {"on", on}, {"off", off}};
    };
    t["links"] = QJsonArray{link("Gen On|Off", "Forward1", 250.0, 0.0), link("Gen On|Off", "Forward2", 120.0, 0.0),
                            link("Ifc Enable", "Ifc Priority Flag", 165, 90)};
    // Room in get list 0 for every read-back the panel shows (else the
    // unit's own size).
    QJsonArray gets = t["gets"].toArray();
    for (int i = 0; i < gets.size(); ++i) {
      QJsonObject g = gets[i].toObject();
      if (roomForAll && g["description"].toString() == QLatin1String("Vexa Max List Size")) g["value"] = 200;
      gets[i] = g;
    }
    t["gets"] = gets;
    const QString path = dir.filePath(QStringLiteral("table.json"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return {};
    out.write(QJsonDocument(t).toJson());
    return path;
  }
  QString Start(const QString& transport, const QString& unit = QStringLiteral("multistate"), bool roomForAll = true) {
    const QString table = WriteTable(unit, roomForAll);
    if (table.isEmpty()) return QStringLiteral("table not written");
    transcript = dir.filePath(QStringLiteral("unit.txt"));
    peer = std::make_unique<PeerProcess>();
    const QString first = peer->startPython(QStringLiteral("vexa_unit.py"),
                                            {QStringLiteral("--") + transport, QStringLiteral("--transcript"),
                                             transcript, QStringLiteral("--table"), table, QStringLiteral("--err-put"),
                                             QStringLiteral("Setpoint1")});
    channel = ChannelToPeer(transport, first, PtyPortNumber);
    if (!channel) return QStringLiteral("unit did not start: ") + first;
    clsVexaStationChildren children = FakeChildren();
    children.CreatePyranceWorkStation = [this] {
      auto p = std::make_unique<clsVexaPyranceWindow>();
      pyrance = p.get();
      return p;
    };
    f = std::make_unique<VexaStationFixture>(false, std::move(children));
    channel->setErrorLogObj(f->Log);
    channel->setPortOpen(true);
    if (!channel->PortOpen()) return QStringLiteral("channel did not open");
    f->Station->AsWorkStation().Load();
    f->Station->PutPanel().SystemFolder = qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/System");
    frmVexaWorkStation* s = f->Station.get();
    QObject::connect(channel.get(), &IIOChannel::DataAvailable, s, &IVexaWorkStation::RunVexaHost);
    s->AsWorkStation().setIOChannelObj(channel.get());
    s->AsWorkStation().Connect(nullptr);
    if (!QTest::qWaitFor([&] { return S().ConnectState() == clsVexaConnection::csConnected; }, WaitMs))
      return QStringLiteral("not connected: ") + f->Log->GetErrorLog();
    return {};
  }
  frmVexaWorkStation& S() { return *f->Station; }
  clsPyrancePanel& P() { return pyrance->Form()->Panel(); }
  const PyranceControl& C(const char* array, int index = -1) { return P().Control(QLatin1String(array), index); }
  int Id(const char* array, int index = -1) { return P().Id(QLatin1String(array), index); }
  QString PutIndex(const char* d) { return QString::number(S().CommandTable()->SearchPutTableForIndex(QLatin1String(d))); }
  QString GetIndex(const char* d) { return QString::number(S().CommandTable()->SearchGetTableForIndex(QLatin1String(d))); }
  QString PutLine(const char* d, const QString& hex) { return QStringLiteral("PUT %1 %2 %3").arg(PutIndex(d), QLatin1String(d), hex); }
  QStringList Puts(int from = 0) {
    QStringList out;
    for (const QString& l : ReadLines(transcript).mid(from))
      if (l.startsWith(QLatin1String("PUT ")) && !l.contains(QLatin1String("Setup Get List"))) out << l;
    return out;
  }
  int Lines() { return int(ReadLines(transcript).size()); }
  bool WaitFor(const QString& line) {
    return QTest::qWaitFor([&] { return ReadLines(transcript).contains(line); }, WaitMs);
  }
  void Enter(const char* array, int index, const QString& text) {
    P().Controls().SetText(Id(array, index), text);
    P().PressEnter(Id(array, index));
  }
  // The panel is bound and its read-backs arrive.
  bool WaitBound() {
    return QTest::qWaitFor([&] { return C("txtControl", 99).tag == PutIndex("Normal Setpoint") && C("txtControl", 99).enabled; },
                           WaitMs) &&
           QTest::qWaitFor([&] { return !C("lblStatusValue", 51).text.isEmpty(); }, WaitMs);
  }
};
}  // namespace

class tst_PyranceEndToEnd : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3"))); }
  void init() {
    VexaStationFixture::ClearSection();
    // The panel keeps its number of states between runs.
    modSettings::DeleteSetting(clsPyrancePanel::SettingsSection);
  }

  void throughTheStation_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("pty") << "pty";
    QTest::newRow("tcp") << "tcp";
  }

  void throughTheStation() {
    QFETCH(QString, transport);
    clsScriptedDialogService boxes;
    Live u;
    const QString started = u.Start(transport);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.WaitBound(), qPrintable(u.f->Log->GetErrorLog() + "\n101: " + u.C("txtControl", 99).tag + " 51: " +
                                       u.C("lblStatusValue", 51).tag + "=" + u.C("lblStatusValue", 51).text));

    // Bound exactly where the table has the command.
    QCOMPARE(u.C("cmdControl", 0).tag, u.PutIndex("Gen On|Off"));
    QCOMPARE(u.C("lblStatus", 0).tag, u.GetIndex("Gen On|Off"));
    QCOMPARE(u.C("lblStatusValue", 51).tag, u.GetIndex("Forward1"));
    QVERIFY(u.C("cmdControl", 0).enabled);
    clsPyranceControls& r = u.P().Controls();
    // No entry box is on without its command (the RF on-time box is the
    // panel's own); the boxes of pulse states 3 and 4 wait for the number
    // of states.
    for (int id = 0; id < r.Count(); ++id) {
      const PyranceControl& c = r.At(id);
      if (c.array == QLatin1String("txtControl") && c.enabled && c.index != 104)
        QVERIFY2(r.IsBound(id), qPrintable(c.Key()));
    }
    for (int box : {99, 39, 40, 41, 44}) QVERIFY(u.C("txtControl", box).enabled);
    QVERIFY(r.IsBound(u.Id("txtControl", 42)) && !u.C("txtControl", 42).enabled);
    QVERIFY(u.pyrance->Form()->Commands().isEnabled("mnuControl", 0));
    // Forward1 reads 100 W before anything is sent.
    QCOMPARE(u.C("lblStatusValue", 51).text, QStringLiteral("100"));

    // Interface enable: the unit gives the interface control; the lamp
    // turns green from the read-back.
    int mark = u.Lines();
    u.P().PressButton(u.Id("cmdControl", 2));
    QVERIFY(u.WaitFor(u.PutLine("Ifc Enable", "a5")));
    QVERIFY(QTest::qWaitFor([&] { return u.C("shpStatus", 1).fillColor == modPyranceColors::Green; }, WaitMs));

    // 250 in the Power setpoint box: 250 in the table's type, box green.
    mark = u.Lines();
    u.Enter("txtControl", 99, "250");
    QVERIFY(u.WaitFor(u.PutLine("Normal Setpoint", FloatHex(250.0f))));
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 99).backColor == modPyranceColors::FeedbackGreen; }, WaitMs));
    QCOMPARE(u.C("txtControl", 99).text, QStringLiteral("250"));

    // Pulse mode with three states, in the sequence's order; the unit
    // answers Setpoint1 with ERR: its box turns yellow.
    u.P().Controls().SetListIndex(u.Id("cboNumberOfStates"), 1);
    const std::pair<int, const char*> boxes3[] = {{39, "2000"}, {44, "0.3"}, {40, "200"}, {41, "150"},
                                                  {45, "0.4"},  {42, "100"}};
    for (const auto& [box, text] : boxes3) u.P().Controls().SetText(u.Id("txtControl", box), QLatin1String(text));
    mark = u.Lines();
    u.P().PressButton(u.Id("cmdControl", 68));
    QVERIFY(u.WaitFor(u.PutLine("Duty Factor3", FloatHex(1.5f))));
    QStringList sequence;
    for (const QString& l : u.Puts(mark)) sequence << l.section(' ', 2, -2);
    QCOMPARE(sequence, (QStringList{"Pulsing Frequency", "Duty Factor1", "Setpoint1", "Setpoint2", "Duty Factor2",
                                    "Setpoint3", "Duty Factor3"}));
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 40).backColor == modPyranceColors::Yellow; }, WaitMs));
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 41).backColor == modPyranceColors::FeedbackGreen; }, WaitMs));

    // RF on for 0.3 s: on, then off without anything else; the unit's
    // forward powers follow RF.
    u.P().Controls().SetText(u.Id("txtControl", 104), QStringLiteral("0.3"));
    mark = u.Lines();
    u.P().PressButton(u.Id("cmdControl", 0));
    QVERIFY(u.WaitFor(u.PutLine("Gen On|Off", "a5")));
    QVERIFY(QTest::qWaitFor([&] { return u.Puts(mark).contains(u.PutLine("Gen On|Off", "5a")); }, WaitMs));
    QStringList rf;
    for (const QString& l : u.Puts(mark))
      if (l.contains(QLatin1String("Gen On|Off"))) rf << l;
    QCOMPARE(rf, (QStringList{u.PutLine("Gen On|Off", "a5"), u.PutLine("Gen On|Off", "5a")}));
    QVERIFY(QTest::qWaitFor([&] { return u.C("lblStatusValue", 51).text == QLatin1String("0"); }, WaitMs));

    // A value kept as last sent comes back into the boxes bound to it.
    u.pyrance->ControlTextDefault(u.PutIndex("Normal Setpoint").toInt(), Variant(300.0f));
    QCOMPARE(u.C("txtControl", 99).text, QStringLiteral("300"));

    // The connection ends: every control unbound, value labels blank.
    u.S().AsWorkStation().Disconnect();
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 99).tag == QLatin1String("-1"); }, WaitMs));
    QVERIFY(!u.C("txtControl", 99).enabled);
    QCOMPARE(u.C("lblStatusValue", 51).text, QString());
    QCOMPARE(u.C("shpStatus", 1).fillColor, modPyranceColors::LampOff);
    QVERIFY(!u.pyrance->Form()->Commands().isEnabled("mnuControl", 0));

    // File > Close hides the panel.
    u.pyrance->Form()->show();
    u.pyrance->Form()->Commands().Run("mnuFileClose");
    QVERIFY(!u.pyrance->Form()->isVisible());
  }

  // A put of a Pyrance-bound command sent from the station's put panel:
  // the Pyrance box drops the colour of its earlier put at the Send and
  // shows this put's own answer once it comes.
  void aPutPanelSendClearsThePyranceBox() {
    clsScriptedDialogService boxes;
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY2(u.WaitBound(), qPrintable(u.f->Log->GetErrorLog()));
    // The earlier put's colour stays however slow the machine is.
    u.P().SetColorTimerInterval(600000);
    u.Enter("txtControl", 99, "250");
    QVERIFY(u.WaitFor(u.PutLine("Normal Setpoint", FloatHex(250.0f))));
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 99).backColor != modPyranceColors::WindowColor; }, WaitMs));

    clsVexaPutPanel& panel = u.S().PutPanel();
    const auto found = panel.lstPutList->findItems(QStringLiteral("Normal Setpoint"), Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    panel.lstPutList->setCurrentItem(found.first());
    panel.txtControl.at(0)->setText(QStringLiteral("260"));
    panel.cmdSend->click();
    // The put is queued, its answer not yet in.
    QCOMPARE(u.C("txtControl", 99).backColor, modPyranceColors::WindowColor);
    QVERIFY(u.WaitFor(u.PutLine("Normal Setpoint", FloatHex(260.0f))));
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 99).backColor != modPyranceColors::WindowColor; }, WaitMs));
  }

  // The single-state unit binds the single-state pages.
  void singleStateUnit() {
    clsScriptedDialogService boxes;
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), QStringLiteral("singlestate"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 99).tag == u.PutIndex("Normal Setpoint"); }, WaitMs));
    QVERIFY(!u.P().boolMultiStatePulsing);
    // The single-state pulsing page's own setpoint box is the bound one.
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 101).tag == u.PutIndex("Normal Setpoint"); }, WaitMs));
  }

  // A unit whose get list the station's own items nearly fill: the panel's
  // status values show "Not Read", and the value itself tells the user why
  // and which Collection List item it is.
  void aFullGetListSaysWhyOnTheValue() {
    clsScriptedDialogService boxes;
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"), QStringLiteral("singlestate"), false);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 99).tag == u.PutIndex("Normal Setpoint"); }, WaitMs));
    frmPyranceWorkStation* w = u.pyrance->Form();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* value = qobject_cast<QLabel*>(w->Widget(QStringLiteral("lblStatusReflectedValue"), 0));
    QVERIFY(value);
    QTRY_COMPARE_WITH_TIMEOUT(value->text(), QStringLiteral("Not Read"), WaitMs);
    QVERIFY2(value->toolTip().contains(QLatin1String("get list is full")), qPrintable(value->toolTip()));
    QVERIFY2(value->toolTip().contains(QLatin1String("Collection List item is \"Reverse Pwr\"")),
             qPrintable(value->toolTip()));
    // The connection ends: the value blank, and no reason left behind.
    u.S().AsWorkStation().Disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(value->text(), QString(), WaitMs);
    QCOMPARE(value->toolTip(), QString());
  }

  // The connected panel on the Power tab, the interface in control and one
  // box in its success colour: a picture for the test output.
  void screenshotOfConnectedPanel() {
    clsScriptedDialogService boxes;
    Live u;
    const QString started = u.Start(QStringLiteral("tcp"));
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(u.WaitBound());
    frmPyranceWorkStation* w = u.pyrance->Form();
    u.P().SetColorTimerInterval(600000);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    u.P().SetCurrentTab(0);
    u.P().PressButton(u.Id("cmdControl", 2));
    QVERIFY(QTest::qWaitFor([&] { return u.C("shpStatus", 1).fillColor == modPyranceColors::Green; }, WaitMs));
    u.P().PressButton(u.Id("cmdControl", 0));
    QVERIFY(QTest::qWaitFor([&] { return u.C("shpStatus", 0).fillColor == modPyranceColors::Cyan; }, WaitMs));
    u.Enter("txtControl", 99, "250");
    QVERIFY(QTest::qWaitFor([&] { return u.C("txtControl", 99).backColor == modPyranceColors::FeedbackGreen; }, WaitMs));
    QTest::qWait(50);
    const QString folder = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    QVERIFY(QDir().mkpath(folder));
    const QImage picture = w->grab().toImage();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(folder + QStringLiteral("/pyrance_connected.png")));
    u.P().PressButton(u.Id("cmdControl", 1));
    QVERIFY(u.WaitFor(u.PutLine("Gen On|Off", "5a")));
  }
};

QTEST_MAIN(tst_PyranceEndToEnd)
#include "tst_PyranceEndToEnd.moc"
