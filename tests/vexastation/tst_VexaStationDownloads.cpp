// The station's three block-loader download items, as the program wires
// them, against the simulated VEXA unit over loopback TCP and over a pty:
// the station connects, the item (shown with the advanced options)
// disconnects it and lends its channel to the download, which ends with
// the success box; the unit's sink holds the image, and the station
// connects again once it has raised Activated.
#include "app/clsVexaSoftwareDownloadAdapter.h"
#include "common/modDialogs.h"
#include "downloads/clsSecretsFile.h"
#include "io/modSerialDevices.h"
#include "tests/downloads/DownloadTestSupport.h"
#include "tests/protocols/PeerChannel.h"
#include "tests/vexastation/VexaStationFixture.h"
#include "vexastation/core/clsVexaConnection.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Shared by ChannelToPeer and cleanup(): the pty row's device override is cleared under the same
// number it was opened with.
constexpr int PtyPortNumber = 16;
// An upper bound, not a delay: qWaitFor returns as soon as the station reports csConnected.
constexpr int ConnectMs = 90000;
const QString Key = QStringLiteral("24681357");  // a dummy key
}  // namespace

class tst_VexaStationDownloads : public QObject {
  Q_OBJECT
 private slots:
  void init() { VexaStationFixture::ClearSection(); }
  // Qt Test calls this after each data row, even one a failed QVERIFY has left early, so a device
  // override can't reach the next row.
  void cleanup() { modSerialDevices::SetDeviceOverride(PtyPortNumber, QString()); }

  void itemsShowWithTheAdvancedOptions() {
    VexaStationFixture f;
    for (int i = 0; i < 3; ++i) QVERIFY(!f.Station->DownloadItem(i)->isVisible());
    f.Station->AsWorkStation().setShowAdvancedOptions(true);
    QStringList captions;
    for (int i = 0; i < 3; ++i) {
      QVERIFY(f.Station->DownloadItem(i)->isVisible());
      captions << f.Station->DownloadItem(i)->text();
    }
    // text() returns the mnemonic ampersands too, so this pins the shortcut letters as well as the
    // wording and the order of items 0 to 2.
    QCOMPARE(captions, (QStringList{"Download Pyrance Compensator &FPGA Software...",
                                    "Download Pyr&ance Compensator DSP Software...",
                                    "Download &Caldrix DSP Software..."}));
    f.Station->AsWorkStation().setShowAdvancedOptions(false);
    QVERIFY(!f.Station->DownloadItem(2)->isVisible());
  }

  // The item column is the index given to DownloadItem(), and product must match the start of the
  // success box's title word for word.
  void downloadsAndReconnects_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("product");
    QTest::newRow("fpga over tcp") << "tcp" << 0 << "image.mcs" << "Pyrance Compensator FPGA";
    QTest::newRow("dsp over pty") << "pty" << 1 << "image.ldr" << "Pyrance Compensator DSP";
    QTest::newRow("caldrix over tcp") << "tcp" << 2 << "image.ldr" << "Caldrix DSP";
  }
  void downloadsAndReconnects() {
    QFETCH(QString, transport);
    QFETCH(int, item);
    QFETCH(QString, file);
    QFETCH(QString, product);
    QTemporaryDir dir;
    const QString sink = dir.filePath("sink.bin");
    PeerProcess peer;
    const QString first = peer.startPython(
        "vexa_unit.py", {"--" + transport, "--unit-key", Key, "--length-put-index", "6", "--download-sink", sink});
    auto channel = ChannelToPeer(transport, first, PtyPortNumber);
    QVERIFY2(channel, qPrintable(first));
    channel->setPortOpen(true);
    QVERIFY(channel->PortOpen());

    QByteArray image;
    // 13 is odd, so the pattern runs through all 256 byte values before it repeats: 7, 20, 33, and
    // at i = 20 the sum 267 wraps to 11. A lost or shifted block therefore shows when the sink is
    // compared.
    for (int i = 0; i < 900; ++i) image.append(char((i * 13 + 7) & 0xFF));
    const QString path = dir.filePath(file);
    QVERIFY(downloadtest::WriteFile(path, downloadtest::IntelHexText(image, 32, "\n")));
    // The key in the per-user secrets file (the isolated home's).
    QVERIFY(clsSecretsFile().Save(clsSharcDspDownload::SecretsSection, clsSharcDspDownload::UnitKeyName, Key));

    // The factory below holds created by reference, so the counter is declared before the fixture
    // and outlives it.
    clsVexaStationChildren children = FakeChildren(std::make_shared<QStringList>());
    int created = 0;
    children.CreateSoftwareDownload = [&created] {
      ++created;
      return std::make_unique<clsVexaSoftwareDownloadAdapter>();
    };
    VexaStationFixture f(false, std::move(children));
    f.Station->AsWorkStation().Load();
    // The station gets a plain pointer while this function keeps the channel. Being declared
    // before f, the channel is destroyed after the station.
    f.Station->AsWorkStation().setIOChannelObj(channel.get());
    // As the terminal window does on Activated.
    int activations = 0;
    connect(f.Station.get(), &IVexaWorkStation::Activated, this, [&] {
      ++activations;
      f.Station->AsWorkStation().Connect(nullptr);
    });
    f.Station->AsWorkStation().Connect(nullptr);
    const auto connected = [&] { return f.Station->ConnectState() == clsVexaConnection::csConnected; };
    QVERIFY2(QTest::qWaitFor(connected, ConnectMs), qPrintable(f.Log->GetErrorLog()));

    f.Station->AsWorkStation().setShowAdvancedOptions(true);
    clsScriptedDialogService dialogs;
    // Queued before the trigger, because the file choice is answered while trigger() is still
    // running.
    dialogs.fileAnswers << path;
    // Drops activations counted during the first connect, so the check further down sees only
    // those from the download on.
    activations = 0;
    // The checks that follow don't wait: the download must have run to its final box by the time
    // trigger() returns.
    f.Station->DownloadItem(item)->trigger();
    QCOMPARE(created, 1);
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY2(dialogs.boxes[0].title == product + " Download Success - Tessaline",
             qPrintable(dialogs.boxes[0].title + "\n" + dialogs.boxes[0].text + "\n" + f.Log->GetErrorLog()));
    // The sink is written by another process, so its content is polled rather than read once.
    QVERIFY(QTest::qWaitFor([&] { return downloadtest::ReadFile(sink) == image; }, 10000));
    QVERIFY(activations >= 1);
    QVERIFY2(QTest::qWaitFor(connected, ConnectMs), qPrintable(f.Log->GetErrorLog()));
    QVERIFY(!f.Log->GetErrorLog().contains(Key));
    // Disconnects while the port is still open, then closes the channel beneath the station.
    f.Station->AsWorkStation().Disconnect();
    channel->setPortOpen(false);
  }
};

QTEST_MAIN(tst_VexaStationDownloads)
#include "tst_VexaStationDownloads.moc"
