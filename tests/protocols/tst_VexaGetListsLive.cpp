// Get lists against the simulated unit over a real TCP connection on
// loopback: the unit's own table images are loaded, a list is programmed
// with "Setup Get List", read back and split into values.
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ExportChecks.h"
#include "common/clsErrorLog.h"
#include "io/clsTcpClientPort.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaParser.h"
#include "tests/support/PeerProcess.h"

// Fixture state lives across the tests: Qt Test runs initTestCase first, then the slots in order,
// on one parser, one host and one connection. The host's signals append to m_puts and m_lists
// while qWaitFor spins the event loop, and the helpers wait for those lists to grow.
class tst_VexaGetListsLive : public QObject {
  Q_OBJECT

  struct Reply {
    bool ok = false;
    QByteArray data;
  };

  ErrorLogPtr m_log;
  PeerProcess m_peer;
  // Declared before m_host, so that destruction in reverse order also drops the host first, since
  // it was given only a raw pointer to this channel.
  std::unique_ptr<clsTcpClientPort> m_channel;
  std::unique_ptr<clsVexaHost> m_host;
  clsVexaParser m_parser;
  QList<bool> m_puts;
  QList<Reply> m_lists;

  // Waits until every put queued so far has been answered.
  bool PutsAnswered(int count) {
    // Counts results since m_puts was last cleared, so a test clears it before programming a list.
    // One failed put makes this false even when the count is reached.
    return QTest::qWaitFor([&] { return m_puts.size() >= count; }, 10000) && !m_puts.contains(false);
  }

  bool ReadList(int list, QList<VexaListValue>& records) {
    // Taken before the request, so an earlier test's reply can't pass for this one.
    const qsizetype before = m_lists.size();
    if (m_host->GetList(qint16(list), m_parser.GetListWidth(list)) != clsVexaHost::Queued) return false;
    if (!QTest::qWaitFor([&] { return m_lists.size() > before; }, 10000)) return false;
    return m_lists.last().ok && m_parser.GetListBytesToData(list, m_lists.last().data, records);
  }

  void AddAll(int list, const QStringList& names) {
    for (const QString& n : names) QVERIFY2(m_parser.AddItemToGetList(list, n), qPrintable(n));
  }

 private slots:
  void initTestCase() {
    m_log = std::make_shared<clsErrorLog>();
    m_parser.setErrorLogObj(m_log);

    // The tables as the unit would upload them.
    QTemporaryDir dir;
    // A separate run of the unit script writes both images into dir, which must outlive the two
    // reads below because QTemporaryDir deletes its folder on destruction.
    QProcess dump;
    dump.start(QStringLiteral("/usr/bin/python3"), {PeerProcess::peersDir() + QStringLiteral("/vexa_unit.py"),
                                                     QStringLiteral("--dump-images"), dir.path()});
    QVERIFY(dump.waitForFinished(20000));
    QCOMPARE(dump.exitCode(), 0);
    auto table = std::make_shared<clsVexaCommandTable>();
    table->setErrorLogObj(m_log);
    QVERIFY(table->LoadGetPutTables(ExportChecks::ReadFile(dir.filePath(QStringLiteral("getput.bin")))));
    auto faults = std::make_shared<clsVexaFltWrnTable>();
    QVERIFY(faults->LoadFaultWarningTables(ExportChecks::ReadFile(dir.filePath(QStringLiteral("faultwarn.bin")))));
    m_parser.setCommandTableObj(table);
    m_parser.setFaultWarningTableObj(faults);

    const QString first = m_peer.startPython(QStringLiteral("vexa_unit.py"), {QStringLiteral("--tcp")});
    QVERIFY2(first.startsWith(QStringLiteral("PORT ")), qPrintable(first));
    m_channel = std::make_unique<clsTcpClientPort>();
    m_channel->setErrorLogObj(m_log);
    m_channel->setSettings(QStringLiteral("127.0.0.1"));
    m_channel->setPort(first.mid(5).toInt());
    m_channel->setPortOpen(true);
    QVERIFY(m_channel->PortOpen());

    m_host = std::make_unique<clsVexaHost>();
    m_host->setErrorLogObj(m_log);
    m_host->setIOChannelObj(m_channel.get());
    connect(m_channel.get(), &IIOChannel::DataAvailable, m_host.get(), &clsVexaHost::objVexaTimer_Tick);
    connect(m_host.get(), &clsVexaHost::PutSingleFinished, this, [this](bool ok, qint16) { m_puts.append(ok); });
    connect(m_host.get(), &clsVexaHost::GetListFinished, this,
            [this](bool ok, qint16, qint16, const QByteArray& d) { m_lists.append({ok, d}); });
    m_host->SendEnterVexaMode();
  }

  void cleanupTestCase() {
    // The exit is sent while host and channel still exist; then the host is released before the
    // channel it points to, and the unit is stopped last.
    if (m_host) m_host->SendExitVexaMode();
    m_host.reset();
    m_channel.reset();
    m_peer.stop();
  }

  void programmedListReadsBack() {
    m_parser.EmptyAllGetLists();
    AddAll(1, {"Unit Serial Number", "Forward Power", "RF On", "Temperature", "Pulse Times", "Escape Bytes",
               "Arc Count"});
    // Widths in the order the names were added, 58 bytes in all; the 12 is three four-byte
    // integers.
    QCOMPARE(m_parser.GetListWidth(1), qint16(32 + 4 + 1 + 2 + 12 + 4 + 3));
    m_puts.clear();
    QVERIFY(m_parser.ProgramGetList(*m_host, 1));
    // Seven items take one put each, and the closing count takes the eighth.
    QVERIFY(PutsAnswered(8));

    QList<VexaListValue> r;
    QVERIFY2(ReadList(1, r), qPrintable(m_log->GetErrorLog()));
    QCOMPARE(r.size(), 7);
    // In get-table order, whatever order they were added in.
    QCOMPARE(m_parser.GetListItems(1), (QStringList{"Forward Power", "RF On", "Temperature", "Escape Bytes",
                                                    "Arc Count", "Pulse Times", "Unit Serial Number"}));
    QVERIFY(r[0].Value == Variant(12.5f));
    QVERIFY(r[1].Value == Variant(false));
    // A two-byte signed value, 0xFFD8, widened with its sign.
    QVERIFY(r[2].Value == Variant(qint32(-40)));
    QVERIFY(r[3].Value == Variant(qint32(0x999B9D9Fu)));  // every byte of it travels stuffed
    // Three bytes with the top bit set still come out positive, 9408915, so this value is not
    // sign-extended.
    QVERIFY(r[4].Value == Variant(qint32(0x8F9193)));
    QVERIFY(r[5].Value == Variant(QList<qint32>{1, 2, 3}));
    QVERIFY(r[6].Value == Variant("SN-0001"));
    for (qsizetype i = 0; i < r.size(); ++i) QCOMPARE(r[i].CommandIndex, m_parser.GetListItemIndexes(1)[i]);
  }

  // A shorter list programmed over a longer one: the unit's reply follows
  // the closing count, and a put shows in the next read-back.
  void reprogrammedListAndPutReadBack() {
    m_parser.EmptyAllGetLists();
    AddAll(0, {"Unit Status", "Setpoint", "Forward Power", "Reflected Power", "Frequency"});
    m_puts.clear();
    QVERIFY(m_parser.ProgramGetList(*m_host, 0));
    // Five items and the closing count. Waiting for all six keeps late results from being counted
    // after the next clear.
    QVERIFY(PutsAnswered(6));
    QVERIFY(m_parser.RemoveItemFromGetList(0, QStringLiteral("Forward Power"), 0));
    QVERIFY(m_parser.RemoveItemFromGetList(0, QStringLiteral("Reflected Power"), 0));
    QCOMPARE(m_parser.PutSingle(*m_host, QStringLiteral("Setpoint"), Variant(55.25)), qint16(2));
    // The Setpoint put is already queued, but its result arrives only once the event loop runs, so
    // clearing here doesn't lose it and it counts below.
    m_puts.clear();
    QVERIFY(m_parser.ProgramGetList(*m_host, 0));
    QVERIFY(PutsAnswered(5));  // the put and four list puts

    QList<VexaListValue> r;
    QVERIFY2(ReadList(0, r), qPrintable(m_log->GetErrorLog()));
    QCOMPARE(r.size(), 3);
    QVERIFY(r[0].Value == Variant(qint32(0x1234)));
    // 55.25 is exact in binary, so the double sent and the float read back match without a
    // tolerance.
    QVERIFY(r[1].Value == Variant(55.25f));
    QVERIFY(r[2].Value == Variant(qint32(13560000)));
  }

  void emptyListReadsBackEmpty() {
    m_parser.EmptyGetList(2);
    m_puts.clear();
    QVERIFY(m_parser.ProgramGetList(*m_host, 2));
    QVERIFY(PutsAnswered(1));
    // Starts with one dummy record, so an empty result proves that the parser cleared the list.
    QList<VexaListValue> r{VexaListValue{}};
    QVERIFY(ReadList(2, r));
    QVERIFY(r.isEmpty());
  }
};

// Supplies a QCoreApplication, whose event loop the socket and the waits need, without requiring a
// display.
QTEST_GUILESS_MAIN(tst_VexaGetListsLive)
#include "tst_VexaGetListsLive.moc"
