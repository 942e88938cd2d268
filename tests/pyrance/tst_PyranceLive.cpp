// The Pyrance panel against the simulated unit over a real TCP connection
// on loopback: the panel is bound to the fixture unit's tables, its get
// list is programmed into the unit with "Setup Get List", and each value of
// the unit's list reply goes through DisplayData as the VEXA work station
// hands it over.
#include "PyranceUnitBench.h"
#include "io/clsTcpClientPort.h"
#include "protocols/clsVexaHost.h"
#include "pyrance/clsPyranceDisplay.h"

using namespace PyranceUnitBench;
using namespace modPyranceColors;

// Runs the panel end to end against a unit process. Each test calls Start, which launches the
// unit, opens the TCP channel and joins the host to it, then binds the panel to the same fixture's
// table, then calls Poll, which programs the get list, reads it back and shows it. The expected
// control texts and colours are checked last. Start and Poll use QVERIFY, which leaves only the
// helper on failure, so the tests look at currentTestFailed after each call before going on.
class tst_PyranceLive : public QObject {
  Q_OBJECT

  PeerProcess m_peer;
  std::unique_ptr<clsTcpClientPort> m_channel;
  // Declared after m_channel because it holds a plain pointer to it: members are destroyed in
  // reverse order, so the host goes first.
  std::unique_ptr<clsVexaHost> m_host;
  QList<bool> m_puts;
  // Success flag and raw bytes of each list reply. Poll does not clear it but compares its size
  // with the size before the request.
  QList<QPair<bool, QByteArray>> m_lists;

  void Start(const QString& unit, const ErrorLogPtr& log, const QStringList& more = {}) {
    const QString first = m_peer.startPython(QStringLiteral("vexa_unit.py"),
                                             QStringList{QStringLiteral("--tcp"), QStringLiteral("--table"),
                                                         FixturePath(QStringLiteral("pyrance_%1.json").arg(unit))} +
                                                 more);
    QVERIFY2(first.startsWith(QStringLiteral("PORT ")), qPrintable(first));
    m_channel = std::make_unique<clsTcpClientPort>();
    m_channel->setErrorLogObj(log);
    m_channel->setSettings(QStringLiteral("127.0.0.1"));
    // The first line the unit prints is "PORT " and a number; mid(5) skips the five characters, so
    // "PORT 50123" gives 50123.
    m_channel->setPort(first.mid(5).toInt());
    m_channel->setPortOpen(true);
    QVERIFY(m_channel->PortOpen());
    m_host = std::make_unique<clsVexaHost>();
    m_host->setErrorLogObj(log);
    m_host->setIOChannelObj(m_channel.get());
    // Arriving data runs the host's tick at once, so a reply does not have to wait for a timer to
    // fire.
    connect(m_channel.get(), &IIOChannel::DataAvailable, m_host.get(), &clsVexaHost::objVexaTimer_Tick);
    connect(m_host.get(), &clsVexaHost::PutSingleFinished, this, [this](bool ok, qint16) { m_puts.append(ok); });
    connect(m_host.get(), &clsVexaHost::GetListFinished, this,
            [this](bool ok, qint16, qint16, const QByteArray& d) { m_lists.append({ok, d}); });
    m_host->SendEnterVexaMode();
  }

  // Programs list 0, reads it back once and shows every value. The panel
  // runs on the test clock, which the host's timers follow: it moves on
  // one millisecond each time the wait looks.
  void Poll(Bench& b) {
    // Two clocks are at work: qWaitFor gives up after 20 seconds of real time, while each look
    // moves the panel's clock by one millisecond so that the host's timeouts can still expire.
    const auto waitFor = [&b](auto done) {
      return QTest::qWaitFor(
          [&] {
            b.p.clock.Advance(1);
            return done();
          },
          20000);
    };
    m_puts.clear();
    QVERIFY(b.parser.ProgramGetList(*m_host, 0));
    // Programming takes one put more than the list has entries: a list of 3 items is complete
    // after 4 answers.
    const int puts = b.parser.GetListSize(0) + 1;
    QVERIFY2(waitFor([&] { return m_puts.size() >= puts; }),
             qPrintable(QStringLiteral("%1 of %2 puts answered\n").arg(m_puts.size()).arg(puts) + b.lines.join('\n')));
    QVERIFY(!m_puts.contains(false));
    // Taken before the request, so that an earlier reply cannot be mistaken for the answer to this
    // one.
    const qsizetype before = m_lists.size();
    QCOMPARE(m_host->GetList(0, b.parser.GetListWidth(0)), clsVexaHost::Queued);
    QVERIFY(waitFor([&] { return m_lists.size() > before; }));
    QVERIFY(m_lists.last().first);
    QList<VexaListValue> records;
    QVERIFY(b.parser.GetListBytesToData(0, m_lists.last().second, records));
    QCOMPARE(records.size(), qsizetype(b.parser.GetListSize(0)));
    for (const VexaListValue& r : records)
      b.panel().DisplayData(r.CommandIndex, clsPyranceDisplay::ToQVariant(r.Value));
  }

 private slots:
  // Qt Test calls this after each test, also after a failed one, hence the check for a host that
  // Start never reached. The order matters: the exit command needs the open channel, the host must
  // go before the channel it points to, and the unit stops last.
  void cleanup() {
    if (m_host) m_host->SendExitVexaMode();
    m_host.reset();
    m_channel.reset();
    m_peer.stop();
  }

  void multiStateUnit() {
    // A unit without one item: it keeps the item's place under another
    // name, and the panel's table says the same.
    Bench b(QStringLiteral("multistate"), {QStringLiteral("get:Reflection Ratio4=>Spare")});
    // The unit leaves out the same item that the panel's table has renamed to Spare. Both sides
    // must agree, since the table's order decides which value each reply position stands for.
    Start(QStringLiteral("multistate"), b.log, {QStringLiteral("--without"), QStringLiteral("Reflection Ratio4")});
    if (QTest::currentTestFailed()) return;
    b.bind();
    // The binding writes this N/A, and the list after Poll expects it again: polling must not fill
    // a value whose item is absent.
    QCOMPARE(b.c(QStringLiteral("lblStatusValue(70)")).text, QStringLiteral("N/A"));
    Poll(b);
    if (QTest::currentTestFailed()) return;
    const QStringList expect{
        "lblStatusValue(29).text=250",     "lblStatusValue(31).text=1.100",  "lblStatusValue(39).text=100",
        "lblStatusValue(46).text=0.500",   "lblStatusValue(71).text=4",      "lblStatusValue(51).text=100",
        "lblStatusValue(59).text=13560",   "lblStatusValue(98).text=13560",  "lblStatusValue(80).text=13.56",
        "lblStatusValue(89).text=500",     "lblStatusValue(94).text=-650",   "lblStatusValue(106).text=No",
        "lblStatusValue(70).text=N/A",     "shpStatus(72).fill=&H0000FF00",  "shpStatus(73).fill=&H02885400",
        "shpStatus(34).fill=&H0000FF00",   "shpStatus(0).fill=&H02885400",   "lblStatusArcValue(7).text=1.50",
        "lblStatusMatchValue(7).text=Auto", "lblStatusMatchValue(9).text=DFT+C1+C2",
        "lblStatusAftModeValue(1).text=Auto", "lblStatusActiveSetpointValue(4).text=250"};
    for (const QString& e : expect) {
      Check(b, e);
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY2(b.bindingLines().isEmpty(), qPrintable(b.bindingLines().join('\n')));
  }

  void singleStateUnit() {
    Bench b(QStringLiteral("singlestate"));
    Start(QStringLiteral("singlestate"), b.log);
    if (QTest::currentTestFailed()) return;
    // The arguments are the pulsing, arc and match capabilities; this unit has no arc detection.
    b.bind(true, false, true);
    Poll(b);
    if (QTest::currentTestFailed()) return;
    const QStringList expect{"lblStatusValue(11).text=1000",       "lblStatusValue(12).text=50.00",
                             "lblStatusFrequencyValue(0).text=13560000", "lblStatusFrequencyValue(6).text=13560000",
                             "lblStatusFrequencyValue(4).text=50.000e-3", "lblStatusAftBandValue.text=Band 2",
                             "shpStatusAftCapable.fill=&H0000FF00",  "shpStatus(15).fill=&H02885400",
                             "lblStatusFrequencyValue(1).text=14240000"};
    for (const QString& e : expect) {
      Check(b, e);
      if (QTest::currentTestFailed()) return;
    }
  }
};

QTEST_MAIN(tst_PyranceLive)
#include "tst_PyranceLive.moc"
