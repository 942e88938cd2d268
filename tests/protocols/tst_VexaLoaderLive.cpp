// The block loader against the simulated VEXA unit over a real
// pseudo-terminal (the serial channel): the command host asks for each
// table's byte count, the loader uploads the image, and the tables parsed
// from it equal the simulator's own; a software image goes the other way.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ExportChecks.h"
#include "common/clsErrorLog.h"
#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaFltWrnTable.h"
#include "protocols/clsVexaHost.h"
#include "protocols/clsVexaHostLoader.h"
#include "protocols/modVexa.h"
#include "tests/support/PeerProcess.h"

namespace {
// This number stands for the pty: Start maps it to the simulator's device path with
// SetDeviceOverride, and ~Live clears the mapping again.
constexpr int PtyPortNumber = 12;

// A table whose get/put image is exactly one full block: 4 + 6 x 42 = 256.
QByteArray OneBlockTable() {
  auto entry = [](const char* d, int type, int width) {
    return QJsonObject{{"description", d}, {"type", type}, {"width", width}};
  };
  // The extra "upload" key marks an entry as one of the two table uploads; the other entries go
  // without it.
  QJsonObject upload1 = entry("Upload Get/Put Table", 2, 4);
  upload1["upload"] = "getput";
  QJsonObject upload2 = entry("Upload Fault|Warn Table", 2, 4);
  upload2["upload"] = "faultwarn";
  // Four gets and two puts make the six 42-byte records. Adding or removing an entry breaks the
  // 256-byte check in tablesUploadWhole.
  const QJsonObject table{
      {"gets", QJsonArray{entry("Unit Status", 2, 2), upload2, upload1, entry("Forward Power", 4, 4)}},
      {"puts", QJsonArray{entry("Setpoint", 4, 4), entry("RF On", 1, 1)}},
      {"lists", QJsonObject{}},
      {"faults", QJsonArray{QJsonObject{{"word", 0}, {"mask", 1}, {"description", "Over Temperature"}}}},
      {"warnings", QJsonArray{}},
  };
  return QJsonDocument(table).toJson();
}

// A failed check returns from this helper alone: the test is marked failed, but its caller goes
// on. The sizes come first so that the loops below never run over tables of different length.
void CompareCommandTables(const clsVexaCommandTable& got, const clsVexaCommandTable& want) {
  QCOMPARE(got.GetTableSize(), want.GetTableSize());
  QCOMPARE(got.PutTableSize(), want.PutTableSize());
  // Two empty tables would compare equal, so an empty result is refused.
  QVERIFY(got.GetTableSize() > 0);
  for (qint16 i = 0; i < want.GetTableSize(); ++i) {
    QCOMPARE(got.GetTableEntryDescription(i), want.GetTableEntryDescription(i));
    QCOMPARE(got.GetTableEntryDataType(i), want.GetTableEntryDataType(i));
    QCOMPARE(got.GetTableEntryWidth(i), want.GetTableEntryWidth(i));
    QCOMPARE(got.GetTableEntryNumOfWords(i), want.GetTableEntryNumOfWords(i));
    QCOMPARE(got.GetTableEntryBytes(i), want.GetTableEntryBytes(i));
    QCOMPARE(got.GetTableEntryEndUser(i), want.GetTableEntryEndUser(i));
  }
  for (qint16 i = 0; i < want.PutTableSize(); ++i) {
    QCOMPARE(got.PutTableEntryDescription(i), want.PutTableEntryDescription(i));
    QCOMPARE(got.PutTableEntryDataType(i), want.PutTableEntryDataType(i));
    QCOMPARE(got.PutTableEntryWidth(i), want.PutTableEntryWidth(i));
    QCOMPARE(got.PutTableEntryBytes(i), want.PutTableEntryBytes(i));
  }
}

void CompareFaultTables(const clsVexaFltWrnTable& got, const clsVexaFltWrnTable& want) {
  QCOMPARE(got.FaultTableSize(), want.FaultTableSize());
  QCOMPARE(got.WarningTableSize(), want.WarningTableSize());
  // The fault table must hold something, while the warning table may be empty, as it is in
  // OneBlockTable.
  QVERIFY(got.FaultTableSize() > 0);
  for (qint16 i = 0; i < want.FaultTableSize(); ++i) {
    QCOMPARE(got.FaultWord(i), want.FaultWord(i));
    QCOMPARE(got.FaultBitMask(i), want.FaultBitMask(i));
    QCOMPARE(got.FaultDescription(i), want.FaultDescription(i));
  }
  for (qint16 i = 0; i < want.WarningTableSize(); ++i) {
    QCOMPARE(got.WarningWord(i), want.WarningWord(i));
    QCOMPARE(got.WarningBitMask(i), want.WarningBitMask(i));
    QCOMPARE(got.WarningDescription(i), want.WarningDescription(i));
  }
}
}  // namespace

class tst_VexaLoaderLive : public QObject {
  Q_OBJECT

  // The unit on a pty, the host and the loader sharing the serial channel.
  struct Live {
    // Holds table.json, the dumped images and the downloaded file. It is declared first, so it is
    // destroyed last, after the simulator that writes into it has been stopped.
    QTemporaryDir dir;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    PeerProcess peer;
    // Owned here, while the host and the loader get the raw pointer. It must outlive both of them.
    std::unique_ptr<clsMsCommPort> channel;
    std::unique_ptr<clsVexaHost> host;
    std::unique_ptr<clsVexaHostLoader> loader;
    QByteArray getputImage, faultwarnImage;  // as the simulator builds them
    // Each finished signal appends its result here. A wait can therefore compare the list's length
    // with an earlier one instead of clearing a flag.
    QList<QPair<bool, QByteArray>> gets;
    QList<bool> puts;
    QList<QPair<bool, QByteArray>> uploads;
    QList<bool> downloads;

    // The order matters. The host sends its exit while the channel is still open, both users of
    // the raw channel pointer go before the channel, and the simulator stops last. The null checks
    // cover a Start that returned early.
    ~Live() {
      loader.reset();
      if (host) host->SendExitVexaMode();
      host.reset();
      if (channel) channel->setPortOpen(false);
      channel.reset();
      peer.stop();
      modSerialDevices::SetDeviceOverride(PtyPortNumber, QString());
    }

    QString Sink() const { return dir.filePath(QStringLiteral("downloaded.bin")); }

    // Runs the simulator twice with the same table arguments: once to write its images to disk as
    // the expected result, and once as the live unit on a pty. Returns false at the first step
    // that fails, leaving the later members null.
    bool Start(const QByteArray& tableJson) {
      QStringList tableArgs;
      // Without JSON no --table option is passed, and the simulator falls back on its built-in
      // table.
      if (!tableJson.isEmpty()) {
        QFile f(dir.filePath(QStringLiteral("table.json")));
        if (!f.open(QIODevice::WriteOnly) || f.write(tableJson) != tableJson.size()) return false;
        // Closing flushes the text to disk before the Python process opens the file.
        f.close();
        tableArgs << QStringLiteral("--table") << f.fileName();
      }
      QProcess dump;
      dump.start(QStringLiteral("/usr/bin/python3"), QStringList{PeerProcess::peersDir() + "/vexa_unit.py",
                                                                 "--dump-images", dir.path()} + tableArgs);
      // The images are read only after this run has ended with exit code 0, so they are complete.
      if (!dump.waitForFinished(20000) || dump.exitCode() != 0) return false;
      getputImage = ExportChecks::ReadFile(dir.filePath(QStringLiteral("getput.bin")));
      faultwarnImage = ExportChecks::ReadFile(dir.filePath(QStringLiteral("faultwarn.bin")));

      const QString first = peer.startPython(QStringLiteral("vexa_unit.py"),
                                             QStringList{"--pty", "--download-sink", Sink()} + tableArgs);
      // The simulator's first line names its device: "PTY /dev/pts/5" gives "/dev/pts/5" once the
      // four leading characters are dropped.
      if (!first.startsWith(QLatin1String("PTY "))) return false;
      // The override has to be in place before the port is opened below, since the port is known
      // by its number only.
      modSerialDevices::SetDeviceOverride(PtyPortNumber, first.mid(4));
      channel = std::make_unique<clsMsCommPort>();
      channel->setErrorLogObj(log);
      channel->setPort(PtyPortNumber);
      channel->setPortOpen(true);
      if (!channel->PortOpen()) return false;

      host = std::make_unique<clsVexaHost>();
      host->setErrorLogObj(log);
      host->setIOChannelObj(channel.get());
      // The lambdas capture this, so a Live must stay where it was built; ~Live destroys the
      // senders before the lists go.
      QObject::connect(host.get(), &clsVexaHost::GetSingleFinished,
                       [this](bool ok, qint16, qint16, const QByteArray& d) { gets.append({ok, d}); });
      QObject::connect(host.get(), &clsVexaHost::PutSingleFinished, [this](bool ok, qint16) { puts.append(ok); });
      loader = std::make_unique<clsVexaHostLoader>();
      loader->setErrorLogObj(log);
      loader->setIOChannelObj(channel.get());
      QObject::connect(loader.get(), &clsVexaHostLoader::UploadFinished,
                       [this](bool ok, const QByteArray& d) { uploads.append({ok, d}); });
      QObject::connect(loader.get(), &clsVexaHostLoader::DownloadFinished, [this](bool ok) { downloads.append(ok); });
      host->SendEnterVexaMode();
      return true;
    }

    // Asks the unit for a table's byte count, then uploads that many bytes.
    QByteArray UploadTable(qint16 getIndex) {
      // The lengths are taken before anything is sent, so a result left from an earlier table is
      // not mistaken for this one.
      const qsizetype g = gets.size(), u = uploads.size();
      if (host->GetSingle(getIndex, 4) != clsVexaHost::Queued) return {};
      if (!QTest::qWaitFor([&] { return gets.size() > g; }, 10000) || !gets.last().first) return {};
      const qint32 count = modVexa::BytesToLong(gets.last().second);
      if (!loader->Upload(count)) return {};
      if (!QTest::qWaitFor([&] { return uploads.size() > u; }, 30000) || !uploads.last().first) return {};
      return uploads.last().second;
    }
  };

 private slots:
  void tablesUploadWhole_data() {
    QTest::addColumn<QByteArray>("tableJson");
    QTest::newRow("built-in table, several blocks") << QByteArray();
    QTest::newRow("get/put image of one full block") << OneBlockTable();
  }
  void tablesUploadWhole() {
    QFETCH(QByteArray, tableJson);
    Live u;
    QVERIFY(u.Start(tableJson));

    clsVexaCommandTable want;
    QVERIFY(want.LoadGetPutTables(u.getputImage));
    // Confirms that the custom table really hits the edge case, an image that ends exactly on a
    // block boundary.
    if (!tableJson.isEmpty()) QCOMPARE(u.getputImage.size(), 256);

    // The index comes from the dumped image, because nothing has been uploaded yet that could
    // supply it.
    const QByteArray getput = u.UploadTable(want.SearchGetTableForIndex(QStringLiteral("Upload Get/Put Table")));
    QVERIFY2(!getput.isEmpty(), qPrintable(u.log->GetErrorLog()));
    QCOMPARE(getput, u.getputImage);
    QCOMPARE(u.loader->UploadPercentDone(), qint16(100));
    // Rounds up to whole blocks: 256 bytes give 511 / 256 = 1, and 257 would give 2.
    QCOMPARE(u.loader->UploadBlocksReceived(), qint32((getput.size() + 255) / 256));
    clsVexaCommandTable got;
    QVERIFY(got.LoadGetPutTables(getput));
    CompareCommandTables(got, want);

    // The host takes the channel back for the second table.
    const QByteArray faultwarn = u.UploadTable(got.SearchGetTableForIndex(QStringLiteral("Upload Fault|Warn Table")));
    QVERIFY2(!faultwarn.isEmpty(), qPrintable(u.log->GetErrorLog()));
    QCOMPARE(faultwarn, u.faultwarnImage);
    clsVexaFltWrnTable wantFaults, gotFaults;
    QVERIFY(wantFaults.LoadFaultWarningTables(u.faultwarnImage));
    QVERIFY(gotFaults.LoadFaultWarningTables(faultwarn));
    CompareFaultTables(gotFaults, wantFaults);
  }

  // The image's length goes out as a put; the unit then takes the image in
  // blocks and keeps exactly what was sent.
  void imageDownloads() {
    Live u;
    QVERIFY(u.Start({}));
    clsVexaCommandTable table;
    QVERIFY(table.LoadGetPutTables(u.getputImage));
    QByteArray image;
    // Every third byte is 0x8F, 0x95 or 0x9B in turn, and the others are the low eight bits of i *
    // 7, so i = 1 gives 7 and i = 37 gives 3. The mix covers low and high byte values, zero
    // included.
    for (int i = 0; i < 1000; ++i) image.append(char(i % 3 == 0 ? 0x8F + 2 * (i % 9) : (i * 7) & 0xFF));
    const qint16 length = table.SearchPutTableForIndex(QStringLiteral("Image Length"));
    QCOMPARE(u.host->PutSingle(length, modVexa::LongToBytes(qint32(image.size()))), qint16(clsVexaHost::Queued));
    // The put must have succeeded before Download starts, as the unit needs the length before the
    // first block.
    QVERIFY(QTest::qWaitFor([&] { return !u.puts.isEmpty(); }, 10000));
    QVERIFY(u.puts.first());
    QVERIFY(u.loader->Download(image));
    QVERIFY(QTest::qWaitFor([&] { return !u.downloads.isEmpty(); }, 30000));
    QVERIFY2(u.downloads.first(), qPrintable(u.log->GetErrorLog()));
    // 1000 bytes make three full blocks of 256, which is 768, and a last one of 232. The byte
    // count stays at 1000, not 1024.
    QCOMPARE(u.loader->DownloadBlocksSent(), 4);
    QCOMPARE(u.loader->DownloadBytesSent(), 1000);
    QCOMPARE(ExportChecks::ReadFile(u.Sink()), image);
  }
};

QTEST_GUILESS_MAIN(tst_VexaLoaderLive)
#include "tst_VexaLoaderLive.moc"
